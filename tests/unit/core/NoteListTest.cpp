#include <gtest/gtest.h>

#include "core/zrMidiNoteList.h"

namespace {

TEST(MidiNoteListTest, NoSecondRecordForAnOutputNoteOnItsChannel) {
  TMidiNoteList list;
  TMidiNoteItem* first = list.AddNote(0, 60, 0, 62, 100);
  EXPECT_EQ(list.AddNote(0, 61, 0, 62, 50), first);  // returned unchanged
  EXPECT_EQ(first->InNote, 60);
  EXPECT_NE(list.AddNote(1, 60, 1, 62, 90), first);  // another channel has its own
  EXPECT_EQ(list.Count(), 2);
  list.AllowDuplicates = true;
  list.AddNote(0, 61, 0, 62, 50);
  EXPECT_EQ(list.Count(), 3);
}

TEST(MidiNoteListTest, DeleteKeepsInsertionOrder) {
  TMidiNoteList list;
  for (int note = 0; note < 5; ++note) list.AddNote(0, note, 0, note, 1);
  list.Delete(1);
  list.Delete(-1);
  list.Delete(10);
  ASSERT_EQ(list.Count(), 4);
  const int expected[] = {0, 2, 3, 4};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(list.GetItem(i).OutNote, expected[i]);
  EXPECT_EQ(list.IndexOfOutNote(0, 3), 2);
  EXPECT_EQ(list.IndexOfOutNote(1, 3), -1);
}

}  // namespace
