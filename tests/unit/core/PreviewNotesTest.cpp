#include <gtest/gtest.h>

#include <vector>

#include "core/PreviewNotes.h"

namespace {

struct Sent {
  int kind;
  int number;
  bool operator==(const Sent& o) const { return kind == o.kind && number == o.number; }
};

// Takes at most `room` notes, as a block's output with that much room would.
std::vector<Sent> TakeOut(TPreviewNotes& notes, int room) {
  std::vector<Sent> sent;
  notes.MoveOut([&](const TPreviewNotes::Note& note) {
    if (static_cast<int>(sent.size()) == room) return false;
    sent.push_back({note.Kind, note.Number});
    return true;
  });
  return sent;
}

TEST(PreviewNotesTest, HeldKeysKeepASlotForEachReleaseAndDroppedKeysLoseTheirs) {
  TPreviewNotes notes;
  // Half the queue holds note-ons, the other half is kept for their note-offs.
  for (int key = 0; key < 128; ++key) EXPECT_TRUE(notes.NoteOn(key, 100)) << key;
  EXPECT_FALSE(notes.NoteOn(5, 100));
  EXPECT_FALSE(notes.NoteOn(6, 100));
  // Key 5 was pressed twice: the first release ends the note that goes out, the second
  // belongs to the dropped press.
  EXPECT_TRUE(notes.NoteOff(5, 0));
  EXPECT_FALSE(notes.NoteOff(5, 0));
  for (int key = 0; key < 128; ++key) {
    if (key == 5) continue;
    EXPECT_TRUE(notes.NoteOff(key, 0)) << key;
  }
  EXPECT_FALSE(notes.NoteOff(6, 0));

  std::vector<Sent> sent = TakeOut(notes, 1000);
  ASSERT_EQ(sent.size(), 256u);
  for (int key = 0; key < 128; ++key) EXPECT_EQ(sent[static_cast<size_t>(key)], (Sent{0x90, key}));
  EXPECT_EQ(sent[128], (Sent{0x80, 5}));
  EXPECT_EQ(sent[129], (Sent{0x80, 0}));
  // Emptied, the queue takes presses again.
  EXPECT_TRUE(notes.NoteOn(6, 100));
}

TEST(PreviewNotesTest, NoteOffThatEndsNothingNeverTakesAPromisedSlot) {
  TPreviewNotes notes;
  for (int key = 0; key < 127; ++key) ASSERT_TRUE(notes.NoteOn(key, 100));
  // 256 slots: 127 note-ons, 127 promised to their note-offs, two free.
  EXPECT_TRUE(notes.NoteOff(127, 0));
  EXPECT_TRUE(notes.NoteOff(127, 0));
  EXPECT_FALSE(notes.NoteOff(127, 0));
  for (int key = 0; key < 127; ++key) EXPECT_TRUE(notes.NoteOff(key, 0)) << key;
  EXPECT_EQ(TakeOut(notes, 1000).size(), 256u);
}

TEST(PreviewNotesTest, NoteThatFindsNoRoomWaitsFirstInLine) {
  TPreviewNotes notes;
  notes.NoteOn(60, 100);
  notes.NoteOff(60, 0);
  notes.NoteOn(62, 90);
  EXPECT_EQ(TakeOut(notes, 1), (std::vector<Sent>{{0x90, 60}}));
  EXPECT_TRUE(TakeOut(notes, 0).empty());
  EXPECT_EQ(TakeOut(notes, 5), (std::vector<Sent>{{0x80, 60}, {0x90, 62}}));
  EXPECT_TRUE(TakeOut(notes, 5).empty());
}

}  // namespace
