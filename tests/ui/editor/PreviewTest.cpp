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

}  // namespace
}  // namespace editor_test
