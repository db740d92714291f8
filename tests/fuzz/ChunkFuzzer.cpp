// Host chunks and preset files: whatever the bytes, parsing and loading never crash, fail
// only with the reader's own texts, and a state that loads saves and loads back unchanged.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/state/StateContainer.h"
#include "unit/state/ReferenceState.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

void LoadPayload(const state::ContainerView& view, const uint8_t* data, size_t size) {
  if (!view.Ok()) return;
  Check(view.payload >= data && view.payloadSize <= size &&
        static_cast<size_t>(view.payload - data) <= size - view.payloadSize);

  state_test::ReferenceState loaded;
  const std::string error = state_test::LoadReference(view.payload, view.payloadSize, loaded);
  if (!error.empty()) {
    Check(error == "Invalid stream format" || error == "Invalid property value" ||
          error == "Stream read error");
    return;
  }
  const std::vector<uint8_t> container = state::BuildContainer(state_test::SaveReference(loaded));
  const state::ContainerView again = state::ParseProgramChunk(container.data(), container.size());
  Check(again.Ok());
  state_test::ReferenceState reloaded;
  Check(state_test::LoadReference(again.payload, again.payloadSize, reloaded).empty());
  Check(reloaded == loaded);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LoadPayload(state::ParseProgramChunk(data, size), data, size);
  LoadPayload(state::ParseBankChunk(data, size), data, size);
  LoadPayload(state::ParseContainer(data, size), data, size);
  return 0;
}
