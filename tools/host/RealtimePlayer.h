// Plays a timeline through a plug-in on a processing thread of its own, in real time and
// looping, as a host plays a song while the plug-in's editor is open. The thread stands in
// for a sound card's: it waits for each block's time to come, then runs the block without
// allocating or locking (all room is made before it starts).
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "tools/host/MidiEvents.h"
#include "tools/host/Plugin.h"
#include "tools/host/TimelineCursor.h"

namespace host {

struct PlayerOptions {
  int32_t blockSize = kDefaultBlockSize;
  int sampleRate = kDefaultSampleRate;
  int32_t tailBlocks = 2;
  // Transport state at the start of every pass, before the timeline's own play or stop.
  bool playingAtStart = true;
  // What the plug-in sends is kept up to this many events; the rest is counted.
  size_t outputCapacity = 1 << 16;
};

struct PlayerResult {
  std::vector<TimedEvent> output;  // placed at the time since playing started
  int64_t blocks = 0;
  int64_t passes = 0;              // passes through the timeline begun
  int64_t dropped = 0;             // events sent back that found no room
  int64_t lateBlocks = 0;          // blocks that started after their time had passed
  int maxCallsPerBlock = 0;
};

class RealtimePlayer {
 public:
  // The plug-in must be started; it is not touched until Start.
  RealtimePlayer(Plugin& plugin, const std::vector<TimedEvent>& timeline,
                 const PlayerOptions& options = PlayerOptions());
  ~RealtimePlayer();  // stops
  RealtimePlayer(const RealtimePlayer&) = delete;
  RealtimePlayer& operator=(const RealtimePlayer&) = delete;

  // Runs the next block at once, on the caller's thread. What the processing thread does
  // once each block's time has come.
  void RunBlock();

  // Starts the processing thread; the first block runs at once.
  void Start();
  // Lets the block being run finish and ends the thread.
  void Stop();
  // Blocks run so far; any thread may ask.
  int64_t BlocksRun() const { return blocksRun_.load(std::memory_order_relaxed); }

  // What came out so far; only while the thread is not running.
  PlayerResult Result() const;

 private:
  void Run();

  Plugin& plugin_;
  PlayerOptions options_;
  TimelineCursor cursor_;
  std::vector<MidiEvent> block_;
  std::vector<TimedEvent> output_;
  int64_t position_ = 0;  // samples since playing started
  int64_t passes_ = 0;
  int64_t dropped_ = 0;
  int64_t late_ = 0;
  int maxCalls_ = 0;
  std::atomic<int64_t> blocksRun_{0};
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace host
