/*
 * Checks that ValueReader turns tagged byte streams back into strings, integers, booleans and list
 * markers, and that malformed input fails with one of three messages. Each case builds a reader
 * over a hex byte vector, calls one read and then checks Remaining() so that exactly the payload
 * was consumed. The string cases cover every tagged form: one-byte length, four-byte length,
 * UTF-16 unit count and UTF-8 byte count. A table of parameterized error cases pairs an operation
 * with bytes and the expected text. The last test shows that the text limit is measured on the
 * UTF-8 result, not on the stream bytes.
 */
#include "core/state/ValueReader.h"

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

// Lengths are little-endian: "0C 03 00 00 00" announces three bytes and "12 02 00 00 00" two
// UTF-16 units, which is four payload bytes. In the wide form "3C D8 B5 DF" is a surrogate pair
// that becomes a single four-byte UTF-8 sequence.
TEST(ValueReader, ReadsEveryStringForm) {
  const struct {
    std::vector<uint8_t> bytes;
    std::string text;
  } cases[] = {
      {Hex("06 06 44 6F 72 69 61 6E"), "Dorian"},
      {Hex("06 00"), ""},
      {Hex("0C 03 00 00 00 61 62 63"), "abc"},
      {Hex("12 00 00 00 00"), ""},
      {Hex("12 02 00 00 00 E9 00 E8 00"), "\xC3\xA9\xC3\xA8"},
      {Hex("12 02 00 00 00 3C D8 B5 DF"), "\xF0\x9F\x8E\xB5"},
      {Hex("14 05 00 00 00 43 61 66 C3 A9"), "Caf\xC3\xA9"},
      {Hex("14 00 00 00 00"), ""},
      // The ANSI forms are read in code page 1252, though the writer never puts such bytes there.
      {Hex("06 04 43 61 66 E9"), "Caf\xC3\xA9"},
      {Hex("0C 01 00 00 00 80"), "\xE2\x82\xAC"},
      // Ill-formed text is read with U+FFFD in its place.
      {Hex("12 01 00 00 00 00 D8"), "\xEF\xBF\xBD"},
      {Hex("14 02 00 00 00 61 FF"), "a\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    ValueReader reader(c.bytes);
    EXPECT_EQ(reader.ReadString(), c.text);
    // A nonzero Remaining() would mean the reader stopped short of the payload; the text is
    // streamed so a failure names its case.
    EXPECT_EQ(reader.Remaining(), 0u) << c.text;
  }
}

// Each width is read as a signed little-endian value. For example "03 2C 01" is 0x012C = 300, and
// "03 00 80" has its top bit set, so 0x8000 becomes -32768 rather than 32768.
TEST(ValueReader, IntegersAreSignExtended) {
  const struct {
    std::vector<uint8_t> bytes;
    int32_t value;
  } cases[] = {
      {Hex("02 00"), 0},          {Hex("02 FF"), -1},          {Hex("02 80"), -128},
      {Hex("02 0B"), 11},         {Hex("03 2C 01"), 300},      {Hex("03 FF FF"), -1},
      {Hex("03 00 80"), -32768},  {Hex("04 FF FF FF 7F"), INT32_MAX},
      {Hex("04 00 00 00 80"), INT32_MIN}, {Hex("04 05 00 00 00"), 5},
  };
  for (const auto& c : cases) {
    ValueReader reader(c.bytes);
    EXPECT_EQ(reader.ReadInteger(), c.value);
    EXPECT_EQ(reader.Remaining(), 0u) << c.value;
  }
}

// The stream is the four signature bytes, list tag 01, false 08, true 09 and end-of-list 00, which
// is what the writer test produces.
TEST(ValueReader, BooleansSignatureAndLists) {
  const auto bytes = Hex("54 50 46 30 01 08 09 00");
  ValueReader reader(bytes);
  reader.ExpectSignature();
  reader.ExpectTag(ValueTag::List);
  EXPECT_FALSE(reader.NextIsEndOfList());
  EXPECT_FALSE(reader.ReadBoolean());
  EXPECT_TRUE(reader.ReadBoolean());
  EXPECT_TRUE(reader.NextIsEndOfList());
  EXPECT_TRUE(reader.NextIsEndOfList());  // consumes nothing
  // Seven bytes consumed: four of signature, the list tag and two booleans; the two peeks before
  // this added nothing.
  EXPECT_EQ(reader.Position(), 7u);
  // The end-of-list tag must still be consumed explicitly after NextIsEndOfList reports it.
  reader.ExpectTag(ValueTag::EndOfList);
  EXPECT_EQ(reader.Remaining(), 0u);
}

// Selects which single reader call an error case runs, so one parameterized test covers every
// entry point.
enum class Op { Signature, String, Integer, Boolean, ExpectList, NextIsEnd };

struct ErrorCase {
  const char* name;
  Op op;
  std::vector<uint8_t> bytes;
  const char* message;
};

// Lets gtest print a failing parameter by its name instead of by its byte vector.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class ReaderErrors : public testing::TestWithParam<ErrorCase> {};

// Each case makes one call on a fresh reader and compares the text ErrorOf reports for it with the
// expected message.
TEST_P(ReaderErrors, FailWithTheirText) {
  const ErrorCase& c = GetParam();
  ValueReader reader(c.bytes);
  EXPECT_EQ(ErrorOf([&] {
              switch (c.op) {
                case Op::Signature: reader.ExpectSignature(); break;
                case Op::String: reader.ReadString(); break;
                case Op::Integer: reader.ReadInteger(); break;
                case Op::Boolean: reader.ReadBoolean(); break;
                case Op::ExpectList: reader.ExpectTag(ValueTag::List); break;
                case Op::NextIsEnd: reader.NextIsEndOfList(); break;
              }
            }),
            c.message);
}

// kFormat is expected only for a wrong signature, kValue for a tag the call does not accept (or
// text over the limit), and kRead whenever the bytes run out.
constexpr const char* kFormat = "Invalid stream format";
constexpr const char* kValue = "Invalid property value";
constexpr const char* kRead = "Stream read error";

// A huge declared length, for example "0C FF FF FF FF 61", gives kRead because the stream ends
// first. "WideStringHalfUnit" declares two units, needing four bytes, but has three.
// "IntegerOfInt64Tag" shows that ReadInteger refuses tag 13 with kValue even though its value
// would fit.
INSTANTIATE_TEST_SUITE_P(
    ValueReader, ReaderErrors,
    testing::Values(
        ErrorCase{"WrongSignature", Op::Signature, Hex("54 50 46 31 01"), kFormat},
        ErrorCase{"ShortSignature", Op::Signature, Hex("54 50 46"), kRead},
        ErrorCase{"StringOfIntegerTag", Op::String, Hex("02 05"), kValue},
        ErrorCase{"StringOfEndOfList", Op::String, Hex("00"), kValue},
        ErrorCase{"StringAtEnd", Op::String, Hex(""), kRead},
        ErrorCase{"ShortStringPastEnd", Op::String, Hex("06 05 61 62 63"), kRead},
        ErrorCase{"ShortStringLengthMissing", Op::String, Hex("06"), kRead},
        ErrorCase{"LongStringLengthCut", Op::String, Hex("0C 03 00"), kRead},
        ErrorCase{"LongStringHugeLength", Op::String, Hex("0C FF FF FF FF 61"), kRead},
        ErrorCase{"WideStringHugeCount", Op::String, Hex("12 FF FF FF FF 61 00"), kRead},
        ErrorCase{"WideStringHalfUnit", Op::String, Hex("12 02 00 00 00 41 00 41"), kRead},
        ErrorCase{"Utf8StringPastEnd", Op::String, Hex("14 04 00 00 00 61 62 63"), kRead},
        ErrorCase{"IntegerOfStringTag", Op::Integer, Hex("06 00"), kValue},
        ErrorCase{"IntegerOfInt64Tag", Op::Integer, Hex("13 01 00 00 00 00 00 00 00"), kValue},
        ErrorCase{"IntegerOfBooleanTag", Op::Integer, Hex("09"), kValue},
        ErrorCase{"Int8Cut", Op::Integer, Hex("02"), kRead},
        ErrorCase{"Int16Cut", Op::Integer, Hex("03 01"), kRead},
        ErrorCase{"Int32Cut", Op::Integer, Hex("04 01 02 03"), kRead},
        ErrorCase{"BooleanOfIntegerTag", Op::Boolean, Hex("02 01"), kValue},
        ErrorCase{"BooleanAtEnd", Op::Boolean, Hex(""), kRead},
        ErrorCase{"ExpectListGotEnd", Op::ExpectList, Hex("00"), kValue},
        ErrorCase{"ExpectListAtEnd", Op::ExpectList, Hex(""), kRead},
        ErrorCase{"NextIsEndAtEnd", Op::NextIsEnd, Hex(""), kRead}),
    [](const auto& info) { return info.param.name; });

TEST(ValueReader, TextLimitAppliesToTheDecodedText) {
  // Builds a UTF-8-form string: tag 14, then n as four little-endian bytes, then n copies of 'a'.
  const auto utf8Of = [](size_t n) {
    const uint32_t len = static_cast<uint32_t>(n);
    return Concat({0x14, uint8_t(len), uint8_t(len >> 8), uint8_t(len >> 16), uint8_t(len >> 24)},
                  std::vector<uint8_t>(n, 'a'));
  };
  auto atLimit = utf8Of(kMaxTextBytes);
  // Exactly kMaxTextBytes is accepted and returned whole.
  EXPECT_EQ(ValueReader(atLimit).ReadString().size(), kMaxTextBytes);

  auto over = utf8Of(kMaxTextBytes + 1);
  // One byte more fails with kValue, not kRead, since all bytes are present.
  EXPECT_EQ(ErrorOf([&] { ValueReader(over).ReadString(); }), kValue);

  // 30,000 euro signs fit the stream limit as UTF-16 but need 90,000 bytes as UTF-8.
  std::vector<uint8_t> wide = Hex("12 30 75 00 00");
  // The header count "30 75" is 0x7530 = 30000 units; each "AC 20" pair is the unit 0x20AC, which
  // takes three bytes in UTF-8, so the result is 90,000 bytes.
  for (int i = 0; i < 30000; ++i) wide.insert(wide.end(), {0xAC, 0x20});
  EXPECT_EQ(ErrorOf([&] { ValueReader(wide).ReadString(); }), kValue);
}

}  // namespace
}  // namespace state
