#include "tools/host/EventRunner.h"

#include <algorithm>

namespace host {

RunResult RunTimeline(Plugin& plugin, const std::vector<TimedEvent>& timeline,
                      const RunOptions& options) {
  RunResult result;
  const int32_t blockSize = std::max(options.blockSize, 1);
  std::vector<TimedEvent> events = timeline;
  std::stable_sort(events.begin(), events.end(),
                   [](const TimedEvent& a, const TimedEvent& b) { return a.time < b.time; });
  const int64_t last = events.empty() ? 0 : std::max<int64_t>(events.back().time, 0);
  const int64_t end = (last / blockSize + 1 + std::max(options.tailBlocks, 0)) * blockSize;

  bool playing = options.playingAtStart;
  size_t nextTransport = 0;  // transport changes are taken in their own pass
  size_t nextMidi = 0;
  std::vector<MidiEvent> block;
  for (int64_t start = 0; start < end; start += blockSize) {
    for (; nextTransport < events.size() && events[nextTransport].time <= start;
         ++nextTransport) {
      const TimedEvent& event = events[nextTransport];
      if (event.kind != TimedEvent::Kind::Midi) playing = event.kind == TimedEvent::Kind::Play;
    }
    plugin.SetPlaying(playing);

    block.clear();
    for (; nextMidi < events.size() && events[nextMidi].time < start + blockSize; ++nextMidi) {
      const TimedEvent& event = events[nextMidi];
      if (event.kind != TimedEvent::Kind::Midi) continue;
      const int64_t delta = std::max<int64_t>(event.time - start, 0);
      block.push_back(
          MidiEvent{static_cast<int32_t>(delta), event.status, event.data1, event.data2});
    }
    const BlockResult answer = plugin.ProcessBlock(block, blockSize);
    const std::vector<TimedEvent> out = ToTimeline(answer.events, start);
    result.output.insert(result.output.end(), out.begin(), out.end());
    result.maxCallsPerBlock = std::max(result.maxCallsPerBlock, answer.processEventsCalls);
    ++result.blocks;
  }
  return result;
}

}  // namespace host
