// Reads the label a key of the editor's keyboard shows from the window's pixels, the way a
// person reads it: the label's ink is matched against the label font's rendering of every
// note name, so a label that is missing, misplaced in another key or of another text shows.
#pragma once

#include <string>

#include "controls/zrGuiMidiKeys.h"
#include "platform/gui/Font.h"
#include "platform/gui/Image.h"

namespace editor_test {

// The designed label font: Segoe UI bold, 14 points at 96 pixels per inch.
inline const gui::Font kKeyLabelFont{"Segoe UI", 19, true};

struct KeyLabel {
  // The note name shown; "" when the key shows nothing, "?" when its ink is no note name.
  std::string text;
  // Where the text was drawn (its DrawText position), in the keyboard's coordinates.
  gui::Point origin;
};

// window: the editor window's pixels (a rendering or what was presented).
KeyLabel ReadKeyLabel(const gui::Image& window, const TzrGuiMidiKeys& keys, int key);

}  // namespace editor_test
