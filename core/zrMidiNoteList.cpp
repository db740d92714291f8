#include "core/zrMidiNoteList.h"

TMidiNoteList::TMidiNoteList() {
  for (int slot = 0; slot < kCapacity; ++slot) {
    const int next = slot + 1 < kCapacity ? slot + 1 : kNone;
    nodes_[static_cast<size_t>(slot)] = Node{{}, kNone, static_cast<int16_t>(next), kNone, kNone, kNone, kNone};
  }
  free_ = 0;
}

int TMidiNoteList::Key(int32_t Channel, int32_t Note) {
  if (Channel < 0 || Channel >= kMidiChannels || Note < 0 || Note >= kMidiNotes) return kNone;
  return Channel * kMidiNotes + Note;
}

template <int16_t TMidiNoteList::Node::*Prev, int16_t TMidiNoteList::Node::*Next>
void TMidiNoteList::Append(Ends& Chain, int Slot) {
  Node& node = nodes_[static_cast<size_t>(Slot)];
  node.*Prev = Chain.last;
  node.*Next = kNone;
  if (Chain.last != kNone) nodes_[static_cast<size_t>(Chain.last)].*Next = static_cast<int16_t>(Slot);
  else Chain.first = static_cast<int16_t>(Slot);
  Chain.last = static_cast<int16_t>(Slot);
}

template <int16_t TMidiNoteList::Node::*Prev, int16_t TMidiNoteList::Node::*Next>
void TMidiNoteList::Unlink(Ends& Chain, int Slot) {
  const Node& node = nodes_[static_cast<size_t>(Slot)];
  if (node.*Prev != kNone) nodes_[static_cast<size_t>(node.*Prev)].*Next = node.*Next;
  else Chain.first = node.*Next;
  if (node.*Next != kNone) nodes_[static_cast<size_t>(node.*Next)].*Prev = node.*Prev;
  else Chain.last = node.*Prev;
}

int TMidiNoteList::FirstOfOutNote(int32_t OutChannel, int32_t Note) const {
  const int key = Key(OutChannel, Note);
  return key == kNone ? kNone : outNotes_[static_cast<size_t>(key)].first;
}

int TMidiNoteList::LastOfOutNote(int32_t OutChannel, int32_t Note) const {
  const int key = Key(OutChannel, Note);
  return key == kNone ? kNone : outNotes_[static_cast<size_t>(key)].last;
}

int TMidiNoteList::LastOfInNote(int32_t OutChannel, int32_t InNote) const {
  const int key = Key(OutChannel, InNote);
  return key == kNone ? kNone : inNotes_[static_cast<size_t>(key)].last;
}

TMidiNoteItem* TMidiNoteList::AddNote(int32_t InChannel, int32_t InNote, int32_t OutChannel,
                                      int32_t OutNote, int32_t Velocity) {
  const int outKey = Key(OutChannel, OutNote);
  const int inKey = Key(OutChannel, InNote);
  if (outKey == kNone || inKey == kNone) return nullptr;
  if (!AllowDuplicates) {
    const int existing = outNotes_[static_cast<size_t>(outKey)].first;
    if (existing != kNone) return &At(existing);
  }
  if (free_ == kNone) return nullptr;
  const int slot = free_;
  Node& node = nodes_[static_cast<size_t>(slot)];
  free_ = node.next;
  node.item = TMidiNoteItem{InChannel, InNote, OutChannel, OutNote, Velocity};
  Append<&Node::prev, &Node::next>(order_, slot);
  Append<&Node::outPrev, &Node::outNext>(outNotes_[static_cast<size_t>(outKey)], slot);
  Append<&Node::inPrev, &Node::inNext>(inNotes_[static_cast<size_t>(inKey)], slot);
  ++count_;
  return &node.item;
}

void TMidiNoteList::Remove(int Slot) {
  Node& node = nodes_[static_cast<size_t>(Slot)];
  Unlink<&Node::prev, &Node::next>(order_, Slot);
  Unlink<&Node::outPrev, &Node::outNext>(outNotes_[static_cast<size_t>(Key(node.item.OutChannel, node.item.OutNote))], Slot);
  Unlink<&Node::inPrev, &Node::inNext>(inNotes_[static_cast<size_t>(Key(node.item.OutChannel, node.item.InNote))], Slot);
  node.next = static_cast<int16_t>(free_);
  free_ = Slot;
  --count_;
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
