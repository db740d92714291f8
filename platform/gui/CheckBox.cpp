/*
 * A toggle control that paints a 13-pixel box centred vertically at its left edge, a tick inside
 * it when checked, and its caption beside it. Mouse clicks and Space both reach SetChecked through
 * Click, so every state change takes the same path.
 */
#include "platform/gui/CheckBox.h"

#include "platform/gui/Events.h"
#include "platform/gui/Style.h"

namespace gui {

CheckBox::CheckBox(Control* parent) : Control(parent) { SetBounds(0, 0, 97, 17); }

void CheckBox::SetChecked(bool c) {
  if (c == checked_) return;
  checked_ = c;
  Invalidate();
  // OnChange may free the control, so OnClick fires only if the token is still alive.
  const LifeToken life = Life();
  FireEvent(OnChange, *this);
  if (!life.expired()) Control::Click();
}

void CheckBox::Click() { SetChecked(!checked_); }

void CheckBox::KeyDown(Key& key, ShiftState) {
  if (key != Key::Space) return;
  key = Key::None;
  Click();
}

void CheckBox::Paint(Canvas& canvas) {
  Control::Paint(canvas);
  const int box = 13;
  // Centres the box vertically; with the default height of 17 this gives top = 2.
  const int top = (Height() - box) / 2;
  const Rect r = Rect::XYWH(0, top, box, box);
  const bool enabled = EnabledInTree();
  canvas.FillRect(r, enabled ? GetStyleColor(scEdit) : GetStyleColor(scEditDisabled));
  canvas.FrameRect(r, Focused() ? GetStyleExtraColor(sxFocus) : GetStyleColor(scBorder));
  const Color text = enabled ? GetStyleFontColor(sfWindowTextNormal) : GetStyleFontColor(sfWindowTextDisabled);
  if (checked_) {
    for (int t = 0; t < 2; ++t) {
      canvas.Line(3, top + 6 + t, 5, top + 8 + t, text);
      canvas.Line(5, top + 8 + t, 9, top + 4 + t, text);
    }
  }
  canvas.DrawTextInRect(GetFont(), text, {box + 4, 0, Width(), Height()}, Caption(), HAlign::Left, VAlign::Center);
}

}  // namespace gui
