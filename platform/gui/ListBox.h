// List box: items in rows (and columns), single selection, optional owner drawing.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/gui/Control.h"
#include "platform/gui/ScrollBar.h"

namespace gui {

class ListBox : public Control {
 public:
  explicit ListBox(Control* parent);

  std::vector<std::string>& Items() { return items_; }
  // Call after changing Items() so the list repaints and keeps its selection in range (and
  // in view).
  void ItemsChanged();
  int ItemIndex() const { return itemIndex_; }
  // Selects an item and scrolls it fully into view.
  void SetItemIndex(int index);
  int ItemHeight() const { return itemHeight_; }
  void SetItemHeight(int h) { itemHeight_ = h > 0 ? h : 1; Invalidate(); }
  // The number of columns shown side by side, each an equal share of the inner width;
  // items flow top to bottom, then into the next column. 0 is a single plain list. Only
  // these whole columns are shown: when the items need more, a horizontal scroll bar at the
  // bottom shows and moves the columns (and the rows make room for it).
  void SetColumns(int columns) { columns_ = columns < 0 ? 0 : columns; Invalidate(); }
  int Columns() const { return columns_; }
  int TopIndex() const;
  void SetTopIndex(int index);
  // The item under a point of the control, or -1.
  int ItemAtPos(Point p) const;
  // Where an item is drawn; empty when it is scrolled out of view.
  Rect ItemRect(int index) const;
  // Rows in each column, as many as fit whole above the scroll bar (when it shows).
  int RowsPerColumn() const;
  // Whether the items need more columns than are shown.
  bool ScrollBarVisible() const;
  // The scroll bar's place in the control (empty when it is not shown).
  Rect ScrollBarRect() const;

  // Owner drawing: draws item `index` in `rect`.
  std::function<void(ListBox&, Canvas&, int index, const Rect& rect, bool selected)> OnDrawItem;

  bool CanFocus() const override { return true; }
  bool WantsKey(Key key, ShiftState) const override;
  void KeyDown(Key& key, ShiftState shift) override;
  void MouseDown(MouseButton button, ShiftState shift, int x, int y) override;
  void MouseMove(ShiftState shift, int x, int y) override;
  void MouseUp(MouseButton button, ShiftState shift, int x, int y) override;
  void DblClick() override;
  void Click() override;
  void ContextPopup(Point local) override;
  bool MouseWheel(ShiftState shift, int delta, Point local) override;
  void Paint(Canvas& canvas) override;
  void Resize() override;

 private:
  int VisibleCount() const;
  int ColumnWidth() const;
  // Columns mode: the first column shown and the largest it may be.
  int FirstColumn() const;
  int MaxFirstColumn() const;
  void SetFirstColumn(int column);
  void EnsureVisible(int index);
  // The scroll bar placed and ranged for the current items and size.
  void UpdateScrollBar() const;

  std::vector<std::string> items_;
  int itemIndex_ = -1;
  int itemHeight_ = 16;
  int columns_ = 0;
  int topIndex_ = 0;     // single list: the first row shown
  int firstColumn_ = 0;  // columns: the first column shown (clamped when read)
  bool pressOnScrollBar_ = false;  // the last press went to the scroll bar, not to the items
  mutable HorizontalScrollBar scrollBar_;
};

}  // namespace gui
