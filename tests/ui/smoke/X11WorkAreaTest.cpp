// The X11 back end's work area: the root window's _NET_WORKAREA for the current desktop, as
// a window manager sets it, else the whole screen. Skipped without a display.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "platform/gui/x11/X11Backend.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace gui {

std::ostream& operator<<(std::ostream& os, const Rect& r) {
  return os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

namespace {

struct WorkAreaCase {
  const char* what;
  std::vector<long> workArea;  // empty: no property
  long currentDesktop;         // negative: no property
  Rect expected;               // with the screen's size filled in where it is -1
};

std::ostream& operator<<(std::ostream& os, const WorkAreaCase& c) { return os << c.what; }

class X11WorkAreaTest : public ::testing::TestWithParam<WorkAreaCase> {
 protected:
  void SetUp() override {
    display_ = XOpenDisplay(nullptr);
    if (!display_) GTEST_SKIP() << "no X display";
    root_ = DefaultRootWindow(display_);
    workArea_ = XInternAtom(display_, "_NET_WORKAREA", False);
    desktop_ = XInternAtom(display_, "_NET_CURRENT_DESKTOP", False);
    screen_ = {DisplayWidth(display_, DefaultScreen(display_)), DisplayHeight(display_, DefaultScreen(display_))};
  }
  void TearDown() override {
    if (!display_) return;
    XDeleteProperty(display_, root_, workArea_);
    XDeleteProperty(display_, root_, desktop_);
    XCloseDisplay(display_);
  }
  void SetCardinals(Atom property, const std::vector<long>& values) {
    XChangeProperty(display_, root_, property, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(values.data()), int(values.size()));
    XSync(display_, False);
  }

  Display* display_ = nullptr;
  Window root_ = 0;
  Atom workArea_ = 0, desktop_ = 0;
  Size screen_;
};

TEST_P(X11WorkAreaTest, ReadsTheWindowManagersWorkAreaOrTheScreen) {
  const WorkAreaCase& c = GetParam();
  XDeleteProperty(display_, root_, workArea_);
  XDeleteProperty(display_, root_, desktop_);
  if (!c.workArea.empty()) SetCardinals(workArea_, c.workArea);
  if (c.currentDesktop >= 0) SetCardinals(desktop_, {c.currentDesktop});
  Rect expected = c.expected;
  if (expected.right < 0) expected.right = screen_.width;
  if (expected.bottom < 0) expected.bottom = screen_.height;
  X11Backend backend;
  EXPECT_EQ(backend.WorkArea(nullptr, WindowKind::Dialog), expected) << c.what;
  EXPECT_EQ(backend.WorkArea(nullptr, WindowKind::Popup), expected) << c.what;
}

// Xvfb's screen is at least 640 × 480 in every script of ours.
INSTANTIATE_TEST_SUITE_P(
    Properties, X11WorkAreaTest,
    ::testing::Values(
        WorkAreaCase{"no window manager: the screen", {}, -1, {0, 0, -1, -1}},
        WorkAreaCase{"a panel at the top", {0, 32, 640, 400}, -1, {0, 32, 640, 432}},
        WorkAreaCase{"the current desktop's area", {0, 32, 640, 400, 50, 0, 500, 300}, 1, {50, 0, 550, 300}},
        WorkAreaCase{"a current desktop without an area: the screen", {0, 32, 640, 400}, 3, {0, 0, -1, -1}},
        WorkAreaCase{"a short property: the screen", {0, 32, 640}, -1, {0, 0, -1, -1}},
        WorkAreaCase{"an empty area: the screen", {0, 32, 0, 400}, -1, {0, 0, -1, -1}},
        WorkAreaCase{"an area starting off the screen: the screen", {100000, 0, 640, 400}, -1, {0, 0, -1, -1}}));

}  // namespace
}  // namespace gui
