#include "support/VstEventList.h"

namespace testing_support {

VstEventList::VstEventList(const std::vector<MidiOut>& events)
    : midi_(events.size()),
      storage_(offsetof(vst::VstEvents, events) + sizeof(vst::VstEvent*) * (events.size() + 2)) {
  List()->numEvents = static_cast<int32_t>(events.size());
  // The pointer array runs past the two slots the struct declares: index it as raw storage.
  auto** slots = reinterpret_cast<vst::VstEvent**>(storage_.data() + offsetof(vst::VstEvents, events));
  for (size_t i = 0; i < events.size(); ++i) {
    vst::VstMidiEvent& e = midi_[i];
    e = vst::VstMidiEvent{};
    e.type = vst::kVstMidiType;
    e.byteSize = sizeof(vst::VstMidiEvent);
    e.deltaFrames = events[i].delta;
    e.midiData[0] = static_cast<char>(events[i].status);
    e.midiData[1] = static_cast<char>(events[i].data1);
    e.midiData[2] = static_cast<char>(events[i].data2);
    slots[i] = reinterpret_cast<vst::VstEvent*>(&e);
  }
}

}  // namespace testing_support
