/*
 * Sorts a timeline once, then walks it block by block with two indices into the sorted events. One
 * index applies transport changes up to each block's start; the other gathers MIDI up to each
 * block's end. The constructor also fixes the length in whole blocks and the largest number of
 * MIDI events in any one block, so that a caller can reserve room before calling Next.
 */
#include "tools/host/TimelineCursor.h"

#include <algorithm>

namespace host {

TimelineCursor::TimelineCursor(std::vector<TimedEvent> timeline, int32_t blockSize,
                               int32_t tailBlocks, bool playingAtStart)
    : events_(std::move(timeline)),
      blockSize_(std::max(blockSize, 1)),
      playingAtStart_(playingAtStart),
      playing_(playingAtStart) {
  // The sort is stable, so events at the same time keep their given order; a note-off listed
  // before a note-on at the same sample stays first.
  std::stable_sort(events_.begin(), events_.end(),
                   [](const TimedEvent& a, const TimedEvent& b) { return a.time < b.time; });
  const int64_t last = events_.empty() ? 0 : std::max<int64_t>(events_.back().time, 0);
  // The length covers the block holding the last event plus the tail blocks. Example: last time
  // 1000, block size 512, tail 2 gives (1 + 1 + 2) * 512 = 2048.
  end_ = (last / blockSize_ + 1 + std::max(tailBlocks, 0)) * blockSize_;

  size_t inBlock = 0;
  int64_t blockIndex = -1;
  for (const TimedEvent& event : events_) {
    if (event.kind != TimedEvent::Kind::Midi) continue;
    // Negative times count toward block 0, matching Next, which places them at offset 0. Because
    // the events are sorted, a block's MIDI events are consecutive here, so a running count per
    // block is enough.
    const int64_t index = std::max<int64_t>(event.time, 0) / blockSize_;
    inBlock = index == blockIndex ? inBlock + 1 : 1;
    blockIndex = index;
    maxEventsPerBlock_ = std::max(maxEventsPerBlock_, inBlock);
  }
}

bool TimelineCursor::Next(std::vector<MidiEvent>* block, bool* playing, int64_t* blockStart) {
  if (Done()) return false;
  // A change at a time at or before the block start applies. With block size 512, a Stop at time
  // 600 is first seen by the block that starts at 1024.
  for (; nextTransport_ < events_.size() && events_[nextTransport_].time <= start_;
       ++nextTransport_) {
    const TimedEvent& event = events_[nextTransport_];
    if (event.kind != TimedEvent::Kind::Midi) playing_ = event.kind == TimedEvent::Kind::Play;
  }
  block->clear();
  for (; nextMidi_ < events_.size() && events_[nextMidi_].time < start_ + blockSize_;
       ++nextMidi_) {
    const TimedEvent& event = events_[nextMidi_];
    if (event.kind != TimedEvent::Kind::Midi) continue;
    const int64_t delta = std::max<int64_t>(event.time - start_, 0);
    block->push_back(
        MidiEvent{static_cast<int32_t>(delta), event.status, event.data1, event.data2});
  }
  *playing = playing_;
  *blockStart = start_;
  start_ += blockSize_;
  return true;
}

void TimelineCursor::Rewind() {
  start_ = 0;
  playing_ = playingAtStart_;
  nextTransport_ = 0;
  nextMidi_ = 0;
}

}  // namespace host
