/*
 * Builds menus as a tree of MenuItem nodes, each owning its children through unique_ptr and
 * recording its parent, and lets a PopupMenu show its root item in a MenuWindow. The PopupMenu
 * keeps a pointer to the open root window and learns that the window closed through WindowClosed,
 * which fires OnClosed. life_ is a token whose weak copy tells PopupBeside whether the menu was
 * destroyed while OnPopup ran.
 */
#include "platform/gui/Menu.h"

#include <algorithm>

#include "platform/gui/Events.h"
#include "platform/gui/Form.h"
#include "platform/gui/MenuWindow.h"

namespace gui {

MenuItem* MenuItem::Add(const std::string& text, int itemTag, std::function<void(MenuItem&)> onClick) {
  auto item = std::make_unique<MenuItem>();
  item->caption = text;
  item->tag = itemTag;
  item->OnClick = std::move(onClick);
  item->parent_ = this;
  // Children keep the order they were added in, which is the order they are laid out in.
  items_.push_back(std::move(item));
  return items_.back().get();
}

MenuItem* MenuItem::AddSeparator(int itemTag) {
  MenuItem* item = Add("-", itemTag);
  item->separator = true;
  return item;
}

MenuItem* MenuItem::AddSubmenu(const std::string& text, int itemTag) {
  MenuItem* item = Add(text, itemTag);
  item->submenu = true;
  return item;
}

// Erasing the unique_ptr frees the item and its whole subtree; a pointer that is not a direct
// child leaves the list unchanged.
void MenuItem::Remove(MenuItem* item) {
  items_.erase(std::remove_if(items_.begin(), items_.end(),
                              [item](const std::unique_ptr<MenuItem>& p) { return p.get() == item; }),
               items_.end());
}

void MenuItem::Clear() { items_.clear(); }

// Depth first: an item is checked before its own children, and the first match in that order wins.
MenuItem* MenuItem::FindByCaption(const std::string& text) {
  for (auto& item : items_) {
    if (item->caption == text) return item.get();
    if (MenuItem* found = item->FindByCaption(text)) return found;
  }
  return nullptr;
}

void MenuItem::Click() { FireEvent(OnClick, *this); }

PopupMenu::PopupMenu(Control* owner) : owner_(owner) {}

PopupMenu::~PopupMenu() {
  // Expiring the token first makes a PopupBeside still inside OnPopup stop before it touches this
  // object.
  life_.reset();
  if (!window_) return;
  MenuWindow* root = window_;
  // Cleared before Dismiss, so a WindowClosed from this window finds no match and fires no
  // OnClosed.
  window_ = nullptr;
  root->Dismiss();
}

void PopupMenu::Popup(int screenX, int screenY) { PopupBeside({screenX, screenY}, {screenX, screenY}); }

void PopupMenu::PopupBeside(Point at, Point before) {
  const std::weak_ptr<int> life = life_;
  CloseMenu();
  FireEvent(OnPopup, *this);
  // OnPopup may have destroyed this menu; nothing here may be used then.
  if (life.expired()) return;
  Form* ownerForm = owner_ ? owner_->GetForm() : nullptr;
  // No parent window, so this window is a root and reports its closing back here.
  auto* window = new MenuWindow(*this, root_, ownerForm, nullptr);
  window_ = window;
  window->PlaceBeside(at, before);
  window->Show();
}

void PopupMenu::CloseMenu() {
  if (window_) window_->Dismiss();
}

void PopupMenu::WindowClosed(MenuWindow* window) {
  // Only the window currently open counts; one that has already been replaced is ignored.
  if (window != window_) return;
  window_ = nullptr;
  FireEvent(OnClosed, *this);
}

}  // namespace gui
