// The event-list text form: each word, the checks on every number, and round trips.
#include <gtest/gtest.h>

#include "tools/host/EventScript.h"

namespace {

using host::ParseEventScript;
using host::TimedEvent;

// Each line must give exactly one event. The channel, 1 to 16, goes into the low four bits of the
// status byte, so "off 16" gives 0x8F and "cc 4" gives 0xB3, and an "off" with no velocity gets 0.
TEST(EventScript, ReadsEveryKindOfLine) {
  // Bend takes a signed value, adds 8192 and splits it into two 7-bit bytes, low first: 0 becomes
  // 8192, that is 0x00 then 0x40; -8192 becomes 0x00, 0x00; 8191 becomes 16383, 0x7F then 0x7F.
  const struct {
    const char* line;
    TimedEvent expected;
  } cases[] = {
      {"0 on 1 60 100", TimedEvent::Midi(0, 0x90, 60, 100)},
      {"22050 off 1 60", TimedEvent::Midi(22050, 0x80, 60, 0)},
      {"5 off 16 127 64", TimedEvent::Midi(5, 0x8F, 127, 64)},
      {"7 cc 4 7 100", TimedEvent::Midi(7, 0xB3, 7, 100)},
      {"8 pc 2 5", TimedEvent::Midi(8, 0xC1, 5)},
      {"9 pressure 1 70", TimedEvent::Midi(9, 0xD0, 70)},
      {"10 poly 1 61 40", TimedEvent::Midi(10, 0xA0, 61, 40)},
      {"11 bend 1 0", TimedEvent::Midi(11, 0xE0, 0x00, 0x40)},
      {"12 bend 1 -8192", TimedEvent::Midi(12, 0xE0, 0x00, 0x00)},
      {"13 bend 1 8191", TimedEvent::Midi(13, 0xE0, 0x7F, 0x7F)},
      {"  14   stop   # comment", TimedEvent::Transport(14, false)},
      {"2147483647 play", TimedEvent::Transport(2147483647LL, true)},
  };
  // Each case is parsed alone, so a failure names its own line.
  for (const auto& c : cases) {
    std::string error;
    const auto events = ParseEventScript(c.line, &error);
    ASSERT_TRUE(events.has_value()) << c.line << ": " << error;
    ASSERT_EQ(events->size(), 1u) << c.line;
    EXPECT_EQ((*events)[0], c.expected) << c.line;
  }
}

TEST(EventScript, NamesTheLineThatCannotBeRead) {
  // These cover a time that is negative, past 2147483647 or written in hex, a channel of 0 or 17,
  // a data byte of 128, a word too few or too many, an unknown word and a number with a stray
  // letter.
  const char* const bad[] = {
      "on 1 60 100",       "-1 on 1 60 100",     "2147483648 on 1 60 1", "0 on 0 60 100",
      "0 on 17 60 100",    "0 on 1 128 100",     "0 on 1 60",            "0 on 1 60 100 1",
      "0 cc 1 7 -1",       "0 bend 1 8192",      "0 bend 1 -8193",       "0 stop 1",
      "0 jump 1 2",        "0 on 1 6x 100",      "0x10 on 1 60 100",     "0",
      "0 pc 1",            "0 off 1",
  };
  for (const char* line : bad) {
    std::string error;
    const std::string text = std::string("# header\n0 on 1 60 100\n") + line + "\n";
    EXPECT_FALSE(ParseEventScript(text, &error).has_value()) << line;
    // rfind with start position 0 can only match at the very start, so this checks the prefix.
    EXPECT_EQ(error.rfind("line 3: ", 0), 0u) << line << " -> " << error;
  }
}

// The two events at time 100 keep their order in the text, off before on, so the sort must be
// stable.
TEST(EventScript, SortsByTimeKeepingTheOrderOfEqualTimes) {
  std::string error;
  const auto events = ParseEventScript("100 off 1 60\n0 on 1 60 9\n100 on 1 62 9\n50 stop\n",
                                       &error);
  ASSERT_TRUE(events.has_value()) << error;
  const std::vector<TimedEvent> expected = {
      TimedEvent::Midi(0, 0x90, 60, 9), TimedEvent::Transport(50, false),
      TimedEvent::Midi(100, 0x80, 60, 0), TimedEvent::Midi(100, 0x90, 62, 9)};
  EXPECT_EQ(*events, expected);
}

// The round trip covers every kind, including a note-off with a non-zero velocity and a bend on
// channel 10 with arbitrary bytes. The writer must therefore produce text that the reader turns
// back into the very same bytes.
TEST(EventScript, WritesWhatItReads) {
  const std::vector<TimedEvent> events = {
      TimedEvent::Midi(0, 0x90, 60, 100),   TimedEvent::Midi(1, 0x8F, 60, 3),
      TimedEvent::Midi(2, 0xB0, 123, 0),    TimedEvent::Midi(3, 0xC5, 127),
      TimedEvent::Midi(4, 0xD0, 1),         TimedEvent::Midi(5, 0xA0, 61, 2),
      TimedEvent::Midi(6, 0xE9, 0x12, 0x34), TimedEvent::Transport(7, false),
      TimedEvent::Transport(8, true)};
  std::string error;
  const auto again = ParseEventScript(host::WriteEventScript(events), &error);
  ASSERT_TRUE(again.has_value()) << error;
  EXPECT_EQ(*again, events);
}

}  // namespace
