// Notes the host plays, shown on the keyboard and in the information line: one key per
// pitch class, the two most recent notes that pass the map, octave numbers after the
// "Lowest Octave" setting.
#include "EditorFlow.h"

namespace editor_test {
namespace {

class HighlightFlowTest : public EditorFlow {
 protected:
  void MapKey(int pc, const char* target) {
    RightClickKey(pc);
    ASSERT_TRUE(ui.ChooseMenuItem(target)) << target;
  }
};

TEST_F(HighlightFlowTest, TwoNotesOfOnePitchClassHoldItsKeyUntilBothAreReleased) {
  for (int first : {48, 60}) {
    const int second = first == 48 ? 60 : 48;
    SCOPED_TRACE(first);
    Play({NoteOn(48), NoteOn(60)});
    EXPECT_TRUE(ShownDown(0));
    EXPECT_EQ(Keys().PressedKeys().Count(), 1);
    EXPECT_TRUE(host.Block({}).empty());  // a highlight sounds no preview

    Play({NoteOff(first)});
    EXPECT_TRUE(ShownDown(0));
    Play({NoteOff(second)});
    EXPECT_FALSE(ShownDown(0));
    EXPECT_EQ(Keys().PressedKeys().Count(), 0);
  }
}

TEST_F(HighlightFlowTest, OctaveNumbersFollowTheLowestOctaveSettingAtOnce) {
  MapKey(0, "D");
  Choose({"Lowest Octave", "-1"});
  Play({NoteOn(60)});
  EXPECT_EQ(Info(), "C4 => D4");
  Choose({"Lowest Octave", "0"});
  EXPECT_EQ(Info(), "C5 => D5");
  Choose({"Lowest Octave", "-2"});
  EXPECT_EQ(Info(), "C3 => D3");
}

TEST_F(HighlightFlowTest, NegativeOctaveNumbersCarryTheMinusSign) {
  MapKey(0, "D");
  MapKey(11, "C#");  // above the D of C: the next octave
  const struct {
    int note;
    const char* info;
  } cases[] = {
      {0, "C\u22122 => D\u22122"}, {11, "B\u22122 => C#\u22121"}, {12, "C\u22121 => D\u22121"},
      {24, "C0 => D0"},            {35, "B0 => C#1"},
  };
  for (const auto& c : cases) {
    Play({NoteOn(c.note)});
    EXPECT_EQ(Info(), c.info);
    Play({NoteOff(c.note)});
    EXPECT_EQ(Info(), "");
  }
}

TEST_F(HighlightFlowTest, ANoteOnABlockedKeyIsShownDownButLeftOutOfTheLine) {
  Play({NoteOn(61)});
  EXPECT_TRUE(ShownDown(1));
  EXPECT_EQ(Info(), "");
  Play({NoteOn(60)});
  Play({NoteOn(63)});
  Play({NoteOn(62)});
  EXPECT_TRUE(ShownDown(1));
  EXPECT_TRUE(ShownDown(3));
  EXPECT_EQ(Info(), "C3 => C3, D3 => D3");
}

TEST_F(HighlightFlowTest, TheLineShowsTheLastTwoPassedNotesOlderFirstWhileTheyAreHeld) {
  Play({NoteOn(57)});
  Play({NoteOn(59)});
  Play({NoteOn(60)});
  EXPECT_EQ(Info(), "B2 => B2, C3 => C3");
  ui.Advance(3500);  // the line's timer rebuilds it from the notes still held
  EXPECT_EQ(Info(), "B2 => B2, C3 => C3");

  Play({NoteOff(60)});
  EXPECT_EQ(Info(), "A2 => A2, B2 => B2");
  Play({NoteOff(57), NoteOff(59)});
  EXPECT_EQ(Info(), "");
}

}  // namespace
}  // namespace editor_test
