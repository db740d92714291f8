// A font as the designs name it: a family, the character (em) height in pixels, bold.
#pragma once

#include <string>

namespace gui {

struct Font {
  std::string family = "Segoe UI";
  int pixelHeight = 12;
  bool bold = false;
};

inline bool operator==(const Font& a, const Font& b) {
  return a.family == b.family && a.pixelHeight == b.pixelHeight && a.bold == b.bold;
}
inline bool operator!=(const Font& a, const Font& b) { return !(a == b); }

}  // namespace gui
