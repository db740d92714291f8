// The module base: owns the effect record the host holds, answers the host's dispatcher
// and turns its requests into virtual operations of the module. Every entry from the host
// is checked and wrapped, so no bad pointer is followed and no exception reaches the host.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/vst/MidiOutput.h"
#include "platform/vst/VstAbi.h"

namespace vst {

struct ParameterInfo {
  std::string name;
  std::string label;
  float minimum = 0.0f;
  float maximum = 1.0f;
  float step = 1.0f;
  float smallStep = 0.5f;
  float largeStep = 2.0f;
  float curveFactor = 1.0f;
  bool automatable = true;
};

// The fixed identity and settings a module reports to the host.
struct ModuleIdentity {
  std::string effectName;
  std::string productName;
  std::string vendorName;
  int32_t uniqueId = 0;
  int32_t version = 0;
  int32_t flags = 0;
  int32_t category = kPlugCategUnknown;
  int32_t numInputs = 0;
  int32_t numOutputs = 0;
  float initialSampleRate = 44100.0f;
  std::vector<std::string> canDoYes;  // answered 1
  std::vector<std::string> canDoNo;   // answered -1; anything else 0
  std::vector<std::string> programNames;
  std::vector<ParameterInfo> parameters;
};

// One incoming MIDI message: status, two data bytes and its offset in the block.
struct MidiMessage {
  uint8_t status = 0;
  uint8_t data1 = 0;
  uint8_t data2 = 0;
  int32_t deltaFrames = 0;
};

// The MIDI messages of one effProcessEvents call, in the host's order; events of other
// types, and missing ones, are passed over.
class MidiMessages {
 public:
  explicit MidiMessages(const VstEvents* events) : events_(events) {}

  template <typename Handle>
  void ForEach(Handle&& handle) const {
    if (events_ == nullptr) return;
    const int32_t count = events_->numEvents;
    // The pointer array runs past the two slots the struct declares: index it as raw storage.
    const auto* slots = reinterpret_cast<VstEvent* const*>(reinterpret_cast<const unsigned char*>(events_) +
                                                           offsetof(VstEvents, events));
    for (int32_t i = 0; i < count; ++i) {
      const VstEvent* event = slots[i];
      if (event == nullptr || event->type != kVstMidiType) continue;
      const auto* midi = reinterpret_cast<const VstMidiEvent*>(event);
      MidiMessage message;
      message.status = static_cast<uint8_t>(midi->midiData[0]);
      message.data1 = static_cast<uint8_t>(midi->midiData[1]);
      message.data2 = static_cast<uint8_t>(midi->midiData[2]);
      message.deltaFrames = midi->deltaFrames < 0 ? 0 : midi->deltaFrames;
      handle(message);
    }
  }

 private:
  const VstEvents* events_;
};

class Module {
 public:
  explicit Module(ModuleIdentity identity);
  virtual ~Module();
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;

  // Runs the module's creation handler; false when it failed.
  bool Create();
  // Gives the module the host callback; false when the host answers 0 to audioMasterVersion.
  bool ConnectHost(HostCallback host);

  AEffect* Effect() { return &effect_; }
  const ModuleIdentity& Identity() const { return identity_; }
  const std::string& ProductName() const { return identity_.productName; }

  // Held by every host request that reads or writes the state or reaches the editor
  // (chunks, editor open/idle/close, the wheel notice), never by the processing thread:
  // some hosts load chunks on one thread and drive the editor on another.
  std::recursive_mutex& UserInterfaceLock() { return userInterfaceLock_; }

  // Set whenever the editor should be refreshed at the next editor idle.
  std::atomic<bool> EditorUpdateRequested{false};

  // ---- Services of the platform to the module ----
  MidiOutput& Output() { return output_; }
  // Asks the host whether its transport plays; false when it gives no time information.
  bool QueryTransportPlaying(bool& playing) {
    const VstIntPtr answer = CallHost(audioMasterGetTime, 0, kVstTransportPlaying, nullptr, 0.0f);
    if (answer == 0) return false;
    playing = (reinterpret_cast<const VstTimeInfo*>(answer)->flags & kVstTransportPlaying) != 0;
    return true;
  }
  // The host's product name, "Unknown" while the host gives none.
  std::string HostProductString();
  int32_t NumParameterProperties() const { return static_cast<int32_t>(identity_.parameters.size()); }
  const ParameterInfo& ParameterProperty(int32_t index) const;
  float GetParameter(int32_t index);
  // Sets a parameter from the module's side: reports it to the host when automatable and
  // asks for an editor update.
  void SetParameterAutomated(int32_t index, float value);
  // Sends audioMasterAutomate for any index (the host decides what it does with it).
  void Automate(int32_t index, float value);
  // The memory stream of one program that the chunk requests read and write.
  std::vector<uint8_t>& ProgramChunk(int32_t program);
  int32_t CurrentProgram() const { return currentProgram_; }
  bool EditorIsOpen() const { return editorOpen_.load(std::memory_order_acquire); }
  float SampleRate() const { return sampleRate_; }

 protected:
  // ---- Handlers the module overrides ----
  virtual void VSTModuleCreate() {}
  virtual void VSTModuleDestroy() {}
  virtual void VSTModuleProcessMidi(const MidiMessage& message) {}
  // All MIDI messages of one effProcessEvents call; each goes to VSTModuleProcessMidi unless
  // a module handles the whole call at once.
  virtual void VSTModuleProcessEvents(const MidiMessages& messages) {
    messages.ForEach([this](const MidiMessage& message) { VSTModuleProcessMidi(message); });
  }
  // outputs has numOutputs channels (an entry may be null); frames is never negative.
  virtual void VSTModuleProcess32Replacing(const float* const* inputs, float* const* outputs,
                                           int32_t frames) {}
  virtual void VSTModuleEditIdle() {}
  virtual void VSTModuleEditGetSize(int16_t& width, int16_t& height) {}
  virtual VstIntPtr VSTModuleVendorSpecific(int32_t index, VstIntPtr value, void* ptr, float opt) {
    return 0;
  }
  virtual float VSTModuleGetChunkParameter(int32_t index) { return 0.0f; }
  // A parameter set by the host.
  virtual void VSTModuleParameterChange(int32_t index, float value) {}
  // Before effGetChunk: write the program's state into ProgramChunk(program).
  virtual void StoreChunk(int32_t program, bool isPreset) {}
  // After effSetChunk has filled ProgramChunk(program).
  virtual void LoadChunk(int32_t program, bool isPreset) {}
  // Editor lifetime; EditorOpen returns false when no editor could be made.
  virtual bool EditorOpen(void* parentWindow) { return false; }
  virtual void EditorClose() {}
  // Every host idle while the editor is open, for the window system's events.
  virtual void EditorPump() {}

 private:
  static VstIntPtr DispatcherEntry(AEffect* effect, int32_t opcode, int32_t index,
                                   VstIntPtr value, void* ptr, float opt);
  static void ProcessReplacingEntry(AEffect* effect, float** inputs, float** outputs,
                                    int32_t frames);
  static void ProcessEntry(AEffect* effect, float** inputs, float** outputs, int32_t frames);
  static void SetParameterEntry(AEffect* effect, int32_t index, float value);
  static float GetParameterEntry(AEffect* effect, int32_t index);
  static Module* FromEffect(AEffect* effect);

  VstIntPtr Dispatch(int32_t opcode, int32_t index, VstIntPtr value, void* ptr, float opt);
  VstIntPtr ProcessEvents(const VstEvents* events) {
    if (events != nullptr && events->numEvents > 0) VSTModuleProcessEvents(MidiMessages(events));
    return 1;
  }
  void ProcessBlock(float** outputs, int32_t frames, bool writeAudio);
  VstIntPtr GetChunk(bool isPreset, void** data);
  VstIntPtr SetChunk(bool isPreset, VstIntPtr size, const void* data);
  VstIntPtr CanDo(const char* text) const;
  VstIntPtr GetEditorRect(ERect** rect);
  VstIntPtr OpenEditor(void* parent);
  void CloseEditor();
  void FillParameterProperties(int32_t index, VstParameterProperties* props) const;
  bool ValidParameter(int32_t index) const { return index >= 0 && index < NumParameterProperties(); }
  VstIntPtr CallHost(int32_t opcode, int32_t index, VstIntPtr value, void* ptr, float opt) {
    return host_ != nullptr ? host_(&effect_, opcode, index, value, ptr, opt) : 0;
  }

  ModuleIdentity identity_;
  AEffect effect_{};
  HostCallback host_ = nullptr;
  MidiOutput output_;
  std::vector<std::string> programNames_;
  std::vector<std::vector<uint8_t>> programChunks_;
  std::vector<uint8_t> chunkForHost_;  // valid until the next chunk request
  int32_t currentProgram_ = 0;
  float sampleRate_;
  int32_t blockSize_ = 512;
  std::string hostProduct_;
  ERect editorRect_{};
  std::atomic<bool> editorOpen_{false};
  std::recursive_mutex userInterfaceLock_;
};

}  // namespace vst
