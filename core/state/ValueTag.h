// The one-byte tags of the state's value stream, and the limits both directions share.
#pragma once

#include <cstddef>
#include <cstdint>

namespace state {

enum class ValueTag : uint8_t {
  EndOfList = 0x00,
  List = 0x01,
  Int8 = 0x02,
  Int16 = 0x03,
  Int32 = 0x04,
  ShortString = 0x06,  // length byte, ANSI bytes
  False = 0x08,
  True = 0x09,
  LongString = 0x0C,   // uint32 length, ANSI bytes
  WideString = 0x12,   // uint32 count of UTF-16 code units, UTF-16LE
  Utf8String = 0x14,   // uint32 byte length, UTF-8
};

// The four bytes that open every stream, without a tag.
inline constexpr char kSignature[4] = {'T', 'P', 'F', '0'};

// The longest text a state may hold, in bytes of UTF-8. Names are short; the limit keeps a
// hostile chunk from turning into a huge allocation, and the writer enforces the same limit
// so that a saved state always loads again.
inline constexpr size_t kMaxTextBytes = 64 * 1024;

}  // namespace state
