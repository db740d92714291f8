// The fake editor on X11: its own display connection, a child of the host's window by id,
// and an override-redirect popup, as a toolkit's menu would be.
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <thread>

#include "tests/abi/FakeEditorWindow.h"
// Last: X11's macros.
#include <X11/Xlib.h>

namespace fake {

namespace {

// A busy server can turn a connection away for a moment: try again briefly.
Display* Connect() {
  // Retrying happens only while XOpenDisplay fails with EAGAIN, up to ten tries. The waits grow by
  // 10 ms, from 10 to 90 ms, at most 450 ms in all. errno is cleared first so that an old value is
  // not taken for EAGAIN.
  for (int attempt = 1;; ++attempt) {
    errno = 0;
    if (Display* display = XOpenDisplay(nullptr)) return display;
    if (errno != EAGAIN || attempt == 10) return nullptr;
    std::this_thread::sleep_for(std::chrono::milliseconds(10 * attempt));
  }
}

class X11EditorWindow final : public EditorWindow {
 public:
  // The parent is given by id and reached through this object's own connection. XGetGeometry
  // supplies the parent's size at open and the root window that the popup is created on. Only
  // exposures and button presses are selected. XFlush sends the creation and mapping to the server
  // at once.
  X11EditorWindow(Display* display, Window parent, int width, int height) : display_(display) {
    Window root = 0;
    int x = 0, y = 0;
    unsigned parentWidth = 0, parentHeight = 0, border = 0, depth = 0;
    XGetGeometry(display, parent, &root, &x, &y, &parentWidth, &parentHeight, &border, &depth);
    parentWidth_ = int(parentWidth);
    parentHeight_ = int(parentHeight);
    root_ = root;
    window_ = XCreateSimpleWindow(display, parent, 0, 0, unsigned(width), unsigned(height), 0, 0,
                                  kBackground);
    XSelectInput(display, window_, ExposureMask | ButtonPressMask);
    gc_ = XCreateGC(display, window_, 0, nullptr);
    XMapWindow(display, window_);
    XFlush(display);
  }

  // The popup goes first, then the GC and window, and the connection is closed last.
  ~X11EditorWindow() override {
    if (popup_) XDestroyWindow(display_, popup_);
    XFreeGC(display_, gc_);
    XDestroyWindow(display_, window_);
    XCloseDisplay(display_);
  }

  // This connection is not in the host's loop, so its events are read only here. The first idle
  // always paints; after that, only an Expose of the editor window does. A press of button 1
  // inside the button toggles the popup.
  void Idle() override {
    bool paint = !idled_;
    idled_ = true;
    while (XPending(display_)) {
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type == Expose && event.xexpose.window == window_) paint = true;
      if (event.type == ButtonPress && event.xbutton.window == window_ &&
          event.xbutton.button == Button1 && OnButton(event.xbutton.x, event.xbutton.y)) {
        TogglePopup();
      }
    }
    if (paint) Paint();
    XFlush(display_);
  }

  void Resize(int width, int height) override {
    XResizeWindow(display_, window_, unsigned(width), unsigned(height));
    XFlush(display_);
  }

  int ParentWidthAtOpen() const override { return parentWidth_; }
  int ParentHeightAtOpen() const override { return parentHeight_; }

 private:
  // The bounds are half-open: x from 6 to 31 and y from 8 to 33.
  static bool OnButton(int x, int y) {
    return x >= kButtonLeft && x < kButtonLeft + kButtonSize && y >= kButtonTop &&
           y < kButtonTop + kButtonSize;
  }

  // XClearWindow fills with the background pixel set at creation. Paint runs only from Idle, so
  // the button never shows before the first idle.
  void Paint() {
    XClearWindow(display_, window_);
    XSetForeground(display_, gc_, kButtonColor);
    XFillRectangle(display_, window_, gc_, kButtonLeft, kButtonTop, kButtonSize, kButtonSize);
  }

  // Override-redirect keeps the window manager from placing or framing the popup. It is created on
  // the root window at the button's bottom-left corner, translated into root coordinates.
  void TogglePopup() {
    if (popup_) {
      XDestroyWindow(display_, popup_);
      popup_ = 0;
      return;
    }
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(display_, window_, root_, kButtonLeft, kButtonTop + kButtonSize, &x,
                          &y, &child);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = kPopupColor;
    popup_ = XCreateWindow(display_, root_, x, y, kPopupWidth, kPopupHeight, 0, CopyFromParent,
                           InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel,
                           &attributes);
    XMapRaised(display_, popup_);
  }

  Display* display_;
  Window root_ = 0;
  Window window_ = 0;
  Window popup_ = 0;
  GC gc_ = nullptr;
  int parentWidth_ = 0, parentHeight_ = 0;
  bool idled_ = false;
};

}  // namespace

// The parent pointer carries an X window id. Each editor opens a connection of its own and closes
// it in its destructor; the result is null when there is none.
std::unique_ptr<EditorWindow> EditorWindow::Open(void* parent, int width, int height) {
  if (!parent) return nullptr;
  Display* display = Connect();
  if (!display) return nullptr;
  const auto id = static_cast<Window>(reinterpret_cast<std::uintptr_t>(parent));
  return std::make_unique<X11EditorWindow>(display, id, width, height);
}

}  // namespace fake
