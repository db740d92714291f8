// The X11 back end's work area: the root window's _NET_WORKAREA for the current desktop, as
// a window manager sets it, else the whole screen. Skipped without a display.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <vector>

#include "platform/gui/HostWindow.h"
#include "platform/gui/x11/X11Backend.h"
#include "tests/ui/smoke/CountingWindowEvents.h"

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

using Sink = CountingWindowEvents;

// A dialog's frame is not known before it is mapped: the frame the window manager gave the
// host's window (_NET_FRAME_EXTENTS: left, right, top, bottom) takes its room at the right
// and the bottom, where the frame of a dialog placed at the area's corner would end.
TEST_F(X11WorkAreaTest, ADialogsAreaLeavesRoomForTheFrameOfTheHostsWindow) {
  std::unique_ptr<HostWindow> host = HostWindow::Create("Modara frame test", 300, 200);
  ASSERT_NE(host, nullptr);
  const Window hostId = Window(reinterpret_cast<std::uintptr_t>(host->Handle()));
  X11Backend backend;
  Sink sink;
  WindowDesc desc;
  desc.kind = WindowKind::Child;
  desc.hostParent = host->Handle();
  desc.bounds = Rect::XYWH(0, 0, 100, 80);
  NativeWindow* editor = backend.CreateWindow(desc, sink);
  ASSERT_NE(editor, nullptr);
  const Rect screen{0, 0, screen_.width, screen_.height};
  EXPECT_EQ(backend.WorkArea(editor, WindowKind::Dialog), screen);

  const Atom extents = XInternAtom(display_, "_NET_FRAME_EXTENTS", False);
  const struct {
    std::vector<long> frame;
    Rect expected;
  } cases[] = {
      {{2, 2, 24, 2}, {0, 0, screen_.width - 4, screen_.height - 26}},
      {{0, 0, 0, 0}, screen},
      {{2, 2, 100000, 2}, screen},  // not a frame: ignored
      {{2, 2}, screen},             // too short: ignored
  };
  for (const auto& c : cases) {
    XChangeProperty(display_, hostId, extents, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(c.frame.data()), int(c.frame.size()));
    XSync(display_, False);
    EXPECT_EQ(backend.WorkArea(editor, WindowKind::Dialog), c.expected) << c.frame.size() << " " << c.frame[0];
    EXPECT_EQ(backend.WorkArea(editor, WindowKind::Popup), screen);
  }
  backend.DestroyWindow(editor);
}

}  // namespace
}  // namespace gui
