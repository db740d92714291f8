/*
 * Exercises pop-up menus through a headless session: opening from a speed button or at a screen
 * point, choosing by mouse, keyboard or caption, closing, staying on screen, caption display and
 * cutting, and scrolling. Each fixture hosts a form in the session's host window, attaches a menu
 * and shows the form. It then drives input through the session and reads the results from the menu
 * window, the session's open menu and what the item handlers recorded.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "platform/gui/Canvas.h"

#include "platform/gui/Form.h"
#include "platform/gui/Menu.h"
#include "platform/gui/MenuWindow.h"
#include "platform/gui/SpeedButton.h"
#include "platform/gui/headless/HeadlessSession.h"
#include "platform/text/Utf8.h"

namespace gui {
namespace {

class MenuTest : public ::testing::Test {
 protected:
  // Fields are built in declaration order, so form exists before menu receives its address. The
  // items are "C" (tag 0), a separator, a disabled "D" (2) and a submenu "More" with "F" (5) and
  // "G" (7); each leaf records its tag in chosen.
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
  // The menu's top must equal the screen y of the button's bottom edge, the point (0, Height) in
  // button coordinates.
  EXPECT_EQ(menu.Window()->Top(), button->ClientToScreen({0, button->Height()}).y);
  EXPECT_TRUE(ui.ChooseMenuItem("More"));
  EXPECT_TRUE(ui.ChooseMenuItem("G"));
  // Choosing a leaf inside a submenu closes the whole chain, so the session is left with no open
  // menu.
  EXPECT_FALSE(menu.IsOpen());
  EXPECT_EQ(chosen, std::vector<int>{7});
  EXPECT_EQ(ui.OpenMenu(), nullptr);
}

TEST_F(MenuTest, KeyboardSkipsSeparatorsAndDisabledItemsAndEntersSubmenus) {
  menu.Popup(200, 200);
  ui.Key(Key::Down);   // C
  ui.Key(Key::Down);   // (separator, disabled D skipped) More
  ui.Key(Key::Right);  // into More: F
  // Right on More opens its submenu, which replaces the top window as the session's open menu.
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
  // With no drop-down attached, a click that reached the button would run OnClick; clicks staying
  // 0 shows the click only closed the menu.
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
  // The menu is closed and "D" is disabled, so choosing it must fail.
  EXPECT_FALSE(ui.ChooseMenuItem("D"));
}

TEST_F(MenuTest, ClosingTheOwnerFormClosesTheMenuAndNearScreenEdgeItStaysOnScreen) {
  // Opened 10 pixels from 1920 and 5 from 1080, the window must shift so that its right and bottom
  // stay within those limits.
  menu.Popup(1910, 1075);
  ASSERT_TRUE(menu.IsOpen());
  const Rect r = menu.Window()->BoundsRect();
  EXPECT_LE(r.right, 1920);
  EXPECT_LE(r.bottom, 1080);
  form.Close();
  EXPECT_FALSE(menu.IsOpen());
}


// Numbers (as the octave menu lists "0", "-1", "-2") keep their captions and show their
// digits in columns: numbers that end in the same digit end their ink at the same pixel.
TEST(MenuNumbers, ALevelOfNumbersLinesUpTheirDigits) {
  HeadlessSession ui;
  Form form(FormKind::Editor);
  form.SetHostParent(ui.HostWindow());
  form.SetBounds(0, 0, 400, 300);
  PopupMenu menu(&form);
  std::vector<MenuItem*> items;
  for (const char* caption : {"1", "-1", "21", "-11"}) items.push_back(menu.Items().Add(caption));
  form.Show();
  menu.Popup(100, 100);
  ASSERT_TRUE(menu.IsOpen());
  const Image shown = ui.Render(*menu.Window());
  // The background is sampled 2 pixels inside the first row's top-right corner; end stays -1 for a
  // row with no ink.
  const Color background = shown.At(menu.Window()->ItemRect(items[0]).right - 2, menu.Window()->ItemRect(items[0]).top + 2);
  std::vector<int> inkEnds;
  for (MenuItem* item : items) {
    EXPECT_EQ(menu.Window()->ShownCaption(item), item->caption);
    const Rect r = menu.Window()->ItemRect(item);
    int end = -1;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        if (shown.At(x, y) != background) end = std::max(end, x);
    inkEnds.push_back(end);
  }
  // All four captions end in 1, so each row's rightmost ink must match the first row's within a
  // pixel.
  for (std::size_t i = 1; i < inkEnds.size(); ++i)
    EXPECT_NEAR(inkEnds[i], inkEnds[0], 1) << items[i]->caption << " against " << items[0]->caption;
}

TEST_F(MenuTest, ADropDownThatOpensUpwardEndsAboveItsButton) {
  // The button sits 8 pixels above the bottom of the work area: no room below.
  const Point buttonTop = button->ClientToScreen({0, 0});
  // The work area ends 8 pixels below the bottom of the 22-pixel button, leaving that little room
  // beneath it.
  ui.Backend().SetWorkArea({0, 0, 1920, buttonTop.y + button->Height() + 8});
  ui.Click(*button);
  ASSERT_TRUE(menu.IsOpen());
  const Rect r = menu.Window()->BoundsRect();
  EXPECT_EQ(r.bottom, buttonTop.y);
  // The pointer, still on the button, is on no item.
  const Point pointer = ui.Backend().CursorPos();
  EXPECT_FALSE(r.Contains(pointer));
}

// 200 rows "Scale i" with tag i, in a work area only 600 pixels tall (y 30 to 630); chosen keeps
// the last chosen tag, or -1 for none.
class LongMenuTest : public ::testing::Test {
 protected:
  LongMenuTest() : form(FormKind::Editor), menu(&form) {
    form.SetHostParent(ui.HostWindow());
    form.SetBounds(0, 0, 400, 300);
    for (int i = 0; i < 200; ++i)
      menu.Items().Add("Scale " + std::to_string(i), i, [this](MenuItem& item) { chosen = item.tag; });
    ui.Backend().SetWorkArea({0, 30, 1280, 630});
    form.Show();
  }
  MenuItem* Item(int i) { return menu.Items().Item(std::size_t(i)); }
  HeadlessSession ui;
  Form form;
  PopupMenu menu;
  int chosen = -1;
};

TEST_F(LongMenuTest, AMenuTallerThanTheWorkAreaFitsItAndScrolls) {
  menu.Popup(300, 200);
  MenuWindow* w = menu.Window();
  ASSERT_NE(w, nullptr);
  const Rect r = w->BoundsRect();
  EXPECT_GE(r.top, 30);
  EXPECT_LE(r.bottom, 630);
  ASSERT_TRUE(w->Scrolls());
  EXPECT_FALSE(w->ItemRect(Item(0)).Empty());
  // An empty ItemRect marks a row that is scrolled out of view.
  EXPECT_TRUE(w->ItemRect(Item(199)).Empty());
  // No shown row reaches into the arrows.
  for (int i = 0; i < 200; ++i) {
    const Rect item = w->ItemRect(Item(i));
    if (item.Empty()) continue;
    EXPECT_GE(item.top, w->ScrollUpRect().bottom) << i;
    EXPECT_LE(item.bottom, w->ScrollDownRect().top) << i;
  }

  // The wheel: three rows a notch, down and back up, never past the ends.
  ui.Wheel(*w, -120);
  EXPECT_EQ(w->FirstShownRow(), 3);
  EXPECT_TRUE(w->ItemRect(Item(0)).Empty());
  // Two notches up from row 3 would reach -3; the first shown row stops at 0 instead.
  ui.Wheel(*w, 240);
  EXPECT_EQ(w->FirstShownRow(), 0);

  // Resting on the down arrow scrolls on, until the mouse leaves it.
  const Rect down = w->ScrollDownRect();
  ui.MouseMove(*w, {(down.left + down.right) / 2, (down.top + down.bottom) / 2});
  // Advance moves the session clock 500 ms with the pointer resting on the arrow; starting from
  // row 0, scrolling must pass row 3.
  ui.Advance(500);
  const int rested = w->FirstShownRow();
  EXPECT_GT(rested, 3);
  // The point x = 10 at half height is on a row, off the arrow, so scrolling must stop.
  ui.MouseMove(*w, {10, w->Height() / 2});
  ui.Advance(500);
  EXPECT_EQ(w->FirstShownRow(), rested);

  // The keyboard brings the selection into view: End shows the last item.
  ui.Key(Key::End);
  EXPECT_EQ(w->Selected(), Item(199));
  EXPECT_FALSE(w->ItemRect(Item(199)).Empty());
  // A click on the up arrow moves one row and chooses nothing.
  const int last = w->FirstShownRow();
  const Rect up = w->ScrollUpRect();
  ui.Click(*w, {(up.left + up.right) / 2, (up.top + up.bottom) / 2});
  EXPECT_EQ(w->FirstShownRow(), last - 1);
  EXPECT_TRUE(menu.IsOpen());
  EXPECT_EQ(chosen, -1);
  ui.Key(Key::Home);
  EXPECT_FALSE(w->ItemRect(Item(0)).Empty());

  EXPECT_TRUE(ui.ChooseMenuItem("Scale 150"));
  EXPECT_EQ(chosen, 150);
}

// A caption case: a label for failure output, the caption, the work area set before the popup, and
// whether the shown caption must come out cut.
struct CaptionCase {
  const char* what;
  std::string caption;
  Rect workArea;
  int limit;  // the widest a caption may be shown
  bool cut;
};

std::ostream& operator<<(std::ostream& os, const CaptionCase& c) { return os << c.what; }

class MenuCaptionTest : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(MenuCaptionTest, LongCaptionsAreCutWithAnEllipsis) {
  const CaptionCase& c = GetParam();
  HeadlessSession ui;
  ui.Backend().SetWorkArea(c.workArea);
  Form form(FormKind::Editor);
  form.SetHostParent(ui.HostWindow());
  form.SetBounds(0, 0, 400, 300);
  PopupMenu menu(&form);
  MenuItem* item = menu.Items().Add(c.caption);
  form.Show();
  menu.Popup(200, 200);
  ASSERT_TRUE(menu.IsOpen());
  const std::string shown = menu.Window()->ShownCaption(item);
  const Font font{"Segoe UI", 12, false};
  EXPECT_LE(MeasureText(font, shown).width, c.limit) << c.what;
  // If SanitizeUtf8 leaves the text unchanged, the cut did not split a multi-byte character.
  EXPECT_EQ(text::SanitizeUtf8(shown), shown) << c.what;  // cut between characters
  const std::string ellipsis = "\xE2\x80\xA6";
  if (c.cut) {
    ASSERT_GT(shown.size(), ellipsis.size()) << c.what;
    EXPECT_EQ(shown.substr(shown.size() - ellipsis.size()), ellipsis) << c.what;
    EXPECT_EQ(c.caption.compare(0, shown.size() - ellipsis.size(), shown, 0, shown.size() - ellipsis.size()), 0)
        << c.what;
    // Not cut shorter than it must be: one more character would not fit.
    EXPECT_GT(MeasureText(font, shown).width, c.limit - 20) << c.what;
  } else {
    EXPECT_EQ(shown, c.caption) << c.what;
  }
  // The window may exceed the caption limit by at most 100 pixels: 500 for the 400 cases, 400 for
  // the narrow area.
  EXPECT_LE(menu.Window()->Width(), c.limit + 100) << c.what;
}

// Concatenates n copies of s, giving an empty string for n ≤ 0; 4375 copies of the 16-character
// "Lydian dominant " make 70,000 characters.
std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// The limit is 400 on a 1920-wide area and 300 on a 600-wide one.
INSTANTIATE_TEST_SUITE_P(
    Captions, MenuCaptionTest,
    ::testing::Values(
        CaptionCase{"a short caption", "Dorian", {0, 0, 1920, 1080}, 400, false},
        CaptionCase{"a caption of 70,000 characters", Repeat("Lydian dominant ", 4375), {0, 0, 1920, 1080}, 400,
                    true},
        CaptionCase{"half of a narrow work area is less than 400", Repeat("Mixolydian ", 60), {0, 0, 600, 800},
                    300, true},
        CaptionCase{"two-byte characters are cut whole", Repeat("\xC3\xA9" "chelle ", 200), {0, 0, 1920, 1080}, 400,
                    true},
        CaptionCase{"no gap in a very long word", std::string(3000, 'W'), {0, 0, 1920, 1080}, 400, true}));

}  // namespace
}  // namespace gui
