// The editor's life as hosts drive it: opening, idling, closing at awkward moments, and
// the messages that waited for a window.
#include "EditorFixture.h"

#include "frame/zrInputDlg.h"
#include "platform/gui/App.h"
#include "platform/gui/Style.h"

namespace editor_test {
namespace {

TEST_F(EditorFixture, RectIsTheDesignedSizeBeforeAndAfterOpening) {
  for (bool open : {true, false}) {
    if (!open) Close();
    vst::ERect* rect = nullptr;
    ASSERT_EQ(host.Dispatch(vst::effEditGetRect, 0, 0, &rect), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->right - rect->left, 662);
    EXPECT_EQ(rect->bottom - rect->top, 256);
  }
}

TEST_F(EditorFixture, MessagesThatWaitedAreShownOneAfterAnotherWhenTheWindowOpens) {
  Close();
  // Two host chunks that cannot be loaded (a wrong tag, a length past the end), while no
  // window is open.
  uint8_t wrongTag[] = {'x', 'x', 'x', 'x', 1, 0, 0, 0, 0};
  uint8_t truncated[] = {'m', 'm', 's', 't', 90, 0, 0, 0, 'T'};
  host.Dispatch(vst::effSetChunk, 1, sizeof wrongTag, wrongTag);
  host.Dispatch(vst::effSetChunk, 1, sizeof truncated, truncated);
  ASSERT_TRUE(Open());
  ASSERT_NE(Message(), nullptr);
  EXPECT_EQ(Message()->Caption(), "Load Preset");
  const std::string first = Message()->lblMessage->Caption();
  Answer("OK");
  ASSERT_NE(Message(), nullptr);
  EXPECT_NE(Message()->lblMessage->Caption(), first);
  Answer("OK");
  EXPECT_EQ(ui.TopModal(), nullptr);
  EXPECT_TRUE(plugin->Messages.Empty());
}

TEST_F(EditorFixture, AMessageArisingWhileOpenIsShownAtTheNextIdle) {
  uint8_t wrongTag[] = {'x', 'x', 'x', 'x', 1, 0, 0, 0, 0};
  host.Dispatch(vst::effSetChunk, 1, sizeof wrongTag, wrongTag);
  EXPECT_EQ(ui.TopModal(), nullptr);
  Idle();
  ASSERT_NE(Message(), nullptr);
  EXPECT_EQ(Message()->Caption(), "Load Preset");
}

TEST_F(EditorFixture, OpeningSelectsTheStoredSkinAndCarbonForAnyOtherValue) {
  const struct {
    int stored, selected;
  } cases[] = {{1, 1}, {4, 4}, {0, 0}, {2, 2}, {5, 0}, {-1, 0}, {3, 3}, {99, 0}};
  for (const auto& c : cases) {
    Close();
    StyleSetting.SetValue(c.stored);  // also values no menu offers
    ASSERT_TRUE(Open());
    EXPECT_EQ(gui::ActiveStyleIndex(), c.selected) << c.stored;
  }
}

TEST_F(EditorFixture, AStyleThatCannotBeSelectedIsReportedAndTheWindowStillOpens) {
  Close();
  plugin->EditorStyle = [](int) { throw std::runtime_error("Style not found"); };
  ASSERT_TRUE(Open());
  ASSERT_NE(Message(), nullptr);
  EXPECT_EQ(Message()->Caption(), "Load Skin");
  EXPECT_EQ(Message()->lblMessage->Caption(), "Error loading skin.\n\n\"Style not found\"");
}

// Closing the window must be safe whatever is open over it; the state stays.
class CloseWhileOpen : public EditorFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(CloseWhileOpen, ClosesEverythingAndLosesNothingButTheInformationLine) {
  plugin->SetPresetName("Keys");
  plugin->ScaleMap->SetScaleMap(4, 2);
  Editor().ShowInfo("E3 > D3");
  const std::string what = GetParam();
  if (what == "menu") {
    OpenMainMenu();
    ui.ChooseMenuItem("Skin");
  } else if (what == "question") {
    Choose({"Init"});
  } else if (what == "browser") {
    ui.Click(*Editor().btnPresets);
  } else if (what == "prompt") {
    Choose({"Save Preset"});
  }
  ASSERT_TRUE(ui.OpenMenu() != nullptr || ui.TopModal() != nullptr);
  Close();
  EXPECT_EQ(plugin->Editor(), nullptr);
  EXPECT_TRUE(gui::App::Get().Forms().empty());
  EXPECT_EQ(ui.Backend().VisibleWindows().size(), 0u);
  Idle();  // a host may still idle a closed editor

  ASSERT_TRUE(Open());
  EXPECT_EQ(Editor().btnPresets->Caption(), "Keys");
  EXPECT_EQ(plugin->ScaleMap->GetScaleMap(4), 2);
  EXPECT_EQ(Editor().lblInfo->Caption(), "");
}

INSTANTIATE_TEST_SUITE_P(Editor, CloseWhileOpen, ::testing::Values("menu", "question", "browser", "prompt"));

TEST_F(EditorFixture, HostsThatOpenAndCloseQuicklyOrNeverCloseLeaveNothingBehind) {
  for (int i = 0; i < 20; ++i) {
    Close();
    ASSERT_TRUE(Open());
    if (i % 3 == 0) {
      ASSERT_TRUE(Open());  // opened again without a close
    }
    Idle();
  }
  EXPECT_EQ(ui.Backend().VisibleWindows().size(), 1u);
  // Some hosts end the instance with the window still open.
  host.Dispatch(vst::effClose);
  plugin = CreatePluginWithEditor(host);
  EXPECT_TRUE(ui.Backend().VisibleWindows().empty());
}

TEST_F(EditorFixture, FocusFollowsTheMouse) {
  // A prompt over the window supplies an edit; the base window's own rule is tested on the
  // editor: a click on the panel's background (between the keyboard and the scale panel)
  // takes the focus from whatever had it.
  Editor().SetActiveControl(Editor().btnPresets);
  ui.Click(*Editor().panMain, {449, 100});
  EXPECT_EQ(Editor().ActiveControl(), Editor().panMain);
  // A wheel turn over a button leaves the focus where it was.
  ui.Wheel(*Editor().btnPresets, 120);
  EXPECT_EQ(Editor().ActiveControl(), Editor().panMain);
  // The host's wheel notice does the same as a wheel message.
  ui.MouseMoveAt(Editor().panHeading->ClientToScreen({300, 5}));
  host.Dispatch(vst::effVendorSpecific, 0, 0x57686565);
  EXPECT_EQ(Editor().ActiveControl(), Editor().panHeading);
}

TEST_F(EditorFixture, AHighlightTheModuleNoLongerHoldsLetsGoAtTheNextIdle) {
  // A note-on mark that raced the opening of the window arrives without the module holding
  // the note, and no note-off will follow: it must not keep the mouse from previewing.
  host.Block({{0x90, 64, 90, 0}});
  Idle();
  ASSERT_EQ(Editor().HighlightedNotes.Count(), 1);
  Editor().HighlightNoteOn(61);
  plugin->EditorUpdateRequested.store(true);  // as the mark's note-on did
  Idle();
  ASSERT_EQ(Editor().HighlightedNotes.Count(), 1);
  EXPECT_EQ(Editor().HighlightedNotes.GetItem(0).Note, 64);
  EXPECT_FALSE(Editor().MidiKeys->Key(1).Has(TGuiSingleKey::kDown));
  EXPECT_TRUE(Editor().MidiKeys->Key(4).Has(TGuiSingleKey::kDown));
  host.Block({{0x80, 64, 0, 0}});
  Idle();
  EXPECT_TRUE(Editor().HighlightedNotes.Empty());
  EXPECT_FALSE(Editor().MidiKeys->Key(4).Has(TGuiSingleKey::kDown));
}

TEST_F(EditorFixture, AStateTheHostLoadsShowsInTheOpenWindow) {
  TScaleMap& map = *plugin->ScaleMap;
  map.ScaleName = "Dorian";
  map.Tonic = 2;
  map.EasyMode = false;
  void* data = nullptr;
  const auto size = host.Dispatch(vst::effGetChunk, 1, 0, &data);
  ASSERT_GT(size, 0);
  const std::vector<uint8_t> chunk(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
  map.Reset();
  Editor().LoadFromModule();
  ASSERT_EQ(Editor().btnScale->Caption(), "Major");

  host.Dispatch(vst::effSetChunk, 1, static_cast<vst::VstIntPtr>(chunk.size()), const_cast<uint8_t*>(chunk.data()));
  Idle();
  EXPECT_EQ(Editor().btnScale->Caption(), "Dorian");
  EXPECT_EQ(Editor().btnTonic->Caption(), "D");
  EXPECT_FALSE(Editor().chkEasyMode->Checked());
  // An idle without a new state leaves a choice the user has not applied yet alone.
  Editor().btnTonic->SelectedTag = 5;
  Editor().UpdateTonicButton();
  host.Block({{0x90, 60, 90, 0}});
  Idle();
  EXPECT_EQ(Editor().btnTonic->Caption(), "F");
}

// A host's own message loop may hand the window input outside any call into the plug-in:
// the window's input then still waits for a state load that another thread is making.
TEST_F(EditorFixture, TheWindowsInputRunsUnderTheLockOfTheHostsCalls) {
  const auto lock = Editor().LockDispatch();
  EXPECT_EQ(lock.mutex(), &plugin->UserInterfaceLock());
  EXPECT_TRUE(lock.owns_lock());
}

}  // namespace
}  // namespace editor_test
