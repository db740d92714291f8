// Key symbols of X11 as the toolkit's keys and characters. Pure functions, no X headers.
#pragma once

#include "platform/gui/Input.h"

namespace gui {

// The toolkit's key for a key symbol; Key::None for keys it has no code for.
Key KeyFromKeysym(unsigned long keysym);
// The character a key symbol types, or 0 for none (function keys, modifiers, controls).
char32_t CharFromKeysym(unsigned long keysym);
// Our modifier and button state from an X11 state mask (Shift, Control, Mod1, Button1..3).
ShiftState ShiftFromXState(unsigned state);

// Tells a second press apart from a double click, as X11 reports only single presses.
class DoubleClickDetector {
 public:
  static constexpr unsigned long kIntervalMs = 500;
  static constexpr int kSlop = 4;  // pixels the pointer may move between the presses

  // A press of `button` at time `ms` (the server's clock) and a point of window `window`.
  // True when it completes a double click; the press after that starts afresh.
  bool Press(unsigned long window, int button, unsigned long ms, int x, int y);

 private:
  unsigned long window_ = 0;
  int button_ = -1;
  unsigned long time_ = 0;
  int x_ = 0;
  int y_ = 0;
};

}  // namespace gui
