// A benchmark main that prints, after Google Benchmark's own table, the ratio
// of each named pair of benchmarks measured in the same run: a goal is set
// against a baseline of the same run, never against a fixed time. With
// --benchmark_repetitions the medians are compared.
#pragma once

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace krbench {

struct Ratio {
  const char* label;
  const char* ours;      // benchmark name (with its arguments, e.g. "BM_Compress/0")
  const char* baseline;  // benchmark name of the baseline
  bool rate;             // compare bytes or items per second (else real time)
  const char* goal;      // what the ratio should be, for the reader
  int items = 0;         // when set: also print our time per item
  // When set: the baseline is this counter (seconds an iteration) of the
  // baseline's run, a baseline timed in turns with that run's own work, so
  // that both sides of the ratio meet the machine in the same moments.
  const char* counter = nullptr;
};

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  explicit RatioReporter(std::vector<Ratio> ratios)
      : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular),
        ratios_(std::move(ratios)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.error_occurred) continue;
      const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
      if (r.run_type == Run::RT_Aggregate && !median) continue;
      const std::string name = r.run_name.str();
      if (!median && medians_.count(name)) continue;
      if (median) medians_[name] = true;
      Measure m;
      m.seconds = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
      for (const char* key : {"bytes_per_second", "items_per_second"}) {
        auto it = r.counters.find(key);
        if (it != r.counters.end()) m.per_second = it->second.value;
      }
      for (const auto& [key, counter] : r.counters) m.counters[key] = counter.value;
      measures_[name] = m;
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nRatios (same run):\n");
    for (const Ratio& q : ratios_) {
      auto a = measures_.find(q.ours), b = measures_.find(q.baseline);
      if (a == measures_.end() || b == measures_.end()) {
        std::printf("  %-44s not measured in this run\n", q.label);
        continue;
      }
      const double x = q.rate ? a->second.per_second : a->second.seconds;
      double y = q.rate ? b->second.per_second : b->second.seconds;
      if (q.counter) {
        auto c = b->second.counters.find(q.counter);
        if (c == b->second.counters.end()) {
          std::printf("  %-44s not measured in this run\n", q.label);
          continue;
        }
        y = c->second;
      }
      std::printf("  %-44s %8.3f x %s", q.label, y > 0 ? x / y : 0.0, q.baseline);
      if (q.counter) std::printf(" %s", q.counter);
      if (q.items > 0) std::printf(", %.3f us an item", a->second.seconds / q.items * 1e6);
      std::printf("   (goal: %s)\n", q.goal);
    }
    std::fflush(stdout);
  }

 private:
  struct Measure {
    double seconds = 0;
    double per_second = 0;
    std::map<std::string, double> counters;
  };
  std::vector<Ratio> ratios_;
  std::map<std::string, Measure> measures_;
  std::map<std::string, bool> medians_;
};

// The body of a benchmark program's main.
inline int run_with_ratios(int argc, char** argv, std::vector<Ratio> ratios) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter(std::move(ratios));
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace krbench
