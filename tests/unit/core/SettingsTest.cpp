/*
 * Checks how settings reach and leave the settings file in the test's temporary data folder:
 * loading with clamping, writing only what changed while keeping the rest of the file, several
 * instances sharing one file, and a save that fails with a message. Under Wine only, it also
 * checks that old registry values move into the file once, and stay in the registry when the file
 * cannot be written. Each test closes every plug-in it creates with effClose.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/zrMidiCommon.h"
#include "platform/os/IniFile.h"
#include "platform/os/Os.h"
#include "unit/core/ModaraFixture.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace testing_support {
namespace {

// A file that cannot be read gives an empty string, so a missing file compares like an empty one.
std::string ReadText(const std::string& path) {
  const auto bytes = os::ReadFile(path, 1 << 20);
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// ASSERT_TRUE inside a helper returns only from the helper, so the calling test goes on after a
// failed write.
void WriteText(const std::string& path, const std::string& text) {
  ASSERT_TRUE(os::WriteFileAtomic(path, text.data(), text.size()));
}

class SettingsTest : public ::testing::Test {
 protected:
  TVSTPlugin* Create(PluginHarness& host) { return CreateConnectedPlugin(host); }
  TempDataDir data;
};

// Besides the default values, this checks that creating and closing an instance leaves the data
// folder empty, so no settings file appears until a value changes.
TEST_F(SettingsTest, NoFileGivesDefaultsAndCreationWritesNothing) {
  PluginHarness host;
  TVSTPlugin* plugin = Create(host);
  EXPECT_EQ(plugin->Skin(), 0);
  EXPECT_EQ(plugin->LowestOctave(), -2);
  EXPECT_EQ(LowestOctaveOffset(), -2);
  host.Dispatch(vst::effClose);
  EXPECT_TRUE(std::filesystem::is_empty(data.Path()));
}

TEST_F(SettingsTest, StoredValuesAreClampedOnLoading) {
  struct Case {
    const char* text;
    int skin;
    int lowestOctave;
  };
  // Style above 4 or below 0 is clamped into 0..4 and LowestOctave into -2..0. Section and key
  // names match in any case, CRLF and LF lines both load, and a value that is not a number gives
  // the default.
  for (const Case& c : {Case{"[Config]\r\nStyle=9\r\nLowestOctave=-5\r\n", 4, -2},
                        Case{"[config]\nstyle=-3\nLOWESTOCTAVE=7\n", 0, 0},
                        Case{"[Config]\nStyle=2\nLowestOctave=-1\n", 2, -1},
                        Case{"[Config]\nStyle=abc\n", 0, -2}}) {
    WriteText(data.Path() + "Settings.ini", c.text);
    PluginHarness host;
    TVSTPlugin* plugin = Create(host);
    EXPECT_EQ(plugin->Skin(), c.skin) << c.text;
    EXPECT_EQ(plugin->LowestOctave(), c.lowestOctave) << c.text;
    // The loaded octave also sets the process-wide offset: note 60 is octave 60 / 12 = 5 plus it,
    // e.g. 4 for -1.
    EXPECT_EQ(OctaveNumber(60, false), 5 + c.lowestOctave) << c.text;
    host.Dispatch(vst::effClose);
  }
}

TEST_F(SettingsTest, ChangesAreWrittenAndTheRestOfTheFileIsKept) {
  const std::string path = data.Path() + "Settings.ini";
  WriteText(path, "; mine\n[Other]\nKey=1\n[Config]\nStyle=0\n");
  PluginHarness host;
  TVSTPlugin* plugin = Create(host);
  // Setting a value to what it already is writes nothing, so the file keeps its exact bytes.
  plugin->SetLowestOctave(-2);  // already set: nothing is written
  EXPECT_EQ(ReadText(path), "; mine\n[Other]\nKey=1\n[Config]\nStyle=0\n");
  plugin->SetSkin(1);
  plugin->SetLowestOctave(-1);
  EXPECT_EQ(LowestOctaveOffset(), -1);
  os::IniFile file;
  ASSERT_EQ(file.Load(path), os::IniFile::LoadResult::Loaded);
  EXPECT_EQ(file.ReadInteger("Config", "Style", 99), 1);
  EXPECT_EQ(file.ReadInteger("Config", "LowestOctave", 99), -1);
  EXPECT_EQ(file.ReadInteger("Other", "Key", 99), 1);
  // The leading comment line must still open the file after the rewrite.
  EXPECT_EQ(ReadText(path).rfind("; mine\n", 0), 0u);
  EXPECT_TRUE(plugin->Messages.Take().empty());
  host.Dispatch(vst::effClose);
}

// Each instance reads the file as it is now and writes only the key it changed. Both instances are
// created before the outside text is written, so neither can have loaded it.
TEST_F(SettingsTest, AChangeWritesOnlyItsOwnKeyOverWhatTheFileHoldsNow) {
  constexpr int kAbsent = 99;
  struct Change {
    int instance;  // 0 or 1
    void (TVSTPluginBase::*set)(int32_t);
    int value;
  };
  struct Case {
    const char* name;
    const char* outside;  // written over the file after both instances were created, unless empty
    std::vector<Change> changes;
    int style;
    int lowestOctave;
  };
  const Case cases[] = {
      {"each instance its own key", "",
       {{0, &TVSTPluginBase::SetSkin, 2}, {1, &TVSTPluginBase::SetLowestOctave, -1}}, 2, -1},
      {"a value written outside stays", "[Config]\nStyle=4\n", {{0, &TVSTPluginBase::SetLowestOctave, 0}}, 4, 0},
      {"one key from both instances", "",
       {{0, &TVSTPluginBase::SetLowestOctave, -1}, {1, &TVSTPluginBase::SetLowestOctave, 0}}, kAbsent, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = data.Path() + "Settings.ini";
    // Each case starts with no file, and fresh instances are made inside the loop.
    std::filesystem::remove(path);
    PluginHarness hosts[2];
    TVSTPlugin* plugins[2] = {Create(hosts[0]), Create(hosts[1])};
    if (*c.outside) WriteText(path, c.outside);
    // Calls the chosen setter through a member pointer on the chosen instance.
    for (const Change& change : c.changes) (plugins[change.instance]->*change.set)(change.value);
    os::IniFile file;
    ASSERT_EQ(file.Load(path), os::IniFile::LoadResult::Loaded);
    EXPECT_EQ(file.ReadInteger("Config", "Style", kAbsent), c.style);
    EXPECT_EQ(file.ReadInteger("Config", "LowestOctave", kAbsent), c.lowestOctave);
    for (TVSTPlugin* plugin : plugins) EXPECT_TRUE(plugin->Messages.Empty());
    for (PluginHarness& host : hosts) host.Dispatch(vst::effClose);
  }
}

// The folder path is a regular file, so the save cannot succeed. The new value is kept in memory
// and exactly one message is queued.
TEST_F(SettingsTest, AFailedSaveIsReportedAndTheValuesStay) {
  // The data folder's place is taken by a file, so no folder can be made there.
  TempDataDir blocked;
  const std::string folder = blocked.Path() + "taken";
  WriteText(folder, "x");
  PluginHarness host;
  TVSTPlugin* plugin = Create(host);
  // Both fields are set because the settings path is stored on its own, not derived from the
  // folder on each save.
  plugin->DataFolder = folder + os::PathSeparator;
  plugin->SettingsFile = plugin->DataFolder + "Settings.ini";
  plugin->SetSkin(3);
  EXPECT_EQ(plugin->Skin(), 3);
  const auto messages = plugin->Messages.Take();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].Caption, "Save Settings");
  EXPECT_EQ(messages[0].Text.rfind("Error saving settings.\r\n\r\n\"", 0), 0u);
  host.Dispatch(vst::effClose);
}

#ifdef _WIN32
// Wine exports wine_get_version from its ntdll; native Windows does not, so the lookup returns
// null there.
bool RunningUnderWine() {
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// The first instance reads the registry values, writes them to the file and deletes the key. The
// second instance, with no key left, must get the same values from the file alone.
TEST_F(SettingsTest, OldRegistryValuesMoveIntoTheFileOnce) {
  // Only in Wine's throwaway registry: never rewrite a real user's keys.
  if (!RunningUnderWine()) GTEST_SKIP() << "needs Wine's registry";
  const std::string key = "Software\\Quillark\\Modara";
  ASSERT_TRUE(os::RegistryWriteDword(key + "\\Config", "Style", 3));
  // -1 is stored as the 32-bit pattern 0xFFFFFFFF and must read back as -1.
  ASSERT_TRUE(os::RegistryWriteDword(key + "\\Config", "LowestOctave", static_cast<uint32_t>(-1)));
  {
    PluginHarness host;
    TVSTPlugin* plugin = Create(host);
    EXPECT_EQ(plugin->Skin(), 3);
    EXPECT_EQ(plugin->LowestOctave(), -1);
    host.Dispatch(vst::effClose);
  }
  EXPECT_FALSE(os::RegistryKeyExists(key));
  os::IniFile file;
  ASSERT_EQ(file.Load(data.Path() + "Settings.ini"), os::IniFile::LoadResult::Loaded);
  EXPECT_EQ(file.ReadInteger("Config", "Style", 0), 3);
  EXPECT_EQ(file.ReadInteger("Config", "LowestOctave", 0), -1);
  PluginHarness host;
  TVSTPlugin* second = Create(host);
  EXPECT_EQ(second->Skin(), 3);
  EXPECT_EQ(second->LowestOctave(), -1);
  host.Dispatch(vst::effClose);
}

// The data folder is redirected through the environment variable to a path below a regular file,
// so the move cannot write. Under those conditions the registry values must survive, to be moved
// by a later instance.
TEST_F(SettingsTest, TheOldKeyStaysWhenTheFileCannotBeWritten) {
  if (!RunningUnderWine()) GTEST_SKIP() << "needs Wine's registry";
  const std::string key = "Software\\Quillark\\Modara";
  ASSERT_TRUE(os::RegistryWriteDword(key + "\\Config", "Style", 2));
  ASSERT_TRUE(os::RegistryWriteDword(key + "\\Config", "LowestOctave", static_cast<uint32_t>(-1)));
  // A regular file where a folder above the data folder should be: nothing can be made there.
  WriteText(data.Path() + "taken", "x");
  const std::string blocked = data.Path() + "taken\\Modara\\";
  ASSERT_TRUE(SetEnvironmentVariableA("MODARA_DATA_DIR", blocked.c_str()));
  {
    PluginHarness host;
    TVSTPlugin* plugin = Create(host);
    EXPECT_EQ(plugin->DataFolder, blocked);
    // This session still uses the old values, and says the file could not be written.
    EXPECT_EQ(plugin->Skin(), 2);
    EXPECT_EQ(plugin->LowestOctave(), -1);
    const auto messages = plugin->Messages.Take();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Caption, "Save Settings");
    host.Dispatch(vst::effClose);
  }
  // Restores the redirect to the usable temporary folder before the second instance is created.
  SetEnvironmentVariableA("MODARA_DATA_DIR", data.Path().c_str());
  // The values are not lost: the next instance, with a usable folder, moves them.
  EXPECT_EQ(os::RegistryReadInteger(key + "\\Config", "Style"), 2);
  EXPECT_EQ(os::RegistryReadInteger(key + "\\Config", "LowestOctave"), -1);
  {
    PluginHarness host;
    TVSTPlugin* plugin = Create(host);
    EXPECT_EQ(plugin->Skin(), 2);
    EXPECT_TRUE(plugin->Messages.Empty());
    host.Dispatch(vst::effClose);
  }
  EXPECT_FALSE(os::RegistryKeyExists(key));
  // Deletes the key in case a failed expectation above left it in place.
  os::RegistryDeleteKey(key);
}
#endif

}  // namespace
}  // namespace testing_support
