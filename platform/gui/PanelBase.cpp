/*
 * Paints a panel: first the parent's background under its corners unless transparent, then either
 * a plain rectangle in the panel colour or an alpha-blended rounded rectangle with an optional
 * border.
 */
#include "platform/gui/PanelBase.h"

namespace gui {

PanelBase::PanelBase(Control* parent) : Control(parent) {
  SetTabStop(false);
  SetBounds(0, 0, 185, 41);
}

void PanelBase::Paint(Canvas& canvas) {
  if (!transparent_ && Parent()) canvas.FillRect(ClientRect(), Parent()->BackgroundColor());
  if (native_) {
    canvas.FillRect(ClientRect(), panelColor_);
    return;
  }
  canvas.PushAlpha(alpha_);
  canvas.DrawRoundRect(ToRectF(ClientRect()), borderRadius_, panelColor_,
                       borderVisible_ ? borderWidth_ : 0.f, borderColor_);
  canvas.PopAlpha();
}

}  // namespace gui
