// The incoming notes the keyboard shows, in arrival order (the last item is the newest).
// Only the user-interface thread touches the list: the processing thread hands its note
// marks over through the module's queue.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct THighlightedNote {
  enum : uint8_t { kNew = 0, kReleased = 1, kShown = 2 };
  int Note = 0;  // as it arrived, before mapping
  uint8_t State = kNew;
};

class THighlightedNotes {
 public:
  // The item of Note; a new one (State new) is appended when there is none.
  THighlightedNote& FindOrAdd(int Note);
  int IndexOfNote(int Note) const;
  int IndexOfPitchClass(int PitchClass) const;
  void Delete(int Index);

  int Count() const { return static_cast<int>(items_.size()); }
  bool Empty() const { return items_.empty(); }
  THighlightedNote& GetItem(int Index) { return items_[static_cast<size_t>(Index)]; }
  const THighlightedNote& GetItem(int Index) const { return items_[static_cast<size_t>(Index)]; }

 private:
  std::vector<THighlightedNote> items_;
};
