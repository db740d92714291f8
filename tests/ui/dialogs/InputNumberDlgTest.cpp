/*
 * Tests the numeric input dialog opened by InputNumberDlg. Ask stores the last answer and counts
 * callback calls in answers, so a test can show the callback ran exactly once or not at all.
 * Pressing Enter on an out-of-range number hides the dialog, and after 250 ms of session time,
 * advanced by ui.Advance, the same dialog returns with the typed text; clicking OK instead leaves
 * the field, which clamps the number first. Min and max both 0 mean no range.
 */
#include <optional>
#include <string>
#include <utility>

#include "DialogTestSupport.h"
#include "frame/zrInputDlgNumeric.h"
#include "frame/zrInputRoutines.h"

namespace dialogs_test {
namespace {

using Answer = std::optional<std::pair<bool, double>>;

class InputNumberDlgTest : public DialogTest {
 protected:
  TfrmInputDlgNumeric* Ask(double value, double min, double max, int decimals = 0) {
    InputNumberDlg(editor.get(), "MIDI Set CC", "CC# (0-127)", value, decimals, min, max,
                   [this](bool ok, double v) {
                     answer = std::make_pair(ok, v);
                     ++answers;
                   });
    return Shown();
  }
  // Null while no dialog of this type is shown, e.g. during the 250 ms wait.
  TfrmInputDlgNumeric* Shown() { return dynamic_cast<TfrmInputDlgNumeric*>(ui.TopModal()); }

  Answer answer;
  int answers = 0;
};

TEST_F(InputNumberDlgTest, LaysItselfOutFromItsClientSize) {
  TfrmInputDlgNumeric* dlg = Ask(64, 0, 127);
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(dlg->Caption(), "MIDI Set CC");
  EXPECT_EQ(dlg->lblPrompt->Caption(), "CC# (0-127)");
  EXPECT_EQ(dlg->Width(), 228);
  EXPECT_EQ(dlg->Height(), 104);
  EXPECT_EQ(dlg->lblPrompt->Left(), 6);
  EXPECT_EQ(dlg->lblPrompt->Top(), 7);
  // The label takes the measured width of its prompt text.
  EXPECT_EQ(dlg->lblPrompt->Width(), gui::MeasureText(dlg->lblPrompt->GetFont(), "CC# (0-127)").width);
  EXPECT_EQ(dlg->txtNumeric->Left(), 6);
  EXPECT_EQ(dlg->txtNumeric->Top(), 28);
  EXPECT_EQ(dlg->txtNumeric->Width(), 75);
  EXPECT_EQ(dlg->btnCancel->BoundsRect(), gui::Rect::XYWH(142, 73, 80, 25));
  EXPECT_EQ(dlg->btnOK->BoundsRect(), gui::Rect::XYWH(56, 73, 80, 25));
  for (gui::Control* c : {static_cast<gui::Control*>(dlg), static_cast<gui::Control*>(dlg->lblPrompt),
                          static_cast<gui::Control*>(dlg->txtNumeric), static_cast<gui::Control*>(dlg->btnOK)})
    EXPECT_EQ(c->GetFont(), (gui::Font{"Segoe UI", 12, false})) << c->Name();
  EXPECT_TRUE(dlg->btnOK->IsDefault());
  EXPECT_TRUE(dlg->btnOK->Enabled());
  EXPECT_EQ(dlg->ActiveControl(), dlg->txtNumeric);
  // 0 decimals shows 64 as "64".
  EXPECT_EQ(dlg->txtNumeric->Text(), "64");
  ui.Key(gui::Key::Escape);
}

TEST_F(InputNumberDlgTest, ShowsTheValueWithItsDecimals) {
  TfrmInputDlgNumeric* dlg = Ask(2.5, 0, 10, 2);
  ASSERT_NE(dlg, nullptr);
  // Two decimals show 2.5 as "2.50"; Enter without typing returns 2.5.
  EXPECT_EQ(dlg->txtNumeric->Text(), "2.50");
  ui.Key(gui::Key::Enter);
  EXPECT_EQ(answer, std::make_pair(true, 2.5));
}

struct Entry {
  const char* name;
  double min, max;
  const char* typed;
  bool accepted;
  double value;
};

// Min and max both 0 impose no range, so 99999 is taken.
const Entry kEntries[] = {
    {"WithinRange", 0, 127, "100", true, 100},
    {"UpperBound", 0, 127, "127", true, 127},
    {"NoRangeTakesAnyNumber", 0, 0, "99999", true, 99999},
};

class InputNumberEntry : public InputNumberDlgTest, public ::testing::WithParamInterface<Entry> {};

TEST_P(InputNumberEntry, EnterGivesTheTypedNumber) {
  const Entry& e = GetParam();
  ASSERT_NE(Ask(64, e.min, e.max), nullptr);
  ui.Type(e.typed);  // replaces the selected value
  ui.Key(gui::Key::Enter);
  EXPECT_EQ(answer, std::make_pair(e.accepted, e.value));
  EXPECT_EQ(ui.TopModal(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, InputNumberEntry, ::testing::ValuesIn(kEntries),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputNumberDlgTest, CancelKeepsTheValue) {
  TfrmInputDlgNumeric* dlg = Ask(64, 0, 127);
  ASSERT_NE(dlg, nullptr);
  ui.Type("12");
  ui.Click(*dlg->btnCancel);
  EXPECT_EQ(answer, std::make_pair(false, 64.0));
}

TEST_F(InputNumberDlgTest, OutOfRangeComesBackAfter250msWithTheTypedText) {
  TfrmInputDlgNumeric* dlg = Ask(64, 0, 127);
  ASSERT_NE(dlg, nullptr);
  ui.Type("200");
  ui.Key(gui::Key::Enter);
  EXPECT_EQ(ui.TopModal(), nullptr);
  EXPECT_EQ(answers, 0);
  // At 249 ms the dialog is still hidden; one more millisecond brings it back.
  ui.Advance(249);
  EXPECT_EQ(ui.TopModal(), nullptr);
  ui.Advance(1);
  ASSERT_EQ(Shown(), dlg);  // the same dialog, not a new one
  EXPECT_EQ(dlg->txtNumeric->Text(), "200");
  // The rejection did not run the callback.
  EXPECT_EQ(answers, 0);

  // Again out of range, then a good number.
  ui.Key(gui::Key::Enter);
  // A second rejection waits another 250 ms.
  ui.Advance(250);
  ASSERT_EQ(Shown(), dlg);
  // Three Backspaces remove "200" before typing a good number.
  for (int i = 0; i < 3; ++i) ui.Key(gui::Key::Backspace);
  ui.Type("42");
  ui.Key(gui::Key::Enter);
  EXPECT_EQ(answer, std::make_pair(true, 42.0));
  // The callback ran once; the later 1000 ms show no further reshow.
  EXPECT_EQ(answers, 1);
  ui.Advance(1000);
  EXPECT_EQ(ui.TopModal(), nullptr);
}

TEST_F(InputNumberDlgTest, ClickingOkLeavesTheFieldWhichPullsTheNumberIntoRange) {
  TfrmInputDlgNumeric* dlg = Ask(64, 0, 127);
  ASSERT_NE(dlg, nullptr);
  ui.Type("200");
  ui.Click(*dlg->btnOK);  // the focus moves to the button first
  // Leaving the field clamps 200 to the maximum 127 before OK acts.
  EXPECT_EQ(answer, std::make_pair(true, 127.0));
  ui.Advance(1000);
  EXPECT_EQ(ui.TopModal(), nullptr);
}

TEST_F(InputNumberDlgTest, CancelAfterARejectedNumberReportsThatNumberAsNotAccepted) {
  ASSERT_NE(Ask(64, 0, 127), nullptr);
  ui.Type("300");
  ui.Key(gui::Key::Enter);
  ui.Advance(250);
  ASSERT_NE(Shown(), nullptr);
  ui.Key(gui::Key::Escape);
  // Escape after a rejection reports the rejected 300 with ok false, unlike CancelKeepsTheValue,
  // which reports the initial 64.
  EXPECT_EQ(answer, std::make_pair(false, 300.0));
  EXPECT_EQ(answers, 1);
}

TEST_F(InputNumberDlgTest, TheFieldTakesAtMostTwelveCharacters) {
  TfrmInputDlgNumeric* dlg = Ask(0, 0, 0);
  ASSERT_NE(dlg, nullptr);
  ui.Type("123456789012345");
  // Input stops after 12 characters, parsed as 123456789012.
  EXPECT_EQ(dlg->txtNumeric->Text(), "123456789012");
  ui.Key(gui::Key::Enter);
  EXPECT_EQ(answer, std::make_pair(true, 123456789012.0));
}

TEST_F(InputNumberDlgTest, IsCentredOverItsParentWithTruncatingDivision) {
  ui.Backend().SetHostOrigin({300, 200});
  editor = MakeEditor(101, 51);
  TfrmInputDlgNumeric* dlg = Ask(1, 0, 127);
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(dlg->Left(), 300 - 63);  // (101 - 228) / 2, truncated toward zero
  EXPECT_EQ(dlg->Top(), 200 - 26);   // (51 - 104) / 2
  ui.Key(gui::Key::Escape);
}

TEST_F(InputNumberDlgTest, ClosingTheParentEndsTheQuestionWithoutTheCallback) {
  // While the dialog is open, and while it waits to come back.
  for (bool waiting : {false, true}) {
    for (bool free : {false, true}) {
      editor = MakeEditor(400, 300);
      ASSERT_NE(Ask(64, 0, 127), nullptr);
      if (waiting) {
        ui.Type("200");
        ui.Key(gui::Key::Enter);
        // 100 ms into the 250 ms wait, so the dialog is hidden but due to return.
        ui.Advance(100);
      }
      if (free)
        editor.reset();
      else
        editor->Close();
      // Runs past the 250 ms wait, so a pending reshow would have happened by now.
      ui.Advance(1000);
      EXPECT_EQ(ui.TopModal(), nullptr) << waiting << free;
      EXPECT_EQ(answers, 0) << waiting << free;
      editor.reset();
    }
  }
}

}  // namespace
}  // namespace dialogs_test
