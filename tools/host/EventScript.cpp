/*
 * Parses line-based text of timed MIDI and transport events into a time-sorted list, and writes
 * such a list back as text. A line holds a time, a kind word and, for MIDI, a 1-based channel and
 * data numbers; '#' starts a comment. Parsing stops at the first bad line and reports its number.
 * Writing looks each status up in the same kCommands table, so both directions share one
 * vocabulary.
 */
#include "tools/host/EventScript.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <sstream>

namespace host {

namespace {

constexpr size_t kMaxEvents = 1u << 20;
constexpr long long kMaxTime = 2147483647LL;

bool ParseInt(const std::string& word, long long low, long long high, long long* out) {
  // Longer words are refused before conversion. errno is cleared so that an out-of-range strtoll
  // can be told from a good value.
  if (word.empty() || word.size() > 20) return false;
  char* end = nullptr;
  errno = 0;
  const long long value = std::strtoll(word.c_str(), &end, 10);
  // *end must be the terminator, so trailing text such as "12x" fails.
  if (errno != 0 || *end != '\0' || value < low || value > high) return false;
  *out = value;
  return true;
}

struct Command {
  const char* word;
  uint8_t kind;     // status kind, 0 for transport
  int dataCount;    // numbers after the channel
  // When set, the last data number may be left out; it is then written as 0, because data starts
  // zeroed.
  bool lastOptional;
};

const Command kCommands[] = {
    {"on", kNoteOn, 2, false},         {"off", kNoteOff, 2, true},
    {"cc", kControlChange, 2, false},  {"pc", kProgramChange, 1, false},
    {"pressure", kChannelPressure, 1, false}, {"poly", kPolyPressure, 2, false},
    {"bend", kPitchBend, 1, false},
};

// Reads one non-empty, non-comment line; empty text on success, else the reason.
std::string ParseLine(const std::vector<std::string>& words, TimedEvent* event) {
  long long time;
  if (!ParseInt(words[0], 0, kMaxTime, &time)) return "bad time \"" + words[0] + "\"";
  if (words.size() < 2) return "missing event kind";
  const std::string& kind = words[1];
  if (kind == "play" || kind == "stop") {
    if (words.size() != 2) return "\"" + kind + "\" takes no numbers";
    *event = TimedEvent::Transport(time, kind == "play");
    return std::string();
  }
  const Command* command = nullptr;
  for (const Command& candidate : kCommands) {
    if (kind == candidate.word) command = &candidate;
  }
  if (!command) return "unknown event kind \"" + kind + "\"";
  const size_t given = words.size() - 2;  // channel and data
  const size_t full = 1 + static_cast<size_t>(command->dataCount);
  // Example: "off" has full = 3 (channel, note, velocity) but also accepts 2, so "100 off 1 60"
  // gives velocity 0.
  if (given != full && !(command->lastOptional && given == full - 1)) {
    return "\"" + kind + "\" takes a channel and " + std::to_string(command->dataCount) +
           " number(s)";
  }
  long long channel;
  if (!ParseInt(words[2], 1, 16, &channel)) return "bad channel \"" + words[2] + "\"";
  // Channels 1..16 become 0..15 in the low bits; for example, channel 3 gives 2.
  const uint8_t status = static_cast<uint8_t>(command->kind | (channel - 1));
  long long data[2] = {0, 0};
  if (command->kind == kPitchBend) {
    if (!ParseInt(words[3], -8192, 8191, &data[0])) return "bad bend \"" + words[3] + "\"";
    // Shifts the bend to 0..16383 and splits it into low and high 7-bit bytes. -8192 gives 0 and
    // 0, 0 gives raw 8192 and so 0 and 64, and 8191 gives 127 and 127.
    const long long raw = data[0] + 8192;
    *event = TimedEvent::Midi(time, status, static_cast<uint8_t>(raw & 0x7F),
                              static_cast<uint8_t>(raw >> 7));
    return std::string();
  }
  // Reads only the numbers present, so an omitted optional value stays 0.
  for (size_t i = 0; i + 3 < words.size(); ++i) {
    if (!ParseInt(words[i + 3], 0, 127, &data[i])) return "bad value \"" + words[i + 3] + "\"";
  }
  *event = TimedEvent::Midi(time, status, static_cast<uint8_t>(data[0]),
                            static_cast<uint8_t>(data[1]));
  return std::string();
}

}  // namespace

std::optional<std::vector<TimedEvent>> ParseEventScript(const std::string& text,
                                                        std::string* error) {
  if (text.size() > kMaxScriptBytes) {
    if (error) *error = "event list too large";
    return std::nullopt;
  }
  std::vector<TimedEvent> events;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    // Blank and comment lines are counted too, so the reported number matches the text's own line.
    ++number;
    const size_t comment = line.find('#');
    if (comment != std::string::npos) line.erase(comment);
    std::istringstream wordStream(line);
    std::vector<std::string> words;
    for (std::string word; wordStream >> word;) words.push_back(word);
    if (words.empty()) continue;
    TimedEvent event;
    const std::string reason = ParseLine(words, &event);
    if (!reason.empty()) {
      if (error) *error = "line " + std::to_string(number) + ": " + reason;
      return std::nullopt;
    }
    // The cap is checked before each push, so at most kMaxEvents events are kept.
    if (events.size() >= kMaxEvents) {
      if (error) *error = "too many events";
      return std::nullopt;
    }
    events.push_back(event);
  }
  // Events with equal times keep their written order, so a note off written before a note on at
  // the same time stays first.
  std::stable_sort(events.begin(), events.end(),
                   [](const TimedEvent& a, const TimedEvent& b) { return a.time < b.time; });
  return events;
}

std::string WriteEventScript(const std::vector<TimedEvent>& events) {
  std::ostringstream out;
  for (const TimedEvent& event : events) {
    if (event.kind != TimedEvent::Kind::Midi) {
      out << event.time << (event.kind == TimedEvent::Kind::Play ? " play\n" : " stop\n");
      continue;
    }
    const int channel = (event.status & 0x0F) + 1;
    // Data is masked to 7 bits so that each number written fits the parser's 0..127 range.
    const int d1 = event.data1 & 0x7F, d2 = event.data2 & 0x7F;
    // A MIDI status whose upper bits match no command writes no line.
    for (const Command& command : kCommands) {
      if ((event.status & 0xF0) != command.kind) continue;
      out << event.time << ' ' << command.word << ' ' << channel;
      if (command.kind == kPitchBend) {
        // Reverses the parse; for example, d1 0 and d2 64 give 8192 - 8192 = 0.
        out << ' ' << ((d2 << 7 | d1) - 8192);
      } else {
        out << ' ' << d1;
        // For "off", the velocity is always written, even when the script that was parsed left it
        // out.
        if (command.dataCount == 2) out << ' ' << d2;
      }
      out << '\n';
    }
  }
  return out.str();
}

}  // namespace host
