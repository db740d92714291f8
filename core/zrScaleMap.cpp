#include "core/zrScaleMap.h"

#include "core/zrMidiCommon.h"

TScaleMap::TScaleMap() {
  for (auto& entry : entries_) entry.store(0, std::memory_order_relaxed);
}

void TScaleMap::Reset() {
  static constexpr int32_t kDefault[kEntries] = {0, -1, 2, -1, 4, 5, -1, 7, -1, 9, -1, 11};
  for (int i = 0; i < kEntries; ++i) SetScaleMap(i, kDefault[i]);
  ScaleName.clear();
  Tonic = 0;
  EasyMode = true;
}

void TScaleMap::Clear() {
  for (int i = 0; i < kEntries; ++i) SetScaleMap(i, kBlocked);
}

int32_t TScaleMap::MapNote(int32_t Note) const {
  const int32_t pc = PitchClass(Note);
  if (pc < 0) return kBlocked;
  const int32_t target = GetScaleMap(pc);
  if (target == kBlocked) return kBlocked;
  int32_t result = (Note / 12) * 12 + target;
  // The lowest pitch class below this one that is not blocked decides the octave: when its
  // target lies above ours, this note goes up an octave so the outputs keep rising.
  for (int i = 0; i < pc; ++i) {
    const int32_t below = GetScaleMap(i);
    if (below > target) result += 12;
    if (below > kBlocked) break;
  }
  return result;
}
