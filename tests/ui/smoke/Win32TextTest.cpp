// UTF-16 as the Win32 back end exchanges it with the system (clipboard, captions, WM_CHAR).
#include <gtest/gtest.h>

#include "platform/gui/win32/Win32Text.h"

namespace gui {
namespace {

TEST(Win32Text, Utf8AndUtf16RoundTrip) {
  const struct {
    const char* utf8;
    std::u16string utf16;
  } cases[] = {
      {"", u""},
      {"Apply", u"Apply"},
      {"C\xE2\x99\xAF minor", u"C\u266F minor"},                      // sharp sign
      {"\xE2\x88\x92" "3", u"\u22123"},                                  // minus sign
      {"\xF0\x9D\x84\x9E clef", std::u16string{0xD834, 0xDD1E} + u" clef"},  // beyond the BMP
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16) << c.utf8;
    EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8) << c.utf8;
  }
}

TEST(Win32Text, BrokenInputBecomesReplacementCharacters) {
  EXPECT_EQ(Utf16ToUtf8(std::u16string{u'a', 0xD834}), "a\xEF\xBF\xBD");           // lone high half
  EXPECT_EQ(Utf16ToUtf8(std::u16string{0xDD1E, u'b'}), "\xEF\xBF\xBD" "b");          // lone low half
  EXPECT_EQ(Utf16ToUtf8(std::u16string{0xD834, 0xD834, 0xDD1E}), "\xEF\xBF\xBD\xF0\x9D\x84\x9E");
  EXPECT_EQ(Utf8ToUtf16("\xFF" "x"), std::u16string(u"\uFFFDx"));                    // not UTF-8
}

TEST(Win32Text, CharMessagesPairSurrogates) {
  Utf16CharJoiner joiner;
  EXPECT_EQ(joiner.Feed(u'q'), U'q');
  EXPECT_EQ(joiner.Feed(char16_t(0xD834)), 0u);
  EXPECT_EQ(joiner.Feed(char16_t(0xDD1E)), U'\U0001D11E');
  EXPECT_EQ(joiner.Feed(char16_t(0xDD1E)), U'\uFFFD');  // a low half with nothing before it
  EXPECT_EQ(joiner.Feed(char16_t(0xD834)), 0u);
  EXPECT_EQ(joiner.Feed(u'z'), U'z');                   // the waiting half is dropped
}

}  // namespace
}  // namespace gui
