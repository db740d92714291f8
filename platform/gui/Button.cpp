/*
 * A push button drawn from style colours. It tracks a pressed state while the left button is held
 * and a hot state while the pointer is over it. Enter, Space or a mouse click all lead to Click.
 * Click runs the base handler and then closes the form with the button's modal result, unless that
 * result is None. Default and cancel status are stored on the form, not on the button.
 */
#include "platform/gui/Button.h"

#include "platform/gui/Style.h"

namespace gui {

// A new button is 75 by 25 pixels at 0,0.
Button::Button(Control* parent) : Control(parent) { SetBounds(0, 0, 75, 25); }

void Button::SetDefault(bool d) {
  // Clearing default status removes the form's default only when it is this button; another button
  // that is the default stays so. Without a form, nothing happens.
  if (Form* form = GetForm()) form->SetDefaultButton(d ? this : (form->DefaultButton() == this ? nullptr : form->DefaultButton()));
}

void Button::SetCancel(bool c) {
  if (Form* form = GetForm()) form->SetCancelButton(c ? this : (form->CancelButton() == this ? nullptr : form->CancelButton()));
}

bool Button::IsDefault() const {
  Form* form = const_cast<Button*>(this)->GetForm();
  return form && form->DefaultButton() == this;
}

void Button::KeyDown(Key& key, ShiftState) {
  if (key == Key::Enter || key == Key::Space) {
    key = Key::None;
    Click();
  }
}

// The life token, form and result are read before the base Click because its handler may destroy
// the button. If the button is gone, or the result is None, the form is not closed.
void Button::Click() {
  const LifeToken life = Life();
  Form* form = GetForm();
  const ModalResult result = modalResult_;
  Control::Click();
  if (life.expired() || result == ModalResult::None || !form) return;
  form->Close(result);
}

void Button::MouseDown(MouseButton button, ShiftState shift, int x, int y) {
  if (button == MouseButton::Left) {
    pressed_ = true;
    Invalidate();
  }
  Control::MouseDown(button, shift, x, y);
}

void Button::MouseMove(ShiftState shift, int x, int y) {
  const bool inside = ClientRect().Contains({x, y});
  // While the mouse is captured, pressed_ follows whether the pointer is inside, so dragging out
  // of the button shows it released and dragging back in shows it pressed.
  if (HasCapture() && pressed_ != inside) {
    pressed_ = inside;
    Invalidate();
  }
  Control::MouseMove(shift, x, y);
}

void Button::MouseUp(MouseButton button, ShiftState shift, int x, int y) {
  if (button == MouseButton::Left && pressed_) {
    pressed_ = false;
    Invalidate();
  }
  Control::MouseUp(button, shift, x, y);
}

void Button::Paint(Canvas& canvas) {
  const bool enabled = EnabledInTree();
  // Face colour priority: disabled, then pressed, then hot, then normal. An enabled button gets
  // the focus edge when it is the default or has the focus.
  const Color face = !enabled  ? GetStyleColor(scButtonDisabled)
                     : pressed_ ? GetStyleColor(scButtonPressed)
                     : hot_     ? GetStyleColor(scButtonHot)
                                : GetStyleColor(scButtonNormal);
  const Color frame = !enabled                    ? GetStyleColor(scBorder)
                     : IsDefault() || Focused() ? GetStyleExtraColor(sxFocus)
                                                : GetStyleExtraColor(sxButtonEdge);
  canvas.DrawRoundRect(ToRectF(ClientRect()), 2.f, face, 1.f, frame);
  const Color text = !enabled  ? GetStyleFontColor(sfButtonTextDisabled)
                     : pressed_ ? GetStyleFontColor(sfButtonTextPressed)
                                : GetStyleFontColor(sfButtonTextNormal);
  canvas.DrawTextInRect(GetFont(), text, ClientRect(), Caption(), HAlign::Center, VAlign::Center);
}

}  // namespace gui
