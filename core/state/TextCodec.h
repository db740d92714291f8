// Text conversions for the state stream. Our strings are UTF-8; the stream also carries
// UTF-16 little-endian text and single-byte ANSI text. Malformed input never fails: each
// ill-formed UTF-8 sequence (a maximal invalid subpart) and each unpaired UTF-16 surrogate
// becomes U+FFFD, so whatever these routines return is well-formed UTF-8 or UTF-16.
#pragma once

#include <string>
#include <string_view>

#include "platform/text/Utf16.h"
#include "platform/text/Utf8.h"

namespace state {

using text::kReplacementCharacter;
using text::SanitizeUtf8;
using text::Utf16ToUtf8;
using text::Utf8ToUtf16;

// Single-byte text in the Windows ANSI code page (1252) as UTF-8. The five bytes that the
// code page leaves undefined map to the control characters of the same number, as Windows
// itself converts them.
std::string Windows1252ToUtf8(std::string_view ansi);

}  // namespace state
