// UTF-8 helpers: text is stored as UTF-8 and every edit moves by whole characters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace gui {

// Decodes the character at byte offset pos and advances pos past it. Malformed or
// truncated sequences give U+FFFD and advance by one byte, so a scan always ends.
char32_t Utf8Decode(std::string_view text, std::size_t& pos);
void Utf8Append(std::string& out, char32_t cp);
std::string Utf8Encode(char32_t cp);

std::size_t Utf8NextBoundary(std::string_view text, std::size_t pos);
std::size_t Utf8PrevBoundary(std::string_view text, std::size_t pos);
// Number of characters (code points).
std::size_t Utf8Length(std::string_view text);
// The longest prefix with at most maxChars characters.
std::string_view Utf8Prefix(std::string_view text, std::size_t maxChars);

}  // namespace gui
