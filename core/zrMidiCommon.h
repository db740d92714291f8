// Note helpers shared by the map, the editor and the keyboard. The lowest-octave offset is
// process-wide and only changes how octave numbers are shown, never a note number.
#pragma once

#include <cstdint>
#include <string>

// Note mod 12 with the sign of Note (truncating), so -1 gives -1.
inline int32_t PitchClass(int32_t Note) { return Note % 12; }

// "C" .. "B" for the pitch class of Note; defined for Note >= 0.
std::string NoteName(int32_t Note);

// Note div 12 (truncating), plus the lowest-octave offset unless Absolute.
int32_t OctaveNumber(int32_t Note, bool Absolute);

// The octave number shown for MIDI note 0 (-2, -1 or 0); 0 until settings are loaded. It is
// the process-wide LowestOctave setting (SharedSettings.h).
int8_t LowestOctaveOffset();
void SetLowestOctaveOffset(int8_t Offset);
