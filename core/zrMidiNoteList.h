// Held output notes, each with the incoming note that switched it on, so that the incoming
// note-off ends exactly that note. Used on the processing thread only: the records live in
// fixed storage reserved at creation and keep their insertion order.
//
// Every step the processing thread takes costs the same however many notes are held: the
// records are linked in insertion order (so a record leaves from anywhere in constant
// time), and per channel and note two more chains in insertion order lead to the records of
// an output note and to those of an incoming note. Each chain is a ring closed by an
// anchor of its own, so linking and unlinking take no branch and a record leaves every
// chain without looking up which ones it is in.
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
  // Without duplicates there is at most one record per output note and channel.
  static constexpr int kCapacity = kMidiNotes * kMidiChannels;
  // A slot that holds no record.
  static constexpr int kNone = -1;

  TMidiNoteList();

  // false: AddNote adds no second record for an output note already held on its channel.
  bool AllowDuplicates = false;

  int Count() const { return count_; }

  // ---- Records by slot: each call takes constant time ----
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
  // AddNote for a caller that has just found no record of this output note on this channel:
  // channels must be 0..15 and notes 0..127. Null only when the storage is full.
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
  // A place in a ring: slots 0..kCapacity-1 are records, higher ones are anchors.
  struct Link {
    int16_t prev;
    int16_t next;
  };
  static constexpr int kKeys = kMidiChannels * kMidiNotes;
  static constexpr size_t kOrderAnchor = kCapacity;

  // The anchor of a channel and note's ring; kNone outside MIDI's range.
  static int Anchor(int32_t Channel, int32_t Note);
  static int RecordOrNone(int Place) { return Place < kCapacity ? Place : kNone; }
  template <size_t Size>
  static void LinkBefore(std::array<Link, Size>& Ring, int Anchor, int Slot);
  template <size_t Size>
  static void Unlink(std::array<Link, Size>& Ring, int Slot);
  int SlotOfIndex(int Index) const;

  std::array<TMidiNoteItem, kCapacity> items_{};
  std::array<Link, kCapacity + 1> order_;        // all records; free slots chain through next
  std::array<Link, kCapacity + kKeys> outNotes_;  // anchors by output channel and note
  std::array<Link, kCapacity + kKeys> inNotes_;   // anchors by output channel and incoming note
  int free_ = kNone;
  int count_ = 0;
};

// ---- Inline: the steps the processing thread takes for every note ----

inline int TMidiNoteList::Anchor(int32_t Channel, int32_t Note) {
  if (static_cast<uint32_t>(Channel) >= kMidiChannels || static_cast<uint32_t>(Note) >= kMidiNotes) return kNone;
  return kCapacity + Channel * kMidiNotes + Note;
}

inline int TMidiNoteList::FirstOfOutNote(int32_t OutChannel, int32_t Note) const {
  const int anchor = Anchor(OutChannel, Note);
  return anchor == kNone ? kNone : RecordOrNone(outNotes_[static_cast<size_t>(anchor)].next);
}

inline int TMidiNoteList::LastOfOutNote(int32_t OutChannel, int32_t Note) const {
  const int anchor = Anchor(OutChannel, Note);
  return anchor == kNone ? kNone : RecordOrNone(outNotes_[static_cast<size_t>(anchor)].prev);
}

inline int TMidiNoteList::LastOfInNote(int32_t OutChannel, int32_t InNote) const {
  const int anchor = Anchor(OutChannel, InNote);
  return anchor == kNone ? kNone : RecordOrNone(inNotes_[static_cast<size_t>(anchor)].prev);
}

template <size_t Size>
inline void TMidiNoteList::LinkBefore(std::array<Link, Size>& Ring, int Anchor, int Slot) {
  const int16_t last = Ring[static_cast<size_t>(Anchor)].prev;
  Ring[static_cast<size_t>(Slot)] = Link{last, static_cast<int16_t>(Anchor)};
  Ring[static_cast<size_t>(last)].next = static_cast<int16_t>(Slot);
  Ring[static_cast<size_t>(Anchor)].prev = static_cast<int16_t>(Slot);
}

template <size_t Size>
inline void TMidiNoteList::Unlink(std::array<Link, Size>& Ring, int Slot) {
  // Read as the halves they were written as, so that recent writes reach the reads at once.
  const int16_t prev = Ring[static_cast<size_t>(Slot)].prev;
  const int16_t next = Ring[static_cast<size_t>(Slot)].next;
  Ring[static_cast<size_t>(prev)].next = next;
  Ring[static_cast<size_t>(next)].prev = prev;
}

inline TMidiNoteItem* TMidiNoteList::AddNote(int32_t InChannel, int32_t InNote, int32_t OutChannel,
                                             int32_t OutNote, int32_t Velocity) {
  const int outAnchor = Anchor(OutChannel, OutNote);
  if (outAnchor == kNone || Anchor(OutChannel, InNote) == kNone) return nullptr;
  if (!AllowDuplicates) {
    const int existing = RecordOrNone(outNotes_[static_cast<size_t>(outAnchor)].next);
    if (existing != kNone) return &At(existing);
  }
  return AddUnheldNote(InChannel, InNote, OutChannel, OutNote, Velocity);
}

inline TMidiNoteItem* TMidiNoteList::AddUnheldNote(int32_t InChannel, int32_t InNote, int32_t OutChannel,
                                                   int32_t OutNote, int32_t Velocity) {
  if (free_ == kNone) return nullptr;
  const int slot = free_;
  free_ = RecordOrNone(order_[static_cast<size_t>(slot)].next);
  TMidiNoteItem& item = items_[static_cast<size_t>(slot)];
  item = TMidiNoteItem{InChannel, InNote, OutChannel, OutNote, Velocity};
  LinkBefore(order_, kOrderAnchor, slot);
  LinkBefore(outNotes_, kCapacity + OutChannel * kMidiNotes + OutNote, slot);
  LinkBefore(inNotes_, kCapacity + OutChannel * kMidiNotes + InNote, slot);
  ++count_;
  return &item;
}

inline void TMidiNoteList::Remove(int Slot) {
  Unlink(order_, Slot);
  Unlink(outNotes_, Slot);
  Unlink(inNotes_, Slot);
  order_[static_cast<size_t>(Slot)].next = static_cast<int16_t>(free_ == kNone ? kOrderAnchor : free_);
  free_ = Slot;
  --count_;
}
