/*
 * Binds a module to the VST 2 plug-in ABI. The constructor fills effect_ with static entry points
 * and a back-pointer to this object, and each entry recovers the Module through FromEffect. The
 * dispatcher and parameter entries turn exceptions into a zero answer. DispatcherEntry sends
 * effProcessEvents straight to the module and runs editor and state requests under
 * userInterfaceLock_. It destroys and deletes the object on effClose and hands everything else to
 * Dispatch. Audio blocks go through ProcessBlock, which sends the block's queued MIDI afterwards;
 * state moves as per-program chunks, and a bank prefixes each chunk with its length.
 */
#include "platform/vst/Module.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace vst {
namespace {

// Bounds for what the host hands us: texts we read and chunks we copy.
constexpr size_t kMaxHostTextLength = 256;
// SetChunk refuses larger chunks before reading any byte.
constexpr VstIntPtr kMaxChunkBytes = 16 * 1024 * 1024;

// Copies text into a host buffer of `capacity` bytes, always terminated.
void CopyText(void* destination, size_t capacity, const std::string& text) {
  if (destination == nullptr || capacity == 0) return;
  // Keeps capacity - 1 bytes to leave room for the terminator: capacity 8 and "Default Long" give
  // "Default".
  const size_t length = std::min(text.size(), capacity - 1);
  std::memcpy(destination, text.data(), length);
  static_cast<char*>(destination)[length] = '\0';
}

uint32_t ReadUint32LE(const uint8_t* bytes) {
  // Fixed little-endian whatever the machine's byte order, so bank chunks read the same
  // everywhere: bytes 02 01 00 00 give 0x102.
  return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
         (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

void AppendUint32LE(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

}  // namespace

Module::Module(ModuleIdentity identity)
    : identity_(std::move(identity)), sampleRate_(identity_.initialSampleRate) {
  programNames_ = identity_.programNames;
  // At least one program always exists, so the program tables are never empty and chunks stay
  // one-to-one with names.
  if (programNames_.empty()) programNames_.push_back("Default");
  programChunks_.resize(programNames_.size());

  effect_.magic = kEffectMagic;
  effect_.dispatcher = &Module::DispatcherEntry;
  effect_.process = &Module::ProcessEntry;
  effect_.setParameter = &Module::SetParameterEntry;
  effect_.getParameter = &Module::GetParameterEntry;
  effect_.numPrograms = static_cast<int32_t>(programNames_.size());
  effect_.numParams = static_cast<int32_t>(identity_.parameters.size());
  effect_.numInputs = identity_.numInputs;
  effect_.numOutputs = identity_.numOutputs;
  effect_.flags = identity_.flags;
  effect_.ioRatio = 1.0f;
  // FromEffect returns this back-pointer; the host only ever holds &effect_.
  effect_.object = this;
  effect_.uniqueID = identity_.uniqueId;
  effect_.version = identity_.version;
  effect_.processReplacing = &Module::ProcessReplacingEntry;
  // Only single-precision processing is offered.
  effect_.processDoubleReplacing = nullptr;
}

Module::~Module() { effect_.object = nullptr; }

bool Module::Create() {
  try {
    // An exception from the module's creation hook becomes false instead of escaping.
    VSTModuleCreate();
    return true;
  } catch (...) {
    return false;
  }
}

bool Module::ConnectHost(HostCallback host) {
  host_ = host;
  // host_ is stored first because CallHost uses it; a zero version answer counts as no host.
  return host_ != nullptr && CallHost(audioMasterVersion, 0, 0, nullptr, 0.0f) != 0;
}

Module* Module::FromEffect(AEffect* effect) {
  // The magic check rejects a null pointer or a structure this class did not fill.
  if (effect == nullptr || effect->magic != kEffectMagic) return nullptr;
  return static_cast<Module*>(effect->object);
}

// ---- Services ----

std::string Module::HostProductString() {
  // Only a non-empty answer is cached, so a host that failed or answered empty is asked again next
  // time.
  if (hostProduct_.empty()) {
    char buffer[kVstMaxProductStrLen + 1] = {};
    if (CallHost(audioMasterGetProductString, 0, 0, buffer, 0.0f) != 0) {
      // The extra byte and this store keep the string terminated even when the host fills the
      // whole buffer.
      buffer[kVstMaxProductStrLen] = '\0';
      hostProduct_ = buffer;
    }
  }
  return hostProduct_.empty() ? std::string("Unknown") : hostProduct_;
}

const ParameterInfo& Module::ParameterProperty(int32_t index) const {
  // at throws std::out_of_range on a bad index, which is why callers test ValidParameter first.
  return identity_.parameters.at(static_cast<size_t>(index));
}

float Module::GetParameter(int32_t index) {
  return ValidParameter(index) ? VSTModuleGetChunkParameter(index) : 0.0f;
}

void Module::SetParameterAutomated(int32_t index, float value) {
  if (!ValidParameter(index)) return;
  VSTModuleParameterChange(index, value);
  // Only automatable parameters are reported to the host. The next effEditIdle picks up the
  // refresh request through its exchange.
  if (ParameterProperty(index).automatable) Automate(index, value);
  EditorUpdateRequested.store(true);
}

void Module::Automate(int32_t index, float value) {
  CallHost(audioMasterAutomate, index, 0, nullptr, value);
}

std::vector<uint8_t>& Module::ProgramChunk(int32_t program) {
  return programChunks_.at(static_cast<size_t>(program));
}

// ---- Entries from the host ----

namespace {

// Requests that read or write the module's state or reach the editor window.
bool TouchesUserState(int32_t opcode) {
  // These requests run under userInterfaceLock_, so no two of them run at once. The lock is
  // recursive, so a call that re-enters on the same thread does not block itself.
  switch (opcode) {
    case effEditGetRect:
    case effEditOpen:
    case effEditClose:
    case effEditIdle:
    case effGetChunk:
    case effSetChunk:
    case effVendorSpecific:
      return true;
    default:
      return false;
  }
}

}  // namespace

VstIntPtr Module::DispatcherEntry(AEffect* effect, int32_t opcode, int32_t index,
                                  VstIntPtr value, void* ptr, float opt) {
  Module* module = FromEffect(effect);
  if (module == nullptr) return 0;
  try {
    // The processing thread's call, every block: straight to the module.
    if (opcode == effProcessEvents) return module->ProcessEvents(static_cast<const VstEvents*>(ptr));
    // The lock leaves its scope before delete, because the mutex is a member of the object being
    // freed; after this returns 1, effect points to freed memory.
    if (opcode == effClose) {
      {
        std::lock_guard<std::recursive_mutex> lock(module->userInterfaceLock_);
        module->CloseEditor();
        module->VSTModuleDestroy();
      }
      delete module;
      return 1;
    }
    if (TouchesUserState(opcode)) {
      std::lock_guard<std::recursive_mutex> lock(module->userInterfaceLock_);
      return module->Dispatch(opcode, index, value, ptr, opt);
    }
    return module->Dispatch(opcode, index, value, ptr, opt);
  } catch (...) {
    // Any exception from a request becomes the answer 0 rather than crossing into the host.
    return 0;
  }
}

void Module::ProcessReplacingEntry(AEffect* effect, float** inputs, float** outputs,
                                   int32_t frames) {
  // Inputs are never passed on; the module writes into the host's outputs.
  if (Module* module = FromEffect(effect)) module->ProcessBlock(outputs, frames, true);
}

// The old accumulating call: adding silence changes nothing, but the MIDI still goes out.
void Module::ProcessEntry(AEffect* effect, float** inputs, float** outputs, int32_t frames) {
  if (Module* module = FromEffect(effect)) module->ProcessBlock(outputs, frames, false);
}

void Module::SetParameterEntry(AEffect* effect, int32_t index, float value) {
  Module* module = FromEffect(effect);
  if (module == nullptr || !module->ValidParameter(index)) return;
  try {
    // The host set this value itself, so unlike SetParameterAutomated nothing goes back through
    // audioMasterAutomate.
    module->VSTModuleParameterChange(index, value);
    module->EditorUpdateRequested.store(true);
  } catch (...) {
  }
}

float Module::GetParameterEntry(AEffect* effect, int32_t index) {
  Module* module = FromEffect(effect);
  if (module == nullptr) return 0.0f;
  try {
    return module->GetParameter(index);
  } catch (...) {
    return 0.0f;
  }
}

void Module::ProcessBlock(float** outputs, int32_t frames, bool writeAudio) {
  // A negative frame count is treated as an empty block.
  if (frames < 0) frames = 0;
  float* silentOutputs[2] = {nullptr, nullptr};
  float* const* channels = silentOutputs;
  // The host's buffers are written only by the replacing call and only for at most two outputs;
  // otherwise the module gets two null channels. The input pointer is always null.
  if (writeAudio && outputs != nullptr && identity_.numOutputs <= 2) channels = outputs;
  VSTModuleProcess32Replacing(nullptr, channels, frames);
  // Runs after the module has queued this block's MIDI: offsets past frames - 1 are clamped and
  // everything goes out in one host call.
  output_.SendTo(host_, &effect_, frames);
}

VstIntPtr Module::Dispatch(int32_t opcode, int32_t index, VstIntPtr value, void* ptr, float opt) {
  switch (opcode) {
    case effOpen:
    case effMainsChanged:
    case effStartProcess:
    case effStopProcess:
      return 0;
    case effSetProgram:
      // Out-of-range program numbers are ignored and leave the current program as it was.
      if (value >= 0 && value < static_cast<VstIntPtr>(programNames_.size())) {
        currentProgram_ = static_cast<int32_t>(value);
      }
      return 0;
    case effGetProgram:
      return currentProgram_;
    case effSetProgramName:
      if (ptr != nullptr) {
        // At most kVstMaxProgNameLen bytes are read, so a host string without a terminator is
        // still bounded.
        programNames_[static_cast<size_t>(currentProgram_)] =
            std::string(static_cast<const char*>(ptr),
                        strnlen(static_cast<const char*>(ptr), kVstMaxProgNameLen));
      }
      return 0;
    case effGetProgramName:
      CopyText(ptr, kVstMaxProgNameLen, programNames_[static_cast<size_t>(currentProgram_)]);
      return ptr != nullptr ? 1 : 0;
    case effGetProgramNameIndexed:
      if (index < 0 || index >= static_cast<int32_t>(programNames_.size())) return 0;
      CopyText(ptr, kVstMaxProgNameLen, programNames_[static_cast<size_t>(index)]);
      return ptr != nullptr ? 1 : 0;
    case effGetParamName:
      if (!ValidParameter(index)) return 0;
      CopyText(ptr, kVstMaxParamStrLen, ParameterProperty(index).name);
      return 0;
    case effGetParamLabel:
      if (!ValidParameter(index)) return 0;
      CopyText(ptr, kVstMaxParamStrLen, ParameterProperty(index).label);
      return 0;
    case effGetParamDisplay: {
      if (!ValidParameter(index)) return 0;
      char text[32];
      // For example 0.5 becomes "0.50"; CopyText then cuts the text to kVstMaxParamStrLen - 1
      // bytes.
      std::snprintf(text, sizeof text, "%.2f", static_cast<double>(GetParameter(index)));
      CopyText(ptr, kVstMaxParamStrLen, text);
      return 0;
    }
    case effCanBeAutomated:
      return ValidParameter(index) && ParameterProperty(index).automatable ? 1 : 0;
    case effGetParameterProperties:
      if (!ValidParameter(index) || ptr == nullptr) return 0;
      FillParameterProperties(index, static_cast<VstParameterProperties*>(ptr));
      return 1;
    case effSetSampleRate:
      // Non-positive sample rates and block sizes are ignored, so the last valid one stays.
      if (opt > 0.0f) sampleRate_ = opt;
      return 0;
    case effSetBlockSize:
      if (value > 0) blockSize_ = static_cast<int32_t>(value);
      return 0;
    case effEditGetRect:
      return GetEditorRect(static_cast<ERect**>(ptr));
    case effEditOpen:
      return OpenEditor(ptr);
    case effEditClose:
      CloseEditor();
      return 1;
    case effEditIdle:
      if (!EditorIsOpen()) return 0;
      // Taken before the module acts on it: a request the processing thread makes while
      // this idle runs stays set for the next idle.
      if (EditorUpdateRequested.exchange(false)) VSTModuleEditIdle();
      // The pump comes last, so that what the module's idle changed is painted by this idle.
      if (EditorIsOpen()) EditorPump();
      return 1;
    case effGetChunk:
      // A nonzero index asks for the current program alone; zero asks for the whole bank.
      return GetChunk(index != 0, static_cast<void**>(ptr));
    case effSetChunk:
      return SetChunk(index != 0, value, ptr);
    case effGetPlugCategory:
      return identity_.category;
    case effGetEffectName:
      CopyText(ptr, kVstMaxEffectNameLen, identity_.effectName);
      return ptr != nullptr ? 1 : 0;
    case effGetVendorString:
      CopyText(ptr, kVstMaxVendorStrLen, identity_.vendorName);
      return ptr != nullptr ? 1 : 0;
    case effGetProductString:
      CopyText(ptr, kVstMaxProductStrLen, identity_.productName);
      return ptr != nullptr ? 1 : 0;
    case effGetVendorVersion:
      return identity_.version;
    case effVendorSpecific:
      return VSTModuleVendorSpecific(index, value, ptr, opt);
    case effCanDo:
      return CanDo(static_cast<const char*>(ptr));
    case effGetVstVersion:
      return kVstVersion;
    default:
      return 0;
  }
}

VstIntPtr Module::CanDo(const char* text) const {
  if (text == nullptr) return 0;
  // Reads at most kMaxHostTextLength bytes. The yes list is checked first, so a string on both
  // lists answers 1, and one on neither answers 0.
  const std::string query(text, strnlen(text, kMaxHostTextLength));
  for (const auto& yes : identity_.canDoYes) {
    if (query == yes) return 1;
  }
  for (const auto& no : identity_.canDoNo) {
    if (query == no) return -1;
  }
  return 0;
}

void Module::FillParameterProperties(int32_t index, VstParameterProperties* props) const {
  const ParameterInfo& info = ParameterProperty(index);
  // Zeroed first, so every field not set below, including unused flags and texts, is 0.
  std::memset(props, 0, sizeof *props);
  props->stepFloat = info.step;
  props->smallStepFloat = info.smallStep;
  props->largeStepFloat = info.largeStep;
  CopyText(props->label, sizeof props->label, info.name);
  CopyText(props->shortLabel, sizeof props->shortLabel, info.label);
  // The integer fields are the float values truncated toward zero: a maximum of 127.9 becomes 127.
  props->minInteger = static_cast<int32_t>(info.minimum);
  props->maxInteger = static_cast<int32_t>(info.maximum);
  props->stepInteger = static_cast<int32_t>(info.step);
  props->largeStepInteger = static_cast<int32_t>(info.largeStep);
  props->flags = kVstParameterUsesFloatStep | kVstParameterUsesIntegerMinMax | kVstParameterUsesIntStep;
}

VstIntPtr Module::GetEditorRect(ERect** rect) {
  if (rect == nullptr) return 0;
  // While the editor is open, the size hook starts from the size last reported; while it is
  // closed, from 0 by 0.
  int16_t width = EditorIsOpen() ? editorRect_.right : 0;
  int16_t height = EditorIsOpen() ? editorRect_.bottom : 0;
  VSTModuleEditGetSize(width, height);
  // Closed, the module may still know the size its window will have; otherwise no answer.
  if (!EditorIsOpen() && (width <= 0 || height <= 0)) {
    *rect = nullptr;
    return 0;
  }
  // ERect's order is top, left, bottom, right, so height goes in bottom and width in right. The
  // host receives a pointer to this member.
  editorRect_ = ERect{0, 0, height, width};
  *rect = &editorRect_;
  return 1;
}

VstIntPtr Module::OpenEditor(void* parent) {
  // Opening again closes the existing window first; the open flag is set only after EditorOpen
  // succeeds.
  if (EditorIsOpen()) CloseEditor();
  if (!EditorOpen(parent)) return 0;
  editorOpen_.store(true, std::memory_order_release);
  return 1;
}

void Module::CloseEditor() {
  if (!EditorIsOpen()) return;
  // Cleared before EditorClose runs, so EditorIsOpen already reports closed while the window is
  // torn down.
  editorOpen_.store(false, std::memory_order_release);
  EditorClose();
}

VstIntPtr Module::GetChunk(bool isPreset, void** data) {
  if (data == nullptr) return 0;
  *data = nullptr;
  chunkForHost_.clear();
  if (isPreset) {
    // StoreChunk runs first, so the program's bytes are current before they are copied into the
    // buffer lent to the host.
    StoreChunk(currentProgram_, true);
    chunkForHost_ = ProgramChunk(currentProgram_);
  } else {
    for (int32_t program = 0; program < static_cast<int32_t>(programChunks_.size()); ++program) {
      StoreChunk(program, false);
      const auto& bytes = ProgramChunk(program);
      // Bank layout: for each program in order, a 4-byte little-endian length, then that many
      // bytes. Two programs of 3 and 0 bytes give 4 + 3 + 4 + 0 = 11 bytes.
      AppendUint32LE(chunkForHost_, static_cast<uint32_t>(bytes.size()));
      chunkForHost_.insert(chunkForHost_.end(), bytes.begin(), bytes.end());
    }
  }
  if (chunkForHost_.empty()) return 0;
  *data = chunkForHost_.data();
  return static_cast<VstIntPtr>(chunkForHost_.size());
}

VstIntPtr Module::SetChunk(bool isPreset, VstIntPtr size, const void* data) {
  // The host may hand back the very buffer GetChunk lent it: the lent bytes stay alive here
  // until they are read, instead of being read out of a cleared vector.
  std::vector<uint8_t> lent;
  lent.swap(chunkForHost_);
  // This check comes after the swap, so even a refused call frees the lent buffer when it returns.
  if (data == nullptr || size <= 0 || size > kMaxChunkBytes) return 0;
  const auto* bytes = static_cast<const uint8_t*>(data);
  if (isPreset) {
    // A preset replaces only the current program's bytes.
    ProgramChunk(currentProgram_).assign(bytes, bytes + size);
    LoadChunk(currentProgram_, true);
    return 1;
  }
  // A bank: each program's length, then its bytes. A bank that does not hold every
  // program whole is refused before anything is loaded.
  std::vector<std::pair<size_t, uint32_t>> parts;
  size_t offset = 0;
  const auto total = static_cast<size_t>(size);
  for (size_t program = 0; program < programChunks_.size(); ++program) {
    // offset never passes total, so these subtractions cannot wrap. A short length field, or a
    // length running past the end, refuses the whole bank.
    if (total - offset < 4) return 0;
    const uint32_t length = ReadUint32LE(bytes + offset);
    offset += 4;
    if (length > total - offset) return 0;
    // Tracing the 11-byte bank above: length 3 at offset 0 gives part (4, 3) and offset 7; length
    // 0 at offset 7 gives part (11, 0) and offset 11. Bytes after the last program are ignored.
    parts.emplace_back(offset, length);
    offset += length;
  }
  for (int32_t program = 0; program < static_cast<int32_t>(parts.size()); ++program) {
    const auto [start, length] = parts[static_cast<size_t>(program)];
    ProgramChunk(program).assign(bytes + start, bytes + start + length);
    LoadChunk(program, false);
  }
  // The current program is loaded once more, so it is the last one loaded.
  LoadChunk(currentProgram_, false);
  return 1;
}

}  // namespace vst
