// The areas of a form waiting to be painted: a few separate rectangles, so that two small
// changes far apart (a key and a line of text) do not repaint everything between them.
#pragma once

#include <array>

#include "platform/gui/Geometry.h"

namespace gui {

class DirtyRegion {
 public:
  static constexpr int kMaxAreas = 4;

  // Areas that overlap, or that cost no more painted together than apart, become one; with
  // every slot taken, the area joins the one it grows least. The areas never overlap.
  void Add(Rect area);
  void Clear() { count_ = 0; }
  bool Empty() const { return count_ == 0; }
  int Count() const { return count_; }
  const Rect* begin() const { return areas_.data(); }
  const Rect* end() const { return areas_.data() + count_; }

 private:
  void RemoveAt(int index);

  std::array<Rect, kMaxAreas> areas_{};
  int count_ = 0;
};

}  // namespace gui
