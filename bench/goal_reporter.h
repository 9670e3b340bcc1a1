// What the benchmarks share: keeping each benchmark's time so that its goals
// can be checked once all have run, and printing how a goal stands.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

class GoalReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const double perIteration =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            seconds[run.run_name.function_name] = perIteration;
            // A benchmark run for several arguments, by its full name too.
            seconds[run.benchmark_name()] = perIteration;
        }
    }
    std::map<std::string, double> seconds;  // per iteration, by benchmark name
};

// below: the goal is ratio < goal; else ratio <= goal.
inline void ReportGoal(const char* what, double ratio, double goal, bool below) {
    const bool met = below ? ratio < goal : ratio <= goal;
    std::printf("%-48s %8.4f  goal %s %.2f: %s\n", what, ratio, below ? "<" : "<=", goal,
                met ? "met" : "MISSED");
}

// The plain pass a goal is measured against: reads the file once and counts
// its ";" and line ends.
inline void ReadAndCountFile(const std::filesystem::path& path, std::vector<char>& buffer) {
    long semicolons = 0;
    long lines = 0;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    std::size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), file)) > 0) {
        for (std::size_t i = 0; i < n; ++i) {
            semicolons += buffer[i] == ';';
            lines += buffer[i] == '\n';
        }
    }
    std::fclose(file);
    benchmark::DoNotOptimize(semicolons);
    benchmark::DoNotOptimize(lines);
}
