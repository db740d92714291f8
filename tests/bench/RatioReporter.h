// A console reporter that also remembers each benchmark's time per iteration, so a run can
// end with ratios against a baseline measured in the same run.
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
  RatioReporter() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override;
  // Prints "<measured> / <baseline>: <ratio>" for each pair under a heading; false when one
  // is missing.
  bool PrintRatios(const std::vector<std::pair<std::string, std::string>>& pairs,
                   const char* heading = "Ratios (same run):") const;
  // The time of one benchmark over another's; none when either did not run.
  std::optional<double> Ratio(const std::string& measured, const std::string& baseline) const;

 private:
  std::map<std::string, double> nanosPerIteration_;
};
