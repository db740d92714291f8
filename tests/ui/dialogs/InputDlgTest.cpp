/*
 * Tests the text input dialog opened by InputTextDlg over the editor form from DialogTest. Ask
 * opens it, stores the callback's (ok, text) pair in answer and returns the top modal as a
 * TfrmInputDlg. The tests drive it through the headless session with keys, typing and clicks, then
 * read answer; an empty answer means the callback never ran. They cover layout, enabling of OK,
 * the length limit, centring and closing along with the parent.
 */
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "DialogTestSupport.h"
#include "frame/zrInputDlg.h"
#include "frame/zrInputRoutines.h"

namespace dialogs_test {
namespace {

using Answer = std::optional<std::pair<bool, std::string>>;

class InputTextDlgTest : public DialogTest {
 protected:
  TfrmInputDlg* Ask(const std::string& value, std::size_t maxLength, bool allowEmpty) {
    InputTextDlg(editor.get(), "Save Preset", "Name", value, maxLength, allowEmpty,
                 [this](bool ok, const std::string& v) { answer = std::make_pair(ok, v); });
    // dynamic_cast yields null when the top modal is not this dialog, so callers' ASSERT_NE
    // catches a dialog that failed to open.
    return dynamic_cast<TfrmInputDlg*>(ui.TopModal());
  }
  Answer answer;
};

TEST_F(InputTextDlgTest, LaysItselfOutFromItsClientSize) {
  TfrmInputDlg* dlg = Ask("Bright", 50, true);
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(dlg->Caption(), "Save Preset");
  EXPECT_EQ(dlg->lblPrompt->Caption(), "Name");
  EXPECT_EQ(dlg->Width(), 300);
  EXPECT_EQ(dlg->Height(), 102);
  EXPECT_EQ(dlg->lblPrompt->BoundsRect(), gui::Rect::XYWH(6, 7, 276, 13));
  EXPECT_EQ(dlg->txtValue->BoundsRect(), gui::Rect::XYWH(6, 23, 288, 23));
  EXPECT_EQ(dlg->btnCancel->BoundsRect(), gui::Rect::XYWH(214, 70, 80, 26));
  EXPECT_EQ(dlg->btnOK->BoundsRect(), gui::Rect::XYWH(128, 70, 80, 26));
  EXPECT_EQ(dlg->GetFont(), (gui::Font{"Tahoma", 11, false}));
  EXPECT_EQ(dlg->btnOK->GetFont(), (gui::Font{"Tahoma", 11, false}));
  EXPECT_EQ(dlg->txtValue->GetFont(), (gui::Font{"Segoe UI", 12, false}));
  EXPECT_EQ(dlg->lblPrompt->GetFont(), (gui::Font{"Segoe UI", 12, false}));
  EXPECT_TRUE(dlg->btnOK->IsDefault());
  EXPECT_EQ(dlg->ActiveControl(), dlg->txtValue);

  // Layout follows the client size: field width is width - 12, Cancel left is width - 86, OK left
  // is Cancel left - 86 and button top is height - 32, e.g. 420x150 gives 408, 334, 248 and 118.
  dlg->SetClientSize(420, 150);
  EXPECT_EQ(dlg->txtValue->BoundsRect(), gui::Rect::XYWH(6, 23, 408, 23));
  EXPECT_EQ(dlg->btnCancel->BoundsRect(), gui::Rect::XYWH(334, 118, 80, 26));
  EXPECT_EQ(dlg->btnOK->BoundsRect(), gui::Rect::XYWH(248, 118, 80, 26));
  // Closes the dialog before the test ends.
  ui.Click(*dlg->btnCancel);
}

struct OkCase {
  const char* name;
  bool allowEmpty;
  const char* initial;
  const char* typed;  // replaces the initial text, which is selected on entry
  bool okEnabled;
};

// OK needs text that is non-empty after trimming unless allowEmpty is set: "   " stays disabled, "
// a " enables it; a null typed keeps the initial text.
const OkCase kOkCases[] = {
    {"EmptyNotAllowed", false, "", "", false},
    {"OnlySpacesNotAllowed", false, "", "   ", false},
    {"TextAllowed", false, "", " a ", true},
    {"InitialTextEnablesOK", false, "Bright", nullptr, true},
    {"EmptyAllowed", true, "", "", true},
    {"OnlySpacesAllowed", true, "", "   ", true},
};

class InputTextOkEnabling : public InputTextDlgTest, public ::testing::WithParamInterface<OkCase> {};

TEST_P(InputTextOkEnabling, OkFollowsTheTrimmedTextUnlessEmptyIsAllowed) {
  const OkCase& c = GetParam();
  TfrmInputDlg* dlg = Ask(c.initial, 50, c.allowEmpty);
  ASSERT_NE(dlg, nullptr);
  if (c.typed) {
    ui.Key(gui::Key::Delete);  // clears the selected initial text
    ui.Type(c.typed);
  }
  EXPECT_EQ(dlg->btnOK->Enabled(), c.okEnabled);
  // Enter goes to the default OK button.
  ui.Key(gui::Key::Enter);
  if (c.okEnabled) {
    ASSERT_TRUE(answer.has_value());
    EXPECT_TRUE(answer->first);
    // The text comes back as typed, or the initial text when nothing was typed.
    EXPECT_EQ(answer->second, c.typed ? c.typed : c.initial);
    EXPECT_EQ(ui.TopModal(), nullptr);
  } else {
    EXPECT_FALSE(answer.has_value());  // Enter does nothing while OK is disabled
    EXPECT_EQ(ui.TopModal(), dlg);
    // Escape cancels, so the callback runs with ok false.
    ui.Key(gui::Key::Escape);
    ASSERT_TRUE(answer.has_value());
    EXPECT_FALSE(answer->first);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, InputTextOkEnabling, ::testing::ValuesIn(kOkCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputTextDlgTest, TypingEnablesOkAndDeletingDisablesItAgain) {
  TfrmInputDlg* dlg = Ask("", 50, false);
  ASSERT_NE(dlg, nullptr);
  EXPECT_FALSE(dlg->btnOK->Enabled());
  ui.Type("x");
  EXPECT_TRUE(dlg->btnOK->Enabled());
  ui.Key(gui::Key::Backspace);
  EXPECT_FALSE(dlg->btnOK->Enabled());
  ui.Click(*dlg->btnOK);  // a disabled button takes no click
  EXPECT_FALSE(answer.has_value());
  ui.Click(*dlg->btnCancel);
  ASSERT_TRUE(answer.has_value());
  // Cancel reports the initial value, which is empty here.
  EXPECT_EQ(*answer, std::make_pair(false, std::string()));
}

TEST_F(InputTextDlgTest, OkGivesTheTextUntrimmedAndCancelKeepsTheValue) {
  TfrmInputDlg* dlg = Ask("Old name", 50, true);
  ASSERT_NE(dlg, nullptr);
  // Typing replaces the selected initial text; OK returns it with its spaces.
  ui.Type("  New name  ");
  ui.Click(*dlg->btnOK);
  EXPECT_EQ(answer, std::make_pair(true, std::string("  New name  ")));

  answer.reset();
  dlg = Ask("Old name", 50, true);
  ASSERT_NE(dlg, nullptr);
  ui.Type("Other");
  ui.Key(gui::Key::Escape);
  // Cancel reports the initial "Old name", not the typed "Other".
  EXPECT_EQ(answer, std::make_pair(false, std::string("Old name")));
}

TEST_F(InputTextDlgTest, TypingStopsAtTheMaximumLength) {
  TfrmInputDlg* dlg = Ask("", 5, true);
  ASSERT_NE(dlg, nullptr);
  // maxLength 5 stops input after "abcde".
  ui.Type("abcdefgh");
  EXPECT_EQ(dlg->txtValue->Text(), "abcde");
  ui.Key(gui::Key::Enter);
  EXPECT_EQ(answer, std::make_pair(true, std::string("abcde")));
}

TEST_F(InputTextDlgTest, IsCentredOverItsParentWithTruncatingDivision) {
  ui.Backend().SetHostOrigin({300, 200});
  // Offset is (parent - dialog) / 2 truncated toward zero: 600x400 over 300x102 gives 150 and 149;
  // 101x51 gives -99.5 → -99 and -25.5 → -25, all shifted by the host origin (300, 200).
  for (auto [width, height, dx, dy] : {std::tuple{600, 400, 150, 149}, std::tuple{101, 51, -99, -25}}) {
    editor = MakeEditor(width, height);
    TfrmInputDlg* dlg = Ask("", 50, true);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->Left(), 300 + dx) << width;
    EXPECT_EQ(dlg->Top(), 200 + dy) << height;
    ui.Key(gui::Key::Escape);
  }
}

TEST_F(InputTextDlgTest, ClosingOrFreeingTheParentClosesItWithoutTheCallback) {
  for (bool free : {false, true}) {
    editor = MakeEditor(400, 300);
    ASSERT_NE(Ask("Bright", 50, true), nullptr);
    if (free)
      editor.reset();
    else
      editor->Close();
    // Pump lets the close run; the dialog must be gone with no callback.
    ui.Pump();
    EXPECT_EQ(ui.TopModal(), nullptr);
    EXPECT_FALSE(answer.has_value());
  }
}

}  // namespace
}  // namespace dialogs_test
