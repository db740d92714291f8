// Our premultiplied ARGB pixels as the pixel values of an X visual. No X headers.
#pragma once

#include <cstdint>

namespace gui {

class PixelPacker {
 public:
  // The visual's channel masks and its depth (32 means the spare bits are alpha).
  PixelPacker(unsigned long redMask, unsigned long greenMask, unsigned long blueMask, int depth);
  // The window is opaque: a translucent pixel shows as if over black, which is what the
  // premultiplied channels already are.
  std::uint32_t Pack(std::uint32_t premultipliedArgb) const;

 private:
  struct Channel {
    int shift = 0;  // of the mask's lowest bit
    int bits = 0;   // width of the mask
  };
  static Channel ChannelOf(unsigned long mask);
  static std::uint32_t Place(unsigned value8, Channel c);

  Channel red_, green_, blue_;
  std::uint32_t opaque_ = 0;  // bits that must be set (alpha of a 32-bit visual)
  bool direct_ = false;       // the visual is 0x00RRGGBB already
};

}  // namespace gui
