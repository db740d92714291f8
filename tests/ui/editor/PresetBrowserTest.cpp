// The preset browser as the presets button and Load Preset open it: selection, deletion,
// closing on clicks elsewhere, and what the window does with the choice.
#include "EditorFixture.h"

#include "platform/os/Os.h"

namespace editor_test {
namespace {

class PresetBrowserTest : public EditorFixture {
 protected:
  TfrmPresets& OpenBrowser() {
    ui.Click(*Editor().btnPresets);
    TfrmPresets* browser = Browser();
    EXPECT_NE(browser, nullptr);
    return *browser;
  }
  std::vector<std::string> Listed(TfrmPresets& browser) { return browser.lstPresets->Items(); }
  std::string Selected(TfrmPresets& browser) {
    const int index = browser.lstPresets->ItemIndex();
    return index < 0 ? "" : browser.lstPresets->Items()[static_cast<size_t>(index)];
  }
  void DeleteSelected(TfrmPresets& browser, const std::string& answer) {
    const gui::Rect item = browser.lstPresets->ItemRect(browser.lstPresets->ItemIndex());
    ui.RightClick(*browser.lstPresets, {item.left + 5, item.top + 5});
    ASSERT_TRUE(ui.ChooseMenuItem("Delete"));
    ASSERT_NE(Message(), nullptr);
    EXPECT_EQ(Message()->Caption(), "Delete Preset");
    Answer(answer);
  }
};

TEST_F(PresetBrowserTest, OpensCentredOverTheWindowAndSelectsTheCurrentPreset) {
  for (const char* name : {"Alpha", "bass", "Chords"}) SavePresetAs(name);
  plugin->SetPresetName("Bass");  // found without regard to case
  TfrmPresets& browser = OpenBrowser();
  EXPECT_EQ(browser.Width(), 630);
  EXPECT_EQ(browser.Height(), 352);
  const gui::Point editor = Editor().ScreenOrigin();
  EXPECT_EQ(browser.ScreenOrigin(), (gui::Point{editor.x + (662 - 630) / 2, editor.y + (256 - 352) / 2}));
  EXPECT_EQ(browser.lblCaption->Caption(), "Load Preset");
  EXPECT_EQ(Listed(browser), (std::vector<std::string>{"Alpha", "bass", "Chords"}));
  EXPECT_EQ(Selected(browser), "bass");
  EXPECT_TRUE(browser.btnOK->Enabled());
  // The buttons sit at the bottom right of the taller browser.
  EXPECT_EQ(browser.btnCancel->Top(), 352 - 26 - 10);
  EXPECT_EQ(browser.btnCancel->Left() + browser.btnCancel->Width(),
            browser.lstPresets->Left() + browser.lstPresets->Width() - 1);
}

TEST_F(PresetBrowserTest, WithoutTheCurrentFileTheFirstIsSelectedAndAnEmptyFolderOffersNothing) {
  TfrmPresets& empty = OpenBrowser();
  EXPECT_TRUE(Listed(empty).empty());
  EXPECT_FALSE(empty.btnOK->Enabled());
  ui.RightClick(*empty.lstPresets, {20, 20});
  ASSERT_NE(ui.OpenMenu(), nullptr);
  EXPECT_FALSE(empty.popMenu_Open->enabled);
  EXPECT_FALSE(empty.popMenu_Delete->enabled);
  EXPECT_TRUE(empty.popMenu_Explorer->enabled);
  ui.Key(gui::Key::Escape);
  ui.Click(*empty.btnCancel);

  SavePresetAs("Keys");
  SavePresetAs("Lead");
  plugin->SetPresetName("Gone");
  EXPECT_EQ(Selected(OpenBrowser()), "Keys");
}

TEST_F(PresetBrowserTest, OkLoadsTheChosenPreset) {
  plugin->ScaleMap->SetScaleMap(2, 11);
  SavePresetAs("Keys");
  plugin->ScaleMap->SetScaleMap(2, 0);
  TfrmPresets& browser = OpenBrowser();
  ui.DoubleClick(*browser.lstPresets, {10, 10});
  EXPECT_EQ(ui.TopModal(), nullptr);
  EXPECT_EQ(plugin->ScaleMap->GetScaleMap(2), 11);
  EXPECT_EQ(plugin->PresetName, "Keys");
  EXPECT_EQ(Editor().btnPresets->Caption(), "Keys");
}

TEST_F(PresetBrowserTest, AFileThatIsNoPresetIsReportedAndKeepsTheName) {
  ASSERT_TRUE(os::CreateFolders(plugin->PresetFolder));
  ASSERT_TRUE(os::WriteFileAtomic(PresetPath("Broken"), "not a preset", 12));
  plugin->SetPresetName("Lead");
  plugin->ScaleMap->SetScaleMap(1, 8);
  ui.Click(*OpenBrowser().btnOK);
  ASSERT_NE(Message(), nullptr);
  EXPECT_EQ(Message()->Caption(), "Load Preset");
  EXPECT_EQ(Message()->MessageKind(), TMsgDlgType::Warning);
  EXPECT_EQ(Message()->lblMessage->Caption().rfind("Error loading preset from file.", 0), 0u);
  Answer("OK");
  EXPECT_EQ(plugin->PresetName, "Lead");
  EXPECT_EQ(plugin->ScaleMap->GetScaleMap(1), 8);
}

TEST_F(PresetBrowserTest, DeletingKeepsASelectionInRangeAndAsksFirst) {
  for (const char* name : {"A", "B", "C"}) SavePresetAs(name);
  TfrmPresets& browser = OpenBrowser();
  browser.lstPresets->SetItemIndex(2);
  DeleteSelected(browser, "No");
  EXPECT_EQ(Listed(browser).size(), 3u);

  DeleteSelected(browser, "Yes");  // the last item: the new last one is selected
  EXPECT_EQ(Listed(browser), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(Selected(browser), "B");
  EXPECT_FALSE(os::FileExists(PresetPath("C")));

  browser.lstPresets->SetItemIndex(0);
  DeleteSelected(browser, "Yes");
  EXPECT_EQ(Selected(browser), "B");
  DeleteSelected(browser, "Yes");
  EXPECT_TRUE(Listed(browser).empty());
  EXPECT_FALSE(browser.btnOK->Enabled());
}

TEST_F(PresetBrowserTest, CancelAfterDeletingTheCurrentPresetClearsItsName) {
  SavePresetAs("Keys");
  plugin->SetPresetName("Keys");
  TfrmPresets& browser = OpenBrowser();
  DeleteSelected(browser, "Yes");
  ui.Click(*browser.btnCancel);
  EXPECT_EQ(plugin->PresetName, "");
  EXPECT_EQ(Editor().btnPresets->Caption(), "-");
}

TEST_F(PresetBrowserTest, AClickOutsideClosesItAndAClickOnTheWindowStillActs) {
  TfrmPresets& browser = OpenBrowser();
  // A press outside every window of ours (the host's own window): closed at the next poll.
  ui.MouseDownAt({5, 5});
  ui.Advance(150);
  ui.MouseUpAt({5, 5});
  EXPECT_EQ(Browser(), nullptr);
  (void)browser;

  // A click on the part of the window the browser leaves free closes the browser and then
  // acts on the window: a click on the main panel ends MIDI learn.
  OpenBrowser();
  plugin->SetLearnMode(1);
  ui.Click(*Editor().panMain, {4, 100});
  EXPECT_EQ(Browser(), nullptr);
  EXPECT_EQ(plugin->LearnMode.load(), 0);
}

TEST_F(PresetBrowserTest, DraggingFromInsideToOutsideDoesNotCloseIt) {
  TfrmPresets& browser = OpenBrowser();
  ui.MouseDown(*browser.lstPresets, {10, 10});
  ui.MouseMoveAt({5, 5});
  ui.Advance(300);
  EXPECT_EQ(Browser(), &browser);
  ui.MouseUpAt({5, 5});
  ui.Advance(300);
  EXPECT_EQ(Browser(), &browser);
}

}  // namespace
}  // namespace editor_test
