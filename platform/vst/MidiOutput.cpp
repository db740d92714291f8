#include "platform/vst/MidiOutput.h"

#include <cstring>

namespace vst {

MidiOutput::MidiOutput() {
  for (auto& e : events_) {
    e.type = kVstMidiType;
    e.byteSize = static_cast<int32_t>(sizeof(VstMidiEvent));
  }
}

bool MidiOutput::Add(uint8_t kind, int channel, int data1, int data2, int32_t deltaFrames) {
  if (!HasRoom()) return false;
  VstMidiEvent& e = events_[static_cast<size_t>(count_++)];
  e.deltaFrames = deltaFrames < 0 ? 0 : deltaFrames;
  e.flags = 0;
  e.noteLength = 0;
  e.noteOffset = 0;
  e.midiData[0] = static_cast<char>((kind & 0xF0) | (channel & 0x0F));
  e.midiData[1] = static_cast<char>(data1 & 0x7F);
  e.midiData[2] = static_cast<char>(data2 & 0x7F);
  e.midiData[3] = 0;
  e.detune = 0;
  e.noteOffVelocity = 0;
  e.reserved1 = 0;
  e.reserved2 = 0;
  return true;
}

void MidiOutput::SendTo(HostCallback host, AEffect* effect) {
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
