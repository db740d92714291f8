#include "controls/zrPopupMenu.h"

namespace {

// Parents are visited before their children, so a match deep in the tree re-checks the
// submenus that were unchecked on the way down.
void CheckTree(gui::MenuItem& root, int tag, bool checkParents) {
  for (const auto& child : root.Items()) {
    gui::MenuItem& item = *child;
    if (item.tag == tag) {
      item.checked = true;
      if (checkParents)
        for (gui::MenuItem* up = item.Parent(); up && up->Parent() && up->IsSubmenu(); up = up->Parent())
          up->checked = true;
    } else {
      item.checked = false;
    }
    if (item.IsSubmenu()) CheckTree(item, tag, checkParents);
  }
}

}  // namespace

void TzrPopupMenu::CheckItemByTag(int tag, gui::MenuItem* root, bool checkParents) {
  CheckTree(root ? *root : Items(), tag, checkParents);
}

void TzrPopupMenu::UncheckItems(gui::MenuItem* root) {
  for (const auto& child : (root ? *root : Items()).Items()) child->checked = false;
}
