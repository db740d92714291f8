/*
 * Keeps a small vector of held notes and searches it linearly. FindOrAdd keeps one item per note.
 * IndexOfPitchClass finds any octave of a key, so releasing one note does not clear a key that
 * another octave still holds.
 */
#include "editor/zrHighlightedNotes.h"

#include "core/zrMidiCommon.h"

THighlightedNote& THighlightedNotes::FindOrAdd(int Note) {
  const int index = IndexOfNote(Note);
  if (index >= 0) return GetItem(index);
  items_.push_back(THighlightedNote{Note, THighlightedNote::kNew});
  return items_.back();
}

int THighlightedNotes::IndexOfNote(int Note) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].Note == Note) return static_cast<int>(i);
  return -1;
}

int THighlightedNotes::IndexOfPitchClass(int PC) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (PitchClass(items_[i].Note) == PC) return static_cast<int>(i);
  return -1;
}

void THighlightedNotes::Delete(int Index) { items_.erase(items_.begin() + Index); }
