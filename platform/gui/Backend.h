// What a window system provides to the toolkit: one small table of operations.
//
// A back end creates and moves native windows, shows the pixels the toolkit has drawn,
// delivers input to each window's WindowEvents, and answers for the clock, the cursor,
// the clipboard and the screen. It never paints controls and never runs a loop of its own:
// Pump() (see App.h) asks it to hand over what is already queued and returns.
#pragma once

#include <cstdint>
#include <string>

#include "platform/gui/Geometry.h"
#include "platform/gui/Image.h"
#include "platform/gui/Input.h"

namespace gui {

// A window of a back end, as the toolkit holds it. Each back end derives its own record
// from it (X11Window, Win32Window, HeadlessWindow), so several back ends can live in one
// program without two definitions of one type.
struct NativeWindow {
 protected:
  NativeWindow() = default;
  ~NativeWindow() = default;
};

enum class WindowKind {
  Child,   // inside a host's window (hostParent); bounds relative to it
  Popup,   // menus: no frame, may reach beyond its owner; bounds in screen coordinates
  Dialog,  // owned top-level window with a caption; bounds of the client area on screen
};

struct WindowDesc {
  WindowKind kind = WindowKind::Child;
  void* hostParent = nullptr;     // the host's window handle, for Child
  NativeWindow* owner = nullptr;  // for Popup and Dialog
  Rect bounds;
  std::string caption;
  // A dialog without caption and frame (BorderStyle None): its bounds are the whole window.
  // The window manager still manages it, so it keeps the focus rules of dialogs.
  bool borderless = false;
};

enum class MouseAction { Down, Up, Move, DoubleClick, Wheel, Leave };

struct MouseInput {
  MouseAction action = MouseAction::Move;
  MouseButton button = MouseButton::Left;
  Point pos;               // client coordinates of the window
  ShiftState shift = 0;    // modifiers and the buttons held
  int wheelDelta = 0;      // multiples of 120 per notch, positive away from the user
};

struct KeyInput {
  bool down = true;
  Key key = Key::None;
  ShiftState shift = 0;
};

// The toolkit's side of one native window.
class WindowEvents {
 public:
  virtual void OnMouse(const MouseInput& input) = 0;
  virtual void OnKey(const KeyInput& input) = 0;
  virtual void OnChar(char32_t cp) = 0;
  virtual void OnCloseRequest() = 0;           // the frame's close box, Alt+F4
  virtual void OnExpose(const Rect& area) = 0; // the system lost these pixels
  virtual void OnResized(int width, int height) = 0;
  virtual void OnDeactivate() = 0;             // another application took the input
  // The window system took the mouse capture away while a button was held (another window
  // grabbed the pointer, the release went elsewhere): the press ends as if released.
  virtual void OnCaptureLost() = 0;

 protected:
  ~WindowEvents() = default;
};

class Backend {
 public:
  virtual ~Backend() = default;

  virtual NativeWindow* CreateWindow(const WindowDesc& desc, WindowEvents& events) = 0;
  virtual void DestroyWindow(NativeWindow* window) = 0;
  virtual void SetWindowBounds(NativeWindow* window, const Rect& bounds) = 0;
  virtual void ShowWindow(NativeWindow* window, bool visible) = 0;
  virtual void SetWindowCaption(NativeWindow* window, const std::string& caption) = 0;
  // Shows the window's pixels; only `dirty` changed since the last call.
  virtual void Present(NativeWindow* window, const Image& pixels, const Rect& dirty) = 0;
  virtual Point ClientToScreen(NativeWindow* window, Point client) = 0;
  // Keep sending the mouse to this window while a button is held, even outside it. Until
  // released, a capture the window system ends is reported with OnCaptureLost.
  virtual void SetMouseCapture(NativeWindow* window, bool captured) = 0;

  // Milliseconds on a monotonic clock.
  virtual std::uint64_t NowMs() = 0;
  // The toolkit has a timer due at `ms`: make sure Pump runs again by then.
  virtual void WakeAt(std::uint64_t ms) = 0;
  // Deliver the events already queued; never wait for more.
  virtual void ProcessEvents() = 0;
  // The same for the events of one window and the windows it owns, where the system queues
  // them apart (one display connection per editor); elsewhere all of them.
  virtual void ProcessEventsOf(NativeWindow* window) { ProcessEvents(); }

  virtual Point CursorPos() = 0;            // screen coordinates
  virtual ShiftState MouseButtons() = 0;    // ssLeft/ssRight/ssMiddle held now
  virtual std::string ClipboardText() = 0;  // UTF-8
  virtual void SetClipboardText(const std::string& text) = 0;
  virtual Size ScreenSize() = 0;
  // Where the client areas of a window of this kind may go, in screen coordinates: the work
  // area (the screen less its panels and docks) of the monitor that holds `window`, or of the
  // primary monitor when none is given, less the frame the system adds to such a window.
  virtual Rect WorkArea(NativeWindow* window, WindowKind kind) = 0;
  // The file the plug-in was loaded from.
  virtual std::string ModulePath() = 0;
};

// A back end whose window system holds mouse input in a queue until the toolkit asks for it
// implements this as well, so that what is pending can be dropped (after a modal step, say,
// clicks the user made meanwhile must not land). One that delivers input at once has
// nothing to drop and need not implement it.
class MouseMessageQueue {
 public:
  virtual void DiscardPendingMouseInput() = 0;

 protected:
  ~MouseMessageQueue() = default;
};

// The back end of this process; null until one is installed.
void SetBackend(Backend* backend);
Backend* GetBackend();

}  // namespace gui
