/*
 * Lets OnBeforeMouseDown veto a press: MouseDown records the handler's answer in clickAllowed_,
 * and Click then swallows one click after a veto and resets the flag.
 */
#include "controls/zrSpTBXSpeedButton.h"

#include "platform/gui/Events.h"

TzrSpTBXSpeedButton::TzrSpTBXSpeedButton(gui::Control* parent) : gui::SpeedButton(parent) {
  SetBounds(Left(), Top(), 22, 22);
}

void TzrSpTBXSpeedButton::MouseDown(gui::MouseButton button, gui::ShiftState shift, int x, int y) {
  const gui::LifeToken life = Life();
  bool cont = true;
  gui::FireEvent(OnBeforeMouseDown, *this, button, shift, x, y, cont);
  // Stops here when the handler destroyed the button.
  if (life.expired()) return;
  clickAllowed_ = cont;
  if (cont) gui::SpeedButton::MouseDown(button, shift, x, y);
}

void TzrSpTBXSpeedButton::Click() {
  if (!clickAllowed_) {
    clickAllowed_ = true;
    return;
  }
  gui::SpeedButton::Click();
}
