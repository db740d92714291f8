#include "core/zrMidiNoteList.h"

int TMidiNoteList::IndexOfOutNote(int32_t OutChannel, int32_t Note) const {
  for (int i = 0; i < count_; ++i) {
    const TMidiNoteItem& item = items_[static_cast<size_t>(i)];
    if (item.OutNote == Note && item.OutChannel == OutChannel) return i;
  }
  return -1;
}

TMidiNoteItem* TMidiNoteList::AddNote(int32_t InChannel, int32_t InNote, int32_t OutChannel,
                                      int32_t OutNote, int32_t Velocity) {
  if (!AllowDuplicates) {
    const int existing = IndexOfOutNote(OutChannel, OutNote);
    if (existing >= 0) return &GetItem(existing);
  }
  if (count_ >= kCapacity) return nullptr;
  TMidiNoteItem& item = items_[static_cast<size_t>(count_++)];
  item = TMidiNoteItem{InChannel, InNote, OutChannel, OutNote, Velocity};
  return &item;
}

void TMidiNoteList::Delete(int Index) {
  if (Index < 0 || Index >= count_) return;
  for (int i = Index + 1; i < count_; ++i) items_[static_cast<size_t>(i - 1)] = items_[static_cast<size_t>(i)];
  --count_;
}
