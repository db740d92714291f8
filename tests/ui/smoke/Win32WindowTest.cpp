// The Win32 back end's windows as the system sees them. Skipped when no window can be made.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "platform/gui/HostWindow.h"
#include "platform/gui/win32/Win32Backend.h"
#include "tests/ui/smoke/CountingWindowEvents.h"

#include <windows.h>
#undef CreateWindow  // the back end's method, not the system's macro

namespace gui {
namespace {

using Sink = CountingWindowEvents;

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

// The work area is the monitor's (SystemParametersInfo gives the primary one's); a dialog's
// client area gets it less its frame, so that the caption stays inside as well.
TEST(Win32Window, TheWorkAreaIsTheMonitorsAndLeavesRoomForADialogsFrame) {
  Win32Backend backend;
  RECT work{};
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
  const Rect popup = backend.WorkArea(nullptr, WindowKind::Popup);
  EXPECT_EQ(popup.left, work.left);
  EXPECT_EQ(popup.top, work.top);
  EXPECT_EQ(popup.right, work.right);
  EXPECT_EQ(popup.bottom, work.bottom);
  const Rect dialog = backend.WorkArea(nullptr, WindowKind::Dialog);
  RECT outer{dialog.left, dialog.top, dialog.right, dialog.bottom};
  ASSERT_TRUE(AdjustWindowRectEx(&outer, WS_POPUP | WS_CAPTION | WS_CLIPCHILDREN, FALSE, WS_EX_DLGMODALFRAME));
  EXPECT_EQ(outer.left, work.left);
  EXPECT_EQ(outer.top, work.top);
  EXPECT_EQ(outer.right, work.right);
  EXPECT_EQ(outer.bottom, work.bottom);
  EXPECT_GT(dialog.top, popup.top);  // the caption
}

// A dialog takes the keyboard when it opens and gives it back to the window that had it when
// it closes, if that window still exists and is viewable and the dialog still had it.
enum class Meanwhile { Nothing, EditorHidden, EditorGone, FocusMovedAway };
enum class Expect { Editor, NotEditor, Host };

struct FocusCase {
  const char* what;
  Meanwhile meanwhile;
  bool closeByHiding;
  Expect after;
};

std::ostream& operator<<(std::ostream& os, const FocusCase& c) { return os << c.what; }

class Win32FocusTest : public ::testing::TestWithParam<FocusCase> {
 protected:
  NativeWindow* Open(WindowKind kind, NativeWindow* owner) {
    WindowDesc desc;
    desc.kind = kind;
    desc.hostParent = kind == WindowKind::Child ? host_->Handle() : nullptr;
    desc.owner = owner;
    desc.bounds = Rect::XYWH(10, 10, 120, 80);
    return backend_.CreateWindow(desc, sink_);
  }
  std::unique_ptr<HostWindow> host_ = HostWindow::Create("Modara focus test", 300, 200);
  Win32Backend backend_;
  Sink sink_;
};

TEST_P(Win32FocusTest, ADialogTakesTheKeyboardAndGivesItBack) {
  const FocusCase& c = GetParam();
  if (!host_) GTEST_SKIP() << "no window system";
  NativeWindow* editor = Open(WindowKind::Child, nullptr);
  ASSERT_NE(editor, nullptr);
  backend_.ShowWindow(editor, true);
  const HWND editorHwnd = static_cast<HWND>(Win32Backend::WindowHandle(editor));
  const HWND hostHwnd = static_cast<HWND>(host_->Handle());
  SetFocus(editorHwnd);
  ASSERT_EQ(GetFocus(), editorHwnd);

  NativeWindow* dialog = Open(WindowKind::Dialog, editor);
  ASSERT_NE(dialog, nullptr);
  backend_.ShowWindow(dialog, true);
  EXPECT_EQ(GetFocus(), static_cast<HWND>(Win32Backend::WindowHandle(dialog))) << c.what;

  switch (c.meanwhile) {
    case Meanwhile::Nothing: break;
    case Meanwhile::EditorHidden: backend_.ShowWindow(editor, false); break;
    case Meanwhile::EditorGone:
      backend_.DestroyWindow(editor);
      editor = nullptr;
      break;
    case Meanwhile::FocusMovedAway: SetFocus(hostHwnd); break;
  }

  if (c.closeByHiding) backend_.ShowWindow(dialog, false);
  backend_.DestroyWindow(dialog);
  switch (c.after) {
    case Expect::Editor: EXPECT_EQ(GetFocus(), editorHwnd) << c.what; break;
    case Expect::NotEditor:
      EXPECT_TRUE(GetFocus() == nullptr || GetFocus() != editorHwnd || !IsWindow(editorHwnd)) << c.what;
      break;
    case Expect::Host: EXPECT_EQ(GetFocus(), hostHwnd) << c.what; break;
  }
  if (editor) backend_.DestroyWindow(editor);
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, Win32FocusTest,
    ::testing::Values(
        FocusCase{"closed: back to the editor", Meanwhile::Nothing, false, Expect::Editor},
        FocusCase{"hidden, then freed: back to the editor", Meanwhile::Nothing, true, Expect::Editor},
        FocusCase{"the editor was hidden meanwhile: not given to it", Meanwhile::EditorHidden, false,
                  Expect::NotEditor},
        FocusCase{"the editor is gone: not given to it", Meanwhile::EditorGone, false, Expect::NotEditor},
        FocusCase{"the user went to the host's window: it stays there", Meanwhile::FocusMovedAway, false,
                  Expect::Host}));

}  // namespace
}  // namespace gui
