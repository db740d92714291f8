// The popup menu of every menu in the plug-in, with check marks set by item Tag.
#pragma once

#include "platform/gui/Menu.h"

class TzrPopupMenu : public gui::PopupMenu {
 public:
  explicit TzrPopupMenu(gui::Control* owner = nullptr) : gui::PopupMenu(owner) {}

  // Checks every item of root's tree (the whole menu when root is null) whose tag equals
  // tag and unchecks all others; with checkParents, the submenus above a checked item
  // are checked too.
  void CheckItemByTag(int tag, gui::MenuItem* root = nullptr, bool checkParents = true);
  // Unchecks the direct children of root (the top-level items when root is null).
  void UncheckItems(gui::MenuItem* root = nullptr);
};
