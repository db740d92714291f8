// The rounded panel that windows are laid out on, coloured from the active skin once its
// form has loaded. OnPaint (of Control) runs after every paint.
#pragma once

#include "platform/gui/PanelBase.h"

class TzrGuiPanel : public gui::PanelBase {
 public:
  // White fill and border, radius 10, border width 1, transparent corners.
  explicit TzrGuiPanel(gui::Control* parent);

  // Shade the skin's border colour by 25 %: darker, or lighter under "Light".
  bool DimBorderColor() const { return dimBorderColor_; }
  void SetDimBorderColor(bool d) { dimBorderColor_ = d; }
  // Fill with the skin's panel-group colour instead of its panel colour.
  bool PanelGroupColor() const { return panelGroupColor_; }
  void SetPanelGroupColor(bool g) { panelGroupColor_ = g; }
  // Take colours from the active skin at all.
  bool UseStyles() const { return useStyles_; }
  void SetUseStyles(bool u) { useStyles_ = u; }

  // Takes the skin's colours; a later change of skin leaves the panel as it is.
  void Loaded() override;

 private:
  bool dimBorderColor_ = false;
  bool panelGroupColor_ = false;
  bool useStyles_ = true;
};
