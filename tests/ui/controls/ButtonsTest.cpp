/*
 * Tests two button controls and a bitmap resource in a headless session. The speed button is
 * checked for its defaults, its click, a handler that can veto a press before it happens, and a
 * selected tag kept in step with its drop-down menu's check marks. The menu button is checked for
 * a bars glyph drawn in the active style's button text colours. That glyph stays pressed while the
 * menu is open, is absent without a style, and is not recoloured when the style changes after
 * loading.
 */
#include <gtest/gtest.h>

#include "controls/zrMenuButton.h"
#include "controls/zrPopupMenu.h"
#include "controls/zrSpTBXSpeedButton.h"
#include "platform/gui/Form.h"
#include "platform/gui/Style.h"
#include "platform/gui/headless/HeadlessSession.h"
#include "resources/glyphs/BitmapResources.h"

namespace {

class SpeedButtonTest : public ::testing::Test {
 protected:
  // A 166 × 25 button on a dialog form whose OnClick counts clicks, plus a menu with one item,
  // "Minor" (tag 1), attached only by tests that call SetDropDownMenu.
  SpeedButtonTest() : form(gui::FormKind::Dialog), menu(&form) {
    form.SetBounds(100, 100, 300, 200);
    btn = new TzrSpTBXSpeedButton(&form);
    btn->SetBounds(11, 28, 166, 25);
    btn->SetCaption("Major");
    btn->OnClick = [this](gui::Control&) { ++clicks; };
    menu.Items().Add("Minor", 1);
    form.Show();
  }
  gui::HeadlessSession ui;
  gui::Form form;
  TzrPopupMenu menu;
  TzrSpTBXSpeedButton* btn;
  int clicks = 0;
};

TEST_F(SpeedButtonTest, StartsWithNoSelectionAtItsSize) {
  // Built without an owner, so it shows the defaults before any setup: tag -1 and 22 × 22.
  TzrSpTBXSpeedButton fresh(nullptr);
  EXPECT_EQ(fresh.SelectedTag, -1);
  EXPECT_EQ(fresh.Width(), 22);
  EXPECT_EQ(fresh.Height(), 22);
}

TEST_F(SpeedButtonTest, WithoutAHandlerItClicksLikeItsBase) {
  ui.Click(*btn);
  ui.Click(*btn);
  EXPECT_EQ(clicks, 2);
}

TEST_F(SpeedButtonTest, AVetoedPressNeitherPressesNorClicksAndTheNextPressWorks) {
  int asked = 0;
  bool veto = true;
  btn->OnBeforeMouseDown = [&](gui::Control& sender, gui::MouseButton button, gui::ShiftState, int x, int y,
                               bool& cont) {
    ++asked;
    EXPECT_EQ(&sender, btn);
    EXPECT_EQ(button, gui::MouseButton::Left);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 10);
    EXPECT_TRUE(cont);
    // The handler is called with cont already true; setting it false cancels the press, so the
    // release that follows raises no click.
    cont = !veto;
  };
  ui.MouseDown(*btn, {30, 10});
  EXPECT_FALSE(btn->Down());
  ui.MouseUp(*btn, {30, 10});
  EXPECT_EQ(clicks, 0);
  veto = false;
  ui.MouseDown(*btn, {30, 10});
  EXPECT_TRUE(btn->Down());
  ui.MouseUp(*btn, {30, 10});
  EXPECT_EQ(clicks, 1);
  // asked is 2 after two presses and two releases, so the handler runs on presses only.
  EXPECT_EQ(asked, 2);
}

TEST_F(SpeedButtonTest, AVetoKeepsTheDropDownClosed) {
  btn->SetDropDownMenu(&menu);
  bool veto = true;
  btn->OnBeforeMouseDown = [&](gui::Control&, gui::MouseButton, gui::ShiftState, int, int, bool& cont) {
    cont = !veto;
  };
  ui.Click(*btn);
  EXPECT_EQ(ui.OpenMenu(), nullptr);
  veto = false;
  ui.Click(*btn);
  ASSERT_NE(ui.OpenMenu(), nullptr);
  EXPECT_TRUE(ui.ChooseMenuItem("Minor"));
}

TEST_F(SpeedButtonTest, SelectedTagFollowsTheChosenItem) {
  btn->SetDropDownMenu(&menu);
  menu.Items().Add("Dorian", 7, [this](gui::MenuItem& item) { btn->SelectedTag = item.tag; });
  // OnPopup sets the check marks from SelectedTag just before each showing, so the first popup, at
  // tag -1, leaves "Dorian" unchecked.
  menu.OnPopup = [this](gui::PopupMenu&) { menu.CheckItemByTag(btn->SelectedTag); };
  ui.Click(*btn);
  EXPECT_FALSE(menu.Items().FindByCaption("Dorian")->checked);
  ASSERT_TRUE(ui.ChooseMenuItem("Dorian"));
  EXPECT_EQ(btn->SelectedTag, 7);
  ui.Click(*btn);
  EXPECT_TRUE(menu.Items().FindByCaption("Dorian")->checked);
  EXPECT_FALSE(menu.Items().FindByCaption("Minor")->checked);
}

TEST(BitmapResourceTest, Menu16IsThreeBlackBarsOnTheMask) {
  gui::Image glyph;
  ASSERT_TRUE(LoadBitmapResource("menu16", glyph));
  ASSERT_EQ(glyph.Width(), 16);
  ASSERT_EQ(glyph.Height(), 16);
  // The glyph is three bars spanning x 2 to 13 on rows 3–4, 7–8 and 11–12, with every other pixel
  // in the mask colour: 3 × 12 × 2 = 72 black pixels.
  int black = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const bool bar = x >= 2 && x <= 13 && (y == 3 || y == 4 || y == 7 || y == 8 || y == 11 || y == 12);
      EXPECT_EQ(glyph.At(x, y), bar ? gui::kBlack : kBitmapMaskColor) << x << "," << y;
      black += bar;
    }
  EXPECT_EQ(black, 3 * 12 * 2);
  EXPECT_FALSE(LoadBitmapResource("menu17", glyph));
}

class MenuButtonTest : public ::testing::TestWithParam<int> {
 protected:
  // The style index is set before Build, so the button takes its glyph colours when the form is
  // loaded.
  void Build() {
    form = std::make_unique<gui::Form>(gui::FormKind::Dialog);
    form->SetBounds(100, 100, 200, 100);
    btn = new TzrMenuButton(form.get());
    btn->SetBounds(6, 8, 26, 26);
    btn->SetTag(-1);
    menu = std::make_unique<TzrPopupMenu>(form.get());
    menu->Items().Add("Init");
    btn->SetDropDownMenu(menu.get());
    form->LoadedAll();
    form->Show();
  }
  ~MenuButtonTest() override {
    // The form is destroyed first, while the style is still set; resetting the style to none keeps
    // it from reaching the next test.
    form.reset();
    gui::SetActiveStyle(gui::kNoStyle);
  }

  // Whether the glyph at the button's centre shows its bars in colour and nothing else.
  void ExpectGlyph(const gui::Image& img, gui::Color color) {
    const int left = 6 + 5, top = 8 + 5;  // 16 x 16 centred in 26 x 26
    // The glyph's top-left pixel is not on a bar, so it gives the background; it must differ from
    // color, or the check would pass on a blank glyph.
    const gui::Color background = img.At(left, top);
    ASSERT_NE(background, color);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        const bool bar = x >= 2 && x <= 13 && (y == 3 || y == 4 || y == 7 || y == 8 || y == 11 || y == 12);
        EXPECT_EQ(img.At(left + x, top + y), bar ? color : background) << x << "," << y;
      }
  }

  gui::HeadlessSession ui;
  std::unique_ptr<gui::Form> form;
  std::unique_ptr<TzrPopupMenu> menu;
  TzrMenuButton* btn = nullptr;
};

TEST_P(MenuButtonTest, GlyphTakesTheSkinsButtonTextColours) {
  gui::SetActiveStyle(GetParam());
  Build();
  EXPECT_EQ(btn->Width(), 26);
  ASSERT_EQ(btn->Images().size(), 2u);
  ExpectGlyph(ui.Render(*form), gui::GetStyleFontColor(gui::sfButtonTextNormal));

  ui.MouseDown(*btn, {13, 13});
  ASSERT_NE(ui.OpenMenu(), nullptr);
  ExpectGlyph(ui.Render(*form), gui::GetStyleFontColor(gui::sfButtonTextPressed));
  ui.MouseUp(*btn, {13, 13});
  // Still pressed while the main menu is open.
  ExpectGlyph(ui.Render(*form), gui::GetStyleFontColor(gui::sfButtonTextPressed));
  // Choosing the item closes the menu, and the glyph returns to the normal colour.
  ASSERT_TRUE(ui.ChooseMenuItem("Init"));
  ExpectGlyph(ui.Render(*form), gui::GetStyleFontColor(gui::sfButtonTextNormal));
}

INSTANTIATE_TEST_SUITE_P(Skins, MenuButtonTest, ::testing::Values(0, 2));

TEST_F(MenuButtonTest, WithoutASkinThereIsNoGlyph) {
  gui::SetActiveStyle(gui::kNoStyle);
  Build();
  EXPECT_TRUE(btn->Images().empty());
  // Inside its rounded edge the button shows nothing but its face.
  const gui::Image img = ui.Render(*form);
  const gui::Color face = gui::GetStyleColor(gui::scButtonNormal);
  // Rows 10–31 and columns 8–29 are the 26 × 26 button at (6, 8) less 2 pixels on each side.
  for (int y = 8 + 2; y < 34 - 2; ++y)
    for (int x = 6 + 2; x < 32 - 2; ++x) ASSERT_EQ(img.At(x, y), face) << x << "," << y;
  ui.Click(*btn);
  EXPECT_NE(ui.OpenMenu(), nullptr);
}

TEST_F(MenuButtonTest, ASkinChosenAfterLoadingDoesNotRecolourTheGlyph) {
  gui::SetActiveStyle(0);
  Build();
  const gui::Color carbon = gui::GetStyleFontColor(gui::sfButtonTextNormal);
  gui::SetActiveStyle(2);
  ASSERT_NE(carbon, gui::GetStyleFontColor(gui::sfButtonTextNormal));
  // Pixel (2, 3) lies on the top bar, so it still holds the colour from style 0.
  EXPECT_EQ(btn->Images()[0].At(2, 3), carbon);
}

}  // namespace
