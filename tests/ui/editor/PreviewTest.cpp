// Previews: a key pressed with the mouse sounds its target in the octave from note 48 at the
// next processing block, on MIDI channel 1, and names the mapping in the information line.
#include "EditorFlow.h"

namespace editor_test {
namespace {

using PreviewTest = EditorFlow;

TEST_F(PreviewTest, PressingAKeySendsItsTargetAtTheNextBlockAndReleasingEndsIt) {
  RightClickKey(0);
  ASSERT_TRUE(ui.ChooseMenuItem("D"));
  ASSERT_EQ(Info(), "");

  PressKey(0);
  EXPECT_TRUE(ShownDown(0));
  EXPECT_EQ(Info(), "PREVIEW: C => D");
  EXPECT_EQ(host.Block({}), std::vector<MidiOut>{NoteOn(50, 100)});
  EXPECT_TRUE(host.Block({}).empty());  // sent once

  ReleaseKey(0);
  EXPECT_FALSE(ShownDown(0));
  EXPECT_EQ(Info(), "");
  EXPECT_EQ(host.Block({}), std::vector<MidiOut>{NoteOff(50, 100)});
}

TEST_F(PreviewTest, TargetsSoundFromNote48UpInKeyOrder) {
  ApplyScale("Major", "D", true);
  const struct {
    int key;
    int note;
    const char* info;
  } cases[] = {
      {0, 50, "PREVIEW: C => D"},
      {4, 54, "PREVIEW: E => F#"},
      {9, 59, "PREVIEW: A => B"},
      {11, 61, "PREVIEW: B => C#"},  // above the D that C sends
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.info);
    PressKey(c.key);
    EXPECT_EQ(Info(), c.info);
    EXPECT_EQ(host.Block({}), std::vector<MidiOut>{NoteOn(c.note, 100)});
    ReleaseKey(c.key);
    EXPECT_EQ(host.Block({}), std::vector<MidiOut>{NoteOff(c.note, 100)});
  }
}

TEST_F(PreviewTest, DraggingAcrossTheKeysMovesThePreviewFromKeyToKey) {
  PressKey(0);
  EXPECT_EQ(host.Block({}), std::vector<MidiOut>{NoteOn(48, 100)});
  ui.MouseMove(Keys(), OnKey(2));
  EXPECT_EQ(host.Block({}), (std::vector<MidiOut>{NoteOff(48, 100), NoteOn(50, 100)}));
  EXPECT_EQ(Info(), "PREVIEW: D => D");
  ui.MouseMove(Keys(), {Keys().Width() / 2, Keys().Height() + 20});  // off the keyboard
  EXPECT_EQ(host.Block({}), std::vector<MidiOut>{NoteOff(50, 100)});
  EXPECT_EQ(Info(), "");
  ui.MouseUp(Keys(), {Keys().Width() / 2, Keys().Height() + 20});
  EXPECT_TRUE(host.Block({}).empty());
}

// The host may close the window at any moment; the note the mouse holds must not be left
// sounding.
TEST_F(PreviewTest, ClosingTheWindowWhileAKeyIsHeldEndsItsPreview) {
  RightClickKey(0);
  ASSERT_TRUE(ui.ChooseMenuItem("D"));
  PressKey(0);
  EXPECT_EQ(host.Block({}), std::vector<MidiOut>{NoteOn(50, 100)});
  Close();
  EXPECT_EQ(host.Block({}), std::vector<MidiOut>{NoteOff(50, 100)});
  ASSERT_TRUE(Open());
  EXPECT_TRUE(host.Block({}).empty());

  // A blocked key sounds nothing, so there is nothing to end.
  PressKey(1);
  Close();
  EXPECT_TRUE(host.Block({}).empty());

  // A host that ends the instance with a key held and the window open.
  ASSERT_TRUE(Open());
  PressKey(2);
  host.Dispatch(vst::effClose);
  plugin = CreatePluginWithEditor(host);
  EXPECT_TRUE(ui.Backend().VisibleWindows().empty());
}

TEST_F(PreviewTest, TheReleaseEndsTheNoteThePressStartedWhateverTheMapBecame) {
  PressKey(0);
  EXPECT_EQ(host.Block({}), std::vector<MidiOut>{NoteOn(48, 100)});
  // The host loads another state while the mouse holds the key: C now goes to D, then is blocked.
  plugin->ScaleMap->SetScaleMap(0, 2);
  ReleaseKey(0);
  EXPECT_EQ(host.Block({}), std::vector<MidiOut>{NoteOff(48, 100)});
  PressKey(0);
  EXPECT_EQ(host.Block({}), std::vector<MidiOut>{NoteOn(50, 100)});
  plugin->ScaleMap->SetScaleMap(0, TScaleMap::kBlocked);
  ReleaseKey(0);
  EXPECT_EQ(host.Block({}), std::vector<MidiOut>{NoteOff(50, 100)});
}

TEST_F(PreviewTest, ABlockedKeySendsNothing) {
  PressKey(1);
  EXPECT_EQ(Info(), "");
  EXPECT_TRUE(host.Block({}).empty());
  ReleaseKey(1);
  EXPECT_TRUE(host.Block({}).empty());

  PressKey(2);  // the next key still sounds
  EXPECT_EQ(host.Block({}), std::vector<MidiOut>{NoteOn(50, 100)});
  ReleaseKey(2);
  EXPECT_EQ(host.Block({}), std::vector<MidiOut>{NoteOff(50, 100)});
}

TEST_F(PreviewTest, WhileTheHostHoldsAnyNotePressesSendNothing) {
  const struct {
    const char* what;
    int note;
    const char* info;
  } held[] = {{"a note that passes", 64, "E3 => E3"}, {"a blocked note", 61, ""}};
  for (const auto& h : held) {
    SCOPED_TRACE(h.what);
    Play({NoteOn(h.note)});
    ASSERT_EQ(Info(), h.info);
    PressKey(0);
    EXPECT_FALSE(ShownDown(0));
    EXPECT_EQ(Info(), h.info);
    ReleaseKey(0);
    EXPECT_TRUE(host.Block({}).empty());

    Play({NoteOff(h.note)});
    PressKey(0);  // let go: presses sound again
    EXPECT_EQ(host.Block({}), std::vector<MidiOut>{NoteOn(48, 100)});
    ReleaseKey(0);
    EXPECT_EQ(host.Block({}), std::vector<MidiOut>{NoteOff(48, 100)});
  }
}

// ---- A held key and what happens meanwhile ----

// What the host or the user does while the mouse holds C; the mouse then moves a few pixels
// within C.
enum class Meanwhile { HostPlays60, HostEnds60, HostPlays72, HostEnds72, HostPlays62, HostEnds62, MapCToD, LoadCToD };

struct HeldKeyCase {
  const char* name;
  std::vector<Meanwhile> steps;
};

void PrintTo(const HeldKeyCase& c, std::ostream* os) { *os << c.name; }

class HeldPreview : public EditorFlow, public ::testing::WithParamInterface<HeldKeyCase> {
 protected:
  // The host's state chunk with C mapped to D, the map left as it was.
  std::vector<uint8_t> ChunkWithCToD() {
    const int before = plugin->ScaleMap->GetScaleMap(0);
    plugin->ScaleMap->SetScaleMap(0, 2);
    void* data = nullptr;
    const auto size = host.Dispatch(vst::effGetChunk, 1, 0, &data);
    std::vector<uint8_t> chunk;
    if (size > 0 && data) chunk.assign(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    plugin->ScaleMap->SetScaleMap(0, before);
    return chunk;
  }
  // The preview notes among what went out: the host's own notes here are 60 and up.
  static std::vector<MidiOut> Previews(const std::vector<MidiOut>& sent) {
    std::vector<MidiOut> previews;
    for (const MidiOut& e : sent)
      if (e.data1 < 60) previews.push_back(e);
    return previews;
  }
};

TEST_P(HeldPreview, OnePressSendsOneNoteOnAndOneNoteOff) {
  std::vector<uint8_t> chunk = ChunkWithCToD();
  ASSERT_FALSE(chunk.empty());
  std::vector<MidiOut> sent;
  auto take = [&](const std::vector<MidiOut>& out) { sent.insert(sent.end(), out.begin(), out.end()); };
  PressKey(0);
  take(Play({}));
  int nudge = 0;
  for (Meanwhile step : GetParam().steps) {
    switch (step) {
      case Meanwhile::HostPlays60: take(Play({NoteOn(60)})); break;
      case Meanwhile::HostEnds60: take(Play({NoteOff(60)})); break;
      case Meanwhile::HostPlays72: take(Play({NoteOn(72)})); break;
      case Meanwhile::HostEnds72: take(Play({NoteOff(72)})); break;
      case Meanwhile::HostPlays62: take(Play({NoteOn(62)})); break;
      case Meanwhile::HostEnds62: take(Play({NoteOff(62)})); break;
      case Meanwhile::MapCToD: plugin->ScaleMap->SetScaleMap(0, 2); break;
      case Meanwhile::LoadCToD:
        host.Dispatch(vst::effSetChunk, 1, static_cast<vst::VstIntPtr>(chunk.size()), chunk.data());
        take(Play({}));
        break;
    }
    nudge = (nudge + 3) % 9;
    const gui::Point at = OnKey(0);
    ui.MouseMove(Keys(), {at.x + nudge - 4, at.y + nudge - 4});
    take(Play({}));
  }
  ReleaseKey(0);
  take(Play({}));
  take(Play({}));
  EXPECT_EQ(Previews(sent), (std::vector<MidiOut>{NoteOn(48, 100), NoteOff(48, 100)}));
  EXPECT_FALSE(ShownDown(0));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, HeldPreview, ::testing::Values(
    HeldKeyCase{"TheHostPlaysTheKeysNote", {Meanwhile::HostPlays60, Meanwhile::HostEnds60}},
    HeldKeyCase{"TheHostPlaysItInTwoOctaves",
                {Meanwhile::HostPlays60, Meanwhile::HostPlays72, Meanwhile::HostEnds72, Meanwhile::HostEnds60}},
    HeldKeyCase{"TheHostPlaysAnotherKey", {Meanwhile::HostPlays62, Meanwhile::HostEnds62}},
    HeldKeyCase{"TheMapChangesUnderTheKey", {Meanwhile::MapCToD, Meanwhile::HostPlays60, Meanwhile::HostEnds60}},
    HeldKeyCase{"TheHostLoadsAStateWhileItPlays",
                {Meanwhile::HostPlays60, Meanwhile::LoadCToD, Meanwhile::HostEnds60}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

struct HostHoldsCase {
  const char* name;
  int note;  // the host's note of the key the mouse holds
};

void PrintTo(const HostHoldsCase& c, std::ostream* os) { *os << c.name; }

class HostStillHolds : public EditorFlow, public ::testing::WithParamInterface<HostHoldsCase> {};

TEST_P(HostStillHolds, LettingGoOfTheMouseKeepsTheKeyShownDownUntilTheHostLetsGo) {
  const int note = GetParam().note;
  PressKey(0);
  EXPECT_EQ(Play({}), std::vector<MidiOut>{NoteOn(48, 100)});
  Play({NoteOn(note)});
  ReleaseKey(0);
  EXPECT_EQ(Play({}), std::vector<MidiOut>{NoteOff(48, 100)});
  EXPECT_TRUE(ShownDown(0));
  // What is shown down is what refuses the mouse.
  PressKey(4);
  ReleaseKey(4);
  EXPECT_TRUE(Play({}).empty());

  Play({NoteOff(note)});
  EXPECT_FALSE(ShownDown(0));
  PressKey(0);
  EXPECT_EQ(Play({}), std::vector<MidiOut>{NoteOn(48, 100)});
  ReleaseKey(0);
  EXPECT_EQ(Play({}), std::vector<MidiOut>{NoteOff(48, 100)});
}

INSTANTIATE_TEST_SUITE_P(Cases, HostStillHolds,
                         ::testing::Values(HostHoldsCase{"MiddleC", 60}, HostHoldsCase{"TwoOctavesLower", 36}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Buttons and the capture ----

TEST_F(PreviewTest, ReleasingTheLeftButtonEndsThePreviewWhileTheRightIsHeld) {
  PressKey(0);
  EXPECT_EQ(host.Block({}), std::vector<MidiOut>{NoteOn(48, 100)});
  ui.MouseDown(Keys(), OnKey(0), gui::MouseButton::Right);
  ui.MouseUp(Keys(), OnKey(0), gui::MouseButton::Left);
  EXPECT_EQ(host.Block({}), std::vector<MidiOut>{NoteOff(48, 100)});
  const gui::Point off{Keys().Width() / 2, Keys().Height() + 20};
  ui.MouseMove(Keys(), off);
  ui.MouseUp(Keys(), off, gui::MouseButton::Right);
  EXPECT_TRUE(host.Block({}).empty());
  EXPECT_FALSE(ShownDown(0));
}

// Another window took the mouse (a host's dialog, Alt+Tab) with the button still down.
TEST_F(PreviewTest, ALostCaptureEndsThePreviewAndTheMouseThenPreviewsNothing) {
  PressKey(0);
  EXPECT_EQ(host.Block({}), std::vector<MidiOut>{NoteOn(48, 100)});
  ui.Backend().InjectCaptureLoss();
  EXPECT_EQ(host.Block({}), std::vector<MidiOut>{NoteOff(48, 100)});
  EXPECT_FALSE(ShownDown(0));
  EXPECT_EQ(Info(), "");
  ui.MouseMove(Keys(), OnKey(2));
  ui.MouseMove(Keys(), OnKey(4));
  ui.MouseUp(Keys(), OnKey(4));
  EXPECT_TRUE(host.Block({}).empty());
  EXPECT_FALSE(ShownDown(4));

  // The next press plays as ever.
  PressKey(2);
  EXPECT_EQ(host.Block({}), std::vector<MidiOut>{NoteOn(50, 100)});
  ReleaseKey(2);
  EXPECT_EQ(host.Block({}), std::vector<MidiOut>{NoteOff(50, 100)});
}

}  // namespace
}  // namespace editor_test
