// Preset files: one container, alone, read and written whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/state/StateContainer.h"

namespace state {

// No preset is anywhere near this size; a larger file is not read.
inline constexpr size_t kMaxStateFileBytes = 16 * 1024 * 1024;

struct LoadedContainer {
  bool readable = false;  // false: missing, unreadable or larger than kMaxStateFileBytes
  ContainerStatus status = ContainerStatus::Truncated;  // valid when readable
  std::vector<uint8_t> payload;

  bool Ok() const { return readable && status == ContainerStatus::Ok; }
};

// The payload of the container at the start of the file.
LoadedContainer LoadContainerFile(const std::string& path);

// Writes a container holding the payload; an existing file is replaced only once the new
// one is complete. False when the file could not be written.
bool SaveContainerFile(const std::string& path, const std::vector<uint8_t>& payload);

}  // namespace state
