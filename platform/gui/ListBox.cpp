#include "platform/gui/ListBox.h"

#include <algorithm>

#include "platform/gui/Events.h"
#include "platform/gui/Style.h"

namespace gui {

namespace {
constexpr int kFrame = 1;
}

ListBox::ListBox(Control* parent) : Control(parent) { SetBounds(0, 0, 121, 97); }

void ListBox::ItemsChanged() {
  const int n = int(items_.size());
  if (itemIndex_ >= n) itemIndex_ = -1;
  topIndex_ = std::clamp(topIndex_, 0, std::max(0, n - 1));
  Invalidate();
}

int ListBox::RowsPerColumn() const { return std::max(1, (Height() - 2 * kFrame) / itemHeight_); }

int ListBox::VisibleCount() const {
  const int rows = RowsPerColumn();
  if (columns_ <= 0) return rows;
  const int columnWidth = std::max(1, (Width() - 2 * kFrame) / columns_);
  return rows * std::max(1, (Width() - 2 * kFrame + columnWidth - 1) / columnWidth);
}

void ListBox::SetItemIndex(int index) {
  if (index < -1 || index >= int(items_.size())) index = -1;
  if (index == itemIndex_) return;
  itemIndex_ = index;
  if (index >= 0) EnsureVisible(index);
  Invalidate();
  FireEvent(OnChange, *this);
}

void ListBox::SetTopIndex(int index) {
  const int maxTop = std::max(0, int(items_.size()) - (columns_ > 0 ? RowsPerColumn() : VisibleCount()));
  index = std::clamp(index, 0, maxTop);
  if (columns_ > 0) index -= index % RowsPerColumn();
  if (index == topIndex_) return;
  topIndex_ = index;
  Invalidate();
}

void ListBox::EnsureVisible(int index) {
  if (index < topIndex_) SetTopIndex(columns_ > 0 ? index - index % RowsPerColumn() : index);
  else if (index >= topIndex_ + VisibleCount())
    SetTopIndex(columns_ > 0 ? index - index % RowsPerColumn() - VisibleCount() + RowsPerColumn()
                             : index - VisibleCount() + 1);
}

Rect ListBox::ItemRect(int index) const {
  if (index < topIndex_ || index >= int(items_.size())) return {};
  const int offset = index - topIndex_;
  const int rows = RowsPerColumn();
  if (columns_ <= 0) {
    if (offset >= rows + 1) return {};
    return Rect::XYWH(kFrame, kFrame + offset * itemHeight_, Width() - 2 * kFrame, itemHeight_);
  }
  const int columnWidth = std::max(1, (Width() - 2 * kFrame) / columns_);
  const int column = offset / rows, row = offset % rows;
  return Rect::XYWH(kFrame + column * columnWidth, kFrame + row * itemHeight_, columnWidth, itemHeight_);
}

int ListBox::ItemAtPos(Point p) const {
  if (!ClientRect().Inflate(-kFrame).Contains(p)) return -1;
  const int row = (p.y - kFrame) / itemHeight_;
  int index;
  if (columns_ <= 0) {
    index = topIndex_ + row;
  } else {
    const int columnWidth = std::max(1, (Width() - 2 * kFrame) / columns_);
    const int rows = RowsPerColumn();
    if (row >= rows) return -1;
    index = topIndex_ + ((p.x - kFrame) / columnWidth) * rows + row;
  }
  return index >= 0 && index < int(items_.size()) ? index : -1;
}

bool ListBox::WantsKey(Key key, ShiftState) const {
  return key == Key::Up || key == Key::Down || key == Key::Home || key == Key::End ||
         key == Key::PageUp || key == Key::PageDown || (columns_ > 0 && (key == Key::Left || key == Key::Right));
}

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
  const LifeToken life = Life();
  SetItemIndex(std::clamp(next, 0, last));
  if (!life.expired()) Control::Click();
}

void ListBox::MouseDown(MouseButton button, ShiftState shift, int x, int y) {
  if (button == MouseButton::Left || button == MouseButton::Right) {
    const int index = ItemAtPos({x, y});
    if (index >= 0) SetItemIndex(index);
  }
  Control::MouseDown(button, shift, x, y);
}

bool ListBox::MouseWheel(ShiftState shift, int delta, Point local) {
  if (Control::MouseWheel(shift, delta, local)) return true;
  const int notches = delta / 120;
  SetTopIndex(topIndex_ - notches * (columns_ > 0 ? RowsPerColumn() : 3));
  return true;
}

void ListBox::Paint(Canvas& canvas) {
  const bool enabled = EnabledInTree();
  canvas.FillRect(ClientRect(), enabled ? GetStyleColor(scListBox) : GetStyleColor(scListBoxDisabled));
  canvas.FrameRect(ClientRect(), GetStyleColor(scBorder));
  canvas.PushClip(ClientRect().Inflate(-kFrame));
  for (int i = topIndex_; i < int(items_.size()); ++i) {
    const Rect r = ItemRect(i);
    if (r.Empty() || r.left >= Width()) break;
    const bool selected = i == itemIndex_;
    if (OnDrawItem) {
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
}

}  // namespace gui
