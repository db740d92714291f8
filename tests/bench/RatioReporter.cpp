#include "bench/RatioReporter.h"

#include <cstdio>

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
  for (const Run& run : runs) {
    if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
    nanosPerIteration_[run.benchmark_name()] = run.GetAdjustedRealTime();
  }
  ConsoleReporter::ReportRuns(runs);
}

bool RatioReporter::PrintRatios(const std::vector<std::pair<std::string, std::string>>& pairs) const {
  bool complete = true;
  std::printf("\nRatios (same run):\n");
  for (const auto& [measured, baseline] : pairs) {
    const auto m = nanosPerIteration_.find(measured);
    const auto b = nanosPerIteration_.find(baseline);
    if (m == nanosPerIteration_.end() || b == nanosPerIteration_.end() || b->second <= 0.0) {
      complete = false;
      continue;
    }
    std::printf("  %-28s / %-28s = %6.2f\n", measured.c_str(), baseline.c_str(), m->second / b->second);
  }
  return complete;
}
