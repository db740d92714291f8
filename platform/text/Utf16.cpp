/*
 * Converts text between UTF-16 and UTF-8. Utf8Decode and Utf8Append handle the UTF-8 side, so
 * ill-formed input in either direction becomes U+FFFD. Utf16CharJoiner pairs surrogate halves for
 * senders that deliver one unit at a time.
 */
#include "platform/text/Utf16.h"

#include "platform/text/Utf8.h"

namespace text {
namespace {
bool IsHigh(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLow(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }
// For D83D then DE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
char32_t Combine(char32_t high, char32_t low) { return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00); }
}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  // There are never more units than bytes: 1 to 3 bytes give one unit, 4 bytes give two, and each
  // U+FFFD eats at least one byte, so this reserve is enough.
  out.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) {
    const char32_t cp = Utf8Decode(utf8, pos);  // never a surrogate
    if (cp < 0x10000) {
      out += static_cast<char16_t>(cp);
    } else {
      out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    const char32_t unit = utf16[i];
    if (IsHigh(unit) && i + 1 < utf16.size() && IsLow(utf16[i + 1])) {
      Utf8Append(out, Combine(unit, utf16[i + 1]));
      ++i;
    } else {
      Utf8Append(out, unit);  // a lone surrogate becomes U+FFFD there
    }
  }
  return out;
}

char32_t Utf16CharJoiner::Feed(char16_t unit) {
  const char32_t u = unit;
  if (IsHigh(u)) {
    high_ = unit;
    return 0;
  }
  if (IsLow(u)) {
    const char32_t high = high_;
    high_ = 0;
    // A low half with no high half waiting gives U+FFFD. high_ is reset either way, so a high half
    // is never paired twice.
    return high ? Combine(high, u) : kReplacementCharacter;
  }
  high_ = 0;
  return u;
}

}  // namespace text
