// The popup window that shows one level of a menu.
#pragma once

#include <string>
#include <vector>

#include "platform/gui/Form.h"
#include "platform/gui/Menu.h"

namespace gui {

class Timer;

class MenuWindow : public Form {
 public:
  MenuWindow(PopupMenu& menu, MenuItem& level, Form* owner, MenuWindow* parentWindow);
  ~MenuWindow() override;

  MenuItem& Level() const { return level_; }
  MenuWindow* Submenu() const { return submenu_; }
  MenuWindow* ParentWindow() const { return parentWindow_; }
  MenuItem* Selected() const;
  // The item's rectangle in this window, or an empty one when it is not shown (hidden, or
  // scrolled out of view).
  Rect ItemRect(const MenuItem* item) const;
  MenuItem* ItemAt(Point local) const;
  // The caption as shown: cut with "…" where it is wider than a menu may be.
  std::string ShownCaption(const MenuItem* item) const;

  // Places the window at a screen point, inside the work area.
  void PlaceAt(int screenX, int screenY);
  // Below and right of `at`, or ending at `before` where that does not fit (see PlacePopup).
  // A window taller than the room it gets scrolls.
  void PlaceBeside(Point at, Point before);
  void Dismiss() override;

  // Scrolling, when the items are taller than the window.
  bool Scrolls() const { return scrolls_; }
  int FirstShownRow() const { return first_; }
  // The arrows that scroll it, in window coordinates (empty when it does not scroll).
  Rect ScrollUpRect() const;
  Rect ScrollDownRect() const;

  void MouseDown(MouseButton button, ShiftState shift, int x, int y) override;
  void MouseMove(ShiftState shift, int x, int y) override;
  void MouseUp(MouseButton button, ShiftState shift, int x, int y) override;
  void MouseLeave() override;
  bool MouseWheel(ShiftState shift, int delta, Point local) override;
  void KeyDown(Key& key, ShiftState shift) override;

 protected:
  void Paint(Canvas& canvas) override;
  void Closed() override;

 private:
  struct Row {
    MenuItem* item;
    Rect rect;  // in content coordinates: the first row starts at 0
    std::string caption;
    int indent = 0;  // numbers line up at their last digit
  };
  void Layout();
  void AlignNumbers(int textWidth);
  void SetShownHeight(int height);
  int ContentHeight() const;
  int ViewTop() const;
  int ViewBottom() const;
  int RowOffset() const;
  void ScrollTo(int firstRow);
  void ScrollIntoView(int row);
  void ScrollStep(int rows);
  void Select(int row);
  void MoveSelection(int step);
  void OpenSubmenu(int row, bool selectFirst);
  void CloseSubmenu();
  void Activate(int row);
  MenuWindow* Root();
  int RowOf(const MenuItem* item) const;
  int ShownRowAt(Point local) const;
  // A row's rectangle in this window, empty when it is scrolled out of view.
  Rect RowRect(int row) const;
  int FirstRow() const;

  PopupMenu* menu_;
  MenuItem& level_;
  MenuWindow* parentWindow_;
  MenuWindow* submenu_ = nullptr;
  std::vector<Row> rows_;
  int selected_ = -1;
  bool scrolls_ = false;
  int first_ = 0;         // the first row shown while scrolling
  int scrollDir_ = 0;     // the arrow the mouse rests on: -1 up, 1 down, 0 none
  Timer* scrollTimer_ = nullptr;
};

}  // namespace gui
