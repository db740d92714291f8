// The host library against a small echo plug-in of our own: loading, the callback's routing
// per instance, blocks of MIDI in and out, transport, chunks and the runner.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "tools/host/EventRunner.h"
#include "tools/host/Plugin.h"

namespace {

using host::LoadStatus;
using host::MidiEvent;
using host::Plugin;
using host::TimedEvent;

// Load failures are reported with EXPECT instead of ASSERT, so a null pointer reaches the caller,
// which must check it before use; Start is called only when a plug-in was created.
std::unique_ptr<Plugin> LoadEcho(const host::HostConfig& config = host::HostConfig()) {
  host::LoadResult result = Plugin::Load(FAKE_ECHO_PATH, config);
  EXPECT_EQ(result.status, LoadStatus::Ok) << result.error;
  if (result.plugin) result.plugin->Start();
  return std::move(result.plugin);
}

// Every case must fail in the same three ways: a status, no plug-in and a non-empty reason. A text
// file renamed as a library gets the same LibraryNotFound status as a missing path. The echo
// library loaded with hostVersion 0 is expected to give NoEffect.
TEST(HostLoad, ReportsWhyALibraryCannotBeUsed) {
  const std::filesystem::path notALibrary =
      std::filesystem::temp_directory_path() / "modara-host-not-a-library.txt";
  { std::ofstream(notALibrary) << "plain text\n"; }
  const struct {
    std::string path;
    host::HostConfig config;
    LoadStatus expected;
  } cases[] = {
      {"/nonexistent/folder/plugin.so", {}, LoadStatus::LibraryNotFound},
      {notALibrary.string(), {}, LoadStatus::LibraryNotFound},
      {FAKE_NOENTRY_PATH, {}, LoadStatus::NoEntryPoint},
      {FAKE_ECHO_PATH, [] { host::HostConfig c; c.hostVersion = 0; return c; }(),
       LoadStatus::NoEffect},
  };
  // These checks use EXPECT rather than ASSERT, so every case runs and the temporary file is still
  // removed after a failing case.
  for (const auto& c : cases) {
    host::LoadResult result = Plugin::Load(c.path, c.config);
    EXPECT_EQ(result.status, c.expected) << c.path;
    EXPECT_EQ(result.plugin, nullptr);
    EXPECT_FALSE(result.error.empty());
  }
  std::filesystem::remove(notALibrary);
}

// This library is expected to export no VSTPluginMain. Loading must still succeed, and the
// instance must give the same "echo" id text as the usual build.
TEST(HostLoad, FallsBackToMainWhenVSTPluginMainIsMissing) {
  host::LoadResult result = Plugin::Load(FAKE_MAIN_PATH);
  ASSERT_EQ(result.status, LoadStatus::Ok) << result.error;
  EXPECT_EQ(result.plugin->UniqueIdText(), "echo");
}

TEST(HostLoad, ReadsIdentity) {
  auto echo = LoadEcho();
  ASSERT_TRUE(echo);
  EXPECT_EQ(echo->EffectName(), "Echo");
  EXPECT_EQ(echo->VendorString(), "Test Vendor");
  EXPECT_EQ(echo->VendorVersion(), 42);
  EXPECT_EQ(echo->UniqueId(), vst::FourCC('e', 'c', 'h', 'o'));
  EXPECT_EQ(echo->Version(), 7);
  EXPECT_EQ(echo->Category(), vst::kPlugCategSynth);
  EXPECT_EQ(echo->ProgramName(0), "Only");
  // Asking for a program index past the single program gives an empty name, not an error.
  EXPECT_EQ(echo->ProgramName(1), "");
  EXPECT_EQ(echo->ParamName(0), "level");
  EXPECT_EQ(echo->ParamLabel(0), "dB");
  // CanDo answers take three values: 1 for yes, -1 for no and 0 for unknown.
  EXPECT_EQ(echo->CanDo("receiveVstMidiEvent"), 1);
  EXPECT_EQ(echo->CanDo("offline"), -1);
  EXPECT_EQ(echo->CanDo("anything else"), 0);
  EXPECT_EQ(echo->VendorSpecific(3, 4), 7);
}

// The product name is asked for inside the entry call, before the host has the effect: each
// instance must still get its own host's answer.
TEST(HostCallback, AnswersEachInstanceDuringItsEntryCall) {
  host::HostConfig first, second, none;
  first.productString = "First Host";
  second.productString = "Second Host";
  // With productString reset, the host gives no product answer at all, and the echo reports that
  // as "(none)".
  none.productString.reset();
  auto a = LoadEcho(first);
  auto b = LoadEcho(second);
  auto c = LoadEcho(none);
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(a->ProductString(), "First Host");
  EXPECT_EQ(b->ProductString(), "Second Host");
  EXPECT_EQ(c->ProductString(), "(none)");
}

// The events at deltas 0, 17 and 511 fill the 512-frame block up to its last frame. They come back
// unchanged, in order, in a single processEvents call.
TEST(HostBlock, ReturnsTheEventsSentBackWithTheirCallCount) {
  auto echo = LoadEcho();
  ASSERT_TRUE(echo);
  const std::vector<MidiEvent> in = {{0, 0x90, 60, 100}, {17, 0xB3, 7, 99}, {511, 0x80, 60, 0}};
  const host::BlockResult result = echo->ProcessBlock(in, 512);
  EXPECT_EQ(result.events, in);
  EXPECT_EQ(result.processEventsCalls, 1);
  EXPECT_TRUE(result.silent);

  // An empty block gives no output events and no processEvents call. The position still moves on:
  // two blocks of 512 put SamplePosition at 1024.
  const host::BlockResult quiet = echo->ProcessBlock({}, 512);
  EXPECT_TRUE(quiet.events.empty());
  EXPECT_EQ(quiet.processEventsCalls, 0);
  EXPECT_EQ(echo->SamplePosition(), 1024);
}

TEST(HostBlock, SilenceIsMeasuredNotAssumed) {
  auto echo = LoadEcho();
  ASSERT_TRUE(echo);
  echo->ProcessBlock({}, 64);
  // The host fills outputs with a marker before every block; the echo clears them.
  ASSERT_EQ(echo->Output(0).size(), 64u);
  for (float sample : echo->Output(1)) EXPECT_EQ(sample, 0.0f);
}

TEST(HostBlock, ReportsTheTransportThroughGetTime) {
  auto echo = LoadEcho();
  ASSERT_TRUE(echo);
  // Playing, then stopping: the block after the stop gives controller 123 with value 0 on channel
  // 0 at delta 0, and the block while playing gives nothing.
  echo->SetPlaying(true);
  EXPECT_TRUE(echo->ProcessBlock({}, 512).events.empty());
  echo->SetPlaying(false);
  const host::BlockResult stopped = echo->ProcessBlock({}, 512);
  ASSERT_EQ(stopped.events.size(), 1u);
  EXPECT_EQ(stopped.events[0], (MidiEvent{0, 0xB0, 123, 0}));
  // Each of the two blocks after SetPlaying asked the host for the time, so there are at least two
  // GetTime calls.
  EXPECT_GE(echo->HostCallCount(vst::audioMasterGetTime), 2);

  host::HostConfig noTime;
  // Without time info the same play-then-stop gives no event, so the echo can only see a stop
  // through GetTime.
  noTime.timeInfoAvailable = false;
  auto blind = LoadEcho(noTime);
  ASSERT_TRUE(blind);
  blind->SetPlaying(true);
  blind->ProcessBlock({}, 512);
  blind->SetPlaying(false);
  EXPECT_TRUE(blind->ProcessBlock({}, 512).events.empty());
}

TEST(HostBlock, PassesARawListUntouched) {
  auto echo = LoadEcho();
  ASSERT_TRUE(echo);
  // The list is built by hand and passed through ProcessBlockRaw, so no MidiEvent conversion runs.
  // byteSize is set explicitly, and the status goes through char because midiData holds chars.
  vst::VstMidiEvent note{};
  note.type = vst::kVstMidiType;
  note.byteSize = sizeof(note);
  note.deltaFrames = 5;
  note.midiData[0] = static_cast<char>(0x91);
  note.midiData[1] = 64;
  note.midiData[2] = 1;
  vst::VstEvents list{};
  list.numEvents = 1;
  list.events[0] = reinterpret_cast<vst::VstEvent*>(&note);
  const host::BlockResult result = echo->ProcessBlockRaw(&list, 32);
  ASSERT_EQ(result.events.size(), 1u);
  EXPECT_EQ(result.events[0], (MidiEvent{5, 0x91, 64, 1}));
}

TEST(HostRecords, KeepsAutomationChunksAndStrayEvents) {
  auto echo = LoadEcho();
  ASSERT_TRUE(echo);
  // Each SetParameter is recorded as one automate call, in order, so the second entry holds the
  // last value, 1.0.
  echo->SetParameter(0, 0.25f);
  echo->SetParameter(0, 1.0f);
  const auto calls = echo->AutomateCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].index, 0);
  EXPECT_EQ(calls[1].value, 1.0f);
  echo->ClearAutomateCalls();
  EXPECT_TRUE(echo->AutomateCalls().empty());

  // A fresh echo holds no chunk. Its answer repeats the stored bytes and adds 1 for a program
  // chunk or 0 for a bank chunk, so the last byte shows which kind was set.
  EXPECT_TRUE(echo->GetChunk(true).empty());
  echo->SetChunk({1, 2, 3}, true);
  EXPECT_EQ(echo->GetChunk(true), (std::vector<uint8_t>{1, 2, 3, 1}));
  echo->SetChunk({9}, false);
  EXPECT_EQ(echo->GetChunk(false), (std::vector<uint8_t>{9, 0}));

  // What the plug-in sends outside a block is kept apart, not mixed into the next block.
  echo->ProcessBlock({}, 32);
  vst::VstMidiEvent note{};
  note.type = vst::kVstMidiType;
  note.midiData[0] = static_cast<char>(0x90);
  note.midiData[1] = 61;
  vst::VstEvents list{};
  list.numEvents = 1;
  list.events[0] = reinterpret_cast<vst::VstEvent*>(&note);
  // The note is sent through Dispatch, outside ProcessBlock, so the echo's reply arrives between
  // blocks. byteSize and velocity stay zero from the value-initialisation.
  echo->Dispatch(vst::effProcessEvents, 0, 0, &list);
  echo->IdleEditor();
  EXPECT_TRUE(echo->ProcessBlock({}, 32).events.empty());
  // TakeStrayEvents hands the kept events over and empties the store, so a second call gives
  // nothing.
  EXPECT_EQ(echo->TakeStrayEvents(), (std::vector<MidiEvent>{{0, 0x90, 61, 0}}));
  EXPECT_TRUE(echo->TakeStrayEvents().empty());
}

TEST(HostRunner, PlacesEventsInBlocksAndTransportAtBlockStarts) {
  auto echo = LoadEcho();
  ASSERT_TRUE(echo);
  // Positions are absolute samples. With 512-frame blocks, 600 falls in block 1, 1500 in block 2
  // and 2048 starts block 4, so the events fill blocks 0 through 4.
  const std::vector<TimedEvent> timeline = {
      TimedEvent::Midi(0, 0x90, 60, 100),  TimedEvent::Midi(600, 0x80, 60, 0),
      TimedEvent::Transport(700, false),   TimedEvent::Midi(1500, 0x90, 62, 90),
      TimedEvent::Transport(2048, true),
  };
  host::RunOptions options;
  options.blockSize = 512;
  options.tailBlocks = 1;
  const host::RunResult result = host::RunTimeline(*echo, timeline, options);
  // Blocks 0..4 hold the events; one more as tail.
  EXPECT_EQ(result.blocks, 6);
  // Each block with output reached the host in one processEvents call.
  EXPECT_EQ(result.maxCallsPerBlock, 1);
  const std::vector<TimedEvent> expected = {
      TimedEvent::Midi(0, 0x90, 60, 100),
      TimedEvent::Midi(600, 0x80, 60, 0),
      // The stop at 700 is seen by the block at 1024, whose output keeps the plug-in's order.
      TimedEvent::Midi(1500, 0x90, 62, 90),
      TimedEvent::Midi(1024, 0xB0, 123, 0),
  };
  EXPECT_EQ(result.output, expected);
}

}  // namespace
