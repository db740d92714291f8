// Drives a module in this process through its effect record, as a host would, and keeps
// what the module sends back. One harness per module; the host callback finds its harness
// through the effect's user field (which the interface leaves to the host).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/vst/VstAbi.h"

namespace testing_support {

struct MidiOut {
  int status;
  int data1;
  int data2;
  int delta;
  bool operator==(const MidiOut& o) const {
    return status == o.status && data1 == o.data1 && data2 == o.data2 && delta == o.delta;
  }
};
std::string ToString(const MidiOut& event);

struct AutomateCall {
  int index;
  float value;
};

class PluginHarness {
 public:
  PluginHarness() = default;
  PluginHarness(const PluginHarness&) = delete;
  PluginHarness& operator=(const PluginHarness&) = delete;

  // Attaches to an effect made by the caller (already created and connected to Callback).
  void Attach(vst::AEffect* effect);
  static vst::VstIntPtr Callback(vst::AEffect* effect, int32_t opcode, int32_t index,
                                 vst::VstIntPtr value, void* ptr, float opt);
  // The harness the next connection belongs to (the effect is not known before it).
  static void ExpectConnection(PluginHarness* harness);

  vst::AEffect* effect() const { return effect_; }
  vst::VstIntPtr Dispatch(int32_t opcode, int32_t index = 0, vst::VstIntPtr value = 0,
                          void* ptr = nullptr, float opt = 0.0f);

  // Sends the events, then one audio block; returns what the module sent in that block.
  std::vector<MidiOut> Block(const std::vector<MidiOut>& events, int frames = 64);

  // Host state the module can ask for.
  bool playing = false;
  bool giveTimeInfo = true;
  std::string productString = "Harness";  // empty: the host gives none
  int versionAnswer = 2400;

  // What the module told the host.
  std::vector<AutomateCall> automated;
  int processEventsCalls = 0;
  std::vector<MidiOut> received;
  std::vector<float> left, right;

 private:
  vst::AEffect* effect_ = nullptr;
  vst::VstTimeInfo timeInfo_{};
};

}  // namespace testing_support
