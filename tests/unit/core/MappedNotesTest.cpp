/*
 * Checks that TMappedNotes, after each Follow of a TScaleMap, gives for every MIDI note the map's
 * own result limited to 0..127, with kBlocked passed through as it is. One test makes 200 random
 * writes, each followed by a full check; the other forces results above 127 and then blocks a
 * pitch class.
 */
#include <gtest/gtest.h>

#include <random>

#include "common/zrCommon.h"
#include "core/MappedNotes.h"

namespace {

// What the processing thread sends for an incoming note: the map's note limited to 0..127.
int32_t Expected(const TScaleMap& map, int note) {
  const int32_t out = map.MapNote(note);
  // kBlocked is tested before LimitInt so that it is never clamped into a playable note.
  return out == TScaleMap::kBlocked ? out : LimitInt(out, 0, 127);
}

TEST(MappedNotesTest, EveryNoteFollowsEachWriteOfTheMap) {
  TScaleMap map;
  map.Reset();
  TMappedNotes notes;
  std::mt19937 random(3);
  for (int write = 0; write < 200; ++write) {
    notes.Follow(map);
    for (int note = 0; note < kMidiNotes; ++note) {
      ASSERT_EQ(notes.Of(note), Expected(map, note)) << "note " << note << " after write " << write;
    }
    // The value random() % 13 - 1 lies in -1..11, so the writes include the -1 that the default
    // map uses for its sharps. Seed 3 makes the sequence the same on every run.
    map.SetScaleMap(static_cast<int>(random() % 12), static_cast<int32_t>(random() % 13) - 1);
  }
}

TEST(MappedNotesTest, MapsAboveTheTopKeyAreLimitedAndBlockedStaysBlocked) {
  TScaleMap map;
  map.Clear();
  for (int pc = 0; pc < 12; ++pc) map.SetScaleMap(pc, 11);  // every key to the B above
  TMappedNotes notes;
  // Note 127 is pitch class 7 in octave 10, and its entry 11 lands at 120 + 11 = 131.
  EXPECT_EQ(map.MapNote(127), 131);
  notes.Follow(map);
  EXPECT_EQ(notes.Of(127), 127);
  EXPECT_EQ(notes.Of(0), 11);
  map.SetScaleMap(0, TScaleMap::kBlocked);
  notes.Follow(map);
  EXPECT_EQ(notes.Of(0), TScaleMap::kBlocked);
  // Note 12 shares pitch class 0, so one blocked entry blocks that class in every octave.
  EXPECT_EQ(notes.Of(12), TScaleMap::kBlocked);
}

}  // namespace
