// A host's list of MIDI events for effProcessEvents, built once and reusable block after
// block without allocating.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/vst/VstAbi.h"
#include "support/PluginHarness.h"

namespace testing_support {

class VstEventList {
 public:
  explicit VstEventList(const std::vector<MidiOut>& events);
  VstEventList(const VstEventList&) = delete;
  VstEventList& operator=(const VstEventList&) = delete;

  vst::VstEvents* List() { return reinterpret_cast<vst::VstEvents*>(storage_.data()); }
  int Count() const { return static_cast<int>(midi_.size()); }
  // The event pointers, all Count() of them.
  vst::VstEvent* const* Slots() {
    return reinterpret_cast<vst::VstEvent* const*>(storage_.data() + offsetof(vst::VstEvents, events));
  }

 private:
  std::vector<vst::VstMidiEvent> midi_;
  std::vector<unsigned char> storage_;
};

}  // namespace testing_support
