#include <gtest/gtest.h>

#include "platform/gui/Edit.h"
#include "platform/gui/Form.h"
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

}  // namespace
}  // namespace gui
