// The outgoing note of each incoming note under the note map, as the processing thread
// sends it: limited to 0..127, or blocked. Worked out again whenever the map's entries were
// written since, so a note costs one look-up instead of a walk over the entries.
#pragma once

#include <array>
#include <cstdint>

#include "core/zrMidiNoteList.h"
#include "core/zrScaleMap.h"

class TMappedNotes {
 public:
  // Works the notes out again when the map's entries were written since the last look.
  void Follow(const TScaleMap& Map) {
    const uint32_t changes = Map.Changes();
    if (changes != seen_) Refresh(Map, changes);
  }
  // The outgoing note as of the last Follow. Note must be 0..127; the result is 0..127 or
  // TScaleMap::kBlocked.
  int32_t Of(int Note) const { return notes_[static_cast<size_t>(Note)]; }

 private:
  void Refresh(const TScaleMap& Map, uint32_t Changes);

  std::array<int16_t, kMidiNotes> notes_{};
  // Never equal to a count of changes: the first Get works the notes out.
  uint64_t seen_ = UINT64_MAX;
};
