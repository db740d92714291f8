// The X11 back end's translations: key symbols, modifier state, double clicks and pixels.
#include <gtest/gtest.h>

#include "platform/gui/x11/X11Capture.h"
#include "platform/gui/x11/X11Keys.h"
#include "platform/gui/x11/X11Pixels.h"

namespace gui {
namespace {

// Key symbol values as X11 defines them (X11/keysymdef.h).
TEST(X11Keys, KeySymbolsBecomeTheToolkitsKeys) {
  const struct {
    unsigned long keysym;
    Key key;
  } cases[] = {
      {0x61, Key('A')},          // a
      {0x5A, Key('Z')},          // Z
      {0x37, Key('7')},          // 7
      {0xFF08, Key::Backspace},  // BackSpace
      {0xFF09, Key::Tab},        // Tab
      {0xFE20, Key::Tab},        // ISO_Left_Tab (Shift+Tab)
      {0xFF0D, Key::Enter},      // Return
      {0xFF8D, Key::Enter},      // KP_Enter
      {0xFF1B, Key::Escape},
      {0x20, Key::Space},
      {0xFF55, Key::PageUp},     // Prior
      {0xFF56, Key::PageDown},   // Next
      {0xFF50, Key::Home},
      {0xFF57, Key::End},
      {0xFF51, Key::Left},
      {0xFF52, Key::Up},
      {0xFF53, Key::Right},
      {0xFF54, Key::Down},
      {0xFF96, Key::Left},       // KP_Left (NumLock off)
      {0xFFFF, Key::Delete},
      {0xFF63, Key::Insert},
      {0xFFBE, Key::F1},
      {0xFFC7, Key::F10},
      {0xFFE1, Key::Shift},      // Shift_L
      {0xFFE4, Key::Control},    // Control_R
      {0xFFE9, Key::Alt},        // Alt_L
      {0xE9, Key::None},         // eacute: types a character but has no key code
  };
  for (const auto& c : cases) EXPECT_EQ(KeyFromKeysym(c.keysym), c.key) << std::hex << c.keysym;
}

TEST(X11Keys, KeySymbolsTypeTheirCharacters) {
  const struct {
    unsigned long keysym;
    char32_t ch;
  } cases[] = {
      {0x61, U'a'},      {0x41, U'A'},          {0x7E, U'~'},        {0xE9, U'\u00E9'},
      {0xFFB3, U'3'},    // KP_3
      {0xFFAE, U'.'},    // KP_Decimal
      {0x10020AC, U'\u20AC'},                   // Unicode keysym: euro sign
      {0x1000394, U'\u0394'},                   // Greek capital delta
      {0x101F600, U'\U0001F600'},               // beyond the BMP
      {0x20AC, U'\u20AC'},                      // EuroSign
      {0xFF08, 0}, {0xFF0D, 0}, {0xFFE1, 0}, {0xFFBE, 0},  // BackSpace, Return, Shift, F1
      {0x100D800, 0},                           // a lone surrogate is no character
      {0x1110000, 0},                           // beyond Unicode
  };
  for (const auto& c : cases) EXPECT_EQ(CharFromKeysym(c.keysym), c.ch) << std::hex << c.keysym;
}

TEST(X11Keys, StateMaskBecomesShiftState) {
  // ShiftMask 1, ControlMask 4, Mod1Mask 8, Button1Mask 0x100, Button2Mask 0x200, Button3Mask 0x400;
  // LockMask (2) and Mod2Mask (NumLock, 0x10) are no modifiers of ours.
  EXPECT_EQ(ShiftFromXState(0), 0u);
  EXPECT_EQ(ShiftFromXState(0x1 | 0x2 | 0x10), ssShift);
  EXPECT_EQ(ShiftFromXState(0x4 | 0x8), ssCtrl | ssAlt);
  EXPECT_EQ(ShiftFromXState(0x100 | 0x200 | 0x400), ssLeft | ssMiddle | ssRight);
}

TEST(X11DoubleClick, ASecondPressSoonAndNearIsADoubleClick) {
  const struct {
    const char* what;
    unsigned long window;
    int button;
    unsigned long ms;
    int x, y;
    bool isDouble;
  } cases[] = {
      {"close and soon", 7, 1, 1300, 12, 11, true},
      {"too late", 7, 1, 1501, 10, 10, false},
      {"too far", 7, 1, 1100, 15, 10, false},
      {"other button", 7, 3, 1100, 10, 10, false},
      {"other window", 8, 1, 1100, 10, 10, false},
  };
  for (const auto& c : cases) {
    DoubleClickDetector d;
    EXPECT_FALSE(d.Press(7, 1, 1000, 10, 10));
    EXPECT_EQ(d.Press(c.window, c.button, c.ms, c.x, c.y), c.isDouble) << c.what;
  }
}

TEST(X11DoubleClick, AThirdPressStartsAfreshAndTheServerClockMayWrap) {
  DoubleClickDetector d;
  EXPECT_FALSE(d.Press(1, 1, 0xFFFFFF00ul, 5, 5));
  EXPECT_TRUE(d.Press(1, 1, 0x00000010ul, 5, 5));  // 272 ms later, across the wrap
  EXPECT_FALSE(d.Press(1, 1, 0x00000020ul, 5, 5));
  EXPECT_TRUE(d.Press(1, 1, 0x00000030ul, 5, 5));
}

TEST(X11Pixels, PremultipliedPixelsFitTheVisualsMasks) {
  const std::uint32_t half = 0x80402010;  // 50 % alpha, premultiplied: shows over black
  const struct {
    const char* what;
    unsigned long r, g, b;
    int depth;
    std::uint32_t in, out;
  } cases[] = {
      {"24-bit RGB", 0xFF0000, 0xFF00, 0xFF, 24, 0xFF123456, 0x123456},
      {"translucent over black", 0xFF0000, 0xFF00, 0xFF, 24, half, 0x402010},
      {"32-bit ARGB is opaque", 0xFF0000, 0xFF00, 0xFF, 32, 0xFF123456, 0xFF123456},
      {"BGR order", 0xFF, 0xFF00, 0xFF0000, 24, 0xFF123456, 0x563412},
      {"RGB565", 0xF800, 0x07E0, 0x001F, 16, 0xFFFFFFFF, 0xFFFF},
      {"RGB565 mid grey", 0xF800, 0x07E0, 0x001F, 16, 0xFF808080, (16u << 11) | (32u << 5) | 16u},
      {"30-bit", 0x3FF00000, 0xFFC00, 0x3FF, 30, 0xFFFF0080, (0x3FCu << 20) | 0x200u},
  };
  for (const auto& c : cases) EXPECT_EQ(PixelPacker(c.r, c.g, c.b, c.depth).Pack(c.in), c.out) << c.what;
}

// Event types, modes and masks as X11 defines them (X11/X.h): MotionNotify 6, EnterNotify 7,
// LeaveNotify 8, FocusOut 10, ButtonRelease 5; NotifyNormal 0, NotifyGrab 1, NotifyUngrab 2;
// ShiftMask 1, ControlMask 4, Button1Mask 0x100, Button2Mask 0x200, Button3Mask 0x400.
TEST(X11Capture, GrabsOfOtherClientsAndMovesWithNoButtonEndTheCapture) {
  const struct {
    const char* what;
    int type, mode;
    unsigned state;
    bool lost;
  } cases[] = {
      {"pointer grabbed by another client", 8, 1, 0x100, true},
      {"keyboard grabbed by another client", 10, 1, 0, true},
      {"a move with no button held", 6, 0, 0x1, true},
      {"a move with the left button held", 6, 0, 0x100, false},
      {"a move with the right button held", 6, 0, 0x400 | 0x4, false},
      {"a move with the middle button held", 6, 0, 0x200, false},
      {"the pointer leaving as it moves", 8, 0, 0x100, false},
      {"our own grab ending", 8, 2, 0, false},
      {"focus moving on", 10, 0, 0, false},
      {"focus leaving as our grab ends", 10, 2, 0, false},
      {"the pointer entering under a grab", 7, 1, 0x100, false},
      {"a release", 5, 0, 0x100, false},
  };
  for (const auto& c : cases) EXPECT_EQ(X11CaptureLostBy(c.type, c.mode, c.state), c.lost) << c.what;
}

}  // namespace
}  // namespace gui
