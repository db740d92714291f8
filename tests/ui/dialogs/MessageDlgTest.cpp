/*
 * Exercises the message dialog on the headless back end. A table of kinds and button sets drives
 * one parameterised test of captions, button order, and the answers that Enter, Escape and each
 * button send to the callback. The other tests cover the caption used when none is given, the
 * window's close request, and centring over the owner, the active form or the screen. They also
 * cover what happens when the owner is closed or freed, blocking of the owner's input, text
 * layout, and one icon per kind. Each test finds the dialog that ShowMessageDlg opened as
 * ui.TopModal().
 */
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "DialogTestSupport.h"
#include "frame/zrMessageDlg.h"
#include "frame/zrMessageIcon.h"
#include "platform/gui/Style.h"

namespace dialogs_test {
namespace {

using gui::ModalResult;

// One row of the table: the dialog's kind and buttons, the captions expected from left to right,
// and the answers expected from Enter and Escape.
struct Combination {
  const char* name;
  TMsgDlgType kind;
  TMsgDlgButtons buttons;
  std::vector<std::string> captions;  // in the order shown
  ModalResult onEnter;
  ModalResult onEscape;  // None: Escape leaves the dialog open
};

// The last row has neither OK nor Yes, so Enter must answer Retry; with no Cancel button, Escape
// is expected to answer nothing.
const Combination kCombinations[] = {
    {"ConfirmationYesNo", TMsgDlgType::Confirmation, mbYes | mbNo, {"Yes", "No"}, ModalResult::Yes, ModalResult::No},
    {"InformationOK", TMsgDlgType::Information, mbOK, {"OK"}, ModalResult::OK, ModalResult::OK},
    {"WarningOK", TMsgDlgType::Warning, mbOK, {"OK"}, ModalResult::OK, ModalResult::OK},
    {"ErrorOKCancel", TMsgDlgType::Error, mbOK | mbCancel, {"OK", "Cancel"}, ModalResult::OK, ModalResult::Cancel},
    {"RetryDefaultsWithoutOKOrYes", TMsgDlgType::Warning, mbAbort | mbRetry | mbIgnore, {"Abort", "Retry", "Ignore"},
     ModalResult::Retry, ModalResult::None},
};

class MessageDlgCombination : public DialogTest, public ::testing::WithParamInterface<Combination> {
 protected:
  // The callback writes into result by reference, so result must outlive the dialog. The message
  // and caption are fixed; only the kind and buttons come from the row.
  TfrmMessageDlg* Show(std::optional<ModalResult>& result) {
    const Combination& c = GetParam();
    ShowMessageDlg(editor.get(), "Delete preset \"Bright\"?", "Delete Preset", c.kind, c.buttons,
                   [&result](ModalResult r) { result = r; });
    // The cast yields nullptr when the top modal form is not a message dialog, so callers assert
    // on it.
    return dynamic_cast<TfrmMessageDlg*>(ui.TopModal());
  }
};

TEST_P(MessageDlgCombination, ShowsItsButtonsAndAnswersEnterEscapeAndClicks) {
  const Combination& c = GetParam();
  std::optional<ModalResult> result;
  TfrmMessageDlg* dlg = Show(result);
  ASSERT_NE(dlg, nullptr);
  EXPECT_FALSE(result.has_value());  // returned at once, nothing answered yet
  EXPECT_EQ(dlg->Caption(), "Delete Preset");
  std::vector<std::string> shown;
  for (gui::Button* b : dlg->Buttons) shown.push_back(b->Caption());
  EXPECT_EQ(shown, c.captions);
  // Each button must start right of the previous one's last pixel. For example, a button at 10
  // with width 75 ends at 84, so the next Left must be at least 85. The buttons then cannot
  // overlap, and their left-to-right order is the order of captions.
  for (std::size_t i = 1; i < dlg->Buttons.size(); ++i)
    EXPECT_GT(dlg->Buttons[i]->Left(), dlg->Buttons[i - 1]->Left() + dlg->Buttons[i - 1]->Width() - 1);

  // Enter closes the dialog and must send the row's onEnter answer.
  ui.Key(gui::Key::Enter);
  EXPECT_EQ(result, c.onEnter);
  EXPECT_EQ(ui.TopModal(), nullptr);

  // Enter closed the first dialog, so a new one is shown for Escape.
  result.reset();
  dlg = Show(result);
  ui.Key(gui::Key::Escape);
  // When Escape answers nothing, the same dialog must still be on top; Close() removes it so the
  // next Show starts with no modal form.
  if (c.onEscape == ModalResult::None) {
    EXPECT_FALSE(result.has_value());
    EXPECT_EQ(ui.TopModal(), dlg);
    dlg->Close();
  } else {
    EXPECT_EQ(result, c.onEscape);
  }

  // Each button gets its own dialog because a click closes it. The expected answer is read from
  // the button's own modal result, so the check is that the callback receives exactly what that
  // button carries.
  for (const std::string& caption : c.captions) {
    result.reset();
    dlg = Show(result);
    ASSERT_NE(dlg, nullptr);
    gui::Control* button = dlg->FindByCaption(caption);
    ASSERT_NE(button, nullptr) << caption;
    const ModalResult expected = static_cast<gui::Button*>(button)->GetModalResult();
    ui.Click(*button);  // the dialog is gone after this
    EXPECT_EQ(result, expected) << caption;
  }
}

// The row's name becomes the test's suffix, so the names in the table must be unique and valid as
// test names.
INSTANTIATE_TEST_SUITE_P(Kinds, MessageDlgCombination, ::testing::ValuesIn(kCombinations),
                         [](const auto& info) { return std::string(info.param.name); });

// An empty caption falls back to the application's title; with no callback given, Enter must still
// close the dialog.
TEST_F(DialogTest, MessageEmptyCaptionShowsTheApplicationTitle) {
  ShowMessageDlg(editor.get(), "Scale not selected.", "", TMsgDlgType::Information, mbOK);
  ASSERT_NE(ui.TopModal(), nullptr);
  EXPECT_EQ(ui.TopModal()->Caption(), "Modara");
  ui.Key(gui::Key::Enter);  // no callback given: closing must still work
  EXPECT_EQ(ui.TopModal(), nullptr);
}

TEST_F(DialogTest, MessageClosingAYesNoQuestionByItsWindowAnswersNo) {
  std::optional<ModalResult> result;
  ShowMessageDlg(editor.get(), "Load the init preset?", "Init", TMsgDlgType::Confirmation, mbYes | mbNo,
                 [&](ModalResult r) { result = r; });
  gui::Form* dlg = ui.TopModal();
  ASSERT_NE(dlg, nullptr);
  ASSERT_NE(dlg->Native(), nullptr);
  // Simulates the window system's close request through the headless window's events; for a Yes/No
  // question this answers No.
  static_cast<gui::HeadlessWindow*>(dlg->Native())->events->OnCloseRequest();  // the window system's close request
  EXPECT_EQ(result, ModalResult::No);
}

TEST_F(DialogTest, MessageIsCentredOverTheFormWithTruncatingDivision) {
  // First learn the dialog's width, then size editors around it so that the difference is
  // even, odd and positive, and odd and negative (where truncation and flooring differ).
  ShowMessageDlg(editor.get(), "Error loading preset.", "Load Preset", TMsgDlgType::Warning, mbOK);
  // The dialog's size is measured first so that the hosts below can be sized relative to it.
  const int dw = ui.TopModal()->Width(), dh = ui.TopModal()->Height();
  ui.TopModal()->Close();
  // A fixed host origin makes the expected screen position exact.
  ui.Backend().SetHostOrigin({230, 170});
  // The host is larger by 200, 101 and -51, so the offset is half of each with truncation: 100, 50
  // and -25. Flooring would give -26 for the last one.
  for (int extra : {200, 101, -51}) {
    auto host = MakeEditor(dw + extra, dh + extra);
    ShowMessageDlg(host.get(), "Error loading preset.", "Load Preset", TMsgDlgType::Warning, mbOK);
    gui::Form* dlg = ui.TopModal();
    ASSERT_NE(dlg, nullptr);
    const gui::Point origin = host->ClientToScreen({0, 0});
    EXPECT_EQ(origin, (gui::Point{230, 170}));
    const int expectedOffset = extra == 200 ? 100 : extra == 101 ? 50 : -25;
    EXPECT_EQ(dlg->Left(), origin.x + expectedOffset) << extra;
    EXPECT_EQ(dlg->Top(), origin.y + expectedOffset) << extra;
    dlg->Close();
  }
}

// No owner is given and the editor is hidden, so the dialog centres on the visible host. The host
// has origin (40,60) and size 500x300, which puts the centre at (290,210); the tolerance of 1
// allows for rounding.
TEST_F(DialogTest, MessageWithoutAFormIsCentredOnTheActiveFormOrTheScreen) {
  ui.Backend().SetHostOrigin({40, 60});
  auto host = MakeEditor(500, 300);
  editor->Hide();
  ShowMessageDlg(nullptr, "Error loading skin.", "Load Skin", TMsgDlgType::Warning, mbOK);
  gui::Form* dlg = ui.TopModal();
  ASSERT_NE(dlg, nullptr);
  EXPECT_NEAR(dlg->Left() + dlg->Width() / 2.0, 40 + 250, 1.0);
  EXPECT_NEAR(dlg->Top() + dlg->Height() / 2.0, 60 + 150, 1.0);
  dlg->Close();

  // With no form visible, the dialog centres on the 1600x900 screen, at (800,450).
  host->Hide();
  ui.Backend().SetScreenSize({1600, 900});
  ShowMessageDlg(nullptr, "Error loading skin.", "Load Skin", TMsgDlgType::Warning, mbOK);
  dlg = ui.TopModal();
  ASSERT_NE(dlg, nullptr);
  EXPECT_NEAR(dlg->Left() + dlg->Width() / 2.0, 800, 1.0);
  EXPECT_NEAR(dlg->Top() + dlg->Height() / 2.0, 450, 1.0);
  dlg->Close();
}

TEST_F(DialogTest, MessageClosingOrFreeingTheOwnerClosesItWithoutTheCallback) {
  // Both closing and destroying the owner are tried. Pump lets the close take effect, and the
  // callback must never run.
  for (bool free : {false, true}) {
    auto host = MakeEditor(400, 300);
    bool ran = false;
    ShowMessageDlg(host.get(), "Delete preset?", "Delete Preset", TMsgDlgType::Confirmation, mbYes | mbNo,
                   [&](ModalResult) { ran = true; });
    ASSERT_NE(ui.TopModal(), nullptr);
    if (free)
      host.reset();
    else
      host->Close();
    ui.Pump();
    EXPECT_EQ(ui.TopModal(), nullptr);
    EXPECT_FALSE(ran);
  }
}

// While the dialog is open, a click on its owner is not delivered; once Enter closes the dialog,
// the same click reaches the owner.
TEST_F(DialogTest, MessageOwnerTakesNoInputWhileTheDialogIsOpen) {
  bool ownerClicked = false;
  editor->OnClick = [&](gui::Control&) { ownerClicked = true; };
  ShowMessageDlg(editor.get(), "Scale not selected.", "Apply", TMsgDlgType::Information, mbOK);
  ui.Click(*editor, {5, 5});
  EXPECT_FALSE(ownerClicked);
  ASSERT_NE(ui.TopModal(), nullptr);
  ui.Key(gui::Key::Enter);
  ui.Click(*editor, {5, 5});
  EXPECT_TRUE(ownerClicked);
}

TEST_F(DialogTest, MessageLineBreaksGiveLinesAndTheButtonsStayBelowTheText) {
  // Two CR LF pairs give a blank line between the sentence and the path, so the label must hold at
  // least three lines.
  const std::string msg = "Error loading preset.\r\n\r\n\"/home/user/Presets/Bright.quillarkp\"";
  ShowMessageDlg(editor.get(), msg, "Load Preset", TMsgDlgType::Warning, mbOK);
  auto* dlg = dynamic_cast<TfrmMessageDlg*>(ui.TopModal());
  ASSERT_NE(dlg, nullptr);
  const gui::Rect text = dlg->lblMessage->BoundsRect();
  EXPECT_GE(text.Height(), 3 * gui::LineHeight(dlg->lblMessage->GetFont()));
  const gui::Rect ok = dlg->Buttons.at(0)->BoundsRect();
  // The button must lie below the text and inside the dialog.
  EXPECT_GE(ok.top, text.bottom);
  EXPECT_LE(ok.bottom, dlg->Height());
  EXPECT_LE(text.right, dlg->Width());
  // A long sentence wraps rather than making the dialog run off the screen.
  dlg->Close();
  std::string longText;
  // 60 copies of "word " make 300 characters with blanks, which must wrap into at least three
  // lines while the dialog stays under 600 pixels wide.
  for (int i = 0; i < 60; ++i) longText += "word ";
  ShowMessageDlg(editor.get(), longText, "About", TMsgDlgType::Information, mbOK);
  dlg = dynamic_cast<TfrmMessageDlg*>(ui.TopModal());
  ASSERT_NE(dlg, nullptr);
  EXPECT_LT(dlg->Width(), 600);
  EXPECT_GE(dlg->lblMessage->Height(), 3 * gui::LineHeight(dlg->lblMessage->GetFont()));
  dlg->Close();

  // A path has no blanks to wrap at: the dialog grows to show it whole.
  const std::string path = "\"" + std::string(90, 'p') + ".quillarkp\"";
  ShowMessageDlg(editor.get(), "Error opening file.\r\n\r\n" + path, "Open User Guide", TMsgDlgType::Information, mbOK);
  dlg = dynamic_cast<TfrmMessageDlg*>(ui.TopModal());
  ASSERT_NE(dlg, nullptr);
  EXPECT_GE(dlg->lblMessage->Width(), gui::MeasureText(dlg->lblMessage->GetFont(), path).width);
  EXPECT_LE(dlg->lblMessage->BoundsRect().right, dlg->Width());
  dlg->Close();
}

// Pixels of the icon's place in a freshly rendered dialog of each kind.
TEST_F(DialogTest, MessageEachKindShowsItsOwnIcon) {
  // Each of the four kinds is rendered, and its icon's place is cropped from the image.
  const TMsgDlgType kinds[] = {TMsgDlgType::Warning, TMsgDlgType::Error, TMsgDlgType::Information,
                               TMsgDlgType::Confirmation};
  std::vector<gui::Image> icons;
  gui::Rect iconPlace;
  for (TMsgDlgType kind : kinds) {
    ShowMessageDlg(editor.get(), "Message", "Caption", kind, mbOK);
    auto* dlg = dynamic_cast<TfrmMessageDlg*>(ui.TopModal());
    ASSERT_NE(dlg, nullptr);
    ASSERT_NE(dlg->imgIcon, nullptr);
    iconPlace = dlg->imgIcon->BoundsRect();
    const gui::Image all = ui.Render(*dlg);
    const gui::Image icon = all.Crop(iconPlace);
    ASSERT_EQ(icon.Width(), kMessageIconSize);
    // Most of the icon is drawn, not the dialog's background.
    const gui::Color background = all.At(1, 1);
    int drawn = 0;
    for (int y = 0; y < icon.Height(); ++y)
      for (int x = 0; x < icon.Width(); ++x) drawn += icon.At(x, y) != background;
    EXPECT_GT(drawn, kMessageIconSize * kMessageIconSize / 3);
    icons.push_back(icon);
    dlg->Close();
  }
  // Every pair among the four icons, six pairs in all, must differ in more than 40 pixels, so no
  // two kinds share an icon.
  for (std::size_t a = 0; a < icons.size(); ++a) {
    for (std::size_t b = a + 1; b < icons.size(); ++b) {
      int differing = 0;
      for (int y = 0; y < kMessageIconSize; ++y)
        for (int x = 0; x < kMessageIconSize; ++x) differing += icons[a].At(x, y) != icons[b].At(x, y);
      EXPECT_GT(differing, 40) << "kinds " << a << " and " << b;
    }
  }
  // The icons are written into the temporary data folder, and each write must succeed.
  for (std::size_t i = 0; i < icons.size(); ++i)
    EXPECT_TRUE(gui::WritePng(icons[i], data.Path() + "icon" + std::to_string(i) + ".png"));

  // A custom message has no icon: its text starts at the margin.
  ShowMessageDlg(editor.get(), "Message", "Caption", TMsgDlgType::Custom, mbOK);
  auto* custom = dynamic_cast<TfrmMessageDlg*>(ui.TopModal());
  ASSERT_NE(custom, nullptr);
  EXPECT_EQ(custom->imgIcon, nullptr);
  // iconPlace still holds the place from the last kind rendered; a custom message's text must
  // begin left of that place's right edge.
  EXPECT_LT(custom->lblMessage->Left(), iconPlace.right);
  custom->Close();
}

}  // namespace
}  // namespace dialogs_test
