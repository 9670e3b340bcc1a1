/*
 * Builds the list of table files to search, gets a document for each, finds the cells holding a
 * text, and replaces that text across them. SearchablePaths gives the paths, GatherTables turns
 * them into TableSearch.tables in that order, and FindInTables and ReplaceInTables work over that
 * vector. SearchResult.table is an index into that vector, so results stay meaningful only while
 * the vector is unchanged. A table read for the search alone is owned by its SearchedTable until a
 * replacement changes it; it is then handed to HoldTable.
 */
#include "table_editor/table_search.h"

#include <utility>

#include "platform/platform.h"
#include "state/app_state.h"
#include "table/cell_search.h"
#include "table_editor/document_view.h"
#include "table_editor/held_tables.h"
#include "table_editor/table_editor.h"
#include "table_editor/table_window_state.h"

namespace {

// Every cell of the document.
table::CellBlock WholeTable(const table::TableDocument& document) {
    // Both ends are inclusive: a table of 3 rows and 4 columns gives {0, 0} to {2, 3}.
    return {{0, 0}, {document.RowCount() - 1, document.ColumnCount() - 1}};
}

}  // namespace

std::vector<std::string> SearchablePaths() {
    std::vector<std::string> candidates = BuiltInTablePaths();
    const std::vector<std::string>& chosen = State().chosenTables;
    candidates.insert(candidates.end(), chosen.begin(), chosen.end());
    std::vector<std::string> paths;
    std::vector<platform::FileVersion> files;
    for (std::string& path : candidates) {
        // Files are told apart by volume and id, not by how the path is spelled. Two paths to one
        // file count once, and the first path wins, so a built-in path is kept over a chosen one.
        const platform::FileVersion file = platform::VersionOf(path);
        if (!file.exists) {
            continue;
        }
        bool seen = false;
        for (const platform::FileVersion& other : files) {
            seen = seen || (other.volume == file.volume && other.id == file.id);
        }
        if (!seen) {
            files.push_back(file);
            paths.push_back(std::move(path));
        }
    }
    return paths;
}

void GatherTables(TableSearch& search) {
    TableWindowState& window = TableWindow();
    for (const std::string& path : SearchablePaths()) {
        SearchedTable table{path, nullptr, nullptr, {}};
        // The window's own document is used so that its unsaved edits are searched. It is read
        // whole first.
        if (window.tableLoaded && SameFile(window.tablePath, path)) {
            ReadWholeTable();
            table.document = &window.document;
        } else if (table::TableDocument* held = HeldTable(path)) {
            table.document = held;
        } else {
            table.own = std::make_unique<table::TableDocument>();
            // The version is taken before the read, so a table held later carries the file's state
            // as it was read.
            table.version = platform::VersionOf(path);
            std::string failure;
            if (!ReadTableWhole(path, *table.own, failure)) {
                // An unreadable table gets no SearchedTable, so later indices skip it.
                search.unreadable.push_back(std::move(failure));
                continue;
            }
            table.document = table.own.get();
        }
        search.tables.push_back(std::move(table));
    }
}

void FindInTables(TableSearch& search, std::string_view needle) {
    search.results.clear();
    std::vector<table::Cell> cells;
    for (std::size_t i = 0; i < search.tables.size(); ++i) {
        const table::TableDocument& document = *search.tables[i].document;
        cells.clear();
        // Results come table by table in tables order, which TablesFound in the window relies on.
        table::FindCellsHolding(document.Rows(), needle, WholeTable(document), cells);
        for (const table::Cell cell : cells) {
            search.results.push_back({static_cast<int>(i), cell});
        }
    }
}

ReplaceOutcome ReplaceInTables(TableSearch& search, std::string_view needle,
                               std::string_view replacement) {
    ReplaceOutcome outcome;
    // Checked first, so a refused replacement changes no table.
    if (replacement.find_first_of(";\r\n") != std::string_view::npos) {
        outcome.refusal = Refusal::FieldBreak;
        return outcome;
    }
    // Two passes. The first computes every table's edits and stops on the first table that has
    // matches but cannot encode the replacement. The second applies them, so a refusal leaves
    // every table untouched. edits[i] belongs to tables[i].
    std::vector<std::vector<table::CellEdit>> edits;
    for (const SearchedTable& table : search.tables) {
        const table::TableDocument& document = *table.document;
        edits.push_back(
            table::ReplacementsIn(document.Rows(), needle, replacement, WholeTable(document)));
        if (!edits.back().empty() &&
            !table::EncodingHolds(document.Format().encoding, replacement)) {
            outcome.refusal = Refusal::Unencodable;
            outcome.refusingTable = table.path;
            return outcome;
        }
    }
    for (std::size_t i = 0; i < search.tables.size(); ++i) {
        if (edits[i].empty()) {
            continue;
        }
        SearchedTable& table = search.tables[i];
        // A table read for the search alone is held from now on, with its step.
        if (table.own) {
            // The document moves into the held store, and the pointer follows it there. The
            // emptied own copy is then dropped.
            table.document = &HoldTable(table.path, std::move(*table.own), table.version);
            table.own.reset();
        }
        outcome.cells += static_cast<int>(edits[i].size());
        ++outcome.tables;
        // All of the table's edits go in as one step.
        table.document->EditKnownCells(std::move(edits[i]));
    }
    return outcome;
}

std::string TableName(const std::string& path) {
    const std::string& folder = State().programFolder;
    // For folder "C:\Game", "C:\Game\data\genres1.txt" gives "data\genres1.txt". "C:\Gamex\a.txt"
    // fails the backslash test. The length test keeps at least one character after the backslash
    // and keeps the index in range.
    if (path.size() > folder.size() + 1 && path.compare(0, folder.size(), folder) == 0 &&
        path[folder.size()] == '\\') {
        return path.substr(folder.size() + 1);
    }
    return platform::DisplayPath(path);
}
