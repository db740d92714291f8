/*
 * Builds and parses the container with its 8-byte header, and the bank chunk that puts the
 * container's length in front of it. Parsing never copies: a ContainerView points into the
 * caller's bytes. Each length read from those bytes is checked against the bytes present before it
 * is used. Building writes the same little-endian length that parsing reads back.
 */
#include "core/state/StateContainer.h"

#include <cstring>
#include <stdexcept>

namespace state {
namespace {

// Little-endian: the bytes 01 02 00 00 give 513.
uint32_t ReadUint32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// Takes size_t so that a size above UINT32_MAX is caught here instead of being cut short by a
// cast.
void AppendUint32(std::vector<uint8_t>& out, size_t value) {
  if (value > UINT32_MAX) throw std::length_error("state container too large");
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

}  // namespace

const char* ContainerStatusText(ContainerStatus status) {
  switch (status) {
    case ContainerStatus::Ok: return "";
    case ContainerStatus::WrongTag: return "Invalid stream format";
    case ContainerStatus::Ignored:
    case ContainerStatus::Truncated: return "Stream read error";
  }
  return "Stream read error";
}

ContainerView ParseContainer(const uint8_t* data, size_t size) {
  ContainerView view;
  if (data == nullptr || size < kContainerHeaderSize) return view;
  if (std::memcmp(data, kContainerTag, sizeof kContainerTag) != 0) {
    view.status = ContainerStatus::WrongTag;
    return view;
  }
  const uint32_t length = ReadUint32(data + 4);
  // size is at least 8 here, so the subtraction cannot wrap. For example, 10 bytes declaring a
  // length of 3 leave only 2 payload bytes, so they stay Truncated.
  if (length > size - kContainerHeaderSize) return view;
  view.status = ContainerStatus::Ok;
  view.payload = data + kContainerHeaderSize;
  view.payloadSize = length;
  return view;
}

ContainerView ParseProgramChunk(const uint8_t* data, size_t size) {
  // Exactly 8 bytes, which would be an empty container, also counts as Ignored.
  if (data == nullptr || size <= kContainerHeaderSize) {
    ContainerView view;
    view.status = ContainerStatus::Ignored;
    return view;
  }
  return ParseContainer(data, size);
}

ContainerView ParseBankChunk(const uint8_t* data, size_t size) {
  if (data == nullptr || size < 4) return ParseProgramChunk(nullptr, 0);
  const uint32_t length = ReadUint32(data);
  // The default view, whose status is Truncated.
  if (length > size - 4) return ContainerView{};
  return ParseProgramChunk(data + 4, length);
}

std::vector<uint8_t> BuildContainer(const uint8_t* payload, size_t size) {
  std::vector<uint8_t> out;
  out.reserve(kContainerHeaderSize + size);
  for (const char c : kContainerTag) out.push_back(static_cast<uint8_t>(c));
  AppendUint32(out, size);
  if (size > 0) out.insert(out.end(), payload, payload + size);
  return out;
}

std::vector<uint8_t> BuildBankChunk(const std::vector<uint8_t>& container) {
  std::vector<uint8_t> out;
  out.reserve(4 + container.size());
  AppendUint32(out, container.size());
  out.insert(out.end(), container.begin(), container.end());
  return out;
}

}  // namespace state
