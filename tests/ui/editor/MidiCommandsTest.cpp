// The frame's MIDI controller commands and parameter-control operations, through a small
// window of a module with three parameters that shows the commands this plug-in's own
// window hides.
#include <gtest/gtest.h>

#include "controls/zrNumericEdit.h"
#include "core/zrVSTPluginBaseDM.h"
#include "frame/zrEditorWindow.h"
#include "frame/zrInputDlgNumeric.h"
#include "frame/zrMessageDlg.h"
#include "frame/zrVSTEditorMenu.h"
#include "platform/gui/CheckBox.h"
#include "platform/gui/MenuWindow.h"
#include "platform/gui/headless/HeadlessSession.h"
#include "support/PluginHarness.h"
#include "support/TempDataDir.h"

namespace editor_test {
namespace {

using testing_support::PluginHarness;

// The order Volume, Hold, Alpha gives them parameter indexes 0, 1 and 2, which the notices report.
vst::ModuleIdentity ThreeParameters() {
  vst::ModuleIdentity id;
  id.effectName = id.productName = "Tester";
  id.numOutputs = 2;
  id.programNames = {"Default"};
  for (const char* name : {"Volume", "Hold", "Alpha"}) {
    vst::ParameterInfo info;
    info.name = name;
    info.maximum = 10.0f;
    id.parameters.push_back(info);
  }
  return id;
}

class TestModule : public TVSTPluginBase {
 public:
  TestModule() : TVSTPluginBase(ThreeParameters()) {}
  // Starting values: Volume 5, Hold 0 and Alpha 0.
  void AfterCreate() override {
    ParameterValues->Add("Volume", 5.0f);
    ParameterValues->Add("Hold", 0.0f);
    ParameterValues->Add("Alpha", 0.0f);
  }
  // A value of 4 for Hold displays as "Hold 4"; the button's caption comes from this.
  std::string GetParameterDisplay(const std::string& Name, int Value) override {
    return Name + " " + std::to_string(Value);
  }
};

// A window with one control of each kind the frame knows, wired the way a derived window
// wires them, and with every controller command in its menu.
class TestWindow : public TfrmVSTEditorMenu {
 public:
  explicit TestWindow(TVSTPluginBase& owner) : TfrmVSTEditorMenu(owner) {
    btnHold = new TzrSpTBXSpeedButton(panMain);
    btnHold->SetBounds(20, 20, 120, 26);
    btnHold->SetCaption("Hold 0");
    // ControlMouseDown decides whether the click goes on to OnClick; a cleared cont keeps
    // holdClicks unchanged, and the lambda it gets is what puts the caption back to "Hold 0" after
    // a reset.
    btnHold->OnBeforeMouseDown = [this](gui::Control&, gui::MouseButton, gui::ShiftState shift, int, int, bool& cont) {
      cont = ControlMouseDown("Hold", [this] { btnHold->SetCaption("Hold 0"); }, shift);
    };
    btnHold->OnClick = [this](gui::Control&) { ++holdClicks; };
    txtVolume = new TzrNumericEdit(panMain);
    txtVolume->SetBounds(20, 60, 120, 23);
    // Each edit of the field is passed to the frame as a float value for Volume.
    txtVolume->OnChange = [this](gui::Control& c) { ControlValueChanged("Volume", c, float(txtVolume->Value())); };
    chkAlpha = new gui::CheckBox(panMain);
    chkAlpha->SetBounds(20, 100, 120, 20);
    chkAlpha->SetCaption("Alpha");
    // A checked box gives 1 and an unchecked one gives 0.
    chkAlpha->OnChange = [this](gui::Control& c) { ControlValueChanged("Alpha", c, chkAlpha->Checked() ? 1.f : 0.f); };
    // Called after the controls exist, so the frame finishes setting up with them in place.
    FinishCreate();
  }
  // The number that Teach reports as sending (CC#74).
  int GetTeachCCNumber() override { return 74; }

  TzrSpTBXSpeedButton* btnHold;
  TzrNumericEdit* txtVolume;
  gui::CheckBox* chkAlpha;
  // Counts only the clicks that reach OnClick.
  int holdClicks = 0;

 protected:
  // The Teach item is shown after the base popup has run, so the base's choice of visibility is
  // overridden.
  void ddmMenuPopup() override {
    TfrmVSTEditorMenu::ddmMenuPopup();
    ddmMenu_TeachCC->visible = true;
  }
};

class MidiCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    module = new TestModule();
    // The editor the host opens is a TestWindow inside the frame's editor window.
    module->EditorFormClass = [](TVSTPluginBase& m, void* parent) {
      return TEditorWindow::Open(m, parent, [](TVSTPluginBase& owner) { return new TestWindow(owner); });
    };
    ASSERT_TRUE(module->Create());
    // The harness is told to expect this connection before the module connects to its callback.
    PluginHarness::ExpectConnection(&host);
    ASSERT_TRUE(module->ConnectHost(&PluginHarness::Callback));
    host.Attach(module->Effect());
    // effEditOpen returns 1 once the window has opened in the headless session's host window.
    ASSERT_EQ(host.Dispatch(vst::effEditOpen, 0, 0, ui.HostWindow()), 1);
  }
  void TearDown() override { host.Dispatch(vst::effClose); }

  // Reaches the TestWindow through the module's editor window; only valid while the editor is
  // open.
  TestWindow& Window() { return static_cast<TestWindow&>(static_cast<TEditorWindow*>(module->Editor())->Form()); }
  // Opens the menu from the window's menu button and follows the captions in order, e.g. {"MIDI CC
  // Remove", "CC# 7 - Volume"}.
  void Choose(std::initializer_list<const char*> path) {
    ui.Click(*Window().btnMenu);
    ASSERT_NE(ui.OpenMenu(), nullptr);
    for (const char* caption : path) ASSERT_TRUE(ui.ChooseMenuItem(caption)) << caption;
  }
  std::vector<std::string> RemoveItems() {
    std::vector<std::string> captions;
    for (const auto& item : Window().ddmMenu_MidiCCRemove->Items()) captions.push_back(item->caption);
    return captions;
  }
  std::string Info() { return Window().lblInfo->Caption(); }
  // Reads the module's stored value of a parameter, not what a control shows.
  float Value(const std::string& name) { return module->ParameterValues->GetItem(name).Value.load(); }

  // Members are destroyed in reverse order, so the temporary data folder outlives the session and
  // the host.
  testing_support::TempDataDir data;
  gui::HeadlessSession ui;
  PluginHarness host;
  TestModule* module = nullptr;
};

TEST_F(MidiCommandsTest, RemoveListsByNumberThenNameAndRemovesTheChosenOne) {
  ui.Click(*Window().btnMenu);
  // With no assignments, the Remove submenu is disabled.
  EXPECT_FALSE(Window().ddmMenu_MidiCCRemove->enabled);
  ui.Key(gui::Key::Escape);

  module->CCAssignments->SetAssignment("Volume", 7);
  module->CCAssignments->SetAssignment("Hold", 64);
  module->CCAssignments->SetAssignment("Alpha", 7);
  ui.Click(*Window().btnMenu);
  EXPECT_TRUE(Window().ddmMenu_MidiCCRemove->enabled);
  // Entries sort by number and then by name: both 7s come before 64, and Alpha comes before
  // Volume.
  EXPECT_EQ(RemoveItems(), (std::vector<std::string>{"CC# 7 - Alpha", "CC# 7 - Volume", "CC# 64 - Hold"}));
  ui.Key(gui::Key::Escape);

  const size_t notices = host.automated.size();
  Choose({"MIDI CC Remove", "CC# 7 - Volume"});
  EXPECT_EQ(module->CCAssignments->IndexOfName("Volume"), -1);
  // Only the chosen pair goes; Alpha keeps CC 7 and Hold keeps CC 64.
  EXPECT_EQ(module->CCAssignments->Count(), 2);
  EXPECT_GT(host.automated.size(), notices);
}

TEST_F(MidiCommandsTest, LearnTogglesAndBindsTheNextControllerToTheClickedControl) {
  Choose({"MIDI CC Learn"});
  EXPECT_EQ(Info(), "MIDI Learn: Click control");
  ui.Click(*Window().btnMenu);
  EXPECT_TRUE(Window().ddmMenu_MidiCCLearn->checked);
  EXPECT_TRUE(Window().ddmMenu_MidiCCLearn->bold);
  ASSERT_TRUE(ui.ChooseMenuItem("MIDI CC Learn"));  // a second time: off again
  EXPECT_EQ(module->LearnMode.load(), 0);
  EXPECT_EQ(Info(), "");

  Choose({"MIDI CC Learn"});
  // In learn mode the click picks the control instead of acting on it.
  ui.Click(*Window().btnHold);
  EXPECT_EQ(Window().holdClicks, 0);  // the control does not act on that click
  EXPECT_EQ(Info(), "MIDI Learn: Move MIDI controller");
  // 5000 ms is past the usual 3 second clear, yet the prompt stays while learning.
  ui.Advance(5000);
  EXPECT_EQ(Info(), "MIDI Learn: Move MIDI controller");  // stays while learning

  // 0xB0 is a MIDI control change on the first channel, here for controller 21 with value 5; the
  // idle call passes it to the waiting learn.
  host.Block({{0xB0, 21, 5, 0}});
  host.Dispatch(vst::effEditIdle);
  EXPECT_EQ(module->CCAssignments->IndexOfName("Hold"), 0);
  EXPECT_EQ(module->CCAssignments->GetItem(0).CCNumber, 21);
  EXPECT_EQ(Info(), "Hold = CC# 21");
  EXPECT_EQ(module->LearnMode.load(), 0);
}

TEST_F(MidiCommandsTest, SetCcOffersTheCurrentNumberAndStoresTheAnswer) {
  Choose({"MIDI Set CC"});
  EXPECT_EQ(Info(), "MIDI Set CC: Click control");
  ui.Click(*Window().btnHold);
  auto* prompt = dynamic_cast<TfrmInputDlgNumeric*>(ui.TopModal());
  ASSERT_NE(prompt, nullptr);
  EXPECT_EQ(prompt->Caption(), "MIDI Set CC: Hold");
  // With no assignment yet, the prompt proposes 1.
  EXPECT_EQ(prompt->txtNumeric->Value(), 1.0);  // no assignment yet
  // Ctrl+A selects the proposed number, so the typed "33" replaces it.
  ui.Key(gui::LetterKey('A'), gui::ssCtrl);
  ui.Type("33");
  ui.Key(gui::Key::Enter);
  EXPECT_EQ(ui.TopModal(), nullptr);
  ASSERT_EQ(module->CCAssignments->IndexOfName("Hold"), 0);
  EXPECT_EQ(module->CCAssignments->GetItem(0).CCNumber, 33);
  EXPECT_EQ(Info(), "Hold = CC# 33");
  EXPECT_EQ(module->LearnMode.load(), 0);

  Choose({"MIDI Set CC"});
  ui.Click(*Window().btnHold);
  prompt = dynamic_cast<TfrmInputDlgNumeric*>(ui.TopModal());
  ASSERT_NE(prompt, nullptr);
  EXPECT_EQ(prompt->txtNumeric->Value(), 33.0);
  // Escape cancels: set mode ends, the line clears and 33 stays.
  ui.Key(gui::Key::Escape);
  EXPECT_EQ(Info(), "");
  EXPECT_EQ(module->LearnMode.load(), 0);
  EXPECT_EQ(module->CCAssignments->GetItem(0).CCNumber, 33);
}

TEST_F(MidiCommandsTest, CtrlClickResetsTheParameterAndAPlainClickAnnouncesIt) {
  module->ParameterValues->GetItem("Hold").Value.store(3.0f);
  Window().btnHold->SetCaption("Hold 3");
  // A Ctrl+click resets Hold to 0, and the reset callback puts the caption back, without the click
  // reaching OnClick.
  ui.Click(*Window().btnHold, {10, 10}, gui::MouseButton::Left, gui::ssCtrl);
  EXPECT_EQ(Value("Hold"), 0.0f);
  EXPECT_EQ(Window().btnHold->Caption(), "Hold 0");
  EXPECT_EQ(Window().holdClicks, 0);

  host.automated.clear();
  ui.Click(*Window().btnHold);
  EXPECT_EQ(Window().holdClicks, 1);
  ASSERT_EQ(host.automated.size(), 1u);
  // A plain click notifies the host for Hold, parameter index 1.
  EXPECT_EQ(host.automated[0].index, 1);
}

TEST_F(MidiCommandsTest, ValueChangesReachTheModuleButUpdatesDoNotComeBack) {
  host.automated.clear();
  Window().chkAlpha->SetChecked(true);
  EXPECT_EQ(Value("Alpha"), 1.0f);
  ASSERT_EQ(host.automated.size(), 1u);
  EXPECT_EQ(host.automated[0].index, 2);
  // The button takes the value as its SelectedTag and its caption from GetParameterDisplay.
  Window().ControlValueChanged("Hold", *Window().btnHold, 4.0f);
  EXPECT_EQ(Window().btnHold->SelectedTag, 4);
  EXPECT_EQ(Window().btnHold->Caption(), "Hold 4");
  EXPECT_EQ(Value("Hold"), 4.0f);

  // Values pushed into controls from the module send no notice, and the UpdatingControls flag is
  // off again afterwards.
  host.automated.clear();
  module->ParameterValues->GetItem("Volume").Value.store(8.0f);
  Window().UpdateControl("Volume", *Window().txtVolume);
  EXPECT_EQ(Window().txtVolume->Value(), 8.0);
  module->ParameterValues->GetItem("Alpha").Value.store(0.0f);
  Window().UpdateControl("Alpha", *Window().chkAlpha);
  EXPECT_FALSE(Window().chkAlpha->Checked());
  EXPECT_TRUE(host.automated.empty());
  EXPECT_FALSE(Window().UpdatingControls);
}

TEST_F(MidiCommandsTest, TeachTogglesAndEndsLearningAndClosingEndsBoth) {
  Choose({"MIDI CC Learn"});
  // Starting Teach ends learning and sends CC 74.
  Choose({"MIDI CC Teach"});
  EXPECT_EQ(module->LearnMode.load(), 0);
  EXPECT_EQ(module->TeachCC, 74);
  EXPECT_EQ(Info(), "MIDI Teach CC: Sending CC#74");
  ui.Click(*Window().btnMenu);
  EXPECT_TRUE(Window().ddmMenu_TeachCC->checked);
  ASSERT_TRUE(ui.ChooseMenuItem("MIDI CC Teach"));
  EXPECT_EQ(module->TeachCC, -1);

  Choose({"MIDI CC Teach"});
  // Starting Set CC ends teaching.
  Choose({"MIDI Set CC"});
  EXPECT_EQ(module->TeachCC, -1);  // starting set mode ends teaching
  // Closing the editor while Set CC is waiting leaves LearnMode at 0.
  host.Dispatch(vst::effEditClose);
  EXPECT_EQ(module->LearnMode.load(), 0);
}

TEST_F(MidiCommandsTest, AClickOnTheMainPanelEndsLearning) {
  Choose({"MIDI CC Learn"});
  // A click on empty panel space ends learning and clears the line.
  ui.Click(*Window().panMain, {300, 200});
  EXPECT_EQ(module->LearnMode.load(), 0);
  EXPECT_EQ(Info(), "");
}

enum class ControllerCommand { Learn, SetCC, SetCCCancelled, Remove, Teach };
struct ControllerNoticeCase {
  const char* name;
  ControllerCommand command;
  bool tellsHost;
};
void PrintTo(const ControllerNoticeCase& c, std::ostream* os) { *os << c.name; }

// A cancelled Set CC and Teach change no assignment, so they send no notice.
const ControllerNoticeCase kControllerNoticeCases[] = {
    {"Learn", ControllerCommand::Learn, true},
    {"SetCC", ControllerCommand::SetCC, true},
    {"SetCCCancelled", ControllerCommand::SetCCCancelled, false},
    {"Remove", ControllerCommand::Remove, true},
    {"Teach", ControllerCommand::Teach, false},
};

class ControllerNotice : public MidiCommandsTest, public ::testing::WithParamInterface<ControllerNoticeCase> {
 protected:
  void Run(ControllerCommand command) {
    switch (command) {
      case ControllerCommand::Learn:
        Choose({"MIDI CC Learn"});
        ui.Click(*Window().btnHold);
        host.Block({{0xB0, 21, 5, 0}});
        host.Dispatch(vst::effEditIdle);
        EXPECT_EQ(module->CCAssignments->IndexOfName("Hold"), 0);
        break;
      case ControllerCommand::SetCC:
      case ControllerCommand::SetCCCancelled:
        Choose({"MIDI Set CC"});
        ui.Click(*Window().btnHold);
        ASSERT_NE(dynamic_cast<TfrmInputDlgNumeric*>(ui.TopModal()), nullptr);
        // Enter accepts the proposed number (1 with no assignment), and Escape cancels.
        ui.Key(command == ControllerCommand::SetCC ? gui::Key::Enter : gui::Key::Escape);
        EXPECT_EQ(module->CCAssignments->Count(), command == ControllerCommand::SetCC ? 1 : 0);
        break;
      case ControllerCommand::Remove:
        module->CCAssignments->SetAssignment("Volume", 7);
        Choose({"MIDI CC Remove", "CC# 7 - Volume"});
        EXPECT_EQ(module->CCAssignments->Count(), 0);
        break;
      case ControllerCommand::Teach:
        Choose({"MIDI CC Teach"});
        break;
    }
  }
};

// As with the editor's state commands, any notice sent must carry parameter index 0.
TEST_P(ControllerNotice, AssignmentChangesTellTheHost) {
  const size_t before = host.automated.size();
  Run(GetParam().command);
  EXPECT_EQ(ui.TopModal(), nullptr);
  EXPECT_EQ(host.automated.size() > before, GetParam().tellsHost);
  for (size_t i = before; i < host.automated.size(); ++i) EXPECT_EQ(host.automated[i].index, 0);
}

// Each test is named after its case, e.g. AssignmentChangesTellTheHost/Remove.
INSTANTIATE_TEST_SUITE_P(Frame, ControllerNotice, ::testing::ValuesIn(kControllerNoticeCases),
                         [](const ::testing::TestParamInfo<ControllerNoticeCase>& info) { return info.param.name; });

}  // namespace
}  // namespace editor_test
