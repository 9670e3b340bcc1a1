// Opening and saving a large table in the Qt grid, beside a plain pass over
// the same file, measured in the same run under Qt's offscreen platform. The
// table has 100,000 rows, or as many as BRASK_BENCH_ROWS says.
//   ReadAndCountPass: reads the file once and counts its ";" and line ends.
//   OpenTable: from the table button's work to the table window on screen
//   with its first rows drawn; OpenSmallTable the same for 1,000 rows.
//   WholeTableReady: from the table button's work to every row read, the
//   window answering the player meanwhile.
//   ArrowKeyWhileReading: an arrow key pressed while the rest of the table is
//   still being read, until the current cell has moved.
//   SaveTable: from the save to its confirmation on screen; PlainWriteFlush:
//   writing the same bytes into a new file and flushing it to the disk.
//   CopyAll: Ctrl+A then Ctrl+C on the grid, to the text on the clipboard.
//   PasteCells, UndoPaste: Ctrl+V of 10,000 cells, and the Ctrl+Z that takes
//   them back.
//   ReadBigClipboard, PasteBigClipboard: reading the whole table's text (17
//   MB) off the clipboard, and Ctrl+V of it at the table's last cell.
//   ArrowKeyBigTable, ArrowKeySmallTable: one press of an arrow key that
//   moves the current cell, on this table and on one of 1,000 rows.
//   FindNoMatch: F3 in the find field for a text no cell holds, though its
//   first character is in most cells: every cell looked at.
//   ReplaceAll: Replace all of a text that 100,000 cells hold, one in each row.
//   DeleteRows, UndoDeleteRows: Ctrl+"-" on 50,000 selected rows, and the
//   Ctrl+Z that brings them back.
//   DecideEncodingGbk, DecideEncodingUtf8: the rule that decides a table's
//   encoding over the table's bytes, and over the same table in UTF-8, where
//   it looks at every byte.
//   Peak memory: two child processes, one showing the empty table window and
//   one with the table loaded and saved; their peaks are compared.
// Goals: the first screen within 0.5 times the pass on a million rows and
// within 1.2 times the small table's; the whole table within 2 times the
// pass; the arrow key while reading within 50 ms; the save within 1.5 times
// the plain write; on 100,000 rows also open within 4 times and save within
// 3 times of the pass; Ctrl+A and
// Ctrl+C within 3 times, the paste and its undo each within 1 time; the paste
// of the whole table's text into one cell within 2 times reading it; an arrow
// key on the big table within 2 times the small table's, that is, not waiting
// on the table's size; the table's peak memory beyond the empty window's
// under 1.5 times the file's size; the find within 2 times, Replace all within
// 3 times, the deletion and its undo each within 2 times the pass; deciding
// the encoding under 2 % of the whole table's opening, and at most one pass
// over the bytes for a table in UTF-8.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>

#include "bench/goal_reporter.h"
#include "platform/platform.h"
#include "state/app_state.h"
#include "table/table_encoding.h"
#include "table_editor/column_keys.h"
#include "table_editor/document_view.h"
#include "table_editor/grid_cursor.h"
#include "table_editor/table_editor.h"
#include "table_editor/table_saving.h"
#include "table_editor/table_window_state.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

int Rows() {
    static const int rows = [] {
        const char* asked = std::getenv("BRASK_BENCH_ROWS");
        return asked != nullptr ? std::atoi(asked) : 100000;
    }();
    return rows;
}

fs::path Folder() {
    return fs::temp_directory_path() / ("brask-table-bench-" + std::to_string(Rows()));
}

fs::path TablePath() {
    return Folder() / "data" / "genres1.txt";
}

// The research table of the same game: 1,000 rows of the same kind.
fs::path SmallTablePath() {
    return Folder() / "data" / "research.txt";
}

// rows rows of 36 columns under the catalogue's keys, each row named in GBK.
void WriteRows(const fs::path& path, int rows) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    for (const char* key : kColumnKeyCatalogue) {
        std::fprintf(file, "%s;", key);
    }
    std::fputs("\r\n", file);
    for (int row = 0; row < rows; ++row) {
        // "动作冒险" and a number, then numbers of one to four digits.
        std::fprintf(file, "\xB6\xAF\xD7\xF7\xC3\xB0\xCF\xD5%d;", row);
        for (int column = 1; column < 36; ++column) {
            std::fprintf(file, "%d;", (row * 131 + column * 977) % (column < 20 ? 100000 : 100));
        }
        std::fputs("\r\n", file);
    }
    std::fclose(file);
}

// The big table, and the small one of the same kind.
void WriteTable() {
    fs::remove_all(Folder());
    fs::create_directories(Folder() / "data");
    WriteRows(TablePath(), Rows());
    WriteRows(SmallTablePath(), 1000);
}

void UseFolder() {
    ResetState();
    std::string folder = platform::Utf8ToAnsi(Folder().string());
    for (char& c : folder) {
        c = c == '/' ? '\\' : c;
    }
    State().programFolder = folder;
    State().languageSection = "Chinese Simplified";
}

QWidget* TableWindow() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == "TableEditorWindow" && top->isVisible()) {
            return top;
        }
    }
    return nullptr;
}

void ReadAndCountPass(benchmark::State& state) {
    std::vector<char> buffer(1 << 16);
    for (auto _ : state) {
        ReadAndCountFile(TablePath(), buffer);
    }
}

// The table's bytes, and the same table in UTF-8, read once.
const std::string& TableBytes(bool utf8) {
    static std::string gbk;
    static std::string unicode;
    if (gbk.empty()) {
        platform::ReadWholeFile(platform::ProgramPath(TablePath().string()), gbk);
        unicode = platform::AnsiToUtf8(gbk);
    }
    return utf8 ? unicode : gbk;
}

// Deciding the encoding of the table as it is opened: a GBK table is known
// within its first characters; a UTF-8 one takes one pass over its bytes.
void DecideEncoding(benchmark::State& state, bool utf8) {
    const std::string& bytes = TableBytes(utf8);
    for (auto _ : state) {
        benchmark::DoNotOptimize(table::DecideEncoding(bytes));
    }
}

void DecideEncodingGbk(benchmark::State& state) {
    DecideEncoding(state, false);
}

void DecideEncodingUtf8(benchmark::State& state) {
    DecideEncoding(state, true);
}

// Opens the genres table in the table window and runs work once it is on
// screen, and unless firstScreen once every row is read; the window is closed
// after it.
void WithOpenTable(const std::function<void()>& work, bool firstScreen = false) {
    QTimer::singleShot(0, [&] {
        while (!firstScreen && !Document().ReadThrough()) {
            QApplication::processEvents();
        }
        work();
        if (QWidget* window = TableWindow()) {
            window->close();
        }
    });
    OpenTableEditor(TableMode::Rating);
    // The closed window goes now, not inside the next measurement.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QTableView* Grid() {
    QWidget* window = TableWindow();
    return window ? window->findChild<QTableView*>(QStringLiteral("TableGrid")) : nullptr;
}

// A key pressed and released on the grid, as the window system delivers it.
void PressKey(QWidget* to, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(to, &release);
}

void CopyAll(benchmark::State& state) {
    UseFolder();
    WithOpenTable([&] {
        QTableView* grid = Grid();
        for (auto _ : state) {
            PressKey(grid, Qt::Key_A, Qt::ControlModifier);
            PressKey(grid, Qt::Key_C, Qt::ControlModifier);
        }
        if (QGuiApplication::clipboard()->text().size() < Rows() * 36) {
            state.SkipWithError("the clipboard does not hold the table");
        }
    });
}

// 1,000 rows of 10 cells, as a spreadsheet copies them.
QString TenThousandCells() {
    QString text;
    for (int row = 0; row < 1000; ++row) {
        for (int column = 0; column < 10; ++column) {
            text += QString::number(row * 10 + column) + (column < 9 ? "\t" : "\r\n");
        }
    }
    return text;
}

// Pastes 10,000 cells at the first cell and undoes it, timing one of the two.
void PasteAndUndo(benchmark::State& state, bool timeUndo) {
    UseFolder();
    QGuiApplication::clipboard()->setText(TenThousandCells());
    WithOpenTable([&] {
        QTableView* grid = Grid();
        for (auto _ : state) {
            const Clock::time_point start = Clock::now();
            PressKey(grid, Qt::Key_V, Qt::ControlModifier);
            const Clock::time_point pasted = Clock::now();
            PressKey(grid, Qt::Key_Z, Qt::ControlModifier);
            const Clock::time_point undone = Clock::now();
            state.SetIterationTime(
                std::chrono::duration<double>(timeUndo ? undone - pasted : pasted - start).count());
        }
        if (grid->model()->index(999, 9).data().toString() == QStringLiteral("9999")) {
            state.SkipWithError("the paste was not undone");
        }
    });
}

void PasteCells(benchmark::State& state) {
    PasteAndUndo(state, false);
}

void UndoPaste(benchmark::State& state) {
    PasteAndUndo(state, true);
}

// The whole table as the clipboard's text, about 17 MB: what a player may
// have copied from another program before pasting into one cell.
QString WholeTableText() {
    QString text;
    for (int row = 0; row < Rows(); ++row) {
        text += QStringLiteral("\u52A8\u4F5C\u5192\u9669") + QString::number(row);
        for (int column = 1; column < 36; ++column) {
            text += '\t' + QString::number((row * 131 + column * 977) % 100000);
        }
        text += QStringLiteral("\r\n");
    }
    return text;
}

// Reading that text off the clipboard, as a paste does first.
void ReadBigClipboard(benchmark::State& state) {
    if (Rows() > 100000) {
        state.SkipWithError("measured on 100,000 rows alone");
        return;
    }
    QGuiApplication::clipboard()->setText(WholeTableText());
    std::string text;
    for (auto _ : state) {
        tk::ReadClipboardText(text);
        benchmark::DoNotOptimize(text.data());
    }
}

// Ctrl+V of that text at the table's last cell, where one cell changes, then
// the Ctrl+Z that takes it back; the paste is timed.
void PasteBigClipboard(benchmark::State& state) {
    if (Rows() > 100000) {
        state.SkipWithError("measured on 100,000 rows alone");
        return;
    }
    UseFolder();
    QGuiApplication::clipboard()->setText(WholeTableText());
    WithOpenTable([&] {
        QTableView* grid = Grid();
        PressKey(grid, Qt::Key_End, Qt::ControlModifier);
        PressKey(grid, Qt::Key_End);
        bool landed = true;
        for (auto _ : state) {
            const Clock::time_point start = Clock::now();
            PressKey(grid, Qt::Key_V, Qt::ControlModifier);
            const Clock::time_point pasted = Clock::now();
            landed = landed && grid->model()->index(Rows() - 1, 35).data().toString() ==
                                   QStringLiteral("\u52A8\u4F5C\u5192\u96690");
            PressKey(grid, Qt::Key_Z, Qt::ControlModifier);
            state.SetIterationTime(std::chrono::duration<double>(pasted - start).count());
        }
        if (!landed) {
            state.SkipWithError("the paste did not land on the last cell");
        }
    });
}

// Arrow keys down and back up again through the middle of a table.
void ArrowKeys(benchmark::State& state, TableMode mode) {
    UseFolder();
    QTimer::singleShot(0, [&] {
        QApplication::processEvents();  // every row in the grid
        QTableView* grid = Grid();
        const int middle = grid->model()->rowCount() / 2;
        for (int row = 0; row < middle - 20; ++row) {
            PressKey(grid, Qt::Key_Down);
        }
        int key = Qt::Key_Down;
        int moves = 0;
        for (auto _ : state) {
            PressKey(grid, key);
            if (++moves % 40 == 0) {
                key = key == Qt::Key_Down ? Qt::Key_Up : Qt::Key_Down;
            }
        }
        TableWindow()->close();
    });
    OpenTableEditor(mode);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Text committed into an edit box of the table window by an input method.
void Commit(const char* role, const char* utf8) {
    auto* edit = TableWindow()->findChild<QLineEdit*>(QString::fromLatin1(role));
    edit->selectAll();
    QInputMethodEvent typed;
    typed.setCommitString(QString::fromUtf8(utf8));
    QApplication::sendEvent(edit, &typed);
}

void FindNoMatch(benchmark::State& state) {
    UseFolder();
    WithOpenTable([&] {
        PressKey(Grid(), Qt::Key_F, Qt::ControlModifier);
        Commit("FindEdit", "7z");
        auto* field = TableWindow()->findChild<QLineEdit*>(QStringLiteral("FindEdit"));
        for (auto _ : state) {
            PressKey(field, Qt::Key_F3);
        }
        // Not found is said; the current cell stays.
        auto* status = TableWindow()->findChild<QLabel*>(QStringLiteral("FindStatus"));
        if (status->text().isEmpty() || ::TableWindow().currentCell != tk::Cell{0, 0}) {
            state.SkipWithError("something was found");
        }
    });
}

void ReplaceAllBench(benchmark::State& state) {
    UseFolder();
    WithOpenTable([&] {
        QTableView* grid = Grid();
        PressKey(grid, Qt::Key_H, Qt::ControlModifier);
        Commit("FindEdit", "冒险");
        Commit("ReplaceEdit", "探险");
        auto* button = TableWindow()->findChild<QPushButton*>(QStringLiteral("ReplaceAllButton"));
        for (auto _ : state) {
            const Clock::time_point start = Clock::now();
            PressKey(button, Qt::Key_Space);
            state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
            PressKey(grid, Qt::Key_Z, Qt::ControlModifier);
        }
        if (!grid->model()
                 ->index(Rows() - 1, 0)
                 .data()
                 .toString()
                 .contains(QString::fromUtf8("冒险"))) {
            state.SkipWithError("Replace all was not undone");
        }
    });
}

// Deletes the first 50,000 rows and brings them back, timing one of the two.
void DeleteRowsAndUndo(benchmark::State& state, bool timeUndo) {
    UseFolder();
    WithOpenTable([&] {
        QTableView* grid = Grid();
        for (auto _ : state) {
            SelectBlock({0, 0}, {Rows() / 2 - 1, 0});
            const Clock::time_point start = Clock::now();
            PressKey(grid, Qt::Key_Minus, Qt::ControlModifier);
            const Clock::time_point deleted = Clock::now();
            PressKey(grid, Qt::Key_Z, Qt::ControlModifier);
            const Clock::time_point undone = Clock::now();
            state.SetIterationTime(
                std::chrono::duration<double>(timeUndo ? undone - deleted : deleted - start)
                    .count());
        }
        if (grid->model()->rowCount() != Rows()) {
            state.SkipWithError("the rows did not come back");
        }
    });
}

void DeleteRows(benchmark::State& state) {
    DeleteRowsAndUndo(state, false);
}

void UndoDeleteRows(benchmark::State& state) {
    DeleteRowsAndUndo(state, true);
}

void ArrowKeyBigTable(benchmark::State& state) {
    ArrowKeys(state, TableMode::Rating);
}

void ArrowKeySmallTable(benchmark::State& state) {
    ArrowKeys(state, TableMode::Research);
}

void OpenTable(benchmark::State& state) {
    UseFolder();
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        Clock::time_point shown;
        WithOpenTable([&] { shown = Clock::now(); }, true);
        state.SetIterationTime(std::chrono::duration<double>(shown - start).count());
    }
}

void OpenSmallTable(benchmark::State& state) {
    UseFolder();
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        Clock::time_point shown;
        QTimer::singleShot(0, [&] {
            shown = Clock::now();
            TableWindow()->close();
        });
        OpenTableEditor(TableMode::Research);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.SetIterationTime(std::chrono::duration<double>(shown - start).count());
    }
}

void WholeTableReady(benchmark::State& state) {
    UseFolder();
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        Clock::time_point ready;
        WithOpenTable([&] { ready = Clock::now(); });
        if (Grid() == nullptr && ready == Clock::time_point{}) {
            state.SkipWithError("the table was not read");
        }
        state.SetIterationTime(std::chrono::duration<double>(ready - start).count());
    }
}

// One arrow key posted as the window system posts it, while the rest of the
// table is being read: the time until the current cell has moved.
void ArrowKeyWhileReading(benchmark::State& state) {
    UseFolder();
    for (auto _ : state) {
        double seconds = 0;
        WithOpenTable(
            [&] {
                if (Document().ReadThrough()) {
                    state.SkipWithError("the table was read before the window showed");
                    return;
                }
                QApplication::processEvents();  // the reading under way
                const int row = ::TableWindow().currentCell.row;
                const Clock::time_point start = Clock::now();
                QApplication::postEvent(
                    Grid(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier));
                while (::TableWindow().currentCell.row == row) {
                    QApplication::processEvents(QEventLoop::WaitForMoreEvents);
                }
                seconds = std::chrono::duration<double>(Clock::now() - start).count();
            },
            true);
        state.SetIterationTime(seconds);
    }
}

// The table's bytes written into a new file beside it and flushed to the
// disk, as plainly as C++ and the system do it.
void PlainWriteFlush(benchmark::State& state) {
    std::string bytes;
    platform::ReadWholeFile(platform::Utf8ToAnsi(TablePath().string()), bytes);
    const fs::path copy = TablePath().string() + ".plain";
    for (auto _ : state) {
        std::FILE* file = std::fopen(copy.c_str(), "wb");
        for (std::size_t at = 0; at < bytes.size(); at += 1 << 20) {
            std::fwrite(bytes.data() + at, 1, std::min<std::size_t>(1 << 20, bytes.size() - at),
                        file);
        }
        std::fflush(file);
        fsync(fileno(file));
        std::fclose(file);
    }
    fs::remove(copy);
}

void SaveTableBench(benchmark::State& state) {
    UseFolder();
    for (auto _ : state) {
        Clock::time_point start;
        Clock::time_point confirmed;
        WithOpenTable([&] {
            QTimer::singleShot(0, [&] {
                confirmed = Clock::now();
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    box->accept();
                }
            });
            start = Clock::now();
            SaveTable();
        });
        state.SetIterationTime(std::chrono::duration<double>(confirmed - start).count());
    }
}

BENCHMARK(ReadAndCountPass)->Unit(benchmark::kMillisecond);
BENCHMARK(DecideEncodingGbk)->Unit(benchmark::kMicrosecond);
BENCHMARK(DecideEncodingUtf8)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenTable)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);
BENCHMARK(OpenSmallTable)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);
BENCHMARK(WholeTableReady)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);
BENCHMARK(ArrowKeyWhileReading)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);
BENCHMARK(PlainWriteFlush)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(SaveTableBench)
    ->Name("SaveTable")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(2.0);
BENCHMARK(CopyAll)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(PasteCells)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);
BENCHMARK(UndoPaste)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);
BENCHMARK(ReadBigClipboard)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(PasteBigClipboard)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);
BENCHMARK(ArrowKeyBigTable)->Unit(benchmark::kMicrosecond);
BENCHMARK(ArrowKeySmallTable)->Unit(benchmark::kMicrosecond);
BENCHMARK(FindNoMatch)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(ReplaceAllBench)->Name("ReplaceAll")->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(DeleteRows)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);
BENCHMARK(UndoDeleteRows)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);

// The child's part: opens the table window on the genres table, saves it
// once (nothing when there is no table file), then ends.
int MemoryProbe() {
    UseFolder();
    WithOpenTable([] {
        if (QApplication::activeModalWidget() == nullptr || TableWindow() == nullptr) {
            std::exit(1);
        }
        QTimer::singleShot(0, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                box->accept();
            }
        });
        SaveTable();
    });
    return 0;
}

// This process's own peak resident memory, in bytes. Unlike the resource
// usage a parent reads, it does not count what the parent held before the
// child's program began.
long OwnPeak() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    char line[256];
    long kilobytes = -1;
    while (status != nullptr && std::fgets(line, sizeof line, status) != nullptr) {
        if (std::sscanf(line, "VmHWM: %ld kB", &kilobytes) == 1) {
            break;
        }
    }
    if (status != nullptr) {
        std::fclose(status);
    }
    return kilobytes * 1024;
}

// Peak resident memory of one probe child, in bytes; -1 when it failed.
long ProbePeak(const char* self, const char* which) {
    const std::string command =
        std::string("'") + self + "' --memory-probe " + which + " 2>/dev/null";
    std::FILE* child = popen(command.c_str(), "r");
    long peak = -1;
    if (child == nullptr || std::fscanf(child, "%ld", &peak) != 1) {
        peak = -1;
    }
    if (child != nullptr && pclose(child) != 0) {
        peak = -1;
    }
    return peak;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int qtArgc = 1;
    new QApplication(qtArgc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--memory-probe") == 0) {
        if (std::strcmp(argv[2], "empty") == 0) {
            fs::remove(TablePath());  // the window then opens without a table
        }
        const int result = MemoryProbe();
        std::printf("%ld\n", OwnPeak());
        return result;
    }

    WriteTable();
    const double fileSize = static_cast<double>(fs::file_size(TablePath()));
    benchmark::Initialize(&argc, argv);
    GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("Table file: %.1f MB, %d rows of 36 columns\n", fileSize / 1e6, Rows());
    const auto& s = reporter.seconds;
    if (s.count("ReadAndCountPass") && s.count("OpenTable") && s.count("OpenSmallTable")) {
        const double pass = s.at("ReadAndCountPass");
        if (Rows() >= 1000000) {
            ReportGoal("first screen / read-and-count pass", s.at("OpenTable") / pass, 0.5, false);
        }
        ReportGoal("first screen / first screen of 1,000 rows",
                   s.at("OpenTable") / s.at("OpenSmallTable"), 1.2, false);
    }
    if (s.count("ReadAndCountPass") && s.count("WholeTableReady")) {
        ReportGoal("whole table ready / read-and-count pass",
                   s.at("WholeTableReady") / s.at("ReadAndCountPass"), 2.0, false);
    }
    if (s.count("WholeTableReady") && s.count("ReadAndCountPass") && s.count("DecideEncodingGbk") &&
        s.count("DecideEncodingUtf8")) {
        ReportGoal("deciding the encoding, GBK / opening",
                   s.at("DecideEncodingGbk") / s.at("WholeTableReady"), 0.02, true);
        ReportGoal("deciding the encoding, UTF-8 / read-and-count pass",
                   s.at("DecideEncodingUtf8") / s.at("ReadAndCountPass"), 1.0, false);
    }
    if (s.count("ArrowKeyWhileReading")) {
        ReportGoal("arrow key while reading / 50 ms", s.at("ArrowKeyWhileReading") / 0.050, 1.0,
                   false);
    }
    if (s.count("PlainWriteFlush") && s.count("SaveTable")) {
        ReportGoal("save / plain write and flush", s.at("SaveTable") / s.at("PlainWriteFlush"), 1.5,
                   false);
    }
    if (s.count("ReadAndCountPass") && s.count("OpenTable") && s.count("SaveTable")) {
        const double pass = s.at("ReadAndCountPass");
        ReportGoal("open / read-and-count pass", s.at("OpenTable") / pass, 4.0, true);
        ReportGoal("save / read-and-count pass", s.at("SaveTable") / pass, 3.0, true);
        if (s.count("CopyAll") && s.count("PasteCells") && s.count("UndoPaste")) {
            ReportGoal("Ctrl+A, Ctrl+C / read-and-count pass", s.at("CopyAll") / pass, 3.0, false);
            ReportGoal("paste of 10,000 cells / read-and-count pass", s.at("PasteCells") / pass,
                       1.0, false);
            ReportGoal("its undo / read-and-count pass", s.at("UndoPaste") / pass, 1.0, false);
        }
        if (Rows() <= 100000 && s.count("ReadBigClipboard") && s.count("PasteBigClipboard")) {
            ReportGoal("paste of a 17 MB clipboard into one cell / reading the clipboard",
                       s.at("PasteBigClipboard") / s.at("ReadBigClipboard"), 2.0, false);
        }
        if (s.count("FindNoMatch") && s.count("ReplaceAll") && s.count("DeleteRows") &&
            s.count("UndoDeleteRows")) {
            ReportGoal("find through every cell / read-and-count pass", s.at("FindNoMatch") / pass,
                       2.0, false);
            ReportGoal("Replace all in every row / read-and-count pass", s.at("ReplaceAll") / pass,
                       3.0, false);
            ReportGoal("deleting half the rows / read-and-count pass", s.at("DeleteRows") / pass,
                       2.0, false);
            ReportGoal("its undo / read-and-count pass", s.at("UndoDeleteRows") / pass, 2.0, false);
        }
    }
    if (s.count("ArrowKeyBigTable") && s.count("ArrowKeySmallTable")) {
        ReportGoal("arrow key: big table / 1,000 rows",
                   s.at("ArrowKeyBigTable") / s.at("ArrowKeySmallTable"), 2.0, false);
    }

    const long table = ProbePeak(argv[0], "table");
    const long empty = ProbePeak(argv[0], "empty");
    if (table > 0 && empty > 0) {
        std::printf("Peak memory: empty table window %.1f MB, with the table %.1f MB\n",
                    empty / 1e6, table / 1e6);
        ReportGoal("peak memory beyond the empty window / file size",
                   static_cast<double>(table - empty) / fileSize, 1.5, true);
    } else {
        std::printf("Peak memory: a probe failed\n");
    }
    fs::remove_all(Folder());
    benchmark::Shutdown();
    return 0;
}
