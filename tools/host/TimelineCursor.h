// Walks a timeline block by block, as a host's song position moves: the MIDI events that
// fall in each block, placed at their offsets, and the transport state the block sees.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/host/MidiEvents.h"

namespace host {

class TimelineCursor {
 public:
  // `tailBlocks` extra blocks after the last event, so that what the plug-in does at the end
  // is heard; `playingAtStart` is the transport before the timeline's first play or stop.
  TimelineCursor(std::vector<TimedEvent> timeline, int32_t blockSize, int32_t tailBlocks,
                 bool playingAtStart);

  int32_t BlockSize() const { return blockSize_; }
  // Samples from the start to the end of the last block: a whole number of blocks.
  int64_t Length() const { return end_; }
  // The most MIDI events any block holds, so that a caller can make room once.
  size_t MaxEventsPerBlock() const { return maxEventsPerBlock_; }
  bool Done() const { return start_ >= end_; }

  // The next block's MIDI events into `block` (cleared first) and the transport it sees;
  // false, leaving everything alone, when the timeline is done. A transport change takes
  // effect from the first block that starts at or after its time, since the plug-in learns
  // of the transport once per block. Allocates nothing when `block` has room.
  bool Next(std::vector<MidiEvent>* block, bool* playing, int64_t* blockStart);
  // Back to the start, the transport as it was at the start.
  void Rewind();

 private:
  std::vector<TimedEvent> events_;
  int32_t blockSize_;
  bool playingAtStart_;
  int64_t end_ = 0;
  size_t maxEventsPerBlock_ = 0;
  int64_t start_ = 0;
  bool playing_;
  size_t nextTransport_ = 0;  // transport changes are taken in their own pass
  size_t nextMidi_ = 0;
};

}  // namespace host
