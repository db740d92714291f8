/*
 * Decodes the tagged stream with the cursor pos_ over borrowed bytes. Every read calls Require
 * first, so pos_ never passes size_, and a short stream fails as StreamReadError instead of
 * reading past the end. All four string kinds come back as UTF-8.
 */
#include "core/state/ValueReader.h"

#include <cstring>
#include <string_view>

#include "core/state/StreamError.h"
#include "core/state/TextCodec.h"

namespace state {

void ValueReader::ExpectSignature() {
  Require(sizeof kSignature);
  // Require comes before memcmp, so a stream shorter than four bytes is a read error, not a format
  // error.
  const bool match = std::memcmp(data_ + pos_, kSignature, sizeof kSignature) == 0;
  pos_ += sizeof kSignature;
  if (!match) throw StreamError(StreamErrorKind::InvalidStreamFormat);
}

ValueTag ValueReader::ReadTag() { return static_cast<ValueTag>(GetByte()); }

void ValueReader::ExpectTag(ValueTag tag) {
  if (ReadTag() != tag) throw StreamError(StreamErrorKind::InvalidPropertyValue);
}

bool ValueReader::NextIsEndOfList() {
  Require(1);
  return static_cast<ValueTag>(data_[pos_]) == ValueTag::EndOfList;
}

std::string ValueReader::ReadString() {
  std::string text;
  const ValueTag tag = ReadTag();
  switch (tag) {
    case ValueTag::ShortString:
    case ValueTag::LongString: {
      // A short string's length is one byte, so at most 255. A long string's length is a uint32.
      const uint32_t length = tag == ValueTag::ShortString ? GetByte() : GetUint32();
      Require(length);
      text = Windows1252ToUtf8(
          std::string_view(reinterpret_cast<const char*>(data_ + pos_), length));
      pos_ += length;
      break;
    }
    case ValueTag::WideString: {
      const uint32_t count = GetUint32();
      // Widened to 64 bits so that a count near UINT32_MAX, doubled, cannot wrap past the check.
      Require(uint64_t{count} * 2);
      std::u16string units(count, u'\0');
      for (char16_t& unit : units) unit = GetUint16();
      text = Utf16ToUtf8(units);
      break;
    }
    case ValueTag::Utf8String: {
      const uint32_t length = GetUint32();
      Require(length);
      text = SanitizeUtf8(std::string_view(reinterpret_cast<const char*>(data_ + pos_), length));
      pos_ += length;
      break;
    }
    default:
      throw StreamError(StreamErrorKind::InvalidPropertyValue);
  }
  // The limit applies to the decoded UTF-8, which can be longer than the stored bytes. For
  // example, the code page 1252 byte 80 becomes U+20AC, three UTF-8 bytes.
  if (text.size() > kMaxTextBytes) throw StreamError(StreamErrorKind::InvalidPropertyValue);
  return text;
}

int32_t ValueReader::ReadInteger() {
  switch (ReadTag()) {
    case ValueTag::Int8: return static_cast<int8_t>(GetByte());
    // The cast sign-extends: the bytes FF FF give -1.
    case ValueTag::Int16: return static_cast<int16_t>(GetUint16());
    case ValueTag::Int32: return static_cast<int32_t>(GetUint32());
    default: throw StreamError(StreamErrorKind::InvalidPropertyValue);
  }
}

bool ValueReader::ReadBoolean() {
  switch (ReadTag()) {
    case ValueTag::False: return false;
    case ValueTag::True: return true;
    default: throw StreamError(StreamErrorKind::InvalidPropertyValue);
  }
}

void ValueReader::Require(uint64_t count) const {
  if (count > Remaining()) throw StreamError(StreamErrorKind::StreamReadError);
}

uint8_t ValueReader::GetByte() {
  Require(1);
  return data_[pos_++];
}

uint16_t ValueReader::GetUint16() {
  Require(2);
  const uint16_t value = static_cast<uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
  pos_ += 2;
  return value;
}

uint32_t ValueReader::GetUint32() {
  Require(4);
  uint32_t value = 0;
  // Assembles from the highest byte down, which is little-endian order: 01 00 00 00 gives 1.
  for (int i = 3; i >= 0; --i) value = (value << 8) | data_[pos_ + i];
  pos_ += 4;
  return value;
}

}  // namespace state
