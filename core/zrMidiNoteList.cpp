/*
 * Builds the empty list and does the operations that walk it: clearing, searching by output note
 * while duplicates are held, and converting positions to slots.
 */
#include "core/zrMidiNoteList.h"

TMidiNoteList::TMidiNoteList() {
  // Every ring starts empty: its anchor leads to itself.
  for (size_t place = kSlots; place < inNotes_.size(); ++place) {
    // Only anchors need setting here; LinkBefore writes a record's place when it links it.
    inNotes_[place] = Link{static_cast<uint16_t>(place), static_cast<uint16_t>(place)};
  }
  order_[kOrderAnchor] = Link{static_cast<uint16_t>(kOrderAnchor), static_cast<uint16_t>(kOrderAnchor)};
  // Every slot is free; the spare ones chain in order, ended by the order anchor.
  for (int slot = 0; slot < kSlots; ++slot) {
    // Key slots are never taken from this chain, since freeSpare_ starts at kKeys; the last spare
    // leads to the order anchor, which RecordOrNone reads as the end.
    order_[static_cast<size_t>(slot)] = Link{kFree, static_cast<uint16_t>(slot + 1)};
  }
  freeSpare_ = kKeys;
  for (int key = 0; key < kKeys; ++key) {
    // A key slot's output note is fixed by its place: key 130 is channel 1, note 2.
    items_[static_cast<size_t>(key)].OutChannel = key / kMidiNotes;
    items_[static_cast<size_t>(key)].OutNote = key % kMidiNotes;
  }
}

void TMidiNoteList::Clear() {
  // Taking the first each time returns spare slots to the free chain.
  for (int slot; (slot = First()) != kNone;) Remove(slot);
}

int TMidiNoteList::WalkForOutNote(int Key, bool Latest) const {
  const int channel = Key / kMidiNotes, note = Key % kMidiNotes;
  int found = kNone;
  for (int slot = First(); slot != kNone; slot = Next(slot)) {
    const TMidiNoteItem& item = At(slot);
    if (item.OutChannel != channel || item.OutNote != note) continue;
    found = slot;
    // For Latest the walk continues, so the last match in insertion order wins.
    if (!Latest) break;
  }
  return found;
}

int TMidiNoteList::SlotOfIndex(int Index) const {
  int slot = First();
  // An index past the end gives kNone.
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
