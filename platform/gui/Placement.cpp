/*
 * Places window rectangles inside a work area. KeepInside slides a rectangle into the area one
 * axis at a time, CenterWithin centres a size over another rectangle and then keeps it inside, and
 * PlacePopup puts each axis at `at`, or ending at `before` when that does not fit. Vertically, a
 * popup that fits on neither side shrinks to the larger side.
 */
#include "platform/gui/Placement.h"

#include <algorithm>

namespace gui {

namespace {

int KeepInsideSpan(int start, int length, int areaStart, int areaEnd) {
  // A rectangle as long as the area or longer starts at the area's start.
  if (length >= areaEnd - areaStart) return areaStart;
  return std::clamp(start, areaStart, areaEnd - length);
}

int PlaceOnAxis(int at, int before, int length, int areaStart, int areaEnd) {
  if (at + length <= areaEnd) return at;
  if (before - length >= areaStart) return before - length;
  // Example: area 0..800, at 700, before 200, length 650: 650 is returned.
  return areaEnd - length;  // neither side has room: slid in (and kept inside below)
}

}  // namespace

Rect KeepInside(const Rect& window, const Rect& area) {
  const int left = KeepInsideSpan(window.left, window.Width(), area.left, area.right);
  const int top = KeepInsideSpan(window.top, window.Height(), area.top, area.bottom);
  return Rect::XYWH(left, top, window.Width(), window.Height());
}

Rect CenterWithin(const Rect& over, Size size, const Rect& area) {
  // Integer division truncating toward zero, as the designs' placement formula has it.
  const Rect centred = Rect::XYWH(over.left + (over.Width() - size.width) / 2,
                                  over.top + (over.Height() - size.height) / 2, size.width, size.height);
  return KeepInside(centred, area);
}

Rect PlacePopup(Size size, Point at, Point before, const Rect& area) {
  const int left = PlaceOnAxis(at.x, before.x, size.width, area.left, area.right);
  const int below = area.bottom - at.y, above = before.y - area.top;
  // Example: area 0..800, at.y 500, before.y 480, height 600: below is 300 and above is 480, so
  // the popup gets 480 and a top of 0.
  if (before.y < at.y && size.height > below && size.height > above) {
    const int height = std::max(below, above);
    if (height > 0) {
      const int top = below >= above ? at.y : before.y - height;
      return KeepInside(Rect::XYWH(left, top, size.width, height), area);
    }
  }
  const int top = PlaceOnAxis(at.y, before.y, size.height, area.top, area.bottom);
  return KeepInside(Rect::XYWH(left, top, size.width, size.height), area);
}

}  // namespace gui
