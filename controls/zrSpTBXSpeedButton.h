// The text button of every window: a speed button that can veto a press before it lands,
// and that remembers which drop-down item it stands for.
#pragma once

#include "controls/zrCommonUI.h"
#include "platform/gui/SpeedButton.h"

class TzrSpTBXSpeedButton : public gui::SpeedButton {
 public:
  explicit TzrSpTBXSpeedButton(gui::Control* parent);

  // Asked before every mouse-down; a veto also swallows the click that the press makes.
  TZrpBeforeMouseDownEvent OnBeforeMouseDown;
  // The Tag of the drop-down item this button shows; -1 for none.
  int SelectedTag = -1;

  void MouseDown(gui::MouseButton button, gui::ShiftState shift, int x, int y) override;
  void Click() override;

 private:
  bool clickAllowed_ = true;
};
