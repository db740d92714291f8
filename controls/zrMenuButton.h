// The square button that drops down the main menu. Its glyph, three bars, takes the
// active skin's button text colours (normal and pressed) when its form has loaded.
#pragma once

#include <vector>

#include "platform/gui/Image.h"
#include "platform/gui/SpeedButton.h"

class TzrMenuButton : public gui::SpeedButton {
 public:
  explicit TzrMenuButton(gui::Control* parent);

  // The glyphs: 0 normal, 1 pressed; none without a custom skin.
  const std::vector<gui::Image>& Images() const { return images_; }
  int ImageIndex() const { return imageIndex_; }

  void Loaded() override;
  void MouseDown(gui::MouseButton button, gui::ShiftState shift, int x, int y) override;
  void MouseUp(gui::MouseButton button, gui::ShiftState shift, int x, int y) override;

 private:
  void SetImageIndex(int index);

  std::vector<gui::Image> images_;
  int imageIndex_ = -1;
};
