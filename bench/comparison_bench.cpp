// Comparing a large table with a day's copy of it, beside a plain pass over
// both files in the same run. The tables have 100,000 and 1,000,000 rows of
// 36 columns; the copy has 100 cells changed, 10 rows deleted and 10 rows
// inserted.
//   ReadAndCountBoth: reads both files once and counts their ";" and line ends.
//   CompareWithCopy: with the table read, as the table window holds it, reads
//   the copy as the window does and compares them, the counts checked:
//   exactly 100 cells, 10 added and 10 missing rows.
//   CompareUnchanged: the same with a copy equal to the table, which must give
//   no difference at all.
//   ReadCopy: reading the copy alone; CompareOnly: the comparison of both once
//   they are read.
// Goal: CompareWithCopy within 2 times ReadAndCountBoth for each size.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/goal_reporter.h"
#include "platform/platform.h"
#include "table/table_comparison.h"
#include "table/table_document.h"
#include "table/table_file.h"

namespace {

namespace fs = std::filesystem;

constexpr int kChangedCells = 100;
constexpr int kDeletedRows = 10;
constexpr int kInsertedRows = 10;

fs::path Folder() {
    return fs::temp_directory_path() / "brask-comparison-bench";
}

fs::path TablePath(int rows) {
    return Folder() / std::string("table-").append(std::to_string(rows)).append(".txt");
}
fs::path CopyPath(int rows) {
    return Folder() / std::string("copy-").append(std::to_string(rows)).append(".txt");
}

// One row of the table: "动作冒险" and its number, then numbers.
void WriteRow(std::FILE* file, int row, bool changed) {
    std::fprintf(file, "\xB6\xAF\xD7\xF7\xC3\xB0\xCF\xD5%d;", row);
    for (int column = 1; column < 36; ++column) {
        if (changed && column == 1 + row % 35) {
            std::fputs("x;", file);
        } else {
            std::fprintf(file, "%d;", (row * 131 + column * 977) % (column < 20 ? 100000 : 100));
        }
    }
    std::fputs("\r\n", file);
}

void WriteHeader(std::FILE* file) {
    for (int column = 0; column < 36; ++column) {
        std::fprintf(file, "k%d;", column);
    }
    std::fputs("\r\n", file);
}

// The table, and its copy: the cells of every step-th row from 1 on changed,
// the rows after them deleted, rows inserted among them.
void WriteFiles(int rows) {
    fs::create_directories(Folder());
    std::FILE* table = std::fopen(TablePath(rows).c_str(), "wb");
    std::FILE* copy = std::fopen(CopyPath(rows).c_str(), "wb");
    WriteHeader(table);
    WriteHeader(copy);
    const int step = rows / kChangedCells;
    for (int row = 0; row < rows; ++row) {
        WriteRow(table, row, false);
        const int k = row / step;
        const bool changed = row % step == 1 && k < kChangedCells;
        const bool deleted = row % step == 2 && k < kDeletedRows;
        if (!deleted) {
            WriteRow(copy, row, changed);
        }
        if (row % step == 3 && k < kInsertedRows) {
            std::fprintf(copy, "\xD0\xC2\xD0\xD0%d;1;2;\r\n", k);
        }
    }
    std::fclose(table);
    std::fclose(copy);
}

std::string ProgramPath(const fs::path& path) {
    return platform::ProgramPath(path.string());
}

void ReadWhole(table::TableDocument& document, const fs::path& path) {
    const platform::FileNumber file = OpenForUpdate(ProgramPath(path));
    document.StartReading(file, std::size_t{1} << 20);
    document.ReadToEnd();
    CloseFile(file);
}

void ReadAndCountBoth(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    std::vector<char> buffer(1 << 16);
    for (auto _ : state) {
        ReadAndCountFile(TablePath(rows), buffer);
        ReadAndCountFile(CopyPath(rows), buffer);
    }
}

// The table is open in the window already: the comparison reads the copy
// and compares.
void Compare(benchmark::State& state, bool unchanged) {
    const int rows = static_cast<int>(state.range(0));
    const fs::path copyPath = unchanged ? TablePath(rows) : CopyPath(rows);
    table::Comparison comparison;
    table::TableDocument document;
    ReadWhole(document, TablePath(rows));
    for (auto _ : state) {
        table::TableDocument copy;
        ReadWhole(copy, copyPath);
        comparison = table::CompareTables(document.Rows(), copy.Rows());
        state.PauseTiming();
        // Freeing the copy is no part of comparing.
        copy.Clear();
        state.ResumeTiming();
    }
    const std::size_t cells = comparison.changed.size();
    const std::size_t added = comparison.AddedCount();
    const std::size_t missing = comparison.missing.size();
    state.counters["cells"] = static_cast<double>(cells);
    state.counters["added"] = static_cast<double>(added);
    state.counters["missing"] = static_cast<double>(missing);
    const bool right =
        unchanged ? cells + added + missing == 0
                  : cells == kChangedCells && added == kDeletedRows && missing == kInsertedRows;
    if (!right) {
        state.SkipWithError("the comparison's counts are wrong");
    }
}

void CompareWithCopy(benchmark::State& state) {
    Compare(state, false);
}

void CompareUnchanged(benchmark::State& state) {
    Compare(state, true);
}

void ReadCopy(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    for (auto _ : state) {
        table::TableDocument copy;
        ReadWhole(copy, CopyPath(rows));
        state.PauseTiming();
        copy.Clear();
        state.ResumeTiming();
    }
}

void CompareOnly(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    table::TableDocument document;
    table::TableDocument copy;
    ReadWhole(document, TablePath(rows));
    ReadWhole(copy, CopyPath(rows));
    for (auto _ : state) {
        benchmark::DoNotOptimize(table::CompareTables(document.Rows(), copy.Rows()));
    }
}

constexpr int kSizes[] = {100000, 1000000};

}  // namespace

BENCHMARK(ReadAndCountBoth)->Arg(kSizes[0])->Arg(kSizes[1])->Unit(benchmark::kMillisecond);
BENCHMARK(CompareWithCopy)->Arg(kSizes[0])->Arg(kSizes[1])->Unit(benchmark::kMillisecond);
BENCHMARK(CompareUnchanged)->Arg(kSizes[0])->Arg(kSizes[1])->Unit(benchmark::kMillisecond);
BENCHMARK(ReadCopy)->Arg(kSizes[0])->Arg(kSizes[1])->Unit(benchmark::kMillisecond);
BENCHMARK(CompareOnly)->Arg(kSizes[0])->Arg(kSizes[1])->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    for (const int rows : kSizes) {
        WriteFiles(rows);
    }
    benchmark::Initialize(&argc, argv);
    GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto& s = reporter.seconds;
    for (const int rows : kSizes) {
        const std::string size = std::string("/").append(std::to_string(rows));
        const std::string pass = "ReadAndCountBoth" + size;
        const std::string compare = "CompareWithCopy" + size;
        if (s.count(pass) && s.count(compare)) {
            const std::string what =
                std::string("compare ").append(std::to_string(rows)).append(" rows / pass");
            ReportGoal(what.c_str(), s.at(compare) / s.at(pass), 2.0, false);
        }
    }
    fs::remove_all(Folder());
    return 0;
}
