/*
 * Integer shading of packed colours: each of the three low bytes moves toward 0 or toward 255 by a
 * percentage clamped to 0..100, rounded with MulDivRound.
 */
#include "platform/gui/Colors.h"

#include <cstdlib>

namespace gui {

int MulDivRound(int a, int b, int c) {
  // A zero divisor yields -1 instead of dividing. Otherwise the magnitude is rounded half up and
  // the sign restored, so 50*25/100 = 12.5 gives 13 and -12.5 gives -13.
  if (c == 0) return -1;
  const long long product = static_cast<long long>(a) * b;
  const long long magnitude = (std::llabs(product) * 2 + std::llabs(c)) / (2 * std::llabs(c));
  const bool negative = (product < 0) != (c < 0);
  return static_cast<int>(negative ? -magnitude : magnitude);
}

namespace {

int ClampPercent(int percent) { return percent < 0 ? 0 : (percent > 100 ? 100 : percent); }

template <typename Shade>
Color ShadeChannels(Color color, Shade shade) {
  Color result = color & 0xFF000000u;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int c = static_cast<int>((color >> shift) & 255);
    result |= static_cast<Color>(shade(c) & 255) << shift;
  }
  return result;
}

}  // namespace

Color DarkenColor(Color color, int percent) {
  const int p = ClampPercent(percent);
  return ShadeChannels(color, [p](int c) { return c - MulDivRound(c, p, 100); });
}

Color LightenColor(Color color, int percent) {
  const int p = ClampPercent(percent);
  // Example: a channel of 100 lightened by 50% becomes 100 + round(77.5) = 178.
  return ShadeChannels(color, [p](int c) { return c + MulDivRound(255 - c, p, 100); });
}

}  // namespace gui
