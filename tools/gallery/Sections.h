// The gallery's sections. Each group of controls has a function that lists its sections;
// AllSections joins them in the order they appear.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/gallery/GalleryForm.h"

namespace gallery {

// The toolkit's own controls (platform/gui).
std::vector<Section> ToolkitSections();
// The maker's controls (common/) and a section whose buttons open the dialogs.
std::vector<Section> MakerSections();

std::vector<Section> AllSections();

// A dialog the gallery can open over its form: from a button in the window, and once per
// skin for the PNGs. `open` returns at once with the dialog showing as the top modal form.
struct DialogDemo {
  std::string name;   // lower case, for file names: "warning", "inputtext", ...
  std::string label;  // the button that opens it
  std::function<void(GalleryForm& form)> open;
};

std::vector<DialogDemo> DialogDemos();

}  // namespace gallery
