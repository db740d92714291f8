// The per-user options kept in Settings.ini: skin and lowest octave. An older registry
// location is read once, moved into the file and deleted.
#include <exception>

#include "common/zrCommon.h"
#include "core/zrMidiCommon.h"
#include "core/zrVSTPluginBaseDM.h"
#include "platform/os/IniFile.h"
#include "platform/os/Os.h"

namespace {
constexpr char kSection[] = "Config";
constexpr char kStyleKey[] = "Style";
constexpr char kLowestOctaveKey[] = "LowestOctave";
constexpr int32_t kDefaultSkin = 0;
constexpr int32_t kDefaultLowestOctave = -2;
}  // namespace

void TVSTPluginBase::LoadSettings() {
  const std::string oldKey = std::string("Software\\Quillark\\") + ProductName();
  if (RegKeyExists(oldKey)) {
    const std::string configKey = oldKey + "\\" + kSection;
    if (os::RegistryKeyExists(configKey)) {
      Skin = os::RegistryReadInteger(configKey, kStyleKey).value_or(kDefaultSkin);
      LowestOctave = os::RegistryReadInteger(configKey, kLowestOctaveKey).value_or(kDefaultLowestOctave);
      SaveSettings();
    } else {
      Skin = 0;
      LowestOctave = 0;
    }
    os::RegistryDeleteKey(oldKey);
  } else {
    os::IniFile file;
    file.Load(SettingsFile);  // missing or unreadable: the defaults
    Skin = file.ReadInteger(kSection, kStyleKey, kDefaultSkin);
    LowestOctave = file.ReadInteger(kSection, kLowestOctaveKey, kDefaultLowestOctave);
    LoadPluginSettings(file);
  }
  Skin = LimitInt(Skin, 0, 4);
  LowestOctave = LimitInt(LowestOctave, -2, 0);
  SetLowestOctaveOffset(static_cast<int8_t>(LowestOctave));
}

void TVSTPluginBase::SaveSettings() {
  std::string failure;
  os::IniFile file;
  if (!os::CreateFolders(DataFolder)) {
    failure = "Cannot create folder " + DataFolder;
  } else if (file.Load(SettingsFile) == os::IniFile::LoadResult::Refused) {
    // Never replace a file we could not read with a copy that lacks its contents.
    failure = "Cannot read file " + SettingsFile;
  } else {
    file.WriteInteger(kSection, kStyleKey, Skin);
    file.WriteInteger(kSection, kLowestOctaveKey, LowestOctave);
    SavePluginSettings(file);
    if (!file.Save(SettingsFile)) failure = "Cannot create file " + SettingsFile;
  }
  if (!failure.empty()) {
    ShowWarning(Editor(), ErrorMessageText("Error saving settings.", failure), "Save Settings");
  }
}

void TVSTPluginBase::ApplySkin() {
  if (!EditorStyle) return;
  try {
    EditorStyle(Skin >= 1 && Skin <= 4 ? Skin : 0);
  } catch (const std::exception& e) {
    ShowWarning(nullptr, ErrorMessageText("Error loading skin.", e.what()), "Load Skin");
  }
}

void TVSTPluginBase::SetSkin(int32_t Index) {
  if (Index == Skin) return;
  Skin = Index;
  SaveSettings();
}

void TVSTPluginBase::SetLowestOctave(int32_t Value) {
  if (Value == LowestOctave) return;
  LowestOctave = Value;
  SetLowestOctaveOffset(static_cast<int8_t>(LowestOctave));
  SaveSettings();
}
