// The gallery: one editor-sized form that shows every control of the toolkit in the active
// skin, one titled section each. New controls join by adding a section (see Sections.h).
#pragma once

#include <functional>
#include <memory>
#include <string>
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

  // A menu that lives as long as the form.
  gui::PopupMenu& NewMenu(gui::Control* owner);
  // The menu shown open in screenshots (the first one a section marked), or null.
  gui::PopupMenu* ShowcaseMenu() const { return showcase_; }
  void SetShowcaseMenu(gui::PopupMenu& menu, gui::Control& anchor);
  gui::Control* ShowcaseAnchor() const { return showcaseAnchor_; }

  // What the status line at the bottom says (handlers report what they did).
  void Report(const std::string& text);

 private:
  std::vector<std::unique_ptr<gui::PopupMenu>> menus_;
  gui::PopupMenu* showcase_ = nullptr;
  gui::Control* showcaseAnchor_ = nullptr;
  gui::Control* status_ = nullptr;
};

}  // namespace gallery
