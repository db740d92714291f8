// Standard MIDI Files (format 0 and 1) read into a timeline of samples, and a timeline
// written back as a format 0 file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/host/MidiEvents.h"

namespace host {

constexpr size_t kMaxMidiFileBytes = 16u << 20;

// The channel messages of the file, in time order (ties keep track, then file order), with
// times converted through the file's tempo map. System-exclusive and meta events other
// than tempo are skipped. Nothing, with a reason in *error, when the bytes are not a
// well-formed file of format 0 or 1.
std::optional<std::vector<TimedEvent>> ParseMidiFile(const std::vector<uint8_t>& bytes,
                                                     int sampleRate, std::string* error);

// A format 0 file at 120 beats per minute, 480 ticks per beat, holding the MIDI events of
// the timeline (transport changes have no place in it).
std::vector<uint8_t> WriteMidiFile(const std::vector<TimedEvent>& events, int sampleRate);

}  // namespace host
