#pragma once
// The console table, and each benchmark's time kept so that a program can
// print ratios after it: with repetitions the named aggregate ("min" or
// "median": the machine may be shared), else the one run.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class TimesReporter : public benchmark::ConsoleReporter {
 public:
  // withArgs: keys are "function/args", so that the points of one
  // benchmark stay apart.
  explicit TimesReporter(const char* aggregate, bool withArgs = false)
      : m_aggregate(aggregate), m_withArgs(withArgs) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      const std::string name =
          m_withArgs ? r.run_name.function_name + "/" + r.run_name.args : r.run_name.function_name;
      if (r.run_type == Run::RT_Iteration && r.iterations > 0 && !times.count(name))
        times[name] = r.GetAdjustedRealTime();
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name == m_aggregate)
        times[name] = r.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // In the benchmark's own unit.
  std::map<std::string, double> times;

 private:
  std::string m_aggregate;
  bool m_withArgs;
};
