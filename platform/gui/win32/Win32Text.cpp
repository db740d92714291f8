/*
 * Converts between UTF-8 and UTF-16 and joins UTF-16 units one at a time into code points, turning
 * any unpaired surrogate into U+FFFD.
 */
#include "platform/gui/win32/Win32Text.h"

#include "platform/gui/Utf8.h"

namespace gui {

namespace {
bool IsHigh(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLow(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }
}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) {
    char32_t cp = Utf8Decode(utf8, pos);
    // U+1F600 minus 0x10000 is 0xF600, which gives the high unit 0xD83D and the low unit 0xDE00.
    if (cp >= 0xD800 && cp <= 0xDFFF) cp = 0xFFFD;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(char16_t(0xD800 + (cp >> 10)));
      out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(char16_t(cp));
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    const char32_t u = utf16[i];
    if (IsHigh(u) && i + 1 < utf16.size() && IsLow(utf16[i + 1])) {
      Utf8Append(out, 0x10000 + ((u - 0xD800) << 10) + (char32_t(utf16[i + 1]) - 0xDC00));
      ++i;
    } else {
      Utf8Append(out, IsHigh(u) || IsLow(u) ? char32_t(0xFFFD) : u);
    }
  }
  return out;
}

// Feed returns 0 while it holds a high surrogate. A high surrogate followed by anything but a low
// one is dropped silently.
char32_t Utf16CharJoiner::Feed(char16_t unit) {
  const char32_t u = unit;
  if (IsHigh(u)) {
    high_ = unit;
    return 0;
  }
  if (IsLow(u)) {
    const char32_t high = high_;
    high_ = 0;
    return high ? 0x10000 + ((high - 0xD800) << 10) + (u - 0xDC00) : char32_t(0xFFFD);
  }
  high_ = 0;
  return u;
}

}  // namespace gui
