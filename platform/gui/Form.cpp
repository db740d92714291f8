/*
 * Runs a top-level window. A Form owns its native window through the Backend, receives that
 * window's input through the Events adapter, and routes it to child controls. Along the way it
 * tracks which control is active, which holds the mouse capture and which is hovered. Owner chains
 * between forms decide modal blocking, the dispatch lock and which forms close together. Handlers
 * may delete the form or a control mid-call, so each step that runs handler code first takes a
 * LifeToken and stops once it has expired. Painting collects dirty rectangles and redraws them
 * into an off-screen buffer that is presented one rectangle at a time.
 */
#include "platform/gui/Form.h"

#include <algorithm>

#include "platform/gui/App.h"
#include "platform/gui/Events.h"
#include "platform/gui/Placement.h"
#include "platform/gui/Style.h"
#include "platform/gui/Timer.h"

namespace gui {

namespace {

// Counts c itself as within; a null c is never within anything.
bool IsWithin(const Control* c, const Control* ancestor) {
  for (; c; c = c->Parent())
    if (c == ancestor) return true;
  return false;
}

// Every kind other than Editor and Popup opens as a dialog window.
WindowKind NativeKind(FormKind k) {
  switch (k) {
    case FormKind::Editor: return WindowKind::Child;
    case FormKind::Popup: return WindowKind::Popup;
    default: return WindowKind::Dialog;
  }
}

}  // namespace

// Each callback holds the owner chain's dispatch lock for the whole handler, then forwards to the
// form.
class Form::Events final : public WindowEvents {
 public:
  explicit Events(Form& form) : form_(form) {}
  // The lock is the owner's and outlives the form, which a handler may delete.
  void OnMouse(const MouseInput& input) override {
    const auto lock = form_.LockDispatch();
    form_.HandleMouse(input);
  }
  void OnKey(const KeyInput& input) override {
    const auto lock = form_.LockDispatch();
    form_.HandleKey(input);
  }
  void OnChar(char32_t cp) override {
    const auto lock = form_.LockDispatch();
    form_.HandleChar(cp);
  }
  void OnCloseRequest() override {
    const auto lock = form_.LockDispatch();
    form_.HandleCloseRequest();
  }
  void OnExpose(const Rect& area) override {
    const auto lock = form_.LockDispatch();
    form_.InvalidateArea(area);
  }
  void OnResized(int width, int height) override {
    const auto lock = form_.LockDispatch();
    form_.SetClientSize(width, height);
  }
  void OnDeactivate() override {
    const auto lock = form_.LockDispatch();
    form_.HandleDeactivate();
  }
  void OnCaptureLost() override {
    const auto lock = form_.LockDispatch();
    form_.HandleCaptureLost();
  }

 private:
  Form& form_;
};

// Registration with App lets owner lookups, modal checks and CloseOwned find this form.
Form::Form(FormKind kind, Form* owner) : Control(nullptr), kind_(kind), owner_(owner) {
  events_ = std::make_unique<Events>(*this);
  SetColor(GetStyleExtraColor(sxDialogBackground));
  if (kind == FormKind::Popup) borderStyle_ = BorderStyle::None;
  App::Get().Register(this);
}

// The nearest form up the owner chain that has a lock decides, so owned forms share their owner's
// lock.
std::recursive_mutex* Form::DispatchLock() const {
  for (const Form* f = this; f != nullptr; f = f->owner_)
    if (f->dispatchLock_ != nullptr) return f->dispatchLock_;
  return nullptr;
}

std::unique_lock<std::recursive_mutex> Form::LockDispatch() const {
  std::recursive_mutex* lock = DispatchLock();
  // With no lock anywhere in the chain, an empty unique_lock is returned and dispatch runs
  // unlocked.
  return lock ? std::unique_lock<std::recursive_mutex>(*lock) : std::unique_lock<std::recursive_mutex>();
}

Form::~Form() {
  // Life is expired first, so any handler further up the stack sees the form as gone. Owned forms
  // are then closed without their done callbacks, and forms still naming this one as owner are
  // detached so they never reach a freed owner.
  ExpireLife();
  CloseOwned();
  for (Form* f : App::Get().Forms())
    if (f->owner_ == this) f->owner_ = nullptr;
  showing_ = false;
  done_ = nullptr;
  // The timer loop that follows ends only if deleting a timer removes it from timers_; the
  // children loop below needs the same of each deleted child.
  DestroyNative();
  while (!timers_.empty()) delete timers_.back();
  // Cleared before the children are deleted, so no pointer to a child being deleted is left on the
  // form.
  activeControl_ = capture_ = hover_ = defaultButton_ = cancelButton_ = nullptr;
  while (!Children().empty()) delete Children().back();
  App::Get().Unregister(this);
}

void Form::CreateNative() {
  Backend* backend = GetBackend();
  if (native_ || !backend) return;
  WindowDesc desc;
  desc.kind = NativeKind(kind_);
  desc.hostParent = hostParent_;
  desc.owner = owner_ ? owner_->native_ : nullptr;
  desc.bounds = BoundsRect();
  desc.caption = Caption();
  // Only Dialog-kind forms ask for a borderless frame from their border style.
  desc.borderless = kind_ == FormKind::Dialog && borderStyle_ == BorderStyle::None;
  native_ = backend->CreateWindow(desc, *events_);
}

void Form::DestroyNative() {
  if (!native_) return;
  if (Backend* backend = GetBackend()) backend->DestroyWindow(native_);
  native_ = nullptr;
}

Point Form::ScreenOrigin() const {
  Backend* backend = GetBackend();
  // Without a native window or backend, the form's own Left and Top are used.
  if (native_ && backend) return backend->ClientToScreen(native_, {0, 0});
  return {Left(), Top()};
}

bool Form::ContainsScreenPoint(Point screen) const {
  auto covers = [screen](const Form& f) {
    const Point o = f.ScreenOrigin();
    return Rect::XYWH(o.x, o.y, f.Width(), f.Height()).Contains(screen);
  };
  // A point also counts when it lies on an open popup whose owner chain reaches this form. The
  // inner loop stops once it finds this form in the chain.
  if (covers(*this)) return true;
  for (const Form* popup : App::Get().OpenPopups()) {
    for (const Form* o = popup->owner_; o; o = o->owner_) {
      if (o != this) continue;
      if (covers(*popup)) return true;
      break;
    }
  }
  return false;
}

Rect Form::WorkArea() const {
  Backend* backend = GetBackend();
  // Without a backend a fixed large area is returned. Otherwise the nearest form up the owner
  // chain that has a native window is passed to the backend.
  if (!backend) return {0, 0, 1 << 15, 1 << 15};
  const Form* holder = this;
  while (holder && !holder->native_) holder = holder->owner_;
  return backend->WorkArea(holder ? holder->native_ : nullptr, NativeKind(kind_));
}

void Form::CenterOver(const Form* other) {
  Rect area = WorkArea();
  Rect over = area;
  // With no other form, the form is centred on its own work area.
  if (other) {
    // The monitor that shows the other form, with this form's frame.
    if (Backend* backend = GetBackend(); backend && other->native_)
      area = backend->WorkArea(other->native_, NativeKind(kind_));
    const Point o = other->ScreenOrigin();
    over = Rect::XYWH(o.x, o.y, other->Width(), other->Height());
  }
  const Rect placed = CenterWithin(over, {Width(), Height()}, area);
  SetBounds(placed.left, placed.top, placed.Width(), placed.Height());
}

void Form::Show() {
  if (showing_) return;
  // Shown and OnShow may delete the form; the token keeps OnShow from firing on a freed form.
  const LifeToken life = Life();
  CreateNative();
  showing_ = true;
  App::Get().Raise(this);
  if (Backend* backend = GetBackend(); backend && native_) backend->ShowWindow(native_, true);
  InvalidateArea(ClientRect());
  // Focuses the first visible, enabled tab stop when no control is active yet.
  if (!activeControl_) SelectNext(true);
  Shown();
  if (life.expired()) return;
  FireEvent(OnShow, *this);
}

void Form::Hide() {
  if (!showing_) return;
  // A modal form is closed instead, so its done callback runs with Cancel.
  if (modal_) {
    Close(ModalResult::Cancel);
    return;
  }
  CloseOwned();
  showing_ = false;
  SetCaptureControl(nullptr);
  SetHover(nullptr);
  if (Backend* backend = GetBackend(); backend && native_) backend->ShowWindow(native_, false);
}

void Form::ShowModal(std::function<void(ModalResult)> done) {
  // Ignored when already showing: the new done is then dropped.
  if (showing_) return;
  modal_ = true;
  modalResult_ = ModalResult::None;
  done_ = std::move(done);
  Show();
}

void Form::Close(ModalResult result) { CloseInternal(result, true); }

void Form::CloseInternal(ModalResult result, bool runDone) {
  if (!showing_) return;
  // The order matters. State is cleared and done_ is moved out before Closed and OnClose run, so a
  // handler that calls ShowModal again sets a fresh callback. The saved done runs last, and only
  // if the form survives both handlers. With freeOnClose the deletion is deferred, so the form is
  // still valid when done runs.
  const LifeToken life = Life();
  modalResult_ = result;
  CloseOwned();
  showing_ = false;
  SetCaptureControl(nullptr);
  SetHover(nullptr);
  DestroyNative();
  modal_ = false;
  auto done = std::move(done_);
  done_ = nullptr;
  Closed();
  if (life.expired()) return;
  FireEvent(OnClose, *this);
  if (life.expired()) return;
  if (freeOnClose_) App::Get().DeleteLater(this);
  if (runDone && done) done(result);
}

void Form::CloseOwned() {
  // Works on a copy in reverse order, and rechecks registration because closing one form can
  // delete another in the list. Owned forms close with Cancel and without their done callbacks.
  const std::vector<Form*> forms = App::Get().Forms();
  for (auto it = forms.rbegin(); it != forms.rend(); ++it) {
    Form* f = *it;
    if (App::Get().IsRegistered(f) && f->owner_ == this && f->showing_) f->CloseInternal(ModalResult::Cancel, false);
  }
}

void Form::Release() { App::Get().DeleteLater(this); }

// Only forms strictly above a showing modal form in its owner chain are blocked; the modal form
// itself is not.
bool Form::BlockedByModal() const {
  for (const Form* f : App::Get().Forms()) {
    if (!f->showing_ || !f->modal_) continue;
    for (const Form* o = f->owner_; o; o = o->owner_)
      if (o == this) return true;
  }
  return false;
}

void Form::SetActiveControl(Control* c) {
  // Making the form itself the active control is refused.
  if (c == activeControl_ || c == this) return;
  const LifeToken life = Life();
  Control* old = activeControl_;
  activeControl_ = c;
  if (old) old->Exit();
  // Exit may delete the form or choose another control; either way the new control's Enter is
  // skipped.
  if (life.expired() || activeControl_ != c) return;
  if (c) c->Enter();
}

void Form::SelectNext(bool forward) {
  // Tab order is a depth-first walk in child order, and a hidden or disabled control hides its
  // whole subtree. The index wraps: with three stops, forward from the last gives 0, and backward
  // from the first gives (0 + 3 - 1) % 3 = 2. If the active control is not in the order, forward
  // starts at the first stop and backward at the last.
  std::vector<Control*> order;
  std::vector<Control*> stack(Children().rbegin(), Children().rend());
  while (!stack.empty()) {
    Control* c = stack.back();
    stack.pop_back();
    if (!c->Visible() || !c->Enabled()) continue;
    if (c->CanFocus() && c->TabStop()) order.push_back(c);
    stack.insert(stack.end(), c->Children().rbegin(), c->Children().rend());
  }
  if (order.empty()) return;
  auto it = std::find(order.begin(), order.end(), activeControl_);
  std::size_t index;
  if (it == order.end()) {
    index = forward ? 0 : order.size() - 1;
  } else {
    const std::size_t at = std::size_t(it - order.begin());
    index = forward ? (at + 1) % order.size() : (at + order.size() - 1) % order.size();
  }
  SetActiveControl(order[index]);
}

void Form::SetCaptureControl(Control* c) {
  if (c == capture_) return;
  capture_ = c;
  // The native window keeps the mouse while any control holds the capture.
  if (Backend* backend = GetBackend(); backend && native_) backend->SetMouseCapture(native_, c != nullptr);
}

void Form::SetHover(Control* c) {
  if (c == hover_) return;
  // MouseLeave may delete the form or change hover; either way MouseEnter is then skipped.
  const LifeToken life = Life();
  Control* old = hover_;
  hover_ = c;
  if (old) old->MouseLeave();
  if (life.expired() || hover_ != c) return;
  if (c) c->MouseEnter();
}

// Clears active, capture and hover when they are c or a descendant of it; hover is dropped without
// MouseLeave. The default and cancel buttons are released only when c itself is being destroyed.
void Form::ForgetControl(Control* c, bool stillExists) {
  if (IsWithin(activeControl_, c)) activeControl_ = nullptr;
  if (IsWithin(capture_, c)) SetCaptureControl(nullptr);
  if (IsWithin(hover_, c)) hover_ = nullptr;
  if (!stillExists) {
    if (defaultButton_ == c) defaultButton_ = nullptr;
    if (cancelButton_ == c) cancelButton_ = nullptr;
  }
}

// Areas are clipped to the client rectangle before they are queued.
void Form::InvalidateArea(const Rect& formArea) { dirty_.Add(formArea.Intersect(ClientRect())); }

void Form::PaintDirty() {
  if (!showing_ || dirty_.Empty()) return;
  // A size change reallocates the buffer, whose old pixels no longer fit, so the whole client area
  // is repainted.
  if (buffer_.Width() != Width() || buffer_.Height() != Height()) {
    buffer_.Resize(Width(), Height());
    dirty_.Clear();
    dirty_.Add(ClientRect());
  }
  // The region is copied and cleared before painting, so areas invalidated during painting wait
  // for the next call instead of being lost.
  const DirtyRegion areas = dirty_;
  dirty_.Clear();
  for (const Rect& area : areas) {
    // Each area gets its own clipped canvas and its own present call.
    Canvas canvas(buffer_);
    canvas.PushClip(area);
    PaintTree(canvas);
    if (Backend* backend = GetBackend(); backend && native_) backend->Present(native_, buffer_, area);
  }
}

// Paints the whole tree off-screen, whether or not the form is showing or has a native window.
Image Form::Render() {
  Image image(Width(), Height());
  Canvas canvas(image);
  PaintTree(canvas);
  return image;
}

void Form::Paint(Canvas& canvas) {
  // A colour with zero alpha falls back to the style's window colour.
  canvas.FillRect(ClientRect(), AlphaOf(GetColor()) ? GetColor() : GetStyleColor(scWindow));
}

void Form::Resize() {
  // Any resize queues the whole client area, replacing smaller pending areas.
  dirty_.Clear();
  dirty_.Add(ClientRect());
  Control::Resize();
}

void Form::BoundsChanged(const Rect&) {
  if (Backend* backend = GetBackend(); backend && native_) backend->SetWindowBounds(native_, BoundsRect());
}

void Form::LoadedAll() { NotifyLoaded(); }

// Checks run in this order. A Leave clears hover even under a modal form. A press in a non-popup
// form first dismisses open popups and is used up. An owned modal form then blocks everything
// except the release of the captured button and presses that may close a closeOnOwnerClick form.
// Only after that is the event routed to a control.
void Form::HandleMouse(const MouseInput& input) {
  App::DispatchScope scope;
  const LifeToken life = Life();
  if (!showing_) return;
  if (input.action != MouseAction::Leave) lastMousePos_ = input.pos;
  const bool press = input.action == MouseAction::Down || input.action == MouseAction::DoubleClick;
  // The mouse has gone even while a modal form blocks input: nothing here may stay hot.
  if (input.action == MouseAction::Leave) {
    SetHover(nullptr);
    return;
  }

  if (press && kind_ != FormKind::Popup) {
    // A click outside open menus only closes them.
    bool closedMenu = false;
    // Dismissing one popup may close others, so each is checked to be registered and still showing
    // first.
    for (Form* popup : App::Get().OpenPopups()) {
      if (!App::Get().IsRegistered(popup) || !popup->showing_) continue;
      popup->Dismiss();
      closedMenu = true;
    }
    if (closedMenu) return;
  }
  if (BlockedByModal()) {
    // A press that opened a modal form still ends: its control gets the release (never a
    // click) and lets the mouse go, so the next press reaches the control under it.
    if (input.action == MouseAction::Up && capture_ && input.button == captureButton_) {
      Control* target = capture_;
      SetCaptureControl(nullptr);
      const Point p = target->FormPos();
      target->DispatchMouseUp(input.button, input.shift, {input.pos.x - p.x, input.pos.y - p.y}, false);
      return;
    }
    if (!press) return;
    for (Form* f : App::Get().Forms()) {
      if (f->showing_ && f->modal_ && f->owner_ == this && f->closeOnOwnerClick_) {
        f->Close(ModalResult::Cancel);
        break;
      }
    }
    // Routing goes on only if closing left this form alive and unblocked, so that press then
    // reaches the control under the mouse.
    if (life.expired() || BlockedByModal()) return;
  }
  if (!Enabled()) return;

  auto localOf = [&](Control* c) {
    const Point p = c->FormPos();
    return Point{input.pos.x - p.x, input.pos.y - p.y};
  };

  switch (input.action) {
    case MouseAction::Down:
    case MouseAction::DoubleClick: {
      // While a control holds the capture, presses of other buttons go to it as well.
      Control* target = capture_ ? capture_ : ControlAt(input.pos);
      if (!target || !target->EnabledInTree()) return;
      const LifeToken targetLife = target->Life();
      // Focusing runs Exit and Enter handlers, which may delete the form or the target.
      if (target->CanFocus()) {
        SetActiveControl(target);
        if (life.expired() || targetLife.expired()) return;
      }
      // The capture records the pressing button, so only that button's release frees it.
      if (!capture_) {
        SetCaptureControl(target);
        captureButton_ = input.button;
      }
      if (input.action == MouseAction::DoubleClick)
        target->DispatchDblClick(input.button, input.shift, localOf(target));
      else
        target->DispatchMouseDown(input.button, input.shift, localOf(target));
      break;
    }
    case MouseAction::Move: {
      Control* under = ControlAt(input.pos);
      // Hover stays put while a control holds the capture, and the captor gets every move, even
      // ones outside its bounds.
      if (!capture_) SetHover(under);
      if (life.expired()) return;
      Control* target = capture_ ? capture_ : under;
      if (target && target->EnabledInTree()) target->DispatchMouseMove(input.shift, localOf(target));
      break;
    }
    case MouseAction::Up: {
      Control* target = capture_ ? capture_ : ControlAt(input.pos);
      if (capture_ && input.button == captureButton_) SetCaptureControl(nullptr);
      if (!target || !target->EnabledInTree()) return;
      const Point local = localOf(target);
      // inside is true only when the release lands within the control's client rectangle and hit
      // area, so a captor released elsewhere gets false.
      const bool inside = target->ClientRect().Contains(local) && target->HitTest(local);
      target->DispatchMouseUp(input.button, input.shift, local, inside);
      break;
    }
    case MouseAction::Wheel: {
      // The wheel bubbles from the control under the mouse up through its parents until one
      // returns true. Disabled controls are passed over, and the walk stops if a handler deleted
      // the control it ran on.
      for (Control* c = ControlAt(input.pos); c; c = c->Parent()) {
        if (!c->EnabledInTree()) continue;
        const LifeToken cl = c->Life();
        if (c->MouseWheel(input.shift, input.wheelDelta, localOf(c))) break;
        if (cl.expired()) break;
      }
      break;
    }
    case MouseAction::Leave:  // handled before the modal check
      break;
  }
}

// The form's KeyDown sees the key first when key preview is on or no control can take it, and it
// uses the key up by setting it to Key::None. A target that wants the key gets it ahead of Tab,
// Enter and Escape. Tab without Ctrl or Alt moves focus, backward with Shift. Enter and Escape
// click a usable default or cancel button. Any other key goes to the target.
void Form::HandleKey(const KeyInput& input) {
  App::DispatchScope scope;
  const LifeToken life = Life();
  if (!showing_ || BlockedByModal()) return;
  Key key = input.key;
  const ShiftState shift = input.shift;
  Control* target = activeControl_;
  // A hidden or disabled active control receives nothing; the form handles the key instead.
  if (target && (!target->Showing() || !target->EnabledInTree())) target = nullptr;

  if (!input.down) {
    if (keyPreview_) {
      KeyUp(key, shift);
      if (life.expired() || key == Key::None) return;
    }
    if (target) target->KeyUp(key, shift);
    return;
  }
  if (keyPreview_ || !target) {
    KeyDown(key, shift);
    if (life.expired() || key == Key::None) return;
  }
  if (target && target->WantsKey(key, shift)) {
    target->KeyDown(key, shift);
    return;
  }
  const bool plain = (shift & (ssCtrl | ssAlt)) == 0;
  if (key == Key::Tab && plain) {
    SelectNext((shift & ssShift) == 0);
    return;
  }
  auto press = [](Control* b) {
    if (!b || !b->Showing() || !b->EnabledInTree()) return false;
    b->Click();
    return true;
  };
  if (key == Key::Enter && plain && press(defaultButton_)) return;
  if (key == Key::Escape && plain && press(cancelButton_)) return;
  if (target) target->KeyDown(key, shift);
}

void Form::HandleChar(char32_t cp) {
  App::DispatchScope scope;
  const LifeToken life = Life();
  if (!showing_ || BlockedByModal()) return;
  // Control characters and DEL never reach a KeyPress.
  if (cp < 0x20 || cp == 0x7F) return;
  Control* target = activeControl_;
  if (target && (!target->Showing() || !target->EnabledInTree())) target = nullptr;
  if (keyPreview_ || !target) {
    KeyPress(cp);
    // The form's KeyPress swallows a character by setting it to 0.
    if (life.expired() || cp == 0) return;
  }
  if (target) target->KeyPress(cp);
}

void Form::HandleCloseRequest() {
  App::DispatchScope scope;
  // A close request is ignored while an owned modal form is open.
  if (!showing_ || BlockedByModal()) return;
  Close(ModalResult::Cancel);
}

void Form::HandleDeactivate() {
  App::DispatchScope scope;
  // A popup that loses activation is dismissed.
  if (showing_ && kind_ == FormKind::Popup) Dismiss();
}

void Form::HandleCaptureLost() {
  App::DispatchScope scope;
  if (!capture_) return;
  Control* target = capture_;
  SetCaptureControl(nullptr);
  const Point p = target->FormPos();
  // The captor is told the button went up at the last known mouse position, outside, with no shift
  // keys, so its press or drag ends.
  target->DispatchMouseUp(captureButton_, 0, {lastMousePos_.x - p.x, lastMousePos_.y - p.y}, false);
}

// Attached timers are listed so the destructor can delete those still here.
void Form::AddTimer(Timer* timer) { timers_.push_back(timer); }

void Form::RemoveTimer(Timer* timer) {
  timers_.erase(std::remove(timers_.begin(), timers_.end(), timer), timers_.end());
}

}  // namespace gui
