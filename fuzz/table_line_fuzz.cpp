// ReadLine and SplitFields on any file: reading ends, no line holds a line
// feed that starts a character, and a line's fields give the line back. The
// same bytes as clipboard text: split into rows of cells as spreadsheets
// write them, the cells written out again split into the same rows.
#include "fuzz/fuzz_support.h"
#include "table_editor/tab_text.h"
#include "table_editor/table_file.h"

namespace {

void CheckTabText(std::string_view bytes) {
    const std::vector<std::vector<std::string>> rows = SplitTabText(bytes);
    std::size_t cells = 0;
    std::string text;
    for (const std::vector<std::string>& row : rows) {
        fuzz::Check(!row.empty(), "every row has a cell");
        cells += row.size();
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c > 0) {
                text += '\t';
            }
            AppendTabCell(text, row[c]);
        }
        text += "\r\n";
    }
    fuzz::Check(cells <= bytes.size() + 1, "no more cells than the text has room for");
    fuzz::Check(SplitTabText(text) == rows, "the cells written out split into the same rows");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CheckTabText(bytes);
    fuzz::WriteFile("t.txt", bytes);
    const FileNumber file = OpenForUpdate(fuzz::ProgramFolder() + "\\t.txt");
    fuzz::Check(file != 0, "the file opens");
    std::size_t lines = 0;
    std::size_t read = 0;
    std::string line;
    std::vector<std::string_view> fields;
    while (!AtEnd(file)) {
        fuzz::Check(++lines <= size + 1, "reading ends");
        ReadLine(file, line);
        read += line.size();
        for (std::size_t pos = 0; pos < line.size(); pos += fuzz::ModelCharLength(line, pos)) {
            fuzz::Check(line[pos] != '\n', "a line feed that starts a character ends the line");
        }
        SplitFields(line, fields);
        std::string joined;
        for (const std::string_view field : fields) {
            joined.append(field).push_back(';');
        }
        // The text after the last ";" is a field only when it is not empty.
        const bool endsWithSeparator = joined.size() > line.size();
        if (endsWithSeparator) {
            joined.pop_back();
        }
        fuzz::Check(joined == line || joined + ";" == line, "the fields give the line back");
        fuzz::Check(SplitFields(line).size() == fields.size(), "both splits agree");
    }
    fuzz::Check(read <= size, "no byte is read twice");
    fuzz::Check(!ReadFailed(file), "no read error");
    CloseFile(file);
    return 0;
}
