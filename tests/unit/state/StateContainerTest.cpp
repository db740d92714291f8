/*
 * Checks how a state payload is wrapped in a container and recovered from it: four tag bytes, a
 * four-byte little-endian payload length, then the payload, with one more four-byte length in
 * front for a bank chunk. The same bytes are parsed both as a file (ParseContainer) and as a
 * program chunk (ParseProgramChunk). In the cases below, their statuses differ only where the
 * input holds no more than the eight header bytes. ParseBankChunk reads past its length prefix
 * into the container behind it.
 */
#include "core/state/StateContainer.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "unit/state/StateTestUtil.h"

namespace state {
namespace {

using state_test::Concat;
using state_test::Hex;

const std::vector<uint8_t> kPayload = Hex("54 50 46 30 01 00");

std::vector<uint8_t> Payload(const ContainerView& view) {
  return std::vector<uint8_t>(view.payload, view.payload + view.payloadSize);
}

TEST(StateContainer, BuildsTagLengthAndPayload) {
  // Six payload bytes give the length field 06 00 00 00, lowest byte first, so the container is 8
  // + 6 = 14 bytes; an empty payload leaves the 8-byte header alone.
  EXPECT_EQ(BuildContainer(kPayload), Hex("6D 6D 73 74 06 00 00 00 54 50 46 30 01 00"));
  EXPECT_EQ(BuildContainer(std::vector<uint8_t>{}), Hex("6D 6D 73 74 00 00 00 00"));
  // The bank chunk's own length 0E 00 00 00 is 14, the size of the container that follows.
  EXPECT_EQ(BuildBankChunk(BuildContainer(kPayload)),
            Hex("0E 00 00 00 6D 6D 73 74 06 00 00 00 54 50 46 30 01 00"));
}

// One input with the status each parser must return; the payload is compared only for a parser
// that reports Ok.
struct ParseCase {
  const char* name;
  std::vector<uint8_t> bytes;
  ContainerStatus container;  // ParseContainer
  ContainerStatus program;    // ParseProgramChunk
  std::vector<uint8_t> payload;
};

// Lets gtest print a failing parameter by its name instead of its bytes.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class ParseCases : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseCases, ContainerAndProgramChunk) {
  const ParseCase& c = GetParam();
  const ContainerView asFile = ParseContainer(c.bytes.data(), c.bytes.size());
  const ContainerView asChunk = ParseProgramChunk(c.bytes.data(), c.bytes.size());
  EXPECT_EQ(asFile.status, c.container);
  EXPECT_EQ(asChunk.status, c.program);
  if (asFile.Ok()) {
    EXPECT_EQ(Payload(asFile), c.payload);
  }
  if (asChunk.Ok()) {
    EXPECT_EQ(Payload(asChunk), c.payload);
  } else {
    // A failed program-chunk parse must leave payloadSize at zero, so it exposes no payload bytes.
    EXPECT_EQ(asChunk.payloadSize, 0u);
  }
}

using S = ContainerStatus;

// A program chunk of eight bytes or fewer comes back Ignored whatever it holds, where the file
// parser says Truncated or WrongTag; one byte past an empty payload (EmptyPayloadAndMore) is
// enough for Ok. Bytes beyond the stated length are dropped, and a length larger than what
// remains, even FFFFFFFF, is Truncated. The tag must match byte for byte, so UpperCaseTag fails
// too. The last argument names each instance after its case, so case names must stay plain
// identifiers.
INSTANTIATE_TEST_SUITE_P(
    StateContainer, ParseCases,
    testing::Values(
        ParseCase{"Whole", Hex("6D6D7374 06000000 545046300100"), S::Ok, S::Ok, kPayload},
        ParseCase{"TrailingBytesIgnored", Hex("6D6D7374 02000000 5450 4630 0100"), S::Ok, S::Ok,
                  Hex("5450")},
        ParseCase{"EmptyPayload", Hex("6D6D7374 00000000"), S::Ok, S::Ignored, {}},
        ParseCase{"EmptyPayloadAndMore", Hex("6D6D7374 00000000 FF"), S::Ok, S::Ok, {}},
        ParseCase{"Nothing", {}, S::Truncated, S::Ignored, {}},
        ParseCase{"EightBytesOfRubbish", Hex("0102030405060708"), S::WrongTag, S::Ignored, {}},
        ParseCase{"ShortHeader", Hex("6D6D7374 06"), S::Truncated, S::Ignored, {}},
        ParseCase{"WrongTag", Hex("6D6D7375 01000000 00"), S::WrongTag, S::WrongTag, {}},
        ParseCase{"UpperCaseTag", Hex("4D4D5354 01000000 00"), S::WrongTag, S::WrongTag, {}},
        ParseCase{"LengthOneTooLong", Hex("6D6D7374 07000000 545046300100"), S::Truncated,
                  S::Truncated, {}},
        ParseCase{"HugeLength", Hex("6D6D7374 FFFFFFFF 545046300100"), S::Truncated, S::Truncated,
                  {}}),
    [](const auto& info) { return info.param.name; });

TEST(StateContainer, NullBytesAreNeverRead) {
  // A null pointer counts as no bytes whatever size is passed: the file parser says Truncated, the
  // chunk parsers Ignored.
  EXPECT_EQ(ParseContainer(nullptr, 100).status, ContainerStatus::Truncated);
  EXPECT_EQ(ParseProgramChunk(nullptr, 100).status, ContainerStatus::Ignored);
  EXPECT_EQ(ParseBankChunk(nullptr, 100).status, ContainerStatus::Ignored);
}

TEST(StateContainer, BankChunkIsReadFromItsFifthByte) {
  const std::vector<uint8_t> container = BuildContainer(kPayload);
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    ContainerStatus status;
  } cases[] = {
      {"Whole", BuildBankChunk(container), S::Ok},
      {"MoreAfterTheProgram", Concat(BuildBankChunk(container), Hex("AA BB")), S::Ok},
      {"LengthCoversOnlyTheHeader", Concat(Hex("08000000"), container), S::Ignored},
      {"LengthCutsThePayload", Concat(Hex("0D000000"), container), S::Truncated},
      {"LengthPastTheEnd", Concat(Hex("0F000000"), container), S::Truncated},
      {"HugeLength", Concat(Hex("FFFFFFFF"), container), S::Truncated},
      {"ShortLength", Hex("0E00"), S::Ignored},
      {"ProgramChunkGivenAsBank", container, S::Truncated},
      {"WrongTagInside", Concat(Hex("0E000000 6D6D7378 06000000"), kPayload), S::WrongTag},
  };
  // The leading length must cover the container: 14 is exact and later bytes are ignored; 8 leaves
  // only a header, Ignored like a short program chunk; 13 cuts the 6-byte payload to 5 and 15 runs
  // one past the end, both Truncated. Fewer than four length bytes are Ignored, and a bare
  // container read as a bank takes its tag bytes as a huge length.
  for (const auto& c : cases) {
    const ContainerView view = ParseBankChunk(c.bytes.data(), c.bytes.size());
    EXPECT_EQ(view.status, c.status) << c.name;
    if (view.Ok()) {
      EXPECT_EQ(Payload(view), kPayload) << c.name;
    }
  }
}

}  // namespace
}  // namespace state
