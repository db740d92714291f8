/*
 * Implements the scroll bar's geometry, hit testing, mouse handling and painting, all derived from
 * the same three rectangles. TrackRect is the bar minus one kSize-wide arrow square at each end,
 * ThumbWidth scales the track by page over max plus page, and ThumbRect places the thumb in the
 * leftover room in proportion to position over max. PartAt classifies a point against these
 * rectangles, Press and DragTo move the position only through the clamping SetPosition, and Paint
 * draws from the same rectangles. A drag lasts from a Press on the thumb until Release resets
 * pressed_.
 */
#include "platform/gui/ScrollBar.h"

#include <algorithm>

#include "platform/gui/Style.h"

namespace gui {

namespace {

// Keeps the thumb grabbable when max is huge against the page.
constexpr int kMinThumb = 10;
constexpr int kArrowHalf = 4;  // the arrow glyph: a triangle 4 pixels wide, 7 high

// A small triangle pointing left or right, centred in r.
void PaintArrow(Canvas& canvas, const Rect& r, bool left, Color color) {
  const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  for (int i = 0; i < kArrowHalf; ++i) {
    // Column i spans 2i+1 pixels, so the columns are 1, 3, 5 and 7 high; pointing left, the
    // 1-pixel tip sits at cx-2 and the widest column at cx+1, and pointing right this is mirrored
    // with the tip at cx+2.
    const int x = left ? cx - kArrowHalf / 2 + i : cx + kArrowHalf / 2 - i;
    canvas.FillRect({x, cy - i, x + 1, cy + i + 1}, color);
  }
}

}  // namespace

void HorizontalScrollBar::SetRange(int max, int page) {
  max_ = std::max(0, max);
  // A page of at least 1 keeps max_ + page_ in ThumbWidth from being zero.
  page_ = std::max(1, page);
  // Re-clamps the current position to the new max.
  SetPosition(position_);
}

void HorizontalScrollBar::SetPosition(int position) { position_ = std::clamp(position, 0, max_); }

Rect HorizontalScrollBar::TrackRect() const {
  // The right edge never falls left of the left edge, so a bar narrower than two arrows gets an
  // empty track instead of a negative one.
  return {bounds_.left + kSize, bounds_.top, std::max(bounds_.left + kSize, bounds_.right - kSize), bounds_.bottom};
}

int HorizontalScrollBar::ThumbWidth() const {
  const int track = TrackRect().Width();
  // For example a 200-pixel track with page 50 and max 150 gives 200 * 50 / 200 = 50 pixels; the
  // 64-bit product cannot overflow.
  const long long width = static_cast<long long>(track) * page_ / (max_ + page_);
  // At least kMinThumb, but a track narrower than that is filled by the thumb.
  return std::min(track, std::max<int>(kMinThumb, static_cast<int>(width)));
}

Rect HorizontalScrollBar::ThumbRect() const {
  const Rect track = TrackRect();
  const int width = ThumbWidth();
  const int room = track.Width() - width;
  // With room 150, position 75 and max 150 the thumb starts 75 pixels into the track; with no
  // range it stays at the start.
  const int left = max_ > 0 ? track.left + static_cast<int>(static_cast<long long>(room) * position_ / max_) : track.left;
  return {left, track.top, left + width, track.bottom};
}

HorizontalScrollBar::Part HorizontalScrollBar::PartAt(Point p) const {
  if (!bounds_.Contains(p)) return Part::None;
  if (p.x < bounds_.left + kSize) return Part::LineLeft;
  if (p.x >= bounds_.right - kSize) return Part::LineRight;
  const Rect thumb = ThumbRect();
  if (p.x < thumb.left) return Part::PageLeft;
  if (p.x >= thumb.right) return Part::PageRight;
  return Part::Thumb;
}

bool HorizontalScrollBar::Press(Point p) {
  const int before = position_;
  pressed_ = PartAt(p);
  switch (pressed_) {
    case Part::LineLeft: SetPosition(position_ - 1); break;
    case Part::LineRight: SetPosition(position_ + 1); break;
    case Part::PageLeft: SetPosition(position_ - page_); break;
    case Part::PageRight: SetPosition(position_ + page_); break;
    // Keeps the grab point under the pointer so the thumb does not jump when the drag starts.
    case Part::Thumb: grabOffset_ = p.x - ThumbRect().left; break;
    case Part::None: break;
  }
  // A press on the thumb or outside the bar changes nothing and returns false.
  return position_ != before;
}

bool HorizontalScrollBar::DragTo(Point p) {
  if (!Dragging()) return false;
  const Rect track = TrackRect();
  const int room = track.Width() - ThumbWidth();
  // Nothing can move when the thumb fills the track or there is no range.
  if (room <= 0 || max_ <= 0) return false;
  const int before = position_;
  // The position whose thumb lies nearest to where the pointer puts it.
  const long long offset = std::clamp(p.x - grabOffset_ - track.left, 0, room);
  // Rounds to the nearest position: with room 100 and max 3, an offset of 40 gives (120 + 50) /
  // 100 = 1 and an offset of 50 gives 2.
  SetPosition(static_cast<int>((offset * max_ + room / 2) / room));
  return position_ != before;
}

void HorizontalScrollBar::Paint(Canvas& canvas, bool enabled) const {
  const Color border = GetStyleColor(scBorder);
  const Color face = enabled ? GetStyleColor(scButtonNormal) : GetStyleColor(scButtonDisabled);
  const Color glyph = GetStyleFontColor(enabled ? sfButtonTextNormal : sfButtonTextDisabled);
  canvas.FillRect(bounds_, GetStyleColor(scPanel));
  canvas.FillRect({bounds_.left, bounds_.top, bounds_.right, bounds_.top + 1}, border);
  const Rect left{bounds_.left, bounds_.top + 1, bounds_.left + kSize, bounds_.bottom};
  const Rect right{bounds_.right - kSize, bounds_.top + 1, bounds_.right, bounds_.bottom};
  const Color pressedFace = GetStyleColor(scButtonPressed);
  canvas.FillRect(left.Inflate(-1), pressed_ == Part::LineLeft ? pressedFace : face);
  canvas.FillRect(right.Inflate(-1), pressed_ == Part::LineRight ? pressedFace : face);
  PaintArrow(canvas, left, true, glyph);
  PaintArrow(canvas, right, false, glyph);
  // The thumb is left out when disabled or when there is nothing to scroll.
  if (!enabled || max_ <= 0) return;
  Rect thumb = ThumbRect();
  // Keeps the bar's top border line visible above the thumb.
  thumb.top += 1;
  canvas.FillRect(thumb.Inflate(-1), pressed_ == Part::Thumb ? pressedFace : face);
  canvas.FrameRect(thumb.Inflate(-1), border);
}

}  // namespace gui
