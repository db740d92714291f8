// The gallery: one editor-sized form that shows every control of the toolkit in the active
// skin, one titled section each. New controls join by adding a section (see Sections.h).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/gui/Form.h"
#include "platform/gui/Menu.h"

namespace gallery {

class GalleryForm;

// One box of the gallery: a title and the controls `build` puts into `area`
// (coordinates inside the area, which is `width` x `height`).
struct Section {
  std::string title;
  int width = 0;
  int height = 0;
  std::function<void(GalleryForm& form, gui::Control& area)> build;
};

class GalleryForm : public gui::Form {
 public:
  // Lays the sections out in columns, top to bottom.
  explicit GalleryForm(const std::vector<Section>& sections);

  // A menu that lives as long as the form; M may be a derived menu class.
  template <class M = gui::PopupMenu>
  M& NewMenu(gui::Control* owner) {
    auto menu = std::make_unique<M>(owner ? owner : this);
    M& kept = *menu;
    menus_.push_back(std::move(menu));
    return kept;
  }
  // The menu shown open in screenshots (the first one a section marked), or null.
  gui::PopupMenu* ShowcaseMenu() const { return showcase_; }
  void SetShowcaseMenu(gui::PopupMenu& menu, gui::Control& anchor);
  gui::Control* ShowcaseAnchor() const { return showcaseAnchor_; }

  // Further menus that get a picture of their own: `anchor` is clicked to open the menu and
  // the submenu with caption `submenu` (the first one when empty) is opened too.
  struct MenuShot {
    std::string name;
    gui::Control* anchor;
    std::string submenu;
  };
  void AddMenuShot(const std::string& name, gui::Control& anchor, const std::string& submenu = "") {
    menuShots_.push_back({name, &anchor, submenu});
  }
  const std::vector<MenuShot>& MenuShots() const { return menuShots_; }

  // What the status line at the bottom says (handlers report what they did).
  void Report(const std::string& text);

 private:
  std::vector<std::unique_ptr<gui::PopupMenu>> menus_;
  gui::PopupMenu* showcase_ = nullptr;
  gui::Control* showcaseAnchor_ = nullptr;
  std::vector<MenuShot> menuShots_;
  gui::Control* status_ = nullptr;
};

}  // namespace gallery
