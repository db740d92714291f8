// The popup window that shows one level of a menu.
#pragma once

#include <vector>

#include "platform/gui/Form.h"
#include "platform/gui/Menu.h"

namespace gui {

class MenuWindow : public Form {
 public:
  MenuWindow(PopupMenu& menu, MenuItem& level, Form* owner, MenuWindow* parentWindow);
  ~MenuWindow() override;

  MenuItem& Level() const { return level_; }
  MenuWindow* Submenu() const { return submenu_; }
  MenuWindow* ParentWindow() const { return parentWindow_; }
  MenuItem* Selected() const;
  // The item's rectangle in this window, or an empty one when it is not shown.
  Rect ItemRect(const MenuItem* item) const;
  MenuItem* ItemAt(Point local) const;

  // Places the window at a screen point, kept on the screen.
  void PlaceAt(int screenX, int screenY);
  void Dismiss() override;

  void MouseDown(MouseButton button, ShiftState shift, int x, int y) override;
  void MouseMove(ShiftState shift, int x, int y) override;
  void MouseUp(MouseButton button, ShiftState shift, int x, int y) override;
  void MouseLeave() override;
  void KeyDown(Key& key, ShiftState shift) override;

 protected:
  void Paint(Canvas& canvas) override;
  void Closed() override;

 private:
  struct Row {
    MenuItem* item;
    Rect rect;
  };
  void Layout();
  void Select(int row);
  void MoveSelection(int step);
  void OpenSubmenu(int row, bool selectFirst);
  void CloseSubmenu();
  void Activate(int row);
  MenuWindow* Root();
  int RowOf(const MenuItem* item) const;

  PopupMenu* menu_;
  MenuItem& level_;
  MenuWindow* parentWindow_;
  MenuWindow* submenu_ = nullptr;
  std::vector<Row> rows_;
  int selected_ = -1;
};

}  // namespace gui
