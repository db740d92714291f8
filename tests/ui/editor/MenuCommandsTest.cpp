// The main menu of the editor window, driven like a person: every command with its
// questions, messages and files.
#include <cstdio>

#include "EditorFixture.h"

#include "controls/zrCommonUI.h"
#include "core/zrMidiCommon.h"
#include "frame/zrInputDlg.h"
#include "platform/gui/Style.h"
#include "platform/os/IniFile.h"
#include "platform/os/Os.h"

namespace editor_test {
namespace {

using gui::ModalResult;

TEST_F(EditorFixture, HeadingShowsTheProductAndThisWindowsMenu) {
  EXPECT_EQ(Editor().lblName->Caption(), "Modara");
  EXPECT_EQ(Editor().Width(), 662);
  EXPECT_EQ(Editor().Height(), 256);
  // The bounds fill the window but for a rim: 3 + 656 + 3 = 662 across, and 45 + 208 = 253, which
  // leaves 3 of the 256 rows below the panel.
  EXPECT_EQ(Editor().panMain->BoundsRect(), gui::Rect::XYWH(3, 45, 656, 208));
  OpenMainMenu();
  // Separators around hidden items collapse; no guide, so no guide item.
  EXPECT_EQ(ShownItems(), (std::vector<std::string>{"Init", "-", "Load Preset", "Save Preset", "-",
                                                    "Lowest Octave", "Skin", "-", "About"}));
}

// A long name is cut to the longest leading part that fits the button, and an empty name shows "-"
// just as no name does.
TEST_F(EditorFixture, PresetsButtonShowsTheNameCutToFit) {
  TzrSpTBXSpeedButton& button = *Editor().btnPresets;
  EXPECT_EQ(button.Caption(), "-");
  plugin->SetPresetName("Bass");
  EXPECT_EQ(button.Caption(), "Bass");
  // Eighty wide letters are far wider than the button, so the caption must be cut.
  const std::string longName(80, 'W');
  plugin->SetPresetName(longName);
  const std::string shown = button.Caption();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(longName.compare(0, shown.size(), shown), 0);  // cut from the right, no ellipsis
  // The room is the button's width less 8 pixels, and the cut is measured against it.
  const int room = button.Width() - 8;
  EXPECT_LE(GetTextWidth(button.GetFont(), shown), room);
  // Together with the check above, this pins the cut to the longest prefix: one more letter would
  // already overflow the room.
  EXPECT_GT(GetTextWidth(button.GetFont(), shown + "W"), room);
  plugin->SetPresetName("");
  EXPECT_EQ(button.Caption(), "-");
}

// Init asks first; No changes nothing, and Yes loads the preset saved under the name "init" and
// detaches the current name.
TEST_F(EditorFixture, InitAsksAndRestoresTheInitPreset) {
  // Store map entry 0 as 5 in a preset named "init" so the restore can be recognised, then move
  // the state away to 9 under another name.
  plugin->ScaleMap->SetScaleMap(0, 5);
  SavePresetAs("init");
  plugin->ScaleMap->SetScaleMap(0, 9);
  plugin->SetPresetName("Lead");

  Choose({"Init"});
  ASSERT_NE(Message(), nullptr);
  EXPECT_EQ(Message()->Caption(), "Init");
  EXPECT_EQ(Message()->lblMessage->Caption(), "Initialize preset?");
  Answer("No");
  EXPECT_EQ(plugin->ScaleMap->GetScaleMap(0), 9);

  // Notices are counted from here on, so only those sent by the confirmed Init are seen.
  const size_t notices = host.automated.size();
  Choose({"Init"});
  Answer("Yes");
  EXPECT_EQ(plugin->ScaleMap->GetScaleMap(0), 5);
  EXPECT_EQ(Editor().btnPresets->Caption(), "-");
  EXPECT_GT(host.automated.size(), notices);  // the host learns of the change
}

// SaveAs drives the Save Preset prompt as a person does, checking that it proposes the current
// preset name before replacing it.
class SavePresetTest : public EditorFixture {
 protected:
  // Save Preset with the name typed over the proposed one.
  void SaveAs(const std::string& typed) {
    Choose({"Save Preset"});
    auto* prompt = dynamic_cast<TfrmInputDlg*>(ui.TopModal());
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->Caption(), "Save Preset");
    EXPECT_EQ(prompt->txtValue->Text(), plugin->PresetName);
    // Ctrl+A then Delete empties the field, so the typed text replaces the proposed name instead
    // of being added to it.
    ui.Key(gui::LetterKey('A'), gui::ssCtrl);
    ui.Key(gui::Key::Delete);
    ui.Type(typed);
    ui.Click(*prompt->btnOK);
  }
};

// "  My:Lead/1?  " is trimmed to "My:Lead/1?", and each of ':', '/' and '?' becomes '_', giving
// "My_Lead_1_" for the file, the name and the button.
TEST_F(SavePresetTest, WritesTheFileUnderTheCleanedName) {
  plugin->ScaleMap->SetScaleMap(3, 7);
  SaveAs("  My:Lead/1?  ");
  // No window is left open, so neither a question nor an error was raised.
  EXPECT_EQ(ui.TopModal(), nullptr);
  EXPECT_TRUE(os::FileExists(PresetPath("My_Lead_1_")));
  EXPECT_EQ(plugin->PresetName, "My_Lead_1_");
  EXPECT_EQ(Editor().btnPresets->Caption(), "My_Lead_1_");
}

// A name of blanks trims to nothing: the preset name is cleared and the preset folder is not even
// created.
TEST_F(SavePresetTest, BlankNameDetachesThePresetAndWritesNothing) {
  plugin->SetPresetName("Lead");
  SaveAs("   ");
  EXPECT_EQ(plugin->PresetName, "");
  EXPECT_EQ(Editor().btnPresets->Caption(), "-");
  EXPECT_FALSE(os::FolderExists(plugin->PresetFolder));
}

// No leaves the file's bytes and the current name alone; Yes rewrites the file and takes its name.
TEST_F(SavePresetTest, OverwriteQuestionDecides) {
  plugin->ScaleMap->SetScaleMap(0, 4);
  SavePresetAs("Pad");
  // The file's text before the question is kept so that both answers can be told apart by
  // comparing contents.
  const std::string before = ReadText(PresetPath("Pad"));
  plugin->ScaleMap->SetScaleMap(0, 6);
  plugin->SetPresetName("Lead");

  SaveAs("Pad");
  ASSERT_NE(Message(), nullptr);
  EXPECT_EQ(Message()->Caption(), "Preset Exists");
  EXPECT_EQ(Message()->lblMessage->Caption(), "Overwrite existing preset?");
  Answer("No");
  EXPECT_EQ(ReadText(PresetPath("Pad")), before);
  EXPECT_EQ(plugin->PresetName, "Lead");

  SaveAs("Pad");
  Answer("Yes");
  EXPECT_NE(ReadText(PresetPath("Pad")), before);
  EXPECT_EQ(plugin->PresetName, "Pad");
}

// The question finds the file as the browser does, whatever the case of its name and
// extension, and Yes overwrites that file rather than adding a second one beside it.
TEST_F(SavePresetTest, OverwriteQuestionFindsTheFileWhateverItsCase) {
  SavePresetAs("Pad");
  // The file is renamed so that its extension is in upper case, and a lookup that minds case would
  // no longer find it by the name the save builds.
  const std::string real = plugin->PresetFolder + "Pad.QUILLARKP";
  ASSERT_EQ(std::rename(PresetPath("Pad").c_str(), real.c_str()), 0);
  const std::string before = ReadText(real);
  plugin->ScaleMap->SetScaleMap(0, 6);

  // "pad" differs from the file's "Pad" in case only.
  SaveAs("pad");
  ASSERT_NE(Message(), nullptr);
  EXPECT_EQ(Message()->Caption(), "Preset Exists");
  Answer("Yes");
  const auto files = os::ListFolder(plugin->PresetFolder, "*");
  ASSERT_TRUE(files.has_value());
  // Exactly one file remains, so Yes wrote over the renamed file instead of creating a second one.
  ASSERT_EQ(files->size(), 1u);
  EXPECT_NE(ReadText(plugin->PresetFolder + files->front().name), before);
  // The preset takes the name as it was typed, not as the file on disk spells it.
  EXPECT_EQ(plugin->PresetName, "pad");
}

TEST_F(SavePresetTest, NameThatCannotBeAFileIsReported) {
  SaveAs("..");
  ASSERT_NE(Message(), nullptr);
  EXPECT_EQ(Message()->Caption(), "Save Preset");
  // rfind with position 0 only matches at the start, so this checks the message's opening words
  // and lets any detail follow.
  EXPECT_EQ(Message()->lblMessage->Caption().rfind("Error saving preset to file.", 0), 0u);
}

// Each typed form is trimmed to "." or ".." and refused with a warning that names it, and the
// name, the button and the folder stay as they were.
TEST_F(SavePresetTest, DotNamesAreRefusedWithTheSaveErrorAndChangeNothing) {
  struct Case {
    const char* typed;
    const char* name;  // what is left after trimming and cleaning
  };
  // Blanks and tabs around the dots show that trimming happens before the check, e.g. "\t.. "
  // becomes "..".
  for (const Case& c : {Case{".", "."}, Case{"..", ".."}, Case{"  .  ", "."}, Case{"\t.. ", ".."}}) {
    SCOPED_TRACE(c.typed);
    // Each pass starts again from "Lead", so a pass that wrongly renamed the preset can't hide
    // behind an earlier one.
    plugin->SetPresetName("Lead");
    SaveAs(c.typed);
    ASSERT_NE(Message(), nullptr);
    EXPECT_EQ(Message()->Caption(), "Save Preset");
    EXPECT_EQ(Message()->MessageKind(), TMsgDlgType::Warning);
    EXPECT_EQ(Message()->lblMessage->Caption(),
              std::string("Error saving preset to file.\n\n\"Invalid preset name ") + c.name + "\"");
    Answer("OK");
    EXPECT_EQ(ui.TopModal(), nullptr);
    EXPECT_EQ(plugin->PresetName, "Lead");
    EXPECT_EQ(Editor().btnPresets->Caption(), "Lead");
    EXPECT_FALSE(os::FolderExists(plugin->PresetFolder));
  }
}

// Every command that changes the state tells the host, so that a host that marks its project
// changed only then still asks to save it; what the host loads itself is not echoed back.
enum class StateCommand {
  InitWithoutFile,
  InitFromFile,
  LoadPreset,
  LoadRefusedFile,
  DeleteCurrentPreset,
  CancelBrowser,
  SavePreset,
  SaveUnderBlankName,
  // The host saving and restoring the plug-in's own chunk, which must not be reported back as a
  // change.
  HostChunk,
};
struct NoticeCase {
  const char* name;
  StateCommand command;
  bool tellsHost;
};
// Lets gtest print a case by its name instead of by its raw bytes.
void PrintTo(const NoticeCase& c, std::ostream* os) { *os << c.name; }

// Only cancelling the browser and the host's chunk round trip are expected to send no notice.
const NoticeCase kNoticeCases[] = {
    {"InitWithoutFile", StateCommand::InitWithoutFile, true},
    {"InitFromFile", StateCommand::InitFromFile, true},
    {"LoadPreset", StateCommand::LoadPreset, true},
    {"LoadRefusedFile", StateCommand::LoadRefusedFile, true},
    {"DeleteCurrentPreset", StateCommand::DeleteCurrentPreset, true},
    {"CancelBrowser", StateCommand::CancelBrowser, false},
    {"SavePreset", StateCommand::SavePreset, true},
    {"SaveUnderBlankName", StateCommand::SaveUnderBlankName, true},
    {"HostChunk", StateCommand::HostChunk, false},
};

class HostNotice : public EditorFixture, public ::testing::WithParamInterface<NoticeCase> {
 protected:
  // Each case starts with preset "Keys" on disk holding 5 for entry 0, while the live state holds
  // 9 under the same name, so loading or deleting that preset has something to act on.
  void SetUp() override {
    EditorFixture::SetUp();
    plugin->ScaleMap->SetScaleMap(0, 5);
    SavePresetAs("Keys");
    plugin->ScaleMap->SetScaleMap(0, 9);
    plugin->SetPresetName("Keys");
  }
  // The same prompt handling as SaveAs, without the checks on what the prompt proposes.
  void Typed(const std::string& text) {
    Choose({"Save Preset"});
    auto* prompt = dynamic_cast<TfrmInputDlg*>(ui.TopModal());
    ASSERT_NE(prompt, nullptr);
    ui.Key(gui::LetterKey('A'), gui::ssCtrl);
    ui.Key(gui::Key::Delete);
    ui.Type(text);
    ui.Click(*prompt->btnOK);
  }
  void Run(StateCommand command) {
    switch (command) {
      // InitFromFile first saves an "init" preset, then falls through to the same Init steps used
      // when no such file exists.
      case StateCommand::InitFromFile:
        SavePresetAs("init");
        [[fallthrough]];
      case StateCommand::InitWithoutFile:
        Choose({"Init"});
        Answer("Yes");
        break;
      case StateCommand::LoadPreset:
        // OK is clicked on whatever item the browser selected when it opened.
        Choose({"Load Preset"});
        ASSERT_NE(Browser(), nullptr);
        ui.Click(*Browser()->btnOK);
        break;
      case StateCommand::LoadRefusedFile:
        // 12 is the length of "not a preset", text that the load refuses, so the OK below answers
        // its error message.
        ASSERT_TRUE(os::WriteFileAtomic(PresetPath("Broken"), "not a preset", 12));
        Choose({"Load Preset"});
        ASSERT_NE(Browser(), nullptr);
        Browser()->lstPresets->SetItemIndex(0);
        ui.Click(*Browser()->btnOK);
        Answer("OK");
        break;
      case StateCommand::DeleteCurrentPreset: {
        Choose({"Load Preset"});
        TfrmPresets* browser = Browser();
        ASSERT_NE(browser, nullptr);
        // The right click lands 5 pixels inside the selected item, so the context menu acts on
        // that item.
        const gui::Rect item = browser->lstPresets->ItemRect(browser->lstPresets->ItemIndex());
        ui.RightClick(*browser->lstPresets, {item.left + 5, item.top + 5});
        ASSERT_TRUE(ui.ChooseMenuItem("Delete"));
        Answer("Yes");
        ui.Click(*browser->btnCancel);
        // Deleting the preset in use detaches its name.
        EXPECT_EQ(plugin->PresetName, "");
        break;
      }
      case StateCommand::CancelBrowser:
        Choose({"Load Preset"});
        ASSERT_NE(Browser(), nullptr);
        ui.Click(*Browser()->btnCancel);
        break;
      case StateCommand::SavePreset:
        Typed("Lead");
        EXPECT_TRUE(os::FileExists(PresetPath("Lead")));
        break;
      case StateCommand::SaveUnderBlankName:
        Typed("  ");
        EXPECT_EQ(plugin->PresetName, "");
        break;
      case StateCommand::HostChunk: {
        void* data = nullptr;
        // effGetChunk with index 1 returns the chunk's size and points data at its bytes.
        const auto size = host.Dispatch(vst::effGetChunk, 1, 0, &data);
        ASSERT_GT(size, 0);
        // The bytes are copied first, so effSetChunk reads from a buffer the test owns rather than
        // from the one the plug-in returned.
        std::vector<uint8_t> chunk(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
        host.Dispatch(vst::effSetChunk, 1, size, chunk.data());
        // Idle lets the editor catch up on the loaded state before the notices are counted.
        Idle();
        break;
      }
    }
  }
};

// Whether a notice came is compared with the table, and every notice sent carries parameter index
// 0.
TEST_P(HostNotice, StateCommandsTellTheHost) {
  const size_t before = host.automated.size();
  Run(GetParam().command);
  EXPECT_EQ(ui.TopModal(), nullptr);
  EXPECT_EQ(host.automated.size() > before, GetParam().tellsHost);
  for (size_t i = before; i < host.automated.size(); ++i) EXPECT_EQ(host.automated[i].index, 0);
}

// The generator names each test after its case, e.g. StateCommandsTellTheHost/LoadPreset.
INSTANTIATE_TEST_SUITE_P(Editor, HostNotice, ::testing::ValuesIn(kNoticeCases),
                         [](const ::testing::TestParamInfo<NoticeCase>& info) { return info.param.name; });

TEST_F(EditorFixture, LowestOctaveIsCheckedStoredAndWrittenOnlyWhenChanged) {
  OpenMainMenu();
  ASSERT_TRUE(ui.ChooseMenuItem("Lowest Octave"));
  // -2 is checked before anything is chosen.
  EXPECT_TRUE(Editor().ddmMain_LowestOctave_min2->checked);
  EXPECT_FALSE(Editor().ddmMain_LowestOctave_0->checked);
  // Choosing the value already set leaves the settings file unwritten, so it still does not exist.
  ASSERT_TRUE(ui.ChooseMenuItem("-2"));  // already set: nothing is written
  EXPECT_FALSE(os::FileExists(plugin->SettingsFile));

  Choose({"Lowest Octave", "-1"});
  EXPECT_EQ(plugin->LowestOctave(), -1);
  // The setting is stored as LowestOctave=-1 in the settings file.
  EXPECT_NE(ReadText(plugin->SettingsFile).find("LowestOctave=-1"), std::string::npos);
  OpenMainMenu();
  EXPECT_TRUE(Editor().ddmMain_LowestOctave_min1->checked);
  EXPECT_FALSE(Editor().ddmMain_LowestOctave_min2->checked);
}

TEST_F(EditorFixture, SkinIsStoredAndAppliedWhenTheWindowOpensAgain) {
  // Carbon is the skin already in effect (style index 0), so choosing it raises no message.
  Choose({"Skin", "Carbon"});  // the skin already active: no message
  EXPECT_EQ(ui.TopModal(), nullptr);

  Choose({"Skin", "Luna"});
  ASSERT_NE(Message(), nullptr);
  EXPECT_EQ(Message()->Caption(), "Change Skin");
  EXPECT_EQ(Message()->lblMessage->Caption(),
            "Please close and re-open the plugin window for skin changes to take effect.");
  EXPECT_EQ(Message()->MessageKind(), TMsgDlgType::Information);
  Answer("OK");
  // Choosing Luna stores style 3 at once, but the open window keeps style 0 until it is opened
  // again.
  EXPECT_EQ(plugin->Skin(), 3);
  EXPECT_NE(ReadText(plugin->SettingsFile).find("Style=3"), std::string::npos);
  EXPECT_EQ(gui::ActiveStyleIndex(), 0);  // this window keeps its look

  OpenMainMenu();
  ASSERT_TRUE(ui.ChooseMenuItem("Skin"));
  gui::MenuItem* luna = Editor().ddmMain_Skin->FindByCaption("Luna");
  ASSERT_NE(luna, nullptr);
  EXPECT_TRUE(luna->checked);
  EXPECT_FALSE(Editor().ddmMain_Skin->FindByCaption("Carbon")->checked);
  // One Escape closes the Skin submenu and the second closes the main menu.
  ui.Key(gui::Key::Escape);
  ui.Key(gui::Key::Escape);

  Close();
  ASSERT_TRUE(Open());
  EXPECT_EQ(gui::ActiveStyleIndex(), 3);
}

// Each setting is one value for the whole process: what another instance set, this window's
// menu checks, compares with and uses.
struct SharedSettingCase {
  const char* name;
  const char* submenu;
  // The member through which the other instance changes the setting.
  void (TVSTPluginBase::*set)(int32_t);
  int (*used)();  // what this window uses of the setting once it opens again
  int otherValue;
  const char* otherCaption;  // its item in the submenu
  const char* ownCaption;    // the item then chosen in this window
  // The key under "Config" in the settings file that holds the setting.
  const char* key;
  // What the file must hold once ownCaption has been chosen in this window.
  int ownValue;
};
void PrintTo(const SharedSettingCase& c, std::ostream* os) { *os << c.name; }

// The other instance sets Lowest Octave to -1 and Skin to 3 (Luna); this window then picks -2 and
// Carbon (0), which differ from those values.
const SharedSettingCase kSharedSettingCases[] = {
    {"LowestOctave", "Lowest Octave", &TVSTPluginBase::SetLowestOctave, [] { return OctaveNumber(0, false); }, -1,
     "-1", "-2", "LowestOctave", -2},
    {"Skin", "Skin", &TVSTPluginBase::SetSkin, [] { return gui::ActiveStyleIndex(); }, 3, "Luna", "Carbon", "Style",
     0},
};

class SharedSetting : public EditorFixture, public ::testing::WithParamInterface<SharedSettingCase> {
 protected:
  // Collects the captions of the checked items in one submenu, then presses Escape while any menu
  // is open, so every call starts with the menus closed.
  std::vector<std::string> CheckedIn(const char* submenu) {
    std::vector<std::string> checked;
    OpenMainMenu();
    EXPECT_TRUE(ui.ChooseMenuItem(submenu));
    // If the submenu is not found, the list stays empty and the caller's comparison fails.
    gui::MenuItem* level = Editor().ddmMenu->Items().FindByCaption(submenu);
    if (level)
      for (const auto& item : level->Items())
        if (item->checked) checked.push_back(item->caption);
    while (ui.OpenMenu()) ui.Key(gui::Key::Escape);
    return checked;
  }
};

TEST_P(SharedSetting, AnotherInstancesChangeIsCheckedComparedAndUsedHere) {
  const SharedSettingCase& c = GetParam();
  // A second plug-in instance with a host of its own stands in for another instance in the same
  // process.
  PluginHarness otherHost;
  TVSTPlugin* other = CreatePluginWithEditor(otherHost);
  (other->*c.set)(c.otherValue);

  // The window is reopened so that it takes up what the other instance set.
  Close();
  ASSERT_TRUE(Open());
  EXPECT_EQ(c.used(), c.otherValue);
  EXPECT_EQ(CheckedIn(c.submenu), std::vector<std::string>{c.otherCaption});

  Choose({c.submenu, c.ownCaption});
  // Only the skin raises a message, the note about reopening the window.
  if (Message()) Answer("OK");  // the skin's note about re-opening
  os::IniFile file;
  ASSERT_EQ(file.Load(plugin->SettingsFile), os::IniFile::LoadResult::Loaded);
  // 99 is not a value of either setting, so a missing key can't pass as stored.
  EXPECT_EQ(file.ReadInteger("Config", c.key, 99), c.ownValue);
  EXPECT_EQ(CheckedIn(c.submenu), std::vector<std::string>{c.ownCaption});
  Close();
  ASSERT_TRUE(Open());
  EXPECT_EQ(c.used(), c.ownValue);
  // The other instance is closed here so that it does not outlive the test.
  otherHost.Dispatch(vst::effClose);
}

INSTANTIATE_TEST_SUITE_P(Editor, SharedSetting, ::testing::ValuesIn(kSharedSettingCases),
                         [](const ::testing::TestParamInfo<SharedSettingCase>& info) { return info.param.name; });

TEST_F(EditorFixture, UserGuideItemFollowsTheFile) {
  // The window is closed so that the next Open looks for the guide again with the new module path.
  Close();
  // Beside the plug-in file only.
  const std::string pluginFolder = data.Path() + "plugin" + os::PathSeparator;
  ASSERT_TRUE(os::CreateFolders(pluginFolder));
  ui.Backend().SetModulePath(pluginFolder + "Modara.so");
  const std::string guide = "Modara User Guide.pdf";
  // Four bytes, "%PDF", are enough for the file to exist.
  ASSERT_TRUE(os::WriteFileAtomic(pluginFolder + guide, "%PDF", 4));
  ASSERT_TRUE(Open());
  EXPECT_EQ(Editor().UserGuidePath(), pluginFolder + guide);
  OpenMainMenu();
  EXPECT_TRUE(Editor().ddmMenu_OpenUserGuide->visible);
  ui.Key(gui::Key::Escape);

  // The data folder's copy comes first.
  Close();
  // With a copy in the data folder as well, that copy is chosen over the one beside the module.
  ASSERT_TRUE(os::WriteFileAtomic(plugin->DataFolder + guide, "%PDF", 4));
  ASSERT_TRUE(Open());
  EXPECT_EQ(Editor().UserGuidePath(), plugin->DataFolder + guide);

  // Visible only while the file exists.
  ASSERT_TRUE(os::DeleteFile(plugin->DataFolder + guide));
  // Visibility is checked again when the menu opens, and the item hides even though the copy
  // beside the module still exists, because only the path chosen at opening is checked.
  OpenMainMenu();
  EXPECT_FALSE(Editor().ddmMenu_OpenUserGuide->visible);
}

TEST_F(EditorFixture, AboutNamesTheProductAndVersion) {
  Choose({"About"});
  ASSERT_NE(Message(), nullptr);
  EXPECT_EQ(Message()->Caption(), "About");
  EXPECT_EQ(Message()->MessageKind(), TMsgDlgType::Information);
  const std::string text = Message()->lblMessage->Caption();
  // Only the start is compared, since the build date that follows varies.
  EXPECT_EQ(text.rfind("Modara\nVersion 1.03\nBuild date ", 0), 0u) << text;  // shown one line each
  Answer("OK");
  EXPECT_EQ(ui.TopModal(), nullptr);
}

TEST_F(EditorFixture, InformationLineClearsAfterThreeSecondsUnlessLearning) {
  Editor().ShowInfo("C3 > D3");
  EXPECT_EQ(Editor().lblInfo->Caption(), "C3 > D3");
  // Still shown at 2900 ms and cleared by 3100 ms, so the timeout falls between the two.
  ui.Advance(2900);
  EXPECT_EQ(Editor().lblInfo->Caption(), "C3 > D3");
  ui.Advance(200);
  EXPECT_EQ(Editor().lblInfo->Caption(), "");

  // While learn mode is on, the line stays for 10 seconds and beyond.
  plugin->SetLearnMode(1);
  Editor().ShowInfo("MIDI Learn: Click control");
  ui.Advance(10000);
  EXPECT_EQ(Editor().lblInfo->Caption(), "MIDI Learn: Click control");
  plugin->SetLearnMode(0);
  // Once learning ends, the normal timeout applies again.
  ui.Advance(3100);
  EXPECT_EQ(Editor().lblInfo->Caption(), "");
}

}  // namespace
}  // namespace editor_test
