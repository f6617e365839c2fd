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

// The usual console report, also keeping each benchmark's times per iteration.
class Collector : public benchmark::ConsoleReporter {
  public:
    enum Clock { kReal, kCpu };

    // Plain text, so that the figures' collector reads it as easily as a terminal.
    Collector() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            const double toNs = 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            times_[run.benchmark_name()] = {run.GetAdjustedRealTime() * toNs,
                                            run.GetAdjustedCPUTime() * toNs};
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // The benchmark's time in nanoseconds on that clock; false when it did not run
    // (filtered out, or it failed).
    bool Nanoseconds(const std::string& name, double* ns, Clock clock = kReal) const {
        const auto it = times_.find(name);
        if (it == times_.end()) return false;
        *ns = clock == kReal ? it->second.real : it->second.cpu;
        return true;
    }

  private:
    struct Times {
        double real;
        double cpu;
    };
    std::map<std::string, Times> times_;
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
