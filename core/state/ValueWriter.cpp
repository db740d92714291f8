/*
 * Appends tagged values to bytes_, choosing an encoding for each integer and each string.
 * Multi-byte numbers are written little-endian, the order ValueReader reads.
 */
#include "core/state/ValueWriter.h"

#include <iterator>
#include <string>

#include "core/state/StreamError.h"
#include "core/state/TextCodec.h"

namespace state {

void ValueWriter::WriteSignature() {
  bytes_.insert(bytes_.end(), std::begin(kSignature), std::end(kSignature));
}

void ValueWriter::WriteTag(ValueTag tag) { PutByte(static_cast<uint8_t>(tag)); }

void ValueWriter::WriteInteger(int32_t value) {
  // Uses the narrowest width that holds the value: 100 becomes 02 64, 300 becomes 03 2C 01, and
  // 70000 becomes an Int32.
  if (value >= INT8_MIN && value <= INT8_MAX) {
    WriteTag(ValueTag::Int8);
    PutByte(static_cast<uint8_t>(value));
  } else if (value >= INT16_MIN && value <= INT16_MAX) {
    WriteTag(ValueTag::Int16);
    PutUint16(static_cast<uint16_t>(value));
  } else {
    WriteTag(ValueTag::Int32);
    PutUint32(static_cast<uint32_t>(value));
  }
}

void ValueWriter::WriteBoolean(bool value) { WriteTag(value ? ValueTag::True : ValueTag::False); }

void ValueWriter::WriteString(std::string_view utf8) {
  // Sanitized first, so the length limit and the encoding choice both apply to the well-formed
  // text that is stored.
  const std::string text = SanitizeUtf8(utf8);
  if (text.size() > kMaxTextBytes) throw StreamError(StreamErrorKind::InvalidPropertyValue);
  const std::u16string units = Utf8ToUtf16(text);

  // Text whose UTF-8 form is at least twice its UTF-16 count (the empty text too) is
  // written as UTF-16; other non-ASCII text as UTF-8; ASCII as a short or long string.
  if (text.size() >= 2 * units.size()) {
    // For example, "é" is 2 UTF-8 bytes and 1 unit, so it is written here. "aé" is 3 bytes and 2
    // units, so it goes on to be written as UTF-8.
    WriteTag(ValueTag::WideString);
    PutUint32(static_cast<uint32_t>(units.size()));
    for (const char16_t unit : units) PutUint16(unit);
    return;
  }
  bool ascii = true;
  for (const char c : text) ascii = ascii && static_cast<uint8_t>(c) < 0x80;
  if (!ascii) {
    WriteTag(ValueTag::Utf8String);
    PutUint32(static_cast<uint32_t>(text.size()));
  } else if (text.size() <= 255) {
    WriteTag(ValueTag::ShortString);
    PutByte(static_cast<uint8_t>(text.size()));
  } else {
    WriteTag(ValueTag::LongString);
    PutUint32(static_cast<uint32_t>(text.size()));
  }
  bytes_.insert(bytes_.end(), text.begin(), text.end());
}

void ValueWriter::PutUint16(uint16_t value) {
  PutByte(static_cast<uint8_t>(value));
  PutByte(static_cast<uint8_t>(value >> 8));
}

void ValueWriter::PutUint32(uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) PutByte(static_cast<uint8_t>(value >> shift));
}

}  // namespace state
