// A host's processing thread on one instance of the built plug-in, for the strict host's
// tests of several threads: from its start until Stop it runs a block of notes about every
// millisecond, and it keeps the balance of the note-ons and note-offs that came out. Its
// heap allocations, locks and system calls are counted while a block runs; the waits between
// blocks are the host's and are not.
#pragma once

#include <array>
#include <atomic>
#include <thread>

#include "tools/host/Plugin.h"
#include "unit/realtime/ThreadProbe.h"

namespace strict_host {

// What the blocks carry: notes, or controllers and pitch bends (which an open editor does not
// show, for a test that compares what the window shows).
enum class Traffic { Notes, Controllers };

struct ProcessingReport {
  Traffic traffic = Traffic::Notes;
  long blocks = 0;
  long notesOn = 0;        // note-ons that went out
  long offsWithoutOn = 0;  // note-offs that went out for no sounding note
  int stillSounding = 0;   // notes that went out and had no note-off once all were released
  long allocations = 0;
  realtime_probe::ThreadCounts counts;
};

class ProcessingThread {
 public:
  explicit ProcessingThread(host::Plugin& plugin, Traffic traffic = Traffic::Notes);
  ~ProcessingThread();
  ProcessingThread(const ProcessingThread&) = delete;
  ProcessingThread& operator=(const ProcessingThread&) = delete;

  // Waits until a few blocks have run, so that what the test does next overlaps them.
  void AwaitBlocks(long blocks) const;
  // Releases every note still held in one last block and ends the thread.
  ProcessingReport Stop();

 private:
  void Setup();
  void Work();
  void Tally(const host::BlockView& block);

  size_t EventsOfBlock(long block, host::MidiEvent* events) const;

  host::Plugin& plugin_;
  const Traffic traffic_;
  std::atomic<bool> stop_{false};
  std::atomic<long> blocks_{0};
  std::array<int, 128> sounding_{};
  ProcessingReport report_;
  std::thread thread_;  // last: starts once the rest is ready
};

// Adds a failure for each thing the report shows that a processing thread must not do.
void ExpectRealTimeSafeAndNoStuckNotes(const ProcessingReport& report);

}  // namespace strict_host
