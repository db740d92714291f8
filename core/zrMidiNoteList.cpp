#include "core/zrMidiNoteList.h"

TMidiNoteList::TMidiNoteList() {
  // Every ring starts empty: its anchor leads to itself.
  for (size_t place = kCapacity; place < outNotes_.size(); ++place) {
    outNotes_[place] = inNotes_[place] = Link{static_cast<int16_t>(place), static_cast<int16_t>(place)};
  }
  order_[kOrderAnchor] = Link{static_cast<int16_t>(kOrderAnchor), static_cast<int16_t>(kOrderAnchor)};
  // All slots are free, in order; the order anchor ends the free chain.
  for (int slot = 0; slot < kCapacity; ++slot) {
    order_[static_cast<size_t>(slot)] = Link{kNone, static_cast<int16_t>(slot + 1)};
  }
  free_ = 0;
}

void TMidiNoteList::Clear() {
  for (int slot; (slot = First()) != kNone;) Remove(slot);
}

int TMidiNoteList::SlotOfIndex(int Index) const {
  int slot = First();
  for (int i = 0; i < Index && slot != kNone; ++i) slot = Next(slot);
  return slot;
}

int TMidiNoteList::IndexOfOutNote(int32_t OutChannel, int32_t Note) const {
  const int wanted = FirstOfOutNote(OutChannel, Note);
  if (wanted == kNone) return -1;
  int index = 0;
  for (int slot = First(); slot != wanted; slot = Next(slot)) ++index;
  return index;
}

void TMidiNoteList::Delete(int Index) {
  if (Index < 0 || Index >= count_) return;
  Remove(SlotOfIndex(Index));
}
