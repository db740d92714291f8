// The Win32 back end. Its window class is registered with the plug-in's own module handle
// under a name unique to this loaded copy of the module and this back end, and unregistered
// when the last window goes, so the DLL can be unloaded. Messages arrive through the host's
// message loop; a hidden message window's timer runs the toolkit's pump when it asked for
// a wake-up or input arrived. This header includes no system headers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/gui/Backend.h"

namespace gui {

class Win32Backend final : public Backend, public MouseMessageQueue {
 public:
  Win32Backend();
  ~Win32Backend() override;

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
  void ProcessEvents() override {}  // the host's message loop delivers our messages
  Point CursorPos() override;
  ShiftState MouseButtons() override;
  std::string ClipboardText() override;
  void SetClipboardText(const std::string& text) override;
  Size ScreenSize() override;
  // The work area of the monitor that holds `window` (MonitorFromWindow), less the frame of a
  // window of this kind.
  Rect WorkArea(NativeWindow* window, WindowKind kind) override;
  std::string ModulePath() override;

  // The window class's name while one is registered (empty otherwise).
  std::string ClassName() const;
  // The HWND of a window of ours.
  static void* WindowHandle(const NativeWindow* window);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace gui
