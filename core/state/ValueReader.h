// Reads a tagged value stream from a span of bytes that it does not own. Every failure is
// a StreamError; every length taken from the bytes is checked against what remains before
// anything is allocated for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/state/ValueTag.h"

namespace state {

class ValueReader {
 public:
  ValueReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  explicit ValueReader(const std::vector<uint8_t>& bytes) : ValueReader(bytes.data(), bytes.size()) {}

  // "TPF0", else InvalidStreamFormat.
  void ExpectSignature();

  // Any byte; StreamReadError at the end of the data.
  ValueTag ReadTag();
  // Reads a tag; a different one is InvalidPropertyValue.
  void ExpectTag(ValueTag tag);
  // Whether the next tag is end of list, without consuming it; at the end of the data this
  // fails like a read.
  bool NextIsEndOfList();

  // Short, long, wide or UTF-8 string as UTF-8. Short and long strings are ANSI (code page
  // 1252). Ill-formed text is decoded with U+FFFD; a text whose UTF-8 form exceeds
  // kMaxTextBytes is InvalidPropertyValue.
  std::string ReadString();
  // int8, int16 or int32, sign-extended.
  int32_t ReadInteger();
  bool ReadBoolean();

  size_t Position() const { return pos_; }
  size_t Remaining() const { return size_ - pos_; }

 private:
  // Fails with StreamReadError unless `count` more bytes are present.
  void Require(uint64_t count) const;
  uint8_t GetByte();
  uint16_t GetUint16();
  uint32_t GetUint32();

  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

}  // namespace state
