/*
 * Shows one level of a PopupMenu's item tree as a popup form. Layout turns the visible items into
 * rows with rectangles in content space and fitted captions, and sizes the window; PlaceBeside and
 * SetShownHeight then fit it to the work area, switching to scrolling with arrow strips when the
 * rows do not fit. Submenus open as child windows linked through parentWindow_ and submenu_; a
 * closing window closes its submenu, and the root reports to the PopupMenu. The mouse, wheel and
 * key handlers move selected_, scroll first_, open submenus, and Activate closes the whole chain
 * before running an item's OnClick.
 */
#include "platform/gui/MenuWindow.h"

#include <algorithm>

#include "platform/gui/App.h"
#include "platform/gui/Placement.h"
#include "platform/gui/Style.h"
#include "platform/gui/TextFit.h"
#include "platform/gui/Timer.h"

namespace gui {

namespace {
constexpr int kCheckColumn = 24;
constexpr int kArrowColumn = 18;
constexpr int kTextPad = 8;
constexpr int kSeparatorHeight = 7;
constexpr int kMinWidth = 96;
constexpr int kFrame = 2;
// Captions are cut at this width, or at half the work area's when that is less: a scale
// library may hold names thousands of characters long.
constexpr int kMaxCaptionWidth = 400;
constexpr int kScrollArrowHeight = 16;
constexpr unsigned kScrollIntervalMs = 50;  // while the mouse rests on an arrow
constexpr int kWheelRows = 3;               // per notch

Font ItemFont(const MenuItem& item) { return Font{"Segoe UI", 12, item.bold}; }
int ItemHeight(const MenuItem& item) {
  // Example: a line height of 15 gives 21, while a line height of 12 still gives 20.
  return item.separator ? kSeparatorHeight : std::max(20, LineHeight(ItemFont(item)) + 6);
}
}  // namespace

MenuWindow::MenuWindow(PopupMenu& menu, MenuItem& level, Form* owner, MenuWindow* parentWindow)
    : Form(FormKind::Popup, owner), menu_(&menu), level_(level), parentWindow_(parentWindow) {
  SetFreeOnClose(true);
  SetColor(GetStyleExtraColor(sxMenuBackground));
  scrollTimer_ = new Timer(this);
  scrollTimer_->SetEnabled(false);
  scrollTimer_->SetInterval(kScrollIntervalMs);
  // Started by MouseMove while the mouse rests on an arrow; each tick moves one row in that
  // direction.
  scrollTimer_->OnTimer = [this](Timer&) { ScrollStep(scrollDir_); };
  // Runs here so that Width and ContentHeight are known before the window is placed.
  Layout();
}

MenuWindow::~MenuWindow() = default;

void MenuWindow::Layout() {
  rows_.clear();
  const Rect area = WorkArea();
  // Example: a work area 600 wide limits captions to 300; one 1000 wide limits them to 400.
  const int captionLimit = std::max(1, std::min(kMaxCaptionWidth, area.Width() / 2));
  int y = 0;
  int textWidth = 0;
  bool anySubmenu = false;
  // Separators never lead, trail or stand next to each other, whatever is hidden between.
  std::vector<MenuItem*> shown;
  for (auto& item : level_.Items()) {
    if (!item->visible) continue;
    // Example: visible items [-, A, -, -, B, -] become [A, -, B] once the trailing separator is
    // also dropped below.
    if (item->separator && (shown.empty() || shown.back()->separator)) continue;
    shown.push_back(item.get());
  }
  while (!shown.empty() && shown.back()->separator) shown.pop_back();
  for (MenuItem* item : shown) {
    const int h = ItemHeight(*item);
    std::string caption = item->separator ? std::string() : FitText(ItemFont(*item), item->caption, captionLimit);
    if (!item->separator) textWidth = std::max(textWidth, MeasureText(ItemFont(*item), caption).width);
    // The right edge stays 0 until the width is known.
    rows_.push_back({item, Rect{kFrame, y, 0, y + h}, std::move(caption)});
    y += h;
    anySubmenu = anySubmenu || item->IsSubmenu();
  }
  const int minimum = std::max(kMinWidth, parentWindow_ ? 0 : menu_->MinimumWidth);
  // Example: text 100 wide with no submenus and MinimumWidth 0 gives max(96, 24+100+16+0+4) = 144.
  const int width = std::max(minimum, kCheckColumn + textWidth + kTextPad * 2 +
                                          (anySubmenu ? kArrowColumn : 0) + 2 * kFrame);
  for (auto& row : rows_) row.rect.right = width - kFrame;
  AlignNumbers(textWidth);
  // An empty level still gets a small framed window.
  SetBounds(Left(), Top(), width, std::max(y + 2 * kFrame, 2 * kFrame + 4));
  // The height is capped at the work area; SetShownHeight then decides whether the rows scroll.
  SetShownHeight(std::min(Height(), std::max(area.Height(), 1)));
}

// A level whose captions are all whole numbers ("-2", "-1", "0") shows them right-aligned, so
// that their digits stand in columns and a minus sign sits left of them.
void MenuWindow::AlignNumbers(int textWidth) {
  auto isNumber = [](const std::string& s) {
    const std::size_t first = !s.empty() && s[0] == '-' ? 1 : 0;
    // A lone "-" or an empty caption is not a number.
    if (first == s.size()) return false;
    for (std::size_t i = first; i < s.size(); ++i)
      if (s[i] < '0' || s[i] > '9') return false;
    return true;
  };
  bool numbers = false;
  for (const Row& row : rows_) {
    if (row.item->separator) continue;
    // A single caption that is not a number leaves the whole level left-aligned.
    if (!isNumber(row.caption)) return;
    numbers = true;
  }
  if (!numbers) return;
  for (Row& row : rows_)
    if (!row.item->separator) row.indent = textWidth - MeasureText(ItemFont(*row.item), row.caption).width;
}

// Rows are stacked from 0, so the last row's bottom is the total height.
int MenuWindow::ContentHeight() const { return rows_.empty() ? 0 : rows_.back().rect.bottom; }

void MenuWindow::SetShownHeight(int height) {
  scrolls_ = ContentHeight() + 2 * kFrame > height;
  if (scrolls_) {
    // Room for both arrows and at least one row.
    int tallest = 0;
    for (const Row& row : rows_) tallest = std::max(tallest, row.rect.Height());
    // Example: with a tallest row of 21, the window is at least 2*(2+16)+21 = 57 high.
    height = std::max(height, 2 * (kFrame + kScrollArrowHeight) + tallest);
  }
  SetBounds(Left(), Top(), Width(), height);
  // The view returns to the top and the timer stops, because the old first_ may not fit the new
  // height.
  first_ = 0;
  scrollDir_ = 0;
  scrollTimer_->SetEnabled(false);
  Invalidate();
}

void MenuWindow::PlaceAt(int x, int y) { PlaceBeside({x, y}, {x, y}); }

void MenuWindow::PlaceBeside(Point at, Point before) {
  const Rect area = WorkArea();
  const int natural = ContentHeight() + 2 * kFrame;
  // The natural height is capped at the work area, with the same small minimum that Layout uses.
  const Size size{Width(), std::max(std::min(natural, area.Height()), 2 * kFrame + 4)};
  const Rect r = PlacePopup(size, at, before, area);
  SetBounds(r.left, r.top, r.Width(), Height());
  // PlacePopup may squeeze the window between at and before; a changed height can then turn
  // scrolling on.
  if (r.Height() != Height()) SetShownHeight(r.Height());
}

Rect MenuWindow::ScrollUpRect() const {
  return scrolls_ ? Rect{kFrame, kFrame, Width() - kFrame, kFrame + kScrollArrowHeight} : Rect{};
}

Rect MenuWindow::ScrollDownRect() const {
  return scrolls_ ? Rect{kFrame, Height() - kFrame - kScrollArrowHeight, Width() - kFrame, Height() - kFrame}
                  : Rect{};
}

int MenuWindow::ViewTop() const { return kFrame + (scrolls_ ? kScrollArrowHeight : 0); }
int MenuWindow::ViewBottom() const { return Height() - kFrame - (scrolls_ ? kScrollArrowHeight : 0); }

int MenuWindow::RowOffset() const {
  // Shifts the content so that the top of rows_[first_] lands at ViewTop; without scrolling the
  // rows are shifted by kFrame only.
  const int first = scrolls_ && first_ < int(rows_.size()) ? rows_[first_].rect.top : 0;
  return ViewTop() - first;
}

void MenuWindow::ScrollTo(int firstRow) {
  if (!scrolls_) return;
  // The last first row: from it on, every row fits.
  int last = int(rows_.size()) - 1;
  while (last > 0 && ContentHeight() - rows_[last - 1].rect.top <= ViewBottom() - ViewTop()) --last;
  firstRow = std::clamp(firstRow, 0, std::max(last, 0));
  if (firstRow == first_) return;
  // The open submenu is placed beside its row, which is about to move.
  CloseSubmenu();
  first_ = firstRow;
  Invalidate();
}

void MenuWindow::ScrollIntoView(int row) {
  if (!scrolls_ || row < 0 || row >= int(rows_.size())) return;
  if (row < first_) {
    ScrollTo(row);
    return;
  }
  int first = first_;
  while (first < row && rows_[row].rect.bottom - rows_[first].rect.top > ViewBottom() - ViewTop()) ++first;
  ScrollTo(first);
}

void MenuWindow::ScrollStep(int rows) {
  if (rows == 0) return;
  const int before = first_;
  ScrollTo(first_ + rows);
  // When nothing moved the end was reached, so the arrow's timer stops.
  if (first_ == before) scrollTimer_->SetEnabled(false);  // at the end: nothing more to do
}

MenuWindow* MenuWindow::Root() {
  MenuWindow* w = this;
  while (w->parentWindow_) w = w->parentWindow_;
  return w;
}

// Closing the root closes every submenu through Closed.
void MenuWindow::Dismiss() { Root()->Close(ModalResult::Cancel); }

void MenuWindow::Closed() {
  scrollTimer_->SetEnabled(false);
  // Submenus close first, so closing a level never leaves a deeper level open.
  if (submenu_) CloseSubmenu();
  if (parentWindow_ && parentWindow_->submenu_ == this) parentWindow_->submenu_ = nullptr;
  if (!parentWindow_ && menu_) {
    PopupMenu* menu = menu_;
    // Any window still linked loses its menu, so a later OpenSubmenu on it does nothing.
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

Rect MenuWindow::RowRect(int row) const {
  // Rows above first_ are out of view.
  if (row < 0 || row >= int(rows_.size()) || (scrolls_ && row < first_)) return {};
  const Rect r = rows_[row].rect.Offset(0, RowOffset());
  // A row that does not end above the view's bottom counts as hidden, even when it is partly
  // visible.
  return r.bottom <= ViewBottom() ? r : Rect{};
}

int MenuWindow::FirstRow() const { return scrolls_ ? first_ : 0; }

Rect MenuWindow::ItemRect(const MenuItem* item) const { return RowRect(RowOf(item)); }

std::string MenuWindow::ShownCaption(const MenuItem* item) const {
  const int row = RowOf(item);
  return row < 0 ? std::string() : rows_[row].caption;
}

int MenuWindow::ShownRowAt(Point local) const {
  // Only the rows shown: a menu may hold thousands.
  for (int row = FirstRow(); row < int(rows_.size()); ++row) {
    const Rect r = RowRect(row);
    // Shown rows run in an unbroken sequence, so the first hidden one ends the search.
    if (r.Empty()) break;
    if (r.Contains(local)) return row;
  }
  return -1;
}

MenuItem* MenuWindow::ItemAt(Point local) const {
  const int row = ShownRowAt(local);
  return row < 0 ? nullptr : rows_[row].item;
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
    // With nothing selected, a step forward starts at the first row and a step back at the last;
    // otherwise it wraps: with 5 rows, row 4 plus 1 gives 0.
    row = row < 0 ? (step > 0 ? 0 : n - 1) : (row + step + n) % n;
    // At most n tries, so a level with no selectable row keeps its selection.
    if (rows_[row].item->Selectable()) {
      Select(row);
      ScrollIntoView(row);
      return;
    }
  }
}

void MenuWindow::OpenSubmenu(int row, bool selectFirst) {
  MenuItem* item = rows_[row].item;
  // That submenu is already open: it is kept, and only gets a first selection when one was asked
  // for.
  if (submenu_ && &submenu_->level_ == item) {
    if (selectFirst && submenu_->selected_ < 0) submenu_->MoveSelection(1);
    return;
  }
  CloseSubmenu();
  // Any other submenu is closed first; a row that is disabled or not a submenu does nothing more.
  if (!menu_ || !item->Selectable() || !item->IsSubmenu()) return;
  Select(row);
  auto* window = new MenuWindow(*menu_, *item, this, this);
  submenu_ = window;
  // Beside its row; where there is no room on the right, on the left of this window.
  const Point origin = ScreenOrigin();
  const Rect r = RowRect(row);
  // at is this window's right edge at the row's top and before is its left edge at the row's
  // bottom, both offset by the frame, so the submenu's rows line up with this row or it flips to
  // the left.
  window->PlaceBeside({origin.x + Width() - kFrame, origin.y + r.top - kFrame},
                      {origin.x + kFrame, origin.y + r.bottom + kFrame});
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
  // The handler is copied and the chain closed before it runs, so OnClosed fires before OnClick,
  // as Menu.h states.
  auto handler = item->OnClick;
  Root()->Close(ModalResult::OK);
  if (handler) handler(*item);
}

void MenuWindow::MouseDown(MouseButton, ShiftState, int x, int y) {
  if (ScrollUpRect().Contains({x, y}) || ScrollDownRect().Contains({x, y})) {
    // A press on an arrow scrolls one row at once, without waiting for the timer.
    ScrollStep(ScrollUpRect().Contains({x, y}) ? -1 : 1);
    return;
  }
  const int row = ShownRowAt({x, y});
  // A press opens a submenu; a plain item is only activated on release, in MouseUp.
  if (row >= 0 && rows_[row].item->IsSubmenu()) OpenSubmenu(row, false);
}

void MenuWindow::MouseMove(ShiftState, int x, int y) {
  // Resting on an arrow scrolls, as platform menus do.
  const int dir = ScrollUpRect().Contains({x, y}) ? -1 : ScrollDownRect().Contains({x, y}) ? 1 : 0;
  // The timer is switched only when the direction changes, so moving along an arrow does not
  // restart it.
  if (dir != scrollDir_) {
    scrollDir_ = dir;
    scrollTimer_->SetEnabled(dir != 0);
  }
  if (dir != 0) return;
  const int row = ShownRowAt({x, y});
  if (row < 0) return;
  // Hovering a separator or a disabled item clears the highlight.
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
  const int row = ShownRowAt({x, y});
  if (row >= 0 && !rows_[row].item->IsSubmenu()) Activate(row);
}

void MenuWindow::MouseLeave() {
  scrollDir_ = 0;
  scrollTimer_->SetEnabled(false);
  // While a submenu is open, its row stays highlighted.
  if (!submenu_) Select(-1);
}

bool MenuWindow::MouseWheel(ShiftState, int delta, Point) {
  if (!scrolls_ || delta == 0) return true;
  // Example: a delta of 240 gives 2 notches and scrolls up 6 rows; a delta of 60 still counts as
  // one notch.
  const int notches = delta / 120 != 0 ? delta / 120 : (delta > 0 ? 1 : -1);
  ScrollStep(-notches * kWheelRows);
  return true;
}

void MenuWindow::KeyDown(Key& key, ShiftState) {
  switch (key) {
    case Key::Down: MoveSelection(1); break;
    case Key::Up: MoveSelection(-1); break;
    case Key::Home:
      // Clearing the selection makes MoveSelection start from the first selectable row (End: from
      // the last).
      selected_ = -1;
      MoveSelection(1);
      break;
    case Key::End:
      selected_ = -1;
      MoveSelection(-1);
      break;
    case Key::Enter:
    case Key::Space: Activate(selected_); break;
    case Key::Right:
      if (Selected() && Selected()->IsSubmenu()) OpenSubmenu(selected_, true);
      break;
    case Key::Left:
      // Left closes a submenu only; a root level ignores it.
      if (parentWindow_) Close(ModalResult::Cancel);
      break;
    case Key::Escape:
      if (parentWindow_)
        Close(ModalResult::Cancel);
      else
        Dismiss();
      break;
    // Unhandled keys are left for others; handled keys are consumed below.
    default: return;
  }
  key = Key::None;
}

void MenuWindow::Paint(Canvas& canvas) {
  canvas.FillRect(ClientRect(), GetColor());
  canvas.FrameRect(ClientRect(), GetStyleColor(scBorder));
  // The clip keeps rows from drawing over the arrow strips.
  canvas.PushClip({0, ViewTop(), Width(), ViewBottom()});
  for (int i = FirstRow(); i < int(rows_.size()); ++i) {
    const MenuItem& item = *rows_[i].item;
    const Rect r = RowRect(i);
    if (r.Empty()) break;
    if (item.separator) {
      const int y = r.top + r.Height() / 2;
      canvas.FillRect({r.left + kCheckColumn, y, r.right - 4, y + 1}, GetStyleExtraColor(sxMenuSeparator));
      continue;
    }
    // A disabled row is never highlighted, even when it is selected.
    const bool hot = i == selected_ && item.enabled;
    if (hot) canvas.FillRect(r.Inflate(-1), GetStyleExtraColor(sxSelection));
    const Color text = !item.enabled ? GetStyleFontColor(sfMenuItemTextDisabled)
                       : hot         ? GetStyleFontColor(sfMenuItemTextHot)
                                     : GetStyleFontColor(sfMenuItemTextNormal);
    if (item.checked) {
      const int cx = r.left + kCheckColumn / 2, cy = r.top + r.Height() / 2;
      // Two strokes drawn twice, one pixel apart, make a thicker check mark.
      for (int t = 0; t < 2; ++t) {
        canvas.Line(cx - 4, cy + t - 1, cx - 2, cy + t + 1, text);
        canvas.Line(cx - 2, cy + t + 1, cx + 3, cy + t - 4, text);
      }
    }
    // Layout reserves the arrow column only when the level has submenus.
    const int textRight = r.right - (item.IsSubmenu() ? kArrowColumn : kTextPad);
    canvas.DrawTextInRect(ItemFont(item), text,
                          {r.left + kCheckColumn + kTextPad + rows_[i].indent, r.top, textRight, r.bottom},
                          rows_[i].caption, HAlign::Left, VAlign::Center);
    if (item.IsSubmenu()) {
      const int ax = r.right - kArrowColumn / 2 - 2, ay = r.top + r.Height() / 2;
      // Four columns, each one pixel shorter at both ends, form a right-pointing triangle.
      for (int k = 0; k < 4; ++k) canvas.FillRect({ax + k, ay - 3 + k, ax + k + 1, ay + 4 - k}, text);
    }
  }
  canvas.PopClip();
  if (!scrolls_) return;
  // The arrows: dimmed where there is nothing more that way.
  const int last = int(rows_.size()) - 1;
  // Down counts as active while the last row is still out of view.
  const bool more[2] = {first_ > 0, last >= 0 && RowRect(last).Empty()};
  const Rect arrows[2] = {ScrollUpRect(), ScrollDownRect()};
  for (int k = 0; k < 2; ++k) {
    const Color c = GetStyleFontColor(more[k] ? sfMenuItemTextNormal : sfMenuItemTextDisabled);
    const int cx = (arrows[k].left + arrows[k].right) / 2, cy = (arrows[k].top + arrows[k].bottom) / 2;
    for (int d = 0; d < 5; ++d) {
      const int y = k == 0 ? cy - 2 + d : cy + 2 - d;  // up: point on top; down: point below
      canvas.FillRect({cx - d, y, cx + d + 1, y + 1}, c);
    }
  }
}

}  // namespace gui
