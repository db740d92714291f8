#include "core/zrVSTPluginBaseDM.h"

#include <cmath>
#include <cstdlib>
#include <thread>

#include "common/zrCommon.h"
#include "core/zrMidiCommon.h"
#include "platform/os/Os.h"

namespace {

constexpr uint32_t kWheelNotice = 0x57686565;  // "Whee", big-endian

std::string WithTrailingSeparator(std::string path) {
  if (!path.empty() && path.back() != os::PathSeparator && path.back() != '/') path += os::PathSeparator;
  return path;
}

// The documents folder + "Quillark/<product>/", or MODARA_DATA_DIR itself when it is set.
std::string ComputeDataFolder(const std::string& productName) {
  if (auto overridden = os::GetEnv("MODARA_DATA_DIR"); overridden && !overridden->empty()) {
    return WithTrailingSeparator(*overridden);
  }
  return WithTrailingSeparator(os::DocumentsFolder()) + "Quillark" + os::PathSeparator +
         productName + os::PathSeparator;
}

}  // namespace

TVSTPluginBase::TVSTPluginBase(vst::ModuleIdentity Identity) : vst::Module(std::move(Identity)) {}

TVSTPluginBase::~TVSTPluginBase() = default;

void TVSTPluginBase::VSTModuleCreate() {
  CCAssignments = std::make_unique<TMidiCCList>();
  LearnMode.store(0);
  ParameterValues = std::make_unique<TVSTParameterValues>(this);
  DataFolder = ComputeDataFolder(ProductName());
  PresetFolder = DataFolder + "Presets" + os::PathSeparator;
  SettingsFile = DataFolder + "Settings.ini";
  TeachCC = -1;
  WasPlaying = false;
  LoadSettings();
  AfterCreate();
  LoadInitPreset();
}

void TVSTPluginBase::VSTModuleDestroy() {
  editor_.reset();
  CCAssignments.reset();
  ParameterValues.reset();
}

void TVSTPluginBase::ResetState() {
  // Every load starts here; an open editor shows the new state at its next idle.
  ++StateGeneration;
  EditorUpdateRequested.store(true);
  SetPresetName("");
  ParameterValues->ResetToDefaults();
  CCAssignments->Clear();
  PublishCCAssignments();
}

// ---- Small setters and host notices ----

void TVSTPluginBase::SetPresetName(const std::string& Name) {
  if (Name == PresetName) return;
  PresetName = Name;
  if (!editor_) return;
  // A host may set a state on a thread of its own: then the window measures the new name at
  // its next idle, on the thread that paints it.
  if (std::this_thread::get_id() == editorThread_) {
    editor_->PresetNameChanged();
  } else {
    presetNameChanged_ = true;
    EditorUpdateRequested.store(true);
  }
}

void TVSTPluginBase::SetLearnMode(uint8_t Mode) {
  if (Mode != 1) SetLearnParameter("");
  LearnMode.store(Mode);
}

void TVSTPluginBase::SetLearnParameter(const std::string& Name) {
  learnParameter_ = Name;
  learnParameterSet_.store(!learnParameter_.empty());
}

void TVSTPluginBase::NotifyHostOfChange() {
  if (NumParameterProperties() >= 1) SetParameterAutomated(0, GetParameter(0));
}

void TVSTPluginBase::AnnounceParameter(const std::string& Name) {
  if (IsHostLive() || IsHostBitwig() || IsHostUnknown()) return;
  int32_t index = 0;
  while (index < NumParameterProperties() && ParameterProperty(index).name != Name) ++index;
  const float value = ParameterValues->GetItem(index).Value.load();
  Automate(index, value);
}

// ---- Preview notes ----

void TVSTPluginBase::SendNoteOn(int Note, int Velocity) { previewNotes_.NoteOn(Note, Velocity); }

void TVSTPluginBase::SendNoteOff(int Note, int Velocity) { previewNotes_.NoteOff(Note, Velocity); }

void TVSTPluginBase::MoveOutPreviewNotes() {
  previewNotes_.MoveOut([this](const TPreviewNotes::Note& note) { return MovePreviewNote(note); });
}

// ---- Controller assignments and learning ----

void TVSTPluginBase::PublishCCAssignments() {
  std::array<ResolvedAssignment, kMaxResolvedAssignments> table{};
  int count = 0;
  for (int i = 0; i < CCAssignments->Count() && count < kMaxResolvedAssignments; ++i) {
    const TMidiCCItem& item = CCAssignments->GetItem(i);
    // An assignment whose name matches no parameter has nothing to move: it is kept in the
    // list (and saved) but skipped here.
    const int parameter = ParameterValues->IndexOfName(item.Name);
    if (parameter < 0 || parameter >= NumParameterProperties()) continue;
    table[static_cast<size_t>(count++)] = ResolvedAssignment{item.CCNumber, parameter};
  }
  while (resolvedBusy_.test_and_set(std::memory_order_acquire)) {
    // The processing thread holds it only for one pass over the table.
  }
  resolved_ = table;
  resolvedCount_ = count;
  resolvedBusy_.clear(std::memory_order_release);
  anyResolved_.store(count > 0, std::memory_order_release);
}

void TVSTPluginBase::ApplyAssignments(int Number, int Value) {
  // Never waits: while the user-interface thread swaps the table, this message skips it.
  // Without assignments it is not even taken.
  if (!anyResolved_.load(std::memory_order_acquire)) return;
  if (resolvedBusy_.test_and_set(std::memory_order_acquire)) return;
  for (int i = 0; i < resolvedCount_; ++i) {
    const ResolvedAssignment& assignment = resolved_[static_cast<size_t>(i)];
    if (assignment.CCNumber != Number) continue;
    const vst::ParameterInfo& info = ParameterProperty(assignment.Parameter);
    const double minimum = info.minimum;
    const double maximum = info.maximum;
    const double value = minimum + (std::fabs(minimum) + std::fabs(maximum)) * Value / 127.0;
    SetParameterAutomated(assignment.Parameter, static_cast<float>(value));
  }
  resolvedBusy_.clear(std::memory_order_release);
}

void TVSTPluginBase::ControllerArrived(int Number, int Value) {
  if (LearnMode.load() == 1) {
    // The learn is taken (mode 1 -> 0) before the number is handed over, so a mode the
    // window set in between is never overwritten. The assignment itself is made on the
    // user-interface thread at the next idle.
    uint8_t learning = 1;
    if (learnParameterSet_.load() && LearnMode.compare_exchange_strong(learning, 0)) {
      learnedNumber_.store(Number);
      EditorUpdateRequested.store(true);
    }
    return;
  }
  ApplyAssignments(Number, Value);
}

void TVSTPluginBase::FinishPendingLearn() {
  const int32_t number = learnedNumber_.exchange(-1);
  if (number < 0 || learnParameter_.empty()) return;
  const std::string parameter = learnParameter_;
  CCAssignments->SetAssignment(parameter, number);
  PublishCCAssignments();
  NotifyHostOfChange();
  if (editor_) editor_->ShowInfo(parameter + " = CC# " + IntToStrSign(number, false));
  SetLearnMode(0);
}

// ---- Audio, editor and vendor requests ----

void TVSTPluginBase::VSTModuleEditIdle() {
  FinishPendingLearn();
  if (!editor_) return;
  if (presetNameChanged_) {
    presetNameChanged_ = false;
    editor_->PresetNameChanged();
  }
  editor_->UpdateDisplay();
}

void TVSTPluginBase::VSTModuleEditGetSize(int16_t& Width, int16_t& Height) {
  // Before the window exists, its designed size: hosts size their window before opening ours.
  int width = EditorDesignedWidth;
  int height = EditorDesignedHeight;
  if (editor_) editor_->GetSize(width, height);
  else if (width <= 0 || height <= 0 || !EditorFormClass) return;
  Width = static_cast<int16_t>(LimitInt(width, 0, 32767));
  Height = static_cast<int16_t>(LimitInt(height, 0, 32767));
}

vst::VstIntPtr TVSTPluginBase::VSTModuleVendorSpecific(int32_t Index, vst::VstIntPtr Value,
                                                       void* Ptr, float Opt) {
  if (static_cast<uint32_t>(static_cast<uint64_t>(Value) & 0xFFFFFFFFu) == kWheelNotice && editor_) {
    editor_->FocusControlUnderMouse();
  }
  return 0;
}

float TVSTPluginBase::VSTModuleGetChunkParameter(int32_t Index) {
  return ParameterValues ? ParameterValues->VSTModuleGetChunkParameter(Index) : 0.0f;
}

bool TVSTPluginBase::EditorOpen(void* ParentWindow) {
  ApplySkin();
  if (!EditorFormClass) return false;
  editorThread_ = std::this_thread::get_id();
  presetNameChanged_ = false;  // a new window shows the name as it opens
  editor_ = EditorFormClass(*this, ParentWindow);
  return editor_ != nullptr;
}

void TVSTPluginBase::EditorClose() {
  editor_.reset();
  FinishPendingLearn();
}

void TVSTPluginBase::EditorPump() {
  if (editor_) editor_->Pump();
}
