// Counts the heap allocations one thread makes through operator new, the plug-in's own
// included: this program replaces the global operator new, and a plug-in library that takes
// its operator new from the C++ runtime it shares with the host gets this one. A plug-in
// with a runtime of its own (a Windows DLL linked statically) is not seen.
#pragma once

namespace strict_host {

// Allocations the calling thread made while counting was on for it.
class AllocationCount {
 public:
  // Counting on for the calling thread until Stop (or the end of this object).
  AllocationCount();
  ~AllocationCount();
  AllocationCount(const AllocationCount&) = delete;
  AllocationCount& operator=(const AllocationCount&) = delete;

  long Stop();
  long Count() const;

 private:
  bool counting_ = true;
};

}  // namespace strict_host
