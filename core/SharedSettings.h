// The per-user settings of Settings.ini, section "Config". Each key has one value for the
// whole process: every instance's menu checks, compares and uses that same value, so what
// one instance changes all others show and use at once.
#pragma once

#include <atomic>
#include <cstdint>

inline constexpr char kSettingsSection[] = "Config";

class TSharedSetting {
 public:
  constexpr TSharedSetting(const char* Key, int32_t Default, int32_t Minimum, int32_t Maximum)
      : Key(Key), Default(Default), Minimum(Minimum), Maximum(Maximum) {}
  TSharedSetting(const TSharedSetting&) = delete;
  TSharedSetting& operator=(const TSharedSetting&) = delete;

  const char* const Key;
  const int32_t Default;  // when the file does not hold the key
  const int32_t Minimum;
  const int32_t Maximum;

  // 0 until the first instance loads the settings. Written on the user-interface thread;
  // note naming may read the lowest octave on any thread.
  int32_t Value() const { return value_.load(std::memory_order_relaxed); }
  void SetValue(int32_t Value) { value_.store(Value, std::memory_order_relaxed); }
  int32_t Limit(int32_t Value) const { return Value < Minimum ? Minimum : Value > Maximum ? Maximum : Value; }

 private:
  std::atomic<int32_t> value_{0};
};

// The skin of the editor window, 0..4.
extern TSharedSetting StyleSetting;
// The octave number note names give to MIDI note 0, -2..0.
extern TSharedSetting LowestOctaveSetting;

// Every key, in the order they are written.
inline TSharedSetting* const kSharedSettings[] = {&StyleSetting, &LowestOctaveSetting};
