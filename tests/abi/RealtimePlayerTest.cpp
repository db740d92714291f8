// The real-time player against the echo plug-in: blocks in timeline order, passes that start
// over with the transport playing, room for what comes out, and the processing thread.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "tools/host/Plugin.h"
#include "tools/host/RealtimePlayer.h"

namespace {

using host::PlayerOptions;
using host::RealtimePlayer;
using host::TimedEvent;

// Uses EXPECT rather than ASSERT so a failed load still returns (a null pointer), which each test
// then stops on with ASSERT_TRUE; Start is only called on a plug-in that loaded.
std::unique_ptr<host::Plugin> LoadEcho() {
  host::LoadResult result = host::Plugin::Load(FAKE_ECHO_PATH);
  EXPECT_EQ(result.status, host::LoadStatus::Ok) << result.error;
  if (result.plugin) result.plugin->Start();
  return std::move(result.plugin);
}

// Three blocks of 512: a note, and a stop that the block at 1024 sees (the echo answers a
// stop with controller 123).
const std::vector<TimedEvent> kTimeline = {
    TimedEvent::Midi(0, 0x90, 60, 100),
    TimedEvent::Midi(600, 0x80, 60, 0),
    TimedEvent::Transport(700, false),
};

// With the last event at 700, inside the block 512 to 1023, and one tail block after it, a pass
// here is 3 blocks, or 1536 samples.
PlayerOptions Options() {
  PlayerOptions options;
  options.blockSize = 512;
  options.tailBlocks = 1;
  return options;
}

// Seven blocks are passes of 3, 3 and 1 blocks, so each pass's output is shifted by 1536: the
// release at 600 + 1536 = 2136, the stop's controller 123 at 1024 + 1536 = 2560, and the third
// pass only reaches its note at 3072. The sample position keeps counting across passes, to 7 ×
// 512.
TEST(RealtimePlayer, LoopsWithTheTransportPlayingAgainAtEachPass) {
  auto echo = LoadEcho();
  ASSERT_TRUE(echo);
  RealtimePlayer player(*echo, kTimeline, Options());
  for (int i = 0; i < 7; ++i) player.RunBlock();
  const host::PlayerResult result = player.Result();
  const std::vector<TimedEvent> expected = {
      TimedEvent::Midi(0, 0x90, 60, 100),    TimedEvent::Midi(600, 0x80, 60, 0),
      TimedEvent::Midi(1024, 0xB0, 123, 0),  TimedEvent::Midi(1536, 0x90, 60, 100),
      TimedEvent::Midi(2136, 0x80, 60, 0),   TimedEvent::Midi(2560, 0xB0, 123, 0),
      TimedEvent::Midi(3072, 0x90, 60, 100),
  };
  EXPECT_EQ(result.output, expected);
  EXPECT_EQ(result.blocks, 7);
  EXPECT_EQ(result.passes, 3);
  EXPECT_EQ(result.maxCallsPerBlock, 1);
  EXPECT_EQ(result.dropped, 0);
  EXPECT_EQ(echo->SamplePosition(), 7 * 512);
}

// The three blocks of one pass yield the note, its release and controller 123; with room for 2,
// the third is counted as dropped.
TEST(RealtimePlayer, CountsWhatFindsNoRoom) {
  auto echo = LoadEcho();
  ASSERT_TRUE(echo);
  PlayerOptions options = Options();
  options.outputCapacity = 2;
  RealtimePlayer player(*echo, kTimeline, options);
  for (int i = 0; i < 3; ++i) player.RunBlock();
  const host::PlayerResult result = player.Result();
  EXPECT_EQ(result.output.size(), 2u);
  EXPECT_EQ(result.dropped, 1);
}

// With nothing on the timeline and the transport off at the start, no transport event ever reaches
// the echo, so it never plays.
TEST(RealtimePlayer, AnEmptyTimelineRunsEmptyBlocks) {
  auto echo = LoadEcho();
  ASSERT_TRUE(echo);
  PlayerOptions options = Options();
  options.playingAtStart = false;
  RealtimePlayer player(*echo, {}, options);
  for (int i = 0; i < 5; ++i) player.RunBlock();
  const host::PlayerResult result = player.Result();
  EXPECT_TRUE(result.output.empty());
  EXPECT_EQ(result.blocks, 5);
  EXPECT_FALSE(echo->Playing());
}

// Waits up to 20 seconds for the thread to run 6 blocks; output[5] is then the second pass's
// controller 123 at 2560.
TEST(RealtimePlayer, ItsThreadPlaysUntilStopped) {
  auto echo = LoadEcho();
  ASSERT_TRUE(echo);
  RealtimePlayer player(*echo, kTimeline, Options());
  player.Start();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (player.BlocksRun() < 6 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  player.Stop();
  const int64_t blocks = player.BlocksRun();
  ASSERT_GE(blocks, 6);
  const host::PlayerResult result = player.Result();
  EXPECT_EQ(result.blocks, blocks);
  EXPECT_EQ(echo->SamplePosition(), blocks * 512);
  ASSERT_GE(result.output.size(), 6u);
  EXPECT_EQ(result.output[5], TimedEvent::Midi(2560, 0xB0, 123, 0));
  // Stopped means stopped: no block runs after Stop returns.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(player.BlocksRun(), blocks);
}

}  // namespace
