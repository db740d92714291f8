// A plain top-level window with a class of its own, as a host would have.
#include <cstdio>
#include <vector>

#include "platform/gui/HostWindow.h"
#include "platform/gui/Utf8.h"
// Last: windows.h and its macros.
#include "platform/gui/win32/Win32Native.h"

namespace gui {

namespace {

// WM_CLOSE only sets the flag whose address Open stored in GWLP_USERDATA, and returning 0 keeps
// DefWindowProcW from destroying the window. Before Open stores the address the pointer is null
// and the close is ignored. Returning 1 from WM_ERASEBKGND tells Windows the background is erased:
// the dark grey fill replaces the class's missing brush.
LRESULT CALLBACK HostProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_CLOSE) {
    if (auto* flag = reinterpret_cast<bool*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA))) *flag = true;
    return 0;
  }
  if (msg == WM_ERASEBKGND) {
    RECT r;
    GetClientRect(hwnd, &r);
    HBRUSH brush = CreateSolidBrush(RGB(0x30, 0x30, 0x30));
    FillRect(reinterpret_cast<HDC>(wp), &r, brush);
    DeleteObject(brush);
    return 1;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

class Win32HostWindow final : public HostWindow {
 public:
  Win32HostWindow() = default;
  ~Win32HostWindow() override {
    if (hwnd_) DestroyWindow(hwnd_);
    if (!className_.empty()) UnregisterClassW(className_.c_str(), GetModuleHandleW(nullptr));
  }

  bool Open(const std::string& caption, int width, int height) {
    wchar_t name[64];
    // The name comes from this object's address, so two hosts in one process register distinct
    // classes. The destructor unregisters it after destroying the window.
    std::swprintf(name, 64, L"ModaraHost.%p", static_cast<void*>(this));
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = HostProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.lpszClassName = name;
    if (!RegisterClassExW(&wc)) return false;
    className_ = name;
    const DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    RECT r{0, 0, width, height};
    // This grows the rectangle by the frame and caption of this style, so the client area, not the
    // outer window, is width by height.
    AdjustWindowRectEx(&r, style, FALSE, 0);
    const std::u16string title = Utf8ToUtf16(caption);
    // Each UTF-16 unit is copied into a wchar_t, which holds 16-bit units on Windows.
    hwnd_ = CreateWindowExW(0, name, std::wstring(title.begin(), title.end()).c_str(), style, 40, 40,
                            r.right - r.left, r.bottom - r.top, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!hwnd_) return false;
    // This is set only after creation, so a WM_CLOSE arriving during CreateWindowExW finds no
    // flag. The destructor destroys the window before closeRequested_ goes away.
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&closeRequested_));
    ::ShowWindow(hwnd_, SW_SHOW);
    UpdateWindow(hwnd_);
    return true;
  }

  void* Handle() const override { return hwnd_; }

  void ProcessEvents() override {
    // The host's message loop: it delivers the editor's messages too.
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  bool CloseRequested() const override { return closeRequested_; }

  // This returns an empty Image when the window is missing, hidden or of zero size. The negative
  // height asks for a top-down DIB, so row y of the bits is row y of the client area.
  Image Capture(NativeWindow* handle) override {
    auto* w = static_cast<Win32Window*>(handle);
    if (!w || !w->hwnd || !IsWindowVisible(w->hwnd)) return Image();
    RECT r;
    GetClientRect(w->hwnd, &r);
    const int width = r.right, height = r.bottom;
    if (width <= 0 || height <= 0) return Image();
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC screen = GetDC(w->hwnd);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    Image image;
    if (bitmap && bits) {
      HGDIOBJ old = SelectObject(memory, bitmap);
      // What the window shows on the screen, as a screenshot tool reads it.
      BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
      // GDI may batch the BitBlt, so the flush makes sure the bits are written before they are
      // read.
      GdiFlush();
      image = Image(width, height);
      const auto* src = static_cast<const std::uint32_t*>(bits);
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.Set(x, y, 0xFF000000u | (src[std::size_t(y) * width + x] & 0xFFFFFFu));
      SelectObject(memory, old);
    }
    if (bitmap) DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(w->hwnd, screen);
    return image;
  }

  bool IsShown(NativeWindow* handle) override {
    auto* w = static_cast<Win32Window*>(handle); return w && w->hwnd && IsWindowVisible(w->hwnd); }

  int ChildWindowCount() override {
    int count = 0;
    // Only direct children of the host window are counted, not their descendants.
    for (HWND c = GetWindow(hwnd_, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) ++count;
    return count;
  }

  // The messages are posted, not sent, so they arrive the next time ProcessEvents pumps. The move
  // comes first so the window sees the pointer at the point before the press.
  void SendClick(NativeWindow* handle, Point client, MouseButton button) override {
    auto* w = static_cast<Win32Window*>(handle);
    if (!w || !w->hwnd) return;
    const LPARAM at = MAKELPARAM(client.x, client.y);
    UINT down = WM_LBUTTONDOWN, up = WM_LBUTTONUP;
    WPARAM held = MK_LBUTTON;
    // These comma expressions replace all three values at once for the chosen button.
    if (button == MouseButton::Right) down = WM_RBUTTONDOWN, up = WM_RBUTTONUP, held = MK_RBUTTON;
    if (button == MouseButton::Middle) down = WM_MBUTTONDOWN, up = WM_MBUTTONUP, held = MK_MBUTTON;
    PostMessageW(w->hwnd, WM_MOUSEMOVE, 0, at);
    PostMessageW(w->hwnd, down, held, at);
    PostMessageW(w->hwnd, up, 0, at);
  }

  void SendKey(NativeWindow* handle, Key key, char32_t ch) override {
    auto* w = static_cast<Win32Window*>(handle);
    if (!w || !w->hwnd) return;
    // A character goes as WM_CHAR alone: a posted key-down would be translated into one more
    // by the message loop, without the shift state that a real key press has.
    if (ch) {
      // A code point above U+FFFF goes as two surrogate WM_CHARs, which the receiving window must
      // join. An lParam of 1 is a repeat count of one.
      for (char16_t unit : Utf8ToUtf16(Utf8Encode(ch))) PostMessageW(w->hwnd, WM_CHAR, unit, 1);
      return;
    }
    PostMessageW(w->hwnd, WM_KEYDOWN, WPARAM(key), 1);
    // 0xC0000001 is a repeat count of 1, with bit 30 set (the key was down) and bit 31 set (it is
    // being released).
    PostMessageW(w->hwnd, WM_KEYUP, WPARAM(key), LPARAM(0xC0000001));
  }

 private:
  HWND hwnd_ = nullptr;
  std::wstring className_;
  bool closeRequested_ = false;
};

}  // namespace

// If Open fails, the unique_ptr's destructor destroys any window and unregisters any class already
// made.
std::unique_ptr<HostWindow> HostWindow::Create(const std::string& caption, int width, int height) {
  auto host = std::make_unique<Win32HostWindow>();
  if (!host->Open(caption, width, height)) return nullptr;
  return host;
}

}  // namespace gui
