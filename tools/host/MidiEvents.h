// Events as modara-host sees them: MIDI messages placed in a block or on a timeline, the
// transport changes of a timeline, and their one-line descriptions.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace host {

constexpr int kDefaultSampleRate = 44100;
constexpr int kDefaultBlockSize = 512;

// One short MIDI message at an offset inside a block.
struct MidiEvent {
  int32_t deltaFrames = 0;
  uint8_t status = 0;
  uint8_t data1 = 0;
  uint8_t data2 = 0;

  bool operator==(const MidiEvent& other) const {
    return deltaFrames == other.deltaFrames && status == other.status && data1 == other.data1 &&
           data2 == other.data2;
  }
};

// An event on a timeline of samples: a MIDI message, or the host's transport starting or
// stopping.
struct TimedEvent {
  enum class Kind : uint8_t { Midi, Play, Stop };

  int64_t time = 0;
  Kind kind = Kind::Midi;
  uint8_t status = 0;
  uint8_t data1 = 0;
  uint8_t data2 = 0;

  static TimedEvent Midi(int64_t time, uint8_t status, uint8_t data1, uint8_t data2 = 0) {
    return TimedEvent{time, Kind::Midi, status, data1, data2};
  }
  static TimedEvent Transport(int64_t time, bool playing) {
    return TimedEvent{time, playing ? Kind::Play : Kind::Stop, 0, 0, 0};
  }
  bool operator==(const TimedEvent& other) const {
    return time == other.time && kind == other.kind && status == other.status &&
           data1 == other.data1 && data2 == other.data2;
  }
};

// Status bytes of the channel messages (upper four bits).
enum MidiKind : uint8_t {
  kNoteOff = 0x80,
  kNoteOn = 0x90,
  kPolyPressure = 0xA0,
  kControlChange = 0xB0,
  kProgramChange = 0xC0,
  kChannelPressure = 0xD0,
  kPitchBend = 0xE0,
};

// Number of data bytes that follow a channel status byte (0 for anything else).
int DataBytesOf(uint8_t status);

// "C3" for note 60: the pitch class's name and the octave number, note 0 being in the
// octave `lowestOctave`.
std::string NoteNameWithOctave(int note, int lowestOctave = -2);

// One line such as "   1234  ch1   note-on   60 (C3)  vel 100".
std::string FormatEvent(const TimedEvent& event);

// Places events of a block on a timeline that starts at `blockStart`.
std::vector<TimedEvent> ToTimeline(const std::vector<MidiEvent>& events, int64_t blockStart);

// Readable values in test failure messages.
inline void PrintTo(const TimedEvent& event, std::ostream* out) { *out << FormatEvent(event); }
inline void PrintTo(const MidiEvent& event, std::ostream* out) {
  *out << FormatEvent(TimedEvent::Midi(event.deltaFrames, event.status, event.data1, event.data2));
}

}  // namespace host
