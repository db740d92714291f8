/*
 * Tests the numeric edit field through a headless session: typing, deleting, the sign, pasting,
 * clamping on exit, and how the field draws. The fixture places the field beside a button that can
 * take focus away, and counts OnChange calls. Place moves the caret with Home, Right and
 * Shift+Right, so a selection always extends to the right of the caret. Keys types a string in
 * which '<' and '>' stand for Backspace and Delete. The typing cases give the text and caret
 * before and after, and check that no selection is left.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "controls/zrNumericEdit.h"
#include "platform/gui/Button.h"
#include "platform/gui/Form.h"
#include "platform/gui/Style.h"
#include "platform/gui/headless/HeadlessSession.h"

namespace {

using gui::Key;

class NumericEditTest : public ::testing::Test {
 protected:
  NumericEditTest() : form(gui::FormKind::Dialog) {
    form.SetBounds(100, 100, 200, 90);
    txt = new TzrNumericEdit(&form);
    txt->SetBounds(8, 28, 75, 24);
    other = new gui::Button(&form);
    other->SetBounds(100, 28, 75, 25);
    // Counts every OnChange so tests can check which edits raise one.
    txt->OnChange = [this](gui::Control&) { ++changes; };
    form.Show();
  }

  // Puts the caret at `caret` with `selected` characters selected to its right, by keys.
  void Place(int caret, int selected = 0) {
    txt->SetFocus();
    ui.Key(Key::Home);
    for (int i = 0; i < caret; ++i) ui.Key(Key::Right);
    for (int i = 0; i < selected; ++i) ui.Key(Key::Right, gui::ssShift);
  }

  // Types characters; '<' is the Backspace key and '>' the Delete key.
  void Keys(const std::string& keys) {
    for (char c : keys) {
      if (c == '<') ui.Key(Key::Backspace);
      else if (c == '>') ui.Key(Key::Delete);
      else ui.Backend().InjectChar(static_cast<unsigned char>(c));
    }
    // Pumping after the loop delivers the injected characters before the test reads the text.
    ui.Pump();
  }

  gui::HeadlessSession ui;
  gui::Form form;
  TzrNumericEdit* txt;
  gui::Button* other;
  int changes = 0;
};

struct TypingCase {
  int decimals;
  double minValue;
  const char* text;
  int caret;
  int selected;
  const char* keys;
  const char* expected;
  int expectedCaret;
};

class NumericEditTyping : public NumericEditTest, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(NumericEditTyping, KeysGiveTextAndCaret) {
  const TypingCase& c = GetParam();
  // A negative minValue is what enables the sign key; the maximum is wide enough for every case.
  txt->SetDecimals(c.decimals);
  txt->SetMinValue(c.minValue);
  txt->SetMaxValue(100000);
  txt->SetText(c.text);
  // Traced on "0.00" with caret 0 and keys "53.7": the 5 replaces the lone leading zero ("5.00",
  // caret 1) and the 3 inserts ("53.00", caret 2). The '.' then jumps over the separator to caret
  // 3, and the 7 overwrites the first decimal, giving "53.70" with caret 4.
  Place(c.caret, c.selected);
  Keys(c.keys);
  // Deleting keeps the format. Backspace on a decimal writes 0 in its place ("12.34" at 5 gives
  // "12.30" at 4). Backspace or Delete next to the separator only steps over it, and an emptied
  // integer part becomes 0.
  EXPECT_EQ(txt->Text(), c.expected);
  EXPECT_EQ(txt->CaretPos(), static_cast<std::size_t>(c.expectedCaret));
  EXPECT_EQ(txt->SelLength(), 0u);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Rules, NumericEditTyping, ::testing::Values(
    // Leading zero, inserting in the integer part, the separator jump, overwriting decimals.
    TypingCase{2, 0, "0.00", 0, 0, "5", "5.00", 1},
    TypingCase{2, 0, "0.00", 0, 0, "53", "53.00", 2},
    TypingCase{2, 0, "0.00", 0, 0, "53.7", "53.70", 4},
    TypingCase{2, 0, "0.00", 1, 0, "8", "8.00", 1},
    TypingCase{2, 0, "0.00", 0, 0, "0", "0.00", 0},
    TypingCase{2, 0, "5.00", 1, 0, "0", "50.00", 2},
    TypingCase{2, 0, "12.00", 1, 0, "0", "102.00", 2},
    TypingCase{2, 0, "123.00", 1, 0, "9", "1923.00", 2},
    TypingCase{2, 0, "12.34", 0, 0, ".9", "12.94", 4},
    TypingCase{2, 0, "0.00", 4, 0, ".5", "0.50", 3},
    TypingCase{3, 0, "1.000", 2, 0, "456", "1.456", 5},
    TypingCase{2, 0, "12.34", 5, 0, "9", "12.34", 5},
    TypingCase{2, 0, "12.34", 2, 0, "a", "12.34", 2},
    // Backspace and Delete keep the format.
    TypingCase{2, 0, "12.34", 5, 0, "<", "12.30", 4},
    TypingCase{2, 0, "12.34", 5, 0, "<<", "12.00", 3},
    TypingCase{2, 0, "5.00", 1, 0, "<", "0.00", 1},
    TypingCase{2, 0, "0.00", 4, 0, "<<<<", "0.00", 1},
    TypingCase{2, 0, "12.34", 3, 0, "<", "12.34", 2},
    TypingCase{2, 0, "12.34", 2, 0, ">", "12.34", 3},
    TypingCase{2, 0, "12.34", 3, 0, ">", "12.40", 3},
    TypingCase{2, 0, "12.34", 0, 0, ">", "2.34", 0},
    TypingCase{2, 0, "5.00", 0, 0, ">", "0.00", 1},
    TypingCase{2, 0, "12.34", 0, 0, "<", "12.34", 0},
    TypingCase{2, 0, "12.34", 5, 0, ">", "12.34", 5},
    // The sign.
    TypingCase{2, -10, "5.00", 1, 0, "-", "-5.00", 2},
    TypingCase{2, -10, "12.34", 5, 0, "-", "-12.34", 6},
    TypingCase{2, -10, "-5.00", 2, 0, "-", "5.00", 1},
    TypingCase{2, -10, "-5.00", 2, 0, "<", "-0.00", 1},
    TypingCase{2, -10, "-0.00", 1, 0, "7", "-7.00", 2},
    TypingCase{2, -10, "-0.00", 2, 0, "5", "-5.00", 2},
    TypingCase{2, -10, "-5.00", 0, 0, "x", "-5.00", 1},
    TypingCase{2, 0, "5.00", 1, 0, "-", "5.00", 1},
    // No decimals.
    TypingCase{0, 0, "42", 2, 0, "-", "42", 2},
    TypingCase{0, -10, "42", 2, 0, "-", "-42", 3},
    TypingCase{0, -10, "42", 2, 0, "--", "42", 2},
    TypingCase{0, 0, "0", 1, 0, "7", "7", 1},
    TypingCase{0, 0, "7", 1, 0, "3", "73", 2},
    TypingCase{0, 0, "7", 0, 0, "3", "37", 1},
    TypingCase{0, 0, "0", 0, 0, "0", "0", 0},
    TypingCase{0, 0, "5", 1, 0, ".", "5", 1},
    TypingCase{0, -10, "-0", 2, 0, "5", "-5", 2},
    TypingCase{0, -10, "-5", 2, 0, "<", "-0", 1},
    TypingCase{0, -10, "-12", 3, 0, "<<", "-0", 1},
    TypingCase{0, 0, "5", 1, 0, "<", "0", 1},
    TypingCase{0, 0, "12", 0, 0, ">", "2", 0},
    TypingCase{0, 0, "12", 2, 0, "<", "1", 1},
    // With a selection: deleted backwards first, so the format survives.
    TypingCase{2, 0, "12.34", 0, 5, "a", "0.00", 1},
    TypingCase{2, 0, "12.34", 0, 2, "7", "7.34", 1},
    TypingCase{2, 0, "12.34", 3, 2, "<", "12.00", 3},
    TypingCase{2, 0, "123.00", 1, 2, "<", "1.00", 1},
    TypingCase{2, 0, "12.34", 3, 2, ">", "12.00", 3},
    TypingCase{2, 0, "12.34", 0, 2, ".", "12.34", 3},
    TypingCase{0, 0, "64", 0, 2, "12", "12", 2}));
// clang-format on

TEST_F(NumericEditTest, StartsAsZeroWithTwoDecimals) {
  EXPECT_EQ(txt->Text(), "0.00");
  EXPECT_EQ(txt->Decimals(), 2);
  EXPECT_EQ(txt->Alignment(), TAlignment::taRightJustify);
  EXPECT_EQ(txt->Version(), "1.00.08");
  // A field with no parent starts 73 wide; the fixture's 75 came from SetBounds.
  TzrNumericEdit fresh(nullptr);
  EXPECT_EQ(fresh.Width(), 73);
}

TEST_F(NumericEditTest, DecimalsAreLimitedAndReformatTheText) {
  struct Case { int set; int stored; const char* text; };
  txt->SetValue(1.5);
  for (const Case& c : {Case{12, 9, "1.500000000"}, Case{-1, 0, "2"}, Case{3, 3, "2.000"}, Case{0, 0, "2"}}) {
    // Decimals are clamped to 0..9, and each change reformats the current value. Going to 0 rounds
    // 1.5 to 2, so the later 3 decimals show 2.000, not 1.500.
    txt->SetDecimals(c.set);
    EXPECT_EQ(txt->Decimals(), c.stored);
    EXPECT_EQ(txt->Text(), c.text);
  }
}

TEST_F(NumericEditTest, ValueIsShownRoundedHalfAwayFromZero) {
  struct Case { int decimals; double value; const char* text; };
  // Halves round away from zero even where the double sits just below the half, as 1.005 does.
  // Rounding can carry into a new digit (9.995 becomes 10.00). −0.001 shows no minus sign, and NaN
  // and infinity show as zero.
  const Case cases[] = {
      {2, 1.005, "1.01"}, {2, 0.125, "0.13"}, {0, 2.5, "3"},           {0, -2.5, "-3"},
      {2, -0.001, "0.00"}, {2, 1234.5, "1234.50"}, {3, 0.0005, "0.001"}, {2, 9.995, "10.00"},
      {0, 1e20, "100000000000000000000"}, {2, std::nan(""), "0.00"},
      {2, std::numeric_limits<double>::infinity(), "0.00"}, {1, -7.25, "-7.3"},
  };
  for (const Case& c : cases) {
    txt->SetDecimals(c.decimals);
    txt->SetValue(c.value);
    EXPECT_EQ(txt->Text(), c.text) << c.value;
  }
}

TEST_F(NumericEditTest, ValueReadsTheTextAndUnreadableTextAsZero) {
  struct Case { const char* text; double value; };
  // Text that does not parse as a whole, such as "1.2.3", reads as 0; leading zeros are accepted.
  for (const Case& c : {Case{"", 0}, Case{"abc", 0}, Case{"-12.50", -12.5}, Case{"1.2.3", 0}, Case{"007", 7}}) {
    txt->SetText(c.text);
    EXPECT_EQ(txt->Value(), c.value) << c.text;
  }
  // Changing the separator reformats the current value, 7 read from "007", and the separator key
  // follows the new character.
  txt->SetDecimalSeparator(U',');
  EXPECT_EQ(txt->Text(), "7,00");
  txt->SetText("3,25");
  EXPECT_EQ(txt->Value(), 3.25);
  Place(0);
  // On "3,25" the 4 inserts before the 3, the ',' jumps to the decimals, and the 5 overwrites the
  // 2.
  Keys("4,5");
  EXPECT_EQ(txt->Text(), "43,55");
}

TEST_F(NumericEditTest, SettingTheSameValueRaisesNoChange) {
  txt->SetValue(3);
  EXPECT_EQ(changes, 1);
  // 3.001 shows as "3.00", the text already there, so no change is raised.
  txt->SetValue(3.001);
  EXPECT_EQ(changes, 1);
  Place(0);
  // Typing 7 at caret 0 of "3.00" gives "73.00", one change.
  Keys("7");
  EXPECT_EQ(changes, 2);
  Place(0, 2);
  Keys("9");  // the selection goes with one change, the digit brings another
  EXPECT_EQ(txt->Text(), "9.00");
  EXPECT_EQ(changes, 4);
}

TEST_F(NumericEditTest, ValidChangeOnlyInsideTheRange) {
  txt->SetMinValue(0);
  txt->SetMaxValue(10);
  int valid = 0;
  txt->OnValidChange = [&](gui::Control&) { ++valid; };
  Place(0);
  Keys("5");
  EXPECT_EQ(valid, 1);
  // Valid change fires only while the value is within 0..10; text outside the range is still
  // accepted.
  Keys("0");  // 50.00 is beyond the range
  EXPECT_EQ(txt->Text(), "50.00");
  EXPECT_EQ(valid, 1);
}

TEST_F(NumericEditTest, LeavingTheFieldClampsIntoTheRange) {
  struct Case { double min, max, value; const char* text; bool invalid; };
  const Case cases[] = {
      {1, 5, 9, "5.00", false},
      {1, 5, -3, "1.00", false},
      {1, 5, 2.5, "2.50", false},
      {0.004, 1, 0, "0.00", true},  // the bound rounds to 0.00, still below it
      {0, 0, 9, "9.00", false},     // no range: no clamping
  };
  for (const Case& c : cases) {
    int invalid = 0;
    txt->OnInvalidEntry = [&](gui::Control&) { ++invalid; };
    txt->SetMinValue(c.min);
    txt->SetMaxValue(c.max);
    txt->SetValue(c.value);
    // Clicking into the field and then on the other button moves focus out, which is when the
    // value is clamped.
    ui.Click(*txt);
    ui.Click(*other);
    EXPECT_EQ(txt->Text(), c.text) << c.value;
    EXPECT_EQ(invalid, c.invalid ? 1 : 0) << c.value;
  }
}

TEST_F(NumericEditTest, CtrlASelectsAllAndTypingReplacesIt) {
  txt->SetValue(12.5);
  Place(2);
  // Ctrl+A selects all five characters of "12.50", wherever the caret was.
  ui.Key(gui::LetterKey('A'), gui::ssCtrl);
  EXPECT_EQ(txt->SelLength(), 5u);
  Keys("7");
  EXPECT_EQ(txt->Text(), "7.00");
}

struct PasteCase {
  int decimals;
  double minValue;
  const char* text;
  const char* clipboard;
  const char* expected;
};

class NumericEditPaste : public NumericEditTest, public ::testing::WithParamInterface<PasteCase> {};

// Each case selects the whole text first, so the paste starts by deleting the selection.
// Characters the typing rules refuse are dropped, as are decimals beyond the field's places.
TEST_P(NumericEditPaste, PastedTextIsTypedCharacterByCharacter) {
  const PasteCase& c = GetParam();
  txt->SetDecimals(c.decimals);
  txt->SetMinValue(c.minValue);
  txt->SetText(c.text);
  Place(0, static_cast<int>(std::string(c.text).size()));
  ui.SetClipboard(c.clipboard);
  ui.Key(gui::LetterKey('V'), gui::ssCtrl);
  EXPECT_EQ(txt->Text(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, NumericEditPaste, ::testing::Values(
    PasteCase{0, 0, "0", "12a3", "123"},
    PasteCase{2, 0, "0.00", "12a3", "123.00"},
    PasteCase{2, 0, "9.99", "1.5", "1.50"},
    PasteCase{2, 0, "0.00", "3.14159", "3.14"},
    PasteCase{0, -10, "0", "-3", "-3"},
    PasteCase{0, 0, "0", "-3", "3"},
    PasteCase{0, 0, "5", "x\xE2\x88\x92y", "0"},
    PasteCase{2, 0, "0.00", "", "0.00"}));

TEST_F(NumericEditTest, PasteIsBoundedAndRespectsMaxLength) {
  txt->SetDecimals(0);
  Place(0, 4);
  // With no maximum length, the paste stops after 1024 of the 100000 characters on the clipboard.
  ui.SetClipboard(std::string(100000, '1'));
  ui.Key(gui::LetterKey('V'), gui::ssCtrl);
  EXPECT_EQ(txt->Text(), std::string(1024, '1'));
  // A maximum length cuts the paste shorter still.
  txt->SetMaxLength(12);
  txt->SetText("0");
  Place(0, 1);
  ui.Key(gui::LetterKey('V'), gui::ssCtrl);
  EXPECT_EQ(txt->Text(), std::string(12, '1'));
}

TEST_F(NumericEditTest, CutCopiesAndKeepsTheFormat) {
  txt->SetValue(12.34);
  Place(0, 2);
  // Cutting "12" from "12.34" empties the integer part, which then shows as 0.
  ui.Key(gui::LetterKey('X'), gui::ssCtrl);
  EXPECT_EQ(ui.Clipboard(), "12");
  EXPECT_EQ(txt->Text(), "0.34");
  Place(2, 2);
  // Copy puts the two decimals on the clipboard and leaves the text as it was.
  ui.Key(gui::LetterKey('C'), gui::ssCtrl);
  EXPECT_EQ(ui.Clipboard(), "34");
  EXPECT_EQ(txt->Text(), "0.34");
}

TEST_F(NumericEditTest, ReadOnlyTakesNoInputAndShowsTheButtonFace) {
  txt->SetValue(4);
  txt->SetReadOnly(true);
  Place(0, 4);
  // Typing, Backspace, Delete, paste and cut are all ignored while the field is read only.
  Keys("9<>");
  ui.SetClipboard("7");
  ui.Key(gui::LetterKey('V'), gui::ssCtrl);
  ui.Key(gui::LetterKey('X'), gui::ssCtrl);
  EXPECT_EQ(txt->Text(), "4.00");
  for (int style : {gui::kNoStyle, 0}) {
    gui::SetActiveStyle(style);
    gui::Image img = ui.Render(form);
    // Inside the field, the background is the style's button colour when read only and its edit
    // colour otherwise, both with no style and with style 0.
    EXPECT_EQ(img.At(8 + 4, 28 + 4), gui::GetStyleColor(gui::scButtonNormal));
    txt->SetReadOnly(false);
    img = ui.Render(form);
    EXPECT_EQ(img.At(8 + 4, 28 + 4), gui::GetStyleColor(gui::scEdit));
    txt->SetReadOnly(true);
  }
  // Resets the style so later tests start without one.
  gui::SetActiveStyle(gui::kNoStyle);
}

TEST_F(NumericEditTest, EnterPressesTheDefaultButtonAndEscapeTheCancelButton) {
  // The field does not keep Enter or Escape: they reach the dialog's default and cancel buttons,
  // which end it with OK and Cancel.
  for (auto [key, expected] : {std::pair{Key::Enter, gui::ModalResult::OK}, std::pair{Key::Escape, gui::ModalResult::Cancel}}) {
    gui::Form dlg(gui::FormKind::Dialog, &form);
    dlg.SetBounds(120, 120, 200, 100);
    auto* edit = new TzrNumericEdit(&dlg);
    auto* ok = new gui::Button(&dlg);
    ok->SetModalResult(gui::ModalResult::OK);
    ok->SetDefault(true);
    auto* cancel = new gui::Button(&dlg);
    cancel->SetModalResult(gui::ModalResult::Cancel);
    cancel->SetCancel(true);
    gui::ModalResult result = gui::ModalResult::None;
    dlg.ShowModal([&](gui::ModalResult r) { result = r; });
    edit->SetFocus();
    ui.Key(key);
    EXPECT_EQ(result, expected);
  }
}

TEST_F(NumericEditTest, PastedLineBreakAnswersTheDialogAndStopsThePaste) {
  gui::Form dlg(gui::FormKind::Dialog, &form);
  dlg.SetBounds(120, 120, 200, 100);
  auto* edit = new TzrNumericEdit(&dlg);
  edit->SetDecimals(0);
  auto* ok = new gui::Button(&dlg);
  ok->SetModalResult(gui::ModalResult::OK);
  ok->SetDefault(true);
  double seen = -1;
  dlg.ShowModal([&](gui::ModalResult) { seen = edit->Value(); });
  edit->SetFocus();
  ui.SetClipboard("42\r\n99");
  // The line break in the paste ends it the way Enter would, so the dialog ends with the value 42
  // and "99" is never typed.
  ui.Key(gui::LetterKey('V'), gui::ssCtrl);
  EXPECT_EQ(seen, 42);
  EXPECT_EQ(edit->Text(), "42");
}

TEST_F(NumericEditTest, FocusByKeyboardSelectsAllButAClickPlacesTheCaret) {
  txt->SetValue(12.5);
  other->SetFocus();
  // Focus by Tab selects the whole "12.50".
  ui.Key(Key::Tab);
  ASSERT_TRUE(txt->Focused());
  EXPECT_EQ(txt->SelLength(), 5u);
  other->SetFocus();
  ui.Click(*txt, {2, 12});  // right-aligned: the left edge is before the first digit
  EXPECT_EQ(txt->SelLength(), 0u);
  EXPECT_EQ(txt->CaretPos(), 0u);
  // Two pixels in from the right edge lies past the last digit of the right-aligned text, so the
  // caret goes to the end.
  ui.Click(*txt, {txt->Width() - 2, 12});
  EXPECT_EQ(txt->CaretPos(), 5u);
}

// Focus by keyboard selects all: the digits take the selection text colour, never the
// normal text colour, in every look.
TEST_F(NumericEditTest, SelectedDigitsTakeTheSelectionTextColour) {
  txt->SetFont(gui::Font{"Segoe UI", 20, true});  // stems wide enough for fully covered pixels
  txt->SetValue(41.75);
  other->SetFocus();
  ui.Key(Key::Tab);
  ASSERT_EQ(txt->SelLength(), 5u);
  const gui::Rect r = txt->BoundsRect();
  // Every style index from -1 up to kStyleCount − 1 is checked.
  for (int style = -1; style < gui::kStyleCount; ++style) {
    gui::SetActiveStyle(style);
    const gui::Image img = ui.Render(form);
    auto count = [&](int left, int right, gui::Color c) {
      int n = 0;
      for (int x = left; x < right; ++x)
        for (int y = r.top + 1; y < r.bottom - 1; ++y) n += img.At(x, y) == c;
      return n;
    };
    // The selection band: the columns that show the selection colour.
    int bandLeft = r.right, bandRight = r.left;
    for (int x = r.left + 1; x < r.right - 1; ++x)
      if (count(x, x + 1, gui::GetStyleExtraColor(gui::sxSelection)) > 0)
        bandLeft = std::min(bandLeft, x), bandRight = x + 1;
    ASSERT_LT(bandLeft, bandRight) << "style " << style;
    // More than 20 pixels in the selection text colour inside the band, and none in the normal
    // text colour, show the digits were drawn as selected.
    EXPECT_GT(count(bandLeft, bandRight, gui::GetStyleExtraColor(gui::sxSelectionText)), 20) << "style " << style;
    EXPECT_EQ(count(bandLeft, bandRight, gui::GetStyleFontColor(gui::sfEditBoxTextNormal)), 0) << "style " << style;
  }
  gui::SetActiveStyle(gui::kNoStyle);
}

// Columns of the field that hold text ink (pixels darker than the background).
std::pair<int, int> InkColumns(const gui::Image& img, const gui::Rect& r) {
  // Scans columns from 2 pixels inside each edge. The first dark pixel in a column marks it as
  // ink, and the scan moves on to the next column.
  int first = -1, last = -1;
  for (int x = r.left + 2; x < r.right - 2; ++x)
    for (int y = r.top + 2; y < r.bottom - 2; ++y)
      if (gui::RedOf(img.At(x, y)) < 128) {
        if (first < 0) first = x;
        last = x;
        break;
      }
  // Returns the columns relative to the field's left edge.
  return {first - r.left, last - r.left};
}

TEST_F(NumericEditTest, AlignmentPlacesTheText) {
  other->SetFocus();
  const gui::Rect r = txt->BoundsRect();
  auto [rightFirst, rightLast] = InkColumns(ui.Render(form), r);
  txt->SetAlignment(TAlignment::taLeftJustify);
  auto [leftFirst, leftLast] = InkColumns(ui.Render(form), r);
  txt->SetAlignment(TAlignment::taCenter);
  auto [centreFirst, centreLast] = InkColumns(ui.Render(form), r);
  ASSERT_GE(leftFirst, 0);
  // Left-aligned text starts within 5 pixels of the left edge and right-aligned text ends within 6
  // of the right. The ink width is the same for all three alignments, and centred text sits within
  // 2 pixels of the middle.
  EXPECT_LE(leftFirst, 5);
  EXPECT_GE(rightLast, r.Width() - 6);
  EXPECT_EQ(rightLast - rightFirst, leftLast - leftFirst);
  EXPECT_NEAR((centreFirst + centreLast) / 2.0, r.Width() / 2.0, 2.0);
}

TEST_F(NumericEditTest, HeightGrowsToTheMinimumForItsFont) {
  for (int pixels : {12, 20}) {
    gui::Font font;
    font.pixelHeight = pixels;
    txt->SetFont(font);
    txt->SetHeight(5);
    const int t = gui::LineHeight(font), s = gui::LineHeight(gui::Font());
    // The minimum height is t + min(t, s) / 4 + 4 + 2 with integer division, where t is the line
    // height of the field's font and s that of the default font. Line heights of 15 and 15, for
    // example, give 15 + 3 + 6 = 24. A requested height above the minimum is kept as set.
    EXPECT_EQ(txt->Height(), t + std::min(t, s) / 4 + 4 + 2);
    txt->SetHeight(60);
    EXPECT_EQ(txt->Height(), 60);
  }
}

}  // namespace
