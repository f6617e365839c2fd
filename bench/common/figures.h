// Benchmarks end with their headline numbers, one line each, "figure: NAME = VALUE UNIT",
// which bench/run.sh gathers into one table.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace figures {

inline void Print(const std::string& name, double value, const char* unit) {
    std::printf("figure: %s = %.3f %s\n", name.c_str(), value, unit);
}

// The usual console report, also keeping each benchmark's real time per iteration.
class Collector : public benchmark::ConsoleReporter {
  public:
    // Plain text, so that the figures' collector reads it as easily as a terminal.
    Collector() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            const double seconds =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            nanoseconds_[run.benchmark_name()] = seconds * 1e9;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // The benchmark's time in nanoseconds; false when it did not run (filtered out, or
    // it failed).
    bool Nanoseconds(const std::string& name, double* ns) const {
        const auto it = nanoseconds_.find(name);
        if (it == nanoseconds_.end()) return false;
        *ns = it->second;
        return true;
    }

  private:
    std::map<std::string, double> nanoseconds_;
};

// Runs the benchmarks the command line selects; the collector then holds their times.
inline bool Run(int argc, char** argv, Collector* collector) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return false;
    benchmark::RunSpecifiedBenchmarks(collector);
    benchmark::Shutdown();
    std::fflush(stdout);
    return true;
}

}  // namespace figures
