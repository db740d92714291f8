// The preset browser as the presets button and Load Preset open it: selection, deletion,
// closing on clicks elsewhere, and what the window does with the choice.
#include "EditorFixture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "platform/gui/Style.h"
#include "platform/gui/TextFit.h"
#include "platform/gui/headless/HeadlessBackend.h"
#include "platform/os/Os.h"
#include "support/PathFirst.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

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
  // A preset file under exactly this file name (any case, any extension case), holding the
  // current state with the map's entry 2 sent to `target`.
  void WritePresetFile(const std::string& fileName, int target) {
    const int before = plugin->ScaleMap->GetScaleMap(2);
    plugin->ScaleMap->SetScaleMap(2, target);
    std::vector<uint8_t> chunk;
    ASSERT_TRUE(plugin->SaveToChunk(chunk, nullptr));
    plugin->ScaleMap->SetScaleMap(2, before);
    ASSERT_TRUE(os::CreateFolders(plugin->PresetFolder));
    ASSERT_TRUE(os::WriteFileAtomic(plugin->PresetFolder + fileName, chunk.data(), chunk.size()));
  }
  // Opens the context menu on the item at a point of the list.
  gui::MenuWindow* ContextMenuAt(TfrmPresets& browser, gui::Point local) {
    ui.RightClick(*browser.lstPresets, local);
    return ui.OpenMenu();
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

// The browser floats over the editor without a frame: the window it asks for is borderless,
// so its outer size is the size the editor gives it.
TEST_F(PresetBrowserTest, ItsWindowHasNoCaptionAndNoFrame) {
  TfrmPresets& browser = OpenBrowser();
  auto* window = static_cast<gui::HeadlessWindow*>(browser.Native());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->kind, gui::WindowKind::Dialog);
  EXPECT_TRUE(window->borderless);
  EXPECT_EQ(window->bounds.Width(), 630);
  EXPECT_EQ(window->bounds.Height(), 352);
}

// Only whole columns show; when the presets need more, a scroll bar below them moves the
// columns, and the selection moves into view wherever it goes.
TEST_F(PresetBrowserTest, MorePresetsThanColumnsScrollWholeColumnsIntoView) {
  ASSERT_TRUE(os::CreateFolders(plugin->PresetFolder));
  for (int i = 0; i < 80; ++i) {
    const std::string name = "Preset " + std::string(i < 10 ? "0" : "") + std::to_string(i);
    ASSERT_TRUE(os::WriteFileAtomic(PresetPath(name), "x", 1));
  }
  TfrmPresets& browser = OpenBrowser();
  gui::ListBox& list = *browser.lstPresets;
  ASSERT_EQ(list.Items().size(), 80u);
  const gui::Rect bar = list.ScrollBarRect();
  ASSERT_FALSE(bar.Empty());
  EXPECT_EQ(bar.bottom, list.Height() - 1);
  const int rows = list.RowsPerColumn();
  EXPECT_EQ(rows, (list.Height() - 2 - bar.Height()) / list.ItemHeight());
  const int columnsNeeded = (80 + rows - 1) / rows;
  const int lastFirst = (columnsNeeded - 3) * rows;  // the top item when the last column shows

  // Every item shown lies whole inside the list, above the bar: three columns from the top
  // item on. The selection, once moved, is among them; scrolling alone leaves it where it is.
  auto expectWholeItems = [&](bool selectionMoved) {
    int shown = 0;
    for (int i = 0; i < 80; ++i) {
      const gui::Rect r = list.ItemRect(i);
      if (r.Empty()) continue;
      ++shown;
      EXPECT_GE(r.left, 1) << i;
      EXPECT_LE(r.right, list.Width() - 1) << i;
      EXPECT_LE(r.bottom, bar.top) << i;
    }
    EXPECT_EQ(shown, std::min(3 * rows, 80 - list.TopIndex()));
    if (selectionMoved) {
      EXPECT_FALSE(list.ItemRect(list.ItemIndex()).Empty()) << "selection " << list.ItemIndex();
    }
  };
  const gui::Point rightArrow{bar.right - 8, (bar.top + bar.bottom) / 2};
  const gui::Point leftArrow{bar.left + 8, (bar.top + bar.bottom) / 2};
  const gui::Point trackEnd{bar.right - 20, (bar.top + bar.bottom) / 2};
  struct Case {
    const char* what;
    std::function<void()> act;
    int top;       // the first item shown afterwards
    int selected;  // the selection afterwards
    bool byKeys;   // the selection moved
  };
  const Case cases[] = {
      {"wheel towards the user", [&] { ui.Wheel(list, -120); }, rows, 0, false},
      {"wheel away", [&] { ui.Wheel(list, -240); ui.Wheel(list, 120); }, rows, 0, false},
      {"right arrow", [&] { ui.Click(list, rightArrow); }, rows, 0, false},
      {"right then left arrow", [&] { ui.Click(list, rightArrow); ui.Click(list, leftArrow); }, 0, 0, false},
      {"track after the thumb: a page", [&] { ui.Click(list, trackEnd); }, 3 * rows, 0, false},
      {"thumb dragged to the end",
       [&] {
         const gui::Point thumb{bar.left + 17 + 5, (bar.top + bar.bottom) / 2};
         ui.MouseDown(list, thumb);
         ui.MouseMove(list, {bar.right + 40, thumb.y}, gui::ssLeft);
         ui.MouseUp(list, {bar.right + 40, thumb.y});
       },
       lastFirst, 0, false},
      {"End key", [&] { ui.Key(gui::Key::End); }, lastFirst, 79, true},
      {"Right key into the third column", [&] { ui.Key(gui::Key::Right); ui.Key(gui::Key::Right); }, 0, 2 * rows, true},
      {"Right key into the fourth column",
       [&] { for (int i = 0; i < 3; ++i) ui.Key(gui::Key::Right); }, rows, 3 * rows, true},
      {"End, then Home", [&] { ui.Key(gui::Key::End); ui.Key(gui::Key::Home); }, 0, 0, true},
      {"scrolled away, then Down", [&] { ui.Wheel(list, -240); ui.Key(gui::Key::Down); }, 0, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    list.SetItemIndex(0);
    list.SetTopIndex(0);
    ASSERT_EQ(list.TopIndex(), 0);
    c.act();
    EXPECT_EQ(list.TopIndex(), c.top);
    EXPECT_EQ(list.ItemIndex(), c.selected);
    expectWholeItems(c.byKeys);
    EXPECT_EQ(Browser(), &browser);  // a press on the bar neither closes nor opens anything
  }
  // A double click on the scroll bar only scrolls; it chooses no preset.
  list.SetTopIndex(0);
  ui.DoubleClick(list, rightArrow);
  EXPECT_EQ(Browser(), &browser);
  EXPECT_EQ(list.TopIndex(), 2 * rows);
}

// 39 presets fill the three columns of the browser exactly: no scroll bar, and nothing is
// drawn in the sliver of pixels left over at the list's right edge.
TEST_F(PresetBrowserTest, PresetsThatFitTheColumnsNeedNoScrollBar) {
  ASSERT_TRUE(os::CreateFolders(plugin->PresetFolder));
  TfrmPresets* browser = &OpenBrowser();
  const int fit = 3 * browser->lstPresets->RowsPerColumn();
  ui.Click(*browser->btnCancel);
  for (int i = 0; i <= fit; ++i) {
    const std::string name = "P" + std::string(i < 10 ? "0" : "") + std::to_string(i);
    ASSERT_TRUE(os::WriteFileAtomic(PresetPath(name), "x", 1));
    if (i + 1 < fit) continue;
    SCOPED_TRACE(i + 1);
    browser = &OpenBrowser();
    gui::ListBox& list = *browser->lstPresets;
    EXPECT_EQ(list.ScrollBarVisible(), i + 1 > fit);
    ui.Key(gui::Key::End);
    const gui::Rect last = list.ItemRect(i);
    ASSERT_FALSE(last.Empty());
    EXPECT_LE(last.right, list.Width() - 1);
    ui.Click(*browser->btnCancel);
  }
}

// A name too wide for its column is drawn as FitText gives it: cut at a character and
// ended with "…", not cut through a letter at the column's edge.
TEST_F(PresetBrowserTest, ANameWiderThanItsColumnEndsInAnEllipsis) {
  const std::string name = "A rather long preset name that is cut \xE2\x99\xAF\xE2\x99\xAF";
  SavePresetAs("Alpha");
  SavePresetAs(name);
  plugin->SetPresetName("Alpha");
  TfrmPresets& browser = OpenBrowser();
  gui::ListBox& list = *browser.lstPresets;
  const auto found = std::find(list.Items().begin(), list.Items().end(), name);
  ASSERT_NE(found, list.Items().end());
  const int index = static_cast<int>(found - list.Items().begin());
  ASSERT_NE(list.ItemIndex(), index);  // drawn in the normal colours
  const gui::Rect item = list.ItemRect(index);
  const gui::Point at = list.FormPos();
  const gui::Image shown = ui.Render(browser);

  // The same item drawn by hand, the name fitted to the room inside its margins of 4.
  gui::Image expected(item.Width(), item.Height());
  gui::Canvas canvas(expected);
  const gui::Rect local{0, 0, item.Width(), item.Height()};
  canvas.FillRect(local, gui::GetStyleColor(gui::scListBox));
  const gui::Rect inner{4, 0, item.Width() - 4, item.Height()};
  const std::string fitted = gui::FitText(list.GetFont(), name, inner.Width());
  ASSERT_NE(fitted, name);
  canvas.PushClip(inner);
  canvas.DrawTextInRect(list.GetFont(), gui::GetStyleFontColor(gui::sfListItemTextNormal), inner, fitted,
                        gui::HAlign::Left, gui::VAlign::Center);
  canvas.PopClip();
  int differing = 0;
  for (int y = 0; y < item.Height(); ++y)
    for (int x = 0; x < item.Width(); ++x)
      if (shown.RawAt(at.x + item.left + x, at.y + item.top + y) != expected.RawAt(x, y)) ++differing;
  EXPECT_EQ(differing, 0);
}

// Its own context menu counts as inside the browser, also where it reaches beyond it: a
// press held on its item there does not close the browser, and the command runs.
TEST_F(PresetBrowserTest, ItsOwnMenuBeyondItsEdgeCountsAsInside) {
  SavePresetAs("Keys");
  TfrmPresets& browser = OpenBrowser();
  gui::MenuWindow* menu = ContextMenuAt(browser, {browser.lstPresets->Width() - 4, 10});
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(browser.lstPresets->ItemIndex(), 0);
  const gui::Rect item = menu->ItemRect(browser.popMenu_Delete);
  ASSERT_FALSE(item.Empty());
  const gui::Point local{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
  const gui::Point origin = browser.ScreenOrigin();
  ASSERT_FALSE(gui::Rect::XYWH(origin.x, origin.y, browser.Width(), browser.Height())
                   .Contains(menu->ClientToScreen(local)));
  ui.MouseMove(*menu, local);
  ui.MouseDown(*menu, local);
  ui.Advance(250);  // the outside-click poll runs while the button is held
  ASSERT_EQ(Browser(), &browser);
  ui.MouseUp(*menu, local);
  ASSERT_NE(Message(), nullptr);
  EXPECT_EQ(Message()->Caption(), "Delete Preset");
  Answer("Yes");
  EXPECT_EQ(Browser(), &browser);
  EXPECT_FALSE(os::FileExists(PresetPath("Keys")));
}

// Files are found as they are named: the exact title first, then one equal ignoring case,
// whatever the case of the extension; names that begin with a dot are listed. (Wine gives
// Unix dot files the hidden attribute, which Windows itself does not; so only Linux lists
// ".drums" here.)
TEST_F(PresetBrowserTest, FilesAreListedSelectedAndOpenedByTheirRealNames) {
  struct Case {
    const char* current;
    const char* selected;
    int target;  // what the opened file sends entry 2 to
  };
  std::vector<Case> cases = {{"Keys", "Keys", 7}, {"keys", "Keys", 7}};
  WritePresetFile("Keys.QUILLARKP", 7);
#ifndef _WIN32
  WritePresetFile(".drums.quillarkp", 9);
  cases.push_back({".drums", ".drums", 9});
#endif
  TfrmPresets& browser = OpenBrowser();
  const std::vector<std::string> listed = Listed(browser);
  for (const Case& c : cases) EXPECT_NE(std::find(listed.begin(), listed.end(), c.selected), listed.end());
  ui.Click(*browser.btnCancel);

  for (const Case& c : cases) {
    SCOPED_TRACE(c.current);
    plugin->SetPresetName(c.current);
    plugin->ScaleMap->SetScaleMap(2, 2);
    TfrmPresets& shown = OpenBrowser();
    EXPECT_EQ(Selected(shown), c.selected);
    ui.Click(*shown.btnOK);
    ASSERT_EQ(Message(), nullptr);
    EXPECT_EQ(plugin->ScaleMap->GetScaleMap(2), c.target);
    EXPECT_EQ(plugin->PresetName, c.selected);
  }
}

// Cancel keeps the current preset's name when its file is there under another case.
TEST_F(PresetBrowserTest, CancelKeepsANameWhoseFileDiffersInCase) {
  WritePresetFile("Keys.QUILLARKP", 7);
  plugin->SetPresetName("keys");
  ui.Click(*OpenBrowser().btnCancel);
  EXPECT_EQ(plugin->PresetName, "keys");
}

#ifndef _WIN32
// Where the file system tells "bass" from "Bass", the current preset selects its own file,
// and Open and Delete act on the file selected.
TEST_F(PresetBrowserTest, NamesThatDifferOnlyInCaseAreToldApart) {
  WritePresetFile("bass.quillarkp", 5);
  WritePresetFile("Bass.quillarkp", 8);
  plugin->SetPresetName("x");
  const std::vector<std::string> listed = Listed(OpenBrowser());
  ASSERT_EQ(listed.size(), 2u);
  ui.Click(*Browser()->btnCancel);
  // The one listed second, so that a match ignoring case would find the other.
  const std::string second = listed[1];
  plugin->SetPresetName(second);
  TfrmPresets& browser = OpenBrowser();
  EXPECT_EQ(browser.lstPresets->ItemIndex(), 1);
  ui.Click(*browser.btnOK);
  EXPECT_EQ(plugin->ScaleMap->GetScaleMap(2), second == "Bass" ? 8 : 5);

  TfrmPresets& again = OpenBrowser();
  DeleteSelected(again, "Yes");
  EXPECT_EQ(Listed(again), (std::vector<std::string>{listed[0]}));
}
#endif

// The folder command names the file manager of the system; a folder that cannot be shown
// is reported, titled with the command's caption.
TEST_F(PresetBrowserTest, AFolderThatCannotBeShownIsReported) {
  // A data folder below a regular file can never be created.
  ASSERT_TRUE(os::WriteFileAtomic(data.Path() + "file", "x", 1));
  plugin->PresetFolder = data.Path() + "file" + os::PathSeparator + "Presets" + os::PathSeparator;
  TfrmPresets& browser = OpenBrowser();
#ifdef _WIN32
  EXPECT_EQ(browser.popMenu_Explorer->caption, "Show in Explorer");
#else
  EXPECT_EQ(browser.popMenu_Explorer->caption, "Show in File Manager");
#endif
  ASSERT_NE(ContextMenuAt(browser, {20, 20}), nullptr);
  ASSERT_TRUE(ui.ChooseMenuItem(browser.popMenu_Explorer->caption));
  ASSERT_NE(Message(), nullptr);
  EXPECT_EQ(Message()->Caption(), browser.popMenu_Explorer->caption);
  EXPECT_EQ(Message()->MessageKind(), TMsgDlgType::Information);
  EXPECT_EQ(Message()->lblMessage->Caption(), "Error opening folder.\n\n\"" + plugin->PresetFolder + "\"");
  Answer("OK");
  EXPECT_EQ(Browser(), &browser);
}

#ifndef _WIN32
// On Linux the folder opener (xdg-open, given the folder as its one argument) reports
// through its exit status. The browser never waits for it: it asks at the next ticks, for a
// few seconds, and a failure gets the same message.
TEST_F(PresetBrowserTest, TheFolderOpenersExitStatusIsCollectedAtLaterTicks) {
  const std::string bin = data.Path() + "bin";
  const std::string record = data.Path() + "opened";
  ASSERT_TRUE(os::CreateFolders(bin));
  // The stand-in comes first on PATH for this test only.
  testing_support::PathFirst path(bin);
  struct Case {
    int exitStatus;
    bool reported;
  };
  for (const Case& c : {Case{3, true}, Case{0, false}}) {
    SCOPED_TRACE(c.exitStatus);
    std::remove(record.c_str());
    // It answers only after a while, as a file manager starting up does.
    const std::string script = "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" + record + "'\nsleep 0.3\nexit " +
                               std::to_string(c.exitStatus) + "\n";
    ASSERT_TRUE(os::WriteFileAtomic(bin + "/xdg-open", script.data(), script.size()));
    ASSERT_EQ(chmod((bin + "/xdg-open").c_str(), 0755), 0);

    TfrmPresets& browser = OpenBrowser();
    ASSERT_NE(ContextMenuAt(browser, {20, 20}), nullptr);
    ASSERT_TRUE(ui.ChooseMenuItem("Show in File Manager"));
    EXPECT_EQ(Message(), nullptr);  // not waited for
    // Real time for the program, virtual time for the browser's ticks, side by side, until
    // the message comes or the program has had a second to end since it started.
    int sinceStarted = 0;
    for (int i = 0; i < 600 && !Message() && sinceStarted < 100; ++i) {
      usleep(10000);
      ui.Advance(10);
      if (os::FileExists(record)) ++sinceStarted;
    }
    EXPECT_EQ(ReadText(record), "1|" + plugin->PresetFolder);
    EXPECT_EQ(Message() != nullptr, c.reported);
    if (Message()) {
      EXPECT_EQ(Message()->Caption(), "Show in File Manager");
      EXPECT_EQ(Message()->lblMessage->Caption(), "Error opening folder.\n\n\"" + plugin->PresetFolder + "\"");
      Answer("OK");
    }
    ASSERT_EQ(Browser(), &browser);
    ui.Click(*browser.btnCancel);
  }
}
#endif

}  // namespace
}  // namespace editor_test
