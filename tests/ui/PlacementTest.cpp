/*
 * Checks the placement helpers with fixed rectangles. Each case picks a way of opening, turns its
 * anchor rectangle into the arguments for CenterWithin or PlacePopup, and compares the result with
 * an expected rectangle. Every result is also checked against the work area, and each drop-down
 * against its button.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "platform/gui/Placement.h"

namespace gui {

// Lets gtest print a Rect as {left, top, right, bottom} when an equality check fails; it sits in
// gui so argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& os, const Rect& r) {
  return os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

namespace {

// A 1920 × 1080 monitor with a panel of 40 pixels at the top and a dock of 40 at the bottom.
const Rect kArea{0, 40, 1920, 1040};
// A second monitor to the right of it, all of it free.
const Rect kRightMonitor{1920, 0, 3840, 1080};
constexpr int kFrame = 2;  // a menu's frame: a submenu's rows line up with its parent's row

enum class Opens {
  Dialog,    // centred over the editor's rectangle
  DropDown,  // below the button (the rectangle), or above it
  Context,   // at the point where the rectangle starts
  Submenu,   // beside the row (the rectangle) of a parent menu window, on the row's sides
};

struct PlacementCase {
  const char* what;
  Opens opens;
  Rect anchor;
  Size size;
  Rect area;
  Rect expected;
};

// PlacePopup gets a first corner and a fallback corner. A drop-down starts at the button's
// bottom-left and, when flipped, ends at its top-right. A context menu uses its point for both. A
// submenu starts 2 pixels left of and above the row's right end and, when flipped, ends 2 pixels
// right of and below the row's left end.
Rect Place(const PlacementCase& c) {
  const Rect& a = c.anchor;
  switch (c.opens) {
    // For an editor at (600, 300) sized 656 × 393 and a 624 × 316 dialog: x = 600 + 32/2 = 616 and
    // y = 300 + 77/2 = 338, with the halving truncating. Moved to y 900, the dialog would end at
    // 1254, so it is pushed up to end at the area's bottom: 1040 − 316 = 724.
    case Opens::Dialog: return CenterWithin(a, c.size, c.area);
    // A 200 × 300 menu under the button {100, 900, 300, 926} would end at 1226, past 1040, so it
    // ends at the button's top-right instead: {100, 600, 300, 900}. When neither side fits, the
    // cases expect the larger side, cut to its size: 514 pixels below a button ending at 526
    // rather than 460 above it.
    case Opens::DropDown: return PlacePopup(c.size, {a.left, a.bottom}, {a.right, a.top}, c.area);
    // Both corners are the click point, so a 150 × 200 menu at (1910, 1035) flips both ways to
    // {1760, 835, 1910, 1035}. A menu 1000 tall fits neither side and is slid to fill the area
    // from 40 to 1040.
    case Opens::Context: return PlacePopup(c.size, {a.left, a.top}, {a.left, a.top}, c.area);
    case Opens::Submenu:
      // For the row {1700, 300, 1900, 320}, a 200-wide submenu would start at 1898 and pass 1920,
      // so it ends at 1702 instead, 2 pixels past the row's left edge.
      return PlacePopup(c.size, {a.right - kFrame, a.top - kFrame}, {a.left + kFrame, a.bottom + kFrame}, c.area);
  }
  // Reached only for a value outside the four enumerators, and returns an empty rectangle.
  return {};
}

// Prints the case's description, so gtest names a failing parameter by it.
std::ostream& operator<<(std::ostream& os, const PlacementCase& c) { return os << c.what; }

class Placement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(Placement, KeepsTheWindowInsideTheWorkArea) {
  const PlacementCase& c = GetParam();
  const Rect placed = Place(c);
  EXPECT_EQ(placed, c.expected) << c.what;
  // Whatever the case, a window that fits lies inside the area; a larger one starts at its
  // top-left corner.
  if (c.size.width <= c.area.Width()) {
    EXPECT_GE(placed.left, c.area.left) << c.what;
    EXPECT_LE(placed.right, c.area.right) << c.what;
  } else {
    EXPECT_EQ(placed.left, c.area.left) << c.what;
  }
  if (c.size.height <= c.area.Height()) {
    EXPECT_GE(placed.top, c.area.top) << c.what;
    EXPECT_LE(placed.bottom, c.area.bottom) << c.what;
  } else {
    EXPECT_EQ(placed.top, c.area.top) << c.what;
  }
  // A drop-down never covers its button.
  if (c.opens == Opens::DropDown) EXPECT_TRUE(placed.Intersect(c.anchor).Empty()) << c.what;
}

// The preset browser of the default editor is 624 × 316 over a 656 × 393 editor.
INSTANTIATE_TEST_SUITE_P(
    Windows, Placement,
    ::testing::Values(
        PlacementCase{"dialog over an editor in the middle", Opens::Dialog, Rect::XYWH(600, 300, 656, 393),
                      {624, 316}, kArea, Rect::XYWH(616, 338, 624, 316)},
        PlacementCase{"dialog over an editor low on the screen: its buttons stay above the dock", Opens::Dialog,
                      Rect::XYWH(400, 900, 656, 393), {624, 316}, kArea, Rect::XYWH(416, 724, 624, 316)},
        PlacementCase{"dialog over an editor at the top: below the panel, not above the screen", Opens::Dialog,
                      Rect::XYWH(400, 0, 656, 393), {624, 316}, kArea, Rect::XYWH(416, 40, 624, 316)},
        PlacementCase{"dialog over an editor past the top-left corner", Opens::Dialog,
                      Rect::XYWH(-100, -50, 656, 393), {624, 316}, kArea, Rect::XYWH(0, 40, 624, 316)},
        PlacementCase{"dialog over an editor past the bottom-right corner", Opens::Dialog,
                      Rect::XYWH(1800, 1000, 656, 393), {624, 316}, kArea, Rect::XYWH(1296, 724, 624, 316)},
        PlacementCase{"dialog wider than the editor: the centring truncates toward zero", Opens::Dialog,
                      Rect::XYWH(500, 500, 200, 100), {301, 101}, kArea, Rect::XYWH(450, 500, 301, 101)},
        PlacementCase{"dialog larger than the work area: at its top-left corner", Opens::Dialog,
                      Rect::XYWH(600, 300, 656, 393), {2000, 1100}, kArea, Rect::XYWH(0, 40, 2000, 1100)},
        PlacementCase{"dialog wider than the work area only", Opens::Dialog, Rect::XYWH(600, 300, 656, 393),
                      {2000, 316}, kArea, Rect::XYWH(0, 338, 2000, 316)},
        PlacementCase{"dialog over an editor on the second monitor, by its left edge", Opens::Dialog,
                      Rect::XYWH(1880, 100, 656, 393), {624, 316}, kRightMonitor, Rect::XYWH(1920, 138, 624, 316)},
        PlacementCase{"drop-down with room below", Opens::DropDown, Rect{100, 200, 300, 226}, {200, 300}, kArea,
                      Rect{100, 226, 300, 526}},
        PlacementCase{"drop-down from a low button ends just above it", Opens::DropDown, Rect{100, 900, 300, 926},
                      {200, 300}, kArea, Rect{100, 600, 300, 900}},
        PlacementCase{"drop-down at the right edge lines up with the button's right", Opens::DropDown,
                      Rect{1800, 200, 1900, 226}, {300, 300}, kArea, Rect{1600, 226, 1900, 526}},
        PlacementCase{"drop-down taller than either side: cut to the room below", Opens::DropDown,
                      Rect{100, 500, 300, 526}, {200, 900}, kArea, Rect{100, 526, 300, 1040}},
        PlacementCase{"drop-down taller than either side: cut to the room above", Opens::DropDown,
                      Rect{100, 700, 300, 726}, {200, 1000}, kArea, Rect{100, 40, 300, 700}},
        PlacementCase{"context menu in the bottom-right corner opens up and left", Opens::Context,
                      Rect::XYWH(1910, 1035, 0, 0), {150, 200}, kArea, Rect{1760, 835, 1910, 1035}},
        PlacementCase{"context menu in the top-left corner", Opens::Context, Rect::XYWH(5, 45, 0, 0), {150, 200},
                      kArea, Rect{5, 45, 155, 245}},
        PlacementCase{"context menu as tall as the work area slides into it", Opens::Context,
                      Rect::XYWH(500, 500, 0, 0), {150, 1000}, kArea, Rect{500, 40, 650, 1040}},
        PlacementCase{"context menu on a point below the work area", Opens::Context, Rect::XYWH(500, 1060, 0, 0),
                      {150, 200}, kArea, Rect{500, 840, 650, 1040}},
        PlacementCase{"submenu at the right edge opens on the left of its parent", Opens::Submenu,
                      Rect{1700, 300, 1900, 320}, {200, 150}, kArea, Rect{1502, 298, 1702, 448}},
        PlacementCase{"submenu near the bottom ends level with its row", Opens::Submenu, Rect{400, 1000, 600, 1020},
                      {200, 150}, kArea, Rect{598, 872, 798, 1022}},
        PlacementCase{"submenu taller than the work area", Opens::Submenu, Rect{400, 500, 600, 520}, {200, 1200},
                      kArea, Rect{598, 40, 798, 1240}}));

}  // namespace
}  // namespace gui
