/*
 * Drives real forms through the headless back end the way a person would: each mouse or keyboard
 * step is injected into the back end and followed by a pump, so painting and presentation happen
 * before the next step. The constructor installs the back end. The destructor flushes deferred
 * deletes, then uninstalls the back end only if it is still the installed one. Control-relative
 * helpers turn a local point into a screen point and defer to the screen-point helpers. Advance
 * steps the virtual clock from one due timer to the next before settling on the target time.
 */
#include "platform/gui/headless/HeadlessSession.h"

#include "platform/gui/App.h"
#include "platform/gui/MenuWindow.h"
#include "platform/gui/Utf8.h"

namespace gui {

HeadlessSession::HeadlessSession() : backend_(std::make_unique<HeadlessBackend>()) {
  SetBackend(backend_.get());
}

HeadlessSession::~HeadlessSession() {
  // Deferred deletes run first, while this back end is still installed; the check then leaves
  // alone any back end installed since.
  App::Get().FlushDeletes();
  if (GetBackend() == backend_.get()) SetBackend(nullptr);
}

Point HeadlessSession::ScreenPointOf(Control& control, Point local) { return control.ClientToScreen(local); }

void HeadlessSession::Click(Control& control) { Click(control, {control.Width() / 2, control.Height() / 2}); }

void HeadlessSession::Click(Control& control, Point local, MouseButton button, ShiftState shift) {
  const Point p = ScreenPointOf(control, local);
  MouseMoveAt(p, shift);
  MouseDownAt(p, button, shift);
  MouseUpAt(p, button, shift);
}

void HeadlessSession::RightClick(Control& control, Point local) { Click(control, local, MouseButton::Right); }

// A full click comes first, then the double-click press and its release, so the control sees Down,
// Up, DoubleClick, Up; the last two share one pump.
void HeadlessSession::DoubleClick(Control& control, Point local) {
  const Point p = ScreenPointOf(control, local);
  Click(control, local);
  backend_->InjectMouse(MouseAction::DoubleClick, p, MouseButton::Left, 0);
  backend_->InjectMouse(MouseAction::Up, p, MouseButton::Left, 0);
  Pump();
}

void HeadlessSession::MouseDown(Control& control, Point local, MouseButton button, ShiftState shift) {
  MouseDownAt(ScreenPointOf(control, local), button, shift);
}

void HeadlessSession::MouseMove(Control& control, Point local, ShiftState shift) {
  MouseMoveAt(ScreenPointOf(control, local), shift);
}

void HeadlessSession::MouseUp(Control& control, Point local, MouseButton button, ShiftState shift) {
  MouseUpAt(ScreenPointOf(control, local), button, shift);
}

void HeadlessSession::Wheel(Control& control, int delta, ShiftState shift) {
  backend_->InjectMouse(MouseAction::Wheel, ScreenPointOf(control, {control.Width() / 2, control.Height() / 2}),
                        MouseButton::Middle, shift, delta);
  Pump();
}

void HeadlessSession::ClickAt(Point screen, MouseButton button) {
  MouseMoveAt(screen);
  MouseDownAt(screen, button);
  MouseUpAt(screen, button);
}

void HeadlessSession::MouseDownAt(Point screen, MouseButton button, ShiftState shift) {
  backend_->InjectMouse(MouseAction::Down, screen, button, shift);
  Pump();
}

void HeadlessSession::MouseMoveAt(Point screen, ShiftState shift) {
  backend_->InjectMouse(MouseAction::Move, screen, MouseButton::Left, shift);
  Pump();
}

void HeadlessSession::MouseUpAt(Point screen, MouseButton button, ShiftState shift) {
  backend_->InjectMouse(MouseAction::Up, screen, button, shift);
  Pump();
}

void HeadlessSession::Type(std::string_view utf8) {
  for (std::size_t pos = 0; pos < utf8.size();) {
    const char32_t cp = Utf8Decode(utf8, pos);
    // Only ASCII code points get a key code from LetterKey; any other is sent as its character
    // between key events for Key::None.
    const gui::Key key = cp < 0x80 ? LetterKey(static_cast<char>(cp)) : gui::Key::None;
    backend_->InjectKey(key, true, 0);
    backend_->InjectChar(cp);
    backend_->InjectKey(key, false, 0);
  }
  Pump();
}

void HeadlessSession::Key(gui::Key key, ShiftState shift) {
  backend_->InjectKey(key, true, shift);
  backend_->InjectKey(key, false, shift);
  Pump();
}

Form* HeadlessSession::TopModal() { return App::Get().TopModal(); }

MenuWindow* HeadlessSession::OpenMenu() {
  MenuWindow* deepest = nullptr;
  for (Form* f : App::Get().OpenPopups())
    if (auto* m = dynamic_cast<MenuWindow*>(f)) deepest = m;
  return deepest;
}

bool HeadlessSession::ChooseMenuItem(const std::string& caption) {
  // The deepest level is searched first, then each parent level up to the root.
  for (MenuWindow* window = OpenMenu(); window; window = window->ParentWindow()) {
    for (const auto& item : window->Level().Items()) {
      if (!item->visible || item->separator || item->caption != caption) continue;
      Rect r = window->ItemRect(item.get());
      // Scrolled out of view: the wheel brings it in, as a person would scroll to it.
      for (int dir : {120, -120}) {
        int last = -1;
        // Each direction wheels until the item has a rectangle or the first shown row stops
        // changing, which ends the loop at either end of the list; 120 is tried before -120.
        while (r.Empty() && window->Scrolls() && window->FirstShownRow() != last) {
          last = window->FirstShownRow();
          Wheel(*window, dir);
          r = window->ItemRect(item.get());
        }
      }
      if (r.Empty()) continue;
      // The click lands on the item's centre, e.g. r = {0, 40, 100, 60} gives the local point (50,
      // 50).
      Click(*window, {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
      return true;
    }
  }
  return false;
}

void HeadlessSession::Advance(std::uint64_t ms) {
  const std::uint64_t target = backend_->NowMs() + ms;
  for (;;) {
    // Fire timers one due time at a time, so each sees the clock at its own moment.
    std::uint64_t next = 0;
    bool any = false;
    for (std::uint64_t probe : App::Get().DueTimes()) {
      if (probe <= target && (!any || probe < next)) next = probe, any = true;
    }
    // No due time at or before the target ends the stepping.
    if (!any) break;
    backend_->SetClock(next);
    RunTimers(next);
  }
  backend_->SetClock(target);
  Pump();
}

std::uint64_t HeadlessSession::Now() const { return backend_->NowMs(); }

void HeadlessSession::Pump() { gui::Pump(); }

Image HeadlessSession::Render(Form& form) { return form.Render(); }

Image HeadlessSession::Presented(const Form& form) {
  // Only showing windows are searched, so a hidden form gives an empty image, as does one never
  // shown.
  for (HeadlessWindow* w : backend_->VisibleWindows())
    if (w == form.Native()) return w->presented;
  return Image();
}

}  // namespace gui
