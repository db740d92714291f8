// UTF-8, the form of all text in our code: decoding that never fails, encoding, and
// stepping by whole characters. Portable; no system headers.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace text {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Decodes the character at byte offset pos and advances pos past it. An ill-formed
// sequence gives U+FFFD and advances past its maximal invalid part (at least one byte),
// so a scan always ends. At or past the end: 0, pos unchanged.
char32_t Utf8Decode(std::string_view text, std::size_t& pos);
// Appends one code point; surrogates and values beyond U+10FFFF become U+FFFD.
void Utf8Append(std::string& out, char32_t cp);
std::string Utf8Encode(char32_t cp);
// The same text with every ill-formed sequence replaced by U+FFFD.
std::string SanitizeUtf8(std::string_view text);
// Whether every byte belongs to a well-formed character (an encoded U+FFFD is well-formed).
bool IsValidUtf8(std::string_view text);

std::size_t Utf8NextBoundary(std::string_view text, std::size_t pos);
std::size_t Utf8PrevBoundary(std::string_view text, std::size_t pos);
// Number of characters (code points).
std::size_t Utf8Length(std::string_view text);
// The longest prefix with at most maxChars characters.
std::string_view Utf8Prefix(std::string_view text, std::size_t maxChars);
// The longest prefix of at most maxBytes bytes that does not split a character.
std::string_view Utf8PrefixBytes(std::string_view text, std::size_t maxBytes);

}  // namespace text
