/*
 * Steps a TimelineCursor over the timeline and hands each block's MIDI events and transport state
 * to the plug-in. It gathers the plug-in's output into one list at timeline times.
 */
#include "tools/host/EventRunner.h"

#include <algorithm>

#include "tools/host/TimelineCursor.h"

namespace host {

RunResult RunTimeline(Plugin& plugin, const std::vector<TimedEvent>& timeline,
                      const RunOptions& options) {
  RunResult result;
  TimelineCursor cursor(timeline, options.blockSize, options.tailBlocks,
                        options.playingAtStart);
  std::vector<MidiEvent> block;
  bool playing = false;
  int64_t start = 0;
  while (cursor.Next(&block, &playing, &start)) {
    plugin.SetPlaying(playing);
    const BlockResult answer = plugin.ProcessBlock(block, cursor.BlockSize());
    // Output deltas are relative to the block; for example, delta 10 in a block starting at 512
    // lands at 522.
    const std::vector<TimedEvent> out = ToTimeline(answer.events, start);
    result.output.insert(result.output.end(), out.begin(), out.end());
    result.maxCallsPerBlock = std::max(result.maxCallsPerBlock, answer.processEventsCalls);
    ++result.blocks;
  }
  return result;
}

}  // namespace host
