/*
 * Turns note numbers into names and octave numbers, and reads or writes the shown octave offset
 * through the shared LowestOctave setting.
 */
#include "core/zrMidiCommon.h"

#include "core/SharedSettings.h"

namespace {
const char* const kNoteNames[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
}  // namespace

std::string NoteName(int32_t Note) {
  const int32_t pc = PitchClass(Note);
  // A negative note gives a negative pitch class, hence the empty name.
  return pc >= 0 ? kNoteNames[pc] : "";
}

int32_t OctaveNumber(int32_t Note, bool Absolute) {
  // Note 60 gives 5 when Absolute, and 4 with offset -1.
  return Note / 12 + (Absolute ? 0 : LowestOctaveOffset());
}

int8_t LowestOctaveOffset() { return static_cast<int8_t>(LowestOctaveSetting.Value()); }

void SetLowestOctaveOffset(int8_t Offset) { LowestOctaveSetting.SetValue(Offset); }
