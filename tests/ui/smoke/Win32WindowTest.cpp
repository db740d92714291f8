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
};

// A dialog has a caption but no system menu, and so no close box; its client area is the
// size asked for.
TEST(Win32Window, DialogsHaveACaptionButNoCloseBox) {
  Win32Backend backend;
  Sink sink;
  WindowDesc desc;
  desc.kind = WindowKind::Dialog;
  desc.bounds = Rect::XYWH(120, 100, 290, 95);
  desc.caption = "Save Preset";
  NativeWindow* dialog = backend.CreateWindow(desc, sink);
  if (!dialog) GTEST_SKIP() << "no window system";
  const HWND hwnd = static_cast<HWND>(Win32Backend::WindowHandle(dialog));
  ASSERT_NE(hwnd, nullptr);
  const LONG style = GetWindowLongW(hwnd, GWL_STYLE);
  EXPECT_EQ(style & WS_CAPTION, WS_CAPTION);
  EXPECT_EQ(style & WS_SYSMENU, 0);
  RECT client{};
  ASSERT_TRUE(GetClientRect(hwnd, &client));
  EXPECT_EQ(client.right - client.left, 290);
  EXPECT_EQ(client.bottom - client.top, 95);
  backend.DestroyWindow(dialog);
}

}  // namespace
}  // namespace gui
