// Held output notes, each with the incoming note that switched it on, so that the incoming
// note-off ends exactly that note. Used on the processing thread only: the records live in
// fixed storage reserved at creation and keep their insertion order.
//
// Every step the processing thread takes costs the same however many notes are held: the
// records are linked in insertion order (so a record leaves from anywhere in constant
// time), and tables indexed by channel and note find the records of an output note and the
// latest record of an incoming note, each through a short chain in insertion order.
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
  int First() const { return order_.first; }
  int Next(int Slot) const { return nodes_[static_cast<size_t>(Slot)].next; }
  TMidiNoteItem& At(int Slot) { return nodes_[static_cast<size_t>(Slot)].item; }
  const TMidiNoteItem& At(int Slot) const { return nodes_[static_cast<size_t>(Slot)].item; }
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
  // A record and its links; kNone ends a chain.
  struct Node {
    TMidiNoteItem item;
    int16_t prev, next;        // all records, in insertion order; next also chains free slots
    int16_t outPrev, outNext;  // records of the same output channel and note
    int16_t inPrev, inNext;    // records of the same output channel and incoming note
  };
  // Chain ends per channel and note.
  struct Ends {
    int16_t first = kNone;
    int16_t last = kNone;
  };

  // Where a channel and note's chain ends are kept; kNone outside MIDI's range.
  static int Key(int32_t Channel, int32_t Note);
  // Chains whose links are the members Prev and Next of each node.
  template <int16_t Node::*Prev, int16_t Node::*Next>
  void Append(Ends& Chain, int Slot);
  template <int16_t Node::*Prev, int16_t Node::*Next>
  void Unlink(Ends& Chain, int Slot);
  int SlotOfIndex(int Index) const;

  std::array<Node, kCapacity> nodes_;
  std::array<Ends, kCapacity> outNotes_;  // by Key(OutChannel, OutNote)
  std::array<Ends, kCapacity> inNotes_;   // by Key(OutChannel, InNote)
  Ends order_;                            // all records
  int free_ = kNone;
  int count_ = 0;
};

// ---- Inline: the steps the processing thread takes for every note ----

inline int TMidiNoteList::Key(int32_t Channel, int32_t Note) {
  if (static_cast<uint32_t>(Channel) >= kMidiChannels || static_cast<uint32_t>(Note) >= kMidiNotes) return kNone;
  return Channel * kMidiNotes + Note;
}

inline int TMidiNoteList::FirstOfOutNote(int32_t OutChannel, int32_t Note) const {
  const int key = Key(OutChannel, Note);
  return key == kNone ? kNone : outNotes_[static_cast<size_t>(key)].first;
}

inline int TMidiNoteList::LastOfOutNote(int32_t OutChannel, int32_t Note) const {
  const int key = Key(OutChannel, Note);
  return key == kNone ? kNone : outNotes_[static_cast<size_t>(key)].last;
}

inline int TMidiNoteList::LastOfInNote(int32_t OutChannel, int32_t InNote) const {
  const int key = Key(OutChannel, InNote);
  return key == kNone ? kNone : inNotes_[static_cast<size_t>(key)].last;
}

template <int16_t TMidiNoteList::Node::*Prev, int16_t TMidiNoteList::Node::*Next>
inline void TMidiNoteList::Append(Ends& Chain, int Slot) {
  Node& node = nodes_[static_cast<size_t>(Slot)];
  node.*Prev = Chain.last;
  node.*Next = kNone;
  if (Chain.last != kNone) nodes_[static_cast<size_t>(Chain.last)].*Next = static_cast<int16_t>(Slot);
  else Chain.first = static_cast<int16_t>(Slot);
  Chain.last = static_cast<int16_t>(Slot);
}

template <int16_t TMidiNoteList::Node::*Prev, int16_t TMidiNoteList::Node::*Next>
inline void TMidiNoteList::Unlink(Ends& Chain, int Slot) {
  const Node& node = nodes_[static_cast<size_t>(Slot)];
  if (node.*Prev != kNone) nodes_[static_cast<size_t>(node.*Prev)].*Next = node.*Next;
  else Chain.first = node.*Next;
  if (node.*Next != kNone) nodes_[static_cast<size_t>(node.*Next)].*Prev = node.*Prev;
  else Chain.last = node.*Prev;
}

inline TMidiNoteItem* TMidiNoteList::AddNote(int32_t InChannel, int32_t InNote, int32_t OutChannel,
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

inline void TMidiNoteList::Remove(int Slot) {
  Node& node = nodes_[static_cast<size_t>(Slot)];
  // A stored record's channel and notes are always within MIDI's range.
  const int outKey = node.item.OutChannel * kMidiNotes + node.item.OutNote;
  const int inKey = node.item.OutChannel * kMidiNotes + node.item.InNote;
  Unlink<&Node::prev, &Node::next>(order_, Slot);
  Unlink<&Node::outPrev, &Node::outNext>(outNotes_[static_cast<size_t>(outKey)], Slot);
  Unlink<&Node::inPrev, &Node::inNext>(inNotes_[static_cast<size_t>(inKey)], Slot);
  node.next = static_cast<int16_t>(free_);
  free_ = Slot;
  --count_;
}
