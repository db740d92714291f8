#include "core/zrMidiCommon.h"

#include <atomic>

namespace {
std::atomic<int8_t> lowestOctaveOffset{0};
const char* const kNoteNames[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
}  // namespace

std::string NoteName(int32_t Note) {
  const int32_t pc = PitchClass(Note);
  return pc >= 0 ? kNoteNames[pc] : "";
}

int32_t OctaveNumber(int32_t Note, bool Absolute) {
  return Note / 12 + (Absolute ? 0 : lowestOctaveOffset.load(std::memory_order_relaxed));
}

int8_t LowestOctaveOffset() { return lowestOctaveOffset.load(std::memory_order_relaxed); }

void SetLowestOctaveOffset(int8_t Offset) {
  lowestOctaveOffset.store(Offset, std::memory_order_relaxed);
}
