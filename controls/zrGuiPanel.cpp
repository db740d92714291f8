/*
 * A rounded white panel that, once loaded under a custom skin with UseStyles on, takes its fill
 * and border colours from the skin, picking other skin entries when the skin is named "Light".
 */
#include "controls/zrGuiPanel.h"

#include "controls/zrCommonUI.h"
#include "platform/gui/Style.h"

namespace {
constexpr int kDimPercent = 25;
}

TzrGuiPanel::TzrGuiPanel(gui::Control* parent) : gui::PanelBase(parent) {
  SetPanelColor(gui::kWhite);
  SetBorderRadius(10.f);
  SetBorderWidth(1.f);
  // The border starts as the fill colour, so it cannot be seen until a skin recolours it.
  SetBorderColor(PanelColor());
  SetTransparent(true);
}

void TzrGuiPanel::Loaded() {
  gui::PanelBase::Loaded();
  if (!useStyles_ || !gui::IsCustomStyleActive()) return;
  const bool light = gui::ActiveStyleName() == "Light";
  if (panelGroupColor_)
    SetPanelColor(gui::GetStyleColor(light ? gui::scGenericBackground : gui::scCategoryPanelGroup));
  else
    SetPanelColor(gui::GetStyleColor(gui::scPanel));
  if (light) {
    TColor border = gui::GetStyleColor(gui::scBorder);
    SetBorderColor(dimBorderColor_ ? LightenColor(border, kDimPercent) : border);
  } else {
    TColor border = gui::GetStyleColor(gui::scHintGradientBase);
    SetBorderColor(dimBorderColor_ ? DarkenColor(border, kDimPercent) : border);
  }
}
