// A horizontal scroll bar that a control draws and drives inside its own area (the list
// box's columns): an arrow at each end, a track, and a thumb whose length shows the page.
// Positions run from 0 to Max(); one page shows Page() positions.
#pragma once

#include "platform/gui/Canvas.h"
#include "platform/gui/Geometry.h"

namespace gui {

class HorizontalScrollBar {
 public:
  enum class Part { None, LineLeft, PageLeft, Thumb, PageRight, LineRight };
  // The height of the bar and the width of each arrow.
  static constexpr int kSize = 17;

  void SetBounds(const Rect& r) { bounds_ = r; }
  const Rect& Bounds() const { return bounds_; }
  void SetRange(int max, int page);
  int Max() const { return max_; }
  int Page() const { return page_; }
  int Position() const { return position_; }
  // Clamped to 0..Max().
  void SetPosition(int position);

  Rect ThumbRect() const;
  Part PartAt(Point p) const;

  // A press on a part: the arrows move by one, the track by a page; on the thumb a drag
  // starts. Returns whether the position changed.
  bool Press(Point p);
  // While dragging: the thumb follows the pointer. Returns whether the position changed.
  bool DragTo(Point p);
  void Release() { pressed_ = Part::None; }
  bool Dragging() const { return pressed_ == Part::Thumb; }

  void Paint(Canvas& canvas, bool enabled) const;

 private:
  Rect TrackRect() const;
  int ThumbWidth() const;

  Rect bounds_;
  int max_ = 0;
  int page_ = 1;
  int position_ = 0;
  Part pressed_ = Part::None;
  int grabOffset_ = 0;  // from the thumb's left edge to the pointer, while dragging
};

}  // namespace gui
