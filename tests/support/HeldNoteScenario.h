// The processing benchmark's blocks, shared with the real-time tests that check them: a busy
// block of note events on eight keys of MIDI channel 1 (on/off pairs, so what the block
// holds at its end is what it held at its start) while many other notes stay held.
// Everything assumes a note map that passes every pitch class unchanged.
#pragma once

#include <vector>

#include "support/PluginHarness.h"

namespace testing_support {

// The busy block's frames and the keys it plays on MIDI channel 1 (channel 0).
constexpr int kBusyBlockFrames = 64;
constexpr int kBusyFirstKey = 60;
constexpr int kBusyKeys = 8;
// Every note of every channel but the busy block's own keys.
constexpr int kMaxHeldBesideBusyBlock = 16 * 128 - kBusyKeys;

// Note-ons that leave `count` notes held (at most kMaxHeldBesideBusyBlock), spread over all
// sixteen channels from the lowest keys up, none of them a key of the busy block. Split into
// blocks whose output fits into one block's 1,023 events.
std::vector<std::vector<MidiOut>> HeldNoteBlocks(int count);

// `noteEvents` note events (rounded down to a multiple of four) in groups of note-on a,
// note-on b, note-off a, note-off b over the busy keys, spread over the block, and, when
// there are any, one controller among them. At most two of its notes sound at once.
std::vector<MidiOut> BusyBlock(int noteEvents);

}  // namespace testing_support
