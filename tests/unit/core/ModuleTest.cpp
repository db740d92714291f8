/*
 * Drives the plugin module as a host would, through Dispatch opcodes and Block calls that run a
 * processing block, then reads the plugin's fields, the fake editor's EditorLog or the host's
 * automated list. It covers the default state and data folders, parameter 0, the host-product
 * checks, editor calls, note previews, and controller learning on ParameterModule. Several tests
 * pin the order between processing and editor idles: a block sets flags such as
 * EditorUpdateRequested and HighlightsChanged, and the next effEditIdle consumes them.
 * ParameterValuesTest checks TVSTParameterValues on its own.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <thread>

#include "common/zrCommon.h"
#include "platform/os/Os.h"
#include "unit/core/FakeEditor.h"
#include "unit/core/ModaraFixture.h"
#include "unit/core/ParameterModule.h"
#include "support/VstEventList.h"

namespace testing_support {
namespace {

// This is the vendor-specific value that the dispatcher treats as the wheel notice; kWhee + 1
// below shows that any other value is ignored.
constexpr vst::VstIntPtr kWhee = 0x57686565;

TEST_F(ModaraFixture, CreationEndsInTheDefaultState) {
  for (int i = 0; i < 12; ++i) {
    // The default map passes each natural as itself and blocks pitch classes 1, 3, 6, 8 and 10
    // with -1.
    EXPECT_EQ(plugin->ScaleMap->GetScaleMap(i), (i == 1 || i == 3 || i == 6 || i == 8 || i == 10) ? -1 : i);
  }
  EXPECT_EQ(plugin->PresetName, "");
  EXPECT_EQ(plugin->CCAssignments->Count(), 0);
  EXPECT_EQ(plugin->ParameterValues->Count(), 0);
  EXPECT_EQ(plugin->VersionText, "1.03");
  EXPECT_EQ(plugin->TeachCC, -1);
  EXPECT_EQ(plugin->LearnMode.load(), 0);
}

TEST_F(ModaraFixture, DataFolderIsTheOverrideFolderItself) {
  EXPECT_EQ(plugin->DataFolder, data.Path());
  EXPECT_EQ(plugin->PresetFolder, data.Path() + "Presets" + os::PathSeparator);
  EXPECT_EQ(plugin->SettingsFile, data.Path() + "Settings.ini");
}

TEST_F(ModaraFixture, ParameterReadsZeroAndSettingItChangesNothing) {
  // Parameter 0 always reads 0 and a write to it is dropped. Note 61 is still blocked afterwards,
  // so the write did not touch the map either.
  EXPECT_EQ(host.effect()->getParameter(host.effect(), 0), 0.0f);
  host.effect()->setParameter(host.effect(), 0, 0.75f);
  EXPECT_EQ(host.effect()->getParameter(host.effect(), 0), 0.0f);
  EXPECT_EQ(plugin->ScaleMap->MapNote(61), -1);
  EXPECT_TRUE(host.automated.empty());  // the host's own change is not echoed back
}

TEST_F(ModaraFixture, NotifyHostOfChangeResendsParameterZero) {
  plugin->EditorUpdateRequested.store(false);
  // This reports parameter 0 at value 0 to the host and also sets EditorUpdateRequested, which was
  // cleared first so that the change can be seen.
  plugin->NotifyHostOfChange();
  ASSERT_EQ(host.automated.size(), 1u);
  EXPECT_EQ(host.automated[0].index, 0);
  EXPECT_EQ(host.automated[0].value, 0.0f);
  EXPECT_TRUE(plugin->EditorUpdateRequested.load());
}

TEST_F(ModaraFixture, AnnounceParameterDependsOnTheHost) {
  struct Case {
    const char* product;
    bool sends;
  };
  // An empty product and two exact names suppress the announcement. The lower-case variant still
  // announces, so the comparison is case-sensitive.
  for (const Case& c : {Case{"Live", false}, Case{"Bitwig Studio", false}, Case{"", false},
                        Case{"Reaper", true}, Case{"live", true}}) {
    // Each case needs its own host and plugin, because a plugin keeps the first non-empty product
    // it is given.
    auto second = std::make_unique<PluginHarness>();
    second->productString = c.product;
    TVSTPlugin* other = CreateConnectedPlugin(*second);
    if (c.sends) {
      // No parameter value exists, so reading item 0 fails with the list error.
      try {
        other->AnnounceParameter("modara");
        ADD_FAILURE() << c.product;
      } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "List index out of bounds (0)");
      }
    } else {
      other->AnnounceParameter("modara");
    }
    // No case puts anything in the host's automation list.
    EXPECT_TRUE(second->automated.empty()) << c.product;
    second->Dispatch(vst::effClose);
  }
}

TEST_F(ModaraFixture, HostProductIsAskedAgainUntilItGivesOne) {
  // An empty product counts as unknown and is not stored, so the product is asked for again.
  host.productString = "";
  EXPECT_TRUE(plugin->IsHostUnknown());
  host.productString = "Bitwig Studio";
  EXPECT_TRUE(plugin->IsHostBitwig());
  host.productString = "Live";
  // The first non-empty answer is kept for later queries, so the change to another product is not
  // seen.
  EXPECT_TRUE(plugin->IsHostBitwig());  // the first real answer is kept
}

TEST_F(ModaraFixture, WithoutEditorVendorNoticeAndRectAnswerZero) {
  EXPECT_EQ(host.Dispatch(vst::effVendorSpecific, 0, kWhee), 0);
  // The pointer starts out non-null; only the return value of 0 is checked here.
  vst::ERect* rect = reinterpret_cast<vst::ERect*>(0x1);
  EXPECT_EQ(host.Dispatch(vst::effEditGetRect, 0, 0, &rect), 0);
  EXPECT_EQ(host.Dispatch(vst::effEditOpen, 0, 0, nullptr), 0);  // this build has no window yet
  EXPECT_EQ(host.Dispatch(vst::effEditIdle), 0);
}

// A fixture with FakeEditor installed and the window opened, so dispatcher editor calls reach the
// fake and are counted in log.
class EditorTest : public ModaraFixture {
 protected:
  void SetUp() override {
    ModaraFixture::SetUp();
    UseFakeEditor(*plugin, log);
    ASSERT_EQ(host.Dispatch(vst::effEditOpen), 1);
  }
  EditorLog log;
};

TEST_F(EditorTest, WheelNoticeFocusesTheControlUnderTheMouse) {
  // The index 7 plays no part: kWhee alone triggers one focus call, and the dispatcher still
  // answers 0.
  EXPECT_EQ(host.Dispatch(vst::effVendorSpecific, 7, kWhee), 0);
  EXPECT_EQ(log.focusUnderMouse, 1);
  host.Dispatch(vst::effVendorSpecific, 0, kWhee + 1);
  EXPECT_EQ(log.focusUnderMouse, 1);
}

TEST_F(EditorTest, RectIsTheWindowSize) {
  vst::ERect* rect = nullptr;
  // The rectangle handed back runs from origin 0,0 to 662 by 256.
  ASSERT_EQ(host.Dispatch(vst::effEditGetRect, 0, 0, &rect), 1);
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->top, 0);
  EXPECT_EQ(rect->left, 0);
  EXPECT_EQ(rect->right, 662);
  EXPECT_EQ(rect->bottom, 256);
}

TEST_F(EditorTest, IdleReachesTheModuleOnlyWhenAnUpdateWasRequested) {
  // With no update requested, an idle still pumps once but does not update the display.
  plugin->EditorUpdateRequested.store(false);
  host.Dispatch(vst::effEditIdle);
  EXPECT_EQ(log.pumps, 1);
  EXPECT_EQ(log.updateDisplay, 0);

  // A note-on in a block requests an update, so the next idle shows the display, marks note 64 and
  // adds one info text, which is empty here.
  host.Block({On(0, 64, 100)});
  host.Dispatch(vst::effEditIdle);
  EXPECT_EQ(log.updateDisplay, 1);
  EXPECT_EQ(log.highlighted, std::set<int>{64});
  EXPECT_EQ(log.infos, std::vector<std::string>{""});
  // The idle consumes HighlightsChanged.
  EXPECT_FALSE(plugin->HighlightsChanged.load());

  // Nothing new was set, so the display count stays at 1.
  host.Dispatch(vst::effEditIdle);  // nothing new
  EXPECT_EQ(log.updateDisplay, 1);

  host.Block({Off(0, 64, 0)});
  // The note-off clears the highlight and adds a second info entry.
  host.Dispatch(vst::effEditIdle);
  EXPECT_TRUE(log.highlighted.empty());
  EXPECT_EQ(log.infos.size(), 2u);
}

// The processing thread may run at any moment of an idle. Here a note ends just after the
// editor drained its marks: the idle that is under way misses it, the next one must not.
TEST_F(EditorTest, NoteEndingWhileTheEditorTakesItsHighlightsIsShownAtTheNextIdle) {
  host.Block({On(0, 64, 100)});
  // The hook runs once, inside the first idle's highlight update, and plays the note-off there.
  log.duringNextUpdateHighlights = [&] { host.Block({Off(0, 64, 0)}); };
  host.Dispatch(vst::effEditIdle);
  EXPECT_EQ(log.highlighted, std::set<int>{64});
  EXPECT_EQ(log.infos, std::vector<std::string>{""});

  host.Dispatch(vst::effEditIdle);
  EXPECT_TRUE(log.highlighted.empty());
  EXPECT_EQ(log.infos, (std::vector<std::string>{"", ""}));
  EXPECT_FALSE(plugin->HighlightsChanged.load());
  // Both flags are clear only after the second idle has shown the note-off.
  EXPECT_FALSE(plugin->EditorUpdateRequested.load());
}

TEST_F(EditorTest, BlockedNoteIsHighlightedWithoutNewInfo) {
  // Note 61 is blocked by the default map and sets no HighlightsChanged, yet the idle still
  // highlights the key and adds no info text.
  host.Block({On(0, 61, 100)});
  EXPECT_FALSE(plugin->HighlightsChanged.load());
  host.Dispatch(vst::effEditIdle);
  EXPECT_EQ(log.highlighted, std::set<int>{61});
  EXPECT_TRUE(log.infos.empty());
}

TEST_F(EditorTest, ClosingTheEditorKeepsTheStateAndStopsTheCalls) {
  // After the close the log marks the editor as gone and idle answers 0, while the processing side
  // keeps recording held notes.
  host.Dispatch(vst::effEditClose);
  EXPECT_FALSE(log.alive);
  host.Block({On(0, 60, 100)});
  EXPECT_EQ(host.Dispatch(vst::effEditIdle), 0);
  EXPECT_EQ(plugin->HeldNotes->Count(), 1);
  // A new window starts clean and sees only new notes.
  log.highlighted.clear();
  ASSERT_EQ(host.Dispatch(vst::effEditOpen), 1);
  host.Block({On(0, 62, 100)});
  host.Dispatch(vst::effEditIdle);
  EXPECT_EQ(log.highlighted, std::set<int>{62});
}

TEST_F(EditorTest, PresetNameChangeReachesTheEditorOnlyWhenItChanges) {
  plugin->SetPresetName("Bass");
  plugin->SetPresetName("Bass");
  // The same name set twice notifies the editor once.
  EXPECT_EQ(log.presetNameChanged, 1);
  EXPECT_EQ(plugin->PresetName, "Bass");
}

// A host that sets a state on a thread of its own: the window is told at its next idle, on
// the thread that idles it, once however often the name changed in between.
TEST_F(EditorTest, APresetNameSetOnAnotherThreadReachesTheEditorAtItsNextIdle) {
  std::thread stateThread([&] {
    // effSetChunk holds the module's lock around a load, as every state request does.
    std::lock_guard<std::recursive_mutex> lock(plugin->UserInterfaceLock());
    plugin->SetPresetName("Bass");
    plugin->SetPresetName("Lead");
  });
  stateThread.join();
  // Nothing reaches the editor from the other thread. One idle delivers a single notice for both
  // changes, and the next idle delivers none.
  EXPECT_EQ(log.presetNameChanged, 0);
  host.Dispatch(vst::effEditIdle);
  EXPECT_EQ(log.presetNameChanged, 1);
  host.Dispatch(vst::effEditIdle);
  EXPECT_EQ(log.presetNameChanged, 1);
  EXPECT_EQ(plugin->PresetName, "Lead");
}

TEST_F(ModaraFixture, PreviewNotesGoOutOnChannelOneAtTheNextBlock) {
  plugin->SendNoteOn(61, 100);  // blocked by the map, but previews are not mapped
  plugin->SendNoteOff(61, 0);
  // Previews wait for the next block, go out on status channel 0 in call order, and are not
  // recorded as held notes.
  EXPECT_EQ(host.Block({}), (std::vector<MidiOut>{On(0, 61, 100), Off(0, 61, 0)}));
  EXPECT_EQ(plugin->HeldNotes->Count(), 0);
}

TEST_F(ModaraFixture, PreviewThatFindsTheBlockFullWaitsForTheNextBlock) {
  // kMaxSentPerBlock controllers, queued by effProcessEvents before the block runs, fill that
  // block's output exactly.
  const std::vector<MidiOut> controllers(vst::MidiOutput::kMaxSentPerBlock, MidiOut{0xB2, 7, 1, 0});
  VstEventList full(controllers);
  host.Dispatch(vst::effProcessEvents, 0, 0, full.List());
  // The editor previews a key while this block's output is already full.
  plugin->SendNoteOn(60, 100);
  plugin->SendNoteOff(60, 0);
  // The first block sends only the controllers; the queued previews follow whole in the next
  // block.
  EXPECT_EQ(host.Block({}), controllers);
  EXPECT_EQ(host.Block({}), (std::vector<MidiOut>{On(0, 60, 100), Off(0, 60, 0)}));
}

// A learn fixture on ParameterModule, whose parameter at index 0 is Volume, with the fake editor
// opened so that idles run the learn step.
class LearnTest : public ::testing::Test {
 protected:
  void SetUp() override {
    module = new ParameterModule();
    ASSERT_TRUE(module->Create());
    PluginHarness::ExpectConnection(&host);
    ASSERT_TRUE(module->ConnectHost(&PluginHarness::Callback));
    host.Attach(module->Effect());
    UseFakeEditor(*module, log);
    ASSERT_EQ(host.Dispatch(vst::effEditOpen), 1);
  }
  void TearDown() override { host.Dispatch(vst::effClose); }

  // What the window does when the user clicks a control while learning.
  void PickControl(const std::string& parameter) { module->SetLearnParameter(parameter); }
  // The order of the menu command and the click.
  void StartLearning(const std::string& parameter) {
    module->SetLearnMode(1);
    PickControl(parameter);
  }

  TempDataDir data;
  PluginHarness host;
  ParameterModule* module = nullptr;
  EditorLog log;
};

TEST_F(LearnTest, LearningBindsTheControllerAndPassesTheMessageOn) {
  StartLearning("Volume");
  // The controller message passes through unchanged even while it is being learned.
  EXPECT_EQ(host.Block({{0xB0, 74, 10, 0}}), (std::vector<MidiOut>{{0xB0, 74, 10, 0}}));
  host.automated.clear();
  // The binding is completed by the idle, not by the block.
  host.Dispatch(vst::effEditIdle);
  ASSERT_EQ(module->CCAssignments->Count(), 1);
  EXPECT_EQ(module->CCAssignments->GetItem(0).Name, "Volume");
  EXPECT_EQ(module->CCAssignments->GetItem(0).CCNumber, 74);
  // A finished learn sets LearnMode back to 0 and clears the picked parameter.
  EXPECT_EQ(module->LearnMode.load(), 0);
  EXPECT_EQ(module->LearnParameter(), "");
  ASSERT_FALSE(log.infos.empty());
  EXPECT_EQ(log.infos.front(), "Volume = CC# 74");
  ASSERT_EQ(host.automated.size(), 1u);  // the change notice
  EXPECT_EQ(host.automated[0].index, 0);

  // Learning again moves the same item to the new controller.
  StartLearning("Volume");
  // Status 0xB2 is on another channel; the binding still moves to controller 11, so only the
  // controller number is kept.
  host.Block({{0xB2, 11, 0, 0}});
  host.Dispatch(vst::effEditIdle);
  ASSERT_EQ(module->CCAssignments->Count(), 1);
  EXPECT_EQ(module->CCAssignments->GetItem(0).CCNumber, 11);
}

// A learn step of the window: a menu command (a mode) or a click on a control (a name).
struct LearnStep {
  // A mode of -1 marks a pick step; the values 0, 1 and 2 are passed to SetLearnMode.
  int mode;
  const char* pick;
};
LearnStep Mode(int mode) { return {mode, nullptr}; }
LearnStep Pick(const char* name) { return {-1, name}; }

struct LearnOrder {
  const char* name;
  std::vector<LearnStep> steps;
  // binds tells whether the controller ends up assigned, and modeAfter is the LearnMode expected
  // after the idle.
  bool binds;
  uint8_t modeAfter;
};

// Prints only the case name when gtest reports a failing instance.
void PrintTo(const LearnOrder& order, std::ostream* os) { *os << order.name; }

class LearnOrderTest : public LearnTest, public ::testing::WithParamInterface<LearnOrder> {};

TEST_P(LearnOrderTest, TheNextControllerBindsOnlyAPickedControlInLearnMode) {
  for (const LearnStep& step : GetParam().steps) {
    if (step.pick != nullptr) PickControl(step.pick);
    else module->SetLearnMode(static_cast<uint8_t>(step.mode));
  }
  // The list is cleared first so that the only automation left is the change notice of a binding.
  host.automated.clear();
  // The message itself is passed on in every case.
  EXPECT_EQ(host.Block({{0xB0, 74, 10, 0}}), (std::vector<MidiOut>{{0xB0, 74, 10, 0}}));
  host.Dispatch(vst::effEditIdle);
  EXPECT_EQ(module->LearnMode.load(), GetParam().modeAfter);
  if (GetParam().binds) {
    ASSERT_EQ(module->CCAssignments->Count(), 1);
    EXPECT_EQ(module->CCAssignments->GetItem(0).Name, "Volume");
    EXPECT_EQ(module->CCAssignments->GetItem(0).CCNumber, 74);
    ASSERT_EQ(host.automated.size(), 1u);  // the change notice
    EXPECT_EQ(host.automated[0].index, 0);
    EXPECT_EQ(log.infos, std::vector<std::string>{"Volume = CC# 74"});
  } else {
    EXPECT_EQ(module->CCAssignments->Count(), 0);
    EXPECT_TRUE(host.automated.empty());
    EXPECT_TRUE(log.infos.empty());
  }
}

// Binding needs mode 1 and a non-empty pick when the controller arrives, in either order. Mode 2
// keeps the pick but does not bind and stays 2. Setting mode 0 or an empty pick cancels; the empty
// pick leaves mode 1 waiting.
INSTANTIATE_TEST_SUITE_P(
    Orders, LearnOrderTest,
    ::testing::Values(LearnOrder{"PickAfterLearnStarts", {Mode(1), Pick("Volume")}, true, 0},
                      LearnOrder{"PickBeforeLearnStarts", {Pick("Volume"), Mode(1)}, true, 0},
                      LearnOrder{"LearnFromSetMode", {Mode(2), Mode(1), Pick("Volume")}, true, 0},
                      LearnOrder{"CancelledAfterThePick", {Mode(1), Pick("Volume"), Mode(0)}, false, 0},
                      LearnOrder{"PickWithdrawn", {Mode(1), Pick("Volume"), Pick("")}, false, 1},
                      LearnOrder{"PickInSetMode", {Mode(2), Pick("Volume")}, false, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// The controller arrives while the idle shows the display, after the idle has looked for a
// finished learn: it is bound at the next idle, without any other event.
TEST_F(LearnTest, ControllerArrivingDuringAnIdleIsBoundAtTheNextIdle) {
  StartLearning("Volume");
  // This forces the idle to show the display, so the hook inside it runs.
  module->EditorUpdateRequested.store(true);
  log.duringNextUpdateDisplay = [&] { host.Block({{0xB0, 74, 10, 0}}); };
  host.Dispatch(vst::effEditIdle);
  // The controller came after this idle had checked for a finished learn, so nothing is bound yet.
  EXPECT_EQ(module->CCAssignments->Count(), 0);
  host.automated.clear();

  host.Dispatch(vst::effEditIdle);
  ASSERT_EQ(module->CCAssignments->Count(), 1);
  EXPECT_EQ(module->CCAssignments->GetItem(0).CCNumber, 74);
  // The next idle binds it and sends exactly one change notice.
  EXPECT_EQ(host.automated.size(), 1u);
  EXPECT_EQ(log.infos, std::vector<std::string>{"Volume = CC# 74"});
}

TEST_F(LearnTest, LearningWithoutAPickedControlChangesNothing) {
  module->SetLearnMode(1);
  // Without a pick, mode 1 stays on and the message still passes.
  EXPECT_EQ(host.Block({{0xB0, 74, 10, 0}}).size(), 1u);
  host.Dispatch(vst::effEditIdle);
  EXPECT_EQ(module->CCAssignments->Count(), 0);
  EXPECT_EQ(module->LearnMode.load(), 1);
}

TEST_F(LearnTest, AssignmentsMoveTheirParameterInListOrder) {
  module->CCAssignments->SetAssignment("Volume", 7);
  module->CCAssignments->SetAssignment("Missing", 7);  // no such parameter: skipped
  module->CCAssignments->SetAssignment("Volume", 7);
  module->PublishCCAssignments();
  host.automated.clear();
  // Controller 7 gives one automation for Volume, even with two Volume entries and an unknown
  // name; controller 8 has no assignment.
  EXPECT_EQ(host.Block({{0xB0, 7, 127, 0}, {0xB0, 8, 127, 0}}).size(), 2u);
  ASSERT_EQ(host.automated.size(), 1u);
  EXPECT_EQ(host.automated[0].index, 0);
  // Value 127 maps to 1.0 and value 0 to 0.0.
  EXPECT_FLOAT_EQ(host.automated[0].value, 1.0f);
  host.automated.clear();
  host.Block({{0xB0, 7, 0, 0}});
  ASSERT_EQ(host.automated.size(), 1u);
  EXPECT_FLOAT_EQ(host.automated[0].value, 0.0f);
}

TEST(ParameterValuesTest, ValuesByPositionAndName) {
  // Built with no module, so the values are checked on their own.
  TVSTParameterValues values(nullptr);
  values.Add("Cutoff", 0.25f);
  values.Add("Resonance", 0.75f);
  EXPECT_EQ(values.VSTModuleGetChunkParameter(1), 0.75f);
  // Positions past the end or below 0 read 0 instead of throwing.
  EXPECT_EQ(values.VSTModuleGetChunkParameter(2), 0.0f);
  EXPECT_EQ(values.VSTModuleGetChunkParameter(-1), 0.0f);
  EXPECT_EQ(values.FindByName("Cutoff"), 0);
  try {
    // Name lookup is case-sensitive and throws with the searched name in its message.
    values.FindByName("cutoff");
    ADD_FAILURE();
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "TVSTParameterValues.FindByName - No match: cutoff");
  }
  values.GetItem("Resonance").Value.store(0.1f);
  values.ResetToDefaults();
  EXPECT_EQ(values.GetItem(1).Value.load(), 0.75f);
  // ResetToDefaults restores the added value 0.75, and AsInteger gives 1 for it.
  EXPECT_EQ(values.GetItem(1).AsInteger(), 1);
}

TEST_F(LearnTest, ResetToDefaultReportsOnlyWhenChangedOrForced) {
  TVSTParameterValue& volume = module->ParameterValues->GetItem(0);
  host.automated.clear();
  // ResetToDefault(false) reports nothing when the value is already at its default, while true
  // reports anyway. The default reads 0.5 through the effect.
  volume.ResetToDefault(false);
  EXPECT_TRUE(host.automated.empty());
  volume.ResetToDefault(true);
  EXPECT_EQ(host.automated.size(), 1u);
  EXPECT_EQ(module->Effect()->getParameter(module->Effect(), 0), 0.5f);
}

}  // namespace
}  // namespace testing_support
