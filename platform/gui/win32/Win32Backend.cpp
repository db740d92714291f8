// Win32 back end: window class, windows, painting, input, wake-up timer and clipboard.
//
//   Class and timer window    registered on the first window, gone with the last
//   Windows                   child of the host's HWND, owned popups and dialogs
//   Painting                  StretchDIBits of a top-down 32-bit DIB; WM_PAINT from a copy
//   Input                     mouse, wheel, keys, UTF-16 characters, focus, capture
//   Clipboard                 CF_UNICODETEXT
#include "platform/gui/win32/Win32Backend.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "platform/gui/App.h"
#include "platform/gui/NativeBackend.h"
// Last: windows.h and its macros.
#include "platform/gui/win32/Win32Native.h"

namespace gui {

namespace {

constexpr UINT_PTR kWakeTimer = 1;
constexpr std::size_t kMaxClipboardChars = 1 << 20;

LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

HMODULE OwnModule() {
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&WindowProc), &module);
  return module;
}

std::wstring Wide(const std::string& utf8) {
  const std::u16string u = Utf8ToUtf16(utf8);
  return std::wstring(u.begin(), u.end());
}

std::string Narrow(const wchar_t* text, std::size_t n) {
  return Utf16ToUtf8(std::u16string(reinterpret_cast<const char16_t*>(text), n));
}

ShiftState ShiftFromKeys() {
  ShiftState s = 0;
  if (GetKeyState(VK_SHIFT) < 0) s |= ssShift;
  if (GetKeyState(VK_CONTROL) < 0) s |= ssCtrl;
  if (GetKeyState(VK_MENU) < 0) s |= ssAlt;
  return s;
}

ShiftState ShiftFromMouseWParam(WPARAM wp) {
  ShiftState s = 0;
  if (wp & MK_SHIFT) s |= ssShift;
  if (wp & MK_CONTROL) s |= ssCtrl;
  if (GetKeyState(VK_MENU) < 0) s |= ssAlt;
  if (wp & MK_LBUTTON) s |= ssLeft;
  if (wp & MK_RBUTTON) s |= ssRight;
  if (wp & MK_MBUTTON) s |= ssMiddle;
  return s;
}

Point PointOf(LPARAM lp) { return {int(short(LOWORD(lp))), int(short(HIWORD(lp)))}; }

// A borderless dialog (BorderStyle None) is a plain owned popup: no caption, no frame.
DWORD StyleOf(WindowKind kind, bool borderless) {
  switch (kind) {
    case WindowKind::Child: return WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    case WindowKind::Popup: return WS_POPUP | WS_CLIPCHILDREN;
    // A dialog is answered by its buttons or Escape: a caption without the system menu,
    // so no close box (Alt+F4 still asks to close, answered as Escape).
    default: return borderless ? WS_POPUP | WS_CLIPCHILDREN : WS_POPUP | WS_CAPTION | WS_CLIPCHILDREN;
  }
}

DWORD ExStyleOf(WindowKind kind, bool borderless) {
  switch (kind) {
    case WindowKind::Child: return 0;
    case WindowKind::Popup: return WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | WS_EX_TOPMOST;
    default: return borderless ? 0 : WS_EX_DLGMODALFRAME;
  }
}

// The outer rectangle of a window whose client area is `client`.
RECT OuterRect(WindowKind kind, bool borderless, const Rect& client) {
  RECT r{client.left, client.top, client.left + std::max(1, client.Width()), client.top + std::max(1, client.Height())};
  if (kind == WindowKind::Dialog && !borderless)
    AdjustWindowRectEx(&r, StyleOf(kind, borderless), FALSE, ExStyleOf(kind, borderless));
  return r;
}

bool ButtonHeld() {
  return GetAsyncKeyState(VK_LBUTTON) < 0 || GetAsyncKeyState(VK_RBUTTON) < 0 || GetAsyncKeyState(VK_MBUTTON) < 0;
}

// A modal dialog takes the keyboard when it opens, so that Enter, Escape and typing reach it.
// `before` had the keyboard before the dialog was shown (showing it may activate it).
void TakeFocus(Win32Window& w, HWND before) {
  if (before != w.hwnd) w.focusBefore = before;
  SetFocus(w.hwnd);
}

// When it closes, the keyboard goes back to the window that had it, if that still exists and
// is viewable (it and its parents visible), and only if the dialog still had it. Called
// after the dialog is hidden or gone, when the system has activated some other window.
void GiveFocusBack(HWND back, bool dialogHadFocus) {
  if (dialogHadFocus && back && IsWindow(back) && IsWindowVisible(back)) SetFocus(back);
}

bool OpenClipboardBriefly(HWND owner) {
  // Another program may hold it for a moment; never wait long.
  for (int attempt = 0; attempt < 5; ++attempt) {
    if (OpenClipboard(owner)) return true;
    Sleep(2);
  }
  return false;
}

}  // namespace

struct Win32Backend::Impl {
  HMODULE module = nullptr;
  std::wstring className;
  bool registered = false;
  Win32Window timer;  // hidden message window: wake-ups and pumps after input
  std::vector<Win32Window*> windows;
  unsigned showCounter = 0;
  std::uint64_t pendingWake = 0;
  std::string clipboard;  // what we copied, when the system clipboard cannot be had

  bool Register();
  void Unregister();
  void RequestPump() {
    if (timer.hwnd) SetTimer(timer.hwnd, kWakeTimer, USER_TIMER_MINIMUM, nullptr);
  }
  bool IsOurs(HWND hwnd) const {
    for (Win32Window* w : windows)
      if (w->hwnd == hwnd) return true;
    return false;
  }
  Win32Window* KeyTarget(Win32Window* w) {
    // Popups never take the focus; keys go to the open menu on top.
    Win32Window* top = nullptr;
    for (Win32Window* p : windows)
      if (p->kind == WindowKind::Popup && p->visible && (!top || p->shownOrder > top->shownOrder)) top = p;
    return top ? top : w;
  }
  void DeactivatePopups() {
    std::vector<HWND> popups;
    for (Win32Window* w : windows)
      if (w->kind == WindowKind::Popup && w->visible) popups.push_back(w->hwnd);
    for (HWND h : popups)
      for (Win32Window* w : windows)
        if (w->hwnd == h) {
          w->events->OnDeactivate();
          break;
        }
  }
  void Blit(Win32Window& w, HDC dc, const RECT& area);
  LRESULT Handle(Win32Window& w, UINT msg, WPARAM wp, LPARAM lp);
};

namespace {

LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
    auto* w = static_cast<Win32Window*>(cs->lpCreateParams);
    if (w) w->hwnd = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(w));
  }
  auto* w = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!w || !w->backend) return DefWindowProcW(hwnd, msg, wp, lp);
  if (msg == WM_NCDESTROY) {
    // The system took the window (its host parent went first): forget the handle.
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    w->hwnd = nullptr;
    return DefWindowProcW(hwnd, msg, wp, lp);
  }
  return w->backend->Handle(*w, msg, wp, lp);
}

}  // namespace

// ---- Class and timer window -----------------------------------------------------------------

bool Win32Backend::Impl::Register() {
  if (registered) return true;
  module = OwnModule();
  wchar_t name[96];
  std::swprintf(name, 96, L"ModaraWindow.%p.%p", static_cast<void*>(module), static_cast<void*>(this));
  className = name;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = module;
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.lpszClassName = className.c_str();
  if (!RegisterClassExW(&wc)) return false;
  registered = true;
  timer = Win32Window();  // value-initialised: as an aggregate its protected base could not be destroyed here
  timer.backend = this;
  CreateWindowExW(0, className.c_str(), L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, module, &timer);
  return true;
}

void Win32Backend::Impl::Unregister() {
  if (!registered) return;
  if (timer.hwnd) {
    KillTimer(timer.hwnd, kWakeTimer);
    ::DestroyWindow(timer.hwnd);
  }
  timer.hwnd = nullptr;
  pendingWake = 0;
  UnregisterClassW(className.c_str(), module);
  registered = false;
}

Win32Backend::Win32Backend() : impl_(std::make_unique<Impl>()) {}

Win32Backend::~Win32Backend() {
  while (!impl_->windows.empty()) DestroyWindow(impl_->windows.back());
  impl_->Unregister();
}

void* Win32Backend::WindowHandle(const NativeWindow* handle) {
  auto* window = static_cast<const Win32Window*>(handle);
  return window ? window->hwnd : nullptr;
}

std::string Win32Backend::ClassName() const {
  return impl_->registered ? Narrow(impl_->className.data(), impl_->className.size()) : std::string();
}

// ---- Windows --------------------------------------------------------------------------------

NativeWindow* Win32Backend::CreateWindow(const WindowDesc& desc, WindowEvents& events) {
  Impl& impl = *impl_;
  if (!impl.Register()) return nullptr;
  HWND parent = nullptr;
  DWORD style = StyleOf(desc.kind, desc.borderless);
  if (desc.kind == WindowKind::Child) {
    parent = static_cast<HWND>(desc.hostParent);
    if (!parent || !IsWindow(parent)) {
      // No host window: an ordinary top-level window of its own.
      parent = nullptr;
      style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    }
  } else if (auto* owner = static_cast<Win32Window*>(desc.owner); owner && owner->hwnd) {
    parent = GetAncestor(owner->hwnd, GA_ROOT);  // the owner of a top-level window
  }
  auto* w = new Win32Window;
  w->backend = &impl;
  w->kind = desc.kind;
  w->events = &events;
  w->bounds = desc.bounds;
  w->borderless = desc.borderless;
  const RECT r = OuterRect(desc.kind, desc.borderless, desc.bounds);
  const std::wstring caption = Wide(desc.caption);
  CreateWindowExW(ExStyleOf(desc.kind, desc.borderless), impl.className.c_str(), caption.c_str(), style, r.left, r.top,
                  r.right - r.left, r.bottom - r.top, parent, nullptr, impl.module, w);
  if (!w->hwnd) {
    delete w;
    if (impl.windows.empty()) impl.Unregister();
    return nullptr;
  }
  impl.windows.push_back(w);
  return w;
}

void Win32Backend::DestroyWindow(NativeWindow* handle) {
  auto* w = static_cast<Win32Window*>(handle);
  if (!w) return;
  Impl& impl = *impl_;
  impl.windows.erase(std::remove(impl.windows.begin(), impl.windows.end(), w), impl.windows.end());
  if (HWND hwnd = w->hwnd) {
    // No more messages reach this record while and after the window goes.
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    if (GetCapture() == hwnd) ReleaseCapture();
    const bool hadFocus = GetFocus() == hwnd;
    ::DestroyWindow(hwnd);
    if (w->kind == WindowKind::Dialog) GiveFocusBack(w->focusBefore, hadFocus);
  }
  delete w;
  if (impl.windows.empty()) impl.Unregister();
}

void Win32Backend::SetWindowBounds(NativeWindow* handle, const Rect& b) {
  auto* w = static_cast<Win32Window*>(handle);
  if (!w || !w->hwnd) return;
  w->bounds = b;
  const RECT r = OuterRect(w->kind, w->borderless, b);
  SetWindowPos(w->hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Backend::ShowWindow(NativeWindow* handle, bool visible) {
  auto* w = static_cast<Win32Window*>(handle);
  if (!w || !w->hwnd) return;
  w->visible = visible;
  if (!visible) {
    const bool hadFocus = GetFocus() == w->hwnd;
    ::ShowWindow(w->hwnd, SW_HIDE);
    if (w->kind == WindowKind::Dialog) {
      GiveFocusBack(w->focusBefore, hadFocus);
      w->focusBefore = nullptr;
    }
    return;
  }
  w->shownOrder = ++impl_->showCounter;
  switch (w->kind) {
    case WindowKind::Popup:
      SetWindowPos(w->hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
      break;
    case WindowKind::Dialog: {
      HWND before = GetFocus();
      ::ShowWindow(w->hwnd, SW_SHOW);
      TakeFocus(*w, before);
      break;
    }
    default: ::ShowWindow(w->hwnd, SW_SHOWNA); break;
  }
}

void Win32Backend::SetWindowCaption(NativeWindow* handle, const std::string& caption) {
  auto* w = static_cast<Win32Window*>(handle);
  if (w && w->hwnd) SetWindowTextW(w->hwnd, Wide(caption).c_str());
}

// ---- Painting -------------------------------------------------------------------------------

void Win32Backend::Impl::Blit(Win32Window& w, HDC dc, const RECT& area) {
  const int left = std::max(0L, area.left), top = std::max(0L, area.top);
  const int right = std::min<long>(w.width, area.right), bottom = std::min<long>(w.height, area.bottom);
  if (right <= left || bottom <= top) return;
  // A compact top-down copy of the area keeps the DIB's source coordinates plain.
  const int width = right - left, height = bottom - top;
  std::vector<std::uint32_t> part(std::size_t(width) * height);
  for (int y = 0; y < height; ++y)
    std::copy_n(w.pixels.data() + std::size_t(top + y) * w.width + left, width, part.data() + std::size_t(y) * width);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = width;
  bi.bmiHeader.biHeight = -height;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  StretchDIBits(dc, left, top, width, height, 0, 0, width, height, part.data(), &bi, DIB_RGB_COLORS, SRCCOPY);
}

void Win32Backend::Present(NativeWindow* handle, const Image& pixels, const Rect& dirty) {
  auto* w = static_cast<Win32Window*>(handle);
  if (!w || !w->hwnd) return;
  Rect area = dirty.Intersect({0, 0, pixels.Width(), pixels.Height()});
  if (w->width != pixels.Width() || w->height != pixels.Height()) {
    w->width = pixels.Width();
    w->height = pixels.Height();
    w->pixels.assign(std::size_t(w->width) * w->height, 0);
    area = {0, 0, w->width, w->height};
  }
  if (area.Empty()) return;
  // Premultiplied ARGB over black is already the BGRX a 32-bit DIB holds in memory.
  for (int y = area.top; y < area.bottom; ++y)
    std::copy(pixels.Row(y) + area.left, pixels.Row(y) + area.right,
              w->pixels.data() + std::size_t(y) * w->width + area.left);
  if (HDC dc = GetDC(w->hwnd)) {
    impl_->Blit(*w, dc, RECT{area.left, area.top, area.right, area.bottom});
    ReleaseDC(w->hwnd, dc);
  }
}

void Win32Backend::DiscardPendingMouseInput() {
  static constexpr UINT kPresses[] = {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN,
                                      WM_RBUTTONDBLCLK, WM_MBUTTONDOWN, WM_MBUTTONDBLCLK};
  MSG msg;
  for (Win32Window* w : impl_->windows)
    for (UINT press : kPresses)
      while (PeekMessageW(&msg, w->hwnd, press, press, PM_REMOVE)) {
      }
}

Point Win32Backend::ClientToScreen(NativeWindow* handle, Point client) {
  auto* w = static_cast<Win32Window*>(handle);
  if (!w || !w->hwnd) return client;
  POINT p{client.x, client.y};
  ::ClientToScreen(w->hwnd, &p);
  return {int(p.x), int(p.y)};
}

// ---- Input and messages ---------------------------------------------------------------------

void Win32Backend::SetMouseCapture(NativeWindow* handle, bool captured) {
  auto* w = static_cast<Win32Window*>(handle);
  if (!w || !w->hwnd) return;
  // Before ReleaseCapture, whose WM_CAPTURECHANGED is then no loss.
  w->captured = captured;
  // Only while a button is held: a capture without one would take clicks meant for others.
  if (captured && ButtonHeld())
    SetCapture(w->hwnd);
  else if (!captured && GetCapture() == w->hwnd)
    ReleaseCapture();
}

LRESULT Win32Backend::Impl::Handle(Win32Window& w, UINT msg, WPARAM wp, LPARAM lp) {
  HWND hwnd = w.hwnd;
  if (!w.events) {  // the hidden timer window
    if (msg == WM_TIMER && wp == kWakeTimer) {
      KillTimer(hwnd, kWakeTimer);
      pendingWake = 0;
      Pump();
      return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
  }
  auto mouse = [&](MouseAction action, MouseButton button, ShiftState extra) {
    MouseInput input;
    input.action = action;
    input.button = button;
    input.pos = PointOf(lp);
    input.shift = ShiftFromMouseWParam(wp) | extra;
    w.events->OnMouse(input);
    RequestPump();
    return LRESULT(0);
  };
  auto press = [&](MouseAction action, MouseButton button) {
    // The keyboard follows the click into the editor; menus never take the focus.
    if (w.kind != WindowKind::Popup && GetFocus() != hwnd) SetFocus(hwnd);
    return mouse(action, button, 0);
  };
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      if (HDC dc = BeginPaint(hwnd, &ps)) {
        if (!w.pixels.empty()) Blit(w, dc, ps.rcPaint);
        EndPaint(hwnd, &ps);
      }
      // What we never presented (or what changed size) the toolkit paints at the next pump.
      if (w.pixels.empty()) {
        w.events->OnExpose(Rect{ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right, ps.rcPaint.bottom});
        RequestPump();
      }
      return 0;
    }
    case WM_PRINTCLIENT:
      if (!w.pixels.empty()) Blit(w, reinterpret_cast<HDC>(wp), RECT{0, 0, w.width, w.height});
      return 0;
    case WM_ERASEBKGND: return 1;
    case WM_MOUSEMOVE:
      if (!w.tracking) {
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd, 0};
        w.tracking = TrackMouseEvent(&track) != FALSE;
      }
      return mouse(MouseAction::Move, MouseButton::Left, 0);
    case WM_MOUSELEAVE: {
      w.tracking = false;
      MouseInput input;
      input.action = MouseAction::Leave;
      w.events->OnMouse(input);
      RequestPump();
      return 0;
    }
    case WM_LBUTTONDOWN: return press(MouseAction::Down, MouseButton::Left);
    case WM_RBUTTONDOWN: return press(MouseAction::Down, MouseButton::Right);
    case WM_MBUTTONDOWN: return press(MouseAction::Down, MouseButton::Middle);
    case WM_LBUTTONDBLCLK: return press(MouseAction::DoubleClick, MouseButton::Left);
    case WM_RBUTTONDBLCLK: return press(MouseAction::DoubleClick, MouseButton::Right);
    case WM_MBUTTONDBLCLK: return press(MouseAction::DoubleClick, MouseButton::Middle);
    case WM_LBUTTONUP: return mouse(MouseAction::Up, MouseButton::Left, 0);
    case WM_RBUTTONUP: return mouse(MouseAction::Up, MouseButton::Right, 0);
    case WM_MBUTTONUP: return mouse(MouseAction::Up, MouseButton::Middle, 0);
    case WM_MOUSEWHEEL: {
      POINT p{short(LOWORD(lp)), short(HIWORD(lp))};  // screen coordinates for the wheel
      ScreenToClient(hwnd, &p);
      MouseInput input;
      input.action = MouseAction::Wheel;
      input.button = MouseButton::Middle;
      input.pos = {int(p.x), int(p.y)};
      input.shift = ShiftFromMouseWParam(GET_KEYSTATE_WPARAM(wp));
      input.wheelDelta = GET_WHEEL_DELTA_WPARAM(wp);
      w.events->OnMouse(input);
      RequestPump();
      return 0;
    }
    case WM_CAPTURECHANGED:
      // Another window took the mouse (Alt+Tab, a host's dialog) before the button came up.
      if (w.captured) {
        w.captured = false;
        w.events->OnCaptureLost();
        RequestPump();
      }
      return 0;
    case WM_MOUSEACTIVATE:
      if (w.kind == WindowKind::Popup) return MA_NOACTIVATE;
      break;
    case WM_GETDLGCODE:
      // Hosts that run dialog navigation on their windows must leave Tab, arrows and Enter to us.
      return DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTTAB;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP: {
      KeyInput input;
      input.down = msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN;
      input.key = static_cast<Key>(int(wp & 0xFF));  // our key codes are the virtual-key codes
      input.shift = ShiftFromKeys();
      KeyTarget(&w)->events->OnKey(input);
      RequestPump();
      // Alt combinations stay the system's too (Alt+F4 closes the host's window).
      if (msg == WM_SYSKEYDOWN || msg == WM_SYSKEYUP) return DefWindowProcW(hwnd, msg, wp, lp);
      return 0;
    }
    case WM_CHAR:
      if (const char32_t cp = w.chars.Feed(char16_t(wp))) {
        KeyTarget(&w)->events->OnChar(cp);
        RequestPump();
      }
      return 0;
    case WM_CLOSE:
      w.events->OnCloseRequest();
      RequestPump();
      return 0;
    case WM_SIZE: {
      const int width = LOWORD(lp), height = HIWORD(lp);
      if (wp != SIZE_MINIMIZED && (width != w.bounds.Width() || height != w.bounds.Height())) {
        w.bounds = Rect::XYWH(w.bounds.left, w.bounds.top, width, height);
        w.events->OnResized(width, height);
        RequestPump();
      }
      return 0;
    }
    case WM_KILLFOCUS:
      // Another application took the keyboard: our menus close. Focus moving between our
      // own windows is no reason.
      if (w.kind != WindowKind::Popup && !IsOurs(reinterpret_cast<HWND>(wp))) {
        DeactivatePopups();
        RequestPump();
      }
      return 0;
    case WM_ACTIVATEAPP:
      if (!wp) {
        DeactivatePopups();
        RequestPump();
      }
      return 0;
    default:
      break;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

// ---- Clipboard ------------------------------------------------------------------------------

std::string Win32Backend::ClipboardText() {
  Impl& impl = *impl_;
  if (!IsClipboardFormatAvailable(CF_UNICODETEXT)) return {};
  if (!OpenClipboardBriefly(impl.timer.hwnd)) return impl.clipboard;
  std::string text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
      // Bounded by the block's size even if the text lacks its terminator.
      const std::size_t capacity = std::min<std::size_t>(GlobalSize(data) / sizeof(wchar_t), kMaxClipboardChars);
      std::size_t n = 0;
      while (n < capacity && chars[n]) ++n;
      text = Narrow(chars, n);
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

void Win32Backend::SetClipboardText(const std::string& text) {
  Impl& impl = *impl_;
  impl.clipboard = text;
  const std::wstring wide = Wide(text);
  if (!OpenClipboardBriefly(impl.timer.hwnd)) return;
  EmptyClipboard();
  if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (wide.size() + 1) * sizeof(wchar_t))) {
    if (auto* chars = static_cast<wchar_t*>(GlobalLock(block))) {
      std::copy(wide.begin(), wide.end(), chars);
      chars[wide.size()] = 0;
      GlobalUnlock(block);
      if (!SetClipboardData(CF_UNICODETEXT, block)) GlobalFree(block);
    } else {
      GlobalFree(block);
    }
  }
  CloseClipboard();
}

// ---- Clock, pointer, screen, module ---------------------------------------------------------

std::uint64_t Win32Backend::NowMs() {
  using namespace std::chrono;
  return std::uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void Win32Backend::WakeAt(std::uint64_t ms) {
  Impl& impl = *impl_;
  if (!impl.timer.hwnd) return;
  if (impl.pendingWake != 0 && impl.pendingWake <= ms) return;
  impl.pendingWake = ms;
  const std::uint64_t now = NowMs();
  const std::uint64_t delay = ms > now ? std::min<std::uint64_t>(ms - now, 0x7FFFFFFF) : 0;
  SetTimer(impl.timer.hwnd, kWakeTimer, std::max<UINT>(USER_TIMER_MINIMUM, UINT(delay)), nullptr);
}

Point Win32Backend::CursorPos() {
  POINT p{};
  GetCursorPos(&p);
  return {int(p.x), int(p.y)};
}

ShiftState Win32Backend::MouseButtons() {
  const bool swapped = GetSystemMetrics(SM_SWAPBUTTON) != 0;
  ShiftState s = 0;
  if (GetAsyncKeyState(swapped ? VK_RBUTTON : VK_LBUTTON) < 0) s |= ssLeft;
  if (GetAsyncKeyState(swapped ? VK_LBUTTON : VK_RBUTTON) < 0) s |= ssRight;
  if (GetAsyncKeyState(VK_MBUTTON) < 0) s |= ssMiddle;
  return s;
}

Size Win32Backend::ScreenSize() { return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

Rect Win32Backend::WorkArea(NativeWindow* window, WindowKind kind) {
  auto* w = static_cast<Win32Window*>(window);
  HWND top = w && w->hwnd ? GetAncestor(w->hwnd, GA_ROOT) : nullptr;
  HMONITOR monitor = top ? MonitorFromWindow(top, MONITOR_DEFAULTTONEAREST)
                         : MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
  MONITORINFO info{};
  info.cbSize = sizeof info;
  Rect area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (monitor && GetMonitorInfoW(monitor, &info))
    area = {int(info.rcWork.left), int(info.rcWork.top), int(info.rcWork.right), int(info.rcWork.bottom)};
  // Our bounds are those of the client area: the frame of a framed window must fit as well
  // (a borderless one only loses that much room).
  const RECT frame = OuterRect(kind, false, Rect{0, 0, 100, 100});
  return {area.left - int(frame.left), area.top - int(frame.top), area.right - (int(frame.right) - 100),
          area.bottom - (int(frame.bottom) - 100)};
}

std::string Win32Backend::ModulePath() {
  std::vector<wchar_t> path(MAX_PATH);
  for (;;) {
    const DWORD n = GetModuleFileNameW(OwnModule(), path.data(), DWORD(path.size()));
    if (n == 0) return {};
    if (n < path.size()) return Narrow(path.data(), n);
    if (path.size() >= 32768) return {};
    path.resize(path.size() * 2);
  }
}

// ---- Native selection and loops of our own ----------------------------------------------------

std::unique_ptr<Backend> CreateNativeBackend() { return std::make_unique<Win32Backend>(); }

void WaitForNativeEvents(Backend&, int maxMs) {
  MsgWaitForMultipleObjects(0, nullptr, FALSE, DWORD(std::max(0, maxMs)), QS_ALLINPUT);
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

}  // namespace gui
