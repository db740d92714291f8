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
};

constexpr Key LetterKey(char c) {
  return static_cast<Key>((c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c);
}

}  // namespace gui
