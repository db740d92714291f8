// The host window on X11: a top-level window on a display connection of the host's own,
// as a host would have. The plug-in opens its own connection and makes its window a child
// of ours by id.
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <thread>

#include "tools/host/EditorWindow.h"
// Last: X11's macros.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace host {

namespace {

// A busy server can turn a connection away for a moment (its queue of connections is full):
// try again briefly before giving up.
Display* Connect() {
  for (int attempt = 1;; ++attempt) {
    errno = 0;
    if (Display* display = XOpenDisplay(nullptr)) return display;
    if (errno != EAGAIN || attempt == 10) return nullptr;
    std::this_thread::sleep_for(std::chrono::milliseconds(10 * attempt));
  }
}

class X11EditorWindow final : public EditorWindow {
 public:
  X11EditorWindow(Display* display, const std::string& title, WindowSize size)
      : display_(display), size_(size) {
    const int screen = DefaultScreen(display);
    window_ = XCreateSimpleWindow(display, RootWindow(display, screen), 40, 40,
                                  unsigned(size.width), unsigned(size.height), 0,
                                  BlackPixel(display, screen), 0x303030);
    deleteAtom_ = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, window_, &deleteAtom_, 1);
    XStoreName(display, window_, title.c_str());
    XChangeProperty(display, window_, XInternAtom(display, "_NET_WM_NAME", False),
                    XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()), int(title.size()));
    FixSize(size);
    XSelectInput(display, window_, StructureNotifyMask);
    XMapWindow(display, window_);
    WaitUntilMapped();
  }

  ~X11EditorWindow() override {
    XDestroyWindow(display_, window_);
    XCloseDisplay(display_);
  }

  void* Handle() const override {
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(window_));
  }

  void ProcessEvents() override {
    while (XPending(display_)) {
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type == ClientMessage && Atom(event.xclient.data.l[0]) == deleteAtom_) {
        closeRequested_ = true;
      } else if (event.type == ConfigureNotify && event.xconfigure.window == window_) {
        size_ = {event.xconfigure.width, event.xconfigure.height};
      } else if (event.type == MapNotify && event.xmap.window == window_) {
        mapped_ = true;
      }
    }
  }

  void WaitForEvents(int maxMs) override {
    if (XPending(display_)) return;
    pollfd fd{ConnectionNumber(display_), POLLIN, 0};
    poll(&fd, 1, std::max(maxMs, 0));
  }

  bool CloseRequested() const override { return closeRequested_; }

  void SetClientSize(WindowSize size) override {
    FixSize(size);
    XResizeWindow(display_, window_, unsigned(size.width), unsigned(size.height));
    XSync(display_, False);
    size_ = size;
  }

  WindowSize ClientSize() override {
    XWindowAttributes attrs;
    if (!XGetWindowAttributes(display_, window_, &attrs)) return size_;
    return {attrs.width, attrs.height};
  }

  gui::Image Capture() override {
    XSync(display_, False);
    XWindowAttributes attrs;
    if (!XGetWindowAttributes(display_, window_, &attrs) || attrs.map_state != IsViewable) {
      return gui::Image();
    }
    // Read from the root window: the window's own contents would leave out what lies over
    // it (a plug-in's menu), and its hidden parts are undefined. Only the part on the
    // screen can be read: asking for more is an error that ends the process.
    int rootX = 0, rootY = 0;
    Window child = 0;
    XTranslateCoordinates(display_, window_, attrs.root, 0, 0, &rootX, &rootY, &child);
    const int screenWidth = WidthOfScreen(attrs.screen), screenHeight = HeightOfScreen(attrs.screen);
    const int left = std::max(0, -rootX), top = std::max(0, -rootY);
    const int right = std::min(attrs.width, screenWidth - rootX);
    const int bottom = std::min(attrs.height, screenHeight - rootY);
    gui::Image image(attrs.width, attrs.height, gui::kBlack);
    if (right <= left || bottom <= top) return image;
    XImage* shot = XGetImage(display_, attrs.root, rootX + left, rootY + top,
                             unsigned(right - left), unsigned(bottom - top), AllPlanes, ZPixmap);
    if (!shot) return gui::Image();
    const Visual* visual = attrs.visual;
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) {
        const unsigned long pixel = XGetPixel(shot, x - left, y - top);
        image.Set(x, y, gui::Rgb(Channel(pixel, visual->red_mask),
                                 Channel(pixel, visual->green_mask),
                                 Channel(pixel, visual->blue_mask)));
      }
    }
    XDestroyImage(shot);
    return image;
  }

 private:
  static unsigned Channel(unsigned long pixel, unsigned long mask) {
    if (!mask) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    const unsigned long max = mask >> shift;
    return unsigned(((pixel & mask) >> shift) * 255 / max);
  }

  // The editor decides the size, not the user.
  void FixSize(WindowSize size) {
    XSizeHints hints{};
    hints.flags = PMinSize | PMaxSize;
    hints.min_width = hints.max_width = size.width;
    hints.min_height = hints.max_height = size.height;
    XSetWMNormalHints(display_, window_, &hints);
  }

  // A window manager may take a while to show the window; without one it is at once.
  void WaitUntilMapped() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    XSync(display_, False);
    while (!mapped_ && std::chrono::steady_clock::now() < deadline) {
      ProcessEvents();
      if (!mapped_) WaitForEvents(20);
    }
  }

  Display* display_;
  Window window_ = 0;
  Atom deleteAtom_ = 0;
  WindowSize size_;
  bool mapped_ = false;
  bool closeRequested_ = false;
};

}  // namespace

std::unique_ptr<EditorWindow> EditorWindow::Create(const std::string& title, WindowSize size,
                                                   std::string* error) {
  Display* display = Connect();
  if (!display) {
    const char* name = std::getenv("DISPLAY");
    if (error) {
      *error = name && *name ? std::string("cannot open the X display \"") + name + "\""
                             : std::string("no X display (DISPLAY is not set)");
    }
    return nullptr;
  }
  return std::make_unique<X11EditorWindow>(display, title, size);
}

}  // namespace host
