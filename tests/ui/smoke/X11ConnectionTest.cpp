// The X11 back end's display connections, bad host windows and the clipboard between
// clients. Skipped without a display.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/gui/HostWindow.h"
#include "platform/gui/x11/MotifHints.h"
#include "platform/gui/x11/X11Backend.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace gui {
namespace {

// Windows opened straight through the back end, without forms.
class Sink final : public WindowEvents {
 public:
  void OnMouse(const MouseInput&) override {}
  void OnKey(const KeyInput&) override {}
  void OnChar(char32_t) override {}
  void OnCloseRequest() override { ++closeRequests; }
  void OnExpose(const Rect&) override {}
  void OnResized(int, int) override {}
  void OnDeactivate() override {}
  void OnCaptureLost() override { ++captureLosses; }
  int closeRequests = 0;
  int captureLosses = 0;
};

class X11ConnectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host_ = HostWindow::Create("Modara connection test", 300, 200);
    if (!host_) GTEST_SKIP() << "no X display";
  }
  NativeWindow* Open(X11Backend& backend, WindowKind kind, NativeWindow* owner = nullptr) {
    WindowDesc desc;
    desc.kind = kind;
    desc.hostParent = kind == WindowKind::Child ? host_->Handle() : nullptr;
    desc.owner = owner;
    desc.bounds = Rect::XYWH(10, 10, 100, 80);
    return backend.CreateWindow(desc, sink_);
  }
  std::unique_ptr<HostWindow> host_;
  Sink sink_;
};

TEST_F(X11ConnectionTest, EachEditorHasItsOwnConnectionSharedWithItsPopupsAndDialogs) {
  X11Backend backend;
  NativeWindow* first = Open(backend, WindowKind::Child);
  NativeWindow* second = Open(backend, WindowKind::Child);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(backend.ConnectionCount(), 2u);
  NativeWindow* menu = Open(backend, WindowKind::Popup, first);
  NativeWindow* dialog = Open(backend, WindowKind::Dialog, second);
  ASSERT_TRUE(menu && dialog);
  EXPECT_EQ(backend.ConnectionCount(), 2u);
  EXPECT_EQ(host_->ChildWindowCount(), 2);

  // The editor may go before its menu; the connection stays until its last window goes.
  backend.DestroyWindow(first);
  EXPECT_EQ(backend.ConnectionCount(), 2u);
  backend.DestroyWindow(menu);
  EXPECT_EQ(backend.ConnectionCount(), 1u);
  backend.DestroyWindow(dialog);
  backend.DestroyWindow(second);
  EXPECT_EQ(backend.ConnectionCount(), 0u);
  EXPECT_EQ(host_->ChildWindowCount(), 0);
}

TEST_F(X11ConnectionTest, AHostWindowThatIsGoneGivesNoWindowAndNoCrash) {
  X11Backend backend;
  WindowDesc desc;
  desc.kind = WindowKind::Child;
  desc.hostParent = reinterpret_cast<void*>(std::uintptr_t(0x1FFFFFF));  // no such window
  desc.bounds = Rect::XYWH(0, 0, 50, 50);
  EXPECT_EQ(backend.CreateWindow(desc, sink_), nullptr);
  EXPECT_EQ(backend.ConnectionCount(), 0u);
  // The back end still works afterwards.
  NativeWindow* w = Open(backend, WindowKind::Child);
  ASSERT_NE(w, nullptr);
  backend.ProcessEvents();
  backend.DestroyWindow(w);
}

TEST_F(X11ConnectionTest, CopiedTextStaysWithinTheProcessAndReachesOtherClients) {
  X11Backend owner;
  NativeWindow* ownerWindow = Open(owner, WindowKind::Child);
  ASSERT_NE(ownerWindow, nullptr);
  const std::string text = "Dorian \xE2\x99\xAF 4";  // with a sharp sign
  owner.SetClipboardText(text);
  EXPECT_EQ(owner.ClipboardText(), text);

  // Another client (a second back end with its own connections) reads it through the X
  // selection; the owner answers from its own pump, as it would in another process.
  std::atomic<bool> done{false};
  std::thread pump([&] {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!done && std::chrono::steady_clock::now() < end) {
      owner.ProcessEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });
  std::string received;
  {
    X11Backend reader;
    NativeWindow* readerWindow = Open(reader, WindowKind::Child);
    if (readerWindow) {
      received = reader.ClipboardText();
      reader.DestroyWindow(readerWindow);
    }
  }
  done = true;
  pump.join();
  EXPECT_EQ(received, text);
  owner.DestroyWindow(ownerWindow);
}

// What a window manager reads from a dialog: a title and a border, no close box and no
// window menu; the close function is not offered. A close request that comes anyway
// (WM_DELETE_WINDOW) reaches the toolkit, which answers it as Escape.
TEST_F(X11ConnectionTest, DialogsAskForATitleButNoCloseBox) {
  X11Backend backend;
  NativeWindow* editor = Open(backend, WindowKind::Child);
  ASSERT_NE(editor, nullptr);
  NativeWindow* dialog = Open(backend, WindowKind::Dialog, editor);
  ASSERT_NE(dialog, nullptr);
  const Window xid = X11Backend::WindowId(dialog);

  Display* wm = XOpenDisplay(nullptr);  // another client, as the window manager is
  ASSERT_NE(wm, nullptr);
  const Atom hintsAtom = XInternAtom(wm, "_MOTIF_WM_HINTS", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  ASSERT_EQ(XGetWindowProperty(wm, xid, hintsAtom, 0, kMotifHintsLength, False, hintsAtom, &type, &format, &count,
                               &after, &data),
            Success);
  ASSERT_NE(data, nullptr);
  ASSERT_EQ(format, 32);
  ASSERT_EQ(count, static_cast<unsigned long>(kMotifHintsLength));
  const long* hints = reinterpret_cast<const long*>(data);
  EXPECT_EQ(hints[0] & (kMotifHintsFunctions | kMotifHintsDecorations), kMotifHintsFunctions | kMotifHintsDecorations);
  EXPECT_EQ(hints[1] & (kMotifFunctionAll | kMotifFunctionClose), 0);
  EXPECT_NE(hints[1] & kMotifFunctionMove, 0);
  EXPECT_EQ(hints[2] & (kMotifDecorationAll | kMotifDecorationMenu), 0);
  EXPECT_EQ(hints[2] & (kMotifDecorationTitle | kMotifDecorationBorder), kMotifDecorationTitle | kMotifDecorationBorder);
  XFree(data);

  XEvent close{};
  close.xclient.type = ClientMessage;
  close.xclient.window = xid;
  close.xclient.message_type = XInternAtom(wm, "WM_PROTOCOLS", False);
  close.xclient.format = 32;
  close.xclient.data.l[0] = static_cast<long>(XInternAtom(wm, "WM_DELETE_WINDOW", False));
  close.xclient.data.l[1] = CurrentTime;
  XSendEvent(wm, xid, False, NoEventMask, &close);
  XFlush(wm);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (sink_.closeRequests == 0 && std::chrono::steady_clock::now() < end) {
    backend.ProcessEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(sink_.closeRequests, 1);
  XCloseDisplay(wm);
  backend.DestroyWindow(dialog);
  backend.DestroyWindow(editor);
}

// ---- The mouse capture ----------------------------------------------------------------------

// What records the order of what a window is told.
class InputLog final : public WindowEvents {
 public:
  void OnMouse(const MouseInput& input) override {
    if (input.action == MouseAction::Move) log.push_back("move");
    if (input.action == MouseAction::Leave) log.push_back("leave");
  }
  void OnKey(const KeyInput&) override {}
  void OnChar(char32_t) override {}
  void OnCloseRequest() override { ++marks; }
  void OnExpose(const Rect&) override {}
  void OnResized(int, int) override {}
  void OnDeactivate() override {}
  void OnCaptureLost() override { log.push_back("lost"); }
  std::vector<std::string> log;
  int marks = 0;
};

struct CaptureCase {
  const char* name;
  int type;
  int mode;
  unsigned state;
  bool captured;
  std::vector<std::string> first, second;  // what the window is told of the event, sent twice
};

void PrintTo(const CaptureCase& c, std::ostream* os) { *os << c.name; }

class X11CaptureLoss : public X11ConnectionTest, public ::testing::WithParamInterface<CaptureCase> {};

// Events another client sends stand in for the server's: the back end reads them alike.
TEST_P(X11CaptureLoss, AnotherClientsGrabOrAReleaseElsewhereEndsTheCaptureOnce) {
  const CaptureCase& c = GetParam();
  Display* other = XOpenDisplay(nullptr);
  if (!other) GTEST_SKIP() << "no second X connection";
  X11Backend backend;
  InputLog events;
  WindowDesc desc;
  desc.kind = WindowKind::Child;
  desc.hostParent = host_->Handle();
  desc.bounds = Rect::XYWH(10, 10, 100, 80);
  NativeWindow* editor = backend.CreateWindow(desc, events);
  if (!editor) XCloseDisplay(other);
  ASSERT_NE(editor, nullptr);
  backend.ShowWindow(editor, true);
  if (c.captured) backend.SetMouseCapture(editor, true);
  const Window xid = X11Backend::WindowId(editor);

  auto sendAndDrain = [&] {
    XEvent ev{};
    ev.xany.type = c.type;
    ev.xany.window = xid;
    if (c.type == MotionNotify) {
      ev.xmotion.state = c.state;
      ev.xmotion.x = ev.xmotion.y = 20;
      ev.xmotion.same_screen = True;
    } else if (c.type == LeaveNotify) {
      ev.xcrossing.mode = c.mode;
      ev.xcrossing.detail = NotifyAncestor;
      ev.xcrossing.state = c.state;
      ev.xcrossing.same_screen = True;
    } else {
      ev.xfocus.mode = c.mode;
      ev.xfocus.detail = NotifyAncestor;
    }
    XSendEvent(other, xid, False, NoEventMask, &ev);
    // A close request after it marks when the back end has read it.
    XEvent mark{};
    mark.xclient.type = ClientMessage;
    mark.xclient.window = xid;
    mark.xclient.message_type = XInternAtom(other, "WM_PROTOCOLS", False);
    mark.xclient.format = 32;
    mark.xclient.data.l[0] = static_cast<long>(XInternAtom(other, "WM_DELETE_WINDOW", False));
    XSendEvent(other, xid, False, NoEventMask, &mark);
    XFlush(other);
    const int marks = events.marks;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (events.marks == marks && std::chrono::steady_clock::now() < end) {
      backend.ProcessEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(events.marks, marks + 1) << "the back end never read the events";
    return std::exchange(events.log, {});
  };
  EXPECT_EQ(sendAndDrain(), c.first);
  EXPECT_EQ(sendAndDrain(), c.second);
  XCloseDisplay(other);
  backend.DestroyWindow(editor);
}

using Told = std::vector<std::string>;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, X11CaptureLoss, ::testing::Values(
    CaptureCase{"AnotherClientGrabsThePointer", LeaveNotify, NotifyGrab, Button1Mask, true, {"lost"}, {}},
    CaptureCase{"AnotherClientGrabsTheKeyboard", FocusOut, NotifyGrab, 0, true, {"lost"}, {}},
    // The loss comes first: the move must not drag on as if the button were held.
    CaptureCase{"AMoveShowsNoButtonHeld", MotionNotify, NotifyNormal, 0, true, {"lost", "move"}, {"move"}},
    CaptureCase{"AMoveWithTheButtonHeld", MotionNotify, NotifyNormal, Button1Mask, true, {"move"}, {"move"}},
    CaptureCase{"ThePointerLeavesWhileHeld", LeaveNotify, NotifyNormal, Button1Mask, true, {"leave"}, {"leave"}},
    CaptureCase{"OurOwnGrabEnds", LeaveNotify, NotifyUngrab, Button1Mask, true, {}, {}},
    CaptureCase{"NoCaptureHeld", LeaveNotify, NotifyGrab, Button1Mask, false, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

}  // namespace
}  // namespace gui
