// Every sample rate and block size a host may choose, blocks longer than announced and
// blocks of no frames, with events at every delta a host may get wrong: nothing crashes,
// and what the plug-in sends back lies inside the block it was sent in.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempDataDir.h"
#include "tests/abi/StrictHost.h"

namespace {

using host::MidiEvent;
using host::Plugin;
using strict_host::LoadOpened;
using strict_host::StillMapsNotes;

const float kSampleRates[] = {22050.0f, 32000.0f, 44100.0f, 48000.0f,
                              88200.0f, 96000.0f, 176400.0f, 192000.0f};
const int32_t kBlockSizes[] = {1, 2, 3, 64, 441, 512, 1024, 4096, 8192};

// The frame counts processReplacing gets after `announced` was set: as announced, none,
// one more, and twice as many.
std::vector<int32_t> FrameCounts(int32_t announced) {
  return {announced, 0, announced + 1, 2 * announced};
}

// Deltas at the block's edges and beyond them.
std::vector<int32_t> Deltas(int32_t frames) {
  return {0, std::max(frames - 1, 0), frames, frames + 100, -1, INT32_MIN, INT32_MAX};
}

// Notes on and off, a controller and a pitch bend at each delta: every one of them is sent
// back by the default map (the notes are naturals).
std::vector<MidiEvent> EventsAt(int32_t frames) {
  std::vector<MidiEvent> events;
  uint8_t note = 48;
  for (int32_t delta : Deltas(frames)) {
    events.push_back({delta, 0x90, note, 100});
    events.push_back({delta, 0xB0, 7, 64});
    events.push_back({delta, 0xE0, 0, 64});
    events.push_back({delta, 0x80, note, 0});
    note = static_cast<uint8_t>(note + 12 > 120 ? 48 : note + 12);
  }
  return events;
}

std::string Describe(float rate, int32_t announced, int32_t frames) {
  std::ostringstream text;
  text << rate << " Hz, block size " << announced << ", " << frames << " frames";
  return text.str();
}

class StrictHostProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    plugin = LoadOpened();
    ASSERT_TRUE(plugin);
  }
  void Announce(float rate, int32_t blockSize) {
    plugin->SetMains(false);
    plugin->SetSampleRate(rate);
    plugin->SetBlockSize(blockSize);
    plugin->SetMains(true);
  }
  testing_support::TempDataDir dataDir;
  std::unique_ptr<Plugin> plugin;
};

TEST_F(StrictHostProcess, RunsAtEveryRateAndBlockSizeWithEventsAtEveryDelta) {
  for (float rate : kSampleRates) {
    for (int32_t announced : kBlockSizes) {
      Announce(rate, announced);
      for (int32_t frames : FrameCounts(announced)) {
        const host::BlockResult result = plugin->ProcessBlock(EventsAt(frames), frames);
        EXPECT_TRUE(result.silent) << Describe(rate, announced, frames);
        EXPECT_FALSE(result.events.empty()) << Describe(rate, announced, frames);
        plugin->ProcessBlock({}, frames);
      }
      ASSERT_TRUE(StillMapsNotes(*plugin)) << rate << " Hz, block size " << announced;
    }
  }
}

// Each event the plug-in sends has a delta inside the block it sends it in: from 0 to the
// last frame (0 in a block of no frames), also for host events timed before or past it.
TEST_F(StrictHostProcess, SendsEventsOnlyInsideTheBlock) {
  for (float rate : {22050.0f, 192000.0f}) {
    for (int32_t announced : kBlockSizes) {
      Announce(rate, announced);
      for (int32_t frames : FrameCounts(announced)) {
        std::vector<int32_t> outside;
        for (const MidiEvent& event : plugin->ProcessBlock(EventsAt(frames), frames).events) {
          if (event.deltaFrames < 0 || event.deltaFrames >= std::max(frames, 1)) {
            outside.push_back(event.deltaFrames);
          }
        }
        EXPECT_EQ(outside, std::vector<int32_t>()) << Describe(rate, announced, frames);
      }
    }
  }
}

// Rates and sizes no host should send are ignored, not taken.
TEST_F(StrictHostProcess, IgnoresNonsenseRatesAndSizes) {
  for (float rate : {0.0f, -44100.0f, 1e30f}) plugin->Dispatch(vst::effSetSampleRate, 0, 0, nullptr, rate);
  for (int32_t size : {0, -1, INT32_MIN}) plugin->Dispatch(vst::effSetBlockSize, 0, size);
  plugin->SetMains(true);
  EXPECT_TRUE(StillMapsNotes(*plugin));
  EXPECT_TRUE(plugin->ProcessBlock(EventsAt(0), 0).silent);
}

}  // namespace
