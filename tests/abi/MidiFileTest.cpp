// Reading and writing Standard MIDI Files: tempo maps, running status, merged tracks, and
// malformed bytes that must give an error rather than a crash.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "tools/host/MidiFile.h"

namespace {

using host::ParseMidiFile;
using host::TimedEvent;
using Bytes = std::vector<uint8_t>;

// Format and track count are written as their low byte, with a zero high byte, so these helpers
// cover values up to 255. The division is written big-endian.
Bytes Header(uint16_t format, uint16_t tracks, uint16_t division) {
  return {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, static_cast<uint8_t>(format), 0,
          static_cast<uint8_t>(tracks), static_cast<uint8_t>(division >> 8),
          static_cast<uint8_t>(division & 0xFF)};
}

// Only the lower two of the four length bytes are filled in, so bodies are limited to 65535 bytes.
Bytes Track(const Bytes& body) {
  Bytes track = {'M', 'T', 'r', 'k', 0, 0, static_cast<uint8_t>(body.size() >> 8),
                 static_cast<uint8_t>(body.size() & 0xFF)};
  track.insert(track.end(), body.begin(), body.end());
  return track;
}

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Parses at 44100 Hz. On failure the test is marked failed and an empty list comes back, so the
// following comparison fails instead of crashing.
std::vector<TimedEvent> MustParse(const Bytes& bytes) {
  std::string error;
  auto events = ParseMidiFile(bytes, 44100, &error);
  EXPECT_TRUE(events.has_value()) << error;
  return events.value_or(std::vector<TimedEvent>{});
}

// 96 ticks per beat at the default 120 beats per minute: one beat is 22050 samples.
TEST(MidiFile, ConvertsTicksThroughTheTempoMapWithRunningStatus) {
  // Trace: the first 96 ticks at 500000 µs per beat give 22050 samples. After the tempo change, 96
  // ticks last 0.25 s, which is 11025 samples, so the note-off lands at 22050 + 11025 = 33075. The
  // pitch bend has delta 0 after a skipped meta event, so it keeps 33075.
  const Bytes file = Cat({Header(0, 1, 96), Track({
      0x00, 0x90, 60, 100,              // note-on at 0
      0x60, 62, 90,                     // running status, one beat later
      0x00, 0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90,  // tempo 250000: twice as fast
      0x00, 0xF0, 0x03, 0x01, 0x02, 0xF7,        // sysex, skipped
      0x60, 0x80, 60, 0,                // one (fast) beat later: 22050 + 11025
      0x00, 0xFF, 0x01, 0x02, 'h', 'i', // text meta, skipped
      0x00, 0xE1, 0x00, 0x40,           // pitch bend at the same time
      0x00, 0xFF, 0x2F, 0x00})});
  const std::vector<TimedEvent> expected = {
      TimedEvent::Midi(0, 0x90, 60, 100), TimedEvent::Midi(22050, 0x90, 62, 90),
      TimedEvent::Midi(33075, 0x80, 60, 0), TimedEvent::Midi(33075, 0xE1, 0x00, 0x40)};
  EXPECT_EQ(MustParse(file), expected);
}

TEST(MidiFile, MergesFormat1TracksWithTheConductorsTempo) {
  // The tempo comes from the first track and applies to the second track. Trace: 0x60 = 96 ticks
  // is one second, 44100 samples. The program change takes one data byte, so 0x30 is the next
  // delta: 48 ticks, half a second more, giving 66150.
  const Bytes file = Cat({Header(1, 2, 96),
                          Track({0x00, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40,  // 1 s per beat
                                 0x00, 0xFF, 0x2F, 0x00}),
                          {'X', 'Y', 'Z', 'W', 0, 0, 0, 1, 0xAA},  // unknown chunk, skipped
                          Track({0x60, 0xC2, 5, 0x30, 0xD2, 70, 0x00, 0xFF, 0x2F, 0x00})});
  const std::vector<TimedEvent> expected = {TimedEvent::Midi(44100, 0xC2, 5),
                                            TimedEvent::Midi(66150, 0xD2, 70)};
  EXPECT_EQ(MustParse(file), expected);
}

TEST(MidiFile, RejectsMalformedFilesWithAReason) {
  // Each case must give no events and a non-empty reason. "endless delta" sets the continuation
  // bit on four bytes, one more than a four-byte length allows. "chunk longer than file" claims
  // 256 bytes but holds one. "too far in time" uses 1 tick per beat, the slowest tempo and the
  // largest four-byte delta (0x0FFFFFFF ticks), which puts the note hundreds of trillions of
  // samples out.
  const struct {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"empty", {}},
      {"wrong tag", Cat({{'M', 'T', 'h', 'x', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96}})},
      {"short header", {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0}},
      {"format 2", Cat({Header(2, 1, 96), Track({0x00, 0xFF, 0x2F, 0x00})})},
      {"format 0, two tracks", Cat({Header(0, 2, 96), Track({}), Track({})})},
      {"zero division", Cat({Header(0, 1, 0), Track({})})},
      {"missing track", Header(1, 2, 96)},
      {"chunk longer than file", Cat({Header(0, 1, 96), {'M', 'T', 'r', 'k', 0, 0, 1, 0, 0}})},
      {"endless delta", Cat({Header(0, 1, 96), Track({0xFF, 0xFF, 0xFF, 0xFF, 0x7F})})},
      {"data without status", Cat({Header(0, 1, 96), Track({0x00, 60, 100})})},
      {"truncated note", Cat({Header(0, 1, 96), Track({0x00, 0x90, 60})})},
      {"status inside data", Cat({Header(0, 1, 96), Track({0x00, 0x90, 60, 0x90})})},
      {"meta past end", Cat({Header(0, 1, 96), Track({0x00, 0xFF, 0x01, 0x09, 'a'})})},
      {"sysex past end", Cat({Header(0, 1, 96), Track({0x00, 0xF0, 0x05, 0x01})})},
      {"zero tempo", Cat({Header(0, 1, 96), Track({0x00, 0xFF, 0x51, 0x03, 0, 0, 0})})},
      {"system message", Cat({Header(0, 1, 96), Track({0x00, 0xF8})})},
      {"too far in time", Cat({Header(0, 1, 1), Track({0x00, 0xFF, 0x51, 0x03, 0xFF, 0xFF,
                                                         0xFF, 0x8F, 0xFF, 0xFF, 0x7F, 0x90,
                                                         60, 1})})},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseMidiFile(c.bytes, 44100, &error).has_value()) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

TEST(MidiFile, SurvivesEveryTruncationAndRandomDamage) {
  const std::vector<TimedEvent> events = {
      TimedEvent::Midi(0, 0x90, 60, 100), TimedEvent::Midi(11025, 0xB0, 7, 100),
      TimedEvent::Midi(22050, 0x80, 60, 0), TimedEvent::Midi(44100, 0xE0, 0, 64)};
  const Bytes good = host::WriteMidiFile(events, 44100);
  // Every prefix of a valid file is parsed and the result is ignored, so the only thing tested is
  // that parsing returns without crashing on a cut-off file.
  for (size_t length = 0; length < good.size(); ++length) {
    std::string error;
    ParseMidiFile(Bytes(good.begin(), good.begin() + static_cast<long>(length)), 44100, &error);
  }
  // The fixed seed makes the 2000 rounds of three random byte overwrites repeat exactly from run
  // to run.
  std::mt19937 random(1234);
  for (int round = 0; round < 2000; ++round) {
    Bytes damaged = good;
    for (int flips = 0; flips < 3; ++flips) {
      damaged[random() % damaged.size()] = static_cast<uint8_t>(random());
    }
    std::string error;
    const auto parsed = ParseMidiFile(damaged, 44100, &error);
    // Damage can leave a file that still parses. Only a rejection is checked, and it must come
    // with a reason.
    if (!parsed) {
      EXPECT_FALSE(error.empty());
    }
  }
}

TEST(MidiFile, WritesWhatItReads) {
  // Multiples of 11025 samples are whole ticks at 480 ticks per beat.
  const std::vector<TimedEvent> events = {
      TimedEvent::Midi(0, 0x90, 60, 100),    TimedEvent::Midi(0, 0xB3, 7, 100),
      TimedEvent::Midi(11025, 0xC3, 9),      TimedEvent::Midi(22050, 0x80, 60, 64),
      TimedEvent::Midi(44100, 0xEF, 1, 127), TimedEvent::Midi(44100, 0xAF, 61, 5)};
  // The transport event is added only to the written list. The parsed result must equal the list
  // without it, so the writer leaves transport changes out of the file. Events that share a time
  // keep their order through the round trip.
  std::vector<TimedEvent> withTransport = events;
  withTransport.push_back(TimedEvent::Transport(30000, false));
  EXPECT_EQ(MustParse(host::WriteMidiFile(withTransport, 44100)), events);
}

}  // namespace
