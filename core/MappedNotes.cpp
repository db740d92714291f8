#include "core/MappedNotes.h"

#include "common/zrCommon.h"

void TMappedNotes::Refresh(const TScaleMap& Map, uint32_t Changes) {
  // Entries written while this runs count as further changes: the next Get looks again.
  seen_ = Changes;
  for (int note = 0; note < kMidiNotes; ++note) {
    const int32_t out = Map.MapNote(note);
    notes_[static_cast<size_t>(note)] =
        static_cast<int16_t>(out == TScaleMap::kBlocked ? TScaleMap::kBlocked : LimitInt(out, 0, 127));
  }
}
