/*
 * Tests the text conversions used by the state code: UTF-8 to UTF-16 and back, sanitizing UTF-8,
 * and Windows-1252 to UTF-8. In these cases ill-formed input is not rejected; the bad parts become
 * U+FFFD and the rest converts as usual.
 */
#include "core/state/TextCodec.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace state {
namespace {

struct Utf8Case {
  const char* name;
  std::string input;
  std::u16string utf16;
};

void PrintTo(const Utf8Case& c, std::ostream* os) { *os << c.name; }

class Utf8ToUtf16Cases : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8ToUtf16Cases, DecodesAndReplacesIllFormedSequences) {
  EXPECT_EQ(Utf8ToUtf16(GetParam().input), GetParam().utf16);
}

// A sequence that was valid so far but is cut off becomes a single U+FFFD (TruncatedAtEnd). A lead
// byte whose next byte cannot follow it is replaced alone, and each stray continuation byte gets
// its own: C0 is never a lead, E0 80 is overlong, ED A0 starts a surrogate and F4 90 goes past
// U+10FFFF, giving two, three, three and four replacements.
INSTANTIATE_TEST_SUITE_P(
    TextCodec, Utf8ToUtf16Cases,
    testing::Values(
        Utf8Case{"Empty", "", u""},
        Utf8Case{"Ascii", "Dorian", u"Dorian"},
        Utf8Case{"TwoByte", "Caf\xC3\xA9", u"Caf\u00E9"},
        Utf8Case{"ThreeByte", "\xE2\x82\xAC", u"\u20AC"},
        Utf8Case{"FourByteBecomesPair", "\xF0\x9F\x8E\xB5", u"\U0001F3B5"},
        Utf8Case{"LoneContinuation", "a\x80z", u"a\uFFFDz"},
        Utf8Case{"TruncatedAtEnd", "a\xE2\x82", u"a\uFFFD"},
        Utf8Case{"TruncatedBeforeAscii", "\xE2\x82z", u"\uFFFDz"},
        Utf8Case{"OverlongTwoByte", "\xC0\xAF", u"\uFFFD\uFFFD"},
        Utf8Case{"OverlongThreeByte", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
        Utf8Case{"EncodedSurrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        Utf8Case{"BeyondUnicode", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        Utf8Case{"InvalidLeadBytes", "\xF8\xFF", u"\uFFFD\uFFFD"},
        Utf8Case{"EmbeddedNul", std::string("a\0b", 3), std::u16string(u"a\0b", 3)}),
    [](const auto& info) { return info.param.name; });

TEST(TextCodec, Utf16ToUtf8ReplacesUnpairedSurrogates) {
  EXPECT_EQ(Utf16ToUtf8(u"\U0001F3B5x"), "\xF0\x9F\x8E\xB5x");
  // A high surrogate with no low one after it, or a low one with no high one before it, becomes EF
  // BF BD, the three UTF-8 bytes of U+FFFD; a low before a high is two unpaired units.
  EXPECT_EQ(Utf16ToUtf8(std::u16string{0xD800, u'x'}), "\xEF\xBF\xBDx");
  EXPECT_EQ(Utf16ToUtf8(std::u16string{u'x', 0xDC00}), "x\xEF\xBF\xBD");
  EXPECT_EQ(Utf16ToUtf8(std::u16string{0xDC00, 0xD800}), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(TextCodec, SanitizedTextRoundTripsThroughUtf16) {
  for (const std::string raw : {"plain", "\xC3\xA9t\xC3\xA9", "bad\xC3", "\xF0\x9F\x8E\xB5\xFF"}) {
    const std::string clean = SanitizeUtf8(raw);
    // Going through UTF-16 must give exactly what SanitizeUtf8 gives, and sanitizing twice changes
    // nothing.
    EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(raw)), clean) << raw;
    EXPECT_EQ(SanitizeUtf8(clean), clean) << raw;
  }
}

TEST(TextCodec, Windows1252MapsHighBytes) {
  // Bytes 0x80 to 0x9F map to their Windows-1252 characters, and 0xA0 and above equal their
  // Latin-1 code points, each two bytes in UTF-8.
  EXPECT_EQ(Windows1252ToUtf8("Dorian"), "Dorian");
  EXPECT_EQ(Windows1252ToUtf8("\x80"), "\xE2\x82\xAC");              // euro sign
  EXPECT_EQ(Windows1252ToUtf8("\x9F"), "\xC5\xB8");                  // Y with diaeresis
  EXPECT_EQ(Windows1252ToUtf8("\x81"), "\xC2\x81");                  // undefined: same number
  EXPECT_EQ(Windows1252ToUtf8("Caf\xE9"), "Caf\xC3\xA9");            // Latin-1 range
  EXPECT_EQ(Windows1252ToUtf8("\xFF"), "\xC3\xBF");
}

}  // namespace
}  // namespace state
