/*
 * A 26-pixel square speed button whose glyphs are built on load from the "menu16" bitmap, its
 * black pixels repainted in the skin's normal and then pressed button text colours. A press shows
 * the pressed glyph. While the drop-down menu stays open, the button chains onto the menu's
 * OnClosed to bring back the normal glyph. MouseUp resets the glyph only when no menu is open.
 */
#include "controls/zrMenuButton.h"

#include "platform/gui/Style.h"
#include "resources/glyphs/BitmapResources.h"

TzrMenuButton::TzrMenuButton(gui::Control* parent) : gui::SpeedButton(parent) {
  SetBounds(Left(), Top(), 26, 26);
}

void TzrMenuButton::Loaded() {
  gui::SpeedButton::Loaded();
  // Cleared so that a second load does not stack glyphs; with no custom skin the list stays empty
  // and SetImageIndex clears the image.
  images_.clear();
  if (gui::IsCustomStyleActive()) {
    for (gui::StyleFontId font : {gui::sfButtonTextNormal, gui::sfButtonTextPressed}) {
      gui::Image glyph;
      if (!LoadBitmapResource("menu16", glyph)) break;
      const gui::Color color = gui::GetStyleFontColor(font);
      for (int y = 0; y < glyph.Height(); ++y)
        for (int x = 0; x < glyph.Width(); ++x)
          if (glyph.At(x, y) == gui::kBlack) glyph.Set(x, y, color);
      images_.push_back(std::move(glyph));
    }
  }
  SetImageIndex(0);
}

void TzrMenuButton::SetImageIndex(int index) {
  imageIndex_ = index;
  if (index >= 0 && index < static_cast<int>(images_.size())) SetImage(images_[index], kBitmapMaskColor);
  else ClearImage();
}

void TzrMenuButton::MouseDown(gui::MouseButton button, gui::ShiftState shift, int x, int y) {
  SetImageIndex(1);
  // Taken before the base handler runs the drop-down, because the button may be destroyed
  // meanwhile.
  const gui::LifeToken life = Life();
  gui::SpeedButton::MouseDown(button, shift, x, y);
  if (life.expired()) return;
  // The menu stays open after the button is released: keep the pressed glyph until it closes.
  gui::PopupMenu* menu = DropDownMenu();
  if (!menu || !menu->IsOpen()) return;
  auto previous = menu->OnClosed;
  // The wrapper puts the previous handler back before calling it, so it runs once, and it leaves
  // the glyph alone if the button is gone.
  menu->OnClosed = [this, life, previous](gui::PopupMenu& m) {
    if (!life.expired()) SetImageIndex(0);
    m.OnClosed = previous;
    if (previous) previous(m);
  };
}

void TzrMenuButton::MouseUp(gui::MouseButton button, gui::ShiftState shift, int x, int y) {
  gui::PopupMenu* menu = DropDownMenu();
  if (!menu || !menu->IsOpen()) SetImageIndex(0);
  gui::SpeedButton::MouseUp(button, shift, x, y);
}
