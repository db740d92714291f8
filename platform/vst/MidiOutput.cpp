#include "platform/vst/MidiOutput.h"

#include <cstring>

namespace vst {

MidiOutput::MidiOutput() {
  for (auto& e : events_) {
    e.type = kVstMidiType;
    e.byteSize = static_cast<int32_t>(sizeof(VstMidiEvent));
  }
}

void MidiOutput::SendQueued(HostCallback host, AEffect* effect) {
  const int sent = count_;
  count_ = 0;
  if (host == nullptr || sent == 0) return;
  auto* list = reinterpret_cast<VstEvents*>(list_.bytes);
  list->numEvents = sent;
  list->reserved = 0;
  // The pointer array runs past the two slots the struct declares: index it as raw storage.
  auto** slots = reinterpret_cast<VstEvent**>(list_.bytes + offsetof(VstEvents, events));
  for (int i = 0; i < sent; ++i) {
    slots[i] = reinterpret_cast<VstEvent*>(&events_[static_cast<size_t>(i)]);
  }
  host(effect, audioMasterProcessEvents, 0, 0, list, 0.0f);
}

}  // namespace vst
