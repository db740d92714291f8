/*
 * Converts between Standard MIDI File bytes and sample timelines. ParseMidiFile checks the header
 * and hands each track chunk to ReadTrack through its own bounded Reader. Channel messages and
 * tempo changes carry a tick and an order number shared across tracks, are sorted by both, and are
 * then walked together to turn ticks into seconds and samples. WriteMidiFile goes the other way at
 * a fixed tempo and division, in a single track.
 */
#include "tools/host/MidiFile.h"

#include <algorithm>
#include <cmath>

namespace host {

namespace {

// Counts events over all tracks together; ReadTrack fails with "too many events" once it is
// reached.
constexpr size_t kMaxEvents = 1u << 20;
// Times beyond this (about 13 hours at 44.1 kHz) are refused rather than run.
constexpr double kMaxSamples = 2147483647.0;
constexpr uint32_t kDefaultTempo = 500000;  // microseconds per beat
constexpr uint16_t kWriteDivision = 480;

// Cursor over a byte range: every read returns false rather than pass the end, and a copied Reader
// moves independently over the same bytes.
class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool AtEnd() const { return pos_ >= size_; }
  size_t Remaining() const { return size_ - pos_; }
  bool Byte(uint8_t* out) {
    if (pos_ >= size_) return false;
    *out = data_[pos_++];
    return true;
  }
  bool Peek(uint8_t* out) const {
    if (pos_ >= size_) return false;
    *out = data_[pos_];
    return true;
  }
  bool Big(int bytes, uint32_t* out) {
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) {
      uint8_t b;
      if (!Byte(&b)) return false;
      value = value << 8 | b;
    }
    *out = value;
    return true;
  }
  // A variable-length quantity of at most four bytes.
  bool Vlq(uint32_t* out) {
    uint32_t value = 0;
    // Seven bits per byte, high groups first, a set top bit meaning more follow: 81 48 gives 1 <<
    // 7 | 72 = 200. A fourth byte with its top bit set is refused.
    for (int i = 0; i < 4; ++i) {
      uint8_t b;
      if (!Byte(&b)) return false;
      value = value << 7 | (b & 0x7F);
      if (!(b & 0x80)) {
        *out = value;
        return true;
      }
    }
    return false;
  }
  bool Skip(uint32_t count) {
    if (count > Remaining()) return false;
    pos_ += count;
    return true;
  }
  const uint8_t* Here() const { return data_ + pos_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

// order is the sequence in which events and tempo changes were read across all tracks, so sorting
// on tick then order keeps ties in track and file order.
struct TickEvent {
  uint64_t tick;
  size_t order;
  uint8_t status, data1, data2;
};

struct TempoChange {
  uint64_t tick;
  size_t order;
  uint32_t tempo;
};

// Always returns false, so callers can return its result directly; the reason is stored only when
// error is given.
bool Fail(std::string* error, const std::string& text) {
  if (error) *error = text;
  return false;
}

// Ticks add up from the track's own start; running holds the last channel status for messages that
// leave it out.
bool ReadTrack(Reader track, size_t trackIndex, std::vector<TickEvent>* events,
               std::vector<TempoChange>* tempos, size_t* order, std::string* error) {
  uint64_t tick = 0;
  uint8_t running = 0;
  const std::string where = "track " + std::to_string(trackIndex + 1) + ": ";
  while (!track.AtEnd()) {
    uint32_t delta;
    if (!track.Vlq(&delta)) return Fail(error, where + "bad delta time");
    tick += delta;
    uint8_t first;
    if (!track.Peek(&first)) return Fail(error, where + "event missing after delta time");
    if (first == 0xFF) {
      track.Byte(&first);
      uint8_t type;
      uint32_t length;
      // The length is checked against the bytes left before Here() is read, so the three tempo
      // bytes at p lie inside the chunk.
      if (!track.Byte(&type) || !track.Vlq(&length) || length > track.Remaining()) {
        return Fail(error, where + "truncated meta event");
      }
      if (type == 0x51) {
        if (length != 3) return Fail(error, where + "tempo event of wrong length");
        const uint8_t* p = track.Here();
        const uint32_t tempo = uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
        if (tempo == 0) return Fail(error, where + "tempo of zero");
        tempos->push_back(TempoChange{tick, (*order)++, tempo});
      }
      track.Skip(length);
      // Every meta event other than tempo is skipped by its length; end of track stops reading
      // even if bytes follow.
      if (type == 0x2F) return true;  // end of track
      continue;
    }
    if (first == 0xF0 || first == 0xF7) {
      track.Byte(&first);
      uint32_t length;
      if (!track.Vlq(&length) || !track.Skip(length)) {
        return Fail(error, where + "truncated system-exclusive event");
      }
      continue;
    }
    // F0, F7 and FF were handled above, so this refuses the bytes F1 to FE other than F7.
    if (first > 0xF0) return Fail(error, where + "system message in a file");
    // Running status is kept across meta and system-exclusive events, as many writers expect.
    uint8_t status = running;
    // A new status byte is consumed and remembered; a data byte is left in place for the loop
    // below, under the remembered status.
    if (first & 0x80) {
      track.Byte(&status);
      running = status;
    } else if (!running) {
      return Fail(error, where + "data byte without a status");
    }
    uint8_t data[2] = {0, 0};
    const int count = DataBytesOf(status);
    for (int i = 0; i < count; ++i) {
      if (!track.Byte(&data[i])) return Fail(error, where + "truncated channel message");
      if (data[i] & 0x80) return Fail(error, where + "status byte where data was expected");
    }
    if (events->size() >= kMaxEvents) return Fail(error, "too many events");
    events->push_back(TickEvent{tick, (*order)++, status, data[0], data[1]});
  }
  return true;  // a track without an end marker is taken as it is
}

}  // namespace

std::optional<std::vector<TimedEvent>> ParseMidiFile(const std::vector<uint8_t>& bytes,
                                                     int sampleRate, std::string* error) {
  if (bytes.size() > kMaxMidiFileBytes) {
    Fail(error, "file too large");
    return std::nullopt;
  }
  Reader file(bytes.data(), bytes.size());
  uint32_t tag, length, format, trackCount, division;
  if (!file.Big(4, &tag) || tag != 0x4D546864 || !file.Big(4, &length) || length < 6 ||
      length > file.Remaining() || !file.Big(2, &format) || !file.Big(2, &trackCount) ||
      !file.Big(2, &division)) {
    Fail(error, "not a Standard MIDI File (no valid MThd header)");
    return std::nullopt;
  }
  file.Skip(length - 6);
  if (format > 1) {
    Fail(error, "MIDI file format " + std::to_string(format) + " is not supported");
    return std::nullopt;
  }
  if (format == 0 && trackCount != 1) {
    Fail(error, "format 0 file with " + std::to_string(trackCount) + " tracks");
    return std::nullopt;
  }
  // Seconds per tick: metrical division (scaled by tempo below) or SMPTE frames.
  double secondsPerTickSmpte = 0.0;
  if (division & 0x8000) {
    // The high byte is a negative frame rate: division 0xE728 gives -25 as int8, so 25 frames of
    // 40 ticks, 1/1000 second a tick.
    const int fps = -static_cast<int8_t>(division >> 8);
    const int ticksPerFrame = division & 0xFF;
    if (fps <= 0 || ticksPerFrame == 0) {
      Fail(error, "bad SMPTE division");
      return std::nullopt;
    }
    secondsPerTickSmpte = 1.0 / ((fps == 29 ? 29.97 : fps) * ticksPerFrame);
  } else if (division == 0) {
    Fail(error, "division of zero ticks per beat");
    return std::nullopt;
  }

  std::vector<TickEvent> events;
  std::vector<TempoChange> tempos;
  size_t order = 0;
  size_t tracksRead = 0;
  while (tracksRead < trackCount && !file.AtEnd()) {
    uint32_t chunkTag, chunkLength;
    if (!file.Big(4, &chunkTag) || !file.Big(4, &chunkLength) ||
        chunkLength > file.Remaining()) {
      Fail(error, "truncated chunk");
      return std::nullopt;
    }
    // The file cursor moves past the whole chunk before its tag is checked, so unknown chunks and
    // tracks ending early both leave it at the next chunk.
    Reader chunk(file.Here(), chunkLength);
    file.Skip(chunkLength);
    if (chunkTag != 0x4D54726B) continue;  // chunks of unknown kinds are skipped
    if (!ReadTrack(chunk, tracksRead, &events, &tempos, &order, error)) return std::nullopt;
    ++tracksRead;
  }
  if (tracksRead < trackCount) {
    Fail(error, "file ends after " + std::to_string(tracksRead) + " of " +
                    std::to_string(trackCount) + " tracks");
    return std::nullopt;
  }

  auto byTime = [](const auto& a, const auto& b) {
    return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
  };
  std::sort(events.begin(), events.end(), byTime);
  std::sort(tempos.begin(), tempos.end(), byTime);

  // Walk events and tempo changes together, accumulating seconds.
  std::vector<TimedEvent> timeline;
  timeline.reserve(events.size());
  size_t nextTempo = 0;
  uint64_t segmentTick = 0;
  double segmentSeconds = 0.0;
  uint32_t tempo = kDefaultTempo;
  // Tempo changes at or before the event's tick are folded in first, so an event on a tempo
  // change's tick uses the new tempo. At 500000 and division 480, 480 ticks make 0.5 s, 22050
  // samples at 44100 Hz.
  for (const TickEvent& event : events) {
    double seconds;
    // SMPTE timing ignores the collected tempo changes.
    if (secondsPerTickSmpte > 0.0) {
      seconds = static_cast<double>(event.tick) * secondsPerTickSmpte;
    } else {
      while (nextTempo < tempos.size() && tempos[nextTempo].tick <= event.tick) {
        segmentSeconds += static_cast<double>(tempos[nextTempo].tick - segmentTick) * tempo /
                          (1e6 * division);
        segmentTick = tempos[nextTempo].tick;
        tempo = tempos[nextTempo].tempo;
        ++nextTempo;
      }
      seconds = segmentSeconds +
                static_cast<double>(event.tick - segmentTick) * tempo / (1e6 * division);
    }
    const double samples = std::round(seconds * sampleRate);
    // Written as a negated comparison so that a NaN result is refused as well.
    if (!(samples <= kMaxSamples)) {
      Fail(error, "events lie too far in time");
      return std::nullopt;
    }
    timeline.push_back(TimedEvent::Midi(static_cast<int64_t>(samples), event.status,
                                        event.data1, event.data2));
  }
  return timeline;
}

std::vector<uint8_t> WriteMidiFile(const std::vector<TimedEvent>& events, int sampleRate) {
  std::vector<TimedEvent> sorted;
  for (const TimedEvent& event : events) {
    // Only channel messages pass this test, so transport events and other status bytes are left
    // out.
    if (event.kind == TimedEvent::Kind::Midi && DataBytesOf(event.status) > 0) {
      sorted.push_back(event);
    }
  }
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const TimedEvent& a, const TimedEvent& b) { return a.time < b.time; });

  std::vector<uint8_t> track;
  // Groups are collected low first and emitted high first, with the continuation bit on all but
  // the last: 200 becomes 81 48.
  auto vlq = [&track](uint32_t value) {
    uint8_t groups[5];
    int count = 0;
    do {
      groups[count++] = value & 0x7F;
      value >>= 7;
    } while (value && count < 5);
    while (count > 1) track.push_back(groups[--count] | 0x80);
    track.push_back(groups[0]);
  };
  // Tempo 120 beats per minute: one beat is half a second.
  vlq(0);
  track.insert(track.end(), {0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20});
  // At 44100 Hz one beat, 22050 samples, comes to 22050 * 960 / 44100 = 480 ticks.
  const double ticksPerSample = 2.0 * kWriteDivision / sampleRate;
  uint64_t lastTick = 0;
  for (const TimedEvent& event : sorted) {
    // Negative times go to tick 0, and the maximum with lastTick keeps every delta non-negative.
    const double exact = std::round(std::max<int64_t>(event.time, 0) * ticksPerSample);
    const uint64_t tick = std::max<uint64_t>(static_cast<uint64_t>(exact), lastTick);
    // 0x0FFFFFFF is the largest value four VLQ bytes hold.
    vlq(static_cast<uint32_t>(std::min<uint64_t>(tick - lastTick, 0x0FFFFFFF)));
    lastTick = tick;
    // Each event writes its own status byte, with no running status; data bytes are cut to 7 bits,
    // and data2 only for two-byte kinds.
    track.push_back(event.status);
    track.push_back(event.data1 & 0x7F);
    if (DataBytesOf(event.status) == 2) track.push_back(event.data2 & 0x7F);
  }
  vlq(0);
  track.insert(track.end(), {0xFF, 0x2F, 0x00});

  // Header of length 6 with format 0, one track and the division, followed by the track chunk's
  // tag.
  std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1,
                               kWriteDivision >> 8, kWriteDivision & 0xFF,
                               'M', 'T', 'r', 'k'};
  const uint32_t size = static_cast<uint32_t>(track.size());
  for (int shift = 24; shift >= 0; shift -= 8) file.push_back((size >> shift) & 0xFF);
  file.insert(file.end(), track.begin(), track.end());
  return file;
}

}  // namespace host
