/*
 * Implements the control tree, in which each parent owns its children through raw pointers and
 * deletes them in its destructor. Geometry and visibility changes report their areas to the root
 * form in form coordinates. Realign stacks Top children and fills the rest with Client children.
 * Input arrives through the Dispatch methods, which fire the events. Because a handler may free
 * the control, these methods check a LifeToken before touching the control again.
 */
#include "platform/gui/Control.h"

#include <algorithm>

#include "platform/gui/Events.h"
#include "platform/gui/Form.h"
#include "platform/gui/Menu.h"

namespace gui {

Control::Control(Control* parent) {
  if (parent) SetParent(parent);
}

Control::~Control() {
  // Expires the tokens first, so that any handler still running on the stack sees the control as
  // gone.
  life_.reset();
  while (!children_.empty()) delete children_.back();
  if (Form* form = GetForm(); form && form != this) form->ForgetControl(this);
  Detach();
}

void Control::Detach() {
  if (!parent_) return;
  Control* parent = parent_;
  // The parent is invalidated before the child is removed, while the old bounds still belong to
  // the parent's layout.
  parent->Invalidate(bounds_);
  parent->RemoveChild(this);
  parent_ = nullptr;
  if (align_ != Align::None) parent->Realign();
}

void Control::RemoveChild(Control* child) {
  children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

void Control::SetParent(Control* parent) {
  if (parent == parent_ || parent == this) return;
  if (parent_) {
    // The form is found by walking the parent chain, so it must be told before Detach cuts that
    // chain.
    if (Form* form = GetForm(); form && form != this) form->ForgetControl(this);
    Detach();
  }
  parent_ = parent;
  if (parent_) {
    parent_->children_.push_back(this);
    if (align_ != Align::None) parent_->Realign();
    Invalidate();
  }
}

Form* Control::GetForm() {
  Control* c = this;
  while (c->parent_) c = c->parent_;
  return dynamic_cast<Form*>(c);
}

Control* Control::FindByName(const std::string& name) {
  if (name_ == name) return this;
  for (Control* child : children_)
    if (Control* found = child->FindByName(name)) return found;
  return nullptr;
}

Control* Control::FindByCaption(const std::string& caption) {
  if (caption_ == caption && parent_) return this;
  for (Control* child : children_)
    if (Control* found = child->FindByCaption(caption)) return found;
  return nullptr;
}

void Control::BringToFront() {
  if (!parent_) return;
  parent_->RemoveChild(this);
  parent_->children_.push_back(this);
  Invalidate();
}

void Control::SetBounds(int left, int top, int width, int height) {
  // Negative sizes are clamped to 0.
  const Rect next = Rect::XYWH(left, top, std::max(0, width), std::max(0, height));
  if (next == bounds_) return;
  const Rect old = bounds_;
  // The old area is invalidated in the parent and the new one through Invalidate, so both the
  // vacated and the newly covered pixels repaint.
  if (parent_) parent_->Invalidate(old);
  bounds_ = next;
  Invalidate();
  const bool resized = old.Width() != next.Width() || old.Height() != next.Height();
  if (resized) Realign();
  BoundsChanged(old);
  // The realigning_ check stops the parent's Realign, which calls SetBounds on its children, from
  // starting again for every child it places.
  if (parent_ && align_ != Align::None && !parent_->realigning_) parent_->Realign();
  // Resize fires last, after children and the parent have settled.
  if (resized) Resize();
}

void Control::SetAlign(Align a) {
  if (a == align_) return;
  align_ = a;
  if (parent_) parent_->Realign();
}

void Control::SetMargins(const Margins& m) {
  margins_ = m;
  if (parent_ && align_ != Align::None) parent_->Realign();
}

// Top children stack down in children_ order, each taking the full width minus its margins while
// keeping its height. Client children then fill what remains, and all of them share that same
// area. Example: in a client area 200 high, a Top child 30 high with top margin 2 and bottom
// margin 3 moves area.top to 35, so a Client child gets 165 minus its own margins. Hidden children
// are skipped.
void Control::Realign() {
  if (realigning_) return;
  realigning_ = true;
  Rect area = ClientRect();
  for (Control* c : children_) {
    if (c->align_ != Align::Top || !c->visible_) continue;
    const Margins& m = c->margins_;
    c->SetBounds(area.left + m.left, area.top + m.top, area.Width() - m.left - m.right, c->Height());
    area.top += c->Height() + m.top + m.bottom;
  }
  for (Control* c : children_) {
    if (c->align_ != Align::Client || !c->visible_) continue;
    const Margins& m = c->margins_;
    c->SetBounds(area.left + m.left, area.top + m.top, area.Width() - m.left - m.right,
                 area.Height() - m.top - m.bottom);
  }
  realigning_ = false;
}

Point Control::FormPos() const {
  Point p;
  // The loop stops at the root, so the root's own position is never added and the result is
  // relative to the form's client area.
  for (const Control* c = this; c->parent_; c = c->parent_) {
    p.x += c->bounds_.left;
    p.y += c->bounds_.top;
  }
  return p;
}

Point Control::ClientToScreen(Point local) const {
  const Point pos = FormPos();
  Point origin;
  if (Form* form = const_cast<Control*>(this)->GetForm()) origin = form->ScreenOrigin();
  return {origin.x + pos.x + local.x, origin.y + pos.y + local.y};
}

Point Control::ScreenToClient(Point screen) const {
  const Point zero = ClientToScreen({0, 0});
  return {screen.x - zero.x, screen.y - zero.y};
}

void Control::SetVisible(bool v) {
  if (v == visible_) return;
  // Invalidate does nothing unless the control is Showing, so the area is marked before hiding and
  // after showing.
  if (!v) Invalidate();
  visible_ = v;
  if (v) Invalidate();
  if (!v) {
    if (Form* form = GetForm(); form && form != this) form->ForgetControl(this, true);
  }
  if (parent_ && align_ != Align::None) parent_->Realign();
}

bool Control::Showing() const {
  for (const Control* c = this; c; c = c->parent_)
    if (!c->visible_) return false;
  return true;
}

void Control::SetEnabled(bool e) {
  if (e == enabled_) return;
  enabled_ = e;
  if (!e) {
    if (Form* form = GetForm(); form && form != this) form->ForgetControl(this, true);
  }
  Invalidate();
}

bool Control::EnabledInTree() const {
  for (const Control* c = this; c; c = c->parent_)
    if (!c->enabled_) return false;
  return true;
}

void Control::SetCaption(const std::string& c) {
  if (c == caption_) return;
  caption_ = c;
  TextChanged();
  Invalidate();
}

void Control::SetFont(const Font& f) {
  font_ = f;
  TextChanged();
  Invalidate();
}

void Control::SetColor(Color c) {
  color_ = c;
  Invalidate();
}

Color Control::BackgroundColor() const {
  for (const Control* c = this; c; c = c->parent_)
    if (AlphaOf(c->color_) == 255) return c->color_;
  return kWhite;
}

void Control::Invalidate() { Invalidate(ClientRect()); }

void Control::Invalidate(const Rect& area) {
  if (!Showing()) return;
  Form* form = GetForm();
  if (!form) return;
  const Point p = FormPos();
  // The area is clipped to this control, then moved into form coordinates.
  form->InvalidateArea(area.Intersect(ClientRect()).Offset(p.x, p.y));
}

void Control::PaintTree(Canvas& canvas) {
  if (!visible_) return;
  canvas.PushClip(ClientRect());
  // Painting is skipped when nothing of the control lies inside the clip.
  if (!canvas.ClipRect().Empty()) {
    Paint(canvas);
    FireEvent(OnPaint, *this, canvas);
    // Children paint in list order, so later ones cover earlier ones; BringToFront uses this by
    // moving a child to the end.
    for (Control* child : children_) {
      if (!child->visible_) continue;
      canvas.PushOrigin(child->Left(), child->Top());
      child->PaintTree(canvas);
      canvas.PopOrigin();
    }
  }
  canvas.PopClip();
}

void Control::Paint(Canvas& canvas) {
  if (AlphaOf(color_) != 0) canvas.FillRect(ClientRect(), color_);
}

bool Control::Focused() const {
  Form* form = const_cast<Control*>(this)->GetForm();
  return form && form->ActiveControl() == this;
}

void Control::SetFocus() {
  if (Form* form = GetForm()) form->SetActiveControl(this);
}

void Control::SetCapture() {
  if (Form* form = GetForm()) form->SetCaptureControl(this);
}

void Control::ReleaseCapture() {
  if (Form* form = GetForm(); form && form->CaptureControl() == this) form->SetCaptureControl(nullptr);
}

bool Control::HasCapture() const {
  Form* form = const_cast<Control*>(this)->GetForm();
  return form && form->CaptureControl() == this;
}

Control* Control::ControlAt(Point local) {
  // Searches in reverse paint order so the topmost child wins, translating the point into each
  // child's coordinates. The result is nullptr when neither a child nor this control's own HitTest
  // accepts the point.
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    Control* c = *it;
    if (!c->visible_ || !c->bounds_.Contains(local)) continue;
    if (Control* hit = c->ControlAt({local.x - c->Left(), local.y - c->Top()})) return hit;
  }
  return HitTest(local) ? this : nullptr;
}

void Control::DispatchMouseDown(MouseButton b, ShiftState s, Point p) {
  if (b == MouseButton::Left) leftDownInside_ = true;
  MouseDown(b, s, p.x, p.y);
}

void Control::DispatchMouseMove(ShiftState s, Point p) { MouseMove(s, p.x, p.y); }

void Control::DispatchMouseUp(MouseButton b, ShiftState s, Point p, bool inside) {
  const LifeToken life = Life();
  // A click needs a left press recorded here and a release inside; the flag is read before MouseUp
  // runs and then reset.
  const bool clicked = b == MouseButton::Left && leftDownInside_ && inside;
  if (b == MouseButton::Left) leftDownInside_ = false;
  MouseUp(b, s, p.x, p.y);
  if (life.expired()) return;
  if (clicked) {
    Click();
  } else if (b == MouseButton::Right && inside) {
    ContextPopup(p);
  }
}

void Control::DispatchDblClick(MouseButton b, ShiftState s, Point p) {
  const LifeToken life = Life();
  // The second press of a double click goes through MouseDown with ssDouble; DblClick follows only
  // for the left button.
  MouseDown(b, s | ssDouble, p.x, p.y);
  if (life.expired() || b != MouseButton::Left) return;
  DblClick();
}

void Control::NotifyLoaded() {
  // Copied, because Loaded may add or remove children while the list is being walked.
  const std::vector<Control*> children = children_;
  Loaded();
  for (Control* c : children) c->NotifyLoaded();
}

void Control::MouseDown(MouseButton button, ShiftState shift, int x, int y) {
  FireEvent(OnMouseDown, *this, button, shift, x, y);
}

void Control::MouseMove(ShiftState shift, int x, int y) { FireEvent(OnMouseMove, *this, shift, x, y); }

void Control::MouseUp(MouseButton button, ShiftState shift, int x, int y) {
  FireEvent(OnMouseUp, *this, button, shift, x, y);
}

void Control::DblClick() { FireEvent(OnDblClick, *this); }

bool Control::MouseWheel(ShiftState shift, int delta, Point local) {
  bool handled = false;
  if (OnMouseWheel) {
    // The handler runs from a copy, so a handler that reassigns OnMouseWheel does not destroy the
    // function that is executing.
    auto fn = OnMouseWheel;
    fn(*this, shift, delta, local, handled);
  }
  return handled;
}

void Control::Enter() {
  Invalidate();
  FireEvent(OnEnter, *this);
}

void Control::Exit() {
  Invalidate();
  FireEvent(OnExit, *this);
}

void Control::Resize() { FireEvent(OnResize, *this); }

void Control::Click() { FireEvent(OnClick, *this); }

void Control::ContextPopup(Point local) {
  const LifeToken life = Life();
  bool handled = false;
  if (OnContextPopup) {
    auto fn = OnContextPopup;
    fn(*this, local, handled);
  }
  if (life.expired() || handled || !popupMenu_) return;
  // The menu opens at the screen position of the click.
  const Point screen = ClientToScreen(local);
  popupMenu_->Popup(screen.x, screen.y);
}

}  // namespace gui
