// The X11 back end. Every editor opens a display connection of its own (never
// XInitThreads, no connection shared between plug-in instances); its popups and dialogs use
// the connection of the window that owns them. ProcessEvents handles what each connection
// has queued and returns. This header includes no X headers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/Backend.h"

namespace gui {

struct X11Connection;

class X11Backend final : public Backend, public MouseMessageQueue {
 public:
  X11Backend();
  ~X11Backend() override;

  NativeWindow* CreateWindow(const WindowDesc& desc, WindowEvents& events) override;
  void DestroyWindow(NativeWindow* window) override;
  void SetWindowBounds(NativeWindow* window, const Rect& bounds) override;
  void ShowWindow(NativeWindow* window, bool visible) override;
  void SetWindowCaption(NativeWindow* window, const std::string& caption) override;
  void Present(NativeWindow* window, const Image& pixels, const Rect& dirty) override;
  Point ClientToScreen(NativeWindow* window, Point client) override;
  void SetMouseCapture(NativeWindow* window, bool captured) override;
  // Drops the button presses still queued for our windows (their releases do nothing alone).
  void DiscardPendingMouseInput() override;
  std::uint64_t NowMs() override;
  void WakeAt(std::uint64_t ms) override;
  void ProcessEvents() override;
  void ProcessEventsOf(NativeWindow* window) override;
  Point CursorPos() override;
  ShiftState MouseButtons() override;
  std::string ClipboardText() override;
  void SetClipboardText(const std::string& text) override;
  Size ScreenSize() override;
  // The root window's _NET_WORKAREA for the current desktop when a window manager sets it,
  // else the screen; for a dialog, less the frame the window manager gave the window's own
  // top-level window (_NET_FRAME_EXTENTS), as a dialog's is not known before mapping.
  Rect WorkArea(NativeWindow* window, WindowKind kind) override;
  std::string ModulePath() override;

  // For loops of our own: the connections' file descriptors, whether events are already
  // read and waiting, and the wake-up the toolkit asked for (0 for none).
  std::vector<int> ConnectionFds() const;
  bool HasQueuedEvents() const;
  std::uint64_t WakeTime() const { return wakeAt_; }
  // Open display connections: one per editor, shared by the popups and dialogs it owns.
  std::size_t ConnectionCount() const;
  // The X window id of a window of ours.
  static unsigned long WindowId(const NativeWindow* window);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::uint64_t wakeAt_ = 0;
};

}  // namespace gui
