/*
 * Converts between straight ARGB colours and the premultiplied values an Image stores, and gives
 * bounds-checked pixel access, cropping and PNG output. Writers go through Set, which
 * premultiplies, and readers through At, which divides the alpha back out. The fill constructor
 * and Crop deal in stored values directly. WritePng unpremultiplies every pixel into RGBA bytes,
 * since a PNG holds straight alpha.
 */
#include "platform/gui/Image.h"

#include <stb_image_write.h>

namespace gui {

// Each channel is scaled by alpha with rounding, (v*a+127)/255: red 200 at alpha 128 stores 100.
// Every fully transparent colour collapses to 0, so its colour channels are lost.
std::uint32_t Premultiply(Color c) {
  const unsigned a = AlphaOf(c);
  if (a == 255) return c;
  if (a == 0) return 0;
  auto mul = [a](unsigned v) { return (v * a + 127) / 255; };
  return (Color(a) << 24) | (mul(RedOf(c)) << 16) | (mul(GreenOf(c)) << 8) | mul(BlueOf(c));
}

// Divides with rounding, (v*255+a/2)/a, and caps at 255: stored 100 at alpha 128 reads back as
// 199, so a round trip can be off by one.
Color Unpremultiply(std::uint32_t p) {
  const unsigned a = p >> 24;
  if (a == 255 || a == 0) return a == 0 ? 0 : p;
  auto div = [a](unsigned v) {
    const unsigned r = (v * 255 + a / 2) / a;
    return r > 255 ? 255u : r;
  };
  return Argb(a, div((p >> 16) & 255), div((p >> 8) & 255), div(p & 255));
}

Image::Image(int width, int height, Color fill) {
  Resize(width, height);
  const std::uint32_t p = Premultiply(fill);
  for (auto& px : pixels_) px = p;
}

// Negative sizes clamp to 0, and the product is taken in size_t so large images do not overflow
// int.
void Image::Resize(int width, int height) {
  width_ = width > 0 ? width : 0;
  height_ = height > 0 ? height : 0;
  pixels_.assign(static_cast<std::size_t>(width_) * height_, 0u);
}

std::uint32_t Image::RawAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return Row(y)[x];
}

Color Image::At(int x, int y) const { return Unpremultiply(RawAt(x, y)); }

void Image::Set(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  Row(y)[x] = Premultiply(c);
}

// Clips first, then copies stored values, so a crop loses no precision to unpremultiplying.
Image Image::Crop(const Rect& r) const {
  const Rect c = r.Intersect({0, 0, width_, height_});
  if (c.Empty()) return Image();
  Image out(c.Width(), c.Height());
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x) out.Row(y)[x] = Row(c.top + y)[c.left + x];
  return out;
}

// An empty image returns false without writing any file; the row stride passed on is Width*4
// bytes.
bool WritePng(const Image& image, const std::string& path) {
  if (image.Empty()) return false;
  std::vector<unsigned char> rgba(static_cast<std::size_t>(image.Width()) * image.Height() * 4);
  std::size_t i = 0;
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) {
      const Color c = image.At(x, y);
      rgba[i++] = static_cast<unsigned char>(RedOf(c));
      rgba[i++] = static_cast<unsigned char>(GreenOf(c));
      rgba[i++] = static_cast<unsigned char>(BlueOf(c));
      rgba[i++] = static_cast<unsigned char>(AlphaOf(c));
    }
  }
  return stbi_write_png(path.c_str(), image.Width(), image.Height(), 4, rgba.data(),
                        image.Width() * 4) != 0;
}

}  // namespace gui
