/*
 * Ties preset file reading and writing to the container format, with kMaxStateFileBytes as the cap
 * in both directions.
 */
#include "core/state/StateFile.h"

#include "platform/os/Os.h"

namespace state {

LoadedContainer LoadContainerFile(const std::string& path) {
  LoadedContainer result;
  const auto bytes = os::ReadFile(path, kMaxStateFileBytes);
  if (!bytes) return result;
  result.readable = true;
  const ContainerView view = ParseContainer(bytes->data(), bytes->size());
  result.status = view.status;
  // Copied because the view points into bytes, which is destroyed when this returns.
  if (view.Ok()) result.payload.assign(view.payload, view.payload + view.payloadSize);
  return result;
}

bool SaveContainerFile(const std::string& path, const std::vector<uint8_t>& payload) {
  // Keeps the whole container, header included, within kMaxStateFileBytes.
  if (payload.size() > kMaxStateFileBytes - kContainerHeaderSize) return false;
  const std::vector<uint8_t> container = BuildContainer(payload);
  return os::WriteFileAtomic(path, container.data(), container.size());
}

}  // namespace state
