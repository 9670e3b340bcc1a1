// Sorting and filtering the rows of a table of 100,000 rows of 36 columns as
// views, beside a plain pass over its file in the same run.
//   ReadAndCount: reads the file once and counts its ";" and line ends.
//   SortByNumbers: the grid's rows sorted up by a column of whole numbers, as
//   a click on its title does; the order found is checked.
//   FilterOneInTen: the rows whose cell of a number column passes "<10", one
//   row in ten, as the filter bar keeps them; their count is checked.
// Goals: SortByNumbers within 2 times ReadAndCount, FilterOneInTen within 1.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/goal_reporter.h"
#include "platform/platform.h"
#include "table/row_view.h"
#include "table/table_document.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRows = 100000;
constexpr int kColumns = 36;
// Its cells run from 0 to 99, each tenth of them below 10.
constexpr int kFilteredColumn = 21;

fs::path TablePath() {
    return fs::temp_directory_path() / "brask-row-view-bench.txt";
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
            std::fprintf(file, "%d;",
                         column < 20 ? (row * 7919 + column * 977) % 100000 : (row * 37) % 100);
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

const table::TableDocument& ReadDocument() {
    static table::TableDocument document;
    if (document.RowCount() == 0) {
        const platform::FileNumber file =
            platform::OpenForUpdate(platform::ProgramPath(TablePath().string()));
        document.SetKindsWanted(true);
        document.StartReading(file, std::size_t{1} << 20);
        document.ReadToEnd();
        platform::CloseFile(file);
    }
    return document;
}

void SortByNumbers(benchmark::State& state) {
    const table::TableDocument& document = ReadDocument();
    std::vector<int> rows;
    for (auto _ : state) {
        rows = table::FilteredRows(document.Rows(), document.Kinds(), {});
        table::SortRows(document.Rows(), document.Kinds(), {1, table::SortOrder::Up}, rows);
    }
    bool right = static_cast<int>(rows.size()) == kRows;
    for (std::size_t i = 1; right && i < rows.size(); ++i) {
        right = std::stoi(std::string(document.CellText(rows[i - 1], 1))) <=
                std::stoi(std::string(document.CellText(rows[i], 1)));
    }
    if (!right) {
        state.SkipWithError("the rows are not sorted");
    }
}

void FilterOneInTen(benchmark::State& state) {
    const table::TableDocument& document = ReadDocument();
    const std::vector<table::ColumnFilter> filters{{kFilteredColumn, "<10"}};
    std::vector<int> rows;
    for (auto _ : state) {
        rows = table::FilteredRows(document.Rows(), document.Kinds(), filters);
    }
    if (rows.size() != kRows / 10) {
        state.SkipWithError("the filter kept another count of rows");
    }
}

}  // namespace

BENCHMARK(ReadAndCount)->Unit(benchmark::kMillisecond);
BENCHMARK(SortByNumbers)->Unit(benchmark::kMillisecond);
BENCHMARK(FilterOneInTen)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    WriteTable();
    benchmark::Initialize(&argc, argv);
    GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto& s = reporter.seconds;
    if (s.count("ReadAndCount") && s.count("SortByNumbers")) {
        ReportGoal("sort by a number column / pass", s.at("SortByNumbers") / s.at("ReadAndCount"),
                   2.0, false);
    }
    if (s.count("ReadAndCount") && s.count("FilterOneInTen")) {
        ReportGoal("filter keeping one row in ten / pass",
                   s.at("FilterOneInTen") / s.at("ReadAndCount"), 1.0, false);
    }
    fs::remove_all(TablePath());
    return 0;
}
