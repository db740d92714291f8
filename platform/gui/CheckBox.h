// Check box: a click or Space toggles Checked and fires OnClick.
#pragma once

#include "platform/gui/Control.h"

namespace gui {

class CheckBox : public Control {
 public:
  explicit CheckBox(Control* parent);

  bool Checked() const { return checked_; }
  // Changing the state from code fires OnClick too, as the platform's check box did.
  void SetChecked(bool c);

  bool CanFocus() const override { return true; }
  bool WantsKey(Key key, ShiftState) const override { return key == Key::Space; }
  void KeyDown(Key& key, ShiftState shift) override;
  void Click() override;
  void Paint(Canvas& canvas) override;

 private:
  bool checked_ = false;
};

}  // namespace gui
