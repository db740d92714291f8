// UTF-16 as Windows speaks it, to and from our UTF-8 and code points. No system headers.
#pragma once

#include <string>
#include <string_view>

namespace gui {

std::u16string Utf8ToUtf16(std::string_view utf8);
// Unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view utf16);

// WM_CHAR hands over one UTF-16 unit at a time; this pairs surrogates into characters.
class Utf16CharJoiner {
 public:
  // The completed character, or 0 while the first half of a pair waits for the second.
  char32_t Feed(char16_t unit);

 private:
  char16_t high_ = 0;
};

}  // namespace gui
