// Keeps the balance of note-ons and note-offs that a plug-in sent to its host on one MIDI
// channel, per note number, from the host's side of audioMasterProcessEvents. Fixed
// storage: safe to use from a host callback on the processing thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/vst/VstAbi.h"

namespace testing_support {

struct NoteBalance {
  int channel = 0;  // 0 is MIDI channel 1, where the editor's previews go
  std::array<int, 128> sounding{};
  long notesOn = 0;
  long offsWithoutOn = 0;

  // A note-on with velocity 0 counts as a note-off.
  void Count(const vst::VstEvents* list) {
    const auto* slots = reinterpret_cast<vst::VstEvent* const*>(reinterpret_cast<const unsigned char*>(list) +
                                                                 offsetof(vst::VstEvents, events));
    for (int i = 0; i < list->numEvents; ++i) {
      const auto* midi = reinterpret_cast<const vst::VstMidiEvent*>(slots[i]);
      const int status = static_cast<uint8_t>(midi->midiData[0]);
      if ((status & 0x0F) != channel) continue;
      const int kind = status & 0xF0;
      int& note = sounding[static_cast<size_t>(midi->midiData[1] & 0x7F)];
      if (kind == 0x90 && midi->midiData[2] != 0) {
        ++note;
        ++notesOn;
      } else if (kind == 0x80 || kind == 0x90) {
        if (note > 0) --note;
        else ++offsWithoutOn;
      }
    }
  }
};

}  // namespace testing_support
