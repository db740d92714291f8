/*
 * Decodes and encodes UTF-8 one code point at a time; any malformed, truncated, overlong,
 * surrogate or out-of-range sequence decodes to U+FFFD and advances exactly one byte, so every
 * loop makes progress. The boundary, length and prefix helpers are all built on Utf8Decode, so
 * each bad byte counts as one character.
 */
#include "platform/gui/Utf8.h"

namespace gui {

namespace {
constexpr char32_t kReplacement = 0xFFFD;
bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }
}  // namespace

char32_t Utf8Decode(std::string_view text, std::size_t& pos) {
  // At the end it returns 0 and leaves pos unchanged.
  if (pos >= text.size()) return 0;
  const unsigned char b0 = static_cast<unsigned char>(text[pos]);
  int extra;
  char32_t cp;
  char32_t minimum;
  if (b0 < 0x80) {
    ++pos;
    return b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    extra = 1, cp = b0 & 0x1F, minimum = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2, cp = b0 & 0x0F, minimum = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3, cp = b0 & 0x07, minimum = 0x10000;
  } else {
    ++pos;
    return kReplacement;
  }
  // The continuation bytes must all lie before the end: a three-byte lead with only two bytes left
  // (size - pos = 2, extra = 2) is rejected.
  if (text.size() - pos <= static_cast<std::size_t>(extra)) {
    ++pos;
    return kReplacement;
  }
  for (int i = 1; i <= extra; ++i) {
    const unsigned char b = static_cast<unsigned char>(text[pos + i]);
    if (!IsContinuation(b)) {
      ++pos;
      return kReplacement;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  // Rejects overlong forms (C0 80 decodes to 0, below 0x80), values past U+10FFFF and surrogates.
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++pos;
    return kReplacement;
  }
  pos += extra + 1;
  return cp;
}

void Utf8Append(std::string& out, char32_t cp) {
  // Code points that cannot be encoded are written as U+FFFD.
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string Utf8Encode(char32_t cp) {
  std::string s;
  Utf8Append(s, cp);
  return s;
}

std::size_t Utf8NextBoundary(std::string_view text, std::size_t pos) {
  if (pos >= text.size()) return text.size();
  Utf8Decode(text, pos);
  return pos;
}

std::size_t Utf8PrevBoundary(std::string_view text, std::size_t pos) {
  if (pos > text.size()) pos = text.size();
  if (pos == 0) return 0;
  // Step back over at most three continuation bytes, then check that the lead byte
  // really decodes to a character ending at pos; otherwise the step is one byte.
  std::size_t start = pos - 1;
  // Stops at the start of the text as well as after three steps.
  for (int i = 0; i < 3 && start > 0 && IsContinuation(static_cast<unsigned char>(text[start])); ++i)
    --start;
  std::size_t probe = start;
  Utf8Decode(text, probe);
  // For "a" followed by two stray continuation bytes and pos 3, start walks back to 0, but
  // decoding 'a' ends at 1, not 3, so the step is one byte, to 2.
  return probe == pos ? start : pos - 1;
}

std::size_t Utf8Length(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < text.size(); ++count) Utf8Decode(text, pos);
  return count;
}

std::string_view Utf8Prefix(std::string_view text, std::size_t maxChars) {
  std::size_t pos = 0;
  // The prefix always ends on a decode boundary, after at most maxChars characters.
  for (std::size_t n = 0; n < maxChars && pos < text.size(); ++n) Utf8Decode(text, pos);
  return text.substr(0, pos);
}

}  // namespace gui
