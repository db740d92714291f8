// List box: items in rows (and columns), single selection, optional owner drawing.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/gui/Control.h"

namespace gui {

class ListBox : public Control {
 public:
  explicit ListBox(Control* parent);

  std::vector<std::string>& Items() { return items_; }
  // Call after changing Items() so the list repaints and keeps its selection in range.
  void ItemsChanged();
  int ItemIndex() const { return itemIndex_; }
  void SetItemIndex(int index);
  int ItemHeight() const { return itemHeight_; }
  void SetItemHeight(int h) { itemHeight_ = h > 0 ? h : 1; Invalidate(); }
  // The number of columns shown side by side, each an equal share of the inner width;
  // items flow top to bottom, then into the next column. 0 is a single plain list.
  void SetColumns(int columns) { columns_ = columns < 0 ? 0 : columns; Invalidate(); }
  int Columns() const { return columns_; }
  int TopIndex() const { return topIndex_; }
  void SetTopIndex(int index);
  // The item under a point of the control, or -1.
  int ItemAtPos(Point p) const;
  Rect ItemRect(int index) const;

  // Owner drawing: draws item `index` in `rect`.
  std::function<void(ListBox&, Canvas&, int index, const Rect& rect, bool selected)> OnDrawItem;

  bool CanFocus() const override { return true; }
  bool WantsKey(Key key, ShiftState) const override;
  void KeyDown(Key& key, ShiftState shift) override;
  void MouseDown(MouseButton button, ShiftState shift, int x, int y) override;
  bool MouseWheel(ShiftState shift, int delta, Point local) override;
  void Paint(Canvas& canvas) override;

 private:
  int RowsPerColumn() const;
  int VisibleCount() const;
  void EnsureVisible(int index);

  std::vector<std::string> items_;
  int itemIndex_ = -1;
  int itemHeight_ = 16;
  int columns_ = 0;
  int topIndex_ = 0;
};

}  // namespace gui
