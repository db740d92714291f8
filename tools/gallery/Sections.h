// The gallery's sections. Each group of controls has a function that lists its sections;
// AllSections joins them in the order they appear.
#pragma once

#include <vector>

#include "tools/gallery/GalleryForm.h"

namespace gallery {

// The toolkit's own controls (platform/gui).
std::vector<Section> ToolkitSections();

std::vector<Section> AllSections();

}  // namespace gallery
