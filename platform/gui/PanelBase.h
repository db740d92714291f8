// The rounded, anti-aliased panel that windows are laid out on.
#pragma once

#include <cstdint>

#include "platform/gui/Control.h"

namespace gui {

class PanelBase : public Control {
 public:
  explicit PanelBase(Control* parent);

  Color PanelColor() const { return panelColor_; }
  void SetPanelColor(Color c) { if (c != panelColor_) { panelColor_ = c; Invalidate(); } }
  Color BorderColor() const { return borderColor_; }
  void SetBorderColor(Color c) { if (c != borderColor_) { borderColor_ = c; Invalidate(); } }
  float BorderRadius() const { return borderRadius_; }
  void SetBorderRadius(float r) { if (r != borderRadius_) { borderRadius_ = r; Invalidate(); } }
  float BorderWidth() const { return borderWidth_; }
  void SetBorderWidth(float w) { if (w != borderWidth_) { borderWidth_ = w; Invalidate(); } }
  bool BorderVisible() const { return borderVisible_; }
  void SetBorderVisible(bool v) { if (v != borderVisible_) { borderVisible_ = v; Invalidate(); } }
  std::uint8_t Alpha() const { return alpha_; }
  void SetAlpha(std::uint8_t a) { if (a != alpha_) { alpha_ = a; Invalidate(); } }
  // Transparent: the parent shows outside the rounded shape; otherwise the corners are
  // filled with the parent's background colour.
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool t) { if (t != transparent_) { transparent_ = t; Invalidate(); } }
  // Native: a plain rectangle in the panel colour instead of the rounded one.
  bool Native() const { return native_; }
  void SetNative(bool n) { if (n != native_) { native_ = n; Invalidate(); } }

  void Paint(Canvas& canvas) override;

 private:
  Color panelColor_ = kWhite;
  Color borderColor_ = kWhite;
  float borderRadius_ = 0.f;
  float borderWidth_ = 1.f;
  bool borderVisible_ = true;
  std::uint8_t alpha_ = 255;
  bool transparent_ = false;
  bool native_ = false;
};

}  // namespace gui
