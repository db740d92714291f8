// A plain top-level window that stands in for a host's window: the gallery and the smoke
// tests open editor forms inside it. It also reads back what is on screen and sends
// synthetic clicks, the way a person or a screenshot tool would see and touch the windows.
#pragma once

#include <memory>
#include <string>

#include "platform/gui/Backend.h"
#include "platform/gui/Image.h"
#include "platform/gui/Input.h"

namespace gui {

class HostWindow {
 public:
  // Null when there is no window system to open it on.
  static std::unique_ptr<HostWindow> Create(const std::string& caption, int width, int height);
  virtual ~HostWindow() = default;

  // The handle to give Form::SetHostParent.
  virtual void* Handle() const = 0;
  // Handles the host window's own events (its close box); never waits.
  virtual void ProcessEvents() = 0;
  virtual bool CloseRequested() const = 0;

  // What the screen shows of a window of ours (the system's copy, not the toolkit's).
  // Empty when it cannot be read.
  virtual Image Capture(NativeWindow* window) = 0;
  // Whether the system has the window on screen.
  virtual bool IsShown(NativeWindow* window) = 0;
  // How many windows the host window holds (editors open in it).
  virtual int ChildWindowCount() = 0;
  // Queues a synthetic press and release of a button at a client point of a window of ours.
  virtual void SendClick(NativeWindow* window, Point client, MouseButton button) = 0;
  // Queues a synthetic key press and release (a key code and the character it types, or 0).
  virtual void SendKey(NativeWindow* window, Key key, char32_t ch) = 0;
};

}  // namespace gui
