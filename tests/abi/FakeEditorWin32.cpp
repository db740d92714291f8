// The fake editor on Windows: a child window of the host's window and a popup owned by the
// host's top-level window. Its messages come through the host's message loop.
#include "tests/abi/FakeEditorWindow.h"
// Last: windows.h and its macros.
#include <windows.h>

namespace fake {

namespace {

const wchar_t kEditorClass[] = L"ModaraFakeEditor";
const wchar_t kPopupClass[] = L"ModaraFakePopup";
// The constructor raises this count and the destructor lowers it. Open registers the classes only
// when it is zero, and the destructor unregisters them when it falls back to zero.
int g_openEditors = 0;  // the classes live while an editor is open: the library may unload

// COLORREF keeps red in its lowest byte, the reverse of 0xRRGGBB, so 0x1D3557 becomes RGB(0x1D,
// 0x35, 0x57).
COLORREF ColorOf(unsigned rgb) { return RGB((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255); }

// The handle is found from the address of this function, so it names the plug-in library and not
// the host executable. The unchanged-refcount flag takes no reference, so there is nothing to
// free.
HINSTANCE ThisModule() {
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                         GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&ThisModule), &module);
  return module;
}

// A brush is made for each fill and deleted right after.
void FillWith(HDC dc, const RECT& area, unsigned rgb) {
  HBRUSH brush = CreateSolidBrush(ColorOf(rgb));
  FillRect(dc, &area, brush);
  DeleteObject(brush);
}

LRESULT CALLBACK EditorProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The popup class copies the editor class and then swaps the procedure, background and name. The
// editor class has no background brush, because Paint covers the whole client area. If the second
// registration fails, the first is undone, so a later Open starts from nothing.
bool RegisterClasses() {
  WNDCLASSEXW editor{};
  editor.cbSize = sizeof editor;
  editor.lpfnWndProc = EditorProc;
  editor.hInstance = ThisModule();
  editor.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  editor.lpszClassName = kEditorClass;
  WNDCLASSEXW popup = editor;
  popup.lpfnWndProc = DefWindowProcW;
  popup.hbrBackground = CreateSolidBrush(ColorOf(kPopupColor));  // the class owns it
  popup.lpszClassName = kPopupClass;
  if (!RegisterClassExW(&editor)) return false;
  if (!RegisterClassExW(&popup)) {
    UnregisterClassW(kEditorClass, ThisModule());
    return false;
  }
  return true;
}

void UnregisterClasses() {
  UnregisterClassW(kPopupClass, ThisModule());
  UnregisterClassW(kEditorClass, ThisModule());
}

class Win32EditorWindow final : public EditorWindow {
 public:
  // The classes must be registered; they are given back when the last editor goes.
  explicit Win32EditorWindow(HWND parent) {
    ++g_openEditors;
    RECT client{};
    GetClientRect(parent, &client);
    parentWidth_ = client.right - client.left;
    parentHeight_ = client.bottom - client.top;
  }

  // Storing this pointer in the window's user data lets EditorProc find the object. Messages that
  // come during CreateWindowExW, before the pointer is stored, find null there.
  bool Create(HWND parent, int width, int height) {
    hwnd_ = CreateWindowExW(0, kEditorClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                            width, height, parent, nullptr, ThisModule(), nullptr);
    if (!hwnd_) return false;
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    return true;
  }

  // The popup's owner is the host's top-level window, not this child window, so destroying the
  // editor alone would leave it on the screen.
  ~Win32EditorWindow() override {
    if (popup_) DestroyWindow(popup_);
    if (hwnd_) DestroyWindow(hwnd_);
    if (--g_openEditors == 0) UnregisterClasses();
  }

  // Only the first idle does anything: it marks the editor as idled and invalidates the window
  // without erasing it, so the next WM_PAINT draws the button as well.
  void Idle() override {
    if (idled_) return;
    idled_ = true;
    InvalidateRect(hwnd_, nullptr, FALSE);
  }

  void Resize(int width, int height) override {
    SetWindowPos(hwnd_, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }

  int ParentWidthAtOpen() const override { return parentWidth_; }
  int ParentHeightAtOpen() const override { return parentHeight_; }

  // BeginPaint validates the update region, so this must run in answer to WM_PAINT.
  void Paint() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd_, &paint);
    RECT client{};
    GetClientRect(hwnd_, &client);
    FillWith(dc, client, kBackground);
    if (idled_) {
      const RECT button{kButtonLeft, kButtonTop, kButtonLeft + kButtonSize,
                        kButtonTop + kButtonSize};
      FillWith(dc, button, kButtonColor);
    }
    EndPaint(hwnd_, &paint);
  }

  // A click outside the half-open button square is ignored; a click inside opens the popup or, if
  // one is open, destroys it. The popup's top-left is the button's bottom-left, (6, 34) in client
  // coordinates, turned into screen coordinates.
  void Click(int x, int y) {
    if (x < kButtonLeft || x >= kButtonLeft + kButtonSize || y < kButtonTop ||
        y >= kButtonTop + kButtonSize) {
      return;
    }
    if (popup_) {
      DestroyWindow(popup_);
      popup_ = nullptr;
      return;
    }
    POINT corner{kButtonLeft, kButtonTop + kButtonSize};
    ClientToScreen(hwnd_, &corner);
    // The tool-window, no-activate and SW_SHOWNOACTIVATE settings keep focus on the host's window.
    popup_ = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, kPopupClass,
                             L"", WS_POPUP, corner.x, corner.y, kPopupWidth, kPopupHeight,
                             GetAncestor(hwnd_, GA_ROOT), nullptr, ThisModule(), nullptr);
    if (popup_) ShowWindow(popup_, SW_SHOWNOACTIVATE);
  }

 private:
  HWND hwnd_ = nullptr;
  HWND popup_ = nullptr;
  int parentWidth_ = 0, parentHeight_ = 0;
  bool idled_ = false;
};

// WM_ERASEBKGND claims the erase, because Paint fills everything.
LRESULT CALLBACK EditorProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* editor = reinterpret_cast<Win32EditorWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  switch (message) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      if (!editor) break;
      editor->Paint();
      return 0;
    case WM_LBUTTONDOWN:
      if (editor) {
        // The words are cast to short so that coordinates left of or above the window stay
        // negative.
        editor->Click(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
      }
      return 0;
    default:
      break;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

// If Create fails, the unique_ptr destroys the object, and its destructor lowers the count and
// unregisters the classes again when this was the only editor.
std::unique_ptr<EditorWindow> EditorWindow::Open(void* parent, int width, int height) {
  if (!parent || !IsWindow(static_cast<HWND>(parent))) return nullptr;
  if (g_openEditors == 0 && !RegisterClasses()) return nullptr;
  auto window = std::make_unique<Win32EditorWindow>(static_cast<HWND>(parent));
  if (!window->Create(static_cast<HWND>(parent), width, height)) return nullptr;
  return window;
}

}  // namespace fake
