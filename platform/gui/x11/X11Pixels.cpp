/*
 * Turns the toolkit's 0xAARRGGBB pixels into pixel values of an X visual. The constructor measures
 * each channel mask once. Pack then scales each 8-bit channel to that width, shifts it into place
 * and ORs in the alpha bits. A 0x00RRGGBB visual skips the scaling.
 */
#include "platform/gui/x11/X11Pixels.h"

namespace gui {

PixelPacker::Channel PixelPacker::ChannelOf(unsigned long mask) {
  Channel c;
  mask &= 0xFFFFFFFFul;
  if (mask == 0) return c;
  while (!(mask & 1)) {
    mask >>= 1;
    ++c.shift;
  }
  while (mask & 1) {
    mask >>= 1;
    ++c.bits;
  }
  return c;
}

std::uint32_t PixelPacker::Place(unsigned value8, Channel c) {
  if (c.bits == 0) return 0;
  // For example, a 5-bit channel keeps the top bits, so 255 >> 3 = 31. A 10-bit channel shifts up
  // instead, so 255 << 2 = 1020.
  const std::uint32_t v = c.bits >= 8 ? (std::uint32_t(value8) << (c.bits - 8)) : (value8 >> (8 - c.bits));
  return v << c.shift;
}

PixelPacker::PixelPacker(unsigned long redMask, unsigned long greenMask, unsigned long blueMask, int depth)
    : red_(ChannelOf(redMask)), green_(ChannelOf(greenMask)), blue_(ChannelOf(blueMask)) {
  const std::uint32_t rgb = std::uint32_t((redMask | greenMask | blueMask) & 0xFFFFFFFFul);
  // On a 32-bit visual, the bits outside the colour masks are set so every pixel reads as fully
  // opaque.
  if (depth == 32) opaque_ = ~rgb;
  direct_ = redMask == 0xFF0000ul && greenMask == 0xFF00ul && blueMask == 0xFFul;
}

std::uint32_t PixelPacker::Pack(std::uint32_t p) const {
  if (direct_) return (p & 0xFFFFFFu) | opaque_;
  return Place((p >> 16) & 255, red_) | Place((p >> 8) & 255, green_) | Place(p & 255, blue_) | opaque_;
}

}  // namespace gui
