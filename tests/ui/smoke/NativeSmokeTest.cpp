// Real windows on the system's window system: an editor form inside a plain window that
// stands in for the host's, read back from the screen, clicked and typed into with
// synthetic input. Skipped when no window system is reachable (no DISPLAY).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "platform/gui/App.h"
#include "platform/gui/Button.h"
#include "platform/gui/CheckBox.h"
#include "platform/gui/Edit.h"
#include "platform/gui/Form.h"
#include "platform/gui/HostWindow.h"
#include "platform/gui/Label.h"
#include "platform/gui/Menu.h"
#include "platform/gui/MenuWindow.h"
#include "platform/gui/NativeBackend.h"
#include "platform/gui/PanelBase.h"
#include "platform/gui/Style.h"

namespace gui {
namespace {

#ifdef _WIN32
// Goes into screenshot names, so the shots from each window system are kept apart.
const char* const kSystem = "win32";
#else
const char* const kSystem = "x11";
#endif

// The panel's fill and border use the same colour, so the pixel probed at (116, 116) reads it with
// no edge blending.
constexpr Color kPanelColor = Hex(0x2D6A4F);

std::string ShotPath(const std::string& name) {
  // For example, "<dir>/x11-smoke.png" when not on Windows.
  return std::string(MODARA_SCREENSHOT_DIR) + "/" + kSystem + "-" + name + ".png";
}

bool Near(Color a, Color b, int tolerance) {
  // Takes the absolute difference per channel and ignores alpha, so a tolerance of 2 allows a
  // small rounding difference in each of red, green and blue.
  auto diff = [](unsigned x, unsigned y) { return x > y ? int(x - y) : int(y - x); };
  return diff(RedOf(a), RedOf(b)) <= tolerance && diff(GreenOf(a), GreenOf(b)) <= tolerance &&
         diff(BlueOf(a), BlueOf(b)) <= tolerance;
}

// Pixels where the screen differs from what the toolkit drew.
int Mismatches(const Image& screen, const Image& drawn) {
  // Returns -1 when the sizes differ, so an EXPECT of 0 fails instead of reading pixels out of
  // range.
  if (screen.Width() != drawn.Width() || screen.Height() != drawn.Height()) return -1;
  int count = 0;
  for (int y = 0; y < screen.Height(); ++y)
    for (int x = 0; x < screen.Width(); ++x)
      if (!Near(screen.At(x, y), Unpremultiply(drawn.RawAt(x, y) | 0xFF000000u), 2)) ++count;
  return count;
}

class NativeSmokeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host_ = HostWindow::Create("Modara smoke host", 520, 340);
    // GTEST_SKIP in SetUp skips the test body, but TearDown still runs, so it has to cope with the
    // members that are still empty.
    if (!host_) GTEST_SKIP() << "no window system (DISPLAY not set or not reachable)";
    // The native back end is installed before any form is built, so the form and its controls are
    // created on it.
    backend_ = CreateNativeBackend();
    SetBackend(backend_.get());
    SetActiveStyle(0);

    form_ = std::make_unique<Form>(FormKind::Editor);
    // The form is embedded in the host window's handle; its 480×300 area at (10, 10) fits inside
    // the 520×340 host.
    form_->SetHostParent(host_->Handle());
    form_->SetBounds(10, 10, 480, 300);
    auto* panel = new PanelBase(form_.get());
    panel->SetBounds(16, 16, 200, 120);
    panel->SetPanelColor(kPanelColor);
    panel->SetBorderColor(kPanelColor);
    panel->SetBorderRadius(8);
    auto* label = new Label(panel);
    label->SetBounds(12, 12, 100, 17);
    label->SetCaption("Smoke test");
    button_ = new Button(form_.get());
    button_->SetBounds(240, 20, 90, 26);
    button_->SetCaption("Apply");
    button_->OnClick = [this](Control&) { ++clicks_; };
    auto* check = new CheckBox(form_.get());
    check->SetBounds(240, 60, 120, 20);
    check->SetCaption("Easy Mode");
    edit_ = new Edit(form_.get());
    edit_->SetBounds(240, 100, 160, 22);
  }

  void TearDown() override {
    // The form goes first, then deferred deletions are flushed, so no toolkit window outlives the
    // back end. The back end is unset only if it is still the active one.
    form_.reset();
    App::Get().FlushDeletes();
    if (backend_ && GetBackend() == backend_.get()) SetBackend(nullptr);
    backend_.reset();
    host_.reset();
  }

  // Pumps as a host's idle calls would until `done` holds; false after a few seconds.
  bool PumpUntil(const std::function<bool()>& done) {
    // Each round handles host events, pumps the toolkit, then tests `done`. So a condition that
    // already holds returns after one round, and waits of 20 between rounds go on for up to five
    // seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
      host_->ProcessEvents();
      Pump();
      if (done()) return true;
      if (std::chrono::steady_clock::now() > deadline) return false;
      WaitForNativeEvents(*backend_, 20);
    }
  }

  // A few more pumps, for exposures that arrive after the window is mapped.
  void Settle() {
    for (int i = 0; i < 5; ++i) {
      WaitForNativeEvents(*backend_, 20);
      host_->ProcessEvents();
      Pump();
    }
  }

  Point Centre(Control& c) {
    const Point p = c.FormPos();
    // The position is in form coordinates: the button at (240, 20), 90×26, is clicked at (285,
    // 33).
    return {p.x + c.Width() / 2, p.y + c.Height() / 2};
  }

  std::unique_ptr<HostWindow> host_;
  std::unique_ptr<Backend> backend_;
  std::unique_ptr<Form> form_;
  // These point at children of form_ and are used only while the form exists.
  Button* button_ = nullptr;
  Edit* edit_ = nullptr;
  int clicks_ = 0;
};

TEST_F(NativeSmokeTest, TheScreenShowsExactlyWhatTheFormDrew) {
  form_->Show();
  ASSERT_TRUE(PumpUntil([&] { return host_->IsShown(form_->Native()); }));
  Settle();
  const Image shot = host_->Capture(form_->Native());
  ASSERT_FALSE(shot.Empty());
  EXPECT_TRUE(WritePng(shot, ShotPath("smoke")));
  EXPECT_EQ(shot.Width(), 480);
  EXPECT_EQ(shot.Height(), 300);
  // The point (116, 116) lies inside the panel, which spans x 16–216 and y 16–136.
  EXPECT_TRUE(Near(shot.At(16 + 100, 16 + 100), kPanelColor, 2));
  // Every pixel of the capture must match the form's own render within the tolerance.
  EXPECT_EQ(Mismatches(shot, form_->Render()), 0);
}

TEST_F(NativeSmokeTest, ASyntheticClickRunsTheButtonsHandler) {
  form_->Show();
  ASSERT_TRUE(PumpUntil([&] { return host_->IsShown(form_->Native()); }));
  host_->SendClick(form_->Native(), Centre(*button_), MouseButton::Left);
  EXPECT_TRUE(PumpUntil([&] { return clicks_ == 1; }));
  // A click beside the button does nothing.
  host_->SendClick(form_->Native(), {button_->Left() - 10, button_->Top() + 5}, MouseButton::Left);
  Settle();
  EXPECT_EQ(clicks_, 1);
}

TEST_F(NativeSmokeTest, ClicksStillQueuedWhenMouseInputIsFlushedNeverArrive) {
  form_->Show();
  ASSERT_TRUE(PumpUntil([&] { return host_->IsShown(form_->Native()); }));
  // The back end has to offer MouseMessageQueue, or the test stops here.
  auto* queue = dynamic_cast<MouseMessageQueue*>(backend_.get());
  ASSERT_NE(queue, nullptr);
  host_->SendClick(form_->Native(), Centre(*button_), MouseButton::Left);
  // The queue is emptied after the click is sent but before any pump, so the click is never
  // delivered.
  queue->DiscardPendingMouseInput();
  Settle();
  EXPECT_EQ(clicks_, 0);
  // The next click is not affected.
  host_->SendClick(form_->Native(), Centre(*button_), MouseButton::Left);
  EXPECT_TRUE(PumpUntil([&] { return clicks_ == 1; }));
}

TEST_F(NativeSmokeTest, KeysTypeIntoTheFocusedEdit) {
  form_->Show();
  ASSERT_TRUE(PumpUntil([&] { return host_->IsShown(form_->Native()); }));
  host_->SendClick(form_->Native(), Centre(*edit_), MouseButton::Left);
  ASSERT_TRUE(PumpUntil([&] { return edit_->Focused(); }));
  // Key::None with a character types that character; the Backspace that follows removes the 'x',
  // which leaves "aB3".
  for (char32_t ch : {U'a', U'B', U'3', U'x'}) host_->SendKey(form_->Native(), Key::None, ch);
  host_->SendKey(form_->Native(), Key::Backspace, 0);
  EXPECT_TRUE(PumpUntil([&] { return edit_->Text() == "aB3"; })) << edit_->Text();
}

TEST_F(NativeSmokeTest, APopupMenuOpensOnScreenAndAClickChoosesAnItem) {
  form_->Show();
  ASSERT_TRUE(PumpUntil([&] { return host_->IsShown(form_->Native()); }));
  PopupMenu menu(form_.get());
  std::string chosen;
  auto choose = [&](MenuItem& item) { chosen = item.caption; };
  menu.Items().Add("Load Preset...", 0, choose);
  menu.Items().AddSeparator();
  MenuItem* skins = menu.Items().AddSubmenu("Skin");
  skins->Add("Carbon", 0, choose)->checked = true;
  skins->Add("Light", 2, choose);
  menu.Items().Add("About", 9, choose);

  const Point at = form_->ScreenOrigin();
  // The menu opens 40 right of and 150 below the form's screen origin.
  menu.Popup(at.x + 40, at.y + 150);
  ASSERT_TRUE(menu.IsOpen());
  MenuWindow* window = menu.Window();
  ASSERT_TRUE(PumpUntil([&] { return host_->IsShown(window->Native()); }));
  Settle();
  const Image shot = host_->Capture(window->Native());
  ASSERT_FALSE(shot.Empty());
  EXPECT_TRUE(WritePng(shot, ShotPath("menu")));
  EXPECT_EQ(Mismatches(shot, window->Render()), 0);

  // The item's rectangle is in the menu window's coordinates, and the click goes to its centre.
  const Rect about = window->ItemRect(window->Level().FindByCaption("About"));
  ASSERT_FALSE(about.Empty());
  host_->SendClick(window->Native(), {(about.left + about.right) / 2, (about.top + about.bottom) / 2},
                   MouseButton::Left);
  EXPECT_TRUE(PumpUntil([&] { return chosen == "About"; }));
  EXPECT_FALSE(menu.IsOpen());
  // Choosing an item both closes the menu and removes it from the app's list of open pop-ups.
  EXPECT_TRUE(App::Get().OpenPopups().empty());
}

TEST_F(NativeSmokeTest, ClosingTheFormTakesItsWindowOffTheScreen) {
  form_->Show();
  ASSERT_TRUE(PumpUntil([&] { return host_->IsShown(form_->Native()); }));
  EXPECT_EQ(host_->ChildWindowCount(), 1);
  form_->Close();
  // Close releases the native window at once; the host's child count drops only after events are
  // processed.
  EXPECT_EQ(form_->Native(), nullptr);
  Settle();
  EXPECT_EQ(host_->ChildWindowCount(), 0);
  form_.reset();
  // The host window lives on and keeps working.
  host_->ProcessEvents();
  // Closing the embedded form does not ask the host window to close.
  EXPECT_FALSE(host_->CloseRequested());
}

}  // namespace
}  // namespace gui
