/*
 * Implements the window probe over one Xlib connection that is opened on first use and shared by
 * every call. Input is sent with XSendEvent to the target window itself, with its client point
 * translated into root coordinates. Closing is requested with the WM_PROTOCOLS/WM_DELETE_WINDOW
 * client message. Each sender ends with XSync, so the server has handled the request before the
 * call returns. Errors on this connection are swallowed, so a window that has vanished yields an
 * empty or false result.
 */
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <thread>

#include "tests/abi/WindowProbe.h"
// Last: X11's macros.
#include <X11/Xlib.h>

namespace probe {

namespace {

Display* g_display = nullptr;
XErrorHandler g_previousHandler = nullptr;

// A window of someone else's can vanish between two of our questions; that is no error of
// the test's. Errors on other connections go where they went before.
int OnError(Display* display, XErrorEvent* error) {
  // Returning 0 ignores the error, and the failing Xlib call then returns 0 to its caller.
  if (display == g_display) return 0;
  return g_previousHandler ? g_previousHandler(display, error) : 0;
}

// One connection for the whole test program, kept open: a busy server can turn new
// connections away for a moment, so they are tried a few times.
Display* Connection() {
  // The static is initialized once; if the display cannot be opened, every later call gets nullptr
  // without trying again.
  static Display* const display = [] {
    for (int attempt = 1;; ++attempt) {
      // Clearing errno keeps an EAGAIN left over from an earlier call from being taken as this
      // attempt's.
      errno = 0;
      if (Display* opened = XOpenDisplay(nullptr)) {
        g_display = opened;
        g_previousHandler = XSetErrorHandler(OnError);
        return opened;
      }
      // Only EAGAIN is retried, with waits of 10, 20 and so on up to 90 ms, which is 450 ms over
      // nine waits. The tenth failure gives up.
      if (errno != EAGAIN || attempt == 10) return static_cast<Display*>(nullptr);
      std::this_thread::sleep_for(std::chrono::milliseconds(10 * attempt));
    }
  }();
  return display;
}

// A Window id is carried in the handle's bits through uintptr_t, and HandleOf reverses that.
Window IdOf(void* handle) { return static_cast<Window>(reinterpret_cast<std::uintptr_t>(handle)); }
void* HandleOf(Window id) { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(id)); }

std::vector<Window> Children(Display* display, Window parent) {
  Window root = 0, up = 0, *children = nullptr;
  unsigned count = 0;
  std::vector<Window> ids;
  // XQueryTree lists the children bottom-most first. When it fails, the result is empty.
  if (!XQueryTree(display, parent, &root, &up, &children, &count)) return ids;
  ids.assign(children, children + count);
  // Xlib allocated the list; it is null when there are no children.
  if (children) XFree(children);
  return ids;
}

}  // namespace

bool WindowSystemReachable() { return Connection() != nullptr; }

std::vector<void*> ChildWindows(void* parent) {
  std::vector<void*> handles;
  Display* display = Connection();
  if (!display) return handles;
  for (Window id : Children(display, IdOf(parent))) handles.push_back(HandleOf(id));
  return handles;
}

std::vector<void*> ShownTopLevelWindows() {
  std::vector<void*> handles;
  Display* display = Connection();
  if (!display) return handles;
  for (Window id : Children(display, DefaultRootWindow(display))) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, id, &attributes) &&
        attributes.map_state == IsViewable) {
      handles.push_back(HandleOf(id));
    }
  }
  return handles;
}

bool ClientSize(void* window, int* width, int* height) {
  Display* display = Connection();
  XWindowAttributes attributes;
  if (!display || !XGetWindowAttributes(display, IdOf(window), &attributes)) return false;
  *width = attributes.width;
  *height = attributes.height;
  return true;
}

namespace {

void SendButton(void* window, int x, int y, int type) {
  Display* d = Connection();
  if (!d) return;
  const Window target = IdOf(window);
  int rootX = 0, rootY = 0;
  Window child = 0;
  // If translation fails, rootX and rootY stay 0.
  XTranslateCoordinates(d, target, DefaultRootWindow(d), x, y, &rootX, &rootY, &child);
  XEvent event{};
  event.xbutton.type = type;
  event.xbutton.display = d;
  event.xbutton.window = target;
  event.xbutton.root = DefaultRootWindow(d);
  event.xbutton.time = CurrentTime;
  event.xbutton.x = x;
  event.xbutton.y = y;
  event.xbutton.x_root = rootX;
  event.xbutton.y_root = rootY;
  // State is the button state before the event: Button1 is down at the release but not yet at the
  // press.
  event.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
  event.xbutton.button = Button1;
  event.xbutton.same_screen = True;
  // With propagate False, only clients that selected the event type on this window receive it.
  XSendEvent(d, target, False, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &event);
  XSync(d, False);
}

}  // namespace

void ClickLeft(void* window, int x, int y) {
  PressLeft(window, x, y);
  ReleaseLeft(window, x, y);
}

void PressLeft(void* window, int x, int y) { SendButton(window, x, y, ButtonPress); }

void ReleaseLeft(void* window, int x, int y) { SendButton(window, x, y, ButtonRelease); }

void MoveMouse(void* window, int x, int y, bool leftHeld) {
  Display* d = Connection();
  if (!d) return;
  const Window target = IdOf(window);
  XEvent event{};
  event.xmotion.type = MotionNotify;
  event.xmotion.display = d;
  event.xmotion.window = target;
  event.xmotion.root = DefaultRootWindow(d);
  event.xmotion.time = CurrentTime;
  event.xmotion.x = x;
  event.xmotion.y = y;
  Window child = 0;
  XTranslateCoordinates(d, target, DefaultRootWindow(d), x, y, &event.xmotion.x_root, &event.xmotion.y_root,
                        &child);
  event.xmotion.state = leftHeld ? Button1Mask : 0;
  event.xmotion.same_screen = True;
  XSendEvent(d, target, False, PointerMotionMask, &event);
  XSync(d, False);
}

void TakeMouseAway(void* window) {
  Display* d = Connection();
  if (!d) return;
  XEvent event{};
  event.xcrossing.type = LeaveNotify;
  event.xcrossing.display = d;
  event.xcrossing.window = IdOf(window);
  event.xcrossing.root = DefaultRootWindow(d);
  event.xcrossing.time = CurrentTime;
  // NotifyGrab marks the leave as caused by a grab, and Button1Mask reports the button still held.
  event.xcrossing.mode = NotifyGrab;
  event.xcrossing.detail = NotifyAncestor;
  event.xcrossing.state = Button1Mask;
  event.xcrossing.same_screen = True;
  XSendEvent(d, IdOf(window), False, LeaveWindowMask, &event);
  XSync(d, False);
}

void RequestClose(void* window) {
  Display* d = Connection();
  if (!d) return;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = IdOf(window);
  // With only_if_exists False, XInternAtom creates the atom if it is missing.
  event.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // No event mask: the event goes to the client that made the window.
  XSendEvent(d, IdOf(window), False, NoEventMask, &event);
  XSync(d, False);
}

}  // namespace probe
