/*
 * A list of text items shown either as one column that scrolls by rows (columns_ <= 0) or as
 * several columns filled top to bottom that scroll sideways by whole columns with a horizontal
 * bar. Each mode has its own scroll state: topIndex_ for one column, firstColumn_ for several.
 * TopIndex gives the first shown item in either mode. Keys, clicks and the wheel all select
 * through SetItemIndex, which scrolls the item into view and fires OnChange. The scroll bar object
 * is updated from the list's geometry before each press, drag and paint.
 */
#include "platform/gui/ListBox.h"

#include <algorithm>

#include "platform/gui/Events.h"
#include "platform/gui/Style.h"

namespace gui {

namespace {
// Border width, inset on every side of the items area.
constexpr int kFrame = 1;
constexpr int kWheelNotch = 120;
constexpr int kWheelRows = 3;  // rows a single list moves per notch
}

ListBox::ListBox(Control* parent) : Control(parent) { SetBounds(0, 0, 121, 97); }

// Run after items_ changes: a selection past the end is dropped to -1 and topIndex_ is kept within
// 0..n-1.
void ListBox::ItemsChanged() {
  const int n = int(items_.size());
  if (itemIndex_ >= n) itemIndex_ = -1;
  topIndex_ = std::clamp(topIndex_, 0, std::max(0, n - 1));
  if (itemIndex_ >= 0) EnsureVisible(itemIndex_);
  Invalidate();
}

// Decided from the rows that fit without a bar, so the answer does not depend on itself. With
// height 97 and item height 16, 5 rows fit; with 3 columns, the bar shows beyond 15 items.
bool ListBox::ScrollBarVisible() const {
  if (columns_ <= 0) return false;
  const int rowsWithoutBar = std::max(1, (Height() - 2 * kFrame) / itemHeight_);
  return int(items_.size()) > rowsWithoutBar * columns_;
}

Rect ListBox::ScrollBarRect() const {
  if (!ScrollBarVisible()) return {};
  return {kFrame, Height() - kFrame - HorizontalScrollBar::kSize, Width() - kFrame, Height() - kFrame};
}

// Never below 1, so later divisions by it are safe.
int ListBox::RowsPerColumn() const {
  const int bar = ScrollBarVisible() ? HorizontalScrollBar::kSize : 0;
  return std::max(1, (Height() - 2 * kFrame - bar) / itemHeight_);
}

// Whole columns only: a sliver left over at the right edge shows nothing.
int ListBox::VisibleCount() const { return RowsPerColumn() * (columns_ > 0 ? columns_ : 1); }

int ListBox::ColumnWidth() const { return std::max(1, (Width() - 2 * kFrame) / std::max(1, columns_)); }

// Columns needed is a rounded-up division: 23 items at 5 rows need 5 columns; with 3 shown, the
// last first column is 2.
int ListBox::MaxFirstColumn() const {
  const int rows = RowsPerColumn();
  const int columnsNeeded = (int(items_.size()) + rows - 1) / rows;
  return std::max(0, columnsNeeded - columns_);
}

// firstColumn_ can be stale after items or size change, so it is clamped on every read.
int ListBox::FirstColumn() const { return std::clamp(firstColumn_, 0, MaxFirstColumn()); }

void ListBox::SetFirstColumn(int column) {
  column = std::clamp(column, 0, MaxFirstColumn());
  if (column == FirstColumn()) return;
  firstColumn_ = column;
  Invalidate();
}

// In column mode this is the first item of the first shown column: column 2 at 5 rows gives 10.
int ListBox::TopIndex() const { return columns_ > 0 ? FirstColumn() * RowsPerColumn() : topIndex_; }

// Any out-of-range index means no selection. Scrolling happens before the equality check, so
// reselecting the same item still brings it into view. OnChange fires only on a real change.
void ListBox::SetItemIndex(int index) {
  if (index < -1 || index >= int(items_.size())) index = -1;
  if (index >= 0) EnsureVisible(index);
  if (index == itemIndex_) return;
  itemIndex_ = index;
  Invalidate();
  FireEvent(OnChange, *this);
}

// Column mode rounds down to a whole column (index 12 at 5 rows shows column 2). One column is
// clamped so the last page stays full.
void ListBox::SetTopIndex(int index) {
  if (columns_ > 0) {
    SetFirstColumn(std::max(0, index) / RowsPerColumn());
    return;
  }
  index = std::clamp(index, 0, std::max(0, int(items_.size()) - RowsPerColumn()));
  if (index == topIndex_) return;
  topIndex_ = index;
  Invalidate();
}

// Scrolls the least amount: item in column 6 with 3 columns shown from column 2 makes column 4
// first.
void ListBox::EnsureVisible(int index) {
  if (columns_ > 0) {
    const int column = index / RowsPerColumn();
    const int first = FirstColumn();
    if (column < first)
      SetFirstColumn(column);
    else if (column >= first + columns_)
      SetFirstColumn(column - columns_ + 1);
    return;
  }
  if (index < topIndex_) SetTopIndex(index);
  else if (index >= topIndex_ + RowsPerColumn()) SetTopIndex(index - RowsPerColumn() + 1);
}

// Items not shown get an empty rect. One column allows one extra, partly visible row that Paint
// clips; column mode gives only whole cells.
Rect ListBox::ItemRect(int index) const {
  const int top = TopIndex();
  if (index < top || index >= int(items_.size())) return {};
  const int offset = index - top;
  const int rows = RowsPerColumn();
  if (columns_ <= 0) {
    if (offset >= rows + 1) return {};
    return Rect::XYWH(kFrame, kFrame + offset * itemHeight_, Width() - 2 * kFrame, itemHeight_);
  }
  if (offset >= VisibleCount()) return {};
  const int column = offset / rows, row = offset % rows;
  return Rect::XYWH(kFrame + column * ColumnWidth(), kFrame + row * itemHeight_, ColumnWidth(), itemHeight_);
}

// The frame and scroll bar are excluded. Column mode rejects points below the last whole row or in
// the sliver past the last column.
int ListBox::ItemAtPos(Point p) const {
  if (!ClientRect().Inflate(-kFrame).Contains(p) || ScrollBarRect().Contains(p)) return -1;
  const int row = (p.y - kFrame) / itemHeight_;
  int index;
  if (columns_ <= 0) {
    index = topIndex_ + row;
  } else {
    const int rows = RowsPerColumn();
    const int column = (p.x - kFrame) / ColumnWidth();
    if (row >= rows || column >= columns_) return -1;
    index = TopIndex() + column * rows + row;
  }
  return index >= 0 && index < int(items_.size()) ? index : -1;
}

// Left and Right move by a column, so they are taken only in column mode.
bool ListBox::WantsKey(Key key, ShiftState) const {
  return key == Key::Up || key == Key::Down || key == Key::Home || key == Key::End ||
         key == Key::PageUp || key == Key::PageDown || (columns_ > 0 && (key == Key::Left || key == Key::Right));
}

// With no selection, Up and Down both land on item 0. Setting key to None marks it handled.
void ListBox::KeyDown(Key& key, ShiftState) {
  if (items_.empty()) return;
  const int last = int(items_.size()) - 1;
  const int at = itemIndex_;
  int next = at;
  switch (key) {
    case Key::Up: next = at < 0 ? 0 : at - 1; break;
    case Key::Down: next = at + 1; break;
    case Key::Home: next = 0; break;
    case Key::End: next = last; break;
    case Key::PageUp: next = at - RowsPerColumn(); break;
    case Key::PageDown: next = at + RowsPerColumn(); break;
    case Key::Left: next = at - RowsPerColumn(); break;
    case Key::Right: next = at + RowsPerColumn(); break;
    default: return;
  }
  key = Key::None;
  // OnChange can free the list, so Click runs only if the list still exists.
  const LifeToken life = Life();
  SetItemIndex(std::clamp(next, 0, last));
  if (!life.expired()) Control::Click();
}

// Passes the last possible first column and the number of columns shown.
void ListBox::UpdateScrollBar() const {
  scrollBar_.SetBounds(ScrollBarRect());
  scrollBar_.SetRange(MaxFirstColumn(), columns_);
  scrollBar_.SetPosition(FirstColumn());
}

void ListBox::MouseDown(MouseButton button, ShiftState shift, int x, int y) {
  // Remembered so the following clicks, double clicks and release know the press was on the bar; a
  // right press there neither scrolls nor selects.
  pressOnScrollBar_ = ScrollBarRect().Contains({x, y});
  if (pressOnScrollBar_) {
    if (button == MouseButton::Left) {
      UpdateScrollBar();
      if (scrollBar_.Press({x, y})) SetFirstColumn(scrollBar_.Position());
      Invalidate();
    }
  } else if (button == MouseButton::Left || button == MouseButton::Right) {
    const int index = ItemAtPos({x, y});
    if (index >= 0) SetItemIndex(index);
  }
  Control::MouseDown(button, shift, x, y);
}

void ListBox::MouseMove(ShiftState shift, int x, int y) {
  if (scrollBar_.Dragging()) {
    UpdateScrollBar();
    if (scrollBar_.DragTo({x, y})) SetFirstColumn(scrollBar_.Position());
  }
  Control::MouseMove(shift, x, y);
}

void ListBox::MouseUp(MouseButton button, ShiftState shift, int x, int y) {
  if (button == MouseButton::Left && pressOnScrollBar_) {
    scrollBar_.Release();
    Invalidate();
  }
  Control::MouseUp(button, shift, x, y);
}

// A press on the scroll bar only scrolls: it neither clicks nor double-clicks an item.
void ListBox::DblClick() {
  if (!pressOnScrollBar_) Control::DblClick();
}

void ListBox::Click() {
  if (!pressOnScrollBar_) Control::Click();
}

void ListBox::ContextPopup(Point local) {
  if (!ScrollBarRect().Contains(local)) Control::ContextPopup(local);
}

// The base handler gets the wheel first. The delta is truncated to whole notches, so less than 120
// does nothing; a positive delta scrolls back: 240 in one column moves the top up 6 rows.
bool ListBox::MouseWheel(ShiftState shift, int delta, Point local) {
  if (Control::MouseWheel(shift, delta, local)) return true;
  const int notches = delta / kWheelNotch;
  if (columns_ > 0)
    SetFirstColumn(FirstColumn() - notches);
  else
    SetTopIndex(topIndex_ - notches * kWheelRows);
  return true;
}

// The number of rows may have changed, so the selection is scrolled back into view.
void ListBox::Resize() {
  Control::Resize();
  if (itemIndex_ >= 0) EnsureVisible(itemIndex_);
}

void ListBox::Paint(Canvas& canvas) {
  const bool enabled = EnabledInTree();
  canvas.FillRect(ClientRect(), enabled ? GetStyleColor(scListBox) : GetStyleColor(scListBoxDisabled));
  canvas.FrameRect(ClientRect(), GetStyleColor(scBorder));
  const Rect bar = ScrollBarRect();
  Rect itemsArea = ClientRect().Inflate(-kFrame);
  if (!bar.Empty()) itemsArea.bottom = bar.top;
  canvas.PushClip(itemsArea);
  // The loop stops at the first item with no visible cell.
  for (int i = TopIndex(); i < int(items_.size()); ++i) {
    const Rect r = ItemRect(i);
    if (r.Empty()) break;
    const bool selected = i == itemIndex_;
    if (OnDrawItem) {
      // A copy is called so the handler may replace OnDrawItem while it runs; it then draws the
      // whole cell, selection included.
      auto draw = OnDrawItem;
      draw(*this, canvas, i, r, selected);
      continue;
    }
    if (selected) canvas.FillRect(r, GetStyleExtraColor(sxSelection));
    const Color text = selected ? GetStyleFontColor(sfListItemTextSelected) : GetStyleFontColor(sfListItemTextNormal);
    canvas.DrawTextInRect(GetFont(), text, {r.left + 2, r.top, r.right - 2, r.bottom}, items_[i], HAlign::Left,
                          VAlign::Center);
  }
  canvas.PopClip();
  // The bar is painted after the clip is removed, since it lies outside the items area.
  if (!bar.Empty()) {
    UpdateScrollBar();
    scrollBar_.Paint(canvas, enabled);
  }
}

}  // namespace gui
