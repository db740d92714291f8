/*
 * Checks the shared helpers the controls use: colour shading, text measuring and the mouse-button
 * queries. The shading cases fix exact channel values. The measuring checks compare widths and
 * heights with each other rather than with fixed pixel counts. The mouse tests run a headless
 * session with queued mouse input, so the moment Pump delivers an event can be told apart from the
 * moment it was injected.
 */
#include <gtest/gtest.h>

#include "controls/zrCommonUI.h"
#include "platform/gui/Backend.h"
#include "platform/gui/Button.h"
#include "platform/gui/Form.h"
#include "platform/gui/Label.h"
#include "platform/gui/headless/HeadlessSession.h"

namespace {

// Each case checks both directions. Darkening subtracts round(channel × percent / 100) and
// lightening adds round((255 − channel) × percent / 100), with halves rounded away from zero. For
// example, 5 at 10% darkens by round(0.5) = 1 to 4, and 10 at 10% lightens by round(24.5) = 25 to
// 35. A percent of 0 changes nothing.
TEST(CommonUITest, ShadingRoundsEachChannelHalfAwayFromZero) {
  struct Case { TColor color; int percent; TColor dark; TColor light; };
  const Case cases[] = {
      {gui::kWhite, 25, gui::Rgb(191, 191, 191), gui::kWhite},
      {gui::kBlack, 25, gui::kBlack, gui::Rgb(64, 64, 64)},
      {gui::Rgb(10, 20, 30), 10, gui::Rgb(9, 18, 27), gui::Rgb(35, 44, 53)},
      {gui::Rgb(5, 200, 255), 10, gui::Rgb(4, 180, 229), gui::Rgb(30, 206, 255)},
      {gui::Rgb(200, 100, 1), 50, gui::Rgb(100, 50, 0), gui::Rgb(228, 178, 128)},
      {gui::Rgb(12, 34, 56), 0, gui::Rgb(12, 34, 56), gui::Rgb(12, 34, 56)},
  };
  for (const Case& c : cases) {
    // std::hex prints the failing colour and its percent, so the case can be found from the
    // message.
    EXPECT_EQ(DarkenColor(c.color, c.percent), c.dark) << std::hex << c.color << " " << c.percent;
    EXPECT_EQ(LightenColor(c.color, c.percent), c.light) << std::hex << c.color << " " << c.percent;
  }
}

// Width is that of the widest line, whether lines end in \r\n or \n. An '&' is measured as an
// ordinary character, not treated as a prefix marker. Height is one line height per line, and the
// empty string counts as one line.
TEST(CommonUITest, TextMeasuresByLinesWithoutPrefixes) {
  gui::Font font;
  font.family = "Segoe UI";
  font.pixelHeight = 14;
  font.bold = true;
  EXPECT_EQ(GetTextWidth(font, ""), 0);
  EXPECT_GT(GetTextWidth(font, "C#"), 0);
  EXPECT_EQ(GetTextWidth(font, "ab\r\nabcdef"), GetTextWidth(font, "abcdef"));
  EXPECT_EQ(GetTextWidth(font, "abcdef\nab"), GetTextWidth(font, "abcdef"));
  EXPECT_GT(GetTextWidth(font, "a&b"), GetTextWidth(font, "ab"));
  EXPECT_EQ(GetTextHeight(font, "x\ny"), 2 * GetTextHeight(font, "x"));
  EXPECT_EQ(GetTextHeight(font, ""), GetTextHeight(font, "jt"));
  // A line is never shorter than the font's pixel height.
  EXPECT_GE(GetTextHeight(font, "jt"), font.pixelHeight);
  gui::Font bigger = font;
  bigger.pixelHeight = 28;
  EXPECT_GT(GetTextWidth(bigger, "G#"), GetTextWidth(font, "G#"));
}

TEST(CommonUITest, ButtonStateIsWhatTheBackEndDelivered) {
  // The mouse queries must answer false and flushing must do nothing while no back end exists; the
  // assertion makes sure none is installed at this point.
  ASSERT_EQ(gui::GetBackend(), nullptr);
  EXPECT_FALSE(IsLeftButtonDown());
  EXPECT_FALSE(IsRightButtonDown());
  FlushMouseMessages();  // nothing to flush and nothing to fail without a back end

  gui::HeadlessSession ui;
  // Queued mouse input keeps injected events in the back end until Pump delivers them, which lets
  // the loop check the state on both sides of delivery.
  ui.Backend().SetQueueMouseInput(true);
  gui::Form form(gui::FormKind::Dialog);
  form.SetBounds(100, 100, 200, 100);
  auto* lbl = new gui::Label(&form);
  lbl->SetBounds(10, 10, 100, 20);
  form.Show();
  const gui::Point at = lbl->ClientToScreen({5, 5});
  struct Step { gui::MouseButton button; bool down; bool left; bool right; };
  // The steps press left, press right, let go of left, then let go of right, so each button's
  // state is seen both alone and alongside the other.
  const Step steps[] = {
      {gui::MouseButton::Left, true, true, false},  {gui::MouseButton::Right, true, true, true},
      {gui::MouseButton::Left, false, false, true}, {gui::MouseButton::Right, false, false, false},
  };
  for (const Step& s : steps) {
    const bool leftBefore = IsLeftButtonDown(), rightBefore = IsRightButtonDown();
    ui.Backend().InjectMouse(s.down ? gui::MouseAction::Down : gui::MouseAction::Up, at, s.button, 0);
    // Still in the queue: not delivered, so not yet the state.
    EXPECT_EQ(IsLeftButtonDown(), leftBefore);
    EXPECT_EQ(IsRightButtonDown(), rightBefore);
    ui.Pump();
    FlushMouseMessages();  // nothing pending: what was delivered stays
    EXPECT_EQ(IsLeftButtonDown(), s.left);
    EXPECT_EQ(IsRightButtonDown(), s.right);
  }
}

// A click still waiting in the back end's queue never reaches the control once flushed; the
// same click left in the queue does.
TEST(CommonUITest, FlushMouseMessagesDropsQueuedClicks) {
  gui::HeadlessSession ui;
  ui.Backend().SetQueueMouseInput(true);
  gui::Form form(gui::FormKind::Dialog);
  form.SetBounds(100, 100, 200, 100);
  auto* button = new gui::Button(&form);
  button->SetBounds(10, 10, 80, 26);
  int clicks = 0;
  button->OnClick = [&clicks](gui::Control&) { ++clicks; };
  form.Show();
  const gui::Point at = button->ClientToScreen({20, 10});
  auto queueClick = [&] {
    ui.Backend().InjectMouse(gui::MouseAction::Move, at, gui::MouseButton::Left, 0);
    ui.Backend().InjectMouse(gui::MouseAction::Down, at, gui::MouseButton::Left, 0);
    ui.Backend().InjectMouse(gui::MouseAction::Up, at, gui::MouseButton::Left, 0);
  };

  queueClick();
  // The move, the down and the up are three queued events.
  EXPECT_EQ(ui.Backend().PendingMouseInput(), 3u);
  FlushMouseMessages();
  EXPECT_EQ(ui.Backend().PendingMouseInput(), 0u);
  ui.Pump();
  EXPECT_EQ(clicks, 0);
  // The flushed down was never delivered, so the left button is not reported down either.
  EXPECT_FALSE(IsLeftButtonDown());

  queueClick();
  EXPECT_EQ(clicks, 0);
  ui.Pump();
  EXPECT_EQ(clicks, 1);
}

}  // namespace
