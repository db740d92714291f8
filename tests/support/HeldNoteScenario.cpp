/*
 * Builds the benchmark's event lists. HeldNoteBlocks fills notes key by key across all sixteen
 * channels, skipping the busy keys. BusyBlock cycles pairs of busy keys on channel 0, ending each
 * pair with both note-off forms.
 */
#include "support/HeldNoteScenario.h"

namespace testing_support {
namespace {

constexpr int kNotesPerHeldBlock = 1000;

bool IsBusyKey(int channel, int note) {
  return channel == 0 && note >= kBusyFirstKey && note < kBusyFirstKey + kBusyKeys;
}

}  // namespace

std::vector<std::vector<MidiOut>> HeldNoteBlocks(int count) {
  std::vector<std::vector<MidiOut>> blocks;
  int held = 0;
  // Notes are the outer loop, so count 20 gives note 0 on channels 0..15, then note 1 on channels
  // 0..3.
  for (int note = 0; note < 128 && held < count; ++note) {
    for (int channel = 0; channel < 16 && held < count; ++channel) {
      if (IsBusyKey(channel, note)) continue;
      // A new block starts every 1000 notes: count 2500 gives blocks of 1000, 1000 and 500.
      if (held % kNotesPerHeldBlock == 0) blocks.emplace_back();
      // The velocity is 1..127, never 0, so no note-on reads as a note-off.
      blocks.back().push_back({0x90 | channel, note, 1 + (note + channel) % 127, 0});
      ++held;
    }
  }
  return blocks;
}

std::vector<MidiOut> BusyBlock(int noteEvents) {
  // Rounds down to whole groups: 10 gives 8.
  const int count = noteEvents / 4 * 4;
  std::vector<MidiOut> events;
  for (int i = 0; i < count; ++i) {
    const int group = i / 4;
    // Group g plays keys 60+2g and 61+2g modulo the eight keys, so group 4 wraps back to 60 and
    // 61.
    const int key = kBusyFirstKey + (group * 2 + i % 2) % kBusyKeys;
    // The deltas rise and stay below the frame count: count 8, i 7 gives 448/9 = 49.
    const int delta = i * kBusyBlockFrames / (count + 1);
    switch (i % 4) {
      case 0:
      case 1:
        events.push_back({0x90, key, 64 + i % 64, delta});
        break;
      case 2:
        events.push_back({0x80, key, 0, delta});
        break;
      default:
        events.push_back({0x90, key, 0, delta});  // the other form of note-off
        break;
    }
    // The controller shares the middle event's delta; with count 0 the loop never runs and none is
    // added.
    if (i == count / 2) events.push_back({0xB0, 1, 64, delta});
  }
  return events;
}

}  // namespace testing_support
