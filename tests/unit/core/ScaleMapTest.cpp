/*
 * Checks the scale map by itself: how MapNote places an incoming note through the twelve entries,
 * what Reset and Clear leave in each field, and the note-name and octave helpers with their
 * process-wide lowest-octave offset. Each MapNote case starts from Reset and then overwrites only
 * as many entries as it lists, from C upward.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/zrMidiCommon.h"
#include "core/zrScaleMap.h"

namespace {

struct MapCase {
  const char* name;
  std::vector<int32_t> entries;  // C..B; empty means the default map
  int32_t note;
  int32_t expected;
};

class MapNoteTest : public ::testing::TestWithParam<MapCase> {};

TEST_P(MapNoteTest, MapsIncomingNote) {
  const MapCase& c = GetParam();
  TScaleMap map;
  map.Reset();
  for (size_t i = 0; i < c.entries.size(); ++i) map.SetScaleMap(static_cast<int>(i), c.entries[i]);
  // A blocked pitch class yields -1, and a result above 127 comes back unclamped, as
  // TopNoteAbove127 expects: 127 is G of base 120, whose entry 11 gives 131.
  EXPECT_EQ(map.MapNote(c.note), c.expected);
}

const std::vector<int32_t> kDMajorOnNaturals = {2, -1, 4, -1, 6, 7, -1, 9, -1, 11, -1, 1};
const std::vector<int32_t> kOnlyBToC = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0};

INSTANTIATE_TEST_SUITE_P(
    Cases, MapNoteTest,
    ::testing::Values(
        MapCase{"DefaultC", {}, 60, 60}, MapCase{"DefaultSharpBlocked", {}, 61, -1},
        MapCase{"DefaultB", {}, 71, 71}, MapCase{"DMajorC", kDMajorOnNaturals, 60, 62},
        MapCase{"DMajorD", kDMajorOnNaturals, 62, 64},
        MapCase{"DMajorBRaisedAnOctave", kDMajorOnNaturals, 71, 73},
        MapCase{"BlockedBelowArePassedOver", {-1, -1, 5, 1, -1, -1, -1, -1, -1, -1, -1, -1}, 63, 73},
        MapCase{"LowestBlocked", {-1}, 0, -1}, MapCase{"LowestToB", {11}, 0, 11},
        MapCase{"TopNoteAbove127", {0, -1, 2, -1, 4, 5, -1, 11}, 127, 131},
        MapCase{"TopNoteHighest", {11, -1, 2, -1, 4, 5, -1, 10}, 127, 142},
        MapCase{"AllBlockedBelowAddsNoOctave", kOnlyBToC, 59, 48}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScaleMapTest, ResetGivesNaturalsAndEasyMode) {
  TScaleMap map;
  map.ScaleName = "Dorian";
  map.Tonic = 5;
  map.Reset();
  const int32_t expected[12] = {0, -1, 2, -1, 4, 5, -1, 7, -1, 9, -1, 11};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(map.GetScaleMap(i), expected[i]) << i;
  EXPECT_EQ(map.ScaleName, "");
  EXPECT_EQ(map.Tonic, 0);
  EXPECT_TRUE(map.EasyMode);
}

TEST(ScaleMapTest, ClearBlocksEveryEntryAndKeepsTheOtherFields) {
  TScaleMap map;
  map.ScaleName = "Major";
  map.Tonic = 7;
  map.EasyMode = false;
  map.Clear();
  for (int i = 0; i < 12; ++i) EXPECT_EQ(map.GetScaleMap(i), -1) << i;
  EXPECT_EQ(map.ScaleName, "Major");
  EXPECT_EQ(map.Tonic, 7);
  EXPECT_FALSE(map.EasyMode);
}

TEST(NoteHelpersTest, PitchClassNameAndOctave) {
  EXPECT_EQ(PitchClass(-1), -1);
  EXPECT_EQ(PitchClass(61), 1);
  EXPECT_EQ(NoteName(61), "C#");
  EXPECT_EQ(NoteName(71), "B");
  // The offset is shared by the whole process, so it is saved and restored for the tests after
  // this one. With -2, note 60 is octave 60 / 12 - 2 = 3, and passing true leaves the offset out,
  // so note 0 gives 0.
  const int8_t saved = LowestOctaveOffset();
  SetLowestOctaveOffset(-2);
  EXPECT_EQ(OctaveNumber(0, false), -2);
  EXPECT_EQ(OctaveNumber(0, true), 0);
  EXPECT_EQ(OctaveNumber(60, false), 3);
  SetLowestOctaveOffset(saved);
}

}  // namespace
