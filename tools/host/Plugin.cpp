/*
 * Hosts one plug-in instance. Load opens the library, calls its entry point with HostCallback and
 * registers the effect, and Plugin then wraps the dispatcher and parameter calls. Callbacks reach
 * their Plugin through InstanceRegistry, or through tCreating while the entry point runs, and are
 * answered by Answer. A block runs through BuildEventList and RunBlock; events the plug-in sends
 * back on the block's thread are recorded without a lock, those from other threads under
 * recordsMutex_.
 */
#include "tools/host/Plugin.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace host {

using vst::VstIntPtr;

namespace {

using EntryProc = vst::AEffect* (*)(vst::HostCallback);

constexpr size_t kStringBuffer = 256;            // plug-ins often overrun the nominal sizes
constexpr VstIntPtr kMaxChunkBytes = 64 << 20;   // larger answers are taken as garbage
constexpr int32_t kMaxReceivedEvents = 1 << 16;  // per audioMasterProcessEvents call
constexpr int32_t kMaxChannels = 256;

// The instance that is running its entry point on this thread: the plug-in may call back
// before the host has its effect pointer.
thread_local Plugin* tCreating = nullptr;
// The instance whose block this thread is running: the plug-in's calls from this thread
// belong to that block.
thread_local Plugin* tBlockOwner = nullptr;

// Reads at most capacity bytes and stops at the first NUL, so an unterminated buffer is not read
// past capacity.
std::string BoundedString(const char* text, size_t capacity) {
  return std::string(text, strnlen(text, capacity));
}

// Truncates to capacity - 1 bytes and always terminates: "abcdef" into 4 bytes gives "abc". Does
// nothing for a null destination or zero capacity.
void CopyString(const std::string& text, void* destination, size_t capacity) {
  if (!destination || capacity == 0) return;
  const size_t length = std::min(text.size(), capacity - 1);
  std::memcpy(destination, text.data(), length);
  static_cast<char*>(destination)[length] = '\0';
}

}  // namespace

// Live instances by effect, so that the callback finds its own without touching the effect
// record. Lock-free, as the callback runs on the plug-in's processing thread.
class InstanceRegistry {
 public:
  // A slot is claimed by compare-and-swap on its plugin field, then its effect is published with
  // release ordering; the high-water mark only ever rises, so Find scans just the used prefix.
  static bool Add(vst::AEffect* effect, Plugin* plugin) {
    for (int i = 0; i < kSlots; ++i) {
      Plugin* expected = nullptr;
      if (slots_[i].plugin.compare_exchange_strong(expected, plugin)) {
        slots_[i].effect.store(effect, std::memory_order_release);
        int high = highWater_.load();
        while (high < i + 1 && !highWater_.compare_exchange_weak(high, i + 1)) {
        }
        return true;
      }
    }
    return false;
  }

  // The effect is cleared before the plugin, so Find stops matching the effect first; the
  // high-water mark is not lowered, and freed slots can be claimed again by Add.
  static void Remove(Plugin* plugin) {
    const int high = highWater_.load();
    for (int i = 0; i < high; ++i) {
      if (slots_[i].plugin.load() == plugin) {
        slots_[i].effect.store(nullptr);
        slots_[i].plugin.store(nullptr);
      }
    }
  }

  static Plugin* Find(const vst::AEffect* effect) {
    const int high = highWater_.load(std::memory_order_acquire);
    for (int i = 0; i < high; ++i) {
      if (slots_[i].effect.load(std::memory_order_acquire) == effect) {
        return slots_[i].plugin.load(std::memory_order_acquire);
      }
    }
    return nullptr;
  }

 private:
  static constexpr int kSlots = 1024;
  struct Slot {
    std::atomic<vst::AEffect*> effect{nullptr};
    std::atomic<Plugin*> plugin{nullptr};
  };
  static Slot slots_[kSlots];
  static std::atomic<int> highWater_;
};

InstanceRegistry::Slot InstanceRegistry::slots_[InstanceRegistry::kSlots];
std::atomic<int> InstanceRegistry::highWater_{0};

LoadResult Plugin::Load(const std::string& path, const HostConfig& config) {
  LoadResult result;
  std::string error;
  std::unique_ptr<PluginLibrary> library = PluginLibrary::Open(path, &error);
  if (!library) {
    result.status = LoadStatus::LibraryNotFound;
    result.error = error;
    return result;
  }
  auto entry = reinterpret_cast<EntryProc>(library->Symbol("VSTPluginMain"));
  if (!entry) entry = reinterpret_cast<EntryProc>(library->Symbol("main"));
  if (!entry) {
    result.status = LoadStatus::NoEntryPoint;
    result.error = path + " exports neither VSTPluginMain nor main";
    return result;
  }

  // tCreating lets HostCallback find this instance for callbacks made during the entry point,
  // before the effect is registered.
  std::unique_ptr<Plugin> plugin(new Plugin(std::move(library), config));
  tCreating = plugin.get();
  vst::AEffect* effect = entry(&Plugin::HostCallback);
  tCreating = nullptr;
  if (!effect) {
    result.status = LoadStatus::NoEffect;
    result.error = "the entry point of " + path + " returned no effect";
    // The library is unloaded here, before the Plugin is destroyed; effect_ is still null, so the
    // destructor sends nothing to the plug-in.
    plugin->library_.reset();
    return result;
  }
  if (effect->magic != vst::kEffectMagic) {
    // Not an effect record we can trust to close: leave it and keep the library loaded,
    // since its code may still be referenced.
    result.status = LoadStatus::BadMagic;
    result.error = "the effect of " + path + " has a wrong magic number";
    plugin->library_.release();
    return result;
  }
  plugin->effect_ = effect;
  if (!InstanceRegistry::Add(effect, plugin.get())) {
    result.status = LoadStatus::NoEffect;
    result.error = "too many plug-in instances";
    // effect_ is cleared so that the destructor neither closes the effect a second time nor
    // removes an instance that was never added.
    plugin->effect_ = nullptr;
    effect->dispatcher(effect, vst::effClose, 0, 0, nullptr, 0.0f);
    return result;
  }
  result.plugin = std::move(plugin);
  result.status = LoadStatus::Ok;
  return result;
}

Plugin::Plugin(std::unique_ptr<PluginLibrary> library, HostConfig config)
    : library_(std::move(library)), config_(std::move(config)) {
  // ReceiveBlockEvents only appends within this capacity, so recording during a block never
  // reallocates; events beyond it are counted as dropped.
  blockEvents_.reserve(kMaxBlockEvents);
  if (config_.productString) {
    productString_ = *config_.productString;
    hasProductString_ = true;
  }
}

Plugin::~Plugin() {
  // Editor closed and processing stopped before effClose; the instance is unregistered only after
  // effClose, so callbacks made while closing still find it.
  if (effect_) {
    if (editorOpen_) CloseEditor();
    if (mainsOn_) SetMains(false);
    Dispatch(vst::effClose);
    InstanceRegistry::Remove(this);
    effect_ = nullptr;
  }
  library_.reset();
}

VstIntPtr Plugin::Dispatch(int32_t opcode, int32_t index, VstIntPtr value, void* ptr,
                           float opt) {
  // Returns 0 when there is no effect or no dispatcher, which callers read as no answer.
  if (!effect_ || !effect_->dispatcher) return 0;
  return effect_->dispatcher(effect_, opcode, index, value, ptr, opt);
}

// Order of steps: open, sample rate, block size, then processing on.
void Plugin::Start(float sampleRate, int32_t blockSize) {
  Open();
  SetSampleRate(sampleRate);
  SetBlockSize(blockSize);
  SetMains(true);
}

void Plugin::Open() {
  if (opened_) return;
  Dispatch(vst::effOpen);
  opened_ = true;
}

void Plugin::SetSampleRate(float sampleRate) {
  sampleRate_ = sampleRate;
  Dispatch(vst::effSetSampleRate, 0, 0, nullptr, sampleRate);
}

void Plugin::SetBlockSize(int32_t blockSize) {
  blockSize_ = blockSize;
  Dispatch(vst::effSetBlockSize, 0, blockSize);
}

void Plugin::SetMains(bool on) {
  // Turning on sends the mains change before starting processing; turning off stops processing
  // first, the reverse order.
  if (on) {
    Dispatch(vst::effMainsChanged, 0, 1);
    Dispatch(vst::effStartProcess);
  } else {
    Dispatch(vst::effStopProcess);
    Dispatch(vst::effMainsChanged, 0, 0);
  }
  mainsOn_ = on;
}

std::string Plugin::DispatchString(int32_t opcode, int32_t index, size_t capacity) {
  char buffer[kStringBuffer] = {};
  Dispatch(opcode, index, 0, buffer);
  // The zero-filled buffer and the limit of sizeof(buffer) - 1 keep the result within the buffer
  // even when the plug-in writes no terminator.
  return BoundedString(buffer, std::min(capacity, sizeof(buffer) - 1));
}

std::string Plugin::EffectName() {
  return DispatchString(vst::effGetEffectName, 0, kStringBuffer);
}
std::string Plugin::VendorString() {
  return DispatchString(vst::effGetVendorString, 0, kStringBuffer);
}
std::string Plugin::ProductString() {
  return DispatchString(vst::effGetProductString, 0, kStringBuffer);
}
int32_t Plugin::VendorVersion() {
  return static_cast<int32_t>(Dispatch(vst::effGetVendorVersion));
}
int32_t Plugin::Category() { return static_cast<int32_t>(Dispatch(vst::effGetPlugCategory)); }
int32_t Plugin::CurrentProgram() { return static_cast<int32_t>(Dispatch(vst::effGetProgram)); }

std::string Plugin::UniqueIdText() const {
  // The four bytes of the ID, highest first, with any unprintable byte as '?': 0x41424344 gives
  // "ABCD". effect_ must be set, as after a successful Load.
  const uint32_t id = static_cast<uint32_t>(effect_->uniqueID);
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8) {
    const char c = static_cast<char>((id >> shift) & 0xFF);
    text += (c >= 0x20 && c < 0x7F) ? c : '?';
  }
  return text;
}

std::string Plugin::ProgramName() {
  return DispatchString(vst::effGetProgramName, 0, kStringBuffer);
}

std::string Plugin::ProgramName(int32_t index) {
  char buffer[kStringBuffer] = {};
  // An answer of 0 is taken as no name for that index, giving an empty string.
  if (Dispatch(vst::effGetProgramNameIndexed, index, -1, buffer) == 0) return std::string();
  return BoundedString(buffer, sizeof(buffer) - 1);
}

int32_t Plugin::CanDo(const std::string& query) {
  return static_cast<int32_t>(Dispatch(vst::effCanDo, 0, 0, const_cast<char*>(query.c_str())));
}

std::string Plugin::ParamName(int32_t index) {
  return DispatchString(vst::effGetParamName, index, kStringBuffer);
}
std::string Plugin::ParamLabel(int32_t index) {
  return DispatchString(vst::effGetParamLabel, index, kStringBuffer);
}
std::string Plugin::ParamDisplay(int32_t index) {
  return DispatchString(vst::effGetParamDisplay, index, kStringBuffer);
}

float Plugin::GetParameter(int32_t index) {
  // Returns 0 when the plug-in has no getParameter; effect_ is dereferenced, so a loaded effect is
  // required here and in SetParameter.
  return effect_->getParameter ? effect_->getParameter(effect_, index) : 0.0f;
}

void Plugin::SetParameter(int32_t index, float value) {
  if (effect_->setParameter) effect_->setParameter(effect_, index, value);
}

bool Plugin::CanBeAutomated(int32_t index) {
  return Dispatch(vst::effCanBeAutomated, index) != 0;
}

std::optional<vst::VstParameterProperties> Plugin::ParameterProperties(int32_t index) {
  vst::VstParameterProperties properties{};
  if (Dispatch(vst::effGetParameterProperties, index, 0, &properties) == 0) return std::nullopt;
  // The last byte of each label is forced to NUL in case the plug-in filled the field.
  properties.label[sizeof(properties.label) - 1] = '\0';
  properties.shortLabel[sizeof(properties.shortLabel) - 1] = '\0';
  properties.categoryLabel[sizeof(properties.categoryLabel) - 1] = '\0';
  return properties;
}

std::vector<uint8_t> Plugin::GetChunk(bool program) {
  void* data = nullptr;
  const VstIntPtr size = Dispatch(vst::effGetChunk, program ? 1 : 0, 0, &data);
  // The plug-in keeps ownership of data, so the bytes are copied at once; sizes of zero or less,
  // over 64 MiB, or a null pointer give an empty result.
  if (size <= 0 || size > kMaxChunkBytes || !data) return {};
  const auto* bytes = static_cast<const uint8_t*>(data);
  return std::vector<uint8_t>(bytes, bytes + size);
}

VstIntPtr Plugin::SetChunk(const std::vector<uint8_t>& bytes, bool program) {
  // The bytes stay alive in chunkIn_ after the call returns, until the next SetChunk; an empty
  // chunk is passed as a null pointer.
  chunkIn_ = bytes;
  return Dispatch(vst::effSetChunk, program ? 1 : 0, static_cast<VstIntPtr>(chunkIn_.size()),
                  chunkIn_.empty() ? nullptr : chunkIn_.data());
}

VstIntPtr Plugin::VendorSpecific(int32_t index, VstIntPtr value, void* ptr, float opt) {
  return Dispatch(vst::effVendorSpecific, index, value, ptr, opt);
}

std::optional<vst::ERect> Plugin::EditorRect() {
  vst::ERect* rect = nullptr;
  if (Dispatch(vst::effEditGetRect, 0, 0, &rect) == 0 || !rect) return std::nullopt;
  // The rectangle belongs to the plug-in and is copied out.
  return *rect;
}

bool Plugin::OpenEditor(void* parentWindow) {
  editorOpen_ = Dispatch(vst::effEditOpen, 0, 0, parentWindow) != 0;
  return editorOpen_;
}

void Plugin::CloseEditor() {
  Dispatch(vst::effEditClose);
  editorOpen_ = false;
}

void Plugin::IdleEditor() { Dispatch(vst::effEditIdle); }

std::optional<SizeRequest> Plugin::TakeSizeRequest() {
  // Exchanging with -1 takes the request so it is returned once; Answer stores only positive
  // packed values, so -1 means none. Index 640 and value 480 pack as 640 << 32 | 480.
  const int64_t packed = sizeRequest_.exchange(-1);
  if (packed < 0) return std::nullopt;
  return SizeRequest{static_cast<int>(packed >> 32), static_cast<int>(packed & 0xFFFFFFFF)};
}

void Plugin::SetProductString(std::optional<std::string> product) {
  // Answer reads these fields under the same mutex from whatever thread the plug-in calls on.
  std::lock_guard<std::mutex> lock(recordsMutex_);
  hasProductString_ = product.has_value();
  productString_ = product.value_or(std::string());
}

bool Plugin::EnsureBuffers(int32_t frames) {
  // Channel counts outside 0 to 256 are refused, and RunBlock then skips the block.
  if (effect_->numInputs < 0 || effect_->numInputs > kMaxChannels || effect_->numOutputs < 0 ||
      effect_->numOutputs > kMaxChannels) {
    return false;
  }
  // At least one frame, so each buffer has storage to point to even for a zero-frame block.
  const size_t length = static_cast<size_t>(std::max(frames, 1));
  inputs_.resize(static_cast<size_t>(effect_->numInputs));
  outputs_.resize(static_cast<size_t>(effect_->numOutputs));
  inputPointers_.clear();
  outputPointers_.clear();
  for (auto& buffer : inputs_) {
    // Buffers are reset on every block: inputs to silence and outputs to the marker value below.
    buffer.assign(length, 0.0f);
    inputPointers_.push_back(buffer.data());
  }
  for (auto& buffer : outputs_) {
    // Anything but silence, so that a plug-in that leaves its outputs alone is caught.
    buffer.assign(length, 1.0f);
    outputPointers_.push_back(buffer.data());
  }
  return true;
}

void Plugin::Reserve(int32_t frames, size_t events) {
  EnsureBuffers(frames);
  midiStorage_.reserve(events);
  // Reserves what BuildEventList assigns for this many events, so later blocks of up to that size
  // need no allocation.
  const size_t pointers = std::max<size_t>(events, 2);
  const size_t bytes = offsetof(vst::VstEvents, events) + pointers * sizeof(vst::VstEvent*);
  listStorage_.reserve((bytes + sizeof(VstIntPtr) - 1) / sizeof(VstIntPtr));
}

const vst::VstEvents* Plugin::BuildEventList(const MidiEvent* events, size_t count) {
  midiStorage_.assign(count, vst::VstMidiEvent{});
  // Room for at least two event pointers even when count is below two; the size is rounded up to
  // whole VstIntPtr words, the element type of listStorage_.
  const size_t pointers = std::max<size_t>(count, 2);
  const size_t bytes = offsetof(vst::VstEvents, events) + pointers * sizeof(vst::VstEvent*);
  listStorage_.assign((bytes + sizeof(VstIntPtr) - 1) / sizeof(VstIntPtr), 0);
  auto* list = reinterpret_cast<vst::VstEvents*>(listStorage_.data());
  list->numEvents = static_cast<int32_t>(count);
  for (size_t i = 0; i < count; ++i) {
    vst::VstMidiEvent& midi = midiStorage_[i];
    midi.type = vst::kVstMidiType;
    midi.byteSize = sizeof(vst::VstMidiEvent);
    midi.deltaFrames = events[i].deltaFrames;
    midi.midiData[0] = static_cast<char>(events[i].status);
    midi.midiData[1] = static_cast<char>(events[i].data1);
    midi.midiData[2] = static_cast<char>(events[i].data2);
    // The list points into midiStorage_, so it stays valid only until the next BuildEventList.
    list->events[i] = reinterpret_cast<vst::VstEvent*>(&midi);
  }
  return list;
}

BlockResult Plugin::Copy(const BlockView& view) {
  BlockResult result;
  // Copies the view's events into owned storage, as the view points into blockEvents_, which the
  // next block clears.
  result.events.assign(view.events, view.events + view.count);
  result.processEventsCalls = view.processEventsCalls;
  result.otherEvents = view.otherEvents;
  result.dropped = view.dropped;
  result.silent = view.silent;
  return result;
}

BlockResult Plugin::ProcessBlock(const std::vector<MidiEvent>& events, int32_t frames) {
  return Copy(ProcessBlockInPlace(events.data(), events.size(), frames));
}

const BlockView& Plugin::ProcessBlockInPlace(const MidiEvent* events, size_t count,
                                             int32_t frames) {
  // The event list is sent only when there are events; ProcessBlockRaw sends its list even when
  // empty.
  return RunBlock(BuildEventList(events, count), count > 0, frames);
}

BlockResult Plugin::ProcessBlockRaw(const vst::VstEvents* events, int32_t frames) {
  return Copy(RunBlock(events, true, frames));
}

const BlockView& Plugin::RunBlock(const vst::VstEvents* events, bool sendEvents,
                                  int32_t frames) {
  // Results of the previous block are discarded; negative frame counts run as zero frames.
  block_ = BlockView{};
  blockEvents_.clear();
  frames = std::max(frames, 0);
  if (!EnsureBuffers(frames)) return block_;
  // The previous owner is restored afterwards, so a block run from inside another instance's block
  // leaves that block's routing intact.
  Plugin* const outer = tBlockOwner;
  tBlockOwner = this;
  if (sendEvents) Dispatch(vst::effProcessEvents, 0, 0, const_cast<vst::VstEvents*>(events));
  if (effect_->processReplacing) {
    effect_->processReplacing(effect_, inputPointers_.data(), outputPointers_.data(), frames);
  } else if (effect_->process) {
    // process adds to its outputs, so they are cleared first; processReplacing sees the 1.0 fill.
    // With neither function the fill stays and the block is reported not silent.
    for (auto& buffer : outputs_) std::fill(buffer.begin(), buffer.end(), 0.0f);
    effect_->process(effect_, inputPointers_.data(), outputPointers_.data(), frames);
  }
  tBlockOwner = outer;
  // Advanced after processing, so time info asked for during the block gives the block's start.
  samplePos_ += frames;

  for (const auto& buffer : outputs_) {
    // Only the first frames samples are checked; the buffer has one extra sample when frames is 0.
    for (int32_t i = 0; i < frames; ++i) {
      if (buffer[static_cast<size_t>(i)] != 0.0f) block_.silent = false;
    }
  }
  block_.events = blockEvents_.data();
  block_.count = blockEvents_.size();
  return block_;
}

// On the thread of this instance's block: only that thread touches the block's records,
// whose room was reserved at construction.
void Plugin::ReceiveBlockEvents(const vst::VstEvents* events) {
  // Counted for every call, including those with a null list.
  ++block_.processEventsCalls;
  if (!events) return;
  // numEvents is clamped to 0 to 65536, so a negative count reads nothing and a huge one reads at
  // most that many.
  const int32_t count = std::clamp(events->numEvents, 0, kMaxReceivedEvents);
  for (int32_t i = 0; i < count; ++i) {
    const vst::VstEvent* event = events->events[i];
    if (!event) continue;
    if (event->type != vst::kVstMidiType) {
      ++block_.otherEvents;
    } else if (blockEvents_.size() < blockEvents_.capacity()) {
      const auto* midi = reinterpret_cast<const vst::VstMidiEvent*>(event);
      blockEvents_.push_back(MidiEvent{midi->deltaFrames, static_cast<uint8_t>(midi->midiData[0]),
                                       static_cast<uint8_t>(midi->midiData[1]),
                                       static_cast<uint8_t>(midi->midiData[2])});
    } else {
      ++block_.dropped;
    }
  }
}

void Plugin::ReceiveEvents(const vst::VstEvents* events) {
  // Calls from the block's own thread go to the lock-free block records; all others become stray
  // events under the mutex.
  if (tBlockOwner == this) {
    ReceiveBlockEvents(events);
    return;
  }
  if (!events) return;
  std::lock_guard<std::mutex> lock(recordsMutex_);
  const int32_t count = std::clamp(events->numEvents, 0, kMaxReceivedEvents);
  for (int32_t i = 0; i < count; ++i) {
    const vst::VstEvent* event = events->events[i];
    // Stray events keep only MIDI messages; other types are not counted here.
    if (!event || event->type != vst::kVstMidiType) continue;
    const auto* midi = reinterpret_cast<const vst::VstMidiEvent*>(event);
    stray_.push_back(MidiEvent{midi->deltaFrames, static_cast<uint8_t>(midi->midiData[0]),
                               static_cast<uint8_t>(midi->midiData[1]),
                               static_cast<uint8_t>(midi->midiData[2])});
  }
}

std::vector<AutomateCall> Plugin::AutomateCalls() const {
  std::lock_guard<std::mutex> lock(recordsMutex_);
  return automateCalls_;
}

void Plugin::ClearAutomateCalls() {
  std::lock_guard<std::mutex> lock(recordsMutex_);
  automateCalls_.clear();
}

std::vector<MidiEvent> Plugin::TakeStrayEvents() {
  std::lock_guard<std::mutex> lock(recordsMutex_);
  std::vector<MidiEvent> events;
  events.swap(stray_);
  return events;
}

int Plugin::HostCallCount(int32_t opcode) const {
  if (opcode < 0 || opcode >= kMaxCountedOpcode) return 0;
  return callCounts_[opcode].load();
}

VstIntPtr Plugin::HostCallback(vst::AEffect* effect, int32_t opcode, int32_t index,
                               VstIntPtr value, void* ptr, float opt) {
  // An unregistered effect falls back to the instance whose entry point is running on this thread;
  // with neither, only the version query gets a non-zero answer.
  Plugin* self = effect ? InstanceRegistry::Find(effect) : nullptr;
  if (!self) self = tCreating;
  if (!self) return opcode == vst::audioMasterVersion ? vst::kVstVersion : 0;
  return self->Answer(opcode, index, value, ptr, opt);
}

const vst::VstTimeInfo* Plugin::FillTimeInfo(vst::VstTimeInfo& info) {
  info = vst::VstTimeInfo{};
  info.samplePos = static_cast<double>(samplePos_.load());
  info.sampleRate = sampleRate_;
  info.tempo = 120.0;
  // At a fixed 120 beats per minute there are two beats a second: sample 44100 at 44100 Hz gives
  // ppqPos 2.0.
  info.ppqPos = info.samplePos / sampleRate_ * 2.0;
  info.timeSigNumerator = 4;
  info.timeSigDenominator = 4;
  info.flags = vst::kVstTempoValid | vst::kVstPpqPosValid |
               (playing_.load() ? vst::kVstTransportPlaying : 0);
  return &info;
}

VstIntPtr Plugin::Answer(int32_t opcode, int32_t index, VstIntPtr value, void* ptr, float opt) {
  // Opcodes outside 0 to kMaxCountedOpcode - 1 are answered but not counted.
  if (opcode >= 0 && opcode < kMaxCountedOpcode) ++callCounts_[opcode];
  switch (opcode) {
    case vst::audioMasterAutomate: {
      std::lock_guard<std::mutex> lock(recordsMutex_);
      automateCalls_.push_back(AutomateCall{index, opt});
      return 0;
    }
    case vst::audioMasterVersion:
      return config_.hostVersion;
    case vst::audioMasterGetTime:
      if (!config_.timeInfoAvailable) return 0;
      return reinterpret_cast<VstIntPtr>(
          FillTimeInfo(tBlockOwner == this ? blockTimeInfo_ : otherTimeInfo_));
    case vst::audioMasterProcessEvents:
      ReceiveEvents(static_cast<const vst::VstEvents*>(ptr));
      return 1;
    case vst::audioMasterGetSampleRate:
      return static_cast<VstIntPtr>(sampleRate_);
    case vst::audioMasterGetBlockSize:
      return blockSize_;
    case vst::audioMasterGetCurrentProcessLevel:
      // 2 on the thread running this instance's block, 1 on any other thread.
      return tBlockOwner == this ? 2 : 1;
    case vst::audioMasterGetVendorString:
      CopyString(config_.vendorString, ptr, vst::kVstMaxVendorStrLen);
      return ptr ? 1 : 0;
    case vst::audioMasterGetProductString: {
      std::lock_guard<std::mutex> lock(recordsMutex_);
      if (!hasProductString_ || !ptr) return 0;
      CopyString(productString_, ptr, vst::kVstMaxProductStrLen);
      return 1;
    }
    case vst::audioMasterGetVendorVersion:
      return 1;
    case vst::audioMasterCanDo: {
      if (!ptr) return 0;
      // The query is read through at most 256 bytes, and only these six capabilities answer 1.
      const std::string query = BoundedString(static_cast<const char*>(ptr), kStringBuffer);
      for (const char* yes : {"sendVstEvents", "sendVstMidiEvent", "receiveVstEvents",
                              "receiveVstMidiEvent", "sendVstTimeInfo", "sizeWindow"}) {
        if (query == yes) return 1;
      }
      return 0;
    }
    case vst::audioMasterSizeWindow:
      // Sizes outside 1 to 32767 are refused; a newer request replaces one not yet taken by
      // TakeSizeRequest.
      if (index <= 0 || value <= 0 || index > 0x7FFF || value > 0x7FFF) return 0;
      sizeRequest_.store(static_cast<int64_t>(index) << 32 | static_cast<int64_t>(value));
      return 1;
    case vst::audioMasterUpdateDisplay:
    case vst::audioMasterBeginEdit:
    case vst::audioMasterEndEdit:
      return 1;
    default:
      return 0;
  }
}

const std::vector<std::string>& CommonCanDoQueries() {
  // Built once on the first call and shared by every caller afterwards.
  static const std::vector<std::string> queries = {
      "sendVstEvents",     "sendVstMidiEvent",   "sendVstTimeInfo",
      "receiveVstEvents",  "receiveVstMidiEvent", "receiveVstTimeInfo",
      "receiveVstSysexEvent", "offline",          "plugAsChannelInsert",
      "plugAsSend",        "mixDryWet",          "noRealTime",
      "multipass",         "metapass",           "1in1out",
      "1in2out",           "2in1out",            "2in2out",
      "2in4out",           "4in2out",            "4in4out",
      "4in8out",           "8in4out",            "8in8out",
      "midiProgramNames",  "conformsToWindowRules", "LiveWithoutToolbar",
      "bypass",            "ChainPluginAPI",     "startStopProcess",
  };
  return queries;
}

}  // namespace host
