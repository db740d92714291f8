// The simplest transposing MIDI plug-in, as a baseline for the processing benchmark: it
// copies each incoming MIDI event, raises the note number of note-ons and note-offs by two,
// and hands the copies to the host in one call when the block's audio is asked for. It
// keeps no notes, reads no map and asks the host nothing. Loaded the way a host loads
// Modara, so both pay the same for the binary interface.
#include <cstring>

#include "platform/vst/VstAbi.h"

#ifdef _WIN32
#define TRANSPOSER_EXPORT extern "C" __declspec(dllexport)
#else
#define TRANSPOSER_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace {

using vst::VstIntPtr;

constexpr int kCapacity = 1024;
constexpr int kSemitones = 2;

struct Transposer {
  vst::AEffect effect{};
  vst::HostCallback host = nullptr;
  vst::VstMidiEvent copies[kCapacity] = {};
  struct {
    int32_t numEvents;
    VstIntPtr reserved;
    vst::VstEvent* events[kCapacity];
  } list{};
};

Transposer* Self(vst::AEffect* effect) { return static_cast<Transposer*>(effect->object); }

void TakeEvents(Transposer* self, const vst::VstEvents* events) {
  int count = self->list.numEvents;
  for (int32_t i = 0; i < events->numEvents && count < kCapacity; ++i) {
    const vst::VstEvent* event = events->events[i];
    if (event == nullptr || event->type != vst::kVstMidiType) continue;
    vst::VstMidiEvent& copy = self->copies[count];
    std::memcpy(&copy, event, sizeof copy);
    const int kind = static_cast<unsigned char>(copy.midiData[0]) & 0xF0;
    if (kind == 0x80 || kind == 0x90) {
      const int note = (copy.midiData[1] & 0x7F) + kSemitones;
      copy.midiData[1] = static_cast<char>(note > 127 ? 127 : note);
    }
    self->list.events[count++] = reinterpret_cast<vst::VstEvent*>(&copy);
  }
  self->list.numEvents = count;
}

VstIntPtr Dispatcher(vst::AEffect* effect, int32_t opcode, int32_t, VstIntPtr, void* ptr, float) {
  Transposer* self = Self(effect);
  switch (opcode) {
    case vst::effClose:
      delete self;
      return 1;
    case vst::effProcessEvents:
      if (ptr == nullptr) return 0;
      TakeEvents(self, static_cast<const vst::VstEvents*>(ptr));
      return 1;
    case vst::effCanDo:
      return ptr != nullptr && (std::strcmp(static_cast<const char*>(ptr), "receiveVstMidiEvent") == 0 ||
                                std::strcmp(static_cast<const char*>(ptr), "sendVstMidiEvent") == 0)
                 ? 1
                 : 0;
    default:
      return 0;
  }
}

void ProcessReplacing(vst::AEffect* effect, float**, float** outputs, int32_t frames) {
  Transposer* self = Self(effect);
  for (int channel = 0; channel < 2; ++channel) {
    std::memset(outputs[channel], 0, sizeof(float) * static_cast<size_t>(frames));
  }
  if (self->list.numEvents == 0) return;
  self->host(effect, vst::audioMasterProcessEvents, 0, 0, &self->list, 0.0f);
  self->list.numEvents = 0;
}

void SetParameter(vst::AEffect*, int32_t, float) {}
float GetParameter(vst::AEffect*, int32_t) { return 0.0f; }

}  // namespace

TRANSPOSER_EXPORT vst::AEffect* VSTPluginMain(vst::HostCallback host) {
  if (host == nullptr) return nullptr;
  auto* self = new Transposer;
  vst::AEffect& effect = self->effect;
  effect.magic = vst::kEffectMagic;
  effect.dispatcher = Dispatcher;
  effect.setParameter = SetParameter;
  effect.getParameter = GetParameter;
  effect.processReplacing = ProcessReplacing;
  effect.numPrograms = 1;
  effect.numOutputs = 2;
  effect.flags = vst::effFlagsCanReplacing | vst::effFlagsIsSynth;
  effect.uniqueID = vst::FourCC('t', 'r', 'p', '2');
  effect.version = 1;
  effect.object = self;
  self->host = host;
  if (host(&effect, vst::audioMasterVersion, 0, 0, nullptr, 0.0f) == 0) {
    delete self;
    return nullptr;
  }
  return &effect;
}
