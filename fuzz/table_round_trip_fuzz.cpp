// A whole table through the table window on the headless toolkit: opened,
// saved unedited, and opened again, it shows the same header keys, cells and
// extra fields; or its save is refused, exactly where a field could not read
// back the same, and the file stays as it was.
#include "fuzz/fuzz_support.h"
#include "state/app_state.h"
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

// A field whose last character is a lone first byte of a two-byte character
// would take the ";" written after it: such a table is not saved.
bool EndsInACutCharacter(std::string_view field) {
    std::size_t last = 0;
    for (std::size_t pos = 0; pos < field.size(); pos += fuzz::ModelCharLength(field, pos)) {
        last = pos;
    }
    return !field.empty() && last + 1 == field.size() &&
           static_cast<unsigned char>(field[last]) >= 0x80;
}

bool HasACutCharacter(const Shown& shown) {
    const auto any = [](const auto& fields) {
        for (const auto& field : fields) {
            if (EndsInACutCharacter(field)) {
                return true;
            }
        }
        return false;
    };
    if (any(shown.keys)) {
        return true;
    }
    for (const auto& row : shown.rows) {
        if (any(row)) {
            return true;
        }
    }
    for (const auto& [row, fields] : shown.extra) {
        if (any(fields)) {
            return true;
        }
    }
    return false;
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
    const bool refused = tk::headless::Messages().back().kind == tk::MessageKind::Warning;
    const bool utf16 = bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
    fuzz::Check(refused == (utf16 || HasACutCharacter(first)),
                "a save is refused exactly when a field could not read back the same");
    if (refused) {
        fuzz::Check(fuzz::ReadFile("data/research.txt") == bytes, "a refused save writes nothing");
        return 0;
    }

    Shown second;
    tk::headless::WhenDialogOpens([&second] { second = ShownTable(); });
    OpenTableEditor(TableMode::Research);
    fuzz::Check(first == second, "an unedited table reads back the same");
    return 0;
}
