// One instance of a VST 2 plug-in, driven the way a host drives it: identity queries,
// parameters, chunks, the editor, and blocks of MIDI in and MIDI out. Each instance has its
// own host callback state, so several instances (of one or several plug-ins) can live side
// by side. The callback answers the plug-in on whichever thread it calls: what the plug-in
// sends from inside a block, on the thread running that block, belongs to the block and is
// kept without a lock; anything else it sends (from its editor, say) is kept as stray
// events under a lock.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/vst/VstAbi.h"
#include "tools/host/MidiEvents.h"
#include "tools/host/PluginLibrary.h"

namespace host {

// What the host tells the plug-in about itself.
struct HostConfig {
  // Answer to audioMasterVersion; 0 tells the plug-in the host speaks no VST 2.
  int32_t hostVersion = vst::kVstVersion;
  // Answer to audioMasterGetProductString; none makes the request answer 0.
  std::optional<std::string> productString = std::string("modara-host");
  std::string vendorString = "Modara project";
  // Whether audioMasterGetTime answers at all (false: it returns null).
  bool timeInfoAvailable = true;
};

enum class LoadStatus { Ok, LibraryNotFound, NoEntryPoint, NoEffect, BadMagic };

class Plugin;

struct LoadResult {
  std::unique_ptr<Plugin> plugin;  // set only when status is Ok
  LoadStatus status = LoadStatus::LibraryNotFound;
  std::string error;
};

struct AutomateCall {
  int32_t index;
  float value;
};

// Room for the MIDI a plug-in sends back in one block; more is counted as dropped.
constexpr size_t kMaxBlockEvents = 1 << 16;

// What a block gave back.
struct BlockResult {
  std::vector<MidiEvent> events;  // MIDI sent back during the block, in order
  int processEventsCalls = 0;     // audioMasterProcessEvents calls during the block
  int otherEvents = 0;            // events of other types (sysex, …) that were not copied
  int dropped = 0;                // MIDI events beyond kMaxBlockEvents, not kept
  bool silent = true;             // every output sample was written as 0
};

// The same, held by the instance: valid until its next block.
struct BlockView {
  const MidiEvent* events = nullptr;
  size_t count = 0;
  int processEventsCalls = 0;
  int otherEvents = 0;
  int dropped = 0;
  bool silent = true;
};

// A window size the plug-in asked for through audioMasterSizeWindow.
struct SizeRequest {
  int width = 0;
  int height = 0;
};

class Plugin {
 public:
  // Loads the library, calls its entry point (VSTPluginMain, else main) with this host's
  // callback and checks the effect it returns. The instance is not opened yet.
  static LoadResult Load(const std::string& path, const HostConfig& config = HostConfig());

  // Closes the editor, switches off and closes the instance, then releases the library.
  ~Plugin();
  Plugin(const Plugin&) = delete;
  Plugin& operator=(const Plugin&) = delete;

  vst::AEffect* Effect() const { return effect_; }
  vst::VstIntPtr Dispatch(int32_t opcode, int32_t index = 0, vst::VstIntPtr value = 0,
                          void* ptr = nullptr, float opt = 0.0f);

  // effOpen, sample rate, block size and mains on, as a host does before processing.
  void Start(float sampleRate = kDefaultSampleRate, int32_t blockSize = kDefaultBlockSize);
  void Open();
  void SetSampleRate(float sampleRate);
  void SetBlockSize(int32_t blockSize);
  void SetMains(bool on);

  // Identity.
  std::string EffectName();
  std::string VendorString();
  std::string ProductString();
  int32_t VendorVersion();
  int32_t UniqueId() const { return effect_->uniqueID; }
  std::string UniqueIdText() const;  // the four characters, first from the top byte
  int32_t Version() const { return effect_->version; }
  int32_t Category();
  int32_t Flags() const { return effect_->flags; }
  int32_t NumInputs() const { return effect_->numInputs; }
  int32_t NumOutputs() const { return effect_->numOutputs; }
  int32_t NumPrograms() const { return effect_->numPrograms; }
  int32_t NumParams() const { return effect_->numParams; }
  int32_t CurrentProgram();
  std::string ProgramName();           // of the current program
  std::string ProgramName(int32_t index);  // by index, empty when the plug-in does not answer
  int32_t CanDo(const std::string& query);

  // Parameters.
  std::string ParamName(int32_t index);
  std::string ParamLabel(int32_t index);
  std::string ParamDisplay(int32_t index);
  float GetParameter(int32_t index);
  void SetParameter(int32_t index, float value);
  bool CanBeAutomated(int32_t index);
  std::optional<vst::VstParameterProperties> ParameterProperties(int32_t index);

  // Chunks: the program chunk (index 1) or the bank chunk (index 0), copied.
  std::vector<uint8_t> GetChunk(bool program);
  // SetChunk keeps the bytes alive until the next chunk call and returns the answer.
  vst::VstIntPtr SetChunk(const std::vector<uint8_t>& bytes, bool program);

  vst::VstIntPtr VendorSpecific(int32_t index, vst::VstIntPtr value, void* ptr = nullptr,
                                float opt = 0.0f);

  // Editor. EditorRect answers nothing when the plug-in answers 0 or gives no rectangle.
  std::optional<vst::ERect> EditorRect();
  bool OpenEditor(void* parentWindow);
  void CloseEditor();
  void IdleEditor();

  // The size the plug-in last asked its window to take, once; nothing when it did not ask.
  std::optional<SizeRequest> TakeSizeRequest();

  // Transport reported through audioMasterGetTime.
  void SetPlaying(bool playing) { playing_.store(playing); }
  bool Playing() const { return playing_.load(); }
  int64_t SamplePosition() const { return samplePos_.load(); }

  void SetProductString(std::optional<std::string> product);

  // One block: effProcessEvents with these events (skipped when there are none), then
  // processReplacing over `frames` samples.
  BlockResult ProcessBlock(const std::vector<MidiEvent>& events, int32_t frames);
  // The same with a list of the caller's own making, passed on untouched (may be null).
  BlockResult ProcessBlockRaw(const vst::VstEvents* events, int32_t frames);

  // Makes room for blocks of up to `frames` samples and `events` events in, so that
  // ProcessBlockInPlace within those bounds allocates nothing.
  void Reserve(int32_t frames, size_t events);
  // One block for a processing thread that runs in real time: once Reserve has made room it
  // allocates nothing and takes no lock (the plug-in's own calls aside).
  const BlockView& ProcessBlockInPlace(const MidiEvent* events, size_t count, int32_t frames);

  // Output buffer of one channel after the last block.
  const std::vector<float>& Output(int channel) const { return outputs_.at(channel); }

  std::vector<AutomateCall> AutomateCalls() const;
  void ClearAutomateCalls();
  // Events the plug-in sent outside any block (e.g. from its editor), taken out.
  std::vector<MidiEvent> TakeStrayEvents();
  int HostCallCount(int32_t opcode) const;

 private:
  Plugin(std::unique_ptr<PluginLibrary> library, HostConfig config);
  static vst::VstIntPtr HostCallback(vst::AEffect* effect, int32_t opcode, int32_t index,
                                     vst::VstIntPtr value, void* ptr, float opt);
  vst::VstIntPtr Answer(int32_t opcode, int32_t index, vst::VstIntPtr value, void* ptr,
                        float opt);
  void ReceiveEvents(const vst::VstEvents* events);
  void ReceiveBlockEvents(const vst::VstEvents* events);
  const vst::VstTimeInfo* FillTimeInfo(vst::VstTimeInfo& info);
  std::string DispatchString(int32_t opcode, int32_t index, size_t capacity);
  bool EnsureBuffers(int32_t frames);
  const vst::VstEvents* BuildEventList(const MidiEvent* events, size_t count);
  const BlockView& RunBlock(const vst::VstEvents* events, bool sendEvents, int32_t frames);
  static BlockResult Copy(const BlockView& view);

  static constexpr int kMaxCountedOpcode = 64;
  friend class InstanceRegistry;

  std::unique_ptr<PluginLibrary> library_;
  HostConfig config_;
  vst::AEffect* effect_ = nullptr;
  bool opened_ = false;
  bool mainsOn_ = false;
  bool editorOpen_ = false;
  float sampleRate_ = kDefaultSampleRate;
  int32_t blockSize_ = kDefaultBlockSize;
  std::atomic<int64_t> samplePos_{0};
  std::atomic<bool> playing_{false};
  vst::VstTimeInfo blockTimeInfo_{};  // answers calls from inside a block
  vst::VstTimeInfo otherTimeInfo_{};  // answers the rest (the user-interface thread)
  std::vector<uint8_t> chunkIn_;
  std::vector<vst::VstMidiEvent> midiStorage_;
  std::vector<vst::VstIntPtr> listStorage_;
  // Touched only by the thread running a block.
  BlockView block_;
  std::vector<MidiEvent> blockEvents_;
  std::atomic<int64_t> sizeRequest_{-1};  // width << 32 | height, or -1

  std::vector<std::vector<float>> inputs_, outputs_;
  std::vector<float*> inputPointers_, outputPointers_;

  mutable std::mutex recordsMutex_;
  std::string productString_;
  bool hasProductString_ = false;
  std::vector<MidiEvent> stray_;
  std::vector<AutomateCall> automateCalls_;
  std::atomic<int> callCounts_[kMaxCountedOpcode] = {};
};

// The canDo queries a host commonly asks, in the order modara-host prints them.
const std::vector<std::string>& CommonCanDoQueries();

}  // namespace host
