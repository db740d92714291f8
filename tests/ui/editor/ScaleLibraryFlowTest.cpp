// The scale library as the window meets it: "Scales.txt" written once and then only read,
// the scale menu built from its lines, the stored scale found again when the window opens,
// and the menus' check marks.
#include "EditorFlow.h"

#include "platform/os/Os.h"

namespace editor_test {
namespace {

using Captions = std::vector<std::string>;

// The file's text from lines, each ended by CR LF.
std::string CrLfLines(const Captions& lines) {
  // Appends CR LF after every line, the last included, so {"a", "b"} gives "a\r\nb\r\n" and an
  // empty list gives "".
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

const Captions kDefaultLines = {
    "Major;0,2,4,5,7,9,11",         "Minor;0,2,3,5,7,8,10",           "Harmonic Minor;0,2,3,5,7,8,11",
    "Melodic Minor;0,2,3,5,7,9,11", "Major Pentatonic;0,2,4,7,9",     "Minor Pentatonic;0,3,5,7,10",
    "Blues;0,3,5,6,7,10",           "-",                              "Dorian;0,2,3,5,7,9,10",
    "Locrian;0,1,3,5,6,8,10",       "Lydian;0,2,4,6,7,9,11",          "Mixolydian;0,2,4,5,7,9,10",
    "Phrygian;0,1,3,5,7,8,10",      "-",                              "Augmented;0,3,4,7,8,11",
    "Balinese;0,1,3,7,8",           "Bebop Major;0,2,4,5,7,8,9,11",   "Bebop Minor;0,2,3,4,5,7,9,10",
    "Diminished;0,2,3,5,6,8,9,11",  "Egyptian;0,2,5,7,10",            "Hungarian Major;0,3,4,6,7,9,10",
    "Hungarian Minor;0,2,3,6,7,8,11", "Persian;0,1,4,5,6,8,11",       "Whole Tone;0,2,4,6,8,10"};

// Blank lines, a group with a separator inside, a ">" outside any group.
const Captions kGroupedLines = {
    "",                               // 0
    ">Jazz",                          // 1
    "Bebop Major;0,2,4,5,7,8,9,11",   // 2
    "   ",                            // 3
    "-",                              // 4
    "Bebop Minor;0,2,3,4,5,7,9,10",   // 5
    ">",                              // 6
    "Blues;0,3,5,6,7,10",             // 7
    ">",                              // 8
    "Major;0,2,4,5,7,9,11",           // 9
};

class ScaleLibraryFlowTest : public EditorFlow {
 protected:
  // The file name is appended to DataFolder as it stands, with no separator added.
  std::string ScalesPath() { return plugin->DataFolder + "Scales.txt"; }
  // Closes the window, puts this text in "Scales.txt" and opens the window again.
  void ReopenWithFile(const std::string& text) {
    // The window is closed before the file is replaced, so the next Open reads the new text. A
    // failed ASSERT here returns only from this helper, and the calling test goes on.
    Close();
    ASSERT_TRUE(os::WriteFileAtomic(ScalesPath(), text.data(), text.size()));
    ASSERT_TRUE(Open());
  }
  // The captions of the open menu's shown items that carry a check mark.
  Captions CheckedItems() {
    Captions checked;
    // Gives an empty list when no menu is open. Only the open level's own items are checked, not
    // those of its submenus.
    gui::MenuWindow* menu = ui.OpenMenu();
    if (!menu) return checked;
    for (const auto& item : menu->Level().Items())
      if (item->checked && !menu->ItemRect(item.get()).Empty()) checked.push_back(item->caption);
    return checked;
  }
  // Presses Escape until no menu is left open, which closes any open submenus as well as the
  // drop-down.
  void CloseMenus() {
    while (ui.OpenMenu()) ui.Key(gui::Key::Escape);
  }
  // Every scale item of the menu tree as "caption@tag", groups as "caption>" and their
  // items indented by ". ", separators as "-".
  Captions MenuTree(const gui::MenuItem& level, const std::string& indent = "") {
    // Walks the menu tree depth first. For the grouped file, ">Jazz" becomes "Jazz>" followed by
    // ". Bebop Major@2", so the tag shows the item's line in the file.
    Captions tree;
    for (const auto& item : level.Items()) {
      if (item->separator)
        tree.push_back(indent + "-");
      else if (item->IsSubmenu()) {
        tree.push_back(indent + item->caption + ">");
        for (const auto& line : MenuTree(*item, indent + ". ")) tree.push_back(line);
      } else {
        tree.push_back(indent + item->caption + "@" + std::to_string(item->tag));
      }
    }
    return tree;
  }
};

TEST_F(ScaleLibraryFlowTest, FirstOpenWritesTheDefaultLibraryAndTheMenuShowsItFlat) {
  Close();
  // With "Scales.txt" deleted while the window is closed, the next Open has to create the file.
  ASSERT_TRUE(os::DeleteFile(ScalesPath()));
  ASSERT_TRUE(Open());
  // The comparison is byte for byte, so every line must be ended by CR LF.
  EXPECT_EQ(ReadText(ScalesPath()), CrLfLines(kDefaultLines));

  Captions expected;
  for (size_t i = 0; i < kDefaultLines.size(); ++i) {
    const std::string& line = kDefaultLines[i];
    // The index i counts separator lines too, so "Dorian" follows the first "-" (index 7) and is
    // tagged 8.
    expected.push_back(line == "-" ? "-" : line.substr(0, line.find(';')) + "@" + std::to_string(i));
  }
  // Reads the drop-down's item tree directly, without opening the menu.
  EXPECT_EQ(MenuTree(Editor().ddmScale->Items()), expected);
  ui.Click(*Editor().btnScale);
  EXPECT_EQ(ShownItems(), (Captions{"Major", "Minor", "Harmonic Minor", "Melodic Minor", "Major Pentatonic",
                                    "Minor Pentatonic", "Blues", "-", "Dorian", "Locrian", "Lydian", "Mixolydian",
                                    "Phrygian", "-", "Augmented", "Balinese", "Bebop Major", "Bebop Minor",
                                    "Diminished", "Egyptian", "Hungarian Major", "Hungarian Minor", "Persian",
                                    "Whole Tone"}));
}

TEST_F(ScaleLibraryFlowTest, AnExistingFileIsNeverRewritten) {
  const std::string mine = "Mine;0,5\n";  // LF only, and no default line
  ReopenWithFile(mine);
  // The stored scale is not in this file and there is no "Major" line, so the first line is
  // selected.
  EXPECT_EQ(ShownScale(), "Mine");  // no "Major": the first line
  ApplyScale("Mine", "C", false);
  Close();
  ASSERT_TRUE(Open());
  // Even after a scale is applied and the window is reopened, the LF-only text is not replaced by
  // the default library.
  EXPECT_EQ(ReadText(ScalesPath()), mine);
  ui.Click(*Editor().btnScale);
  EXPECT_EQ(ShownItems(), Captions{"Mine"});
}

TEST_F(ScaleLibraryFlowTest, AnEmptyFileGivesAnEmptyMenuAndApplySaysNoScaleIsSelected) {
  ReopenWithFile("");
  // An empty file stays empty; it is not refilled with the defaults.
  EXPECT_EQ(ReadText(ScalesPath()), "");
  EXPECT_EQ(ShownScale(), "");
  ui.Click(*Editor().btnScale);
  EXPECT_TRUE(ShownItems().empty());
  CloseMenus();

  const Entries before = Map();
  const size_t notices = host.automated.size();
  ui.Click(*Editor().btnApply);
  TfrmMessageDlg* message = Message();
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->Caption(), "Apply");
  EXPECT_EQ(message->lblMessage->Caption(), "Scale not selected.");
  EXPECT_EQ(message->MessageKind(), TMsgDlgType::Information);
  ASSERT_EQ(message->Buttons.size(), 1u);
  EXPECT_EQ(message->Buttons[0]->Caption(), "OK");
  Answer("OK");
  EXPECT_EQ(ui.TopModal(), nullptr);
  EXPECT_EQ(Map(), before);
  EXPECT_EQ(host.automated.size(), notices);
}

TEST_F(ScaleLibraryFlowTest, GroupsSeparatorsAndBlankLinesKeepTheFilesLineNumbers) {
  ReopenWithFile(CrLfLines(kGroupedLines));
  EXPECT_EQ(MenuTree(Editor().ddmScale->Items()),
            (Captions{"Jazz>", ". Bebop Major@2", ". -", ". Bebop Minor@5", "Blues@7", "Major@9"}));
  ui.Click(*Editor().btnScale);
  EXPECT_EQ(ShownItems(), (Captions{"Jazz", "Blues", "Major"}));
  ASSERT_TRUE(ui.ChooseMenuItem("Jazz"));
  EXPECT_EQ(ShownItems(), (Captions{"Bebop Major", "-", "Bebop Minor"}));
  ASSERT_TRUE(ui.ChooseMenuItem("Bebop Minor"));
  EXPECT_EQ(ShownScale(), "Bebop Minor");

  // Applied from its own line (5), not from its place in the menu.
  ChooseTonic("C");
  SetEasyMode(true);
  Apply("Yes");
  const Entries expected{0, 2, 3, -1, 4, 5, -1, 7, -1, 9, -1, 10};
  EXPECT_EQ(Map(), expected);
  EXPECT_EQ(ShownLabels(), LabelsOf(expected));
  EXPECT_EQ(plugin->ScaleMap->ScaleName, "Bebop Minor");
}

TEST_F(ScaleLibraryFlowTest, TheCheckMarksFollowTheSelectedScaleItsGroupAndTheTonic) {
  ReopenWithFile(CrLfLines(kGroupedLines));
  ui.Click(*Editor().btnScale);
  EXPECT_EQ(CheckedItems(), Captions{"Major"});
  ASSERT_TRUE(ui.ChooseMenuItem("Jazz"));
  // None of Jazz's items is checked, because the selected scale is outside the group.
  EXPECT_TRUE(CheckedItems().empty());
  ASSERT_TRUE(ui.ChooseMenuItem("Bebop Minor"));

  ui.Click(*Editor().btnScale);
  // After Bebop Minor is chosen, its group Jazz carries the check mark at the top level.
  EXPECT_EQ(CheckedItems(), Captions{"Jazz"});
  ASSERT_TRUE(ui.ChooseMenuItem("Jazz"));
  EXPECT_EQ(CheckedItems(), Captions{"Bebop Minor"});
  CloseMenus();

  ChooseScale({"Blues"});
  ui.Click(*Editor().btnScale);
  EXPECT_EQ(CheckedItems(), Captions{"Blues"});
  CloseMenus();

  ui.Click(*Editor().btnTonic);
  // The tonic drop-down checks only the current tonic.
  EXPECT_EQ(CheckedItems(), Captions{"C"});
  ASSERT_TRUE(ui.ChooseMenuItem("G#"));
  EXPECT_EQ(ShownTonic(), "G#");
  ui.Click(*Editor().btnTonic);
  EXPECT_EQ(CheckedItems(), Captions{"G#"});
}

TEST_F(ScaleLibraryFlowTest, TheStoredScaleIsFoundWithoutRegardToCaseOrFallsBack) {
  const std::string defaults = CrLfLines(kDefaultLines);
  const struct {
    std::string file;
    std::string stored;
    int tonic;
    bool easyMode;
    std::string scale, shownTonic;
  } cases[] = {
      {defaults, "major", 4, false, "Major", "E"},
      {defaults, "hungarian MINOR", 9, true, "Hungarian Minor", "A"},
      {defaults, "Gone", 2, false, "Major", "D"},
      {defaults, "", 7, false, "Major", "C"},  // nothing applied yet: Major on C
      {CrLfLines({"Minor;0,2,3,5,7,8,10", "MAJOR;0,2,4,5,7,9,11"}), "Gone", 0, true, "MAJOR", "C"},
      {CrLfLines({"Dorian;0,2,3,5,7,9,10", "Minor;0,2,3,5,7,8,10"}), "Gone", 5, true, "Dorian", "F"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored + " -> " + c.scale);
    // The stored scale, tonic and Easy Mode are set on the plugin's map before reopening, and the
    // window reads them when it opens.
    TScaleMap& map = *plugin->ScaleMap;
    map.ScaleName = c.stored;
    map.Tonic = c.tonic;
    map.EasyMode = c.easyMode;
    ReopenWithFile(c.file);
    // The name is matched without regard to case. When it is not found, the line named Major in
    // any case is taken, even when it is not first ("MAJOR" over "Minor"). When there is no such
    // line, the first line is taken ("Dorian").
    EXPECT_EQ(ShownScale(), c.scale);
    // The tonic comes from its index: 4 gives E, 9 gives A and 5 gives F. With an empty stored
    // name, the tonic shows C whatever the index (7 in that case).
    EXPECT_EQ(ShownTonic(), c.shownTonic);
    EXPECT_EQ(ShownEasyMode(), c.easyMode);
    ui.Click(*Editor().btnScale);
    EXPECT_EQ(CheckedItems(), Captions{c.scale});
    CloseMenus();
  }
}

TEST_F(ScaleLibraryFlowTest, OnlyWholeOffsetsFromZeroToElevenCountAndEachOnce) {
  ReopenWithFile(CrLfLines({"Odd;7,0,4,4,12,x, 3"}));
  EXPECT_EQ(ShownScale(), "Odd");
  ChooseTonic("C");
  SetEasyMode(false);
  Apply("Yes");
  // From "7,0,4,4,12,x, 3" only 0, 3, 4 and 7 count. The second 4 is dropped, 12 is out of range,
  // "x" is not a number, and " 3" with a leading space is accepted. Without Easy Mode, entry i is
  // i when i is in the scale and -1 otherwise.
  const Entries expected{0, -1, -1, 3, 4, -1, -1, 7, -1, -1, -1, -1};
  EXPECT_EQ(Map(), expected);
  EXPECT_EQ(ShownLabels(), LabelsOf(expected));
}

TEST_F(ScaleLibraryFlowTest, AVeryLongNameIsCutSoThatTheAppliedScaleCanBeSaved) {
  // A name of 70000 characters is cut to its first 255, and the menu item, the panel and the saved
  // ScaleName all use the cut name.
  const std::string cut(255, 'L');
  ReopenWithFile(CrLfLines({"Major;0,2,4,5,7,9,11", std::string(70000, 'L') + ";0,4,7"}));
  ChooseScale({cut.c_str()});
  EXPECT_EQ(ShownScale(), cut);
  ChooseTonic("C");
  SetEasyMode(false);
  EXPECT_EQ(Apply("Yes"), "Scale: \"" + cut + "\"\n\nTonic: \"C\"");
  EXPECT_EQ(plugin->ScaleMap->ScaleName, cut);

  void* data = nullptr;
  const auto size = host.Dispatch(vst::effGetChunk, 1, 0, &data);
  ASSERT_GT(size, 0);
  // Copies the chunk's bytes at once, so the state saved here can be sent back later even after
  // other calls.
  std::vector<uint8_t> chunk(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
  Idle();
  EXPECT_EQ(ui.TopModal(), nullptr);  // no "Error saving preset."
  // Saving the chunk left no message waiting for the window.
  EXPECT_TRUE(plugin->Messages.Empty());

  // The saved state brings the map and the selection back.
  ApplyScale("Major", "D", true);
  host.Dispatch(vst::effSetChunk, 1, static_cast<vst::VstIntPtr>(chunk.size()), chunk.data());
  Idle();
  EXPECT_EQ(ui.TopModal(), nullptr);
  // ";0,4,7" on C without Easy Mode maps only keys 0, 4 and 7.
  const Entries triad{0, -1, -1, -1, 4, -1, -1, 7, -1, -1, -1, -1};
  EXPECT_EQ(Map(), triad);
  EXPECT_EQ(plugin->ScaleMap->ScaleName, cut);
  EXPECT_EQ(ShownScale(), cut);
  EXPECT_EQ(ShownTonic(), "C");
}

}  // namespace
}  // namespace editor_test
