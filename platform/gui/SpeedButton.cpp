/*
 * A toolbar button that is no tab stop and starts 23 by 22 pixels. Without a menu a left press
 * sets down_ and the release clears it; with a menu the press releases capture, opens the menu and
 * marks the following Click to be ignored once. DropDown wraps the menu's OnClosed so that closing
 * clears down_, then restores and calls the earlier handler. Paint picks face and text colours
 * from the enabled, down_ and hot_ state and centres image and caption left of the optional arrow.
 */
#include "platform/gui/SpeedButton.h"

#include "platform/gui/Style.h"

namespace gui {

SpeedButton::SpeedButton(Control* parent) : Control(parent) {
  SetTabStop(false);
  SetBounds(0, 0, 23, 22);
}

void SpeedButton::SetImage(const Image& image, std::optional<Color> colorKey) {
  image_ = image;
  colorKey_ = colorKey;
  Invalidate();
}

void SpeedButton::DropDown() {
  PopupMenu* menu = dropDown_;
  // The token lets the closing callback tell whether this button still exists.
  const LifeToken life = Life();
  down_ = true;
  Invalidate();
  // The earlier handler is kept so the wrapper can put it back and chain to it.
  auto previous = menu->OnClosed;
  menu->OnClosed = [this, life, previous](PopupMenu& m) {
    // When the button is gone, only the menu's handler is restored.
    if (!life.expired()) {
      down_ = false;
      Invalidate();
    }
    // Restoring before calling makes the wrapper one-shot, so the next DropDown wraps the original
    // handler again.
    m.OnClosed = previous;
    if (previous) previous(m);
  };
  // The menu gets the button's bottom-left and top-right corners in screen coordinates.
  const Point bottomLeft = ClientToScreen({0, Height()});
  const Point topRight = ClientToScreen({Width(), 0});
  // The menu is at least as wide as the button.
  menu->MinimumWidth = Width();
  menu->PopupBeside(bottomLeft, topRight);
}

void SpeedButton::MouseDown(MouseButton button, ShiftState shift, int x, int y) {
  const LifeToken life = Life();
  Control::MouseDown(button, shift, x, y);
  // The base handler may destroy the button, so nothing touches members once the token has
  // expired.
  if (life.expired() || button != MouseButton::Left) return;
  if (dropDown_) {
    swallowClick_ = true;  // the press opened the menu; its release is no click
    // Capture is given up before the menu opens.
    ReleaseCapture();
    DropDown();
    return;
  }
  down_ = true;
  Invalidate();
}

void SpeedButton::MouseUp(MouseButton button, ShiftState shift, int x, int y) {
  // With a menu, down_ is cleared by the menu's closing callback instead.
  if (button == MouseButton::Left && !dropDown_) {
    down_ = false;
    Invalidate();
  }
  Control::MouseUp(button, shift, x, y);
}

void SpeedButton::Click() {
  if (swallowClick_) {
    swallowClick_ = false;
    return;
  }
  Control::Click();
}

void SpeedButton::Paint(Canvas& canvas) {
  const bool enabled = EnabledInTree();
  // A face in every state: a button must read as one before the mouse finds it.
  const Color face = !enabled ? GetStyleColor(scButtonDisabled)
                     : down_  ? GetStyleColor(scButtonPressed)
                     : hot_   ? GetStyleColor(scButtonHot)
                              : GetStyleColor(scButtonNormal);
  const Color edge = enabled ? GetStyleExtraColor(sxButtonEdge) : GetStyleColor(scBorder);
  canvas.DrawRoundRect(ToRectF(ClientRect()), 2.f, face, 1.f, edge);
  const Color text = !enabled ? GetStyleFontColor(sfButtonTextDisabled)
                     : down_  ? GetStyleFontColor(sfButtonTextPressed)
                              : GetStyleFontColor(sfButtonTextNormal);
  const int arrowWidth = arrow_ ? 10 : 0;
  const Size textSize = Caption().empty() ? Size{} : MeasureText(GetFont(), Caption());
  const int gap = (!image_.Empty() && textSize.width > 0) ? 4 : 0;
  const int contentWidth = image_.Width() + gap + textSize.width;
  // Centres the content in the width left of the arrow: a 23-pixel button with a 16-pixel image,
  // no caption and no arrow starts it at x = 3.
  int x = (Width() - arrowWidth - contentWidth) / 2;
  if (!image_.Empty()) {
    canvas.DrawBitmap(image_, x, (Height() - image_.Height()) / 2, colorKey_);
    x += image_.Width() + gap;
  }
  if (textSize.width > 0)
    canvas.DrawTextInRect(GetFont(), text, {x, 0, x + textSize.width, Height()}, Caption(), HAlign::Left,
                          VAlign::Center);
  if (arrow_) {
    const int ax = Width() - arrowWidth, ay = Height() / 2 - 1;
    // Rows 5, 3 and 1 pixels wide form a downward triangle in the first 5 of the arrow's 10
    // pixels.
    for (int k = 0; k < 3; ++k) canvas.FillRect({ax + k, ay + k, ax + 5 - k, ay + k + 1}, text);
  }
}

}  // namespace gui
