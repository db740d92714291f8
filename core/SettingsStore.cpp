// The per-user options kept in Settings.ini: skin and lowest octave, one value of each per
// process. An older registry location is read once, moved into the file and deleted.
#include <exception>

#include "common/zrCommon.h"
#include "core/SharedSettings.h"
#include "core/zrVSTPluginBaseDM.h"
#include "platform/os/IniFile.h"
#include "platform/os/Os.h"

void TVSTPluginBase::LoadSettings() {
  const std::string oldKey = std::string("Software\\Quillark\\") + ProductName();
  if (RegKeyExists(oldKey)) {
    const std::string configKey = oldKey + "\\" + kSettingsSection;
    bool moved = true;
    if (os::RegistryKeyExists(configKey)) {
      for (TSharedSetting* setting : kSharedSettings)
        setting->SetValue(os::RegistryReadInteger(configKey, setting->Key).value_or(setting->Default));
      moved = SaveSettings();
    }
    // The old values are deleted only once the file holds them, never lost on the way.
    if (moved) os::RegistryDeleteKey(oldKey);
  } else {
    os::IniFile file;
    file.Load(SettingsFile);  // missing or unreadable: the defaults
    for (TSharedSetting* setting : kSharedSettings)
      setting->SetValue(file.ReadInteger(kSettingsSection, setting->Key, setting->Default));
    LoadPluginSettings(file);
  }
  for (TSharedSetting* setting : kSharedSettings) setting->SetValue(setting->Limit(setting->Value()));
}

bool TVSTPluginBase::UpdateSettingsFile(const std::function<void(os::IniFile&)>& Change) {
  std::string failure;
  os::IniFile file;
  if (!os::CreateFolders(DataFolder)) {
    failure = "Cannot create folder " + DataFolder;
  } else if (file.Load(SettingsFile) == os::IniFile::LoadResult::Refused) {
    // Never replace a file we could not read with a copy that lacks its contents.
    failure = "Cannot read file " + SettingsFile;
  } else {
    Change(file);
    if (!file.Save(SettingsFile)) failure = "Cannot create file " + SettingsFile;
  }
  if (failure.empty()) return true;
  ShowWarning(Editor(), ErrorMessageText("Error saving settings.", failure), "Save Settings");
  return false;
}

bool TVSTPluginBase::SaveSettings() {
  return UpdateSettingsFile([this](os::IniFile& file) {
    for (const TSharedSetting* setting : kSharedSettings)
      file.WriteInteger(kSettingsSection, setting->Key, setting->Value());
    SavePluginSettings(file);
  });
}

void TVSTPluginBase::ChangeSetting(TSharedSetting& Setting, int32_t Value) {
  if (Value == Setting.Value()) return;
  Setting.SetValue(Value);
  UpdateSettingsFile([&Setting, Value](os::IniFile& file) { file.WriteInteger(kSettingsSection, Setting.Key, Value); });
}

void TVSTPluginBase::ApplySkin() {
  if (!EditorStyle) return;
  const int32_t skin = Skin();
  try {
    EditorStyle(skin >= 1 && skin <= 4 ? skin : 0);
  } catch (const std::exception& e) {
    ShowWarning(nullptr, ErrorMessageText("Error loading skin.", e.what()), "Load Skin");
  }
}
