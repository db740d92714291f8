#include "platform/gui/MenuWindow.h"

#include <algorithm>

#include "platform/gui/App.h"
#include "platform/gui/Style.h"

namespace gui {

namespace {
constexpr int kCheckColumn = 24;
constexpr int kArrowColumn = 18;
constexpr int kTextPad = 8;
constexpr int kSeparatorHeight = 7;
constexpr int kMinWidth = 96;
constexpr int kFrame = 2;

Font ItemFont(const MenuItem& item) { return Font{"Segoe UI", 12, item.bold}; }
int ItemHeight(const MenuItem& item) {
  return item.separator ? kSeparatorHeight : std::max(20, LineHeight(ItemFont(item)) + 6);
}
}  // namespace

MenuWindow::MenuWindow(PopupMenu& menu, MenuItem& level, Form* owner, MenuWindow* parentWindow)
    : Form(FormKind::Popup, owner), menu_(&menu), level_(level), parentWindow_(parentWindow) {
  SetFreeOnClose(true);
  SetColor(GetStyleExtraColor(sxMenuBackground));
  Layout();
}

MenuWindow::~MenuWindow() = default;

void MenuWindow::Layout() {
  rows_.clear();
  int y = kFrame;
  int textWidth = 0;
  bool anySubmenu = false;
  // Separators never lead, trail or stand next to each other, whatever is hidden between.
  std::vector<MenuItem*> shown;
  for (auto& item : level_.Items()) {
    if (!item->visible) continue;
    if (item->separator && (shown.empty() || shown.back()->separator)) continue;
    shown.push_back(item.get());
  }
  while (!shown.empty() && shown.back()->separator) shown.pop_back();
  for (MenuItem* item : shown) {
    const int h = ItemHeight(*item);
    rows_.push_back({item, Rect{kFrame, y, 0, y + h}});
    y += h;
    if (!item->separator) textWidth = std::max(textWidth, MeasureText(ItemFont(*item), item->caption).width);
    anySubmenu = anySubmenu || item->IsSubmenu();
  }
  const int minimum = std::max(kMinWidth, parentWindow_ ? 0 : menu_->MinimumWidth);
  const int width = std::max(minimum, kCheckColumn + textWidth + kTextPad * 2 +
                                          (anySubmenu ? kArrowColumn : 0) + 2 * kFrame);
  for (auto& row : rows_) row.rect.right = width - kFrame;
  SetBounds(Left(), Top(), width, std::max(y + kFrame, 2 * kFrame + 4));
}

void MenuWindow::PlaceAt(int x, int y) {
  Size screen{1 << 15, 1 << 15};
  if (Backend* backend = GetBackend()) screen = backend->ScreenSize();
  if (x + Width() > screen.width) x = std::max(0, screen.width - Width());
  if (y + Height() > screen.height) y = std::max(0, y - Height());
  SetBounds(x, y, Width(), Height());
}

MenuWindow* MenuWindow::Root() {
  MenuWindow* w = this;
  while (w->parentWindow_) w = w->parentWindow_;
  return w;
}

void MenuWindow::Dismiss() { Root()->Close(ModalResult::Cancel); }

void MenuWindow::Closed() {
  if (submenu_) CloseSubmenu();
  if (parentWindow_ && parentWindow_->submenu_ == this) parentWindow_->submenu_ = nullptr;
  if (!parentWindow_ && menu_) {
    PopupMenu* menu = menu_;
    for (MenuWindow* w = this; w; w = w->submenu_) w->menu_ = nullptr;
    menu->WindowClosed(this);
  }
}

MenuItem* MenuWindow::Selected() const {
  return selected_ >= 0 && selected_ < int(rows_.size()) ? rows_[selected_].item : nullptr;
}

int MenuWindow::RowOf(const MenuItem* item) const {
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].item == item) return int(i);
  return -1;
}

Rect MenuWindow::ItemRect(const MenuItem* item) const {
  const int row = RowOf(item);
  return row < 0 ? Rect{} : rows_[row].rect;
}

MenuItem* MenuWindow::ItemAt(Point local) const {
  for (const auto& row : rows_)
    if (row.rect.Contains(local)) return row.item;
  return nullptr;
}

void MenuWindow::Select(int row) {
  if (row == selected_) return;
  selected_ = row;
  Invalidate();
}

void MenuWindow::MoveSelection(int step) {
  const int n = int(rows_.size());
  if (n == 0) return;
  int row = selected_;
  for (int i = 0; i < n; ++i) {
    row = row < 0 ? (step > 0 ? 0 : n - 1) : (row + step + n) % n;
    if (rows_[row].item->Selectable()) {
      Select(row);
      return;
    }
  }
}

void MenuWindow::OpenSubmenu(int row, bool selectFirst) {
  MenuItem* item = rows_[row].item;
  if (submenu_ && &submenu_->level_ == item) {
    if (selectFirst && submenu_->selected_ < 0) submenu_->MoveSelection(1);
    return;
  }
  CloseSubmenu();
  if (!menu_ || !item->Selectable() || !item->IsSubmenu()) return;
  Select(row);
  auto* window = new MenuWindow(*menu_, *item, this, this);
  submenu_ = window;
  const Point origin = ScreenOrigin();
  int x = origin.x + Width() - kFrame;
  Size screen{1 << 15, 1 << 15};
  if (Backend* backend = GetBackend()) screen = backend->ScreenSize();
  if (x + window->Width() > screen.width) x = std::max(0, origin.x - window->Width() + kFrame);
  window->PlaceAt(x, origin.y + rows_[row].rect.top - kFrame);
  window->Show();
  if (selectFirst) window->MoveSelection(1);
}

void MenuWindow::CloseSubmenu() {
  if (!submenu_) return;
  MenuWindow* sub = submenu_;
  submenu_ = nullptr;
  sub->Close(ModalResult::Cancel);
}

void MenuWindow::Activate(int row) {
  if (row < 0 || row >= int(rows_.size())) return;
  MenuItem* item = rows_[row].item;
  if (!item->Selectable()) return;
  if (item->IsSubmenu()) {
    OpenSubmenu(row, true);
    return;
  }
  auto handler = item->OnClick;
  Root()->Close(ModalResult::OK);
  if (handler) handler(*item);
}

void MenuWindow::MouseDown(MouseButton, ShiftState, int x, int y) {
  const int row = RowOf(ItemAt({x, y}));
  if (row >= 0 && rows_[row].item->IsSubmenu()) OpenSubmenu(row, false);
}

void MenuWindow::MouseMove(ShiftState, int x, int y) {
  const int row = RowOf(ItemAt({x, y}));
  if (row < 0) return;
  if (!rows_[row].item->Selectable()) {
    Select(-1);
    return;
  }
  Select(row);
  if (rows_[row].item->IsSubmenu())
    OpenSubmenu(row, false);
  else
    CloseSubmenu();
}

void MenuWindow::MouseUp(MouseButton, ShiftState, int x, int y) {
  const int row = RowOf(ItemAt({x, y}));
  if (row >= 0 && !rows_[row].item->IsSubmenu()) Activate(row);
}

void MenuWindow::MouseLeave() {
  if (!submenu_) Select(-1);
}

void MenuWindow::KeyDown(Key& key, ShiftState) {
  switch (key) {
    case Key::Down: MoveSelection(1); break;
    case Key::Up: MoveSelection(-1); break;
    case Key::Enter:
    case Key::Space: Activate(selected_); break;
    case Key::Right:
      if (Selected() && Selected()->IsSubmenu()) OpenSubmenu(selected_, true);
      break;
    case Key::Left:
      if (parentWindow_) Close(ModalResult::Cancel);
      break;
    case Key::Escape:
      if (parentWindow_)
        Close(ModalResult::Cancel);
      else
        Dismiss();
      break;
    default: return;
  }
  key = Key::None;
}

void MenuWindow::Paint(Canvas& canvas) {
  canvas.FillRect(ClientRect(), GetColor());
  canvas.FrameRect(ClientRect(), GetStyleColor(scBorder));
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const MenuItem& item = *rows_[i].item;
    const Rect r = rows_[i].rect;
    if (item.separator) {
      const int y = r.top + r.Height() / 2;
      canvas.FillRect({r.left + kCheckColumn, y, r.right - 4, y + 1}, GetStyleExtraColor(sxMenuSeparator));
      continue;
    }
    const bool hot = int(i) == selected_ && item.enabled;
    if (hot) canvas.FillRect(r.Inflate(-1), GetStyleExtraColor(sxSelection));
    const Color text = !item.enabled ? GetStyleFontColor(sfMenuItemTextDisabled)
                       : hot         ? GetStyleFontColor(sfMenuItemTextHot)
                                     : GetStyleFontColor(sfMenuItemTextNormal);
    if (item.checked) {
      const int cx = r.left + kCheckColumn / 2, cy = r.top + r.Height() / 2;
      for (int t = 0; t < 2; ++t) {
        canvas.Line(cx - 4, cy + t - 1, cx - 2, cy + t + 1, text);
        canvas.Line(cx - 2, cy + t + 1, cx + 3, cy + t - 4, text);
      }
    }
    // Layout reserves the arrow column only when the level has submenus.
    const int textRight = r.right - (item.IsSubmenu() ? kArrowColumn : kTextPad);
    canvas.DrawTextInRect(ItemFont(item), text, {r.left + kCheckColumn + kTextPad, r.top, textRight, r.bottom},
                          item.caption, HAlign::Left, VAlign::Center);
    if (item.IsSubmenu()) {
      const int ax = r.right - kArrowColumn / 2 - 2, ay = r.top + r.Height() / 2;
      for (int k = 0; k < 4; ++k) canvas.FillRect({ax + k, ay - 3 + k, ax + k + 1, ay + 4 - k}, text);
    }
  }
}

}  // namespace gui
