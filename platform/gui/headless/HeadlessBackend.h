// The back end with no window system: windows are records, input is injected, the clock
// is virtual and presented pixels can be read back. Tests run real forms on it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/gui/Backend.h"

namespace gui {

struct HeadlessWindow : NativeWindow {
  int id = 0;
  WindowKind kind = WindowKind::Child;
  Rect bounds;  // as the toolkit set them (host-relative for a child)
  bool visible = false;
  bool captured = false;
  WindowEvents* events = nullptr;
  void* hostParent = nullptr;
  std::string caption;
  bool borderless = false;  // a dialog asked for without caption and frame
  Image presented;
  int presentCount = 0;
  // The area of each presentation, in order; tests clear it to watch what a step repaints.
  std::vector<Rect> presentedAreas;
};

class HeadlessBackend final : public Backend, public MouseMessageQueue {
 public:
  HeadlessBackend();
  ~HeadlessBackend() override;

  NativeWindow* CreateWindow(const WindowDesc& desc, WindowEvents& events) override;
  void DestroyWindow(NativeWindow* window) override;
  void SetWindowBounds(NativeWindow* window, const Rect& bounds) override;
  void ShowWindow(NativeWindow* window, bool visible) override;
  void SetWindowCaption(NativeWindow* window, const std::string& caption) override;
  void Present(NativeWindow* window, const Image& pixels, const Rect& dirty) override;
  Point ClientToScreen(NativeWindow* window, Point client) override;
  void SetMouseCapture(NativeWindow* window, bool captured) override;
  std::uint64_t NowMs() override { return now_; }
  void WakeAt(std::uint64_t ms) override { wakeAt_ = ms; }
  // Delivers the mouse input held while queueing is on.
  void ProcessEvents() override;
  Point CursorPos() override { return cursor_; }
  ShiftState MouseButtons() override { return buttons_; }
  std::string ClipboardText() override { return clipboard_; }
  void SetClipboardText(const std::string& text) override { clipboard_ = text; }
  Size ScreenSize() override { return screen_; }
  // The work area whose monitor shows most of the window (of its owner's for a child).
  Rect WorkArea(NativeWindow* window, WindowKind kind) override;
  std::string ModulePath() override { return modulePath_; }

  // The test's side.
  void SetClock(std::uint64_t ms) { now_ = ms; }
  void SetScreenSize(Size s) { screen_ = s; }
  // The work areas of the monitors, the primary first; none (the default) means one monitor
  // whose work area is the whole screen.
  void SetWorkAreas(std::vector<Rect> areas) { workAreas_ = std::move(areas); }
  void SetWorkArea(const Rect& area) { workAreas_ = {area}; }
  void SetModulePath(const std::string& path) { modulePath_ = path; }
  // Where child windows of the host sit on the screen.
  void SetHostOrigin(Point p) { hostOrigin_ = p; }
  Rect ScreenBounds(const HeadlessWindow* window) const;
  // Showing windows, bottom to top.
  std::vector<HeadlessWindow*> VisibleWindows() const;
  HeadlessWindow* WindowAt(Point screen) const;
  // The window that takes the keyboard: the topmost showing one.
  HeadlessWindow* KeyWindow() const;

  // Delivered at once, or held until the next ProcessEvents (Pump) while queueing is on.
  void InjectMouse(MouseAction action, Point screen, MouseButton button, ShiftState shift, int wheel = 0);
  // Hold mouse input as a window system's queue does (off: it is delivered at once).
  void SetQueueMouseInput(bool queue) { queueMouse_ = queue; }
  std::size_t PendingMouseInput() const { return pendingMouse_.size(); }
  void DiscardPendingMouseInput() override { pendingMouse_.clear(); }
  // Another window takes the mouse while a button is held: every window that holds the
  // capture loses it and is told so.
  void InjectCaptureLoss();
  void InjectKey(Key key, bool down, ShiftState shift);
  void InjectChar(char32_t cp);

 private:
  struct PendingMouse {
    MouseAction action;
    Point screen;
    MouseButton button;
    ShiftState shift;
    int wheel;
  };
  HeadlessWindow* Find(int id) const;
  void DeliverMouse(const PendingMouse& m);

  std::vector<std::unique_ptr<HeadlessWindow>> windows_;  // z-order, topmost last
  int nextId_ = 1;
  std::uint64_t now_ = 0;
  std::uint64_t wakeAt_ = 0;
  Point cursor_;
  ShiftState buttons_ = 0;  // as delivered
  bool queueMouse_ = false;
  std::vector<PendingMouse> pendingMouse_;
  int hoverId_ = 0;
  std::string clipboard_;
  Size screen_{1920, 1080};
  std::vector<Rect> workAreas_;
  Point hostOrigin_{100, 100};
  std::string modulePath_ = "Modara.so";
};

}  // namespace gui
