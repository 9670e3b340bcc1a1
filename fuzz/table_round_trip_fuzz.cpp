// Any bytes as a table: opened through the table window on the headless
// toolkit in the encoding the rule decides, saved unedited, they are the same
// bytes, and opened again the table shows the same header keys, cells and
// extra fields; read in each encoding a player can choose, and written back
// unchanged, the same bytes too.
#include "fuzz/fuzz_support.h"
#include "state/app_state.h"
#include "table/table_file.h"
#include "table/table_writing.h"
#include "table_editor/table_editor.h"
#include "table_editor/table_window_layout.h"
#include "table_editor/table_window_state.h"
#include "toolkit/headless/headless.h"

namespace {

struct Shown {
    std::vector<std::string> keys;
    std::vector<std::vector<std::string>> rows;
    std::map<int, std::vector<std::string>> extra;
    bool operator==(const Shown&) const = default;
};

// The table the window holds: its document's keys, cells and extra fields.
Shown ShownTable() {
    const table::TableDocument& document = Document();
    Shown shown{document.ColumnKeys(), {}, fuzz::ExtraFields(document)};
    for (int row = 0; row < document.RowCount(); ++row) {
        std::vector<std::string>& cells = shown.rows.emplace_back();
        for (int column = 0; column < document.ColumnCount(); ++column) {
            cells.emplace_back(document.CellText(row, column));
        }
    }
    return shown;
}

// The table read in encoding and written back unchanged: the same bytes.
void CheckWrittenBack(std::string_view bytes, table::TableEncoding encoding) {
    fuzz::WriteFile("data/t.txt", bytes);
    const FileNumber file = OpenForUpdate(fuzz::ProgramFolder() + "\\data\\t.txt");
    table::TableDocument document;
    document.StartReading(file, std::size_t{1} << 24, encoding);
    table::CutCell cut;
    fuzz::Check(table::WriteTable(document, file, cut), "an unchanged table is written");
    CloseFile(file);
    fuzz::Check(fuzz::ReadFile("data/t.txt") == bytes,
                "an unchanged table is written back byte for byte");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    fuzz::StartFresh();
    State().languageSection = "English";
    fuzz::WriteFile("data/research.txt", bytes);

    Shown first;
    tk::headless::WhenDialogOpens([&first] {
        first = ShownTable();
        tk::headless::Click(TableControl(TableRole::TableSaveButton));
    });
    OpenTableEditor(TableMode::Research);
    fuzz::Check(!tk::headless::Messages().empty(), "the save says what it did");
    fuzz::Check(tk::headless::Messages().back().kind != tk::MessageKind::Warning,
                "an unedited table is saved");
    fuzz::Check(fuzz::ReadFile("data/research.txt") == bytes,
                "an unedited table is saved byte for byte");

    Shown second;
    tk::headless::WhenDialogOpens([&second] { second = ShownTable(); });
    OpenTableEditor(TableMode::Research);
    fuzz::Check(first == second, "an unedited table reads back the same");
    for (const table::TableEncoding encoding : table::kTableEncodings) {
        CheckWrittenBack(bytes, encoding);
    }
    return 0;
}
