// A console reporter that also remembers each benchmark's time per iteration (the median when
// repeated), so a run can end with ratios against a baseline measured in the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Plain columns: the output mostly ends up in logs, where colour codes are noise.
  // Which time a ratio compares. The CPU time of the benchmark's own thread suits work done
  // in this process: other work on a shared machine then distorts it less. Work that another
  // process does for it (a display server drawing a window) shows only in the real time.
  enum class Clock { kCpu, kReal };
  explicit RatioReporter(Clock clock = Clock::kCpu) : ConsoleReporter(OO_Tabular), clock_(clock) {}
  void ReportRuns(const std::vector<Run>& runs) override;
  // Prints "<measured> / <baseline>: <ratio>" for each pair under a heading; false when one
  // is missing.
  bool PrintRatios(const std::vector<std::pair<std::string, std::string>>& pairs,
                   const char* heading = "Ratios (same run):") const;
  // The time of one benchmark over another's; none when either did not run.
  std::optional<double> Ratio(const std::string& measured, const std::string& baseline) const;

 private:
  double TimeOf(const Run& run) const {
    return clock_ == Clock::kCpu ? run.GetAdjustedCPUTime() : run.GetAdjustedRealTime();
  }

  Clock clock_;
  std::map<std::string, double> nanosPerIteration_;
};
