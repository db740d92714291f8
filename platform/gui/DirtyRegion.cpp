#include "platform/gui/DirtyRegion.h"

namespace gui {
namespace {

long long AreaOf(const Rect& r) { return r.Empty() ? 0 : static_cast<long long>(r.Width()) * r.Height(); }

// Painting the two together repaints no more than painting each.
bool WorthJoining(const Rect& a, const Rect& b) {
  return !a.Intersect(b).Empty() || AreaOf(a.Union(b)) <= AreaOf(a) + AreaOf(b);
}

}  // namespace

void DirtyRegion::Add(Rect area) {
  if (area.Empty()) return;
  // Joining can make the area reach others, so look again after each join.
  for (int i = 0; i < count_;) {
    if (WorthJoining(areas_[static_cast<size_t>(i)], area)) {
      area = area.Union(areas_[static_cast<size_t>(i)]);
      RemoveAt(i);
      i = 0;
    } else {
      ++i;
    }
  }
  if (count_ < kMaxAreas) {
    areas_[static_cast<size_t>(count_++)] = area;
    return;
  }
  int best = 0;
  long long bestGrowth = -1;
  for (int i = 0; i < count_; ++i) {
    const Rect& r = areas_[static_cast<size_t>(i)];
    const long long growth = AreaOf(r.Union(area)) - AreaOf(r);
    if (bestGrowth < 0 || growth < bestGrowth) {
      best = i;
      bestGrowth = growth;
    }
  }
  const Rect joined = areas_[static_cast<size_t>(best)].Union(area);
  RemoveAt(best);
  Add(joined);
}

void DirtyRegion::RemoveAt(int index) {
  for (int i = index; i + 1 < count_; ++i) areas_[static_cast<size_t>(i)] = areas_[static_cast<size_t>(i) + 1];
  --count_;
}

}  // namespace gui
