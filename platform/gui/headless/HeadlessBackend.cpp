/*
 * Windows live in memory in windows_, ordered bottom to top; showing a window moves it to the end,
 * and hit testing and keyboard delivery scan from the end. Injected mouse, key, character and
 * capture-loss events reach a window's WindowEvents synchronously inside an App::DispatchScope;
 * with queueMouse_ set, mouse events wait in pendingMouse_ until ProcessEvents. Present merges
 * dirty rectangles into a per-window image and records how often and where. Child windows' bounds
 * are relative to hostOrigin_, all others are screen coordinates.
 */
#include "platform/gui/headless/HeadlessBackend.h"

#include <algorithm>

#include "platform/gui/App.h"

namespace gui {

HeadlessBackend::HeadlessBackend() = default;
HeadlessBackend::~HeadlessBackend() = default;

HeadlessWindow* HeadlessBackend::Find(int id) const {
  for (const auto& w : windows_)
    if (w->id == id) return w.get();
  return nullptr;
}

NativeWindow* HeadlessBackend::CreateWindow(const WindowDesc& desc, WindowEvents& events) {
  auto w = std::make_unique<HeadlessWindow>();
  w->id = nextId_++;
  w->kind = desc.kind;
  w->bounds = desc.bounds;
  // The window keeps a pointer to the events object, not a copy.
  w->events = &events;
  w->hostParent = desc.hostParent;
  w->caption = desc.caption;
  w->borderless = desc.borderless;
  windows_.push_back(std::move(w));
  return windows_.back().get();
}

void HeadlessBackend::DestroyWindow(NativeWindow* handle) {
  auto* window = static_cast<HeadlessWindow*>(handle);
  // Forgets the hover so no Leave is later sent to a destroyed window; 0 stands for no hovered
  // window.
  if (window && window->id == hoverId_) hoverId_ = 0;
  // Erasing frees the window, so its handle must not be used afterwards.
  windows_.erase(std::remove_if(windows_.begin(), windows_.end(),
                                [window](const std::unique_ptr<HeadlessWindow>& w) { return w.get() == window; }),
                 windows_.end());
}

void HeadlessBackend::SetWindowBounds(NativeWindow* handle, const Rect& bounds) {
  auto* window = static_cast<HeadlessWindow*>(handle);
  if (window) window->bounds = bounds;
}

void HeadlessBackend::ShowWindow(NativeWindow* handle, bool visible) {
  auto* window = static_cast<HeadlessWindow*>(handle);
  if (!window) return;
  window->visible = visible;
  if (!visible) return;
  // A window that is shown comes to the top.
  auto it = std::find_if(windows_.begin(), windows_.end(),
                         [window](const std::unique_ptr<HeadlessWindow>& w) { return w.get() == window; });
  if (it == windows_.end()) return;
  // Moving the window to the end puts it on top.
  auto moved = std::move(*it);
  windows_.erase(it);
  windows_.push_back(std::move(moved));
}

void HeadlessBackend::SetWindowCaption(NativeWindow* handle, const std::string& caption) {
  auto* window = static_cast<HeadlessWindow*>(handle);
  if (window) window->caption = caption;
}

void HeadlessBackend::Present(NativeWindow* handle, const Image& pixels, const Rect& dirty) {
  auto* window = static_cast<HeadlessWindow*>(handle);
  if (!window) return;
  // A size change replaces the whole image; otherwise only the dirty part is copied over the
  // earlier contents.
  if (window->presented.Width() != pixels.Width() || window->presented.Height() != pixels.Height())
    window->presented = pixels;
  // The dirty rectangle is clipped to the image before copying rows.
  const Rect area = dirty.Intersect({0, 0, pixels.Width(), pixels.Height()});
  for (int y = area.top; y < area.bottom; ++y)
    std::copy(pixels.Row(y) + area.left, pixels.Row(y) + area.right, window->presented.Row(y) + area.left);
  ++window->presentCount;
  window->presentedAreas.push_back(area);
}

Rect HeadlessBackend::ScreenBounds(const HeadlessWindow* window) const {
  if (window->kind == WindowKind::Child) return window->bounds.Offset(hostOrigin_.x, hostOrigin_.y);
  return window->bounds;
}

Point HeadlessBackend::ClientToScreen(NativeWindow* handle, Point client) {
  auto* window = static_cast<HeadlessWindow*>(handle);
  if (!window) return client;
  const Rect r = ScreenBounds(window);
  return {r.left + client.x, r.top + client.y};
}

void HeadlessBackend::SetMouseCapture(NativeWindow* handle, bool captured) {
  auto* window = static_cast<HeadlessWindow*>(handle);
  if (window) window->captured = captured;
}

Rect HeadlessBackend::WorkArea(NativeWindow* handle, WindowKind) {
  // Without configured work areas, the whole screen is the work area.
  if (workAreas_.empty()) return {0, 0, screen_.width, screen_.height};
  auto* window = static_cast<HeadlessWindow*>(handle);
  if (!window) return workAreas_.front();
  const Rect r = ScreenBounds(window);
  // Picks the area with the largest overlap: a window sharing 3000 pixels with the first area and
  // 7000 with the second gets the second; ties and no overlap keep the first.
  const Rect* best = &workAreas_.front();
  long bestShare = 0;
  for (const Rect& area : workAreas_) {
    const Rect common = area.Intersect(r);
    // The product is taken in long.
    const long share = common.Empty() ? 0 : long(common.Width()) * common.Height();
    if (share > bestShare) {
      best = &area;
      bestShare = share;
    }
  }
  return *best;
}

std::vector<HeadlessWindow*> HeadlessBackend::VisibleWindows() const {
  std::vector<HeadlessWindow*> result;
  for (const auto& w : windows_)
    if (w->visible) result.push_back(w.get());
  return result;
}

HeadlessWindow* HeadlessBackend::WindowAt(Point screen) const {
  // Scanning from the end finds the topmost visible window.
  for (auto it = windows_.rbegin(); it != windows_.rend(); ++it)
    if ((*it)->visible && ScreenBounds(it->get()).Contains(screen)) return it->get();
  return nullptr;
}

HeadlessWindow* HeadlessBackend::KeyWindow() const {
  // The topmost visible window receives keys and characters; with none they are dropped.
  for (auto it = windows_.rbegin(); it != windows_.rend(); ++it)
    if ((*it)->visible) return it->get();
  return nullptr;
}

void HeadlessBackend::InjectMouse(MouseAction action, Point screen, MouseButton button, ShiftState shift,
                                  int wheel) {
  const PendingMouse m{action, screen, button, shift, wheel};
  // Queued events wait for ProcessEvents; otherwise delivery happens at once.
  if (queueMouse_) pendingMouse_.push_back(m);
  else DeliverMouse(m);
}

void HeadlessBackend::ProcessEvents() {
  // One at a time: a handler may drop the rest.
  while (!pendingMouse_.empty()) {
    // Copied before erasing, since delivery may add or clear queued events.
    const PendingMouse m = pendingMouse_.front();
    pendingMouse_.erase(pendingMouse_.begin());
    DeliverMouse(m);
  }
}

void HeadlessBackend::DeliverMouse(const PendingMouse& m) {
  const auto [action, screen, button, shift, wheel] = m;
  App::DispatchScope scope;
  cursor_ = screen;
  // Any button other than left or right counts as middle.
  const ShiftState bit = button == MouseButton::Left ? ssLeft : button == MouseButton::Right ? ssRight : ssMiddle;
  // Held buttons are tracked across events and ORed into each event's shift state.
  if (action == MouseAction::Down || action == MouseAction::DoubleClick) buttons_ |= bit;
  if (action == MouseAction::Up) buttons_ &= ~bit;

  HeadlessWindow* target = nullptr;
  // A visible captured window takes every mouse event; if several are captured, the topmost wins.
  for (const auto& w : windows_)
    if (w->visible && w->captured) target = w.get();
  if (!target) target = WindowAt(screen);

  // A Leave is sent only on a move that changes the window under the pointer.
  if (action == MouseAction::Move && hoverId_ != (target ? target->id : 0)) {
    if (HeadlessWindow* old = Find(hoverId_)) {
      MouseInput leave;
      leave.action = MouseAction::Leave;
      old->events->OnMouse(leave);
    }
    hoverId_ = target ? target->id : 0;
    target = target ? Find(hoverId_) : nullptr;  // the leave handler may have closed it
  }
  if (!target) {
    // A press that hits no window is reported as an outside click.
    if (action == MouseAction::Down) NotifyOutsideClick();
    return;
  }
  // Another application would lose activation here; popups of ours watch clicks instead.
  MouseInput input;
  input.action = action;
  input.button = button;
  input.shift = shift | buttons_;
  input.wheelDelta = wheel;
  const Rect r = ScreenBounds(target);
  // The position is made relative to the target's screen bounds.
  input.pos = {screen.x - r.left, screen.y - r.top};
  target->events->OnMouse(input);
}

void HeadlessBackend::InjectCaptureLoss() {
  App::DispatchScope scope;
  // Ids are collected first, so closing windows inside a handler cannot upset the loop.
  std::vector<int> losing;
  for (const auto& w : windows_)
    if (w->captured) losing.push_back(w->id);
  // One at a time by id: a handler may close windows.
  for (int id : losing) {
    HeadlessWindow* w = Find(id);
    // An earlier handler may have closed this window or released its capture.
    if (!w || !w->captured) continue;
    w->captured = false;
    w->events->OnCaptureLost();
  }
}

void HeadlessBackend::InjectKey(Key key, bool down, ShiftState shift) {
  App::DispatchScope scope;
  if (HeadlessWindow* w = KeyWindow()) w->events->OnKey({down, key, shift});
}

void HeadlessBackend::InjectChar(char32_t cp) {
  App::DispatchScope scope;
  if (HeadlessWindow* w = KeyWindow()) w->events->OnChar(cp);
}

}  // namespace gui
