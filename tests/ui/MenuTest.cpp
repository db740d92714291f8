#include <gtest/gtest.h>

#include "platform/gui/Form.h"
#include "platform/gui/Menu.h"
#include "platform/gui/MenuWindow.h"
#include "platform/gui/SpeedButton.h"
#include "platform/gui/headless/HeadlessSession.h"

namespace gui {
namespace {

class MenuTest : public ::testing::Test {
 protected:
  MenuTest() : form(FormKind::Editor), menu(&form) {
    form.SetHostParent(ui.HostWindow());
    form.SetBounds(0, 0, 400, 300);
    button = new SpeedButton(&form);
    button->SetBounds(10, 10, 80, 22);
    button->SetCaption("Tonic");
    button->SetDropDownMenu(&menu);
    auto pick = [this](MenuItem& item) { chosen.push_back(item.tag); };
    menu.Items().Add("C", 0, pick);
    menu.Items().AddSeparator();
    menu.Items().Add("D", 2, pick)->enabled = false;
    MenuItem* more = menu.Items().AddSubmenu("More");
    more->Add("F", 5, pick);
    more->Add("G", 7, pick);
    menu.OnPopup = [this](PopupMenu&) { ++popups; };
    form.Show();
  }
  HeadlessSession ui;
  Form form;
  PopupMenu menu;
  SpeedButton* button;
  std::vector<int> chosen;
  int popups = 0;
};

TEST_F(MenuTest, ClickDropsDownBelowTheButtonAndChoosesAnItem) {
  ui.Click(*button);
  ASSERT_TRUE(menu.IsOpen());
  EXPECT_EQ(popups, 1);
  EXPECT_EQ(menu.Window()->Top(), button->ClientToScreen({0, button->Height()}).y);
  EXPECT_TRUE(ui.ChooseMenuItem("More"));
  EXPECT_TRUE(ui.ChooseMenuItem("G"));
  EXPECT_FALSE(menu.IsOpen());
  EXPECT_EQ(chosen, std::vector<int>{7});
  EXPECT_EQ(ui.OpenMenu(), nullptr);
}

TEST_F(MenuTest, KeyboardSkipsSeparatorsAndDisabledItemsAndEntersSubmenus) {
  menu.Popup(200, 200);
  ui.Key(Key::Down);   // C
  ui.Key(Key::Down);   // (separator, disabled D skipped) More
  ui.Key(Key::Right);  // into More: F
  ASSERT_NE(ui.OpenMenu(), menu.Window());
  ui.Key(Key::Left);   // back out
  EXPECT_EQ(ui.OpenMenu(), menu.Window());
  ui.Key(Key::Enter);  // opens More again, F selected
  ui.Key(Key::Down);   // G
  ui.Key(Key::Enter);
  EXPECT_EQ(chosen, std::vector<int>{7});
  EXPECT_FALSE(menu.IsOpen());
}

TEST_F(MenuTest, EscapeAndClicksOutsideCloseWithoutChoosing) {
  menu.Popup(200, 200);
  ui.Key(Key::Escape);
  EXPECT_FALSE(menu.IsOpen());

  // On a window of ours: the click only closes the menu.
  int clicks = 0;
  button->SetDropDownMenu(nullptr);
  button->OnClick = [&](Control&) { ++clicks; };
  menu.Popup(200, 200);
  ui.Click(*button);
  EXPECT_FALSE(menu.IsOpen());
  EXPECT_EQ(clicks, 0);
  // On nothing of ours.
  menu.Popup(200, 200);
  ui.ClickAt({1500, 900});
  EXPECT_FALSE(menu.IsOpen());
  EXPECT_TRUE(chosen.empty());
  EXPECT_FALSE(ui.ChooseMenuItem("D"));
}

TEST_F(MenuTest, ClosingTheOwnerFormClosesTheMenuAndNearScreenEdgeItStaysOnScreen) {
  menu.Popup(1910, 1075);
  ASSERT_TRUE(menu.IsOpen());
  const Rect r = menu.Window()->BoundsRect();
  EXPECT_LE(r.right, 1920);
  EXPECT_LE(r.bottom, 1080);
  form.Close();
  EXPECT_FALSE(menu.IsOpen());
}

}  // namespace
}  // namespace gui
