// Push button: a click closes its form with ModalResult when one is set.
#pragma once

#include "platform/gui/Control.h"
#include "platform/gui/Form.h"

namespace gui {

class Button : public Control {
 public:
  explicit Button(Control* parent);

  ModalResult GetModalResult() const { return modalResult_; }
  void SetModalResult(ModalResult r) { modalResult_ = r; }
  // Enter presses the default button, Escape the cancel button.
  void SetDefault(bool d);
  void SetCancel(bool c);
  bool IsDefault() const;
  bool Pressed() const { return pressed_; }

  bool CanFocus() const override { return true; }
  bool WantsKey(Key key, ShiftState shift) const override { return key == Key::Enter || key == Key::Space; }
  void KeyDown(Key& key, ShiftState shift) override;
  void Click() override;
  void Paint(Canvas& canvas) override;
  void MouseDown(MouseButton button, ShiftState shift, int x, int y) override;
  void MouseMove(ShiftState shift, int x, int y) override;
  void MouseUp(MouseButton button, ShiftState shift, int x, int y) override;
  void MouseEnter() override { hot_ = true; Invalidate(); }
  void MouseLeave() override { hot_ = false; Invalidate(); }

 private:
  ModalResult modalResult_ = ModalResult::None;
  bool pressed_ = false;
  bool hot_ = false;
};

}  // namespace gui
