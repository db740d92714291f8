/*
 * Describes and places MIDI messages. DataBytesOf sizes a channel message from its status byte.
 * FormatEvent builds the one-line text for a timeline event and uses NoteNameWithOctave for the
 * note kinds. ToTimeline moves the events of one block onto the sample timeline.
 */
#include "tools/host/MidiEvents.h"

#include <cstdio>

namespace host {

int DataBytesOf(uint8_t status) {
  // Only the upper four bits count, so every channel gives the same answer; bytes below 0x80 and
  // from 0xF0 up give 0.
  switch (status & 0xF0) {
    case kNoteOff:
    case kNoteOn:
    case kPolyPressure:
    case kControlChange:
    case kPitchBend:
      return 2;
    case kProgramChange:
    case kChannelPressure:
      return 1;
    default:
      return 0;
  }
}

std::string NoteNameWithOctave(int note, int lowestOctave) {
  static const char* const kNames[12] = {"C",  "C#", "D",  "D#", "E",  "F",
                                         "F#", "G",  "G#", "A",  "A#", "B"};
  if (note < 0) return "?";
  // Note 60 with the default -2: 60 % 12 = 0 gives "C" and 60 / 12 - 2 = 3, so "C3".
  return std::string(kNames[note % 12]) + std::to_string(note / 12 + lowestOctave);
}

std::string FormatEvent(const TimedEvent& event) {
  char head[48];
  if (event.kind != TimedEvent::Kind::Midi) {
    std::snprintf(head, sizeof(head), "%7lld  ", static_cast<long long>(event.time));
    return std::string(head) + "      transport " +
           (event.kind == TimedEvent::Kind::Play ? "play" : "stop");
  }
  std::snprintf(head, sizeof(head), "%7lld  ch%-2d  ", static_cast<long long>(event.time),
                (event.status & 0x0F) + 1);
  char body[96];
  const int d1 = event.data1, d2 = event.data2;
  switch (event.status & 0xF0) {
    case kNoteOn:
      std::snprintf(body, sizeof(body), "note-on   %3d (%s)  vel %d", d1,
                    NoteNameWithOctave(d1).c_str(), d2);
      break;
    case kNoteOff:
      std::snprintf(body, sizeof(body), "note-off  %3d (%s)  vel %d", d1,
                    NoteNameWithOctave(d1).c_str(), d2);
      break;
    case kPolyPressure:
      std::snprintf(body, sizeof(body), "poly-pressure  %3d (%s)  value %d", d1,
                    NoteNameWithOctave(d1).c_str(), d2);
      break;
    case kControlChange:
      std::snprintf(body, sizeof(body), "cc  %3d  value %d", d1, d2);
      break;
    case kProgramChange:
      std::snprintf(body, sizeof(body), "program  %d", d1);
      break;
    case kChannelPressure:
      std::snprintf(body, sizeof(body), "pressure  %d", d1);
      break;
    case kPitchBend:
      // The two 7-bit bytes form a 14-bit value, data2 high, centred on 8192: data1 0 with data2
      // 64 prints +0, both 127 print +8191.
      std::snprintf(body, sizeof(body), "bend  %+d", ((d2 & 0x7F) << 7 | (d1 & 0x7F)) - 8192);
      break;
    default:
      // Other status bytes carry no channel, so the head is rewritten without the channel column
      // and the raw bytes are shown.
      std::snprintf(head, sizeof(head), "%7lld        ", static_cast<long long>(event.time));
      std::snprintf(body, sizeof(body), "status 0x%02X  %d %d", event.status, d1, d2);
      break;
  }
  return std::string(head) + body;
}

std::vector<TimedEvent> ToTimeline(const std::vector<MidiEvent>& events, int64_t blockStart) {
  std::vector<TimedEvent> timeline;
  timeline.reserve(events.size());
  for (const MidiEvent& event : events) {
    timeline.push_back(
        TimedEvent::Midi(blockStart + event.deltaFrames, event.status, event.data1, event.data2));
  }
  return timeline;
}

}  // namespace host
