// A pixel buffer of 32-bit premultiplied ARGB (0xAARRGGBB), rows top to bottom.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gui/Colors.h"
#include "platform/gui/Geometry.h"

namespace gui {

class Image {
 public:
  Image() = default;
  Image(int width, int height, Color fill = kTransparent);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ <= 0 || height_ <= 0; }
  // Keeps nothing of the old content; new pixels are transparent.
  void Resize(int width, int height);

  std::uint32_t* Row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
  const std::uint32_t* Row(int y) const {
    return pixels_.data() + static_cast<std::size_t>(y) * width_;
  }
  std::uint32_t* Data() { return pixels_.data(); }
  const std::uint32_t* Data() const { return pixels_.data(); }

  // The stored (premultiplied) value; 0 outside the image.
  std::uint32_t RawAt(int x, int y) const;
  // The colour with straight alpha; transparent outside the image.
  Color At(int x, int y) const;
  // Stores a straight colour (premultiplying it).
  void Set(int x, int y, Color c);

  // A copy of the rectangle (clipped to the image).
  Image Crop(const Rect& r) const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint32_t> pixels_;
};

std::uint32_t Premultiply(Color c);
Color Unpremultiply(std::uint32_t p);

// Writes the image as an RGBA PNG. Returns false when the file cannot be written.
bool WritePng(const Image& image, const std::string& path);

}  // namespace gui
