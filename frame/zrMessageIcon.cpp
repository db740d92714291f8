/*
 * Draws the 32-pixel dialog icons in software. Each kind is built as an image from discs,
 * round-ended bars, a rounded triangle and a question mark. Each shape is filled by FillShape with
 * 4x4 subsampled coverage and blended over what earlier shapes left. DrawMessageIcon builds the
 * image afresh on each call, and TzrMessageIcon calls it from Paint at its own origin.
 */
#include "frame/zrMessageIcon.h"

#include <algorithm>
#include <cmath>

#include "platform/gui/Image.h"

namespace {

using gui::Color;

struct Vec {
  float x, y;
};

constexpr int kSubsamples = 4;  // per axis, for smooth edges

// Projects p onto the segment and clamps the parameter to [0, 1] so the nearest point stays
// between the ends; a zero-length segment measures from a.
float DistanceToSegment(Vec p, Vec a, Vec b) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float len2 = dx * dx + dy * dy;
  float t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.f;
  t = std::clamp(t, 0.f, 1.f);
  const float ex = p.x - (a.x + t * dx), ey = p.y - (a.y + t * dy);
  return std::sqrt(ex * ex + ey * ey);
}

// Twice the signed area of a, b, p: its sign tells which side of the line through a and b the
// point is on, and it is zero on the line.
float Cross(Vec a, Vec b, Vec p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

// Paints every pixel of `image` that `inside` covers, weighted by the covered share.
template <typename Inside>
void FillShape(gui::Image& image, Color color, Inside inside) {
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) {
      int hits = 0;
      for (int sy = 0; sy < kSubsamples; ++sy)
        for (int sx = 0; sx < kSubsamples; ++sx)
          if (inside(Vec{x + (sx + 0.5f) / kSubsamples, y + (sy + 0.5f) / kSubsamples})) ++hits;
      if (!hits) continue;
      // Coverage scales the colour's alpha: 8 of 16 samples of an opaque colour give 255 * 8 / 16
      // = 127.
      const unsigned alpha = (gui::AlphaOf(color) * hits) / (kSubsamples * kSubsamples);
      const Color under = image.At(x, y);
      // Shapes are painted back to front; the new one covers what is below by its share.
      const unsigned a = alpha + gui::AlphaOf(under) * (255 - alpha) / 255;
      // Skipped when neither the new shape nor the existing pixel adds any alpha, which also keeps
      // mix from dividing by zero.
      if (!a) continue;
      auto mix = [&](unsigned top, unsigned below) {
        // Each channel is weighted by the new alpha and by the share of the lower pixel's alpha
        // left visible, then divided by the combined alpha a.
        return (top * alpha + below * gui::AlphaOf(under) * (255 - alpha) / 255) / a;
      };
      image.Set(x, y,
                gui::Argb(a, mix(gui::RedOf(color), gui::RedOf(under)), mix(gui::GreenOf(color), gui::GreenOf(under)),
                          mix(gui::BlueOf(color), gui::BlueOf(under))));
    }
  }
}

void Disc(gui::Image& image, Vec c, float r, Color color) {
  FillShape(image, color, [=](Vec p) { return (p.x - c.x) * (p.x - c.x) + (p.y - c.y) * (p.y - c.y) <= r * r; });
}

// A stroke with round ends.
void Bar(gui::Image& image, Vec a, Vec b, float width, Color color) {
  FillShape(image, color, [=](Vec p) { return DistanceToSegment(p, a, b) <= width / 2; });
}

// A triangle with corners rounded by `round`.
void RoundTriangle(gui::Image& image, Vec a, Vec b, Vec c, float round, Color color) {
  FillShape(image, color, [=](Vec p) {
    const float s1 = Cross(a, b, p), s2 = Cross(b, c, p), s3 = Cross(c, a, p);
    // Inside when the point is on the same side of all three edges, whichever way round the
    // corners are given.
    const bool in = (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
    if (in) return true;
    // Points outside but within `round` of an edge are filled too, which grows the triangle by
    // that amount and rounds its corners.
    return std::min({DistanceToSegment(p, a, b), DistanceToSegment(p, b, c), DistanceToSegment(p, c, a)}) <= round;
  });
}

// A question mark: an open arc, a stem and a dot.
void QuestionMark(gui::Image& image, Color color) {
  const Vec centre{16.f, 11.5f};
  const float radius = 5.f, width = 3.6f;
  FillShape(image, color, [=](Vec p) {
    const float dx = p.x - centre.x, dy = p.y - centre.y;
    const float d = std::sqrt(dx * dx + dy * dy);
    // The arc runs from the left, over the top, round to below the right side.
    const float angle = std::atan2(dy, dx);  // screen y grows downward
    // Points within half the stroke width of the circle are on it, except at angles between 1.1
    // radians and about pi, which leaves the lower left open.
    const bool onArc = std::fabs(d - radius) <= width / 2 && !(angle > 1.1f && angle < 3.1416f);
    return onArc;
  });
  // The stem starts where the arc stops, at 1.1 radians, and runs down towards the dot.
  const Vec armEnd{16.f + radius * std::cos(1.1f), centre.y + radius * std::sin(1.1f)};
  Bar(image, armEnd, Vec{16.f, 19.f}, width, color);
  Disc(image, Vec{16.f, 24.f}, 2.2f, color);
}

gui::Image BuildIcon(TMsgDlgType kind) {
  gui::Image image(kMessageIconSize, kMessageIconSize);
  const Color white = gui::kWhite;
  switch (kind) {
    case TMsgDlgType::Warning: {
      RoundTriangle(image, {16.f, 4.f}, {29.f, 27.5f}, {3.f, 27.5f}, 2.2f, gui::Hex(0xF2B200));
      const Color ink = gui::Hex(0x202020);
      Bar(image, {16.f, 11.f}, {16.f, 19.5f}, 3.4f, ink);
      Disc(image, {16.f, 24.f}, 2.f, ink);
      break;
    }
    case TMsgDlgType::Error:
      Disc(image, {16.f, 16.f}, 15.f, gui::Hex(0xD32F2F));
      Bar(image, {10.5f, 10.5f}, {21.5f, 21.5f}, 3.4f, white);
      Bar(image, {21.5f, 10.5f}, {10.5f, 21.5f}, 3.4f, white);
      break;
    case TMsgDlgType::Information:
      Disc(image, {16.f, 16.f}, 15.f, gui::Hex(0x1E6FD9));
      Disc(image, {16.f, 9.5f}, 2.2f, white);
      Bar(image, {16.f, 14.5f}, {16.f, 24.f}, 3.6f, white);
      break;
    case TMsgDlgType::Confirmation:
      Disc(image, {16.f, 16.f}, 15.f, gui::Hex(0x2B8A9E));
      QuestionMark(image, white);
      break;
    case TMsgDlgType::Custom:
      break;
  }
  return image;
}

}  // namespace

void DrawMessageIcon(gui::Canvas& canvas, TMsgDlgType kind, int x, int y) {
  if (kind == TMsgDlgType::Custom) return;
  canvas.DrawBitmap(BuildIcon(kind), x, y);
}

TzrMessageIcon::TzrMessageIcon(gui::Control* parent, TMsgDlgType kind) : gui::Control(parent), kind_(kind) {
  SetTabStop(false);
  SetBounds(0, 0, kMessageIconSize, kMessageIconSize);
}

void TzrMessageIcon::Paint(gui::Canvas& canvas) {
  gui::Control::Paint(canvas);
  DrawMessageIcon(canvas, kind_, 0, 0);
}
