// When the notes the plug-in sends itself go out: a note-off held back by a full block, a
// retrigger's note-off, the transport stop's releases and the editor's previews. A host or
// an instrument may order a block's events by offset, so a note-off must never come before,
// in time, the note-on it ends. Each block's output is checked whole, offsets included, and
// where it matters the keys the open editor shows down.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <vector>

#include "platform/vst/MidiOutput.h"
#include "support/VstEventList.h"
#include "unit/core/FakeEditor.h"
#include "unit/core/ModaraFixture.h"

namespace testing_support {
namespace {

using Map = std::vector<int32_t>;
using Keys = std::set<int>;

// A preview is written as the note it sends: On(0, note, velocity) or Off(0, note, velocity).
struct OffsetBlock {
  OffsetBlock(std::optional<Map> mapBefore, bool playing, std::vector<MidiOut> previews, bool fullFirst,
              std::vector<MidiOut> in, std::vector<MidiOut> previewsAfterEvents, std::vector<MidiOut> out,
              std::optional<Keys> shown = std::nullopt)
      : mapBefore(std::move(mapBefore)), playing(playing), previews(std::move(previews)), fullFirst(fullFirst),
        in(std::move(in)), previewsAfterEvents(std::move(previewsAfterEvents)), out(std::move(out)),
        shown(std::move(shown)) {}

  std::optional<Map> mapBefore;  // entries C.. changed before this block
  bool playing;
  std::vector<MidiOut> previews;  // pressed and released on the keyboard before the block
  bool fullFirst;                 // the block's list starts with a whole block of controllers
  std::vector<MidiOut> in;
  std::vector<MidiOut> previewsAfterEvents;  // between the block's events and its audio
  std::vector<MidiOut> out;                  // after the controllers, when there are any
  std::optional<Keys> shown;                 // the keys down in the editor after an idle
};

struct OffsetScenario {
  const char* name;
  std::vector<OffsetBlock> blocks;
};

void PrintTo(const OffsetScenario& scenario, std::ostream* os) { *os << scenario.name; }

const Map kCtoD = {2};
const Map kCtoE = {4};
const Map kCBlocked = {-1};
const Map kCAndDToC = {0, -1, 0};

const std::vector<MidiOut> kFullBlock(vst::MidiOutput::kMaxSentPerBlock, MidiOut{0xB2, 7, 1, 0});

class NoteOffsetsTest : public ModaraFixture, public ::testing::WithParamInterface<OffsetScenario> {
 protected:
  void SetUp() override {
    ModaraFixture::SetUp();
    UseFakeEditor(*plugin, log);
    ASSERT_EQ(host.Dispatch(vst::effEditOpen), 1);
  }

  void Preview(const MidiOut& note) {
    if ((note.status & 0xF0) == 0x90) plugin->SendNoteOn(note.data1, note.data2);
    else plugin->SendNoteOff(note.data1, note.data2);
  }

  std::vector<MidiOut> Run(const OffsetBlock& block) {
    if (block.mapBefore) {
      int i = 0;
      for (int32_t entry : *block.mapBefore) plugin->ScaleMap->SetScaleMap(i++, entry);
    }
    host.playing = block.playing;
    for (const MidiOut& note : block.previews) Preview(note);
    std::vector<MidiOut> in = block.fullFirst ? kFullBlock : std::vector<MidiOut>{};
    in.insert(in.end(), block.in.begin(), block.in.end());
    host.received.clear();
    VstEventList list(in);
    if (!in.empty()) host.Dispatch(vst::effProcessEvents, 0, 0, list.List());
    for (const MidiOut& note : block.previewsAfterEvents) Preview(note);
    std::vector<float> left(64), right(64);
    float* outputs[2] = {left.data(), right.data()};
    host.effect()->processReplacing(host.effect(), nullptr, outputs, 64);
    return host.received;
  }

  EditorLog log;
};

TEST_P(NoteOffsetsTest, HostReceivesEachBlockInTimeOrder) {
  int index = 0;
  for (const OffsetBlock& block : GetParam().blocks) {
    std::vector<MidiOut> expected = block.fullFirst ? kFullBlock : std::vector<MidiOut>{};
    expected.insert(expected.end(), block.out.begin(), block.out.end());
    EXPECT_EQ(Run(block), expected) << "block " << index;
    if (block.shown) {
      host.Dispatch(vst::effEditIdle);
      EXPECT_EQ(log.highlighted, *block.shown) << "block " << index;
    }
    ++index;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoteOffsetsTest,
    ::testing::Values(
        // A note-off that finds the block full goes out first in the next one; the key stays
        // down until it does.
        OffsetScenario{"NoteOffThatMeetsAFullBlockGoesOutFirstInTheNext",
                       {{{}, false, {}, false, {On(0, 60, 100, 3)}, {}, {On(0, 60, 100, 3)}, Keys{60}},
                        {{}, false, {}, true, {Off(0, 60, 0, 9)}, {}, {}, Keys{60}},
                        {{}, false, {}, false, {On(0, 64, 80, 5)}, {}, {Off(0, 60, 100, 0), On(0, 64, 80, 5)},
                         Keys{64}},
                        {{}, false, {}, false, {Off(0, 60, 0)}, {}, {}, Keys{64}}}},
        OffsetScenario{"HeldBackNoteOffIsSentAfterAMapChange",
                       {{kCtoD, false, {}, false, {On(0, 60, 90)}, {}, {On(0, 62, 90)}},
                        {kCBlocked, false, {}, true, {Off(0, 60, 0)}, {}, {}},
                        {kCtoE, false, {}, false, {}, {}, {Off(0, 62, 90, 0)}, Keys{}}}},
        OffsetScenario{"SecondHeldBackNoteOffEndsTheNextLatestRecord",
                       {{kCtoD, false, {}, false, {On(0, 60, 90)}, {}, {On(0, 62, 90)}},
                        {kCtoE, false, {}, false, {On(0, 60, 80, 2)}, {}, {On(0, 64, 80, 2)}},
                        {{}, false, {}, true, {Off(0, 60, 0, 4), Off(0, 60, 0, 6)}, {}, {}, Keys{60}},
                        {{}, false, {}, false, {}, {}, {Off(0, 64, 80, 0), Off(0, 62, 90, 0)}, Keys{}},
                        {{}, false, {}, false, {Off(0, 60, 0)}, {}, {}}}},
        OffsetScenario{"HeldBackNoteOffAndTheStopEachEndTheirNoteOnce",
                       {{{}, true, {}, false, {On(0, 60, 100), On(0, 64, 90)}, {}, {On(0, 60, 100), On(0, 64, 90)}},
                        {{}, false, {}, true, {Off(0, 60, 0)}, {}, {}},
                        {{}, false, {}, false, {}, {}, {Off(0, 60, 100, 0), Off(0, 64, 90, 0)}, Keys{}},
                        {{}, false, {}, false, {}, {}, {}}}},
        // A retrigger's note-off goes out with the note-on that causes it, just before it.
        OffsetScenario{"RetriggerNoteOffAtItsNoteOnsOffset",
                       {{{}, false, {}, false, {On(0, 60, 100, 10), On(0, 60, 70, 30)}, {},
                         {On(0, 60, 100, 10), Off(0, 60, 100, 30), On(0, 60, 70, 30)}},
                        {{}, false, {}, false, {Off(0, 60, 0, 2)}, {}, {Off(0, 60, 70, 2)}}}},
        OffsetScenario{"SharedOutputNoteRetriggersAtTheSecondNoteOn",
                       {{kCAndDToC, false, {}, false, {On(0, 60, 100, 4), On(0, 62, 80, 12)}, {},
                         {On(0, 60, 100, 4), Off(0, 60, 100, 12), On(0, 60, 80, 12)}}}},
        // The stop's releases come after the block's note-ons in time, not only in order.
        OffsetScenario{"StopReleasesAfterANoteSwitchedOnInItsBlock",
                       {{{}, true, {}, false, {On(0, 60, 100, 5)}, {}, {On(0, 60, 100, 5)}},
                        {{}, false, {}, false, {On(0, 64, 90, 20)}, {},
                         {On(0, 64, 90, 20), Off(0, 60, 100, 20), Off(0, 64, 90, 20)}}}},
        OffsetScenario{"StopReleasesAtTheBlocksLatestEvent",
                       {{{}, true, {}, false, {On(0, 60, 100)}, {}, {On(0, 60, 100)}},
                        {{}, false, {}, false, {On(3, 64, 90, 30), MidiOut{0xB0, 7, 1, 12}}, {},
                         {On(3, 64, 90, 30), MidiOut{0xB0, 7, 1, 12}, Off(0, 60, 100, 30), Off(3, 64, 90, 30)}}}},
        OffsetScenario{"PreviewAfterTheBlocksEventsGoesOutAtTheirLatestOffset",
                       {{{}, false, {}, false, {On(0, 60, 90, 20), On(0, 62, 80, 9)}, {On(0, 50, 100)},
                         {On(0, 60, 90, 20), On(0, 62, 80, 9), On(0, 50, 100, 20)}},
                        {{}, false, {Off(0, 50, 100)}, false, {Off(0, 60, 0, 4)}, {},
                         {Off(0, 50, 100, 0), Off(0, 60, 90, 4)}}}},
        // A preview and a host note that share an output note: the later note-on ends the
        // sounding one, whose own note-off is then not sent.
        OffsetScenario{"HostNoteOnEndsASoundingPreview",
                       {{{}, false, {On(0, 48, 100)}, false, {}, {}, {On(0, 48, 100, 0)}},
                        {{}, false, {}, false, {On(0, 48, 90, 7)}, {}, {Off(0, 48, 100, 7), On(0, 48, 90, 7)}},
                        {{}, false, {Off(0, 48, 100)}, false, {}, {}, {}},
                        {{}, false, {}, false, {Off(0, 48, 0, 3)}, {}, {Off(0, 48, 90, 3)}}}},
        OffsetScenario{"PreviewEndsASoundingHostNote",
                       {{{}, false, {}, false, {On(0, 48, 90, 6)}, {}, {On(0, 48, 90, 6)}, Keys{48}},
                        // The host still holds its key, so the key stays down.
                        {{}, false, {On(0, 48, 100)}, false, {}, {}, {Off(0, 48, 90, 0), On(0, 48, 100, 0)}, Keys{48}},
                        {{}, false, {}, false, {Off(0, 48, 0, 2)}, {}, {}, Keys{}},
                        {{}, false, {Off(0, 48, 100)}, false, {}, {}, {Off(0, 48, 100, 0)}}}},
        OffsetScenario{"PreviewAfterTheBlocksEventsEndsAHostNoteInTimeOrder",
                       {{{}, false, {}, false, {On(0, 48, 90, 20)}, {On(0, 48, 100)},
                         {On(0, 48, 90, 20), Off(0, 48, 90, 20), On(0, 48, 100, 20)}},
                        {{}, false, {Off(0, 48, 100)}, false, {Off(0, 48, 0, 1)}, {}, {Off(0, 48, 100, 0)}}}},
        OffsetScenario{"PreviewPressedTwiceEndsItsFirstNote",
                       {{{}, false, {On(0, 50, 100), On(0, 50, 100)}, false, {}, {},
                         {On(0, 50, 100, 0), Off(0, 50, 100, 0), On(0, 50, 100, 0)}},
                        {{}, false, {Off(0, 50, 100)}, false, {}, {}, {}},
                        {{}, false, {Off(0, 50, 100)}, false, {}, {}, {Off(0, 50, 100, 0)}}}},
        OffsetScenario{"PreviewAndAHostNoteOnAnotherChannelBothSound",
                       {{{}, false, {On(0, 48, 100)}, false, {On(1, 48, 90, 4)}, {},
                         {On(0, 48, 100, 0), On(1, 48, 90, 4)}},
                        {{}, false, {Off(0, 48, 100)}, false, {Off(1, 48, 0, 5)}, {},
                         {Off(0, 48, 100, 0), Off(1, 48, 90, 5)}}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace testing_support
