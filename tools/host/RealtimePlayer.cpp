/*
 * Plays a timeline through a plug-in in a loop, paced by a steady clock. The constructor reserves
 * every buffer up front: the cursor's largest block, the output list and the plug-in's own
 * buffers. After that, RunBlock allocates nothing while it takes the next block from the cursor,
 * runs it with ProcessBlockInPlace and stamps what comes back with the running sample position.
 * Run calls RunBlock on the player's thread until Stop. Apart from blocksRun_, every counter is a
 * plain field, which is why Result may only be read while that thread is stopped.
 */
#include "tools/host/RealtimePlayer.h"

#include <algorithm>
#include <chrono>

namespace host {

RealtimePlayer::RealtimePlayer(Plugin& plugin, const std::vector<TimedEvent>& timeline,
                               const PlayerOptions& options)
    : plugin_(plugin),
      options_(options),
      cursor_(timeline, options.blockSize, options.tailBlocks, options.playingAtStart) {
  // Sized from the cursor's busiest block, so that Next never grows block_ and the plug-in call
  // stays inside the bounds given to Reserve.
  block_.reserve(cursor_.MaxEventsPerBlock());
  output_.reserve(options_.outputCapacity);
  plugin_.Reserve(cursor_.BlockSize(), cursor_.MaxEventsPerBlock());
}

RealtimePlayer::~RealtimePlayer() { Stop(); }

void RealtimePlayer::RunBlock() {
  if (cursor_.Done()) cursor_.Rewind();
  bool playing = false;
  int64_t blockStart = 0;
  cursor_.Next(&block_, &playing, &blockStart);
  // Each pass starts at block start 0, including the very first block, so passes_ counts passes
  // begun rather than passes finished.
  if (blockStart == 0) ++passes_;
  plugin_.SetPlaying(playing);
  const BlockView& answer = plugin_.ProcessBlockInPlace(block_.data(), block_.size(),
                                                         cursor_.BlockSize());
  for (size_t i = 0; i < answer.count; ++i) {
    const MidiEvent& event = answer.events[i];
    // output_ is never allowed to grow past its reserved capacity, because growing it would
    // allocate on the processing thread; extra events are counted instead.
    if (output_.size() == output_.capacity()) {
      ++dropped_;
      continue;
    }
    // position_ keeps rising across passes, so looped output stays in time order. A negative delta
    // is clamped to 0 so that no event lands before the start of its block.
    output_.push_back(TimedEvent::Midi(position_ + std::max(event.deltaFrames, 0), event.status,
                                       event.data1, event.data2));
  }
  dropped_ += answer.dropped;
  maxCalls_ = std::max(maxCalls_, answer.processEventsCalls);
  position_ += cursor_.BlockSize();
  blocksRun_.fetch_add(1, std::memory_order_relaxed);
}

void RealtimePlayer::Start() {
  if (thread_.joinable()) return;
  stop_.store(false);
  thread_ = std::thread([this] { Run(); });
}

void RealtimePlayer::Stop() {
  stop_.store(true);
  if (thread_.joinable()) thread_.join();
}

void RealtimePlayer::Run() {
  using Clock = std::chrono::steady_clock;
  // One block's duration is blockSize / sampleRate seconds; for example, 512 samples at 44100 Hz
  // is about 11.6 ms. The max guards against a sample rate of 0.
  const auto blockTime = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(static_cast<double>(cursor_.BlockSize()) /
                                    std::max(options_.sampleRate, 1)));
  auto due = Clock::now();
  while (!stop_.load(std::memory_order_relaxed)) {
    RunBlock();
    // The deadline advances from the previous deadline, not from now, so oversleeping on one block
    // does not add drift to the next.
    due += blockTime;
    const auto now = Clock::now();
    if (now > due) {
      // Behind: a sound card would have played silence meanwhile; carry on from now rather
      // than rush the missed blocks.
      ++late_;
      due = now;
      continue;
    }
    std::this_thread::sleep_until(due);
  }
}

PlayerResult RealtimePlayer::Result() const {
  PlayerResult result;
  result.output = output_;
  result.blocks = blocksRun_.load();
  result.passes = passes_;
  result.dropped = dropped_;
  result.lateBlocks = late_;
  result.maxCallsPerBlock = maxCalls_;
  return result;
}

}  // namespace host
