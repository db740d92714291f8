// The editor's preview notes that sound on the processing thread's side, per output note of
// the preview channel. A preview's note follows the rule of every sounding output note: a
// later note-on of the same note ends it first, and its own note-off, when it comes, is then
// not sent. Previews carry no identity beyond their note, so those note-offs are counted.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/zrMidiNoteList.h"

class TSoundingPreviews {
 public:
  // Note must be 0..127 throughout.
  bool Sounding(int Note) const { return velocity_[static_cast<size_t>(Note)] != 0; }
  // The velocity of the preview's note-on, for the note-off that ends it early.
  int Velocity(int Note) const { return velocity_[static_cast<size_t>(Note)]; }

  void Start(int Note, int Velocity) { velocity_[static_cast<size_t>(Note)] = static_cast<uint8_t>(Velocity); }
  // Another note-on ended the sounding preview of Note.
  void EndEarly(int Note) {
    velocity_[static_cast<size_t>(Note)] = 0;
    ++endedEarly_[static_cast<size_t>(Note)];
  }
  // Whether a preview's note-off ends the preview sounding now. False for the note-off of a
  // preview that was ended early (which it then accounts for) or that never sounded.
  bool EndsSoundingNote(int Note) const {
    return endedEarly_[static_cast<size_t>(Note)] == 0 && Sounding(Note);
  }
  // Takes a preview's note-off: the sounding note ends, or one early end is accounted for.
  void TakeNoteOff(int Note) {
    uint32_t& early = endedEarly_[static_cast<size_t>(Note)];
    if (early > 0) --early;
    else velocity_[static_cast<size_t>(Note)] = 0;
  }

 private:
  std::array<uint8_t, kMidiNotes> velocity_{};     // 0: no preview sounds on the note
  std::array<uint32_t, kMidiNotes> endedEarly_{};  // note-offs still to come for previews ended early
};
