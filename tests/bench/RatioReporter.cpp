/*
 * Records each finished benchmark's time per iteration by name, passes the runs on to the console
 * output, and later divides stored times to print ratios. Ratio and PrintRatios find only what
 * earlier ReportRuns calls stored, and a later run with the same name replaces the earlier time.
 */
#include "bench/RatioReporter.h"

#include <cstdio>

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
  for (const Run& run : runs) {
    // Runs with no iterations or an error store nothing, so any ratio using them stays missing.
    if (run.iterations == 0 || run.error_occurred) continue;
    // With repetitions the median stands for the benchmark: it comes after the single runs.
    if (run.run_type == Run::RT_Iteration) {
      nanosPerIteration_[run.benchmark_name()] = TimeOf(run);
    } else if (run.aggregate_name == "median") {
      nanosPerIteration_[run.run_name.str()] = TimeOf(run);
    }
  }
  ConsoleReporter::ReportRuns(runs);
}

std::optional<double> RatioReporter::Ratio(const std::string& measured, const std::string& baseline) const {
  const auto m = nanosPerIteration_.find(measured);
  const auto b = nanosPerIteration_.find(baseline);
  // A baseline time of zero or below yields no ratio instead of dividing by it.
  if (m == nanosPerIteration_.end() || b == nanosPerIteration_.end() || b->second <= 0.0) return std::nullopt;
  return m->second / b->second;
}

bool RatioReporter::PrintRatios(const std::vector<std::pair<std::string, std::string>>& pairs,
                                const char* heading) const {
  bool complete = true;
  std::printf("\n%s\n", heading);
  for (const auto& [measured, baseline] : pairs) {
    const auto ratio = Ratio(measured, baseline);
    if (!ratio) {
      // A missing pair is left out of the output but still makes the result false.
      complete = false;
      continue;
    }
    // For example, 300 ns over 100 ns prints 3.00.
    std::printf("  %-34s / %-34s = %6.2f\n", measured.c_str(), baseline.c_str(), *ratio);
  }
  return complete;
}
