// A plain top-level X window on a display connection of its own, as a host would have.
#include <cstdint>

#include "platform/gui/HostWindow.h"
// Last: X11's macros.
#include "platform/gui/x11/X11Native.h"
#include <X11/XKBlib.h>
#include <X11/keysym.h>

namespace gui {

namespace {

// Picks the key symbol a sent key carries. Characters from 0x20 to 0xFF use their own code, and
// higher ones use 0x01000000 | code point, so U+20AC gives 0x010020AC. Anything else maps only
// through the named keys, and the rest is NoSymbol, which SendKey drops.
KeySym KeysymOf(Key key, char32_t ch) {
  if (ch >= 0x20 && ch < 0x100) return KeySym(ch);
  if (ch >= 0x100) return KeySym(0x01000000ul | ch);
  switch (key) {
    case Key::Backspace: return XK_BackSpace;
    case Key::Tab: return XK_Tab;
    case Key::Enter: return XK_Return;
    case Key::Escape: return XK_Escape;
    case Key::Space: return XK_space;
    case Key::Left: return XK_Left;
    case Key::Right: return XK_Right;
    case Key::Up: return XK_Up;
    case Key::Down: return XK_Down;
    case Key::Home: return XK_Home;
    case Key::End: return XK_End;
    case Key::Delete: return XK_Delete;
    default: return NoSymbol;
  }
}

class X11HostWindow final : public HostWindow {
 public:
  // Registering WM_DELETE_WINDOW makes a window manager send a ClientMessage instead of closing
  // the connection. The final XSync makes sure the window exists and is mapped on the server
  // before the constructor returns.
  X11HostWindow(Display* display, const std::string& caption, int width, int height) : display_(display) {
    const int screen = DefaultScreen(display);
    window_ = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, unsigned(width), unsigned(height), 0,
                                  BlackPixel(display, screen), 0x303030);
    deleteAtom_ = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, window_, &deleteAtom_, 1);
    XStoreName(display, window_, caption.c_str());
    XSelectInput(display, window_, StructureNotifyMask);
    XMapWindow(display, window_);
    XSync(display, False);
  }
  // Create opened this display for this window alone, so it is closed here together with it.
  ~X11HostWindow() override {
    XDestroyWindow(display_, window_);
    XCloseDisplay(display_);
  }

  void* Handle() const override { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(window_)); }

  // Reads every queued event without blocking. Only a delete request from the window manager is
  // kept, as closeRequested_.
  void ProcessEvents() override {
    while (XPending(display_)) {
      XEvent ev;
      XNextEvent(display_, &ev);
      if (ev.type == ClientMessage && Atom(ev.xclient.data.l[0]) == deleteAtom_) closeRequested_ = true;
    }
  }
  bool CloseRequested() const override { return closeRequested_; }

  // Reads the pixels through this host's own connection, so the back end's connection is synced
  // first. A window that is not viewable yields an empty Image.
  Image Capture(NativeWindow* handle) override {
    auto* w = static_cast<X11Window*>(handle);
    if (!w || !w->conn || !w->conn->display) return Image();
    // What the back end sent must have reached the server before we read it back.
    XSync(w->conn->display, False);
    XWindowAttributes attrs;
    if (!XGetWindowAttributes(display_, w->xid, &attrs) || attrs.map_state != IsViewable) return Image();
    XImage* shot = XGetImage(display_, w->xid, 0, 0, unsigned(attrs.width), unsigned(attrs.height), AllPlanes, ZPixmap);
    if (!shot) return Image();
    Image image(attrs.width, attrs.height);
    const Visual* v = attrs.visual;
    // Scales one channel to 0..255. For example, a green mask of 0x07E0 gives shift 5 and max 63,
    // so a raw 32 becomes 32 * 255 / 63 = 129.
    auto channel = [](unsigned long pixel, unsigned long mask) {
      if (!mask) return 0u;
      int shift = 0;
      while (!((mask >> shift) & 1)) ++shift;
      const unsigned long max = mask >> shift;
      return unsigned(((pixel & mask) >> shift) * 255 / max);
    };
    for (int y = 0; y < attrs.height; ++y)
      for (int x = 0; x < attrs.width; ++x) {
        const unsigned long p = XGetPixel(shot, x, y);
        image.Set(x, y, Rgb(channel(p, v->red_mask), channel(p, v->green_mask), channel(p, v->blue_mask)));
      }
    XDestroyImage(shot);
    return image;
  }

  bool IsShown(NativeWindow* handle) override {
    auto* w = static_cast<X11Window*>(handle);
    if (!w) return false;
    // Syncs the back end's connection first so a map or unmap it sent is already seen.
    if (w->conn && w->conn->display) XSync(w->conn->display, False);
    XWindowAttributes attrs;
    return XGetWindowAttributes(display_, w->xid, &attrs) && attrs.map_state == IsViewable;
  }

  // The number of direct children of the host window, as the server reports them after a sync.
  int ChildWindowCount() override {
    XSync(display_, False);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display_, window_, &root, &parent, &children, &count)) return 0;
    if (children) XFree(children);
    return int(count);
  }

  // Sends a press and a release to the window at a client point, with the root coordinates
  // translated from it.
  void SendClick(NativeWindow* handle, Point client, MouseButton button) override {
    auto* w = static_cast<X11Window*>(handle);
    if (!w) return;
    int rootX = 0, rootY = 0;
    Window child = 0;
    XTranslateCoordinates(display_, w->xid, DefaultRootWindow(display_), client.x, client.y, &rootX, &rootY, &child);
    const unsigned xbutton = button == MouseButton::Right ? Button3 : button == MouseButton::Middle ? Button2 : Button1;
    // The release carries the button in its state, as X reports the state from just before the
    // event.
    const unsigned held = xbutton == Button3 ? Button3Mask : xbutton == Button2 ? Button2Mask : Button1Mask;
    // Clicks far apart in (made-up) time never pair up into a double click.
    time_ += 10000;
    for (int type : {ButtonPress, ButtonRelease}) {
      XEvent ev{};
      ev.xbutton.type = type;
      ev.xbutton.display = display_;
      ev.xbutton.window = w->xid;
      ev.xbutton.root = DefaultRootWindow(display_);
      ev.xbutton.time = time_;
      ev.xbutton.x = client.x;
      ev.xbutton.y = client.y;
      ev.xbutton.x_root = rootX;
      ev.xbutton.y_root = rootY;
      ev.xbutton.state = type == ButtonRelease ? held : 0;
      ev.xbutton.button = xbutton;
      ev.xbutton.same_screen = True;
      XSendEvent(display_, w->xid, False, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &ev);
    }
    XSync(display_, False);  // the server has sent them on when this returns
  }

  // When no keycode of the current keymap produces the symbol, nothing is sent.
  void SendKey(NativeWindow* handle, Key key, char32_t ch) override {
    auto* w = static_cast<X11Window*>(handle);
    if (!w) return;
    const KeySym sym = KeysymOf(key, ch);
    const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(display_, sym);
    if (!code) return;
    // Shift is added when the symbol is not the keycode's unshifted one, such as 'A' on a key
    // whose first level is 'a'.
    const unsigned state = XkbKeycodeToKeysym(display_, code, 0, 0) == sym ? 0 : ShiftMask;
    time_ += 10;
    for (int type : {KeyPress, KeyRelease}) {
      XEvent ev{};
      ev.xkey.type = type;
      ev.xkey.display = display_;
      ev.xkey.window = w->xid;
      ev.xkey.root = DefaultRootWindow(display_);
      ev.xkey.time = time_;
      ev.xkey.state = state;
      ev.xkey.keycode = code;
      ev.xkey.same_screen = True;
      XSendEvent(display_, w->xid, False, type == KeyPress ? KeyPressMask : KeyReleaseMask, &ev);
    }
    XFlush(display_);
  }

 private:
  Display* display_;
  Window window_ = 0;
  Atom deleteAtom_ = 0;
  bool closeRequested_ = false;
  // The made-up clock of sent events. Each click advances it by 10000 and each key by 10.
  Time time_ = 1;
};

}  // namespace

// Returns null when no display can be opened. Otherwise the window owns the new connection.
std::unique_ptr<HostWindow> HostWindow::Create(const std::string& caption, int width, int height) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return nullptr;
  return std::make_unique<X11HostWindow>(display, caption, width, height);
}

}  // namespace gui
