// Points, sizes and rectangles in pixels.
#pragma once

#include <algorithm>

namespace gui {

// Plain pixel coordinates; the fields start at zero, so a default Point is the origin.
struct Point {
  int x = 0;
  int y = 0;
};

struct Size {
  int width = 0;
  int height = 0;
};

inline bool operator==(Point a, Point b) { return a.x == b.x && a.y == b.y; }
inline bool operator!=(Point a, Point b) { return !(a == b); }
inline bool operator==(Size a, Size b) { return a.width == b.width && a.height == b.height; }

// Half-open: covers left <= x < right, top <= y < bottom.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  // Turns a width and height into exclusive right and bottom edges: XYWH(10, 20, 30, 40) gives
  // {10, 20, 40, 60}. A zero or negative size gives an Empty rectangle.
  static Rect XYWH(int x, int y, int w, int h) { return {x, y, x + w, y + h}; }
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool Empty() const { return right <= left || bottom <= top; }
  // Right and bottom edges are excluded: {0, 0, 10, 10} holds (9, 9) but not (10, 0).
  bool Contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  Rect Offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
  Rect Inflate(int d) const { return {left - d, top - d, right + d, bottom + d}; }
  // Disjoint rectangles give inverted edges rather than zeros, e.g. {0,0,5,5} with {8,8,10,10}
  // gives {8,8,5,5}, so test the result with Empty, not by comparing with {}.
  Rect Intersect(const Rect& o) const {
    return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
            std::min(bottom, o.bottom)};
  }
  // An empty side is skipped, so an inverted result from Intersect never stretches the union;
  // otherwise the result is the bounding box.
  Rect Union(const Rect& o) const {
    if (Empty()) return o;
    if (o.Empty()) return *this;
    return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
            std::max(bottom, o.bottom)};
  }
};

inline bool operator==(const Rect& a, const Rect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Edges in pixel-corner coordinates: a control of width W spans 0..W.
struct RectF {
  float left = 0;
  float top = 0;
  float right = 0;
  float bottom = 0;
};

inline RectF ToRectF(const Rect& r) {
  return {float(r.left), float(r.top), float(r.right), float(r.bottom)};
}

}  // namespace gui
