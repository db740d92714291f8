/*
 * Tests TMidiNoteList, the slot-based record of held notes: refusal of a second record per output
 * channel and note, deletion that keeps insertion order, a fixed capacity whose freed slots are
 * reused, and rejection of notes and channels outside MIDI. Lookups return slot handles, which
 * First and Next walk in insertion order; kNone ends a walk or means no match. A random test
 * checks every lookup and the walk order against LinearNoteList, a plain vector searched end to
 * end, over 20000 steps of adds and removals.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "core/zrMidiNoteList.h"

namespace {

TEST(MidiNoteListTest, NoSecondRecordForAnOutputNoteOnItsChannel) {
  TMidiNoteList list;
  TMidiNoteItem* first = list.AddNote(0, 60, 0, 62, 100);
  // Duplicates are judged by output channel and note only, so the different input note 61 makes no
  // new record.
  EXPECT_EQ(list.AddNote(0, 61, 0, 62, 50), first);  // returned unchanged
  EXPECT_EQ(first->InNote, 60);
  EXPECT_NE(list.AddNote(1, 60, 1, 62, 90), first);  // another channel has its own
  EXPECT_EQ(list.Count(), 2);
  list.AllowDuplicates = true;
  // With AllowDuplicates set, the same output note gets a second record.
  list.AddNote(0, 61, 0, 62, 50);
  EXPECT_EQ(list.Count(), 3);
}

TEST(MidiNoteListTest, DeleteKeepsInsertionOrder) {
  TMidiNoteList list;
  for (int note = 0; note < 5; ++note) list.AddNote(0, note, 0, note, 1);
  list.Delete(1);
  // Indexes out of range are ignored.
  list.Delete(-1);
  list.Delete(10);
  ASSERT_EQ(list.Count(), 4);
  const int expected[] = {0, 2, 3, 4};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(list.GetItem(i).OutNote, expected[i]);
  // The position counts in insertion order and is 2 after the delete; another channel gives -1.
  EXPECT_EQ(list.IndexOfOutNote(0, 3), 2);
  EXPECT_EQ(list.IndexOfOutNote(1, 3), -1);
}

TEST(MidiNoteListTest, FullStorageAndNotesOutsideMidiAddNothing) {
  TMidiNoteList list;
  list.AllowDuplicates = true;
  // All kCapacity records share output note 5, so duplicates must be allowed for the list to fill.
  for (int i = 0; i < TMidiNoteList::kCapacity; ++i) ASSERT_NE(list.AddNote(0, i % 128, 0, 5, 1), nullptr);
  EXPECT_EQ(list.AddNote(0, 1, 0, 6, 1), nullptr);
  list.Remove(list.LastOfOutNote(0, 5));
  EXPECT_NE(list.AddNote(0, 1, 0, 6, 1), nullptr);  // a freed slot is used again
  EXPECT_EQ(list.Count(), TMidiNoteList::kCapacity);

  TMidiNoteList other;
  // Output channel 16, input note 128 and output note -1 each lie outside MIDI and add nothing.
  EXPECT_EQ(other.AddNote(0, 60, 16, 60, 1), nullptr);
  EXPECT_EQ(other.AddNote(0, 128, 0, 60, 1), nullptr);
  EXPECT_EQ(other.AddNote(0, 60, 0, -1, 1), nullptr);
  EXPECT_EQ(other.Count(), 0);
  // Lookups with out-of-range arguments answer kNone.
  EXPECT_EQ(other.LastOfInNote(-1, 60), TMidiNoteList::kNone);
  EXPECT_EQ(other.FirstOfOutNote(0, 200), TMidiNoteList::kNone);
}

// The list as a plain sequence searched from end to end: what every lookup must agree with.
struct LinearNoteList {
  std::vector<TMidiNoteItem> items;
  bool allowDuplicates = false;

  int IndexOfOutNote(int channel, int note) const {
    for (size_t i = 0; i < items.size(); ++i) {
      if (items[i].OutChannel == channel && items[i].OutNote == note) return static_cast<int>(i);
    }
    return -1;
  }
  int LastIndexOfOutNote(int channel, int note) const {
    for (int i = static_cast<int>(items.size()) - 1; i >= 0; --i) {
      if (items[static_cast<size_t>(i)].OutChannel == channel && items[static_cast<size_t>(i)].OutNote == note) return i;
    }
    return -1;
  }
  int LastIndexOfInNote(int channel, int note) const {
    for (int i = static_cast<int>(items.size()) - 1; i >= 0; --i) {
      // Matches the output channel with the input note. The model test always passes equal input
      // and output channels, so this choice does not change any result there.
      if (items[static_cast<size_t>(i)].OutChannel == channel && items[static_cast<size_t>(i)].InNote == note) return i;
    }
    return -1;
  }
  void AddNote(int inChannel, int inNote, int outChannel, int outNote, int velocity) {
    // A refused add leaves the model unchanged, as the list adds nothing in that case.
    if (!allowDuplicates && IndexOfOutNote(outChannel, outNote) >= 0) return;
    if (items.size() >= TMidiNoteList::kCapacity) return;
    items.push_back({inChannel, inNote, outChannel, outNote, velocity});
  }
};

// Turns a slot into its position by walking from First. wanted must be in the list or kNone for
// the walk to stop.
int IndexOfSlot(const TMidiNoteList& list, int wanted) {
  if (wanted == TMidiNoteList::kNone) return -1;
  int index = 0;
  for (int slot = list.First(); slot != wanted; slot = list.Next(slot)) ++index;
  return index;
}

void ExpectSameRecords(const TMidiNoteList& list, const LinearNoteList& model) {
  ASSERT_EQ(list.Count(), static_cast<int>(model.items.size()));
  size_t i = 0;
  // Walks the list by slots, compares each record with the model at the same position, then checks
  // that both ended together.
  for (int slot = list.First(); slot != TMidiNoteList::kNone; slot = list.Next(slot), ++i) {
    ASSERT_LT(i, model.items.size());
    const TMidiNoteItem& a = list.At(slot);
    const TMidiNoteItem& b = model.items[i];
    ASSERT_TRUE(a.InChannel == b.InChannel && a.InNote == b.InNote && a.OutChannel == b.OutChannel &&
                a.OutNote == b.OutNote && a.Velocity == b.Velocity)
        << "record " << i;
  }
  EXPECT_EQ(i, model.items.size());
}

// Random adds, removals by note-off and by retrigger, and releases from the front, few
// channels and notes so that chains grow long; with and without duplicates.
class MidiNoteListModelTest : public ::testing::TestWithParam<bool> {};

TEST_P(MidiNoteListModelTest, LookupsAndOrderMatchALinearSearch) {
  TMidiNoteList list;
  LinearNoteList model;
  list.AllowDuplicates = model.allowDuplicates = GetParam();
  // A fixed seed per parameter keeps each run repeatable.
  std::mt19937 random(GetParam() ? 7 : 11);
  const auto pick = [&](int below) { return static_cast<int>(random() % static_cast<unsigned>(below)); };
  for (int step = 0; step < 20000; ++step) {
    // Three channels and six notes make repeated output notes common, so lookups must choose among
    // many matching records.
    const int channel = pick(3);
    const int inNote = 60 + pick(6);
    const int outNote = 60 + pick(6);
    // Cases 0 to 2 add, half of all steps; 3 is a note-off, 4 a retrigger, and 5 a release from
    // the front.
    switch (pick(6)) {
      case 0:
      case 1:
      case 2: {
        const int velocity = 1 + pick(127);
        list.AddNote(channel, inNote, channel, outNote, velocity);
        model.AddNote(channel, inNote, channel, outNote, velocity);
        break;
      }
      case 3: {  // a note-off: the latest record of the incoming note
        const int slot = list.LastOfInNote(channel, inNote);
        const int index = model.LastIndexOfInNote(channel, inNote);
        ASSERT_EQ(IndexOfSlot(list, slot), index);
        if (slot != TMidiNoteList::kNone) {
          list.Remove(slot);
          model.items.erase(model.items.begin() + index);
        }
        break;
      }
      case 4: {  // a retrigger: every record of the output note, latest first
        ASSERT_EQ(IndexOfSlot(list, list.FirstOfOutNote(channel, outNote)), model.IndexOfOutNote(channel, outNote));
        ASSERT_EQ(list.IndexOfOutNote(channel, outNote), model.IndexOfOutNote(channel, outNote));
        // Removes the latest match until none is left, checking each slot against the model's last
        // index first.
        for (int slot; (slot = list.LastOfOutNote(channel, outNote)) != TMidiNoteList::kNone;) {
          const int index = model.LastIndexOfOutNote(channel, outNote);
          ASSERT_EQ(IndexOfSlot(list, slot), index);
          list.Remove(slot);
          model.items.erase(model.items.begin() + index);
        }
        break;
      }
      default:  // a transport stop that fits only the first few records into its block
        // pick(4) removes 0 to 3 records from the front, stopping early if the list runs empty.
        for (int released = pick(4); released > 0 && list.First() != TMidiNoteList::kNone; --released) {
          list.Remove(list.First());
          model.items.erase(model.items.begin());
        }
        break;
    }
    ExpectSameRecords(list, model);
    // Stops at the first mismatch, since later steps would only add to it.
    if (HasFatalFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(Duplicates, MidiNoteListModelTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Allowed" : "Refused"; });

}  // namespace
