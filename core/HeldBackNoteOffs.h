// Note-offs that found the block's output full, oldest first. They go out first in the next
// block with room; meanwhile their records are gone from the held notes, so a further
// note-off of the same key finds the record before.
//
// Each entry is a record taken from the held notes, and none is added while any waits (the
// output stays full until they are sent), so the held notes' capacity bounds them.
#pragma once

#include <array>
#include <cstddef>

#include "core/zrMidiNoteList.h"

class THeldBackNoteOffs {
 public:
  static constexpr int kCapacity = TMidiNoteList::kCapacity;

  bool Empty() const { return count_ == 0; }
  // False, and nothing kept, when full.
  bool Push(const TMidiNoteItem& Record) {
    if (count_ == kCapacity) return false;
    items_[static_cast<size_t>((first_ + count_++) % kCapacity)] = Record;
    return true;
  }
  // The oldest; the list must not be empty.
  const TMidiNoteItem& Front() const { return items_[static_cast<size_t>(first_)]; }
  void PopFront() {
    first_ = (first_ + 1) % kCapacity;
    --count_;
  }

 private:
  std::array<TMidiNoteItem, kCapacity> items_{};
  int first_ = 0;
  int count_ = 0;
};
