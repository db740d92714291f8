// Held output notes, each with the incoming note that switched it on, so that the incoming
// note-off ends exactly that note. Used on the processing thread only: the records live in
// fixed storage reserved at creation and keep their insertion order.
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

  // false: AddNote adds no second record for an output note already held on its channel.
  bool AllowDuplicates = false;

  int Count() const { return count_; }
  TMidiNoteItem& GetItem(int Index) { return items_[static_cast<size_t>(Index)]; }
  const TMidiNoteItem& GetItem(int Index) const { return items_[static_cast<size_t>(Index)]; }

  // The first index whose output note is Note on OutChannel; -1 when none.
  int IndexOfOutNote(int32_t OutChannel, int32_t Note) const;

  // Unless duplicates are allowed, returns the record already held for this output note on
  // this channel; otherwise appends a new record. Null only when the storage is full.
  TMidiNoteItem* AddNote(int32_t InChannel, int32_t InNote, int32_t OutChannel, int32_t OutNote,
                         int32_t Velocity);

  // Removes one record, keeping the order of the others.
  void Delete(int Index);
  void Clear() { count_ = 0; }

 private:
  std::array<TMidiNoteItem, kCapacity> items_{};
  int count_ = 0;
};
