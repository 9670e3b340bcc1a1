/*
 * Keeps tables edited by a replacement over all tables in a static list, each document paired with
 * its path and the file version seen when it was read. HoldTable adds an entry, and HeldTable and
 * TakeHeldTable find one through SameFile. TakeHeldTable hands the document to the table window
 * unless the file changed on disk since it was read. When the main window closes,
 * MayLeaveHeldTables asks about the changed tables and then writes them through SaveHeldTables,
 * drops them or keeps the program open. Tables that are written, or that have no changes, leave
 * the list.
 */
#include "table_editor/held_tables.h"

#include <limits>
#include <memory>
#include <utility>

#include "localisation/language_file.h"
#include "platform/platform.h"
#include "table/table_file.h"
#include "table_editor/table_saving.h"

namespace {

constexpr LanguageMessage kHeldTablesQuestion{
    "124", "HELP", tk::MessageKind::Information,
    "A replacement over all tables changed these tables, which are not saved yet. Save them now? "
    "Yes: save them, then close. No: close without them. Cancel: keep the program open."};
constexpr LanguageMessage kHeldTableChangedOnDisk{
    "128", "HELP", tk::MessageKind::Warning,
    "This table's file changed after a replacement over all tables read it. It is shown as its "
    "file holds it now, without that replacement, which would have undone the other change:"};
constexpr LanguageMessage kHeldTablesNotSaved{
    "125", "HELP", tk::MessageKind::Warning,
    "These tables were not saved and their files were not changed, so the program stays open. "
    "Open each in the table window to see its changes:"};

// The document sits behind a unique_ptr, so the reference HoldTable returns stays valid until this
// entry is erased.
struct Held {
    std::string path;
    std::unique_ptr<table::TableDocument> document;
    platform::FileVersion version;  // of the file as it was read
};

// Whether the held table's file is no longer the one it was read from:
// another program wrote it since. Writing the held table over it would undo
// that program's change.
bool FileChanged(const Held& held) {
    return platform::VersionOf(held.path) != held.version;
}

// In a list of their own, so that a held document never moves.
std::vector<Held>& HeldTables() {
    static std::vector<Held> tables;
    return tables;
}

std::vector<Held>::iterator FindHeld(const std::string& path) {
    auto& tables = HeldTables();
    for (auto it = tables.begin(); it != tables.end(); ++it) {
        // Matched by SameFile, so a path written differently for the same file still finds its
        // table.
        if (SameFile(it->path, path)) {
            return it;
        }
    }
    return tables.end();
}

// Writes every held table that differs from its file; those written are
// held no more. False, with a line for each table not written, when any was not.
bool SaveHeldTables(std::string& failures) {
    auto& tables = HeldTables();
    for (auto it = tables.begin(); it != tables.end();) {
        std::string failure;
        table::CutCell cut;
        // Here changed means the document has edits and its file was also rewritten since it was
        // read; such a table is never written.
        const bool changed = it->document->HasChanges() && FileChanged(*it);
        // Tables without edits leave the list unwritten. The rest are written only when their file
        // is as it was read, and they leave the list when the write succeeds.
        if (!it->document->HasChanges() ||
            (!changed && WriteTableOver(*it->document, it->path, nullptr, failure, cut))) {
            it = tables.erase(it);
            continue;
        }
        if (changed) {
            failure = std::string(platform::DisplayPath(it->path))
                          .append(": ")
                          .append(ReadLanguageText(
                              "127", "its file changed after the replacement read it"));
        } else if (cut.row >= 0) {
            failure = std::string(platform::DisplayPath(it->path))
                          .append(": ")
                          .append(FillMarks(ReadLanguageText("126", "row {row}, column {column}"),
                                            {{"{row}", std::to_string(cut.row)},
                                             {"{column}", std::to_string(cut.column)}}));
        }
        // Lines are joined by CRLF, with none before the first.
        failures.append(failures.empty() ? "" : "\r\n").append(failure);
        ++it;
    }
    return failures.empty();
}

}  // namespace

bool SameFile(const std::string& first, const std::string& second) {
    // Equal text needs no file lookup. Otherwise both files must exist and share volume and id, so
    // two missing paths with different text never match.
    if (first == second) {
        return true;
    }
    const platform::FileVersion one = platform::VersionOf(first);
    const platform::FileVersion other = platform::VersionOf(second);
    return one.exists && other.exists && one.volume == other.volume && one.id == other.id;
}

bool ReadTableWhole(const std::string& path, table::TableDocument& document, std::string& failure) {
    const FileNumber file = OpenForUpdate(path);
    // 0 is OpenForUpdate's failure, and there is nothing open to close.
    if (file == 0) {
        failure = FailureDetail(path);
        return false;
    }
    document.SetKindsWanted(true);
    document.StartReading(file, std::numeric_limits<std::size_t>::max());
    document.ReadToEnd();
    const bool read = !document.ReadFailed();
    if (!read) {
        failure = FailureDetail(path);
    }
    // The file is closed whether or not the read succeeded.
    CloseFile(file);
    return read;
}

table::TableDocument* HeldTable(const std::string& path) {
    const auto it = FindHeld(path);
    return it == HeldTables().end() ? nullptr : it->document.get();
}

table::TableDocument& HoldTable(const std::string& path, table::TableDocument document,
                                const platform::FileVersion& version) {
    HeldTables().push_back(
        {path, std::make_unique<table::TableDocument>(std::move(document)), version});
    return *HeldTables().back().document;
}

bool TakeHeldTable(const std::string& path, table::TableDocument& document) {
    const auto it = FindHeld(path);
    if (it == HeldTables().end()) {
        return false;
    }
    // The held edits were made to an older state of the file. The entry is dropped, so the caller
    // reads the file as it is now.
    if (FileChanged(*it)) {
        ShowLanguageMessage(kHeldTableChangedOnDisk, platform::DisplayPath(it->path));
        HeldTables().erase(it);
        return false;
    }
    // The document is moved out before the erase, which destroys the held copy.
    document = std::move(*it->document);
    HeldTables().erase(it);
    return true;
}

std::vector<std::string> ChangedHeldTables() {
    std::vector<std::string> paths;
    for (const Held& held : HeldTables()) {
        // Held tables without changes are left out, so the closing question lists only tables that
        // have edits.
        if (held.document->HasChanges()) {
            paths.push_back(held.path);
        }
    }
    return paths;
}

void DropHeldTables() {
    HeldTables().clear();
}

bool MayLeaveHeldTables() {
    std::string list;
    for (const std::string& path : ChangedHeldTables()) {
        list.append(list.empty() ? "" : "\r\n").append(platform::DisplayPath(path));
    }
    if (list.empty()) {
        return true;
    }
    switch (AskLanguageQuestion(kHeldTablesQuestion, list)) {
        case tk::Answer::Yes:
            // Saved tables are already out of the list. On failure only the tables not written
            // stay held, and the program stays open.
            if (std::string failures; !SaveHeldTables(failures)) {
                ShowLanguageMessage(kHeldTablesNotSaved, failures);
                return false;
            }
            return true;
        case tk::Answer::No:
            // Every held table goes, including those without changes.
            DropHeldTables();
            return true;
        case tk::Answer::Cancel:
            // Cancel falls through to false and keeps everything held.
            break;
    }
    return false;
}
