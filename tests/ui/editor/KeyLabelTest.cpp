// The key labels of the editor window, read from its pixels: each key names its target,
// a blocked key shows nothing, and the labels follow the map as soon as it changes.
#include "EditorFlow.h"

#include "controls/zrCommonUI.h"

namespace editor_test {
namespace {

using KeyLabelTest = EditorFlow;

TEST_F(KeyLabelTest, ResetMapLabelsWhiteKeysWithTheirOwnNamesAndBlackKeysWithNothing) {
  EXPECT_EQ(ShownLabels(), (Labels{"C", "", "D", "", "E", "F", "", "G", "", "A", "", "B"}));
}

TEST_F(KeyLabelTest, MajorOnDInEasyModeMovesEveryWhiteKeyUpTheScale) {
  ApplyScale("Major", "D", true);
  const Entries expected{2, -1, 4, -1, 6, 7, -1, 9, -1, 11, -1, 1};
  EXPECT_EQ(Map(), expected);
  EXPECT_EQ(ShownLabels(), (Labels{"D", "", "E", "", "F#", "G", "", "A", "", "B", "", "C#"}));
}

TEST_F(KeyLabelTest, BlackKeysShowTheirTargetsOnceTheyPass) {
  RightClickKey(1);
  ASSERT_TRUE(ui.ChooseMenuItem("D#"));
  RightClickKey(10);
  ASSERT_TRUE(ui.ChooseMenuItem("C"));
  EXPECT_EQ(ShownLabels(), (Labels{"C", "D#", "D", "", "E", "F", "", "G", "", "A", "C", "B"}));
}

// The label sits centred on its key, ten pixels above the key's bottom edge.
TEST_F(KeyLabelTest, LabelsAreCentredNearTheBottomOfTheirKeys) {
  for (int pc : {1, 6}) {
    RightClickKey(pc);
    ASSERT_TRUE(ui.ChooseMenuItem("F#"));
  }
  const gui::Image window = Shown();
  int labelled = 0;
  for (int pc = 0; pc < 12; ++pc) {
    const KeyLabel label = ReadKeyLabel(window, Keys(), pc);
    if (label.text.empty()) continue;
    ++labelled;
    ASSERT_NE(label.text, "?") << pc;
    const TGuiSingleKey& key = Keys().Key(pc);
    const int width = GetTextWidth(kKeyLabelFont, label.text);
    const int height = GetTextHeight(kKeyLabelFont, label.text);
    EXPECT_EQ(label.origin.x, key.Left + (key.Right - key.Left - width) / 2) << pc;
    EXPECT_EQ(label.origin.y, key.Bottom - height - 10) << pc;
  }
  EXPECT_EQ(labelled, 9);  // seven white keys and two black ones
}

}  // namespace
}  // namespace editor_test
