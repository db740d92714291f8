// The Win32 back end's windows as the system sees them. Skipped when no window can be made.
#include <gtest/gtest.h>

#include "platform/gui/win32/Win32Backend.h"

#include <windows.h>
#undef CreateWindow  // the back end's method, not the system's macro

namespace gui {
namespace {

class Sink final : public WindowEvents {
 public:
  void OnMouse(const MouseInput&) override {}
  void OnKey(const KeyInput&) override {}
  void OnChar(char32_t) override {}
  void OnCloseRequest() override {}
  void OnExpose(const Rect&) override {}
  void OnResized(int, int) override {}
  void OnDeactivate() override {}
  void OnCaptureLost() override { ++captureLosses; }
  int captureLosses = 0;
};

// A framed dialog has a caption but no system menu, and so no close box; a borderless one
// (the preset browser) has neither caption nor dialog frame. Either way the client area is
// the size asked for, where it was asked for.
TEST(Win32Window, DialogsHaveTheirFrameButNoCloseBox) {
  struct Case {
    bool borderless;
    LONG caption;      // WS_CAPTION or 0
    LONG dialogFrame;  // WS_EX_DLGMODALFRAME or 0
  };
  const Case cases[] = {
      {false, WS_CAPTION, WS_EX_DLGMODALFRAME},
      {true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.borderless ? "borderless" : "framed");
    Win32Backend backend;
    Sink sink;
    WindowDesc desc;
    desc.kind = WindowKind::Dialog;
    desc.bounds = Rect::XYWH(120, 100, 290, 95);
    desc.caption = "Save Preset";
    desc.borderless = c.borderless;
    NativeWindow* dialog = backend.CreateWindow(desc, sink);
    if (!dialog) GTEST_SKIP() << "no window system";
    const HWND hwnd = static_cast<HWND>(Win32Backend::WindowHandle(dialog));
    ASSERT_NE(hwnd, nullptr);
    const LONG style = GetWindowLongW(hwnd, GWL_STYLE);
    const LONG exStyle = GetWindowLongW(hwnd, GWL_EXSTYLE);
    EXPECT_EQ(style & WS_CAPTION, c.caption);
    EXPECT_EQ(style & (WS_SYSMENU | WS_THICKFRAME), 0);
    EXPECT_EQ(exStyle & WS_EX_DLGMODALFRAME, c.dialogFrame);
    RECT client{};
    ASSERT_TRUE(GetClientRect(hwnd, &client));
    EXPECT_EQ(client.right - client.left, 290);
    EXPECT_EQ(client.bottom - client.top, 95);
    POINT origin{0, 0};
    ASSERT_TRUE(ClientToScreen(hwnd, &origin));
    EXPECT_EQ(origin.x, 120);
    EXPECT_EQ(origin.y, 100);
    backend.DestroyWindow(dialog);
  }
}

// A capture the toolkit holds and another window takes is reported once; one the toolkit let
// go itself, or never held, is not. The test sets the system's capture itself: the back end
// takes it only while a real button is held.
TEST(Win32Window, ACaptureAnotherWindowTakesIsReportedOnce) {
  const struct {
    const char* what;
    bool toolkitHolds;    // the toolkit asked for the capture
    bool toolkitLetsGo;   // and released it before the other window took it
    int losses;
  } cases[] = {
      {"taken while held", true, false, 1},
      {"let go first", true, true, 0},
      {"never held", false, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Win32Backend backend;
    Sink sink;
    WindowDesc desc;
    desc.kind = WindowKind::Dialog;
    desc.bounds = Rect::XYWH(120, 100, 200, 100);
    NativeWindow* editor = backend.CreateWindow(desc, sink);
    if (!editor) GTEST_SKIP() << "no window system";
    desc.bounds = Rect::XYWH(400, 100, 200, 100);
    NativeWindow* other = backend.CreateWindow(desc, sink);
    ASSERT_NE(other, nullptr);
    const HWND hwnd = static_cast<HWND>(Win32Backend::WindowHandle(editor));
    backend.ShowWindow(editor, true);
    backend.ShowWindow(other, true);
    if (c.toolkitHolds) backend.SetMouseCapture(editor, true);
    SetCapture(hwnd);
    if (c.toolkitLetsGo) backend.SetMouseCapture(editor, false);
    SetCapture(static_cast<HWND>(Win32Backend::WindowHandle(other)));
    EXPECT_EQ(sink.captureLosses, c.losses);
    // Taken back and lost again without the toolkit asking: nothing more.
    SetCapture(hwnd);
    ReleaseCapture();
    EXPECT_EQ(sink.captureLosses, c.losses);
    backend.DestroyWindow(other);
    backend.DestroyWindow(editor);
  }
}

}  // namespace
}  // namespace gui
