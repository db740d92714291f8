// Toolbar button with a caption, an optional image and an optional drop-down menu; it takes
// no focus. Its face shows in every state (normal, hot, pressed, disabled).
#pragma once

#include <optional>

#include "platform/gui/Control.h"
#include "platform/gui/Image.h"
#include "platform/gui/Menu.h"

namespace gui {

class SpeedButton : public Control {
 public:
  explicit SpeedButton(Control* parent);

  // The image is drawn left of the caption; pixels of colorKey are left out.
  void SetImage(const Image& image, std::optional<Color> colorKey = std::nullopt);
  void ClearImage() { image_ = Image(); Invalidate(); }
  // A press shows this menu below the button instead of clicking.
  void SetDropDownMenu(PopupMenu* menu) { dropDown_ = menu; }
  PopupMenu* DropDownMenu() const { return dropDown_; }
  void SetDropDownArrow(bool a) { arrow_ = a; Invalidate(); }
  bool Down() const { return down_; }

  void MouseDown(MouseButton button, ShiftState shift, int x, int y) override;
  void MouseUp(MouseButton button, ShiftState shift, int x, int y) override;
  void MouseEnter() override { hot_ = true; Invalidate(); }
  void MouseLeave() override { hot_ = false; Invalidate(); }
  void Click() override;
  void Paint(Canvas& canvas) override;

 protected:
  // Shows the drop-down menu under the button.
  void DropDown();

 private:
  Image image_;
  std::optional<Color> colorKey_;
  PopupMenu* dropDown_ = nullptr;
  bool arrow_ = false;
  bool down_ = false;
  bool hot_ = false;
  bool swallowClick_ = false;
};

}  // namespace gui
