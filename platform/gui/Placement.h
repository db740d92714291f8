// Where windows of ours go on the screen. Every dialog, browser and menu lies inside the work
// area of one monitor (what its panels and docks leave free); a window larger than the area
// starts at the area's top-left corner, so its title, first items and buttons stay reachable.
#pragma once

#include "platform/gui/Geometry.h"

namespace gui {

// `window` moved, never resized, so that it lies inside `area` as far as its size allows.
Rect KeepInside(const Rect& window, const Rect& area);

// A window of `size` centred over `over`, then kept inside `area`.
Rect CenterWithin(const Rect& over, Size size, const Rect& area);

// A popup of `size` opens right of and below `at`. On an axis where that does not fit, it
// ends at `before` instead: on the other side of the button it drops from, of the point it
// was asked for, or of the menu it opens from. Where neither side fits it is kept inside;
// a drop-down (`before` above `at`: its button between them) is instead cut to the taller
// side, so that it never covers its button. The result may be shorter than `size`, never
// narrower.
Rect PlacePopup(Size size, Point at, Point before, const Rect& area);

}  // namespace gui
