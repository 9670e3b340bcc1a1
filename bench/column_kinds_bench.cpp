// Deciding the kind of every column of a table of 100,000 rows of 36 columns
// as it opens, beside a plain pass over its file in the same run.
//   ReadAndCount: reads the file once and counts its ";" and line ends.
//   CheckEveryCell: with the rows read, looks at every cell as the window
//   does when a table opens and decides each column's kind; the kinds found
//   are checked (the name column text, the others whole numbers).
//   FillColumn, UndoFill: the 100,000 cells of one column given one text as
//   one step, as a fill of a block does, and that step undone.
// Goals: CheckEveryCell, FillColumn and UndoFill each within 1 time
// ReadAndCount.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/goal_reporter.h"
#include "platform/platform.h"
#include "table/column_kinds.h"
#include "table/table_document.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRows = 100000;
constexpr int kColumns = 36;

fs::path TablePath() {
    return fs::temp_directory_path() / "brask-column-kinds-bench.txt";
}

// A name ("动作冒险" and its number), then numbers.
void WriteTable() {
    std::FILE* file = std::fopen(TablePath().c_str(), "wb");
    for (int column = 0; column < kColumns; ++column) {
        std::fprintf(file, "k%d;", column);
    }
    std::fputs("\r\n", file);
    for (int row = 0; row < kRows; ++row) {
        std::fprintf(file, "\xB6\xAF\xD7\xF7\xC3\xB0\xCF\xD5%d;", row);
        for (int column = 1; column < kColumns; ++column) {
            std::fprintf(file, "%d;", (row * 131 + column * 977) % (column < 20 ? 100000 : 100));
        }
        std::fputs("\r\n", file);
    }
    std::fclose(file);
}

void ReadAndCount(benchmark::State& state) {
    std::vector<char> buffer(1 << 16);
    for (auto _ : state) {
        ReadAndCountFile(TablePath(), buffer);
    }
}

table::TableDocument& ReadDocument();

void CheckEveryCell(benchmark::State& state) {
    const table::TableDocument& document = ReadDocument();
    table::ColumnKinds kinds;
    for (auto _ : state) {
        kinds.Clear();
        kinds.Take(document.Rows(), 0, document.RowCount());
        kinds.Decide();
    }
    bool right = document.RowCount() == kRows && kinds.Kind(0) == table::ColumnKind::Text;
    for (int column = 1; column < kColumns; ++column) {
        right = right && kinds.Kind(column) == table::ColumnKind::Number;
    }
    if (!right) {
        state.SkipWithError("the kinds found are wrong");
    }
}

table::TableDocument& ReadDocument() {
    static table::TableDocument document;
    if (document.RowCount() == 0) {
        const platform::FileNumber file =
            platform::OpenForUpdate(platform::ProgramPath(TablePath().string()));
        document.StartReading(file, std::size_t{1} << 20);
        document.ReadToEnd();
        platform::CloseFile(file);
    }
    return document;
}

std::vector<table::NewText> FillTexts() {
    std::vector<table::NewText> texts;
    for (int row = 0; row < kRows; ++row) {
        texts.push_back({{row, 1}, "5"});
    }
    return texts;
}

void FillColumn(benchmark::State& state) {
    table::TableDocument& document = ReadDocument();
    const std::vector<table::NewText> texts = FillTexts();
    for (auto _ : state) {
        document.EditCells(texts);
        state.PauseTiming();
        document.Undo();
        state.ResumeTiming();
    }
}

void UndoFill(benchmark::State& state) {
    table::TableDocument& document = ReadDocument();
    const std::vector<table::NewText> texts = FillTexts();
    for (auto _ : state) {
        state.PauseTiming();
        document.EditCells(texts);
        state.ResumeTiming();
        document.Undo();
    }
}

}  // namespace

BENCHMARK(ReadAndCount)->Unit(benchmark::kMillisecond);
BENCHMARK(CheckEveryCell)->Unit(benchmark::kMillisecond);
BENCHMARK(FillColumn)->Unit(benchmark::kMillisecond);
BENCHMARK(UndoFill)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    WriteTable();
    benchmark::Initialize(&argc, argv);
    GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto& s = reporter.seconds;
    const struct {
        const char* name;
        const char* what;
    } goals[] = {{"CheckEveryCell", "check every cell / pass"},
                 {"FillColumn", "fill 100,000 cells / pass"},
                 {"UndoFill", "undo the fill / pass"}};
    for (const auto& goal : goals) {
        if (s.count("ReadAndCount") && s.count(goal.name)) {
            ReportGoal(goal.what, s.at(goal.name) / s.at("ReadAndCount"), 1.0, false);
        }
    }
    fs::remove_all(TablePath());
    return 0;
}
