// The note popup of the keyboard: a right-click on a key offers its target, "Clear" blocks
// it, and a right-click where no key is opens nothing.
#include "EditorFlow.h"

namespace editor_test {
namespace {

class NotePopupTest : public EditorFlow {
 protected:
  // The captions of the open popup's items that carry a check mark.
  std::vector<std::string> CheckedItems() {
    std::vector<std::string> checked;
    gui::MenuWindow* menu = ui.OpenMenu();
    if (!menu) return checked;
    for (const auto& item : menu->Level().Items())
      if (item->checked) checked.push_back(item->caption);
    return checked;
  }
  void ExpectRecordedChoiceKept() {
    EXPECT_EQ(plugin->ScaleMap->ScaleName, "Major");
    EXPECT_EQ(plugin->ScaleMap->Tonic, 2);
    EXPECT_TRUE(plugin->ScaleMap->EasyMode);
    EXPECT_EQ(ShownScale(), "Major");
    EXPECT_EQ(ShownTonic(), "D");
  }
};

TEST_F(NotePopupTest, ClearBlocksTheKeyAndItsNextPopupHasNoCheckAndNoClear) {
  ApplyScale("Major", "D", true);  // E goes to F#
  RightClickKey(4);
  ASSERT_NE(ui.OpenMenu(), nullptr);
  EXPECT_EQ(CheckedItems(), std::vector<std::string>{"F#"});
  EXPECT_TRUE(Editor().popNote_Clear->enabled);

  const size_t notices = host.automated.size();
  ASSERT_TRUE(ui.ChooseMenuItem("Clear"));
  EXPECT_EQ(ui.OpenMenu(), nullptr);
  EXPECT_EQ(Map(), (Entries{2, -1, 4, -1, -1, 7, -1, 9, -1, 11, -1, 1}));
  EXPECT_EQ(ShownLabels(), (Labels{"D", "", "E", "", "", "G", "", "A", "", "B", "", "C#"}));
  ASSERT_GT(host.automated.size(), notices);
  EXPECT_EQ(host.automated.back().index, 0);
  ExpectRecordedChoiceKept();
  EXPECT_TRUE(host.Block({}).empty());  // a right-click previews nothing

  RightClickKey(4);
  ASSERT_NE(ui.OpenMenu(), nullptr);
  EXPECT_TRUE(CheckedItems().empty());
  EXPECT_FALSE(Editor().popNote_Clear->enabled);
}

TEST_F(NotePopupTest, ChoosingANoteLabelsTheKeyWithItAndChecksItNextTime) {
  ApplyScale("Major", "D", true);
  const size_t notices = host.automated.size();
  RightClickKey(4);
  ASSERT_TRUE(ui.ChooseMenuItem("G"));
  EXPECT_EQ(plugin->ScaleMap->GetScaleMap(4), 7);
  EXPECT_EQ(ShownLabels()[4], "G");
  EXPECT_GT(host.automated.size(), notices);
  ExpectRecordedChoiceKept();

  RightClickKey(4);
  EXPECT_EQ(CheckedItems(), std::vector<std::string>{"G"});
  EXPECT_TRUE(Editor().popNote_Clear->enabled);
  ui.Key(gui::Key::Escape);

  // Black keys are hit first where they cover the white ones.
  RightClickKey(3);
  EXPECT_TRUE(CheckedItems().empty());
  ASSERT_TRUE(ui.ChooseMenuItem("A#"));
  EXPECT_EQ(plugin->ScaleMap->GetScaleMap(3), 10);
  EXPECT_EQ(plugin->ScaleMap->GetScaleMap(2), 4);
  EXPECT_EQ(plugin->ScaleMap->GetScaleMap(4), 7);
  EXPECT_EQ(ShownLabels()[3], "A#");
}

TEST_F(NotePopupTest, ARightClickWhereNoKeyIsOpensNothingAndChangesNothing) {
  const TzrGuiMidiKeys& keys = Keys();
  const TGuiSingleKey& e = keys.Key(4);
  const struct {
    const char* where;
    gui::Point at;
  } places[] = {
      {"left edge", {0, keys.Height() / 2}},
      {"right edge", {keys.Width() - 1, keys.Height() - 20}},
      {"between E and F", {e.Right + 1, e.Bottom - 5}},
  };
  const Entries before = Map();
  const size_t notices = host.automated.size();
  for (const auto& place : places) {
    SCOPED_TRACE(place.where);
    ASSERT_EQ(keys.KeyAt(place.at), -1);
    ui.RightClick(Keys(), place.at);
    EXPECT_EQ(ui.OpenMenu(), nullptr);
    EXPECT_EQ(ui.TopModal(), nullptr);
  }
  EXPECT_EQ(Map(), before);
  EXPECT_EQ(host.automated.size(), notices);
  EXPECT_TRUE(host.Block({}).empty());

  // The next right-click on a key is about that key.
  RightClickKey(5);
  EXPECT_EQ(CheckedItems(), std::vector<std::string>{"F"});
}

}  // namespace
}  // namespace editor_test
