// Scenarios of incoming MIDI over several blocks, with map changes and transport changes
// between blocks, against what the host receives in each block.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <vector>

#include "unit/core/ModaraFixture.h"

namespace testing_support {
namespace {

using Map = std::vector<int32_t>;

// One processing block of a scenario: an optional map rewrite applied first, the transport state
// the host reports, the events fed in, and the exact events the host must get back, in order.
struct BlockStep {
  std::optional<Map> mapBefore;  // entries C.. changed before this block
  // Only a change of this flag from one block to the next makes the plugin act, as the stop
  // scenarios show.
  bool playing;
  std::vector<MidiOut> in;
  std::vector<MidiOut> out;
};

struct Scenario {
  const char* name;
  std::vector<BlockStep> blocks;
};

// Builds a raw message for statuses that On and Off cannot express. As with those helpers, the
// delta defaults to 0.
MidiOut Msg(int status, int d1, int d2, int delta = 0) { return {status, d1, d2, delta}; }

// These maps rewrite only pitch class C: to D (2), to E (4), or blocked (-1). The other classes
// keep what the fixture's fresh plugin set.
const Map kCtoD = {2};
const Map kCtoE = {4};
const Map kCBlocked = {-1};

class MidiScenarioTest : public ModaraFixture, public ::testing::WithParamInterface<Scenario> {};

TEST_P(MidiScenarioTest, HostReceivesExpectedEvents) {
  int index = 0;
  for (const BlockStep& step : GetParam().blocks) {
    // The entries are written from pitch class 0 upward before the block runs, so every event of
    // that block sees the new map.
    if (step.mapBefore) {
      int i = 0;
      for (int32_t entry : *step.mapBefore) plugin->ScaleMap->SetScaleMap(i++, entry);
    }
    host.playing = step.playing;
    // The whole output list is compared, so the order, the velocities and the deltas must all
    // match.
    EXPECT_EQ(host.Block(step.in), step.out) << "block " << index;
    ++index;
  }
}

// Worked cases: a note-off is sent with the velocity of the recorded note-on (Off 60, 64 becomes
// Off 60, 100), and a note-on with velocity 0 ends the note. Channel 2 note 127 maps to 131 and is
// sent as 127. Program change and channel pressure have data2 zeroed. Data bytes 0xBC and 0xFF
// become 60 and 127. In TwoInputsShareOneOutputNote, 62 maps to 60 and retriggers it, so the later
// off of 62 ends 60 with velocity 80.
INSTANTIATE_TEST_SUITE_P(
    Cases, MidiScenarioTest,
    ::testing::Values(
        Scenario{"BlockedSharpSendsNothing",
                 {{{}, false, {On(0, 61, 100)}, {}}, {{}, false, {Off(0, 61, 64)}, {}}}},
        Scenario{"NaturalPassesAndReleasesWithNoteOnVelocity",
                 {{{}, false, {On(0, 60, 100, 17)}, {On(0, 60, 100, 17)}},
                  {{}, false, {On(0, 60, 0, 40)}, {Off(0, 60, 100, 40)}}}},
        Scenario{"NoteOffEndsTheRecordedNoteAfterRemap",
                 {{kCtoD, false, {On(0, 60, 90)}, {On(0, 62, 90)}},
                  {kCtoE, false, {Off(0, 60, 10)}, {Off(0, 62, 90)}}}},
        Scenario{"NoteOffEndsTheNoteEvenWhenItsClassIsNowBlocked",
                 {{kCtoD, false, {On(0, 60, 90)}, {On(0, 62, 90)}},
                  {kCBlocked, false, {Off(0, 60, 0, 5)}, {Off(0, 62, 90, 5)}},
                  {{}, false, {On(0, 62, 80)}, {On(0, 62, 80)}}}},
        Scenario{"RepeatedNoteOnRetriggers",
                 {{{}, false, {On(0, 60, 100), On(0, 60, 70, 9)},
                   {On(0, 60, 100), Off(0, 60, 100, 9), On(0, 60, 70, 9)}},
                  {{}, false, {Off(0, 60, 0)}, {Off(0, 60, 70)}},
                  {{}, false, {Off(0, 60, 0)}, {}}}},
        Scenario{"NoteHeldTwiceUnderTwoMapsEndsLatestFirst",
                 {{kCtoD, false, {On(0, 60, 90)}, {On(0, 62, 90)}},
                  {kCtoE, false, {On(0, 60, 80), Off(0, 60, 0, 3)}, {On(0, 64, 80), Off(0, 64, 80, 3)}},
                  {{}, false, {Off(0, 60, 0, 4)}, {Off(0, 62, 90, 4)}},
                  {{}, false, {Off(0, 60, 0)}, {}}}},
        Scenario{"MappedAbove127IsSentAs127",
                 {{Map{0, -1, 2, -1, 4, 5, -1, 11}, false, {On(2, 127, 90)}, {On(2, 127, 90)}}}},
        Scenario{"OtherChannelMessagesPassUnchanged",
                 {{{}, false,
                   {Msg(0xB3, 7, 100, 3), Msg(0xA0, 61, 50), Msg(0xC2, 5, 99), Msg(0xD1, 64, 77),
                    Msg(0xE0, 1, 2, 8)},
                   {Msg(0xB3, 7, 100, 3), Msg(0xA0, 61, 50), Msg(0xC2, 5, 0), Msg(0xD1, 64, 0),
                    Msg(0xE0, 1, 2, 8)}}}},
        Scenario{"SystemMessagesProduceNothing", {{{}, false, {Msg(0xF8, 0, 0), Msg(0xF0, 1, 2)}, {}}}},
        Scenario{"DataBytesAreMaskedToSevenBits",
                 {{{}, false, {Msg(0x90, 0xBC, 0xFF)}, {On(0, 60, 127)}},
                  {{}, false, {Msg(0xB0, 0x87, 0x80)}, {Msg(0xB0, 7, 0)}}}},
        Scenario{"RecordsArePerChannel",
                 {{{}, false, {On(0, 60, 100), On(1, 60, 90)}, {On(0, 60, 100), On(1, 60, 90)}},
                  {{}, false, {Off(1, 60, 0)}, {Off(1, 60, 90)}},
                  {{}, false, {Off(0, 60, 0)}, {Off(0, 60, 100)}}}},
        Scenario{"TwoInputsShareOneOutputNote",
                 {{Map{0, -1, 0}, false, {On(0, 60, 100), On(0, 62, 80)},
                   {On(0, 60, 100), Off(0, 60, 100), On(0, 60, 80)}},
                  {{}, false, {Off(0, 60, 0)}, {}},
                  {{}, false, {Off(0, 62, 0)}, {Off(0, 60, 80)}}}},
        Scenario{"TransportStopReleasesHeldNotesOnce",
                 {{{}, true, {On(0, 60, 100, 5), On(3, 64, 90, 6)}, {On(0, 60, 100, 5), On(3, 64, 90, 6)}},
                  {{}, false, {}, {Off(0, 60, 100, 0), Off(3, 64, 90, 0)}},
                  {{}, false, {}, {}},
                  {{}, false, {Off(0, 60, 0)}, {}}}},
        Scenario{"StartOrStopWithNothingHeldSendsNothing",
                 {{{}, true, {}, {}}, {{}, false, {}, {}}, {{}, true, {}, {}}}},
        Scenario{"NeverPlayingHostNeverReleases",
                 {{{}, false, {On(0, 60, 100)}, {On(0, 60, 100)}}, {{}, false, {}, {}}}}),
    [](const auto& info) { return std::string(info.param.name); });

// While time information is withheld, the plugin keeps its last playing state, so that block
// releases nothing. The stop is acted on only once time information returns.
TEST_F(ModaraFixture, WithoutTimeInformationTheTransportCountsAsUnchanged) {
  host.playing = true;
  host.Block({On(0, 60, 100)});
  host.giveTimeInfo = false;
  EXPECT_TRUE(host.Block({}).empty());
  host.giveTimeInfo = true;
  host.playing = false;
  EXPECT_EQ(host.Block({}), std::vector<MidiOut>{Off(0, 60, 100)});
}

TEST_F(ModaraFixture, BlockOutputIsOneHostCallOfAtMost1023Events) {
  std::vector<MidiOut> many;
  // 1100 controllers go in, 77 more than a single host call carries.
  for (int i = 0; i < 1100; ++i) many.push_back({0xB0, i % 128, 1, 0});
  const auto out = host.Block(many);
  // The output is cut to 1023 events in one processEvents call.
  EXPECT_EQ(out.size(), 1023u);
  EXPECT_EQ(host.processEventsCalls, 1);
  // The first event in is the first out, so trimming keeps the head of the list.
  EXPECT_EQ(out.front(), (MidiOut{0xB0, 0, 1, 0}));
  host.processEventsCalls = 0;
  // The excess is not carried into the next block, and an empty block makes no host call at all.
  EXPECT_TRUE(host.Block({}).empty());
  EXPECT_EQ(host.processEventsCalls, 0);
}

TEST_F(ModaraFixture, OutputsCarrySilence) {
  // The plugin produces no audio: every sample of both outputs in this 128-sample block must be
  // exactly zero.
  host.Block({On(0, 60, 100)}, 128);
  for (float sample : host.left) ASSERT_EQ(sample, 0.0f);
  for (float sample : host.right) ASSERT_EQ(sample, 0.0f);
}

TEST_F(ModaraFixture, HeldNotesOnEveryChannelAndNoteAreAllReleased) {
  // Every channel holds every note at once: nothing may be dropped for lack of room.
  plugin->ScaleMap->Clear();
  // Every pitch class maps to itself, so all 128 notes give distinct output notes and none is
  // blocked.
  for (int pc = 0; pc < 12; ++pc) plugin->ScaleMap->SetScaleMap(pc, pc);
  host.playing = true;
  for (int channel = 0; channel < 16; ++channel) {
    std::vector<MidiOut> ons;
    // A velocity of 1 + note % 127 stays within 1..127, so no note-on reads as a note-off; note
    // 127 gets velocity 1.
    for (int note = 0; note < 128; ++note) ons.push_back(On(channel, note, 1 + note % 127));
    host.Block(ons);
  }
  // 16 channels times 128 notes gives 2048 records, all of which the held list must keep.
  EXPECT_EQ(plugin->HeldNotes->Count(), 16 * 128);
  host.playing = false;
  // 2048 note-offs take three blocks of at most 1023 events; none may be lost, and notes
  // played meanwhile are not caught by the release.
  auto released = host.Block({});
  EXPECT_EQ(released.size(), 1023u);
  auto next = host.Block({});
  EXPECT_EQ(next.size(), 1023u);
  released.insert(released.end(), next.begin(), next.end());
  next = host.Block({On(5, 60, 100)});
  // The third block carries the last 2048 - 2046 = 2 note-offs ahead of the new note-on, 3 events
  // in all.
  ASSERT_EQ(next.size(), 3u);
  EXPECT_EQ(next.back(), On(5, 60, 100));
  // The final event is the new note-on and stays out of the released set.
  released.insert(released.end(), next.begin(), next.end() - 1);
  ASSERT_EQ(released.size(), 2048u);
  std::set<std::pair<int, int>> ended;
  for (const MidiOut& e : released) {
    EXPECT_EQ(e.status & 0xF0, 0x80);
    ended.insert({e.status & 0x0F, e.data1});
  }
  // 2048 distinct (channel, note) pairs prove that no note was released twice.
  EXPECT_EQ(ended.size(), 2048u);
  // Only the note played during the release is still held.
  EXPECT_EQ(plugin->HeldNotes->Count(), 1);
}

}  // namespace
}  // namespace testing_support
