#include "core/zrMidiNoteList.h"

TMidiNoteList::TMidiNoteList() {
  for (int slot = 0; slot < kCapacity; ++slot) {
    const int next = slot + 1 < kCapacity ? slot + 1 : kNone;
    nodes_[static_cast<size_t>(slot)] = Node{{}, kNone, static_cast<int16_t>(next), kNone, kNone, kNone, kNone};
  }
  free_ = 0;
}

void TMidiNoteList::Clear() {
  while (order_.first != kNone) Remove(order_.first);
}

int TMidiNoteList::SlotOfIndex(int Index) const {
  int slot = order_.first;
  for (int i = 0; i < Index && slot != kNone; ++i) slot = Next(slot);
  return slot;
}

int TMidiNoteList::IndexOfOutNote(int32_t OutChannel, int32_t Note) const {
  const int wanted = FirstOfOutNote(OutChannel, Note);
  if (wanted == kNone) return -1;
  int index = 0;
  for (int slot = order_.first; slot != wanted; slot = Next(slot)) ++index;
  return index;
}

void TMidiNoteList::Delete(int Index) {
  if (Index < 0 || Index >= count_) return;
  Remove(SlotOfIndex(Index));
}
