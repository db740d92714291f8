// Runs a timeline through a plug-in block by block, as a host plays a song.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/host/MidiEvents.h"
#include "tools/host/Plugin.h"

namespace host {

struct RunOptions {
  int32_t blockSize = kDefaultBlockSize;
  // Extra blocks after the last event, so that what the plug-in does at the end is heard.
  int32_t tailBlocks = 2;
  // Transport state before the first play/stop of the timeline.
  bool playingAtStart = true;
};

struct RunResult {
  std::vector<TimedEvent> output;  // what the plug-in sent, placed at block start + delta
  int64_t blocks = 0;
  int maxCallsPerBlock = 0;        // most audioMasterProcessEvents calls in one block
};

// The plug-in must be started. MIDI events go to the block that holds their time. A
// transport change takes effect from the first block that starts at or after its time,
// since the plug-in learns of the transport once per block.
RunResult RunTimeline(Plugin& plugin, const std::vector<TimedEvent>& timeline,
                      const RunOptions& options = RunOptions());

}  // namespace host
