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
#include "tests/ui/smoke/CountingWindowEvents.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace gui {
namespace {

using Sink = CountingWindowEvents;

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

// What a window manager reads from a property of ours (format 32), or nothing. Our requests
// travel on another connection: the server may not have taken them yet, so it asks again
// for a little while.
std::vector<long> ReadLongs(Display* wm, Window xid, const char* name, Atom type) {
  std::vector<long> values;
  for (int attempt = 0; attempt < 100 && values.empty(); ++attempt) {
    if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(wm, xid, XInternAtom(wm, name, False), 0, 16, False, type, &actual, &format, &count,
                           &after, &data) == Success &&
        data && format == 32)
      values.assign(reinterpret_cast<const long*>(data), reinterpret_cast<const long*>(data) + count);
    if (data) XFree(data);
  }
  return values;
}

// What a window manager reads from a dialog: no close box and no window menu, and the close
// function is not offered; a framed dialog asks for a title and a border, a borderless one
// (the preset browser) for no decoration at all. Both are managed windows (never
// override-redirect), transient for the host's window, so the window manager stacks them
// over it and gives them the keyboard. A close request that comes anyway (WM_DELETE_WINDOW)
// reaches the toolkit, which answers it as Escape.
TEST_F(X11ConnectionTest, DialogsAskForTheirFrameButNoCloseBox) {
  struct Case {
    bool borderless;
    long decorations;
  };
  const Case cases[] = {
      {false, kMotifDecorationTitle | kMotifDecorationBorder},
      {true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.borderless ? "borderless" : "framed");
    sink_.closeRequests = 0;
    X11Backend backend;
    NativeWindow* editor = Open(backend, WindowKind::Child);
    ASSERT_NE(editor, nullptr);
    WindowDesc desc;
    desc.kind = WindowKind::Dialog;
    desc.owner = editor;
    desc.bounds = Rect::XYWH(10, 10, 100, 80);
    desc.borderless = c.borderless;
    NativeWindow* dialog = backend.CreateWindow(desc, sink_);
    ASSERT_NE(dialog, nullptr);
    const Window xid = X11Backend::WindowId(dialog);

    Display* wm = XOpenDisplay(nullptr);  // another client, as the window manager is
    ASSERT_NE(wm, nullptr);
    const Atom hintsAtom = XInternAtom(wm, "_MOTIF_WM_HINTS", False);
    const std::vector<long> hints = ReadLongs(wm, xid, "_MOTIF_WM_HINTS", hintsAtom);
    ASSERT_EQ(hints.size(), static_cast<size_t>(kMotifHintsLength));
    EXPECT_EQ(hints[0] & (kMotifHintsFunctions | kMotifHintsDecorations), kMotifHintsFunctions | kMotifHintsDecorations);
    EXPECT_EQ(hints[1] & (kMotifFunctionAll | kMotifFunctionClose), 0);
    EXPECT_NE(hints[1] & kMotifFunctionMove, 0);
    EXPECT_EQ(hints[2], c.decorations);

    XWindowAttributes attributes{};
    ASSERT_TRUE(XGetWindowAttributes(wm, xid, &attributes));
    EXPECT_FALSE(attributes.override_redirect);
    const std::vector<long> transientFor = ReadLongs(wm, xid, "WM_TRANSIENT_FOR", XA_WINDOW);
    ASSERT_EQ(transientFor.size(), 1u);
    EXPECT_EQ(static_cast<Window>(transientFor[0]), static_cast<Window>(reinterpret_cast<std::uintptr_t>(host_->Handle())));
    const std::vector<long> type = ReadLongs(wm, xid, "_NET_WM_WINDOW_TYPE", XA_ATOM);
    ASSERT_EQ(type.size(), 1u);
    EXPECT_EQ(static_cast<Atom>(type[0]), XInternAtom(wm, "_NET_WM_WINDOW_TYPE_DIALOG", False));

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
}

// Under a reparenting window manager the host's window sits inside the manager's frame; a
// dialog is transient for the host's own window (the one the manager marks with WM_STATE),
// not for the frame.
TEST_F(X11ConnectionTest, DialogsAreTransientForTheHostsWindowNotItsFrame) {
  Display* wm = XOpenDisplay(nullptr);
  ASSERT_NE(wm, nullptr);
  const Window hostWindow = static_cast<Window>(reinterpret_cast<std::uintptr_t>(host_->Handle()));
  const Window frame = XCreateSimpleWindow(wm, DefaultRootWindow(wm), 0, 0, 400, 300, 0, 0, 0);
  XReparentWindow(wm, hostWindow, frame, 0, 20);
  const Atom wmState = XInternAtom(wm, "WM_STATE", False);
  long state[2] = {NormalState, 0};
  XChangeProperty(wm, hostWindow, wmState, wmState, 32, PropModeReplace, reinterpret_cast<unsigned char*>(state), 2);
  XSync(wm, False);

  X11Backend backend;
  NativeWindow* editor = Open(backend, WindowKind::Child);
  ASSERT_NE(editor, nullptr);
  NativeWindow* dialog = Open(backend, WindowKind::Dialog, editor);
  ASSERT_NE(dialog, nullptr);
  const std::vector<long> transientFor = ReadLongs(wm, X11Backend::WindowId(dialog), "WM_TRANSIENT_FOR", XA_WINDOW);
  ASSERT_EQ(transientFor.size(), 1u);
  EXPECT_EQ(static_cast<Window>(transientFor[0]), hostWindow);
  backend.DestroyWindow(dialog);
  backend.DestroyWindow(editor);

  // The host's window goes back where it was before the frame goes.
  XDeleteProperty(wm, hostWindow, wmState);
  XReparentWindow(wm, hostWindow, DefaultRootWindow(wm), 0, 0);
  XDestroyWindow(wm, frame);
  XCloseDisplay(wm);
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
