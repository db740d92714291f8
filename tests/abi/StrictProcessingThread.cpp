/*
 * Drives one plug-in instance from a thread of its own, which the constructor starts and which
 * runs Setup and then Work under realtime_probe::RunCounted. Work loops until Stop raises stop_:
 * it builds each block's events, passes them through ProcessBlockInPlace and has Tally keep a
 * per-note balance of what came back. After the loop it sends one more block that releases
 * whatever is still held. Stop joins the thread and sums that balance into the report. A test
 * calls AwaitBlocks first, so that what it does next overlaps the processing.
 */
#include "tests/abi/StrictProcessingThread.h"

#include <gtest/gtest.h>

#include <chrono>

#include "tests/abi/CountedAllocations.h"

namespace strict_host {

namespace {

constexpr int32_t kFrames = 64;
constexpr int kHeld = 4;  // notes on at once: each block ends the note of four blocks before
constexpr uint8_t kVelocity = 100;

// Naturals and sharps in turn over three octaves: some are blocked by one map and pass
// another, and under a map that sends two of them to one note the second retriggers it.
uint8_t NoteOfBlock(long block) { return static_cast<uint8_t>(48 + (block * 7) % 36); }

}  // namespace

ProcessingThread::ProcessingThread(host::Plugin& plugin, Traffic traffic)
    : plugin_(plugin), traffic_(traffic), thread_([this] {
        // The thread starts inside the initializer list; it can use every other member because
        // thread_ is declared last and so is constructed last.
        report_.counts = realtime_probe::RunCounted([this] { Setup(); }, [this] { Work(); });
      }) {}

// Stop can run twice: after the first join, joinable is false and the report is only filled in
// again.
ProcessingThread::~ProcessingThread() { Stop(); }

void ProcessingThread::AwaitBlocks(long blocks) const {
  while (blocks_.load() < blocks) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

ProcessingReport ProcessingThread::Stop() {
  stop_.store(true);
  // Joining before reading makes report_ and sounding_, which the processing thread wrote, visible
  // here.
  if (thread_.joinable()) thread_.join();
  report_.traffic = traffic_;
  report_.blocks = blocks_.load();
  report_.stillSounding = 0;
  for (int count : sounding_) report_.stillSounding += count;
  return report_;
}

void ProcessingThread::Setup() { plugin_.Reserve(kFrames, 2 * kHeld); }

void ProcessingThread::Tally(const host::BlockView& block) {
  for (size_t i = 0; i < block.count; ++i) {
    const host::MidiEvent& event = block.events[i];
    // A note-on with velocity 0 counts as a note-off; controllers and pitch bends change nothing.
    const int kind = event.status & 0xF0;
    // The mask keeps the index within the 128 entries of sounding_.
    int& note = sounding_[event.data1 & 0x7F];
    if (kind == 0x90 && event.data2 != 0) {
      ++note;
      ++report_.notesOn;
    } else if (kind == 0x80 || kind == 0x90) {
      if (note > 0) --note;
      else ++report_.offsWithoutOn;
    }
  }
}

size_t ProcessingThread::EventsOfBlock(long block, host::MidiEvent* events) const {
  size_t count = 0;
  if (traffic_ == Traffic::Controllers) {
    // There are no notes here; both values step through 0..127 with the block number.
    events[count++] = {0, host::kControlChange, 7, static_cast<uint8_t>(block % 128)};
    events[count++] = {kFrames / 2, host::kPitchBend, 0, static_cast<uint8_t>(block % 128)};
    return count;
  }
  events[count++] = {0, host::kNoteOn, NoteOfBlock(block), kVelocity};
  // From block 4 on, the note started four blocks earlier is released at frame 32. Block 4, for
  // example, starts 48 + 28 = 76 and releases block 0's 48.
  if (block >= kHeld) events[count++] = {kFrames / 2, host::kNoteOff, NoteOfBlock(block - kHeld), 0};
  return count;
}

void ProcessingThread::Work() {
  AllocationCount allocations;
  host::MidiEvent events[2 * kHeld];
  long block = 0;
  for (; !stop_.load(); ++block) {
    Tally(plugin_.ProcessBlockInPlace(events, EventsOfBlock(block, events), kFrames));
    // The block is counted only after Tally, so AwaitBlocks never waits on a block that is still
    // running.
    blocks_.fetch_add(1);
    realtime_probe::UncountedScope wait;
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  size_t count = 0;
  // This releases the notes of the last four blocks that ran, block-4 to block-1. If only 2 blocks
  // ran, the held values -2 and -1 are skipped and blocks 0 and 1 are released.
  for (long held = block - kHeld; held < block; ++held) {
    if (held >= 0) events[count++] = {0, host::kNoteOff, NoteOfBlock(held), 0};
  }
  Tally(plugin_.ProcessBlockInPlace(events, count, kFrames));
  report_.allocations = allocations.Stop();
}

void ExpectRealTimeSafeAndNoStuckNotes(const ProcessingReport& report) {
  EXPECT_GT(report.blocks, 0);
  if (report.traffic == Traffic::Notes) {
    EXPECT_GT(report.notesOn, 0) << "no note went out: the balance below says nothing";
  }
  EXPECT_EQ(report.stillSounding, 0) << "notes went out without their note-off";
  EXPECT_EQ(report.offsWithoutOn, 0);
  EXPECT_EQ(report.allocations, 0) << "heap allocations on the processing thread";
  // Locks and system calls are checked only where the probe could count them.
  if (report.counts.locksCounted) {
    EXPECT_EQ(report.counts.locks, 0) << "locks on the processing thread";
  }
  if (report.counts.systemCallsCounted) {
    EXPECT_EQ(report.counts.systemCalls, 0) << "system calls on the processing thread";
  }
}

}  // namespace strict_host
