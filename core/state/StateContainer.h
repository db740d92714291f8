// The container around a state stream: the tag "mmst", the payload length as unsigned
// 32-bit little-endian, then the payload. The same bytes are a host program chunk and a
// preset file; a host bank chunk puts the container's length in front of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace state {

inline constexpr char kContainerTag[4] = {'m', 'm', 's', 't'};
inline constexpr size_t kContainerHeaderSize = 8;

enum class ContainerStatus {
  Ok,
  Ignored,    // a host chunk too short to hold anything: leave the state alone
  WrongTag,   // the bytes do not start with "mmst"
  Truncated,  // a header or a length that reaches past the bytes present
};

// A text for a rejected container, for a message to the user.
const char* ContainerStatusText(ContainerStatus status);

// The payload inside bytes that the caller keeps alive. Bytes after the payload are ignored.
struct ContainerView {
  ContainerStatus status = ContainerStatus::Truncated;
  const uint8_t* payload = nullptr;
  size_t payloadSize = 0;

  bool Ok() const { return status == ContainerStatus::Ok; }
};

// A container read from its first byte (a preset file).
ContainerView ParseContainer(const uint8_t* data, size_t size);
// A host program chunk: 8 bytes or fewer are Ignored, the rest as ParseContainer.
ContainerView ParseProgramChunk(const uint8_t* data, size_t size);
// A host bank chunk of our single program: uint32 LE length L, then L bytes that are read
// as a program chunk. L beyond the bytes present is Truncated.
ContainerView ParseBankChunk(const uint8_t* data, size_t size);

// Tag, length and payload. Throws std::length_error for a payload of 4 GiB or more.
std::vector<uint8_t> BuildContainer(const uint8_t* payload, size_t size);
inline std::vector<uint8_t> BuildContainer(const std::vector<uint8_t>& payload) {
  return BuildContainer(payload.data(), payload.size());
}
// The container's length, then the container.
std::vector<uint8_t> BuildBankChunk(const std::vector<uint8_t>& container);

}  // namespace state
