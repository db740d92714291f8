/*
 * Acts as the host for one module, reached through a static callback. The callback finds its
 * harness in the effect's user field, or in the pending harness before Attach has set that field.
 * Block sends the events, then runs one audio block and returns the MIDI the module sent back
 * during it.
 */
#include "support/PluginHarness.h"

#include "support/VstEventList.h"

#include <cstdio>
#include <cstring>

namespace testing_support {
namespace {
// Used for callbacks made while the module is being created, before Attach can store the harness
// in the effect.
PluginHarness* pendingHarness = nullptr;

PluginHarness* HarnessOf(vst::AEffect* effect) {
  // A harness stored in the effect wins over the pending one.
  if (effect != nullptr && effect->user != nullptr) return static_cast<PluginHarness*>(effect->user);
  return pendingHarness;
}
}  // namespace

std::string ToString(const MidiOut& e) {
  char text[64];
  std::snprintf(text, sizeof text, "{%02X %d %d @%d}", e.status, e.data1, e.data2, e.delta);
  return text;
}

void PluginHarness::ExpectConnection(PluginHarness* harness) { pendingHarness = harness; }

void PluginHarness::Attach(vst::AEffect* effect) {
  effect_ = effect;
  effect_->user = this;
  // Clears the pending pointer only if it names this harness, so another harness's expected
  // connection stays.
  if (pendingHarness == this) pendingHarness = nullptr;
}

vst::VstIntPtr PluginHarness::Callback(vst::AEffect* effect, int32_t opcode, int32_t index,
                                       vst::VstIntPtr value, void* ptr, float opt) {
  PluginHarness* self = HarnessOf(effect);
  // Without any harness, every request is answered with 0.
  if (self == nullptr) return 0;
  switch (opcode) {
    case vst::audioMasterVersion:
      return self->versionAnswer;
    case vst::audioMasterAutomate:
      self->automated.push_back({index, opt});
      return 0;
    case vst::audioMasterGetTime:
      if (!self->giveTimeInfo) return 0;
      // Rebuilt on each request; the returned pointer is into the harness, so it stays valid after
      // the callback returns.
      self->timeInfo_ = vst::VstTimeInfo{};
      self->timeInfo_.sampleRate = 44100.0;
      self->timeInfo_.flags = self->playing ? vst::kVstTransportPlaying : 0;
      return reinterpret_cast<vst::VstIntPtr>(&self->timeInfo_);
    case vst::audioMasterGetProductString:
      if (self->productString.empty() || ptr == nullptr) return 0;
      // snprintf cuts the string to fit kVstMaxProductStrLen, counting the terminator.
      std::snprintf(static_cast<char*>(ptr), vst::kVstMaxProductStrLen, "%s", self->productString.c_str());
      return 1;
    case vst::audioMasterProcessEvents: {
      ++self->processEventsCalls;
      const auto* list = static_cast<const vst::VstEvents*>(ptr);
      // The event pointers begin at the offset of the events field.
      const auto* slots = reinterpret_cast<vst::VstEvent* const*>(
          reinterpret_cast<const unsigned char*>(list) + offsetof(vst::VstEvents, events));
      for (int i = 0; i < list->numEvents; ++i) {
        const auto* midi = reinterpret_cast<const vst::VstMidiEvent*>(slots[i]);
        self->received.push_back({static_cast<uint8_t>(midi->midiData[0]),
                                  static_cast<uint8_t>(midi->midiData[1]),
                                  static_cast<uint8_t>(midi->midiData[2]), midi->deltaFrames});
      }
      return 1;
    }
    default:
      return 0;
  }
}

vst::VstIntPtr PluginHarness::Dispatch(int32_t opcode, int32_t index, vst::VstIntPtr value,
                                       void* ptr, float opt) {
  return effect_->dispatcher(effect_, opcode, index, value, ptr, opt);
}

std::vector<MidiOut> PluginHarness::Block(const std::vector<MidiOut>& events, int frames) {
  // Cleared first, so the result holds only what this block sent.
  received.clear();
  if (!events.empty()) {
    // The list lives until the dispatch returns; an empty input sends no event call.
    VstEventList list(events);
    Dispatch(vst::effProcessEvents, 0, 0, list.List());
  }
  // Both outputs start at 1.0, so a test can tell samples the module wrote from ones it left.
  left.assign(static_cast<size_t>(frames), 1.0f);
  right.assign(static_cast<size_t>(frames), 1.0f);
  float* outputs[2] = {left.data(), right.data()};
  effect_->processReplacing(effect_, nullptr, outputs, frames);
  return received;
}

}  // namespace testing_support
