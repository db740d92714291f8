// Program chunks that set Modara's note map, for tests that drive the built plug-in.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace abi_support {

// One target per pitch class, C first; -1 blocks the pitch class.
using Map = std::array<int8_t, 12>;

// The map of a fresh instance: naturals to themselves, sharps blocked.
constexpr Map kDefaultMap = {0, -1, 2, -1, 4, 5, -1, 7, -1, 9, -1, 11};

// A program chunk holding the preset name (UTF-8), no scale, and the given note map.
inline std::vector<uint8_t> MapChunk(const Map& map, const std::string& presetName = "") {
  const std::vector<uint8_t> emptyText = {0x12, 0, 0, 0, 0};
  std::vector<uint8_t> payload = {'T', 'P', 'F', '0', 0x01, 0x06, 4, '1', '.', '0', '3'};
  if (presetName.empty()) {
    payload.insert(payload.end(), emptyText.begin(), emptyText.end());
  } else {
    const uint32_t nameSize = static_cast<uint32_t>(presetName.size());
    payload.push_back(0x14);
    for (int shift = 0; shift < 32; shift += 8) payload.push_back((nameSize >> shift) & 0xFF);
    payload.insert(payload.end(), presetName.begin(), presetName.end());
  }
  for (int i = 0; i < 2; ++i) payload.insert(payload.end(), emptyText.begin(), emptyText.end());
  payload.insert(payload.end(), {0x00, 0x01, 0x01});
  payload.insert(payload.end(), emptyText.begin(), emptyText.end());
  payload.insert(payload.end(), {0x02, 0x00, 0x09, 0x00, 0x01});
  for (int8_t entry : map) payload.insert(payload.end(), {0x01, 0x02, uint8_t(entry), 0x00});
  payload.insert(payload.end(), {0x00, 0x00, 0x01, 0x00});
  std::vector<uint8_t> chunk = {'m', 'm', 's', 't'};
  const uint32_t size = static_cast<uint32_t>(payload.size());
  for (int shift = 0; shift < 32; shift += 8) chunk.push_back((size >> shift) & 0xFF);
  chunk.insert(chunk.end(), payload.begin(), payload.end());
  return chunk;
}

}  // namespace abi_support
