// Held output notes, each with the incoming note that switched it on, so that the incoming
// note-off ends exactly that note. Used on the processing thread only: the records live in
// fixed storage reserved at creation and keep their insertion order.
//
// A record lives in the slot of its output channel and note, so finding the record of a
// sounding note is one look-up. The records are linked in insertion order (so a record
// leaves from anywhere in constant time), and per channel and incoming note a second chain
// in insertion order leads to the records of that incoming note. Each chain is a ring closed
// by an anchor of its own, so linking and unlinking take no branch.
//
// Only a list that allows duplicates can hold a second record of an output note; those
// records take spare slots, and while any is held a search by output note walks the list.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

constexpr int kMidiNotes = 128;
constexpr int kMidiChannels = 16;

struct TMidiNoteItem {
  int32_t InChannel = 0;
  int32_t InNote = 0;
  int32_t OutChannel = 0;
  int32_t OutNote = 0;
  int32_t Velocity = 0;

  void Assign(const TMidiNoteItem& Source) { *this = Source; }
};

class TMidiNoteList {
 public:
  // The records held at most: without duplicates one per output note and channel.
  static constexpr int kCapacity = kMidiNotes * kMidiChannels;
  // A slot that holds no record.
  static constexpr int kNone = -1;

  TMidiNoteList();

  // false: AddNote adds no second record for an output note already held on its channel.
  bool AllowDuplicates = false;

  int Count() const { return count_; }

  // ---- Records by slot: each call takes constant time, but for the walk above ----
  // The slots in insertion order: First, then Next until kNone.
  int First() const { return RecordOrNone(order_[kOrderAnchor].next); }
  int Next(int Slot) const { return RecordOrNone(order_[static_cast<size_t>(Slot)].next); }
  TMidiNoteItem& At(int Slot) { return items_[static_cast<size_t>(Slot)]; }
  const TMidiNoteItem& At(int Slot) const { return items_[static_cast<size_t>(Slot)]; }
  // The earliest and the latest record whose output note is Note on OutChannel; kNone when none.
  int FirstOfOutNote(int32_t OutChannel, int32_t Note) const;
  int LastOfOutNote(int32_t OutChannel, int32_t Note) const;
  // The latest record on OutChannel whose incoming note is InNote; kNone when none.
  int LastOfInNote(int32_t OutChannel, int32_t InNote) const;
  // Removes one record, keeping the order of the others.
  void Remove(int Slot);

  // Unless duplicates are allowed, returns the record already held for this output note on
  // this channel; otherwise appends a new record. Null when the storage is full, or when a
  // channel is outside 0..15 or a note outside 0..127.
  TMidiNoteItem* AddNote(int32_t InChannel, int32_t InNote, int32_t OutChannel, int32_t OutNote,
                         int32_t Velocity);
  // AddNote for a caller that has just found no record of this output note on this channel
  // (FirstOfOutNote gave kNone): channels must be 0..15 and notes 0..127. Null only when the
  // storage is full.
  TMidiNoteItem* AddUnheldNote(int32_t InChannel, int32_t InNote, int32_t OutChannel, int32_t OutNote,
                               int32_t Velocity);
  void Clear();

  // ---- Records by position, counting from the first: these walk the list ----
  // Index must be 0..Count()-1.
  TMidiNoteItem& GetItem(int Index) { return At(SlotOfIndex(Index)); }
  const TMidiNoteItem& GetItem(int Index) const { return At(SlotOfIndex(Index)); }
  // The first index whose output note is Note on OutChannel; -1 when none.
  int IndexOfOutNote(int32_t OutChannel, int32_t Note) const;
  // Removes the record at Index; nothing when there is none.
  void Delete(int Index);

 private:
  // A place in a ring: slots are records, higher places are anchors.
  // Unsigned, so that a place read from a link needs one comparison to tell a record.
  struct Link {
    uint16_t prev;
    uint16_t next;
  };
  // The order link's prev of a free slot.
  static constexpr uint16_t kFree = UINT16_MAX;
  // Slots 0..kKeys-1 belong to an output channel and note; the spare slots after them hold
  // the duplicates.
  static constexpr int kKeys = kMidiChannels * kMidiNotes;
  static constexpr int kSlots = kKeys + kCapacity;
  static constexpr size_t kOrderAnchor = kSlots;

  // A channel and note's key; kNone outside MIDI's range.
  static int Key(int32_t Channel, int32_t Note);
  static int RecordOrNone(int Place) { return Place < kSlots ? Place : kNone; }
  // A free slot's order link has no predecessor.
  bool Holds(int Slot) const { return order_[static_cast<size_t>(Slot)].prev != kFree; }
  template <size_t Size>
  static void LinkBefore(std::array<Link, Size>& Ring, int Anchor, int Slot);
  template <size_t Size>
  static void Unlink(std::array<Link, Size>& Ring, int Slot);
  // Links a record into Slot, whose output channel and note are set already.
  TMidiNoteItem& Append(int Slot, int32_t InChannel, int32_t InNote, int32_t OutChannel, int32_t Velocity);
  int WalkForOutNote(int Key, bool Latest) const;
  int SlotOfIndex(int Index) const;

  std::array<TMidiNoteItem, kSlots> items_{};
  std::array<Link, kSlots + 1> order_;         // all records; free spare slots chain through next
  std::array<Link, kSlots + kKeys> inNotes_;   // anchors by output channel and incoming note
  int freeSpare_ = kNone;
  int spareCount_ = 0;  // records in spare slots
  int count_ = 0;
};

// ---- Inline: the steps the processing thread takes for every note ----

inline int TMidiNoteList::Key(int32_t Channel, int32_t Note) {
  if (static_cast<uint32_t>(Channel) >= kMidiChannels || static_cast<uint32_t>(Note) >= kMidiNotes) return kNone;
  return Channel * kMidiNotes + Note;
}

inline int TMidiNoteList::FirstOfOutNote(int32_t OutChannel, int32_t Note) const {
  const int key = Key(OutChannel, Note);
  if (key == kNone) return kNone;
  if (spareCount_ != 0) return WalkForOutNote(key, false);
  return Holds(key) ? key : kNone;
}

inline int TMidiNoteList::LastOfOutNote(int32_t OutChannel, int32_t Note) const {
  const int key = Key(OutChannel, Note);
  if (key == kNone) return kNone;
  if (spareCount_ != 0) return WalkForOutNote(key, true);
  return Holds(key) ? key : kNone;
}

inline int TMidiNoteList::LastOfInNote(int32_t OutChannel, int32_t InNote) const {
  const int key = Key(OutChannel, InNote);
  return key == kNone ? kNone : RecordOrNone(inNotes_[static_cast<size_t>(kSlots + key)].prev);
}

template <size_t Size>
inline void TMidiNoteList::LinkBefore(std::array<Link, Size>& Ring, int Anchor, int Slot) {
  const uint16_t last = Ring[static_cast<size_t>(Anchor)].prev;
  Ring[static_cast<size_t>(Slot)] = Link{last, static_cast<uint16_t>(Anchor)};
  Ring[static_cast<size_t>(last)].next = static_cast<uint16_t>(Slot);
  Ring[static_cast<size_t>(Anchor)].prev = static_cast<uint16_t>(Slot);
}

template <size_t Size>
inline void TMidiNoteList::Unlink(std::array<Link, Size>& Ring, int Slot) {
  // Read as the halves they were written as, so that recent writes reach the reads at once.
  const uint16_t prev = Ring[static_cast<size_t>(Slot)].prev;
  const uint16_t next = Ring[static_cast<size_t>(Slot)].next;
  Ring[static_cast<size_t>(prev)].next = next;
  Ring[static_cast<size_t>(next)].prev = prev;
}

inline TMidiNoteItem* TMidiNoteList::AddNote(int32_t InChannel, int32_t InNote, int32_t OutChannel,
                                             int32_t OutNote, int32_t Velocity) {
  const int key = Key(OutChannel, OutNote);
  if (key == kNone || Key(OutChannel, InNote) == kNone) return nullptr;
  if (!AllowDuplicates) {
    const int existing = FirstOfOutNote(OutChannel, OutNote);
    if (existing != kNone) return &At(existing);
  }
  if (count_ >= kCapacity) return nullptr;
  if (!Holds(key)) return &Append(key, InChannel, InNote, OutChannel, Velocity);
  // A duplicate: below the capacity there is always a spare slot.
  const int slot = freeSpare_;
  freeSpare_ = RecordOrNone(order_[static_cast<size_t>(slot)].next);
  ++spareCount_;
  items_[static_cast<size_t>(slot)].OutChannel = OutChannel;
  items_[static_cast<size_t>(slot)].OutNote = OutNote;
  return &Append(slot, InChannel, InNote, OutChannel, Velocity);
}

inline TMidiNoteItem* TMidiNoteList::AddUnheldNote(int32_t InChannel, int32_t InNote, int32_t OutChannel,
                                                   int32_t OutNote, int32_t Velocity) {
  if (count_ >= kCapacity) return nullptr;
  // Without a record of this output note its own slot is free.
  return &Append(OutChannel * kMidiNotes + OutNote, InChannel, InNote, OutChannel, Velocity);
}

inline TMidiNoteItem& TMidiNoteList::Append(int Slot, int32_t InChannel, int32_t InNote, int32_t OutChannel,
                                            int32_t Velocity) {
  TMidiNoteItem& item = items_[static_cast<size_t>(Slot)];
  item.InChannel = InChannel;
  item.InNote = InNote;
  item.Velocity = Velocity;
  LinkBefore(order_, kOrderAnchor, Slot);
  LinkBefore(inNotes_, kSlots + OutChannel * kMidiNotes + InNote, Slot);
  ++count_;
  return item;
}

inline void TMidiNoteList::Remove(int Slot) {
  Unlink(order_, Slot);
  Unlink(inNotes_, Slot);
  order_[static_cast<size_t>(Slot)].prev = kFree;
  if (Slot >= kKeys) {
    order_[static_cast<size_t>(Slot)].next = static_cast<uint16_t>(freeSpare_ == kNone ? kOrderAnchor : freeSpare_);
    freeSpare_ = Slot;
    --spareCount_;
  }
  --count_;
}
