// The host's own top-level window that a plug-in opens its editor in: an X11 window on
// Linux, a Win32 window on Windows. The plug-in's editor becomes a child of Handle().
#pragma once

#include <memory>
#include <string>

#include "platform/gui/Image.h"

namespace host {

struct WindowSize {
  int width = 0;
  int height = 0;
  bool operator==(const WindowSize& other) const {
    return width == other.width && height == other.height;
  }
  bool operator!=(const WindowSize& other) const { return !(*this == other); }
};

class EditorWindow {
 public:
  // A shown window titled `title` (UTF-8) whose client area has the size given. Nothing,
  // with the reason in *error, when there is no window system to open it on.
  static std::unique_ptr<EditorWindow> Create(const std::string& title, WindowSize size,
                                              std::string* error);
  virtual ~EditorWindow() = default;

  // What the plug-in is given with effEditOpen: the X11 Window id cast to a pointer, or the
  // HWND.
  virtual void* Handle() const = 0;
  // Handles what is queued for the host window (on Windows: every message of the thread,
  // the editor's included); never waits.
  virtual void ProcessEvents() = 0;
  // Waits at most maxMs, less when something arrives for the host window.
  virtual void WaitForEvents(int maxMs) = 0;
  // The user asked the window to close.
  virtual bool CloseRequested() const = 0;

  virtual void SetClientSize(WindowSize size) = 0;
  // The client area's size as the window system has it now.
  virtual WindowSize ClientSize() = 0;

  // What the screen shows of the client area: the plug-in's windows inside it, and whatever
  // lies on top of it. Parts off the screen are black; empty when nothing can be read.
  virtual gui::Image Capture() = 0;
};

}  // namespace host
