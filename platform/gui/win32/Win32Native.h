// What the Win32 back end keeps per window. Only files of this folder include it.
#pragma once

// The toolkit's headers come first; windows.h turns names such as CreateWindow into macros.
#include <cstdint>
#include <vector>

#include "platform/gui/Backend.h"
#include "platform/gui/win32/Win32Backend.h"
#include "platform/gui/win32/Win32Text.h"

#include <windows.h>
#undef CreateWindow

namespace gui {

struct Win32Window;

struct Win32Window : NativeWindow {
  Win32Backend::Impl* backend = nullptr;
  HWND hwnd = nullptr;
  WindowKind kind = WindowKind::Child;
  bool borderless = false;  // a dialog without caption and frame
  WindowEvents* events = nullptr;  // null for the hidden timer window
  Rect bounds;
  bool visible = false;
  bool tracking = false;  // asked for WM_MOUSELEAVE
  bool captured = false;  // the toolkit holds the mouse capture here
  unsigned shownOrder = 0;
  HWND focusBefore = nullptr;  // a dialog gives the keyboard back to it when it closes
  Utf16CharJoiner chars;
  // The last presented pixels (opaque BGRX as a DIB wants them), repainted on WM_PAINT.
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

}  // namespace gui
