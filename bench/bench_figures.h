#pragma once
// Runs the registered benchmarks with the console table, keeps each one's time per iteration and
// lets main print the headline figures after the table.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace hopbench {

class Recorder : public benchmark::ConsoleReporter {
 public:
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

inline void figure(const char* name, double value, const char* unit) {
  std::printf("figure %s %.3g %s\n", name, value, unit);
}

}  // namespace hopbench
