/*
 * Converts X11 key symbols and state masks into the toolkit's keys, characters and ShiftState, and
 * pairs button presses into double clicks. The conversion functions only look at the values passed
 * in. DoubleClickDetector keeps the last unpaired press, meaning its window, button, time and
 * point, and each new press is compared against it.
 */
#include "platform/gui/x11/X11Keys.h"

#include <cstdlib>

// Last: X11's macros (None among them).
#include <X11/X.h>
#include <X11/keysym.h>

namespace gui {

Key KeyFromKeysym(unsigned long keysym) {
  // Lower-case letter symbols give the same key as upper case: XK_q becomes 'A' + 16, which is
  // 'Q'. XK_A..XK_Z and XK_0..XK_9 already equal their ASCII codes.
  if (keysym >= XK_a && keysym <= XK_z) return static_cast<Key>('A' + (keysym - XK_a));
  if (keysym >= XK_A && keysym <= XK_Z) return static_cast<Key>(keysym);
  if (keysym >= XK_0 && keysym <= XK_9) return static_cast<Key>(keysym);
  // Relies on F1..F12 being consecutive in both sets, so XK_F5 gives Key::F1 + 4.
  if (keysym >= XK_F1 && keysym <= XK_F12) return static_cast<Key>(int(Key::F1) + int(keysym - XK_F1));
  switch (keysym) {
    case XK_BackSpace: return Key::Backspace;
    case XK_Tab:
    // XK_ISO_Left_Tab is the symbol that Shift+Tab yields on many layouts. It still counts as Tab.
    case XK_ISO_Left_Tab: return Key::Tab;
    case XK_Return:
    case XK_KP_Enter: return Key::Enter;
    case XK_Escape: return Key::Escape;
    case XK_space: return Key::Space;
    case XK_Prior:
    case XK_KP_Prior: return Key::PageUp;
    case XK_Next:
    case XK_KP_Next: return Key::PageDown;
    case XK_End:
    case XK_KP_End: return Key::End;
    case XK_Home:
    case XK_KP_Home: return Key::Home;
    case XK_Left:
    case XK_KP_Left: return Key::Left;
    case XK_Up:
    case XK_KP_Up: return Key::Up;
    case XK_Right:
    case XK_KP_Right: return Key::Right;
    case XK_Down:
    case XK_KP_Down: return Key::Down;
    case XK_Insert:
    case XK_KP_Insert: return Key::Insert;
    case XK_Delete:
    case XK_KP_Delete: return Key::Delete;
    case XK_Shift_L:
    case XK_Shift_R: return Key::Shift;
    case XK_Control_L:
    case XK_Control_R: return Key::Control;
    case XK_Alt_L:
    case XK_Alt_R: return Key::Alt;
    default: return Key{};  // no code of ours
  }
}

char32_t CharFromKeysym(unsigned long keysym) {
  // Printable Latin-1 symbols have their code point as value; Unicode symbols carry it in
  // the low 24 bits.
  if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF)) return char32_t(keysym);
  // For example, 0x010020AC gives U+20AC. Controls, DEL, surrogates and values beyond U+10FFFF in
  // that range type nothing.
  if ((keysym & 0xFF000000ul) == 0x01000000ul) {
    const unsigned long cp = keysym & 0x00FFFFFFul;
    if (cp >= 0x20 && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF) && cp != 0x7F) return char32_t(cp);
    return 0;
  }
  // Keypad digits type their digit whatever key they are reported as.
  if (keysym >= XK_KP_0 && keysym <= XK_KP_9) return char32_t('0' + (keysym - XK_KP_0));
  switch (keysym) {
    case XK_KP_Space: return U' ';
    case XK_KP_Decimal: return U'.';
    case XK_KP_Add: return U'+';
    case XK_KP_Subtract: return U'-';
    case XK_KP_Multiply: return U'*';
    case XK_KP_Divide: return U'/';
    case XK_EuroSign: return U'\u20AC';
    default: return 0;
  }
}

// Only Shift, Control, Mod1 (taken as Alt) and buttons 1 to 3 are read. Every other bit of the
// mask is dropped.
ShiftState ShiftFromXState(unsigned state) {
  ShiftState s = 0;
  if (state & ShiftMask) s |= ssShift;
  if (state & ControlMask) s |= ssCtrl;
  if (state & Mod1Mask) s |= ssAlt;
  if (state & Button1Mask) s |= ssLeft;
  if (state & Button2Mask) s |= ssMiddle;
  if (state & Button3Mask) s |= ssRight;
  return s;
}

bool DoubleClickDetector::Press(unsigned long window, int button, unsigned long ms, int x, int y) {
  // The server's clock is 32 bits of milliseconds and wraps; unsigned subtraction copes.
  const unsigned long elapsed = (ms - time_) & 0xFFFFFFFFul;
  const bool isDouble = button_ == button && window_ == window && elapsed <= kIntervalMs &&
                        std::abs(x - x_) <= kSlop && std::abs(y - y_) <= kSlop;
  if (isDouble) {
    // Forgets the pair so a third quick press is not a second double click. The press after it is
    // recorded afresh.
    button_ = -1;
    return true;
  }
  // Any press that does not complete a pair becomes the new first press.
  window_ = window;
  button_ = button;
  time_ = ms;
  x_ = x;
  y_ = y;
  return false;
}

}  // namespace gui
