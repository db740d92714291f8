// Saving and loading the module's whole state: host chunks, the "init" preset, and the
// container that preset files and chunks share.
#include <exception>

#include "common/zrCommon.h"
#include "core/state/StateContainer.h"
#include "core/state/StateFile.h"
#include "core/state/StateLayout.h"
#include "core/state/ValueReader.h"
#include "core/state/ValueWriter.h"
#include "core/zrVSTPluginBaseDM.h"
#include "platform/os/Os.h"

namespace {

constexpr char kLoadCaption[] = "Load Preset";
constexpr char kLoadSentence[] = "Error loading preset.";
constexpr char kSaveCaption[] = "Save Preset";
constexpr char kSaveFileSentence[] = "Error saving preset to file.";

// Hands what the reader finds straight to the module, so a failed load keeps what came
// before the failure.
class ModuleSinks : public state::HeaderSink, public state::AssignmentSink {
 public:
  explicit ModuleSinks(TVSTPluginBase& module) : module_(module) {}
  void SetPresetName(const std::string& name) override { module_.SetPresetName(name); }
  void ClearAssignments() override { module_.CCAssignments->Clear(); }
  void SetAssignment(const std::string& name, int32_t number) override {
    module_.CCAssignments->SetAssignment(name, number);
  }

 private:
  TVSTPluginBase& module_;
};

}  // namespace

std::string TVSTPluginBase::PresetFilePath(const std::string& Name) const {
  // A name from outside (a chunk, a file) must not lead out of the preset folder.
  if (Name.empty() || CleanFileName(Name) != Name || Name == "." || Name == "..") return "";
  return PresetFolder + Name + kPresetExtension;
}

std::string TVSTPluginBase::FindPresetFile(const std::string& Name) const {
  if (PresetFilePath(Name).empty()) return "";
  std::vector<std::string> files;
  ListFiles(PresetFolder + "*" + kPresetExtension, 0, files);
  const int found = FindFileTitle(files, Name);
  return found < 0 ? "" : PresetFolder + files[static_cast<size_t>(found)];
}

void TVSTPluginBase::ShowWarning(void* Owner, const std::string& Text, const std::string& Caption) {
  Messages.Post(TModuleMessage{Text, Caption, TMsgDlgType::Warning, Owner});
}

bool TVSTPluginBase::SaveToChunk(std::vector<uint8_t>& Chunk, void* Owner) {
  state::ValueWriter writer;
  try {
    writer.WriteSignature();
    state::WriteHeader(writer, VersionText, PresetName);
    writer.WriteListBegin();
    SavePluginState(writer);
    writer.WriteListEnd();
    state::AssignmentList assignments;
    for (int i = 0; i < CCAssignments->Count(); ++i) {
      const TMidiCCItem& item = CCAssignments->GetItem(i);
      assignments.emplace_back(item.Name, item.CCNumber);
    }
    state::WriteAssignments(writer, assignments);
    Chunk = state::BuildContainer(writer.Bytes());
    return true;
  } catch (const std::exception& e) {
    // What was written still goes into the container, as far as it got.
    Chunk = state::BuildContainer(writer.Bytes());
    ShowWarning(Owner, ErrorMessageText("Error saving preset.", e.what()), kSaveCaption);
    return false;
  }
}

bool TVSTPluginBase::LoadFromChunk(const uint8_t* Payload, size_t Size, bool CheckPresetFile,
                                   void* Owner) {
  try {
    ResetState();
    ModuleSinks sinks(*this);
    state::ValueReader reader(Payload, Size);
    reader.ExpectSignature();
    reader.ExpectTag(state::ValueTag::List);
    const std::string version = state::ReadHeader(reader, sinks);
    reader.ExpectTag(state::ValueTag::List);
    LoadPluginState(reader, version);
    reader.ExpectTag(state::ValueTag::EndOfList);
    state::ReadAssignments(reader, sinks);
    PublishCCAssignments();
    if (CheckPresetFile && !PresetName.empty() && FindPresetFile(PresetName).empty()) SetPresetName("");
    return true;
  } catch (const std::exception& e) {
    PublishCCAssignments();
    ShowWarning(Owner, ErrorMessageText(kLoadSentence, e.what()), kLoadCaption);
    return false;
  }
}

bool TVSTPluginBase::SavePresetFile(const std::string& Name, void* Owner) {
  std::string path = PresetFilePath(Name);
  if (!path.empty()) {
    const std::string existing = FindPresetFile(Name);
    if (!existing.empty()) path = existing;
  }
  if (path.empty()) {
    ShowWarning(Owner, ErrorMessageText(kSaveFileSentence, "Invalid preset name " + Name), kSaveCaption);
    return false;
  }
  SetPresetName(Name);
  std::vector<uint8_t> chunk;
  if (!SaveToChunk(chunk, Owner)) return false;
  if (!os::CreateFolders(PresetFolder) || !os::WriteFileAtomic(path, chunk.data(), chunk.size())) {
    ShowWarning(Owner, ErrorMessageText(kSaveFileSentence, "Cannot create file " + path), kSaveCaption);
    return false;
  }
  NotifyHostOfChange();
  return true;
}

bool TVSTPluginBase::LoadPresetFile(const std::string& Path, void* Owner) {
  const state::LoadedContainer file = state::LoadContainerFile(Path);
  if (!file.Ok()) {
    const std::string detail = file.readable ? state::ContainerStatusText(file.status) : "Cannot open file " + Path;
    ShowWarning(Owner, ErrorMessageText("Error loading preset from file.", detail), kLoadCaption);
    ParameterValues->ResetToDefaults();
    NotifyHostOfChange();
    return false;
  }
  LoadFromChunk(file.payload.data(), file.payload.size(), false, Owner);
  SetPresetName(ExtractFileTitle(Path));
  NotifyHostOfChange();
  return true;
}

void TVSTPluginBase::StoreChunk(int32_t Program, bool IsPreset) {
  std::vector<uint8_t>& stream = ProgramChunk(Program);
  SaveToChunk(stream, nullptr);
}

void TVSTPluginBase::LoadChunk(int32_t Program, bool IsPreset) {
  const std::vector<uint8_t>& stream = ProgramChunk(Program);
  const state::ContainerView container = state::ParseProgramChunk(stream.data(), stream.size());
  if (container.status == state::ContainerStatus::Ignored) return;
  ParameterValues->ResetToDefaults();
  if (!container.Ok()) {
    // Refused before anything is read: the state stays as it was.
    ShowWarning(nullptr, ErrorMessageText(kLoadSentence, state::ContainerStatusText(container.status)),
                kLoadCaption);
    return;
  }
  // A host's chunk that fails half-way leaves the state as it was, not half read: what was
  // there is saved first and put back.
  std::vector<uint8_t> previous;
  SaveToChunk(previous, nullptr);
  if (!LoadFromChunk(container.payload, container.payloadSize, true, nullptr)) {
    ParameterValues->ResetToDefaults();
    const state::ContainerView saved = state::ParseProgramChunk(previous.data(), previous.size());
    if (saved.Ok()) LoadFromChunk(saved.payload, saved.payloadSize, false, nullptr);
  }
}

void TVSTPluginBase::LoadInitPreset() {
  ReadInitPreset();
  // Whichever way it went, the state is new. At creation no host is connected yet, so this
  // reaches nobody then; from the menu's Init it marks the host's project changed.
  NotifyHostOfChange();
}

void TVSTPluginBase::ReadInitPreset() {
  const std::string path = PresetFilePath(kInitPresetName);
  if (!FileExistsSafe(path)) {
    ResetState();
    return;
  }
  const state::LoadedContainer file = state::LoadContainerFile(path);
  if (!file.Ok()) {
    const std::string detail = file.readable ? state::ContainerStatusText(file.status) : path;
    ShowWarning(nullptr, ErrorMessageText(kLoadSentence, detail), kLoadCaption);
    ResetState();
    return;
  }
  if (LoadFromChunk(file.payload.data(), file.payload.size(), false, nullptr)) {
    SetPresetName("");
  } else {
    ResetState();
  }
}
