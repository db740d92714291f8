// Colours: 0xAARRGGBB with straight (not premultiplied) alpha, and colour shading.
#pragma once

#include <cstdint>

namespace gui {

using Color = std::uint32_t;

constexpr Color Argb(unsigned a, unsigned r, unsigned g, unsigned b) {
  return (Color(a & 255) << 24) | (Color(r & 255) << 16) | (Color(g & 255) << 8) | Color(b & 255);
}
constexpr Color Rgb(unsigned r, unsigned g, unsigned b) { return Argb(255, r, g, b); }
// An opaque colour from the usual 0xRRGGBB notation.
constexpr Color Hex(std::uint32_t rrggbb) { return 0xFF000000u | (rrggbb & 0xFFFFFFu); }

constexpr unsigned AlphaOf(Color c) { return c >> 24; }
constexpr unsigned RedOf(Color c) { return (c >> 16) & 255; }
constexpr unsigned GreenOf(Color c) { return (c >> 8) & 255; }
constexpr unsigned BlueOf(Color c) { return c & 255; }
constexpr Color WithAlpha(Color c, unsigned a) { return (c & 0xFFFFFFu) | (Color(a & 255) << 24); }

constexpr Color kBlack = Hex(0x000000);
constexpr Color kWhite = Hex(0xFFFFFF);
constexpr Color kTransparent = 0;

// Each of the three low channels c becomes c - MulDiv(c, percent, 100) (darken) or
// c + MulDiv(255 - c, percent, 100) (lighten), rounding halves away from zero. The
// channels are treated alike, so the byte order of the colour does not matter; the top
// byte (alpha here) is kept. percent is clamped to 0..100.
Color DarkenColor(Color color, int percent);
Color LightenColor(Color color, int percent);

// MulDiv as the shading defines it: a * b / c rounded to nearest, halves away from zero.
int MulDivRound(int a, int b, int c);

}  // namespace gui
