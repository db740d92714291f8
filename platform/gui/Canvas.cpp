/*
 * A software rasterizer that draws into an Image of 32-bit premultiplied ARGB pixels. Colours are
 * premultiplied and scaled by the current layer alpha. They are then composited with source-over
 * or, for opaque spans, written directly. Origin, clip and alpha are kept on stacks, so each Push
 * must be paired with a Pop. The clip is stored in target coordinates; drawing calls add the
 * origin to their input and intersect with the clip. Text is laid out and rasterized by FontEngine
 * and blended from per-glyph coverage.
 */
#include "platform/gui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/gui/FontEngine.h"
#include "platform/gui/Utf8.h"

namespace gui {

namespace {

// Rounded x/255 without a division. For 255*255 = 65025: (65025+128+254)>>8 gives 255. For 128*255
// = 32640: (32768+128)>>8 gives 128.
inline unsigned Div255(unsigned x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }

// Premultiplied source-over: each channel becomes src + dst*(255-srcA)/255. An opaque source is
// returned as it is, and min() guards against rounding past 255.
inline std::uint32_t Over(std::uint32_t src, std::uint32_t dst) {
  const unsigned inv = 255 - (src >> 24);
  if (inv == 0) return src;
  const unsigned a = (src >> 24) + Div255((dst >> 24) * inv);
  const unsigned r = ((src >> 16) & 255) + Div255(((dst >> 16) & 255) * inv);
  const unsigned g = ((src >> 8) & 255) + Div255(((dst >> 8) & 255) * inv);
  const unsigned b = (src & 255) + Div255((dst & 255) * inv);
  return (std::min(a, 255u) << 24) | (std::min(r, 255u) << 16) | (std::min(g, 255u) << 8) |
         std::min(b, 255u);
}

// Scales all four premultiplied channels by coverage/255. Coverage of 255 or more leaves the pixel
// unchanged.
inline std::uint32_t Scale(std::uint32_t p, unsigned coverage) {
  if (coverage >= 255) return p;
  return (Div255((p >> 24) * coverage) << 24) | (Div255(((p >> 16) & 255) * coverage) << 16) |
         (Div255(((p >> 8) & 255) * coverage) << 8) | Div255((p & 255) * coverage);
}

// Signed distance from a pixel centre to a rounded rectangle (negative inside).
struct RoundRectShape {
  float cx, cy, hx, hy, radius;
  // Stores the centre and half extents. The radius is clamped to the range 0 to the shorter half
  // extent, so a 10x4 rectangle asked for radius 5 gets hx 5, hy 2 and radius 2.
  RoundRectShape(const RectF& r, float rad) {
    cx = (r.left + r.right) * 0.5f;
    cy = (r.top + r.bottom) * 0.5f;
    hx = std::max(0.f, (r.right - r.left) * 0.5f);
    hy = std::max(0.f, (r.bottom - r.top) * 0.5f);
    radius = std::clamp(rad, 0.f, std::min(hx, hy));
  }
  // Example with centre 0,0, hx = hy = 5 and radius 0: point 7,0 gives qx 2 and qy -5, so the
  // distance is 2 (outside). The centre gives -5 (inside).
  float Distance(float px, float py) const {
    const float qx = std::fabs(px - cx) - (hx - radius);
    const float qy = std::fabs(py - cy) - (hy - radius);
    const float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - radius;
  }
};

// A one-pixel linear ramp: distance -0.5 gives full coverage, 0 gives half and 0.5 gives none.
inline float Coverage(float distance) { return std::clamp(0.5f - distance, 0.f, 1.f); }

// Splits on \n, \r or \r\n, where \r\n counts as one break. Empty text yields one empty line, and
// "a\n" yields "a" followed by an empty line.
template <typename Fn>
void ForEachLine(std::string_view text, Fn fn) {
  std::size_t start = 0;
  int index = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '\n' || text[i] == '\r') {
      fn(index++, text.substr(start, i - start));
      if (i < text.size() && text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      start = i + 1;
    }
  }
}

}  // namespace

// The clip starts as the whole target image and the origin as 0,0.
Canvas::Canvas(Image& target) : target_(target), clip_{0, 0, target.Width(), target.Height()} {}

void Canvas::PushOrigin(int dx, int dy) {
  originStack_.push_back(origin_);
  origin_.x += dx;
  origin_.y += dy;
}

void Canvas::PopOrigin() {
  if (originStack_.empty()) return;
  origin_ = originStack_.back();
  originStack_.pop_back();
}

void Canvas::PushClip(const Rect& r) {
  clipStack_.push_back(clip_);
  // The rectangle is in the current origin's coordinates. It is intersected with the previous
  // clip, so nested clips can only shrink.
  clip_ = clip_.Intersect(r.Offset(origin_.x, origin_.y));
}

void Canvas::PopClip() {
  if (clipStack_.empty()) return;
  clip_ = clipStack_.back();
  clipStack_.pop_back();
}

void Canvas::PushAlpha(std::uint8_t alpha) {
  alphaStack_.push_back(alpha_);
  // Layer alphas multiply. With alpha_ at 128, pushing 128 gives 64.
  alpha_ = Div255(alpha_ * alpha);
}

void Canvas::PopAlpha() {
  if (alphaStack_.empty()) return;
  alpha_ = alphaStack_.back();
  alphaStack_.pop_back();
}

// The clip in the current origin's coordinates, the same space the drawing calls take.
Rect Canvas::ClipRect() const { return clip_.Offset(-origin_.x, -origin_.y); }

std::uint32_t Canvas::Modulate(Color c) const { return Scale(Premultiply(c), alpha_); }

// Fills the half-open span x0 to x1 on row y and does no clipping of its own. Opaque colours are
// written directly and fully transparent ones are skipped.
void Canvas::BlendSpan(int x0, int x1, int y, std::uint32_t p) {
  std::uint32_t* row = target_.Row(y);
  if ((p >> 24) == 255) {
    std::fill(row + x0, row + x1, p);
  } else if (p != 0) {
    for (int x = x0; x < x1; ++x) row[x] = Over(p, row[x]);
  }
}

// Unlike BlendSpan, this clips itself, so callers may pass any point.
void Canvas::BlendPixel(int x, int y, std::uint32_t p, unsigned coverage) {
  if (!clip_.Contains({x, y}) || coverage == 0) return;
  std::uint32_t& d = target_.Row(y)[x];
  d = Over(Scale(p, coverage), d);
}

void Canvas::FillRect(const Rect& r, Color c) {
  const Rect a = r.Offset(origin_.x, origin_.y).Intersect(clip_);
  if (a.Empty()) return;
  const std::uint32_t p = Modulate(c);
  for (int y = a.top; y < a.bottom; ++y) BlendSpan(a.left, a.right, y, p);
}

void Canvas::FrameRect(const Rect& r, Color c) {
  if (r.Empty()) return;
  // The top and bottom rows span the full width and the sides leave out the corners, so no pixel
  // is blended twice with a translucent colour. A rectangle one pixel high draws only its top row.
  FillRect({r.left, r.top, r.right, r.top + 1}, c);
  if (r.Height() > 1) FillRect({r.left, r.bottom - 1, r.right, r.bottom}, c);
  FillRect({r.left, r.top + 1, r.left + 1, r.bottom - 1}, c);
  if (r.Width() > 1) FillRect({r.right - 1, r.top + 1, r.right, r.bottom - 1}, c);
}

void Canvas::FillRoundRect(const RectF& r, float radius, Color fill) {
  DrawRoundRect(r, radius, fill, 0.f, kTransparent);
}

void Canvas::StrokeRoundRect(const RectF& r, float radius, float width, Color border) {
  DrawRoundRect(r, radius, kTransparent, width, border);
}

// Interior pixels well inside every edge are filled with BlendSpan. Every other pixel in the
// bounds is shaded from the signed distance. Outer coverage is the shape's coverage and inner
// coverage is the coverage inset by the border width. Fill takes the inner part and the border
// takes the difference. The border width is clamped to the half extents.
void Canvas::DrawRoundRect(const RectF& rIn, float radius, Color fill, float borderWidth,
                           Color border) {
  const RectF r{rIn.left + origin_.x, rIn.top + origin_.y, rIn.right + origin_.x,
                rIn.bottom + origin_.y};
  if (r.right <= r.left || r.bottom <= r.top) return;
  const RoundRectShape shape(r, radius);
  const float bw = std::clamp(borderWidth, 0.f, std::min(shape.hx, shape.hy));
  const std::uint32_t fillP = Modulate(fill);
  const std::uint32_t borderP = bw > 0 ? Modulate(border) : 0;
  if (fillP == 0 && borderP == 0) return;

  const Rect bounds =
      Rect{int(std::floor(r.left)), int(std::floor(r.top)), int(std::ceil(r.right)),
           int(std::ceil(r.bottom))}
          .Intersect(clip_);
  if (bounds.Empty()) return;
  // Pixels this far inside every edge are plain fill.
  const float inset = std::max(shape.radius, bw) + 1.f;
  const Rect solid = Rect{int(std::ceil(r.left + inset)), int(std::ceil(r.top + inset)),
                          int(std::floor(r.right - inset)), int(std::floor(r.bottom - inset))}
                         .Intersect(bounds);

  const float fa = float(fillP >> 24), fr = float((fillP >> 16) & 255),
              fg = float((fillP >> 8) & 255), fb = float(fillP & 255);
  const float ba = float(borderP >> 24), br = float((borderP >> 16) & 255),
              bg = float((borderP >> 8) & 255), bb = float(borderP & 255);

  auto edgePixel = [&](int x, int y) {
    const float d = shape.Distance(x + 0.5f, y + 0.5f);
    const float outer = Coverage(d);
    if (outer <= 0.f) return;
    // Example with bw 2: d = -1 gives outer 1 and inner 0, so the pixel is all border. d = -3
    // gives inner 1 and edge 0, so it is all fill. With no border, inner equals outer and the
    // pixel is all fill.
    const float inner = bw > 0 ? Coverage(d + bw) : outer;
    const float edge = outer - inner;
    auto mix = [&](float f, float b) { return unsigned(std::lround(f * inner + b * edge)); };
    const std::uint32_t src = (std::min(mix(fa, ba), 255u) << 24) |
                              (std::min(mix(fr, br), 255u) << 16) |
                              (std::min(mix(fg, bg), 255u) << 8) | std::min(mix(fb, bb), 255u);
    std::uint32_t& dst = target_.Row(y)[x];
    dst = Over(src, dst);
  };

  for (int y = bounds.top; y < bounds.bottom; ++y) {
    const bool solidRow = !solid.Empty() && y >= solid.top && y < solid.bottom;
    if (!solidRow) {
      for (int x = bounds.left; x < bounds.right; ++x) edgePixel(x, y);
      continue;
    }
    for (int x = bounds.left; x < solid.left; ++x) edgePixel(x, y);
    // The solid inset is at least bw+1, so no border pixel can fall inside this span.
    BlendSpan(solid.left, solid.right, y, fillP);
    for (int x = solid.right; x < bounds.right; ++x) edgePixel(x, y);
  }
}

// Draws a line with Bresenham's algorithm, including both endpoints, without antialiasing. Each
// pixel goes through BlendPixel and so is clipped individually.
void Canvas::Line(int x0, int y0, int x1, int y1, Color c) {
  const std::uint32_t p = Modulate(c);
  x0 += origin_.x, x1 += origin_.x, y0 += origin_.y, y1 += origin_.y;
  const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    BlendPixel(x0, y0, p, 255);
    if (x0 == x1 && y0 == y1) break;
    const int e2 = 2 * err;
    if (e2 >= dy) err += dy, x0 += sx;
    if (e2 <= dx) err += dx, y0 += sy;
  }
}

void Canvas::DrawBitmap(const Image& image, int x, int y, std::optional<Color> colorKey) {
  DrawBitmap(image, {0, 0, image.Width(), image.Height()}, x, y, colorKey);
}

void Canvas::DrawBitmap(const Image& image, const Rect& sourceIn, int x, int y,
                        std::optional<Color> colorKey) {
  // The source rectangle is first limited to the image. dx and dy map source pixels to target
  // pixels. The colour key is compared on the low 24 bits and only for opaque pixels, whose
  // premultiplied colour equals the plain colour.
  const Rect source = sourceIn.Intersect({0, 0, image.Width(), image.Height()});
  if (source.Empty()) return;
  const int dx = x + origin_.x - source.left, dy = y + origin_.y - source.top;
  const Rect dest = source.Offset(dx, dy).Intersect(clip_);
  const std::uint32_t key = colorKey ? (*colorKey & 0xFFFFFFu) : 0;
  for (int ty = dest.top; ty < dest.bottom; ++ty) {
    const std::uint32_t* srow = image.Row(ty - dy);
    std::uint32_t* drow = target_.Row(ty);
    for (int tx = dest.left; tx < dest.right; ++tx) {
      const std::uint32_t s = srow[tx - dx];
      if (colorKey && (s >> 24) == 255 && (s & 0xFFFFFFu) == key) continue;
      drow[tx] = Over(Scale(s, alpha_), drow[tx]);
    }
  }
}

void Canvas::TileBitmap(const Image& image, const Rect& dest) {
  if (image.Empty() || dest.Empty()) return;
  PushClip(dest);
  const Rect visible = ClipRect();
  // The first tile is aligned to dest's grid at or before the visible left edge, so tiles wholly
  // outside the clip are skipped. With dest.left 0, width 16 and visible.left 40, firstX is 32.
  const int firstX = dest.left + ((visible.left - dest.left) / image.Width()) * image.Width();
  const int firstY = dest.top + ((visible.top - dest.top) / image.Height()) * image.Height();
  for (int ty = firstY; ty < visible.bottom; ty += image.Height())
    for (int tx = firstX; tx < visible.right; tx += image.Width()) DrawBitmap(image, tx, ty);
  PopClip();
}

// x and baseline are already in target coordinates. Each pen position is snapped to a pixel plus a
// subpixel step, and the glyph bitmap for that step supplies coverage used to scale the colour.
// Layout stops once a glyph starts more than 64 pixels past the clip's right edge.
void Canvas::DrawLine(const Font& font, std::uint32_t color, int x, int baseline,
                      std::string_view line) {
  FontEngine& engine = FontEngine::Instance();
  engine.LayOutLine(font, line, [&](char32_t cp, float pen) {
    const SnappedPosition at = SnapToSubpixel(static_cast<float>(x) + pen);
    if (at.pixel > clip_.right + 64) return false;  // the rest is clipped away
    const std::shared_ptr<const GlyphBitmap> glyph = engine.BitmapOf(font, cp, at.step);
    const GlyphBitmap& g = *glyph;
    const int gx = at.pixel + g.offsetX;
    const int gy = baseline + g.offsetY;
    const Rect box = Rect::XYWH(gx, gy, g.width, g.height).Intersect(clip_);
    for (int y = box.top; y < box.bottom; ++y) {
      const std::uint8_t* cov = g.coverage.data() + std::size_t(y - gy) * g.width;
      std::uint32_t* row = target_.Row(y);
      for (int px = box.left; px < box.right; ++px) {
        const unsigned k = cov[px - gx];
        if (k) row[px] = Over(Scale(color, k), row[px]);
      }
    }
    return true;
  });
}

// y is the top of the first line, and each line's baseline is its top plus the ascent. Lines
// wholly above or below the clip are skipped. The colour is modulated once, and a fully
// transparent colour draws nothing.
void Canvas::DrawText(const Font& font, Color c, int x, int y, std::string_view text) {
  const LineMetrics m = FontEngine::Instance().Metrics(font);
  const std::uint32_t color = Modulate(c);
  if (color == 0) return;
  ForEachLine(text, [&](int index, std::string_view line) {
    const int top = y + origin_.y + index * m.lineHeight;
    if (top >= clip_.bottom || top + m.lineHeight <= clip_.top) return;
    DrawLine(font, color, x + origin_.x, top + m.ascent, line);
  });
}

void Canvas::DrawTextInRect(const Font& font, Color c, const Rect& r, std::string_view text,
                            HAlign h, VAlign v) {
  const Size size = MeasureText(font, text);
  int y = r.top;
  // Vertical placement uses the total height of all lines. Centred in a rectangle 25 high, text 15
  // high starts 5 below r.top. Centred and right-aligned text is measured and placed line by line.
  if (v == VAlign::Center) y = r.top + (r.Height() - size.height) / 2;
  if (v == VAlign::Bottom) y = r.bottom - size.height;
  PushClip(r);
  if (h == HAlign::Left) {
    DrawText(font, c, r.left, y, text);
  } else {
    const int lineHeight = LineHeight(font);
    ForEachLine(text, [&](int index, std::string_view line) {
      const int w = MeasureText(font, line).width;
      const int x = h == HAlign::Center ? r.left + (r.Width() - w) / 2 : r.right - w;
      DrawText(font, c, x, y + index * lineHeight, line);
    });
  }
  PopClip();
}

int LineHeight(const Font& font) { return FontEngine::Instance().Metrics(font).lineHeight; }

Size MeasureText(const Font& font, std::string_view text) {
  // Empty text has width 0 and the height of one line, measured on "jt".
  if (text.empty()) return {0, MeasureText(font, "jt").height};
  FontEngine& engine = FontEngine::Instance();
  Size size;
  int lines = 0;
  ForEachLine(text, [&](int, std::string_view line) {
    ++lines;
    // The small subtraction keeps float noise from adding a pixel: a width of 10.0004 rounds up to
    // 10, not 11. The height is the line count times the line height, so "a\n" counts as two
    // lines.
    size.width = std::max(size.width, int(std::ceil(engine.LineWidth(font, line) - 1e-3f)));
  });
  size.height = lines * engine.Metrics(font).lineHeight;
  return size;
}

}  // namespace gui
