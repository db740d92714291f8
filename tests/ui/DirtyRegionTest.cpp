/*
 * Adds each case's rectangles to a DirtyRegion and compares the areas it keeps with the expected
 * set. Each comes through Describe, so the order the region yields them in does not matter. Two
 * rules are checked whatever the set is: every non-empty added rectangle is fully covered by the
 * kept areas, and no two kept areas overlap. Each RegionCase carries a name that becomes the
 * instance's test name.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/gui/DirtyRegion.h"

namespace gui {
namespace {

// Taken by value so the caller's vector is not reordered; sorting by top, then left, makes equal
// sets give equal text, and an empty list gives an empty string.
std::string Describe(std::vector<Rect> areas) {
  std::sort(areas.begin(), areas.end(),
            [](const Rect& a, const Rect& b) { return a.top != b.top ? a.top < b.top : a.left < b.left; });
  std::string text;
  for (const Rect& r : areas)
    text += "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
            std::to_string(r.bottom) + ") ";
  return text;
}

struct RegionCase {
  const char* name;
  std::vector<Rect> added;
  std::vector<Rect> expected;
};

class DirtyRegionTest : public ::testing::TestWithParam<RegionCase> {};

TEST_P(DirtyRegionTest, KeepsSeparateAreasApartAndJoinsTheRest) {
  DirtyRegion region;
  for (const Rect& r : GetParam().added) region.Add(r);
  const std::vector<Rect> areas(region.begin(), region.end());
  EXPECT_EQ(Describe(areas), Describe(GetParam().expected));
  // Whatever was added is covered, and nothing is painted twice.
  for (const Rect& added : GetParam().added) {
    // Zero-width or default rectangles, such as {5, 5, 5, 20} and {} in "Nothing", add no area and
    // need no cover.
    if (added.Empty()) continue;
    // Summing the overlap with every area equals the added area only if it is fully covered, given
    // the disjointness checked below; long long keeps width times height from overflowing int.
    long long covered = 0;
    for (const Rect& area : areas) {
      const Rect common = added.Intersect(area);
      if (!common.Empty()) covered += static_cast<long long>(common.Width()) * common.Height();
    }
    EXPECT_EQ(covered, static_cast<long long>(added.Width()) * added.Height());
  }
  // Every pair of kept areas must be disjoint, so no pixel is painted twice.
  for (size_t i = 0; i < areas.size(); ++i)
    for (size_t j = i + 1; j < areas.size(); ++j) EXPECT_TRUE(areas[i].Intersect(areas[j]).Empty());
}

// In "MoreThanTheSlots", {0, 30, 10, 40} merges with {0, 0, 10, 10} into {0, 0, 10, 40}.
INSTANTIATE_TEST_SUITE_P(
    Cases, DirtyRegionTest,
    ::testing::Values(
        RegionCase{"Nothing", {{5, 5, 5, 20}, {}}, {}},
        RegionCase{"FarApart", {{15, 57, 60, 241}, {465, 14, 650, 28}}, {{15, 57, 60, 241}, {465, 14, 650, 28}}},
        RegionCase{"Overlapping", {{0, 0, 10, 10}, {5, 5, 15, 15}}, {{0, 0, 15, 15}}},
        RegionCase{"Contained", {{0, 0, 20, 20}, {5, 5, 10, 10}, {0, 0, 20, 20}}, {{0, 0, 20, 20}}},
        RegionCase{"SideBySide", {{0, 0, 10, 10}, {10, 0, 20, 10}}, {{0, 0, 20, 10}}},
        // The third area reaches both earlier ones, which then become one.
        RegionCase{"Bridged", {{0, 0, 10, 10}, {100, 0, 110, 10}, {5, 0, 105, 10}}, {{0, 0, 110, 10}}},
        // Five areas in four slots: the last joins the one it grows least.
        RegionCase{"MoreThanTheSlots",
                   {{0, 0, 10, 10}, {100, 0, 110, 10}, {200, 0, 210, 10}, {300, 0, 310, 10}, {0, 30, 10, 40}},
                   {{0, 0, 10, 40}, {100, 0, 110, 10}, {200, 0, 210, 10}, {300, 0, 310, 10}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gui
