// Host chunks and preset files. The bytes go through the three container readers and a
// reference reader of the payload, and then into a real plug-in the three ways outside
// bytes reach it: as a program chunk and as a bank chunk through effSetChunk, and as a
// preset file through the menu's load. Whatever the bytes:
// - nothing crashes, and the only failure texts are the reader's own;
// - a refused container, and a host chunk whose payload fails part way, leave the plug-in's
//   state exactly as it was;
// - otherwise what the plug-in holds afterwards is what the reference reader read, within
//   the plug-in's own limits (a tonic outside 0..11 is C, an entry outside -1..11 blocked),
//   as far as the bytes went when a preset file failed part way;
// - the state a load leaves, even part way, saves, loads and saves again to the same bytes,
//   as a program chunk and as a bank chunk.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "core/state/StateContainer.h"
#include "fuzz/FuzzPlugin.h"
#include "unit/state/ReferenceState.h"

namespace {

using fuzz_support::Check;
using Bytes = std::vector<uint8_t>;

constexpr char kLoadSentence[] = "Error loading preset.";
constexpr char kLoadFileSentence[] = "Error loading preset from file.";
constexpr char kPresetTitle[] = "fuzz-input";

bool IsReaderText(const std::string& text) {
  return text == "Invalid stream format" || text == "Invalid property value" || text == "Stream read error";
}

// The container readers alone: a payload they find lies inside the bytes they were given.
void CheckView(const state::ContainerView& view, const uint8_t* data, size_t size) {
  if (!view.Ok()) return;
  Check(view.payload >= data && view.payloadSize <= size &&
        static_cast<size_t>(view.payload - data) <= size - view.payloadSize);
}

// The reference state, unclamped, through the writer and the readers again.
void CheckReferenceRoundTrip(const state_test::ReferenceState& loaded) {
  const Bytes container = state::BuildContainer(state_test::SaveReference(loaded));
  const state::ContainerView again = state::ParseProgramChunk(container.data(), container.size());
  Check(again.Ok());
  state_test::ReferenceState reloaded;
  Check(state_test::LoadReference(again.payload, again.payloadSize, reloaded).empty());
  Check(reloaded == loaded);
}

// Everything a load can change, as a plug-in holds it.
struct PluginState {
  std::string presetName;
  std::string scaleName;
  int32_t tonic = 0;
  bool easyMode = false;
  std::array<int32_t, 12> entries{};
  std::vector<std::pair<std::string, int32_t>> assignments;
  float parameter = 0.0f;

  bool operator==(const PluginState& o) const {
    return presetName == o.presetName && scaleName == o.scaleName && tonic == o.tonic &&
           easyMode == o.easyMode && entries == o.entries && assignments == o.assignments &&
           parameter == o.parameter;
  }
};

PluginState StateOf(TVSTPlugin& plugin) {
  PluginState s;
  s.presetName = plugin.PresetName;
  s.scaleName = plugin.ScaleMap->ScaleName;
  s.tonic = plugin.ScaleMap->Tonic;
  s.easyMode = plugin.ScaleMap->EasyMode;
  for (int i = 0; i < 12; ++i) s.entries[static_cast<size_t>(i)] = plugin.ScaleMap->GetScaleMap(i);
  for (int i = 0; i < plugin.CCAssignments->Count(); ++i) {
    const TMidiCCItem& item = plugin.CCAssignments->GetItem(i);
    s.assignments.emplace_back(item.Name, item.CCNumber);
  }
  s.parameter = plugin.Effect()->getParameter(plugin.Effect(), 0);
  return s;
}

// What the plug-in should hold after reading what the reference reader read.
PluginState Expected(const state_test::ReferenceState& ref) {
  PluginState s;
  s.presetName = ref.presetName;
  s.scaleName = ref.scaleName;
  s.tonic = ref.tonic >= 0 && ref.tonic <= 11 ? ref.tonic : 0;
  s.easyMode = ref.easyMode;
  for (size_t i = 0; i < 12; ++i) s.entries[i] = ref.entries[i] >= -1 && ref.entries[i] <= 11 ? ref.entries[i] : -1;
  s.assignments.assign(ref.assignments.begin(), ref.assignments.end());
  return s;
}

// A state unlike the defaults, so that a load that changes anything shows.
void SetPriorState(TVSTPlugin& plugin) {
  plugin.SetPresetName("Before");
  plugin.ScaleMap->ScaleName = "Prior";
  plugin.ScaleMap->Tonic = 7;
  plugin.ScaleMap->EasyMode = false;
  for (int i = 0; i < 12; ++i) plugin.ScaleMap->SetScaleMap(i, 11 - i);
  plugin.CCAssignments->Clear();
  plugin.CCAssignments->SetAssignment("modara", 64);
  plugin.PublishCCAssignments();
  Check(plugin.Messages.Take().empty());
}

class Fixture {
 public:
  Fixture() : plugin_(fuzz_support::CreatePlugin(&fuzz_support::QuietHost)) {}
  ~Fixture() { Dispatch(vst::effClose); }

  TVSTPlugin& plugin() { return *plugin_; }

  vst::VstIntPtr Dispatch(int32_t opcode, int32_t index = 0, vst::VstIntPtr value = 0, void* ptr = nullptr) {
    return plugin_->Effect()->dispatcher(plugin_->Effect(), opcode, index, value, ptr, 0.0f);
  }
  vst::VstIntPtr SetChunk(bool program, const uint8_t* data, size_t size) {
    return Dispatch(vst::effSetChunk, program ? 1 : 0, static_cast<vst::VstIntPtr>(size),
                    const_cast<uint8_t*>(data));
  }
  Bytes GetChunk(bool program) {
    void* data = nullptr;
    const vst::VstIntPtr size = Dispatch(vst::effGetChunk, program ? 1 : 0, 0, &data);
    Check(size > 0 && data != nullptr);
    const auto* bytes = static_cast<const uint8_t*>(data);
    return Bytes(bytes, bytes + size);
  }

  // The messages the plug-in posted since the last call: `count` of them, each the load
  // failure of `sentence` with `detail`.
  void ExpectMessages(size_t count, const std::string& sentence, const std::string& detail) {
    const std::vector<TModuleMessage> messages = plugin_->Messages.Take();
    Check(messages.size() == count);
    for (const TModuleMessage& m : messages) {
      Check(m.Caption == "Load Preset" && m.Kind == TMsgDlgType::Warning && m.Owner == nullptr);
      Check(IsReaderText(detail) && m.Text == ErrorMessageText(sentence, detail));
    }
  }

 private:
  TVSTPlugin* plugin_;
};

// A program chunk as effSetChunk hands it to the plug-in (`loads` times, for a bank).
// True when the container was taken and its payload read.
bool CheckHostLoad(Fixture& f, const PluginState& prior, const uint8_t* data, size_t size, size_t loads) {
  const state::ContainerView view = state::ParseProgramChunk(data, size);
  if (view.status == state::ContainerStatus::Ignored) {
    Check(StateOf(f.plugin()) == prior);
    f.ExpectMessages(0, "", "");
    return false;
  }
  if (!view.Ok()) {
    Check(StateOf(f.plugin()) == prior);
    f.ExpectMessages(loads, kLoadSentence, state::ContainerStatusText(view.status));
    return false;
  }
  state_test::ReferenceState ref;
  const std::string error = state_test::LoadReference(view.payload, view.payloadSize, ref);
  if (error.empty()) CheckReferenceRoundTrip(ref);
  PluginState expected = error.empty() ? Expected(ref) : prior;
  // No preset files exist in the preset folder, so a loaded name never names one.
  if (error.empty()) expected.presetName = "";
  Check(StateOf(f.plugin()) == expected);
  f.ExpectMessages(error.empty() ? 0 : loads, kLoadSentence, error);
  return true;
}

bool ProgramChunk(Fixture& f, const uint8_t* data, size_t size) {
  SetPriorState(f.plugin());
  const PluginState prior = StateOf(f.plugin());
  Check(f.SetChunk(true, data, size) == (size > 0 ? 1 : 0));
  return CheckHostLoad(f, prior, data, size, 1);
}

bool BankChunk(Fixture& f, const uint8_t* data, size_t size) {
  SetPriorState(f.plugin());
  const PluginState prior = StateOf(f.plugin());
  const vst::VstIntPtr answer = f.SetChunk(false, data, size);
  const size_t length = size >= 4 ? (data[0] | data[1] << 8 | data[2] << 16 | uint32_t{data[3]} << 24) : 0;
  if (size < 4 || length > size - 4) {
    // A bank that does not hold its program whole is refused before anything is read.
    Check(answer == 0 && StateOf(f.plugin()) == prior);
    f.ExpectMessages(0, "", "");
    return false;
  }
  Check(answer == 1);
  // The program is loaded, then loaded again as the current program.
  return CheckHostLoad(f, prior, data + 4, length, 2);
}

bool PresetFile(Fixture& f, const uint8_t* data, size_t size) {
  const std::string path = fuzz_support::DataFolder() + kPresetTitle + kPresetExtension;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  Check(file != nullptr && (size == 0 || std::fwrite(data, 1, size, file) == size) && std::fclose(file) == 0);

  SetPriorState(f.plugin());
  const PluginState prior = StateOf(f.plugin());
  const bool loaded = f.plugin().LoadPresetFile(path, nullptr);
  const state::ContainerView view = state::ParseContainer(data, size);
  Check(loaded == view.Ok());
  if (!view.Ok()) {
    Check(StateOf(f.plugin()) == prior);
    f.ExpectMessages(1, kLoadFileSentence, state::ContainerStatusText(view.status));
    return false;
  }
  state_test::ReferenceState ref;
  const std::string error = state_test::LoadReference(view.payload, view.payloadSize, ref);
  PluginState expected = Expected(ref);
  expected.presetName = kPresetTitle;  // the file's name, whatever the file holds
  Check(StateOf(f.plugin()) == expected);
  f.ExpectMessages(error.empty() ? 0 : 1, kLoadSentence, error);
  return true;
}

// Saves the state a load left, loads it back and saves again.
void CheckRoundTrip(Fixture& f) {
  PluginState before = StateOf(f.plugin());
  const bool named = !before.presetName.empty();
  const Bytes first = f.GetChunk(true);
  Check(f.SetChunk(true, first.data(), first.size()) == 1);
  // A host chunk keeps its preset name only while the preset file exists; none does here.
  before.presetName = "";
  Check(StateOf(f.plugin()) == before);
  const Bytes second = f.GetChunk(true);
  if (!named) Check(second == first);
  Check(f.SetChunk(true, second.data(), second.size()) == 1);
  Check(f.GetChunk(true) == second);

  const Bytes bank = f.GetChunk(false);
  Check(bank == state::BuildBankChunk(second));
  Check(f.SetChunk(false, bank.data(), bank.size()) == 1);
  Check(StateOf(f.plugin()) == before && f.GetChunk(false) == bank);
  f.ExpectMessages(0, "", "");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CheckView(state::ParseProgramChunk(data, size), data, size);
  CheckView(state::ParseBankChunk(data, size), data, size);
  CheckView(state::ParseContainer(data, size), data, size);

  static Fixture f;
  // A refused load leaves the prior state, which has nothing new to save.
  if (ProgramChunk(f, data, size)) CheckRoundTrip(f);
  if (BankChunk(f, data, size)) CheckRoundTrip(f);
  if (PresetFile(f, data, size)) CheckRoundTrip(f);
  return 0;
}
