// Mouse buttons, modifier state and key codes as the toolkit delivers them.
#pragma once

namespace gui {

enum class MouseButton { Left, Right, Middle };

using ShiftState = unsigned;
enum : ShiftState {
  ssShift = 1u << 0,
  ssAlt = 1u << 1,
  ssCtrl = 1u << 2,
  ssLeft = 1u << 3,
  ssRight = 1u << 4,
  ssMiddle = 1u << 5,
  ssDouble = 1u << 6,
};

// Key codes; letters and digits use their upper-case ASCII code (Key('A')).
enum class Key : int {
  None = 0,
  Backspace = 8,
  Tab = 9,
  Enter = 13,
  Shift = 16,
  Control = 17,
  Alt = 18,
  Escape = 27,
  Space = 32,
  PageUp = 33,
  PageDown = 34,
  End = 35,
  Home = 36,
  Left = 37,
  Up = 38,
  Right = 39,
  Down = 40,
  Insert = 45,
  Delete = 46,
  F1 = 112,
  F10 = 121,
  OemComma = 188,
  OemMinus = 189,
  OemPeriod = 190,
};

// The key that types an ASCII character on a plain keyboard: letters, digits and space are
// their own codes; punctuation has codes of its own (so "." is never taken for Delete).
constexpr Key LetterKey(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<Key>(c - 'a' + 'A');
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ') return static_cast<Key>(c);
  switch (c) {
    case ',': return Key::OemComma;
    case '-': return Key::OemMinus;
    case '.': return Key::OemPeriod;
    default: return Key::None;
  }
}

}  // namespace gui
