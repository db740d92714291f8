// The host window on Windows: a top-level window of a class of the host's own. Its message
// loop runs on the user-interface thread and so delivers the editor's messages too.
#include <cstdint>
#include <string>

#include "platform/text/Utf16.h"
#include "tools/host/EditorWindow.h"
// Last: windows.h and its macros.
#include <windows.h>

namespace host {

namespace {

const wchar_t kClassName[] = L"ModaraHostEditorWindow";
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;

// Turns WM_CLOSE into a flag that the host polls, so closing never destroys the window by itself.
// The flag's address sits in GWLP_USERDATA. While that is zero, before the constructor sets it, a
// close is simply ignored.
LRESULT CALLBACK HostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      // The host decides when the window goes: after the editor is closed.
      if (auto* flag = reinterpret_cast<bool*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA))) {
        *flag = true;
      }
      return 0;
    // Fills the client area with a dark grey. Returning 1 tells Windows that the background is
    // erased.
    case WM_ERASEBKGND: {
      RECT client;
      GetClientRect(hwnd, &client);
      HBRUSH brush = CreateSolidBrush(RGB(0x30, 0x30, 0x30));
      FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
      DeleteObject(brush);
      return 1;
    }
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

// A class that is already registered counts as success, so every later Create in the same process
// works.
bool RegisterHostClass() {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = HostProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.lpszClassName = kClassName;
  return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// Trims the trailing CR, LF and spaces that system messages end with. When FormatMessage finds
// nothing, the length is 0, and so an unknown code 1234 becomes "error 1234".
std::string ErrorText(DWORD code) {
  char buffer[512] = {};
  const DWORD length =
      FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                     0, buffer, sizeof(buffer) - 1, nullptr);
  std::string text(buffer, length);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
    text.pop_back();
  }
  return text.empty() ? "error " + std::to_string(code) : text;
}

class Win32EditorWindow final : public EditorWindow {
 public:
  // Stores the address of closeRequested_ for HostProc. The window is destroyed in the destructor,
  // so the address is valid for as long as the window lives.
  explicit Win32EditorWindow(HWND hwnd) : hwnd_(hwnd) {
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&closeRequested_));
  }
  ~Win32EditorWindow() override { DestroyWindow(hwnd_); }

  void* Handle() const override { return hwnd_; }

  // A null window handle drains every message of the thread, including those of the editor's child
  // windows on it.
  void ProcessEvents() override {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }

  void WaitForEvents(int maxMs) override {
    // A negative maxMs becomes 0, a check that returns at once. Otherwise the call returns on new
    // input or after maxMs.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, DWORD(maxMs > 0 ? maxMs : 0), QS_ALLINPUT);
  }

  bool CloseRequested() const override { return closeRequested_; }

  void SetClientSize(WindowSize size) override {
    // Grows the rectangle by the border and caption of kStyle, so the client area, not the outer
    // frame, gets the requested size.
    RECT frame{0, 0, size.width, size.height};
    AdjustWindowRectEx(&frame, kStyle, FALSE, 0);
    SetWindowPos(hwnd_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }

  WindowSize ClientSize() override {
    RECT client{};
    GetClientRect(hwnd_, &client);
    return {client.right - client.left, client.bottom - client.top};
  }

  gui::Image Capture() override {
    // A hidden or empty window yields an empty Image.
    if (!IsWindowVisible(hwnd_)) return gui::Image();
    const WindowSize size = ClientSize();
    if (size.width <= 0 || size.height <= 0) return gui::Image();
    POINT origin{0, 0};
    ClientToScreen(hwnd_, &origin);
    // Let everything queued paint first, as it would have before a person looked.
    RedrawWindow(hwnd_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size.width;
    // A negative height gives a top-down bitmap, so row y starts at index y * width.
    info.bmiHeader.biHeight = -size.height;
    info.bmiHeader.biPlanes = 1;
    // With 32 bits per pixel, rows have no padding, so the stride is exactly the width.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    gui::Image image;
    if (bitmap && bits) {
      HGDIOBJ old = SelectObject(memory, bitmap);
      // The screen where the client area is: the editor's windows and anything over them.
      // Parts off the screen read as black.
      PatBlt(memory, 0, 0, size.width, size.height, BLACKNESS);
      BitBlt(memory, 0, 0, size.width, size.height, screen, origin.x, origin.y, SRCCOPY);
      // GDI may batch its drawing; the flush makes the copy land before the bits are read.
      GdiFlush();
      image = gui::Image(size.width, size.height);
      const auto* source = static_cast<const std::uint32_t*>(bits);
      for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
          // The top byte is not a meaningful alpha, so it is forced to opaque. For example,
          // 0x00303030 becomes 0xFF303030.
          image.Set(x, y, 0xFF000000u | (source[std::size_t(y) * size.width + x] & 0xFFFFFFu));
        }
      }
      SelectObject(memory, old);
    }
    // Also runs when CreateDIBSection failed; the other handles are released in every case.
    if (bitmap) DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return image;
  }

 private:
  HWND hwnd_;
  bool closeRequested_ = false;
};

}  // namespace

std::unique_ptr<EditorWindow> EditorWindow::Create(const std::string& title, WindowSize size,
                                                   std::string* error) {
  if (!RegisterHostClass()) {
    if (error) *error = "cannot register the host window's class: " + ErrorText(GetLastError());
    return nullptr;
  }
  // Uses the same style as SetClientSize, so the initial client area equals size too.
  RECT frame{0, 0, size.width, size.height};
  AdjustWindowRectEx(&frame, kStyle, FALSE, 0);
  const std::u16string wide = text::Utf8ToUtf16(title);
  HWND hwnd = CreateWindowExW(0, kClassName, reinterpret_cast<const wchar_t*>(wide.c_str()),
                              kStyle, 40, 40, frame.right - frame.left, frame.bottom - frame.top,
                              nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (!hwnd) {
    if (error) *error = "cannot create the host window: " + ErrorText(GetLastError());
    return nullptr;
  }
  // The object, and with it the close flag, exists before the window is shown and can receive
  // WM_CLOSE.
  auto window = std::make_unique<Win32EditorWindow>(hwnd);
  ShowWindow(hwnd, SW_SHOW);
  UpdateWindow(hwnd);
  return window;
}

}  // namespace host
