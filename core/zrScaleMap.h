// The note map: for each incoming pitch class, blocked (-1) or the pitch class it is sent
// to. The twelve entries are read by the processing thread while the user-interface thread
// writes them, so each is an atomic 32-bit value; the other fields belong to the
// user-interface thread.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>

class TScaleMap {
 public:
  static constexpr int32_t kBlocked = -1;
  static constexpr int kEntries = 12;

  TScaleMap();

  // Index must be 0 to 11.
  int32_t GetScaleMap(int Index) const { return entries_[Index].load(std::memory_order_relaxed); }
  void SetScaleMap(int Index, int32_t Value) {
    entries_[Index].store(Value, std::memory_order_relaxed);
    changes_.fetch_add(1, std::memory_order_release);
  }
  // Counts the writes of entries, so that a reader that keeps what it worked out from them
  // knows when to look again. It changes after the entry it counts.
  uint32_t Changes() const { return changes_.load(std::memory_order_acquire); }

  // Naturals pass, sharps blocked, no scale, tonic C, Easy Mode on.
  void Reset();
  // Blocks every pitch class; the other fields stay.
  void Clear();
  // The outgoing note for an incoming note 0..127, or -1 when blocked. Not limited to 0..127.
  int32_t MapNote(int32_t Note) const;

  bool EasyMode = false;
  std::string ScaleName;
  int32_t Tonic = 0;

 private:
  std::array<std::atomic<int32_t>, kEntries> entries_;
  std::atomic<uint32_t> changes_{0};
};
