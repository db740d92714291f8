// Popup menus: a tree of items shown in popup windows, driven by mouse and keyboard.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/Control.h"

namespace gui {

class MenuWindow;

class MenuItem {
 public:
  MenuItem() = default;
  MenuItem(const MenuItem&) = delete;
  MenuItem& operator=(const MenuItem&) = delete;

  std::string caption;
  int tag = 0;
  bool checked = false;
  bool enabled = true;
  bool visible = true;
  bool bold = false;
  bool separator = false;
  bool submenu = false;  // shows an arrow and opens its items even while it has none
  std::function<void(MenuItem&)> OnClick;

  MenuItem* Add(const std::string& caption, int tag = 0, std::function<void(MenuItem&)> onClick = {});
  MenuItem* AddSeparator(int tag = -1);
  MenuItem* AddSubmenu(const std::string& caption, int tag = -1);
  // Frees the item and removes it from this item's children.
  void Remove(MenuItem* item);
  void Clear();

  MenuItem* Parent() const { return parent_; }
  const std::vector<std::unique_ptr<MenuItem>>& Items() const { return items_; }
  std::size_t Count() const { return items_.size(); }
  MenuItem* Item(std::size_t i) const { return i < items_.size() ? items_[i].get() : nullptr; }
  bool IsSubmenu() const { return submenu || !items_.empty(); }
  bool Selectable() const { return visible && enabled && !separator; }
  MenuItem* FindByCaption(const std::string& caption);

  // Runs OnClick (the menu has closed by then).
  void Click();

 private:
  MenuItem* parent_ = nullptr;
  std::vector<std::unique_ptr<MenuItem>> items_;
};

class PopupMenu {
 public:
  // owner: the control whose form owns the menu's windows (closing that form closes them).
  explicit PopupMenu(Control* owner = nullptr);
  virtual ~PopupMenu();
  PopupMenu(const PopupMenu&) = delete;
  PopupMenu& operator=(const PopupMenu&) = delete;

  MenuItem& Items() { return root_; }
  Control* Owner() const { return owner_; }
  void SetOwner(Control* owner) { owner_ = owner; }

  // Fires OnPopup, then shows the items with their top-left at the screen point (where
  // there is no room for that, ending there), inside the work area of the owner's monitor.
  virtual void Popup(int screenX, int screenY);
  // The same below and right of `at`, or ending at `before` where that does not fit: a
  // drop-down passes its button's bottom-left and top-right corners, so that it never
  // covers its button.
  void PopupBeside(Point at, Point before);
  void CloseMenu();
  bool IsOpen() const { return window_ != nullptr; }
  MenuWindow* Window() const { return window_; }

  // The top level is at least this wide (a drop-down matches its button); submenus are not.
  int MinimumWidth = 0;

  std::function<void(PopupMenu&)> OnPopup;
  // After the menu closed (chosen or dismissed), before an item's OnClick.
  std::function<void(PopupMenu&)> OnClosed;

 private:
  friend class MenuWindow;
  void WindowClosed(MenuWindow* window);

  MenuItem root_;
  Control* owner_;
  MenuWindow* window_ = nullptr;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace gui
