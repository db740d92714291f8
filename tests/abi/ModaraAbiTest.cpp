// The built plug-in as a host sees it: identity, canDo answers, the parameter, silence,
// note mapping with held-note records, pass-through, transport, output limits, hostile
// event lists, chunks, and several instances side by side.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/TempDataDir.h"
#include "tests/abi/MapChunk.h"
#include "tools/host/Plugin.h"

namespace {

using abi_support::kDefaultMap;
using abi_support::Map;
using abi_support::MapChunk;
using host::BlockResult;
using host::LoadStatus;
using host::MidiEvent;
using host::Plugin;

// Every test block is 512 frames, and every delta used stays below that.
constexpr int kBlock = 512;

// The channel is ORed into the low nibble of the status byte, so it is meant to be 0 to 15. The
// uint8_t casts cut any larger argument down to a byte.
MidiEvent On(int note, int velocity, int delta = 0, int channel = 0) {
  return {delta, uint8_t(0x90 | channel), uint8_t(note), uint8_t(velocity)};
}
MidiEvent Off(int note, int velocity, int delta = 0, int channel = 0) {
  return {delta, uint8_t(0x80 | channel), uint8_t(note), uint8_t(velocity)};
}

// Each test gets a fresh instance. dataDir is declared before plugin, so it is built first and
// destroyed after the instance.
class ModaraAbi : public ::testing::Test {
 protected:
  std::unique_ptr<Plugin> Load(const host::HostConfig& config = host::HostConfig()) {
    host::LoadResult result = Plugin::Load(MODARA_PLUGIN_PATH, config);
    EXPECT_EQ(result.status, LoadStatus::Ok) << result.error;
    if (result.plugin) result.plugin->Start();
    // As with the echo loader, a failed load is only an EXPECT failure, and SetUp then stops the
    // test with its ASSERT on the null result.
    return std::move(result.plugin);
  }
  void SetUp() override {
    plugin = Load();
    ASSERT_TRUE(plugin);
  }
  // Send runs one block of kBlock frames. Out keeps only the events the plug-in sent back.
  BlockResult Send(const std::vector<MidiEvent>& events) {
    return plugin->ProcessBlock(events, kBlock);
  }
  std::vector<MidiEvent> Out(const std::vector<MidiEvent>& events) { return Send(events).events; }

  testing_support::TempDataDir dataDir;
  std::unique_ptr<Plugin> plugin;
};

TEST_F(ModaraAbi, ShowsItsIdentity) {
  EXPECT_EQ(plugin->EffectName(), "Modara");
  EXPECT_EQ(plugin->VendorString(), "Quillark");
  EXPECT_EQ(plugin->ProductString(), "Modara");
  EXPECT_EQ(plugin->UniqueIdText(), "zr08");
  EXPECT_EQ(plugin->UniqueId(), 0x7A723038);
  EXPECT_EQ(plugin->Version(), 1000);
  EXPECT_EQ(plugin->Category(), vst::kPlugCategSynth);
  // The flags are compared for equality, so no other flag bits may be set.
  EXPECT_EQ(plugin->Flags(), vst::effFlagsHasEditor | vst::effFlagsCanReplacing |
                                 vst::effFlagsProgramChunks | vst::effFlagsIsSynth);
  EXPECT_EQ(plugin->NumInputs(), 0);
  EXPECT_EQ(plugin->NumOutputs(), 2);
  EXPECT_EQ(plugin->NumPrograms(), 1);
  EXPECT_EQ(plugin->ProgramName(0), "Default");
  EXPECT_EQ(plugin->ProgramName(), "Default");
  EXPECT_EQ(plugin->NumParams(), 1);
  EXPECT_EQ(plugin->ParamName(0), "modara");
  EXPECT_EQ(plugin->ParamLabel(0), "notemap");
  EXPECT_TRUE(plugin->CanBeAutomated(0));

  const auto properties = plugin->ParameterProperties(0);
  ASSERT_TRUE(properties.has_value());
  EXPECT_STREQ(properties->label, "modara");
  EXPECT_STREQ(properties->shortLabel, "notemap");
  EXPECT_EQ(properties->stepFloat, 1.0f);
  EXPECT_EQ(properties->smallStepFloat, 0.5f);
  EXPECT_EQ(properties->largeStepFloat, 2.0f);
  // The integer range is checked only when the plug-in says it fills that range.
  if (properties->flags & vst::kVstParameterUsesIntegerMinMax) {
    EXPECT_EQ(properties->minInteger, 0);
    EXPECT_EQ(properties->maxInteger, 1);
  }
}

TEST_F(ModaraAbi, AnswersCanDo) {
  const struct {
    const char* query;
    int answer;
  } cases[] = {
      {"sendVstEvents", 1},        {"sendVstMidiEvent", 1},       {"receiveVstMidiEvent", 1},
      {"2in2out", 1},              {"receiveVstEvents", -1},      {"receiveVstTimeInfo", -1},
      {"sendVstTimeInfo", -1},     {"offline", -1},               {"plugAsChannelInsert", -1},
      {"plugAsSend", -1},          {"mixDryWet", -1},             {"noRealTime", -1},
      {"multipass", -1},           {"metapass", -1},              {"1in1out", -1},
      {"1in2out", -1},             {"2in1out", -1},               {"2in4out", -1},
      {"4in2out", -1},             {"4in4out", -1},               {"4in8out", -1},
      {"8in4out", -1},             {"8in8out", -1},               {"midiProgramNames", -1},
      {"conformsToWindowRules", -1}, {"LiveWithoutToolbar", -1},  {"bypass", -1},
      {"ChainPluginAPI", -1},      {"receiveVstSysexEvent", 0},   {"sendvstevents", 0},
      {"", 0},                     {"something else", 0},
  };
  // Matching is exact and case-sensitive: "sendvstevents" in lower case and the empty string get
  // 0, like any unknown query.
  for (const auto& c : cases) EXPECT_EQ(plugin->CanDo(c.query), c.answer) << c.query;
  // A canDo query without a string pointer must also be answered with 0.
  EXPECT_EQ(plugin->Dispatch(vst::effCanDo, 0, 0, nullptr), 0);
}

// Whatever value is set, the parameter reads back 0, and the program chunk stays the same byte for
// byte.
TEST_F(ModaraAbi, ParameterIsOnlyAChangeMarker) {
  const std::vector<uint8_t> before = plugin->GetChunk(true);
  EXPECT_EQ(plugin->GetParameter(0), 0.0f);
  for (float value : {1.0f, 0.5f, 0.0f, 1.0f}) {
    plugin->SetParameter(0, value);
    EXPECT_EQ(plugin->GetParameter(0), 0.0f);
  }
  EXPECT_EQ(plugin->GetChunk(true), before);
  // Note 61 is pitch class 1, which the default map sets to -1, so an empty result shows that no
  // write changed the map.
  EXPECT_TRUE(Out({On(61, 100)}).empty());  // the map is still the default one
}

TEST_F(ModaraAbi, OutputsSilence) {
  EXPECT_TRUE(Send({}).silent);
  EXPECT_TRUE(Send({On(60, 100), {3, 0xB0, 7, 1}}).silent);
  // The output stays silent with events in the block and with a block of one frame.
  EXPECT_TRUE(plugin->ProcessBlock({}, 1).silent);
}

TEST_F(ModaraAbi, DefaultMapPassesNaturalsAndBlocksSharps) {
  for (int note = 0; note < 128; ++note) {
    // note % 12 picks the map entry. For example, 61 gives entry 1 (-1, blocked) and 62 gives
    // entry 2 (2, itself).
    const bool natural = kDefaultMap[note % 12] >= 0;
    const auto on = Out({On(note, 100, 17)});
    const auto off = Out({Off(note, 30, 40)});
    if (natural) {
      EXPECT_EQ(on, (std::vector<MidiEvent>{On(note, 100, 17)})) << note;
      // The release carries the note-on's velocity.
      EXPECT_EQ(off, (std::vector<MidiEvent>{Off(note, 100, 40)})) << note;
    } else {
      EXPECT_TRUE(on.empty()) << note;
      // A blocked note-on leaves nothing held, so its note-off gives nothing either.
      EXPECT_TRUE(off.empty()) << note;
    }
  }
  // A note-on of velocity 0 is a note-off.
  Out({On(64, 90)});
  EXPECT_EQ(Out({On(64, 0, 40)}), (std::vector<MidiEvent>{Off(64, 90, 40)}));
}

TEST_F(ModaraAbi, PassesOtherChannelMessagesThrough) {
  // Program change and channel pressure come out with data2 0, because only one data byte is kept.
  // 0xFF and 0x80 are masked to 0x7F and 0x00. Poly pressure on note 61 passes unmapped, even
  // though that pitch class is blocked.
  const struct {
    MidiEvent in;
    std::vector<MidiEvent> out;
  } cases[] = {
      {{5, 0xB3, 7, 100}, {{5, 0xB3, 7, 100}}},        // control change
      {{6, 0xA0, 61, 40}, {{6, 0xA0, 61, 40}}},        // poly pressure, note not mapped
      {{7, 0xC5, 9, 77}, {{7, 0xC5, 9, 0}}},           // program change, one data byte
      {{8, 0xD2, 70, 12}, {{8, 0xD2, 70, 0}}},         // channel pressure
      {{9, 0xEF, 0x12, 0x34}, {{9, 0xEF, 0x12, 0x34}}},  // pitch bend
      {{1, 0xB0, 0xFF, 0x80}, {{1, 0xB0, 0x7F, 0x00}}},  // data masked to 7 bits
      {{2, 0xF8, 0, 0}, {}},                           // system messages produce nothing
      {{3, 0xF0, 1, 2}, {}},
  };
  for (const auto& c : cases) {
    // FormatEvent makes the failing case readable in the test output.
    EXPECT_EQ(Out({c.in}), c.out) << host::FormatEvent(
        host::TimedEvent::Midi(c.in.deltaFrames, c.in.status, c.in.data1, c.in.data2));
  }
}

TEST_F(ModaraAbi, MapsNotesThroughAChunkAndReleasesWhatWasSent) {
  Map toD = kDefaultMap;
  // Pitch class 0 maps to 2, so note 60 goes out as 62.
  toD[0] = 2;  // C sounds as D
  plugin->SetChunk(MapChunk(toD), true);
  EXPECT_EQ(Out({On(60, 100, 3)}), (std::vector<MidiEvent>{On(62, 100, 3)}));
  Map toE = kDefaultMap;
  toE[0] = 4;
  // The map changes while 60 is held. The release still targets 62, with the held velocity 100 and
  // not the off's 0, so releases follow what was sent and not the map in force.
  plugin->SetChunk(MapChunk(toE), true);
  EXPECT_EQ(Out({Off(60, 0, 9)}), (std::vector<MidiEvent>{Off(62, 100, 9)}));

  const struct {
    Map map;
    int in;
    int out;
  } cases[] = {
      {{2, -1, 4, -1, 6, 7, -1, 9, -1, 11, -1, 1}, 60, 62},
      {{2, -1, 4, -1, 6, 7, -1, 9, -1, 11, -1, 1}, 71, 73},
      {{0, -1, 2, -1, 4, 5, -1, 11, -1, 9, -1, 11}, 127, 127},  // 131 is limited to 127
  };
  for (const auto& c : cases) {
    plugin->SetChunk(MapChunk(c.map), true);
    EXPECT_EQ(Out({On(c.in, 80)}), (std::vector<MidiEvent>{On(c.out, 80)})) << c.in;
    // The velocity-0 note-off releases the mapped note with the held velocity, 80.
    EXPECT_EQ(Out({Off(c.in, 0)}), (std::vector<MidiEvent>{Off(c.out, 80)})) << c.in;
  }
}

TEST_F(ModaraAbi, ReleasesAHeldNoteEvenAfterItsPitchClassWasBlocked) {
  EXPECT_EQ(Out({On(60, 100)}), (std::vector<MidiEvent>{On(60, 100)}));
  Map blocked = kDefaultMap;
  blocked[0] = -1;
  plugin->SetChunk(MapChunk(blocked), true);
  EXPECT_EQ(Out({Off(60, 0, 4)}), (std::vector<MidiEvent>{Off(60, 100, 4)}));
  // With nothing held any more and the pitch class blocked, a new note-on 60 is dropped.
  EXPECT_TRUE(Out({On(60, 100)}).empty());
}

TEST_F(ModaraAbi, KeepsHeldNotesPerChannel) {
  // The same note on channels 0 and 1 is held twice. Each note-off gets its own channel's
  // velocity, and a second note-off on channel 0 finds nothing.
  EXPECT_EQ(Out({On(60, 100, 0, 0), On(60, 90, 1, 1)}),
            (std::vector<MidiEvent>{On(60, 100, 0, 0), On(60, 90, 1, 1)}));
  EXPECT_EQ(Out({Off(60, 0, 2, 1)}), (std::vector<MidiEvent>{Off(60, 90, 2, 1)}));
  EXPECT_EQ(Out({Off(60, 0, 3, 0)}), (std::vector<MidiEvent>{Off(60, 100, 3, 0)}));
  EXPECT_TRUE(Out({Off(60, 0, 3, 0)}).empty());
}

TEST_F(ModaraAbi, RetriggersARepeatedNote) {
  // A second note-on for a held note first releases the earlier one at the new note's delta, 20,
  // with the old velocity, 100. Only the newer note stays held.
  EXPECT_EQ(Out({On(60, 100, 5), On(60, 80, 20)}),
            (std::vector<MidiEvent>{On(60, 100, 5), Off(60, 100, 20), On(60, 80, 20)}));
  EXPECT_EQ(Out({Off(60, 0)}), (std::vector<MidiEvent>{Off(60, 80, 0)}));
  EXPECT_TRUE(Out({Off(60, 0)}).empty());
}

TEST_F(ModaraAbi, TransportStopReleasesHeldNotesOnce) {
  plugin->SetPlaying(true);
  // 61 is blocked and never held, so the stop releases three notes in the order they were held,
  // each at delta 0 on its own channel.
  Out({On(60, 100), On(64, 90, 1), On(67, 80, 2, 3), On(61, 70, 3)});
  plugin->SetPlaying(false);
  EXPECT_EQ(Out({}), (std::vector<MidiEvent>{Off(60, 100), Off(64, 90), Off(67, 80, 0, 3)}));
  EXPECT_TRUE(Out({}).empty());          // stopping again sends nothing
  EXPECT_TRUE(Out({Off(60, 0)}).empty());  // the record is gone
  // Playing starts again with nothing held, so the next stop has nothing to release.
  plugin->SetPlaying(true);
  Out({});
  plugin->SetPlaying(false);
  EXPECT_TRUE(Out({}).empty());  // a stop with nothing held
}

TEST_F(ModaraAbi, NeverPlayingNeverReleases) {
  Out({On(60, 100)});
  // The transport never played, so no stop is seen and the held note stays held.
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(Out({}).empty());

  host::HostConfig noTime;
  noTime.timeInfoAvailable = false;
  auto blind = Load(noTime);
  ASSERT_TRUE(blind);
  // With no time info from the host, a note still passes.
  EXPECT_EQ(blind->ProcessBlock({On(60, 100)}, kBlock).events.size(), 1u);
  EXPECT_TRUE(blind->ProcessBlock({}, kBlock).silent);
}

TEST_F(ModaraAbi, SendsABlocksOutputInOneHostCall) {
  std::vector<MidiEvent> in;
  // The deltas rise from 0 to 49 and the note sits at 60. The output is expected in the same
  // order, in one call.
  for (int i = 0; i < 50; ++i) in.push_back({i, 0xB0, uint8_t(i), uint8_t(i)});
  in.push_back(On(60, 100, 60));
  const BlockResult result = Send(in);
  EXPECT_EQ(result.processEventsCalls, 1);
  EXPECT_EQ(result.events, in);
  EXPECT_EQ(Send({}).processEventsCalls, 0);
}

TEST_F(ModaraAbi, SendsAtMost1023EventsPerBlock) {
  std::vector<MidiEvent> in;
  // Deltas wrap at kBlock, so at i = 512 they start again from 0. The output must still be an
  // in-order prefix of the input, so the plug-in must not sort it.
  for (int i = 0; i < 1100; ++i) in.push_back({i % kBlock, 0xB1, uint8_t(i & 0x7F), 1});
  const BlockResult result = Send(in);
  EXPECT_EQ(result.processEventsCalls, 1);
  ASSERT_LE(result.events.size(), 1023u);
  ASSERT_GE(result.events.size(), 1000u);
  for (size_t i = 0; i < result.events.size(); ++i) ASSERT_EQ(result.events[i], in[i]) << i;
  EXPECT_TRUE(Out({}).empty());  // what did not fit is not carried into the next block
  // A normal block after the overflow passes its note as usual.
  EXPECT_EQ(Out({On(62, 1)}), (std::vector<MidiEvent>{On(62, 1)}));
}

TEST_F(ModaraAbi, SurvivesHostileEventLists) {
  vst::VstMidiEvent note{};
  note.type = vst::kVstMidiType;
  note.byteSize = sizeof(note);
  note.deltaFrames = 2;
  note.midiData[0] = static_cast<char>(0x90);
  note.midiData[1] = 60;
  note.midiData[2] = 100;
  vst::VstEvent sysex{};
  sysex.type = vst::kVstSysExType;  // its data pointer fields are garbage zeros
  sysex.byteSize = sizeof(sysex);
  vst::VstEvent unknown{};
  unknown.type = 99;

  // This struct has the layout of VstEvents but with four pointer slots, so up to four entries can
  // be handed over through a cast.
  struct {
    int32_t numEvents;
    vst::VstIntPtr reserved;
    vst::VstEvent* events[4];
  } list{};
  const struct {
    const char* what;
    int32_t count;
    std::array<vst::VstEvent*, 4> events;
    size_t expected;
  } cases[] = {
      {"negative count", -5, {}, 0},
      {"minimum count", INT32_MIN, {}, 0},
      {"null entries", 3, {nullptr, reinterpret_cast<vst::VstEvent*>(&note), nullptr}, 1},
      {"sysex and unknown types", 2, {&sysex, &unknown}, 0},
  };
  for (const auto& c : cases) {
    list.numEvents = c.count;
    for (size_t i = 0; i < 4; ++i) list.events[i] = c.events[i];
    const BlockResult result =
        plugin->ProcessBlockRaw(reinterpret_cast<vst::VstEvents*>(&list), kBlock);
    EXPECT_EQ(result.events.size(), c.expected) << c.what;
    // Releasing 60 after each case clears the note the null-entries case left held, so every case
    // starts with nothing held.
    Out({Off(60, 0)});
  }
  // A null list pointer gives nothing, and the next ordinary block still passes its note.
  EXPECT_TRUE(plugin->ProcessBlockRaw(nullptr, kBlock).events.empty());
  EXPECT_EQ(Out({On(64, 5)}), (std::vector<MidiEvent>{On(64, 5)}));
}

TEST_F(ModaraAbi, InstancesAreIndependent) {
  auto other = Load();
  ASSERT_TRUE(other);
  Map toD = kDefaultMap;
  toD[0] = 2;
  other->SetChunk(MapChunk(toD), true);
  plugin->SetPlaying(true);
  other->SetPlaying(true);
  // Only the other instance has C mapped to D, and each instance keeps its own held notes and
  // transport state.
  EXPECT_EQ(Out({On(60, 100)}), (std::vector<MidiEvent>{On(60, 100)}));
  EXPECT_EQ(other->ProcessBlock({On(60, 90)}, kBlock).events,
            (std::vector<MidiEvent>{On(62, 90)}));
  other->SetPlaying(false);
  // Stopping the other instance releases only its 62. The first instance still plays and releases
  // nothing until it stops as well.
  EXPECT_EQ(other->ProcessBlock({}, kBlock).events, (std::vector<MidiEvent>{Off(62, 90)}));
  EXPECT_TRUE(Out({}).empty());
  plugin->SetPlaying(false);
  EXPECT_EQ(Out({}), (std::vector<MidiEvent>{Off(60, 100)}));
}

TEST_F(ModaraAbi, ReturnsNoEffectToAHostWithoutVersion) {
  host::HostConfig config;
  config.hostVersion = 0;
  host::LoadResult result = Plugin::Load(MODARA_PLUGIN_PATH, config);
  // A host that reports version 0 gets no effect, and the loader then creates no plug-in.
  EXPECT_EQ(result.status, LoadStatus::NoEffect);
  EXPECT_EQ(result.plugin, nullptr);
}

TEST_F(ModaraAbi, RunsUnderAnyHostProductAnswer) {
  // No product answer and two different product names all give the same pass-through of note 65
  // with velocity 9.
  for (auto product : {std::optional<std::string>(), std::optional<std::string>("Live"),
                       std::optional<std::string>("Bitwig Studio")}) {
    host::HostConfig config;
    config.productString = product;
    auto instance = Load(config);
    ASSERT_TRUE(instance);
    EXPECT_EQ(instance->ProcessBlock({On(65, 9)}, kBlock).events,
              (std::vector<MidiEvent>{On(65, 9)}));
  }
}

TEST_F(ModaraAbi, AnswersEditorRequestsBeforeTheEditorOpens) {
  // Vendor-specific requests with these arguments, a float included, all get 0.
  EXPECT_EQ(plugin->VendorSpecific(0, 0x57686565), 0);
  EXPECT_EQ(plugin->VendorSpecific(-7, 0x57686565, nullptr, 1.5f), 0);
  // Hosts size their window before opening ours: the designed size is known already.
  vst::ERect* rect = nullptr;
  // The pointer argument points to an ERect pointer, which the plug-in fills in, returning 1.
  // Passing no pointer returns 0.
  ASSERT_EQ(plugin->Dispatch(vst::effEditGetRect, 0, 0, &rect), 1);
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->left, 0);
  EXPECT_EQ(rect->top, 0);
  EXPECT_EQ(rect->right, 662);
  EXPECT_EQ(rect->bottom, 256);
  EXPECT_EQ(plugin->Dispatch(vst::effEditGetRect, 0, 0, nullptr), 0);
  // Idling and closing must also be accepted while no editor is open.
  plugin->IdleEditor();
  plugin->CloseEditor();
}

TEST_F(ModaraAbi, GivesTheDefaultStateAsChunks) {
  const std::vector<uint8_t> program = plugin->GetChunk(true);
  // The default program chunk must match the one MapChunk builds for the default map, byte for
  // byte.
  EXPECT_EQ(program, MapChunk(kDefaultMap));
  const std::vector<uint8_t> bank = plugin->GetChunk(false);
  ASSERT_EQ(bank.size(), program.size() + 4);
  // The bank chunk is the program chunk with its size in front as four little-endian bytes, so the
  // bank is four bytes longer.
  EXPECT_EQ(bank[0] | bank[1] << 8 | bank[2] << 16 | bank[3] << 24,
            static_cast<int>(program.size()));
  EXPECT_TRUE(std::equal(program.begin(), program.end(), bank.begin() + 4));
}

}  // namespace
