// Static text.
#pragma once

#include "platform/gui/Control.h"

namespace gui {

class Label : public Control {
 public:
  explicit Label(Control* parent);

  // Sizes the label to its text whenever caption or font change.
  void SetAutoSize(bool a);
  void SetWordWrap(bool w) { wordWrap_ = w; Invalidate(); }
  void SetAlignment(HAlign h) { hAlign_ = h; Invalidate(); }
  void SetLayout(VAlign v) { vAlign_ = v; Invalidate(); }
  void SetTextColor(Color c) { textColor_ = c; Invalidate(); }
  // The caption broken into lines that fit the width (word wrap) or as given.
  std::string LaidOutText() const;

  void Paint(Canvas& canvas) override;

 protected:
  void TextChanged() override { FitToText(); }

 private:
  void FitToText();
  bool autoSize_ = true;
  bool wordWrap_ = false;
  HAlign hAlign_ = HAlign::Left;
  VAlign vAlign_ = VAlign::Top;
  Color textColor_ = kTransparent;  // the style's text colour
};

}  // namespace gui
