// The search over all tables, as Ctrl+Shift+F runs it, over every table of
// the sample game (the genres, research and trainings tables of each
// language): each table read from its file, as for a search opened from the
// main window, then every cell holding the text listed.
//   SearchChinese: "冒险", which some rows' names hold.
//   SearchLetter: "a", in either case, which most names hold.
//   SearchNothing: "7z", which no cell holds, so that every cell is looked at.
// Goal: each within 50 ms.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/goal_reporter.h"
#include "platform/platform.h"
#include "state/app_state.h"
#include "table_editor/table_search.h"

namespace {

namespace fs = std::filesystem;

fs::path Folder() {
    return fs::temp_directory_path() / "brask-table-search-bench";
}

// A copy of the sample game, whose folder the program takes for its own.
void MakeGameFolder() {
    fs::remove_all(Folder());
    fs::create_directories(Folder());
    fs::copy(BRASK_SAMPLE_GAME "/data", Folder() / "data", fs::copy_options::recursive);
    State().programFolder = platform::ProgramPath(Folder().string());
    State().languageSection = "Chinese Simplified";
}

void Search(benchmark::State& state, const std::string& needle, bool found) {
    std::size_t results = 0;
    for (auto _ : state) {
        TableSearch search;
        GatherTables(search);
        FindInTables(search, needle);
        results = search.results.size();
        benchmark::DoNotOptimize(results);
    }
    if ((results > 0) != found) {
        state.SkipWithError("the search found what it should not, or missed what it should");
    }
    state.counters["results"] = static_cast<double>(results);
}

void SearchChinese(benchmark::State& state) {
    Search(state, "\xC3\xB0\xCF\xD5", true);
}
void SearchLetter(benchmark::State& state) {
    Search(state, "a", true);
}
void SearchNothing(benchmark::State& state) {
    Search(state, "7z", false);
}

}  // namespace

BENCHMARK(SearchChinese)->Unit(benchmark::kMillisecond);
BENCHMARK(SearchLetter)->Unit(benchmark::kMillisecond);
BENCHMARK(SearchNothing)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    MakeGameFolder();
    benchmark::Initialize(&argc, argv);
    GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* name : {"SearchChinese", "SearchLetter", "SearchNothing"}) {
        if (reporter.seconds.count(name)) {
            const std::string what = std::string(name).append(" (ms), goal 50 ms");
            ReportGoal(what.c_str(), reporter.seconds.at(name) * 1000, 50.0, false);
        }
    }
    fs::remove_all(Folder());
    return 0;
}
