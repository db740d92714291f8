#include "core/state/TextCodec.h"

#include <cstdint>

namespace state {
namespace {

// Code points of the bytes 80 to 9F in code page 1252; A0 to FF equal their Latin-1 values.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

std::string Windows1252ToUtf8(std::string_view ansi) {
  std::string out;
  out.reserve(ansi.size());
  for (const char c : ansi) {
    const uint8_t b = static_cast<uint8_t>(c);
    text::Utf8Append(out, b >= 0x80 && b < 0xA0 ? kWindows1252High[b - 0x80] : char32_t(b));
  }
  return out;
}

}  // namespace state
