#pragma once
// Runs the registered benchmarks with the console table, keeps each one's time per iteration and
// lets main print the headline figures after the table.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace hopbench {

class Recorder : public benchmark::ConsoleReporter {
 public:
  // A plain table: colour codes would stand in front of the figure lines that follow it.
  Recorder() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.iterations > 0) nsPerIter[r.benchmark_name()] = r.GetAdjustedRealTime();  // in the run's unit
    ConsoleReporter::ReportRuns(runs);
  }
  // The time per iteration of a benchmark in the unit it reports (microseconds below).
  double time(const std::string& name) const {
    auto it = nsPerIter.find(name);
    return it == nsPerIter.end() ? 0 : it->second;
  }
  std::map<std::string, double> nsPerIter;
};

// Runs every registered benchmark through `rec`. The repetitions of the two sides of a comparison
// are interleaved, so that a change of load on the machine hits both alike (flags given on the
// command line still win).
inline void runInterleaved(int argc, char** argv, Recorder& rec) {
  static char interleave[] = "--benchmark_enable_random_interleaving=true";
  std::vector<char*> args(argv, argv + argc);
  args.insert(args.begin() + 1, interleave);
  int n = static_cast<int>(args.size());
  benchmark::Initialize(&n, args.data());
  benchmark::RunSpecifiedBenchmarks(&rec);
}

inline void figure(const char* name, double value, const char* unit) {
  std::printf("figure %s %.3g %s\n", name, value, unit);
}

}  // namespace hopbench
