// Counts what one thread does while it runs a piece of work: calls that take or try a lock
// (pthread mutexes, read-write locks, spin locks, semaphores) and system calls. Locks are
// counted by this program's own definitions of those functions, which pass each call on;
// system calls by a filter on that thread alone that hands each one to a second thread,
// which counts it and lets it go ahead. Linux only: elsewhere nothing is counted.
#pragma once

#include <functional>

namespace realtime_probe {

struct ThreadCounts {
  bool locksCounted = false;
  bool systemCallsCounted = false;
  long locks = 0;
  long systemCalls = 0;
};

// Runs Setup and then Work on a new thread and counts what Work does. Setup runs uncounted on
// the same thread (for what the thread does once before it starts, as a host's does).
ThreadCounts RunCounted(const std::function<void()>& Setup, const std::function<void()>& Work);

// Inside Work: what the thread does while one of these lives is not counted, as a host's wait
// for its next block is none of the plug-in's doing.
class UncountedScope {
 public:
  UncountedScope();
  ~UncountedScope();
  UncountedScope(const UncountedScope&) = delete;
  UncountedScope& operator=(const UncountedScope&) = delete;

 private:
  bool wasCounting_;
};

}  // namespace realtime_probe
