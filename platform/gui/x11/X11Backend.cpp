// X11 back end: windows, painting, input and the clipboard over Xlib.
//
//   Connections and errors    one display per editor; our error handler swallows errors of
//                             our displays (the host's window may vanish before ours)
//   Windows                   child of the host's window, override-redirect popups, dialogs
//                             (framed or borderless, both managed)
//   Painting                  XPutImage of the dirty rectangle; exposures merged per pump
//   Input                     buttons, wheel, double clicks, keys, focus, capture
//   Clipboard                 CLIPBOARD selection: we answer requests, read others' briefly
#include "platform/gui/x11/X11Backend.h"

#include <dlfcn.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/gui/App.h"
#include "platform/gui/NativeBackend.h"
#include "platform/gui/Utf8.h"
#include "platform/gui/x11/MotifHints.h"
#include "platform/gui/x11/X11Capture.h"
// Last: X11's macros.
#include "platform/gui/x11/X11Native.h"
#include <X11/Xatom.h>

namespace gui {

namespace {

// ---- Connections and errors ------------------------------------------------------------

// Displays of ours; the error handler is process-wide, so it must tell ours from the host's.
std::mutex g_registryMutex;
std::vector<X11Connection*> g_connections;
XErrorHandler g_previousHandler = nullptr;
bool g_handlerInstalled = false;

int OnXError(Display* display, XErrorEvent* error) {
  XErrorHandler previous;
  {
    std::lock_guard<std::mutex> lock(g_registryMutex);
    for (X11Connection* c : g_connections) {
      if (c->display == display) {
        ++c->errors;
        return 0;
      }
    }
    previous = g_previousHandler;
  }
  return previous ? previous(display, error) : 0;
}

void Register(X11Connection* c) {
  std::lock_guard<std::mutex> lock(g_registryMutex);
  if (!g_handlerInstalled) {
    g_previousHandler = XSetErrorHandler(OnXError);
    g_handlerInstalled = true;
  }
  g_connections.push_back(c);
}

void Unregister(X11Connection* c) {
  std::lock_guard<std::mutex> lock(g_registryMutex);
  g_connections.erase(std::remove(g_connections.begin(), g_connections.end(), c), g_connections.end());
  if (g_connections.empty() && g_handlerInstalled) {
    // Give the handler back only if nobody replaced ours meanwhile.
    XErrorHandler current = XSetErrorHandler(g_previousHandler);
    if (current != OnXError) XSetErrorHandler(current);
    g_handlerInstalled = false;
    g_previousHandler = nullptr;
  }
}

constexpr int kConnectAttempts = 5;
constexpr int kConnectRetryMs = 20;

std::shared_ptr<X11Connection> OpenConnection() {
  // A busy server may refuse a connection now and then (EAGAIN): try a few times.
  Display* display = nullptr;
  const char* name = std::getenv("DISPLAY");
  const int attempts = name && *name ? kConnectAttempts : 1;
  for (int attempt = 0; attempt < attempts && !display; ++attempt) {
    if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(kConnectRetryMs));
    display = XOpenDisplay(nullptr);
  }
  if (!display) return nullptr;
  auto c = std::make_shared<X11Connection>();
  c->display = display;
  c->screen = DefaultScreen(display);
  c->root = RootWindow(display, c->screen);
  c->visual = DefaultVisual(display, c->screen);
  c->depth = DefaultDepth(display, c->screen);
  c->colormap = DefaultColormap(display, c->screen);
  c->packer = PixelPacker(c->visual->red_mask, c->visual->green_mask, c->visual->blue_mask, c->depth);
  const char* names[] = {"WM_PROTOCOLS", "WM_DELETE_WINDOW", "CLIPBOARD", "UTF8_STRING", "TARGETS", "TEXT",
                         "_NET_WM_NAME", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_DIALOG",
                         "_NET_WM_WINDOW_TYPE_POPUP_MENU", "MODARA_SELECTION", "_MOTIF_WM_HINTS"};
  Atom atoms[12];
  XInternAtoms(display, const_cast<char**>(names), 12, False, atoms);
  c->atoms = {atoms[0], atoms[1], atoms[2], atoms[3], atoms[4],  atoms[5],
              atoms[6], atoms[7], atoms[8], atoms[9], atoms[10], atoms[11]};
  Register(c.get());
  return c;
}

void CloseConnection(X11Connection& c) {
  if (!c.display) return;
  // Errors of requests still in flight must reach our handler, not the host's.
  XSync(c.display, False);
  Unregister(&c);
  XCloseDisplay(c.display);
  c.display = nullptr;
  c.closing = true;
}

bool Live(const X11Connection& c) { return c.display && !c.closing; }

bool CaptureLostBy(const XEvent& ev) {
  switch (ev.type) {
    case MotionNotify: return X11CaptureLostBy(ev.type, 0, ev.xmotion.state);
    case LeaveNotify: return X11CaptureLostBy(ev.type, ev.xcrossing.mode, ev.xcrossing.state);
    case FocusOut: return X11CaptureLostBy(ev.type, ev.xfocus.mode, 0);
    default: return false;
  }
}

X11Window* FindWindow(const X11Connection& c, Window xid) {
  for (X11Window* w : c.windows)
    if (w->xid == xid) return w;
  return nullptr;
}

// The host's top-level window that holds w: the nearest ancestor a window manager manages
// (it carries WM_STATE), else the last one below the root. A reparenting window manager puts
// its frame between the two; the frame is no client and is not what a transient names.
Window TopLevelOf(Display* display, Window w) {
  const Atom wmState = XInternAtom(display, "WM_STATE", False);
  for (int depth = 0; depth < 64; ++depth) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool managed = XGetWindowProperty(display, w, wmState, 0, 0, False, AnyPropertyType, &type, &format,
                                            &count, &after, &data) == Success &&
                         type != 0;
    if (data) XFree(data);
    if (managed) return w;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned n = 0;
    if (!XQueryTree(display, w, &root, &parent, &children, &n)) return w;
    if (children) XFree(children);
    if (parent == root || parent == 0) return w;
    w = parent;
  }
  return w;
}

std::string Latin1ToUtf8(const unsigned char* data, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) Utf8Append(out, data[i]);
  return out;
}

std::string Utf8ToLatin1(const std::string& text) {
  std::string out;
  for (std::size_t pos = 0; pos < text.size();) {
    const char32_t cp = Utf8Decode(text, pos);
    out.push_back(cp < 0x100 ? char(cp) : '?');
  }
  return out;
}

constexpr long kMaxClipboardBytes = 1 << 20;
constexpr int kClipboardWaitMs = 150;
constexpr int kWheelNotch = 120;

ShiftState ButtonBit(unsigned xbutton) {
  switch (xbutton) {
    case Button1: return ssLeft;
    case Button2: return ssMiddle;
    case Button3: return ssRight;
    default: return 0;
  }
}

MouseButton ButtonOf(unsigned xbutton) {
  return xbutton == Button3 ? MouseButton::Right : xbutton == Button2 ? MouseButton::Middle : MouseButton::Left;
}

void ModuleAnchor() {}

// ---- Keyboard focus of dialogs ----------------------------------------------------------

// Exists and is viewable: mapped, with every ancestor mapped.
bool CanTakeFocus(X11Connection& c, Window xid) {
  // A window that is gone answers with an error (counted by our handler), not attributes.
  const int errorsBefore = c.errors;
  XWindowAttributes attrs{};
  return XGetWindowAttributes(c.display, xid, &attrs) && c.errors == errorsBefore && attrs.map_state == IsViewable;
}

// A modal dialog takes the keyboard when it opens: Enter, Escape and typing reach it at once.
void TakeFocus(X11Window& w) {
  X11Connection& c = *w.conn;
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(c.display, &focus, &revert);
  if (focus != w.xid) w.focusBefore = focus;
  // Without a window manager the window is viewable now; with one, once it has mapped it.
  w.focusOnMap = !CanTakeFocus(c, w.xid);
  if (!w.focusOnMap) XSetInputFocus(c.display, w.xid, RevertToParent, CurrentTime);
}

// When it closes, the keyboard goes back to the window that had it, if that still exists
// and is viewable, and only if the dialog still has it: the user may have gone elsewhere.
void GiveFocusBack(X11Window& w) {
  const Window back = w.focusBefore;
  w.focusBefore = 0;
  w.focusOnMap = false;
  if (back == None || back == PointerRoot) return;
  X11Connection& c = *w.conn;
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(c.display, &focus, &revert);
  if (focus != w.xid || !CanTakeFocus(c, back)) return;
  XSetInputFocus(c.display, back, RevertToParent, CurrentTime);
}

}  // namespace

struct X11Backend::Impl {
  std::vector<std::shared_ptr<X11Connection>> connections;
  int dispatching = 0;
  unsigned showCounter = 0;
  X11Window* lastInput = nullptr;  // the window the user last used: owns our selection
  X11Window* selectionOwner = nullptr;
  std::string clipboard;

  bool IsOurs(Window xid) const {
    for (const auto& c : connections)
      if (Live(*c) && FindWindow(*c, xid)) return true;
    return false;
  }
  X11Connection* AnyConnection() const {
    for (const auto& c : connections)
      if (Live(*c) && !c->windows.empty()) return c.get();
    return nullptr;
  }
  void DropClosedConnections() {
    if (dispatching) return;
    for (auto& c : connections)
      if (c->closing) CloseConnection(*c);
    connections.erase(std::remove_if(connections.begin(), connections.end(),
                                     [](const std::shared_ptr<X11Connection>& c) { return !c->display; }),
                      connections.end());
  }

  void TakeSelection(X11Window* w) {
    selectionOwner = nullptr;
    if (!w || !Live(*w->conn)) return;
    X11Connection& c = *w->conn;
    XSetSelectionOwner(c.display, c.atoms.clipboard, w->xid, c.lastTime);
    if (XGetSelectionOwner(c.display, c.atoms.clipboard) == w->xid) selectionOwner = w;
    XFlush(c.display);
  }

  void AnswerSelectionRequest(X11Connection& c, const XSelectionRequestEvent& req);
  std::string ReadForeignSelection(X11Connection& c, X11Window& requestor);
  void ProcessEventsOf(std::vector<std::shared_ptr<X11Connection>> connections);
  void Dispatch(X11Connection& c, XEvent& ev);
  void DispatchKey(X11Connection& c, XEvent& ev);
  void DeactivatePopups();
};

// ---- Windows ----------------------------------------------------------------------------

X11Backend::X11Backend() : impl_(std::make_unique<Impl>()) {}

X11Backend::~X11Backend() {
  for (auto& c : impl_->connections) {
    for (X11Window* w : c->windows) {
      if (Live(*c)) {
        if (w->gc) XFreeGC(c->display, w->gc);
        XDestroyWindow(c->display, w->xid);
      }
      delete w;
    }
    c->windows.clear();
    CloseConnection(*c);
  }
}

NativeWindow* X11Backend::CreateWindow(const WindowDesc& desc, WindowEvents& events) {
  auto* owner = static_cast<X11Window*>(desc.owner);
  std::shared_ptr<X11Connection> conn;
  if (desc.kind != WindowKind::Child && owner && owner->conn && Live(*owner->conn))
    conn = owner->conn;
  else
    conn = OpenConnection();
  if (!conn) return nullptr;
  const bool fresh = conn->windows.empty();
  Display* d = conn->display;

  Window parent = conn->root;
  if (desc.kind == WindowKind::Child && desc.hostParent)
    parent = static_cast<Window>(reinterpret_cast<std::uintptr_t>(desc.hostParent));

  XSetWindowAttributes attrs{};
  attrs.colormap = conn->colormap;
  attrs.border_pixel = 0;
  attrs.background_pixmap = None;  // we paint every pixel; no flash of a background
  attrs.bit_gravity = NorthWestGravity;
  attrs.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | LeaveWindowMask |
                     KeyPressMask | KeyReleaseMask | FocusChangeMask | StructureNotifyMask;
  attrs.override_redirect = desc.kind == WindowKind::Popup;
  attrs.save_under = desc.kind == WindowKind::Popup;
  const unsigned long mask = CWColormap | CWBorderPixel | CWBackPixmap | CWBitGravity | CWEventMask |
                             CWOverrideRedirect | CWSaveUnder;
  const Rect b = desc.bounds;
  const int errorsBefore = conn->errors;
  const Window xid = XCreateWindow(d, parent, b.left, b.top, unsigned(std::max(1, b.Width())),
                                   unsigned(std::max(1, b.Height())), 0, conn->depth, InputOutput, conn->visual,
                                   mask, &attrs);
  // A host may hand us a window id that is gone: find out now rather than paint into nothing.
  XSync(d, False);
  if (!xid || conn->errors != errorsBefore) {
    if (fresh) CloseConnection(*conn);
    return nullptr;
  }

  auto* w = new X11Window;
  w->conn = conn;
  w->xid = xid;
  w->kind = desc.kind;
  w->events = &events;
  w->bounds = b;
  w->gc = XCreateGC(d, xid, 0, nullptr);

  if (desc.kind == WindowKind::Dialog) {
    // A dialog is answered by its buttons or Escape: no close box and no window menu, only a
    // title and a border that can be moved. A close request that still arrives (some window
    // managers keep Alt+F4) answers as Escape does; without WM_DELETE_WINDOW the window
    // manager would kill the whole connection instead. A borderless dialog asks for no
    // frame at all, yet stays managed (not override-redirect), so it still takes the focus.
    const long decorations = desc.borderless ? 0 : kMotifDecorationBorder | kMotifDecorationTitle;
    long hints[kMotifHintsLength] = {kMotifHintsFunctions | kMotifHintsDecorations, kMotifFunctionMove,
                                     decorations, 0, 0};
    XChangeProperty(d, xid, conn->atoms.motifWmHints, conn->atoms.motifWmHints, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(hints), kMotifHintsLength);
    XSetWMProtocols(d, xid, &conn->atoms.wmDeleteWindow, 1);
    if (owner && owner->conn == conn)
      XSetTransientForHint(d, xid, TopLevelOf(d, owner->xid));
    Atom type = conn->atoms.netWmTypeDialog;
    XChangeProperty(d, xid, conn->atoms.netWmWindowType, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&type), 1);
  } else if (desc.kind == WindowKind::Popup) {
    Atom type = conn->atoms.netWmTypePopupMenu;
    XChangeProperty(d, xid, conn->atoms.netWmWindowType, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&type), 1);
  }
  conn->windows.push_back(w);
  if (std::find(impl_->connections.begin(), impl_->connections.end(), conn) == impl_->connections.end())
    impl_->connections.push_back(conn);
  SetWindowCaption(w, desc.caption);
  XFlush(d);
  return w;
}

void X11Backend::DestroyWindow(NativeWindow* handle) {
  auto* w = static_cast<X11Window*>(handle);
  if (!w) return;
  std::shared_ptr<X11Connection> conn = w->conn;
  X11Connection& c = *conn;
  c.windows.erase(std::remove(c.windows.begin(), c.windows.end(), w), c.windows.end());
  if (impl_->lastInput == w) impl_->lastInput = nullptr;
  if (Live(c)) {
    if (w->grabbed) XUngrabPointer(c.display, CurrentTime);
    if (w->kind == WindowKind::Dialog) GiveFocusBack(*w);
    XFreeGC(c.display, w->gc);
    XDestroyWindow(c.display, w->xid);
    XFlush(c.display);
  }
  const bool ownedSelection = impl_->selectionOwner == w;
  delete w;
  if (c.windows.empty()) {
    c.closing = true;
    impl_->DropClosedConnections();
  }
  // Keep what we copied on offer while any window of ours is left.
  if (ownedSelection) {
    X11Connection* other = impl_->AnyConnection();
    impl_->TakeSelection(other ? other->windows.front() : nullptr);
  }
}

void X11Backend::SetWindowBounds(NativeWindow* handle, const Rect& b) {
  auto* w = static_cast<X11Window*>(handle);
  if (!w || !Live(*w->conn)) return;
  w->bounds = b;
  Display* d = w->conn->display;
  if (w->kind == WindowKind::Dialog) {
    XSizeHints hints{};
    hints.flags = USPosition | USSize;
    hints.x = b.left;
    hints.y = b.top;
    hints.width = std::max(1, b.Width());
    hints.height = std::max(1, b.Height());
    XSetWMNormalHints(d, w->xid, &hints);
  }
  XMoveResizeWindow(d, w->xid, b.left, b.top, unsigned(std::max(1, b.Width())), unsigned(std::max(1, b.Height())));
  XFlush(d);
}

void X11Backend::ShowWindow(NativeWindow* handle, bool visible) {
  auto* w = static_cast<X11Window*>(handle);
  if (!w || !Live(*w->conn)) return;
  Display* d = w->conn->display;
  w->visible = visible;
  if (visible) {
    w->shownOrder = ++impl_->showCounter;
    if (w->kind == WindowKind::Dialog) SetWindowBounds(w, w->bounds);
    XMapRaised(d, w->xid);
    if (w->kind == WindowKind::Dialog) TakeFocus(*w);
  } else {
    if (w->grabbed) {
      XUngrabPointer(d, CurrentTime);
      w->grabbed = false;
    }
    if (w->kind == WindowKind::Dialog) GiveFocusBack(*w);
    XUnmapWindow(d, w->xid);
  }
  XFlush(d);
}

void X11Backend::SetWindowCaption(NativeWindow* handle, const std::string& caption) {
  auto* w = static_cast<X11Window*>(handle);
  if (!w || !Live(*w->conn) || w->kind != WindowKind::Dialog) return;
  X11Connection& c = *w->conn;
  XChangeProperty(c.display, w->xid, c.atoms.netWmName, c.atoms.utf8String, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(caption.data()), int(caption.size()));
  const std::string latin1 = Utf8ToLatin1(caption);
  XStoreName(c.display, w->xid, latin1.c_str());
  XFlush(c.display);
}

// ---- Painting ---------------------------------------------------------------------------

void X11Backend::Present(NativeWindow* handle, const Image& pixels, const Rect& dirty) {
  auto* w = static_cast<X11Window*>(handle);
  if (!w || !Live(*w->conn)) return;
  const Rect area = dirty.Intersect({0, 0, pixels.Width(), pixels.Height()});
  if (area.Empty()) return;
  X11Connection& c = *w->conn;
  const int width = area.Width(), height = area.Height();
  XImage* image = XCreateImage(c.display, c.visual, unsigned(c.depth), ZPixmap, 0, nullptr, unsigned(width),
                               unsigned(height), 32, 0);
  if (!image) return;
  // Our buffer is in this machine's byte order; Xlib swaps for the server if needed.
  const std::uint16_t probe = 1;
  image->byte_order = *reinterpret_cast<const std::uint8_t*>(&probe) ? LSBFirst : MSBFirst;
  const bool direct = image->bits_per_pixel == 32;
  w->scratch.resize(direct ? std::size_t(width) * height
                           : (std::size_t(image->bytes_per_line) * height + 3) / 4);
  image->data = reinterpret_cast<char*>(w->scratch.data());
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* src = pixels.Row(area.top + y) + area.left;
    if (direct) {
      std::uint32_t* dst = w->scratch.data() + std::size_t(y) * width;
      for (int x = 0; x < width; ++x) dst[x] = c.packer.Pack(src[x]);
    } else {
      for (int x = 0; x < width; ++x) XPutPixel(image, x, y, c.packer.Pack(src[x]));
    }
  }
  XPutImage(c.display, w->xid, w->gc, image, 0, 0, area.left, area.top, unsigned(width), unsigned(height));
  image->data = nullptr;  // ours, not Xlib's to free
  XDestroyImage(image);
  XFlush(c.display);
}

Point X11Backend::ClientToScreen(NativeWindow* handle, Point client) {
  auto* w = static_cast<X11Window*>(handle);
  if (!w || !Live(*w->conn)) return client;
  X11Connection& c = *w->conn;
  int x = client.x, y = client.y;
  Window child = 0;
  if (!XTranslateCoordinates(c.display, w->xid, c.root, client.x, client.y, &x, &y, &child)) return client;
  return {x, y};
}

// ---- Input --------------------------------------------------------------------------------

void X11Backend::SetMouseCapture(NativeWindow* handle, bool captured) {
  auto* w = static_cast<X11Window*>(handle);
  if (!w || !Live(*w->conn)) return;
  X11Connection& c = *w->conn;
  w->captured = captured;
  if (!captured) {
    if (w->grabbed) XUngrabPointer(c.display, CurrentTime);
    w->grabbed = false;
    XFlush(c.display);
    return;
  }
  // Only while a button is held: a grab without one would take clicks meant for others.
  if (w->grabbed || (MouseButtons() & (ssLeft | ssRight | ssMiddle)) == 0) return;
  const unsigned mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
  w->grabbed = XGrabPointer(c.display, w->xid, False, mask, GrabModeAsync, GrabModeAsync, None, None,
                            CurrentTime) == GrabSuccess;
  XFlush(c.display);
}

void X11Backend::Impl::DeactivatePopups() {
  std::vector<std::pair<std::shared_ptr<X11Connection>, Window>> popups;
  for (const auto& c : connections)
    for (X11Window* w : c->windows)
      if (w->kind == WindowKind::Popup && w->visible) popups.emplace_back(c, w->xid);
  for (auto& [c, xid] : popups)
    if (X11Window* w = Live(*c) ? FindWindow(*c, xid) : nullptr) w->events->OnDeactivate();
}

void X11Backend::Impl::DispatchKey(X11Connection& c, XEvent& ev) {
  XKeyEvent& k = ev.xkey;
  const bool down = ev.type == KeyPress;
  if (!down && XEventsQueued(c.display, QueuedAlready) > 0) {
    // Auto-repeat arrives as a release immediately followed by a press of the same key.
    XEvent next;
    XPeekEvent(c.display, &next);
    if (next.type == KeyPress && next.xkey.keycode == k.keycode && next.xkey.time == k.time) return;
  }
  // Popups do not take the focus; the keys reach the window that has it, and go to the
  // open menu on top, as they would to the window with the keyboard.
  X11Window* target = nullptr;
  for (X11Window* w : c.windows)
    if (w->kind == WindowKind::Popup && w->visible && (!target || w->shownOrder > target->shownOrder)) target = w;
  if (!target) target = FindWindow(c, k.window);
  if (!target) return;
  const Window xid = target->xid;

  KeySym keysym = NoSymbol;
  char buffer[32];
  XLookupString(&k, buffer, sizeof buffer, &keysym, nullptr);
  KeyInput input;
  input.down = down;
  input.key = KeyFromKeysym(keysym);
  input.shift = ShiftFromXState(k.state);
  target->events->OnKey(input);
  if (!down || (k.state & (ControlMask | Mod1Mask))) return;
  const char32_t cp = CharFromKeysym(keysym);
  if (cp == 0) return;
  if (X11Window* again = Live(c) ? FindWindow(c, xid) : nullptr) again->events->OnChar(cp);
}

void X11Backend::Impl::Dispatch(X11Connection& c, XEvent& ev) {
  switch (ev.type) {
    case SelectionRequest:
      AnswerSelectionRequest(c, ev.xselectionrequest);
      return;
    case SelectionClear:
      if (ev.xselectionclear.selection == c.atoms.clipboard && selectionOwner &&
          selectionOwner->xid == ev.xselectionclear.window)
        selectionOwner = nullptr;
      return;
    default:
      break;
  }
  X11Window* w = FindWindow(c, ev.xany.window);
  if (!w) return;
  if (w->captured && CaptureLostBy(ev)) {
    // The press ends before the event that showed its loss is handled (a move must not
    // drag on with no button held).
    const Window xid = w->xid;
    w->captured = false;
    w->events->OnCaptureLost();
    w = Live(c) ? FindWindow(c, xid) : nullptr;
    if (!w) return;
  }
  switch (ev.type) {
    case Expose:
      w->exposed = w->exposed.Union(Rect::XYWH(ev.xexpose.x, ev.xexpose.y, ev.xexpose.width, ev.xexpose.height));
      break;
    case MapNotify:
      if (w->focusOnMap) {
        w->focusOnMap = false;
        XSetInputFocus(c.display, w->xid, RevertToParent, CurrentTime);
      }
      break;
    case ConfigureNotify: {
      const int width = ev.xconfigure.width, height = ev.xconfigure.height;
      if (width != w->bounds.Width() || height != w->bounds.Height()) {
        w->bounds = Rect::XYWH(w->bounds.left, w->bounds.top, width, height);
        w->events->OnResized(width, height);
      }
      break;
    }
    case ClientMessage:
      if (ev.xclient.message_type == c.atoms.wmProtocols &&
          Atom(ev.xclient.data.l[0]) == c.atoms.wmDeleteWindow)
        w->events->OnCloseRequest();
      break;
    case ButtonPress:
    case ButtonRelease: {
      const XButtonEvent& b = ev.xbutton;
      if (!b.send_event) c.lastTime = b.time;
      if (b.button == Button4 || b.button == Button5) {
        if (ev.type != ButtonPress) break;
        MouseInput input;
        input.action = MouseAction::Wheel;
        input.button = MouseButton::Middle;
        input.pos = {b.x, b.y};
        input.shift = ShiftFromXState(b.state);
        input.wheelDelta = b.button == Button4 ? kWheelNotch : -kWheelNotch;
        w->events->OnMouse(input);
        break;
      }
      const ShiftState bit = ButtonBit(b.button);
      if (!bit) break;  // horizontal wheel and extra buttons
      lastInput = w;
      MouseInput input;
      input.button = ButtonOf(b.button);
      input.pos = {b.x, b.y};
      if (ev.type == ButtonPress) {
        // The keyboard follows the click into the editor; menus never take the focus.
        if (w->kind != WindowKind::Popup) XSetInputFocus(c.display, w->xid, RevertToParent, CurrentTime);
        input.action = c.clicks.Press(w->xid, int(b.button), b.time, b.x, b.y) ? MouseAction::DoubleClick
                                                                                : MouseAction::Down;
        input.shift = ShiftFromXState(b.state) | bit;
      } else {
        input.action = MouseAction::Up;
        input.shift = ShiftFromXState(b.state) & ~bit;
        if (w->grabbed && (input.shift & (ssLeft | ssRight | ssMiddle)) == 0) {
          XUngrabPointer(c.display, CurrentTime);
          w->grabbed = false;
        }
      }
      w->events->OnMouse(input);
      break;
    }
    case MotionNotify: {
      if (XEventsQueued(c.display, QueuedAlready) > 0) {
        // Only the latest position of a run of moves matters.
        XEvent next;
        XPeekEvent(c.display, &next);
        if (next.type == MotionNotify && next.xmotion.window == ev.xmotion.window &&
            next.xmotion.state == ev.xmotion.state)
          break;
      }
      MouseInput input;
      input.action = MouseAction::Move;
      input.pos = {ev.xmotion.x, ev.xmotion.y};
      input.shift = ShiftFromXState(ev.xmotion.state);
      w->events->OnMouse(input);
      break;
    }
    case LeaveNotify:
      if (ev.xcrossing.mode == NotifyNormal && ev.xcrossing.detail != NotifyInferior) {
        MouseInput input;
        input.action = MouseAction::Leave;
        w->events->OnMouse(input);
      }
      break;
    case KeyPress:
    case KeyRelease:
      if (!ev.xkey.send_event) c.lastTime = ev.xkey.time;
      lastInput = w;
      DispatchKey(c, ev);
      break;
    case FocusOut: {
      if (w->kind == WindowKind::Popup || ev.xfocus.detail == NotifyInferior || ev.xfocus.mode == NotifyGrab ||
          ev.xfocus.mode == NotifyUngrab)
        break;
      // Another application took the keyboard: our menus close. Focus moving between our
      // own windows is no reason.
      Window focus = 0;
      int revert = 0;
      XGetInputFocus(c.display, &focus, &revert);
      if (!IsOurs(focus)) DeactivatePopups();
      break;
    }
    default:
      break;
  }
}

void X11Backend::ProcessEvents() {
  wakeAt_ = 0;
  impl_->ProcessEventsOf(impl_->connections);
}

void X11Backend::ProcessEventsOf(NativeWindow* window) {
  auto* w = static_cast<X11Window*>(window);
  if (!w || !w->conn) return ProcessEvents();
  wakeAt_ = 0;
  impl_->ProcessEventsOf({w->conn});
}

void X11Backend::Impl::ProcessEventsOf(std::vector<std::shared_ptr<X11Connection>> connections) {
  Impl& impl = *this;
  ++impl.dispatching;
  App::DispatchScope scope;
  for (const auto& conn : connections) {
    if (!Live(*conn)) continue;
    // Only what is queued now; what handlers cause waits for the next pump.
    int count = XEventsQueued(conn->display, QueuedAfterFlush);
    while (count-- > 0 && Live(*conn)) {
      XEvent ev;
      XNextEvent(conn->display, &ev);
      impl.Dispatch(*conn, ev);
    }
  }
  // One expose per window per pump; the toolkit paints it with everything else.
  for (const auto& conn : connections) {
    std::vector<Window> exposed;
    for (X11Window* w : conn->windows)
      if (!w->exposed.Empty()) exposed.push_back(w->xid);
    for (Window xid : exposed) {
      X11Window* w = Live(*conn) ? FindWindow(*conn, xid) : nullptr;
      if (!w) continue;
      const Rect area = w->exposed;
      w->exposed = {};
      w->events->OnExpose(area);
    }
  }
  --impl.dispatching;
  impl.DropClosedConnections();
}

// ---- Clipboard ----------------------------------------------------------------------------

void X11Backend::Impl::AnswerSelectionRequest(X11Connection& c, const XSelectionRequestEvent& req) {
  XSelectionEvent reply{};
  reply.type = SelectionNotify;
  reply.display = req.display;
  reply.requestor = req.requestor;
  reply.selection = req.selection;
  reply.target = req.target;
  reply.time = req.time;
  reply.property = None;
  const Atom property = req.property != None ? req.property : req.target;  // obsolete clients
  const bool ours = req.selection == c.atoms.clipboard && selectionOwner && selectionOwner->xid == req.owner;
  // Larger texts would need the incremental protocol; an edit never holds that much.
  const long limit = std::min<long>(kMaxClipboardBytes, XMaxRequestSize(c.display) * 4 - 256);
  if (ours && long(clipboard.size()) <= limit) {
    if (req.target == c.atoms.targets) {
      Atom offered[] = {c.atoms.targets, c.atoms.utf8String, c.atoms.text, XA_STRING};
      XChangeProperty(c.display, req.requestor, property, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<unsigned char*>(offered), 4);
      reply.property = property;
    } else if (req.target == c.atoms.utf8String || req.target == c.atoms.text) {
      XChangeProperty(c.display, req.requestor, property, c.atoms.utf8String, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(clipboard.data()), int(clipboard.size()));
      reply.property = property;
    } else if (req.target == XA_STRING) {
      const std::string latin1 = Utf8ToLatin1(clipboard);
      XChangeProperty(c.display, req.requestor, property, XA_STRING, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(latin1.data()), int(latin1.size()));
      reply.property = property;
    }
  }
  XEvent out;
  out.xselection = reply;
  XSendEvent(c.display, req.requestor, False, 0, &out);
  XFlush(c.display);
}

std::string X11Backend::Impl::ReadForeignSelection(X11Connection& c, X11Window& requestor) {
  Display* d = c.display;
  XDeleteProperty(d, requestor.xid, c.atoms.transfer);
  XConvertSelection(d, c.atoms.clipboard, c.atoms.utf8String, c.atoms.transfer, requestor.xid, c.lastTime);
  XFlush(d);
  // A short, bounded wait for the owner's answer; other events stay queued for the pump.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kClipboardWaitMs);
  XEvent ev;
  for (;;) {
    if (XCheckTypedWindowEvent(d, requestor.xid, SelectionNotify, &ev)) break;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return {};
    pollfd fd{ConnectionNumber(d), POLLIN, 0};
    poll(&fd, 1, int(left.count()));
  }
  if (ev.xselection.property == None) return {};
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(d, requestor.xid, c.atoms.transfer, 0, kMaxClipboardBytes / 4, True, AnyPropertyType,
                         &type, &format, &count, &after, &data) != Success)
    return {};
  std::string text;
  if (data && format == 8) {
    if (type == c.atoms.utf8String)
      text.assign(reinterpret_cast<const char*>(data), count);
    else if (type == XA_STRING)
      text = Latin1ToUtf8(data, count);
  }
  if (data) XFree(data);
  return text;
}

std::string X11Backend::ClipboardText() {
  Impl& impl = *impl_;
  X11Connection* c = impl.AnyConnection();
  if (!c) return impl.clipboard;
  const Window owner = XGetSelectionOwner(c->display, c->atoms.clipboard);
  if (owner == None || impl.IsOurs(owner)) return impl.clipboard;
  return impl.ReadForeignSelection(*c, *c->windows.front());
}

void X11Backend::SetClipboardText(const std::string& text) {
  Impl& impl = *impl_;
  impl.clipboard = text;
  X11Window* w = impl.lastInput;
  if (!w) {
    X11Connection* c = impl.AnyConnection();
    w = c ? c->windows.front() : nullptr;
  }
  impl.TakeSelection(w);
}

// ---- Clock, pointer, screen, module -------------------------------------------------------

std::uint64_t X11Backend::NowMs() {
  using namespace std::chrono;
  return std::uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void X11Backend::WakeAt(std::uint64_t ms) { wakeAt_ = wakeAt_ == 0 ? ms : std::min(wakeAt_, ms); }

namespace {
// The pointer's state through a connection of ours, or a short-lived one when none is open.
template <typename F>
void WithDisplay(X11Connection* c, F&& f) {
  if (c) {
    f(c->display, c->root);
    return;
  }
  Display* d = XOpenDisplay(nullptr);
  if (!d) return;
  f(d, DefaultRootWindow(d));
  XCloseDisplay(d);
}
}  // namespace

Point X11Backend::CursorPos() {
  Point p;
  WithDisplay(impl_->AnyConnection(), [&](Display* d, Window root) {
    Window r = 0, child = 0;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    if (XQueryPointer(d, root, &r, &child, &rx, &ry, &wx, &wy, &mask)) p = {rx, ry};
  });
  return p;
}

void X11Backend::DiscardPendingMouseInput() {
  for (const std::shared_ptr<X11Connection>& c : impl_->connections) {
    if (!Live(*c)) continue;
    XSync(c->display, False);  // what the server holds for us is in the queue now
    XEvent ev;
    while (XCheckMaskEvent(c->display, ButtonPressMask, &ev)) {
    }
  }
}

ShiftState X11Backend::MouseButtons() {
  ShiftState s = 0;
  WithDisplay(impl_->AnyConnection(), [&](Display* d, Window root) {
    Window r = 0, child = 0;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    if (XQueryPointer(d, root, &r, &child, &rx, &ry, &wx, &wy, &mask))
      s = ShiftFromXState(mask) & (ssLeft | ssRight | ssMiddle);
  });
  return s;
}

Size X11Backend::ScreenSize() {
  Size size{1024, 768};
  WithDisplay(impl_->AnyConnection(), [&](Display* d, Window) {
    size = {DisplayWidth(d, DefaultScreen(d)), DisplayHeight(d, DefaultScreen(d))};
  });
  return size;
}

namespace {

// One CARDINAL property of a window, read within bounds; `values` is empty without it.
std::vector<long> Cardinals(Display* d, Window window, const char* name, long maxValues) {
  std::vector<long> values;
  const Atom property = XInternAtom(d, name, True);
  if (property == 0) return values;  // no client ever named it: no window manager set it
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(d, window, property, 0, maxValues, False, XA_CARDINAL, &type, &format, &count, &after,
                         &data) == Success &&
      data && type == XA_CARDINAL && format == 32) {
    const long* longs = reinterpret_cast<const long*>(data);  // Xlib hands 32-bit items as longs
    values.assign(longs, longs + count);
  }
  if (data) XFree(data);
  return values;
}

constexpr long kMaxDesktops = 64;
constexpr long kMaxFrameEdge = 256;
constexpr int kMaxDepth = 64;

// The frame a window manager gave the top-level window that holds `w`: the property is on
// the client's top-level window, which a reparenting window manager puts inside its own.
std::vector<long> FrameExtentsAbove(Display* d, Window w) {
  for (int depth = 0; depth < kMaxDepth; ++depth) {
    std::vector<long> extents = Cardinals(d, w, "_NET_FRAME_EXTENTS", 4);
    if (extents.size() == 4) return extents;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &count)) break;
    if (children) XFree(children);
    if (parent == root || parent == 0) break;
    w = parent;
  }
  return {};
}

}  // namespace

Rect X11Backend::WorkArea(NativeWindow* window, WindowKind kind) {
  auto* w = static_cast<X11Window*>(window);
  X11Connection* c = w && Live(*w->conn) ? w->conn.get() : impl_->AnyConnection();
  Rect area{0, 0, 1024, 768};
  WithDisplay(c, [&](Display* d, Window root) {
    const Rect screen{0, 0, DisplayWidth(d, DefaultScreen(d)), DisplayHeight(d, DefaultScreen(d))};
    area = screen;
    const std::vector<long> desktop = Cardinals(d, root, "_NET_CURRENT_DESKTOP", 1);
    const long index = desktop.empty() ? 0 : desktop.front();
    if (index < 0 || index >= kMaxDesktops) return;
    const std::vector<long> work = Cardinals(d, root, "_NET_WORKAREA", 4 * kMaxDesktops);
    if (long(work.size()) < 4 * (index + 1)) return;
    const long* v = work.data() + 4 * index;
    const long x = v[0], y = v[1], width = v[2], height = v[3];
    if (x < 0 || y < 0 || x >= screen.right || y >= screen.bottom || width <= 0 || height <= 0 ||
        width > screen.right || height > screen.bottom)
      return;
    const Rect set = Rect::XYWH(int(x), int(y), int(width), int(height)).Intersect(screen);
    if (!set.Empty()) area = set;
  });
  // A dialog's frame is the window manager's, unknown before it is mapped; the frame of the
  // window it belongs to (the host's) is the best guess. With the default gravity the frame
  // starts where the dialog is placed, so it takes its room at the right and the bottom.
  if (kind == WindowKind::Dialog && c && w && Live(*w->conn)) {
    const std::vector<long> frame = FrameExtentsAbove(c->display, w->xid);
    if (frame.size() == 4 && std::all_of(frame.begin(), frame.end(), [](long e) { return e >= 0 && e <= kMaxFrameEdge; }))
      area = {area.left, area.top, area.right - int(frame[0] + frame[1]), area.bottom - int(frame[2] + frame[3])};
  }
  return area;
}

std::string X11Backend::ModulePath() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&ModuleAnchor), &info) && info.dli_fname) return info.dli_fname;
  return {};
}

// ---- For loops of our own -----------------------------------------------------------------

std::vector<int> X11Backend::ConnectionFds() const {
  std::vector<int> fds;
  for (const auto& c : impl_->connections)
    if (Live(*c)) fds.push_back(ConnectionNumber(c->display));
  return fds;
}

bool X11Backend::HasQueuedEvents() const {
  for (const auto& c : impl_->connections)
    if (Live(*c) && XEventsQueued(c->display, QueuedAlready) > 0) return true;
  return false;
}

std::size_t X11Backend::ConnectionCount() const {
  std::size_t n = 0;
  for (const auto& c : impl_->connections) n += Live(*c) ? 1 : 0;
  return n;
}

unsigned long X11Backend::WindowId(const NativeWindow* handle) {
  auto* window = static_cast<const X11Window*>(handle); return window ? window->xid : 0; }

std::unique_ptr<Backend> CreateNativeBackend() { return std::make_unique<X11Backend>(); }

void WaitForNativeEvents(Backend& backend, int maxMs) {
  auto* x11 = dynamic_cast<X11Backend*>(&backend);
  if (!x11) return;
  if (x11->HasQueuedEvents()) return;
  int timeout = std::max(0, maxMs);
  if (const std::uint64_t wake = x11->WakeTime()) {
    const std::uint64_t now = x11->NowMs();
    timeout = wake <= now ? 0 : int(std::min<std::uint64_t>(std::uint64_t(timeout), wake - now));
  }
  std::vector<pollfd> fds;
  for (int fd : x11->ConnectionFds()) fds.push_back({fd, POLLIN, 0});
  poll(fds.data(), fds.size(), timeout);
}

}  // namespace gui
