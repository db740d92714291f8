#include <gtest/gtest.h>

#include <algorithm>

#include "platform/gui/Edit.h"
#include "platform/gui/Form.h"
#include "platform/gui/Style.h"
#include "platform/gui/headless/HeadlessSession.h"

namespace gui {
namespace {

class EditTest : public ::testing::Test {
 protected:
  EditTest() : form(FormKind::Dialog) {
    form.SetBounds(100, 100, 300, 100);
    txt = new Edit(&form);
    txt->SetBounds(7, 23, 276, 23);
    txt->OnChange = [this](Control&) { ++changes; };
    form.Show();
    ui.Click(*txt);
  }
  HeadlessSession ui;
  Form form;
  Edit* txt;
  int changes = 0;
};

TEST_F(EditTest, TypingBackspaceAndSelectionReplace) {
  ui.Type("12a3");
  EXPECT_EQ(txt->Text(), "12a3");
  ui.Key(Key::Backspace);
  EXPECT_EQ(txt->Text(), "12a");
  ui.Key(Key::Left, ssShift);
  ui.Key(Key::Left, ssShift);
  EXPECT_EQ(txt->SelText(), "2a");
  ui.Type("x");
  EXPECT_EQ(txt->Text(), "1x");
  ui.Key(Key::Home);
  ui.Key(Key::Delete);
  EXPECT_EQ(txt->Text(), "x");
  EXPECT_EQ(changes, 7);
}

TEST_F(EditTest, TypedPunctuationIsTextNotEditingKeys) {
  // "." and "-" share their character codes with Delete and Insert.
  ui.Type("a.b-c");
  EXPECT_EQ(txt->Text(), "a.b-c");
  ui.Key(Key::Home);
  ui.Type(".");
  EXPECT_EQ(txt->Text(), ".a.b-c");
}

TEST_F(EditTest, MaxLengthCountsCharactersAndNeverCutsOne) {
  txt->SetMaxLength(3);
  ui.Type("a\xC3\xA9\xE2\x88\x92z");
  EXPECT_EQ(txt->Text(), "a\xC3\xA9\xE2\x88\x92");
  ui.Key(Key::Backspace);
  EXPECT_EQ(txt->Text(), "a\xC3\xA9");
  ui.SetClipboard("\xE2\x88\x92\xE2\x88\x92\xE2\x88\x92");
  ui.Key(LetterKey('V'), ssCtrl);
  EXPECT_EQ(txt->Text(), "a\xC3\xA9\xE2\x88\x92");
}

TEST_F(EditTest, ClipboardCutCopyPasteAndDigitsOnly) {
  ui.Type("Major scale");
  ui.Key(LetterKey('A'), ssCtrl);
  ui.Key(LetterKey('C'), ssCtrl);
  EXPECT_EQ(ui.Clipboard(), "Major scale");
  ui.Key(Key::End);
  for (int i = 0; i < 5; ++i) ui.Key(Key::Left, ssShift);
  ui.Key(LetterKey('X'), ssCtrl);
  EXPECT_EQ(ui.Clipboard(), "scale");
  EXPECT_EQ(txt->Text(), "Major ");
  ui.SetClipboard("mode\r\nsecond line");
  ui.Key(LetterKey('V'), ssCtrl);
  EXPECT_EQ(txt->Text(), "Major mode");

  txt->SetText("");
  txt->SetDigitsOnly(true);
  ui.Type("1a2-3");
  EXPECT_EQ(txt->Text(), "123");
  ui.SetClipboard("4x5");
  ui.Key(LetterKey('V'), ssCtrl);
  EXPECT_EQ(txt->Text(), "12345");
}

TEST_F(EditTest, ClickPlacesTheCaretByPosition) {
  txt->SetText("abcdef");
  ui.Click(*txt, {2, 10});
  EXPECT_EQ(txt->CaretPos(), 0u);
  ui.Click(*txt, {txt->Width() - 3, 10});
  EXPECT_EQ(txt->CaretPos(), 6u);
}

// How many pixels of a colour the columns [left, right) of a rectangle hold.
int CountIn(const Image& img, const Rect& r, int left, int right, Color c) {
  int n = 0;
  for (int x = left; x < right; ++x)
    for (int y = r.top + 1; y < r.bottom - 1; ++y) n += img.At(x, y) == c;
  return n;
}

// The selected characters take the skin's selection text colour (white on blue in the
// plain look), the others keep the normal text colour, in every look.
TEST_F(EditTest, SelectedTextTakesTheSelectionTextColour) {
  txt->SetFont(Font{"Segoe UI", 20, true});  // stems wide enough for fully covered pixels
  txt->SetHeight(32);
  ui.Type("HHHHHH");
  txt->SetSel(0, 3);
  const Rect r = txt->BoundsRect();
  for (int style = -1; style < kStyleCount; ++style) {
    SetActiveStyle(style);
    const Color normal = GetStyleFontColor(sfEditBoxTextNormal);
    const Color selected = GetStyleExtraColor(sxSelectionText);
    const Color selection = GetStyleExtraColor(sxSelection);
    const Image img = ui.Render(form);
    // The selection band: the columns that show the selection colour.
    int bandLeft = r.right, bandRight = r.left;
    for (int x = r.left + 1; x < r.right - 1; ++x)
      if (CountIn(img, r, x, x + 1, selection) > 0) bandLeft = std::min(bandLeft, x), bandRight = x + 1;
    ASSERT_LT(bandLeft, bandRight) << "style " << style;
    EXPECT_GT(CountIn(img, r, bandLeft, bandRight, selected), 20) << "style " << style;
    EXPECT_EQ(CountIn(img, r, bandLeft, bandRight, normal), 0) << "style " << style;
    // Past the band (and the caret at its end) the text keeps its normal colour.
    EXPECT_GT(CountIn(img, r, bandRight + 1, r.right - 1, normal), 20) << "style " << style;
  }
  SetActiveStyle(kNoStyle);
}

}  // namespace
}  // namespace gui
