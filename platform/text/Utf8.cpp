/*
 * Reads, writes and measures UTF-8. Utf8Decode is the only reader: sanitizing, validation,
 * counting, prefixes and boundary steps all advance by calling it. They therefore agree on where
 * characters start, and each counts an ill-formed run as one U+FFFD. Utf8Append is the only writer
 * and turns surrogates and values past U+10FFFF into U+FFFD.
 */
#include "platform/text/Utf8.h"

#include <cstdint>

namespace text {
namespace {
bool IsContinuation(uint8_t b) { return (b & 0xC0) == 0x80; }
}  // namespace

char32_t Utf8Decode(std::string_view s, std::size_t& pos) {
  if (pos >= s.size()) return 0;
  const auto byte = [&](std::size_t i) { return static_cast<uint8_t>(s[i]); };
  const uint8_t lead = byte(pos);
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  std::size_t length = 0;
  // The second byte's range is narrowed per lead, so overlong forms, surrogates and values past
  // U+10FFFF fail like any other bad byte.
  uint8_t secondLow = 0x80, secondHigh = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) secondLow = 0xA0;        // overlong
    else if (lead == 0xED) secondHigh = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) secondLow = 0x90;        // overlong
    else if (lead == 0xF4) secondHigh = 0x8F;  // beyond U+10FFFF
  } else {
    // Leads 0x80–0xC1 and 0xF5–0xFF never start a character; each one costs one U+FFFD and one
    // byte.
    ++pos;
    return kReplacementCharacter;
  }
  // Keeps the lead's payload bits (mask 0x1F, 0x0F or 0x07). For E2 82 AC this gives 0x2, then
  // 0x82, then 0x20AC.
  char32_t cp = lead & (0xFF >> (length + 1));
  std::size_t i = pos + 1;
  for (std::size_t k = 1; k < length; ++k, ++i) {
    const uint8_t low = k == 1 ? secondLow : 0x80;
    const uint8_t high = k == 1 ? secondHigh : 0xBF;
    if (i >= s.size() || byte(i) < low || byte(i) > high) {
      // pos stops on the offending byte, which is then read again as a lead: E2 82 41 gives
      // U+FFFD, then 'A'.
      pos = i;
      return kReplacementCharacter;
    }
    cp = (cp << 6) | (byte(i) & 0x3F);
  }
  pos = i;
  return cp;
}

void Utf8Append(std::string& out, char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacementCharacter;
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

std::string SanitizeUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) Utf8Append(out, Utf8Decode(text, pos));
  return out;
}

bool IsValidUtf8(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t start = pos;
    // U+FFFD counts as valid only when it was decoded from its own three bytes, not when it
    // replaced a bad run.
    if (Utf8Decode(text, pos) == kReplacementCharacter && text.substr(start, pos - start) != "\xEF\xBF\xBD")
      return false;
  }
  return true;
}

std::size_t Utf8NextBoundary(std::string_view text, std::size_t pos) {
  if (pos >= text.size()) return text.size();
  Utf8Decode(text, pos);
  return pos;
}

std::size_t Utf8PrevBoundary(std::string_view text, std::size_t pos) {
  if (pos > text.size()) pos = text.size();
  if (pos == 0) return 0;
  // Step back over at most three continuation bytes, then check that the sequence found
  // really decodes to a character ending at pos; otherwise the step is one byte.
  std::size_t start = pos - 1;
  for (int i = 0; i < 3 && start > 0 && IsContinuation(static_cast<uint8_t>(text[start])); ++i) --start;
  std::size_t probe = start;
  Utf8Decode(text, probe);
  // In 61 E2 82 AC, pos 4 walks back to 1 and decoding from 1 ends at 4, so the result is 1; pos 3
  // also reaches 1, but that decode ends at 4, so the result is 2.
  return probe == pos ? start : pos - 1;
}

std::size_t Utf8Length(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < text.size(); ++count) Utf8Decode(text, pos);
  return count;
}

std::string_view Utf8Prefix(std::string_view text, std::size_t maxChars) {
  std::size_t pos = 0;
  for (std::size_t n = 0; n < maxChars && pos < text.size(); ++n) Utf8Decode(text, pos);
  return text.substr(0, pos);
}

std::string_view Utf8PrefixBytes(std::string_view text, std::size_t maxBytes) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t next = pos;
    Utf8Decode(text, next);
    // A character that would end past maxBytes is left out whole.
    if (next > maxBytes) break;
    pos = next;
  }
  return text.substr(0, pos);
}

}  // namespace text
