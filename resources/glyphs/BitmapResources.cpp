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

// "EditorBackground": 16 x 16 dark greys in a woven pattern of 4 x 4 cells, each shaded
// across its own direction, so the tile repeats without seams.
gui::Image EditorBackgroundTile() {
  gui::Image image(16, 16);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const bool across = ((x / 4) + (y / 4)) % 2 == 0;
      const int step = across ? x % 4 : y % 4;
      static constexpr int kProfile[4] = {22, 38, 46, 32};  // a rounded thread, dark at its edges
      const int grey = kProfile[step];
      image.Set(x, y, gui::Rgb(grey, grey, grey));
    }
  }
  return image;
}

}  // namespace

bool LoadBitmapResource(const std::string& name, gui::Image& image) {
  if (name == "EditorBackground") {
    image = EditorBackgroundTile();
    return true;
  }
  for (const Resource& r : kResources) {
    if (name != r.name) continue;
    image = gui::Image(r.width, r.height);
    for (int y = 0; y < r.height; ++y)
      for (int x = 0; x < r.width; ++x) image.Set(x, y, r.rows[y][x] == '#' ? gui::kBlack : kBitmapMaskColor);
    return true;
  }
  return false;
}
