/*
 * Checks the saved state byte for byte, in both host chunks and preset files. A container is four
 * tag bytes and a little-endian payload length, followed by the payload; the default payload is 91
 * bytes. Helpers build the expected payloads from fixed parts. The tests read chunks from the host
 * with effGetChunk and give them back with effSetChunk, index 1 for a program and 0 for a bank.
 * They expect every bad chunk or file to leave the state as it was, and the plug-in's queued
 * messages to say which failures were reported.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "core/state/StateContainer.h"
#include "platform/os/Os.h"
#include "unit/core/ModaraFixture.h"

namespace testing_support {
namespace {

using Bytes = std::vector<uint8_t>;

// Appears four times in the default payload and twice in the named one, so both layouts share it.
const Bytes kEmptyWide = {0x12, 0, 0, 0, 0};

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// One opening byte, then four bytes per entry with the entry's value in the third (-1 becomes
// 0xFF), then one closing byte: 1 + 12 * 4 + 1 = 50 bytes.
Bytes DefaultEntries() {
  Bytes entries = {0x01};
  for (int v : {0, -1, 2, -1, 4, 5, -1, 7, -1, 9, -1, 11}) {
    entries.insert(entries.end(), {0x01, 0x02, static_cast<uint8_t>(v), 0x00});
  }
  entries.push_back(0x00);
  return entries;
}

// The payload of the default state, byte for byte.
Bytes DefaultPayload() {
  // Lengths add up to 11 + 3 * 5 + 3 + 5 + 4 + 50 + 3 = 91, and the entries list starts at offset
  // 38.
  return Concat({{'T', 'P', 'F', '0', 0x01, 0x06, 0x04, '1', '.', '0', '3'}, kEmptyWide, kEmptyWide,
                 kEmptyWide, {0x00, 0x01, 0x01}, kEmptyWide, {0x02, 0x00, 0x09, 0x00}, DefaultEntries(),
                 {0x00, 0x01, 0x00}});
}

// Produces what the plug-in would accept as a chunk, so tests can alter a payload and wrap it
// again.
Bytes Container(const Bytes& payload) { return state::BuildContainer(payload); }

class StateTest : public ModaraFixture {
 protected:
  // Asks for the program chunk (index 1) and copies it out; a size of zero or less, or a null
  // pointer, gives an empty vector.
  Bytes ProgramChunk() {
    void* data = nullptr;
    const auto size = host.Dispatch(vst::effGetChunk, 1, 0, &data);
    if (size <= 0 || data == nullptr) return {};
    const auto* bytes = static_cast<const uint8_t*>(data);
    return Bytes(bytes, bytes + size);
  }
  // const_cast is needed only because the dispatcher takes a non-const pointer. The return is the
  // dispatcher's result, which the tests expect to be 1 when the chunk is accepted.
  vst::VstIntPtr SetChunk(const Bytes& bytes, int index = 1) {
    return host.Dispatch(vst::effSetChunk, index, static_cast<vst::VstIntPtr>(bytes.size()),
                         const_cast<uint8_t*>(bytes.data()));
  }
  std::vector<TModuleMessage> Messages() { return plugin->Messages.Take(); }
  // Creates the preset folder first, since a fresh instance may not have made it yet.
  void WriteFile(const std::string& path, const Bytes& bytes) {
    ASSERT_TRUE(os::CreateFolders(plugin->PresetFolder));
    ASSERT_TRUE(os::WriteFileAtomic(path, bytes.data(), bytes.size()));
  }
  void ExpectDefaultMap() {
    const int expected[12] = {0, -1, 2, -1, 4, 5, -1, 7, -1, 9, -1, 11};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(plugin->ScaleMap->GetScaleMap(i), expected[i]) << i;
  }
};

// 99 bytes are the 8-byte header plus 91 payload bytes, and header bytes 4..7 hold 91
// little-endian. The chunk read back must be accepted with no message.
TEST_F(StateTest, DefaultStateIsTheKnownNinetyOneBytes) {
  const Bytes chunk = ProgramChunk();
  ASSERT_EQ(chunk.size(), 99u);
  EXPECT_EQ(Bytes(chunk.begin(), chunk.begin() + 8), (Bytes{'m', 'm', 's', 't', 91, 0, 0, 0}));
  EXPECT_EQ(Bytes(chunk.begin() + 8, chunk.end()), DefaultPayload());
  ASSERT_EQ(SetChunk(chunk), 1);
  ExpectDefaultMap();
  EXPECT_TRUE(Messages().empty());
}

// Starts from the default layout, with the preset name after the version bytes, the scale name and
// tonic, an EasyMode byte of 0x08, and one assignment in place of the empty list.
TEST_F(StateTest, NamedStateWithAnAssignmentIsWrittenAsDocumented) {
  plugin->SetPresetName("My Preset");
  plugin->ScaleMap->ScaleName = "Major";
  plugin->ScaleMap->Tonic = 2;
  plugin->ScaleMap->EasyMode = false;
  plugin->CCAssignments->SetAssignment("Volume", 7);
  const Bytes expected = Concat(
      {{'T', 'P', 'F', '0', 0x01, 0x06, 0x04, '1', '.', '0', '3', 0x06, 0x09, 'M', 'y', ' ', 'P', 'r', 'e', 's', 'e', 't'},
       kEmptyWide, kEmptyWide, {0x00, 0x01, 0x01, 0x06, 0x05, 'M', 'a', 'j', 'o', 'r', 0x02, 0x02, 0x08, 0x00},
       DefaultEntries(), {0x00, 0x01, 0x01, 0x06, 0x06, 'V', 'o', 'l', 'u', 'm', 'e', 0x02, 0x07, 0x00, 0x00}});
  const Bytes chunk = ProgramChunk();
  EXPECT_EQ(Bytes(chunk.begin() + 8, chunk.end()), expected);
}

TEST_F(StateTest, ProgramAndBankChunksCarryTheStateToAnotherInstance) {
  for (int index : {1, 0}) {
    // Clear blocks every entry before entry 0 is set, so the other instance must show entry 2 as
    // -1 rather than its default 2.
    plugin->ScaleMap->Clear();
    plugin->ScaleMap->SetScaleMap(0, 2);
    plugin->ScaleMap->ScaleName = "Dorian \xC3\xA9";
    plugin->CCAssignments->SetAssignment("Cutoff", 74);
    void* data = nullptr;
    const auto size = host.Dispatch(vst::effGetChunk, index, 0, &data);
    ASSERT_GT(size, 8);
    const Bytes bytes(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    // Bytes 0..3 hold the container's length, size - 4, little-endian, and the container's tag
    // starts at byte 4.
    if (index == 0) {  // a bank puts the container's length first
      EXPECT_EQ(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | bytes[3] << 24, static_cast<int>(size) - 4);
      EXPECT_EQ(bytes[4], 'm');
    }

    PluginHarness otherHost;
    TVSTPlugin* other = CreateConnectedPlugin(otherHost);
    ASSERT_EQ(otherHost.Dispatch(vst::effSetChunk, index, size, const_cast<uint8_t*>(bytes.data())), 1);
    EXPECT_EQ(other->ScaleMap->GetScaleMap(0), 2);
    EXPECT_EQ(other->ScaleMap->GetScaleMap(2), -1);
    EXPECT_EQ(other->ScaleMap->ScaleName, "Dorian \xC3\xA9");
    ASSERT_EQ(other->CCAssignments->Count(), 1);
    EXPECT_EQ(other->CCAssignments->GetItem(0).CCNumber, 74);
    EXPECT_TRUE(other->Messages.Take().empty());
    otherHost.Dispatch(vst::effClose);
  }
}

// A header with length 0 is refused with no message; a wrong tag, or a length of 92 when only 91
// bytes follow, is refused with one. In each case the entry and the name set just before must
// stay.
TEST_F(StateTest, BadHostChunksLeaveTheStateAsItWas) {
  struct Case {
    const char* name;
    Bytes bytes;
    bool reported;
  };
  Bytes wrongTag = Container(DefaultPayload());
  wrongTag[0] = 'x';
  Bytes tooLong = Container(DefaultPayload());
  tooLong[4] = 92;
  const Case cases[] = {{"EightBytes", {'m', 'm', 's', 't', 0, 0, 0, 0}, false},
                        {"WrongTag", wrongTag, true},
                        {"LengthPastTheEnd", tooLong, true}};
  for (const Case& c : cases) {
    plugin->ScaleMap->SetScaleMap(1, 4);
    plugin->SetPresetName("Keep");
    SetChunk(c.bytes);
    EXPECT_EQ(plugin->ScaleMap->GetScaleMap(1), 4) << c.name;
    EXPECT_EQ(plugin->PresetName, "Keep") << c.name;
    const auto messages = Messages();
    EXPECT_EQ(messages.empty(), !c.reported) << c.name;
  }
}

TEST_F(StateTest, DamagedStreamsReportTheReaderErrorAndLeaveTheStateAsItWas) {
  struct Case {
    const char* name;
    Bytes payload;
    const char* detail;
  };
  const Bytes full = DefaultPayload();
  // Cuts the last two bytes, leaving 89.
  Bytes noAssignments(full.begin(), full.end() - 2);  // ends right after the plug-in section
  Bytes badSignature = full;
  badSignature[3] = '1';
  Bytes badBoolean = full;
  badBoolean[36] = 0x02;  // EasyMode as an integer
  const Case cases[] = {{"EndsAfterPluginSection", noAssignments, "Stream read error"},
                        {"Signature", badSignature, "Invalid stream format"},
                        {"WrongValueKind", badBoolean, "Invalid property value"}};
  // Guards the offset: if the layout moves, this fails instead of silently altering another byte.
  ASSERT_EQ(full[36], 0x09);
  for (const Case& c : cases) {
    plugin->ScaleMap->SetScaleMap(1, 4);
    SetChunk(Container(c.payload));
    const auto messages = Messages();
    ASSERT_EQ(messages.size(), 1u) << c.name;
    EXPECT_EQ(messages[0].Caption, "Load Preset");
    EXPECT_EQ(messages[0].Kind, TMsgDlgType::Warning);
    EXPECT_EQ(messages[0].Text, std::string("Error loading preset.\r\n\r\n\"") + c.detail + "\"") << c.name;
    // Not reset, nor half read: what was there before the chunk came.
    EXPECT_EQ(plugin->ScaleMap->GetScaleMap(1), 4) << c.name;
  }
}

TEST_F(StateTest, EightEntriesLeaveTheRestAtTheirDefaults) {
  Bytes payload = DefaultPayload();
  // Entries are 4 bytes each after the entries list tag; set entry 0..7 to 3, drop 8..11.
  const size_t entriesStart = 38;
  ASSERT_EQ(payload[entriesStart], 0x01);
  for (int i = 0; i < 8; ++i) payload[entriesStart + 1 + 4 * i + 2] = 3;
  payload.erase(payload.begin() + entriesStart + 1 + 32, payload.begin() + entriesStart + 1 + 48);
  SetChunk(Container(payload));
  EXPECT_TRUE(Messages().empty());
  for (int i = 0; i < 8; ++i) EXPECT_EQ(plugin->ScaleMap->GetScaleMap(i), 3) << i;
  EXPECT_EQ(plugin->ScaleMap->GetScaleMap(8), -1);
  EXPECT_EQ(plugin->ScaleMap->GetScaleMap(9), 9);
  EXPECT_EQ(plugin->ScaleMap->GetScaleMap(10), -1);
  EXPECT_EQ(plugin->ScaleMap->GetScaleMap(11), 11);
}

// Two files share one payload. The second has an upper-case extension, so the lookup is checked to
// ignore the extension's case.
TEST_F(StateTest, HostChunkKeepsItsPresetNameOnlyWhenThePresetFileExists) {
  struct Case {
    const char* name;
    bool fileExists;
    const char* expected;
  };
  WriteFile(plugin->PresetFolder + "Bass.quillarkp", Container(DefaultPayload()));
  WriteFile(plugin->PresetFolder + "Keys.QUILLARKP", Container(DefaultPayload()));
  // The file is found as the browser finds it: by its title, ignoring case where no title
  // is equal, whatever the case of its extension.
  for (const Case& c : {Case{"Bass", true, "Bass"}, Case{"bass", true, "bass"}, Case{"Keys", true, "Keys"},
                        Case{"Lead", false, ""}, Case{"../Presets/Bass", false, ""}}) {
    plugin->SetPresetName(c.name);
    const Bytes chunk = ProgramChunk();
    // Changing the name before loading shows that the chunk's name was applied, or cleared to
    // empty.
    plugin->SetPresetName("other");
    SetChunk(chunk);
    EXPECT_EQ(plugin->PresetName, c.expected) << c.name;
  }
}

// A new instance loads init.quillarkp when it exists, takes its map but not its name, and falls
// back to the defaults with one message when the file is damaged.
TEST_F(StateTest, InitPresetIsWhereNewInstancesStart) {
  plugin->ScaleMap->Clear();
  plugin->ScaleMap->SetScaleMap(4, 7);
  plugin->SetPresetName("init");
  Bytes chunk;
  ASSERT_TRUE(plugin->SaveToChunk(chunk, nullptr));
  WriteFile(plugin->PresetFolder + "init.quillarkp", chunk);

  PluginHarness otherHost;
  TVSTPlugin* other = CreateConnectedPlugin(otherHost);
  EXPECT_EQ(other->ScaleMap->GetScaleMap(4), 7);
  EXPECT_EQ(other->ScaleMap->GetScaleMap(0), -1);
  EXPECT_EQ(other->PresetName, "");
  otherHost.Dispatch(vst::effClose);

  // A damaged init preset gives the defaults and a message.
  WriteFile(plugin->PresetFolder + "init.quillarkp", Bytes{'m', 'm', 's', 't', 50, 0, 0, 0, 'T'});
  // That file declares a 50-byte payload but only one byte follows.
  PluginHarness thirdHost;
  TVSTPlugin* third = CreateConnectedPlugin(thirdHost);
  EXPECT_EQ(third->ScaleMap->GetScaleMap(4), 4);
  EXPECT_EQ(third->Messages.Take().size(), 1u);
  thirdHost.Dispatch(vst::effClose);
}

// Each of the three paths (no file, a good file, a refused file) must notify the host exactly
// once; only the refused file also queues a message.
TEST_F(StateTest, InitCommandReloadsTheInitPresetAndTellsTheHost) {
  // Whichever way Init ends, the state is new and the host is told once.
  plugin->ScaleMap->SetScaleMap(0, 5);
  host.automated.clear();
  plugin->LoadInitPreset();  // no init file: the defaults
  ExpectDefaultMap();
  EXPECT_EQ(host.automated.size(), 1u);

  Bytes chunk;
  ASSERT_TRUE(plugin->SaveToChunk(chunk, nullptr));
  WriteFile(plugin->PresetFolder + "init.quillarkp", chunk);
  host.automated.clear();
  plugin->LoadInitPreset();
  EXPECT_EQ(host.automated.size(), 1u);

  WriteFile(plugin->PresetFolder + "init.quillarkp", Bytes{'n', 'o'});  // refused: the defaults
  plugin->ScaleMap->SetScaleMap(0, 5);
  host.automated.clear();
  plugin->LoadInitPreset();
  ExpectDefaultMap();
  EXPECT_EQ(host.automated.size(), 1u);
  EXPECT_FALSE(plugin->Messages.Empty());
}

}  // namespace
}  // namespace testing_support

namespace testing_support {
namespace {

// Saving notifies the host once and writes PresetFolder + name + ".quillarkp". Loading a copy
// takes the preset name from the copy's file name.
TEST_F(StateTest, PresetFilesRoundTripAndTakeTheirNameFromTheFile) {
  plugin->ScaleMap->Clear();
  plugin->ScaleMap->SetScaleMap(7, 2);
  plugin->ScaleMap->ScaleName = "Lydian";
  host.automated.clear();
  ASSERT_TRUE(plugin->SavePresetFile("Lead", nullptr));
  EXPECT_EQ(host.automated.size(), 1u);  // the host learns of the new name
  const std::string path = plugin->PresetFolder + "Lead.quillarkp";
  ASSERT_TRUE(os::FileExists(path));

  // Resetting first means the values checked afterwards can only have come from the file.
  plugin->ResetState();
  // A copy under another name: the name comes from the file, not from inside it.
  const auto bytes = os::ReadFile(path, 1 << 20);
  ASSERT_TRUE(bytes);
  WriteFile(plugin->PresetFolder + "Pad.quillarkp", *bytes);
  ASSERT_TRUE(plugin->LoadPresetFile(plugin->PresetFolder + "Pad.quillarkp", nullptr));
  EXPECT_EQ(plugin->PresetName, "Pad");
  EXPECT_EQ(plugin->ScaleMap->GetScaleMap(7), 2);
  EXPECT_EQ(plugin->ScaleMap->GetScaleMap(0), -1);
  EXPECT_EQ(plugin->ScaleMap->ScaleName, "Lydian");
  EXPECT_TRUE(Messages().empty());

  // Saving again over the file replaces it.
  plugin->ScaleMap->SetScaleMap(7, 9);
  ASSERT_TRUE(plugin->SavePresetFile("Pad", nullptr));
  plugin->ResetState();
  ASSERT_TRUE(plugin->LoadPresetFile(plugin->PresetFolder + "Pad.quillarkp", nullptr));
  EXPECT_EQ(plugin->ScaleMap->GetScaleMap(7), 9);
}

// A missing file and a file with a wrong tag are each reported once under the same caption and
// leave the map unchanged. A save whose name climbs out of the folder returns false.
TEST_F(StateTest, UnreadablePresetFilesAreReportedAndChangeNothing) {
  plugin->ScaleMap->SetScaleMap(1, 4);
  EXPECT_FALSE(plugin->LoadPresetFile(plugin->PresetFolder + "Missing.quillarkp", nullptr));
  WriteFile(plugin->PresetFolder + "Bad.quillarkp", Bytes{'n', 'o', 'p', 'e', 0, 0, 0, 0, 1});
  EXPECT_FALSE(plugin->LoadPresetFile(plugin->PresetFolder + "Bad.quillarkp", nullptr));
  const auto messages = Messages();
  ASSERT_EQ(messages.size(), 2u);
  for (const auto& m : messages) {
    EXPECT_EQ(m.Caption, "Load Preset");
    EXPECT_EQ(m.Text.rfind("Error loading preset from file.\r\n\r\n\"", 0), 0u);
  }
  EXPECT_EQ(plugin->ScaleMap->GetScaleMap(1), 4);
  EXPECT_FALSE(plugin->SavePresetFile("../escape", nullptr));
}

// Every refused name queues one warning naming it, keeps the preset name, and does not notify the
// host. The preset folder is never created, so the name is checked before anything is written.
TEST_F(StateTest, NamesThatCannotBeAPresetFileAreRefusedWithAMessage) {
  plugin->SetPresetName("Lead");
  for (const char* name : {".", "..", "../escape", "a/b", "a\\b"}) {
    SCOPED_TRACE(name);
    host.automated.clear();
    EXPECT_FALSE(plugin->SavePresetFile(name, nullptr));
    const auto messages = Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Caption, "Save Preset");
    EXPECT_EQ(messages[0].Kind, TMsgDlgType::Warning);
    EXPECT_EQ(messages[0].Text, std::string("Error saving preset to file.\r\n\r\n\"Invalid preset name ") + name + "\"");
    EXPECT_EQ(plugin->PresetName, "Lead");
    EXPECT_TRUE(host.automated.empty());
  }
  EXPECT_FALSE(os::FolderExists(plugin->PresetFolder));
}

}  // namespace
}  // namespace testing_support
