// UTF-16, as Windows and the state format's wide strings speak it, to and from our UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace text {

// Ill-formed UTF-8 becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);
// Unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view utf16);

// Some senders hand over one UTF-16 unit at a time; this pairs surrogates into characters.
class Utf16CharJoiner {
 public:
  // The completed character, or 0 while the first half of a pair waits for the second.
  char32_t Feed(char16_t unit);

 private:
  char16_t high_ = 0;
};

}  // namespace text
