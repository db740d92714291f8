#include "resources/glyphs/BitmapResources.h"

#include <cstring>

namespace {

// "menu16": 16 x 16, three black bars 12 x 2 on the mask colour. '#' black, '.' mask.
const char* const kMenu16[] = {
    "................",
    "................",
    "................",
    "..############..",
    "..############..",
    "................",
    "................",
    "..############..",
    "..############..",
    "................",
    "................",
    "..############..",
    "..############..",
    "................",
    "................",
    "................",
};

struct Resource {
  const char* name;
  const char* const* rows;
  int width, height;
};

const Resource kResources[] = {
    {"menu16", kMenu16, 16, 16},
};

}  // namespace

bool LoadBitmapResource(const std::string& name, gui::Image& image) {
  for (const Resource& r : kResources) {
    if (name != r.name) continue;
    image = gui::Image(r.width, r.height);
    for (int y = 0; y < r.height; ++y)
      for (int x = 0; x < r.width; ++x) image.Set(x, y, r.rows[y][x] == '#' ? gui::kBlack : kBitmapMaskColor);
    return true;
  }
  return false;
}
