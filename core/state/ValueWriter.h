// Writes a tagged value stream into memory, each value in its smallest form.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "core/state/ValueTag.h"

namespace state {

class ValueWriter {
 public:
  void WriteSignature();
  void WriteTag(ValueTag tag);
  void WriteListBegin() { WriteTag(ValueTag::List); }
  void WriteListEnd() { WriteTag(ValueTag::EndOfList); }

  // int8, int16 or int32, whichever is the smallest that holds the value.
  void WriteInteger(int32_t value);
  void WriteBoolean(bool value);

  // Chooses the wide, UTF-8, short or long form from the text. Ill-formed UTF-8 is written
  // with U+FFFD in its place. Throws StreamError (InvalidPropertyValue) for a text longer
  // than kMaxTextBytes.
  void WriteString(std::string_view utf8);

  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  std::vector<uint8_t> TakeBytes() { return std::move(bytes_); }

 private:
  void PutByte(uint8_t value) { bytes_.push_back(value); }
  void PutUint16(uint16_t value);
  void PutUint32(uint32_t value);

  std::vector<uint8_t> bytes_;
};

}  // namespace state
