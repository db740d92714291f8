/*
 * Checks the bytes ValueWriter produces: which string form it picks, the smallest integer width,
 * signature and list framing, and that an over-long string fails without touching the buffer. The
 * expected byte vectors mirror the reader tests, so a change to either side must keep both in
 * step.
 */
#include "core/state/ValueWriter.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "core/state/StreamError.h"
#include "unit/state/StateTestUtil.h"

namespace state {
namespace {

using state_test::Concat;
using state_test::ErrorOf;
using state_test::Hex;

struct StringCase {
  const char* name;
  std::string text;
  std::vector<uint8_t> bytes;
};

void PrintTo(const StringCase& c, std::ostream* os) { *os << c.name; }

class WriteStringCases : public testing::TestWithParam<StringCase> {};

// Each case writes one string into a fresh writer and compares the whole buffer.
TEST_P(WriteStringCases, ChoosesTheForm) {
  ValueWriter writer;
  writer.WriteString(GetParam().text);
  EXPECT_EQ(writer.Bytes(), GetParam().bytes);
}

// 255 is the largest length the one-byte short form can hold; 256 forces the four-byte form.
const std::string k255(255, 'a');
const std::string k256(256, 'a');

// The cases show the rule. Pure ASCII up to 255 bytes uses the short form, and at 256 the long
// form. Any other text uses UTF-8 only when its byte count is below twice its UTF-16 unit count,
// otherwise the wide form. "ab€" is 5 < 6 and goes to UTF-8, while "a€" is 4, not below 4, and
// goes wide. Empty text is 0, not below 0, so it is written wide.
INSTANTIATE_TEST_SUITE_P(
    ValueWriter, WriteStringCases,
    testing::Values(
        StringCase{"EmptyIsWide", "", Hex("12 00000000")},
        StringCase{"AsciiIsShort", "Dorian", Hex("06 06 44 6F 72 69 61 6E")},
        StringCase{"Ascii255IsShort", k255, Concat(Hex("06 FF"), std::vector<uint8_t>(255, 'a'))},
        StringCase{"Ascii256IsLong", k256,
                   Concat(Hex("0C 00 01 00 00"), std::vector<uint8_t>(256, 'a'))},
        // "Café": 5 UTF-8 bytes, 4 UTF-16 units.
        StringCase{"AccentAmongAsciiIsUtf8", "Caf\xC3\xA9", Hex("14 05000000 43 61 66 C3 A9")},
        // "éè": 4 UTF-8 bytes, 2 units.
        StringCase{"OnlyAccentsIsWide", "\xC3\xA9\xC3\xA8", Hex("12 02000000 E9 00 E8 00")},
        // "€": 3 UTF-8 bytes, 1 unit.
        StringCase{"ThreeByteCharacterIsWide", "\xE2\x82\xAC", Hex("12 01000000 AC 20")},
        // A surrogate pair: 4 UTF-8 bytes, 2 units.
        StringCase{"AstralCharacterIsWide", "\xF0\x9F\x8E\xB5", Hex("12 02000000 3C D8 B5 DF")},
        // "a€": 4 UTF-8 bytes, 2 units, exactly twice.
        StringCase{"ExactlyTwiceIsWide", "a\xE2\x82\xAC", Hex("12 02000000 61 00 AC 20")},
        // "ab€": 5 bytes, 3 units.
        StringCase{"JustUnderTwiceIsUtf8", "ab\xE2\x82\xAC", Hex("14 05000000 61 62 E2 82 AC")},
        // A stray byte becomes U+FFFD, which makes "a?" 4 bytes for 2 units.
        StringCase{"IllFormedIsReplaced", "a\xFF", Hex("12 02000000 61 00 FD FF")}),
    [](const auto& info) { return info.param.name; });

struct IntegerCase {
  int32_t value;
  std::vector<uint8_t> bytes;
};

// The bounds pick the width: -128..127 takes one byte, -32768..32767 two, and anything else four.
// For example 128 needs "03 80 00" and -129 is 0xFF7F, "03 7F FF".
TEST(ValueWriter, IntegersTakeTheSmallestForm) {
  const IntegerCase cases[] = {
      {0, Hex("02 00")},         {-1, Hex("02 FF")},         {11, Hex("02 0B")},
      {127, Hex("02 7F")},       {-128, Hex("02 80")},       {128, Hex("03 80 00")},
      {-129, Hex("03 7F FF")},   {300, Hex("03 2C 01")},     {32767, Hex("03 FF 7F")},
      {-32768, Hex("03 00 80")}, {32768, Hex("04 00 80 00 00")},
      {-32769, Hex("04 FF 7F FF FF")}, {INT32_MAX, Hex("04 FF FF FF 7F")},
      {INT32_MIN, Hex("04 00 00 00 80")},
  };
  for (const auto& c : cases) {
    ValueWriter writer;
    writer.WriteInteger(c.value);
    EXPECT_EQ(writer.Bytes(), c.bytes) << c.value;
  }
}

TEST(ValueWriter, SignatureListsAndBooleans) {
  ValueWriter writer;
  writer.WriteSignature();
  writer.WriteListBegin();
  writer.WriteBoolean(false);
  writer.WriteBoolean(true);
  writer.WriteListEnd();
  // These are the bytes the reader test parses back into false, true and the end of the list.
  EXPECT_EQ(writer.Bytes(), Hex("54 50 46 30 01 08 09 00"));
}

TEST(ValueWriter, TextBeyondTheLimitFailsAndWritesNothing) {
  ValueWriter writer;
  writer.WriteString(std::string(kMaxTextBytes, 'a'));
  const size_t written = writer.Bytes().size();
  // ASCII this long uses the long form, so the 5 is the tag byte plus the four-byte length.
  EXPECT_EQ(written, 5 + kMaxTextBytes);
  EXPECT_EQ(ErrorOf([&] { writer.WriteString(std::string(kMaxTextBytes + 1, 'a')); }),
            "Invalid property value");
  // A rejected string leaves the buffer exactly as it was, so nothing partial is written.
  EXPECT_EQ(writer.Bytes().size(), written);
}

}  // namespace
}  // namespace state
