#include "platform/vst/MidiOutput.h"

#include <cstring>

namespace vst {

MidiOutput::MidiOutput() {
  for (auto& e : events_) {
    e.type = kVstMidiType;
    e.byteSize = static_cast<int32_t>(sizeof(VstMidiEvent));
  }
  // The list points at the events once and for all: a send sets only its count.
  auto** slots = reinterpret_cast<VstEvent**>(list_.bytes + offsetof(VstEvents, events));
  for (size_t i = 0; i < events_.size(); ++i) slots[i] = reinterpret_cast<VstEvent*>(&events_[i]);
}

void MidiOutput::SendQueued(HostCallback host, AEffect* effect) {
  const int sent = count_;
  count_ = 0;
  if (host == nullptr || sent == 0) return;
  auto* list = reinterpret_cast<VstEvents*>(list_.bytes);
  list->numEvents = sent;
  list->reserved = 0;
  host(effect, audioMasterProcessEvents, 0, 0, list, 0.0f);
}

}  // namespace vst
