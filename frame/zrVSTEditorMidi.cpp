// The frame's MIDI controller commands (learn, set, remove, teach) and the operations
// through which a derived window routes its parameter controls to the module and back.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <utility>
#include <vector>

#include "controls/zrNumericEdit.h"
#include "core/zrVSTPluginBaseDM.h"
#include "frame/zrInputRoutines.h"
#include "frame/zrMessageDlg.h"
#include "frame/zrVSTEditorMenu.h"
#include "platform/gui/CheckBox.h"

namespace {

std::string FoldCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

// Sets the check and bold marks of the teach, learn and set items from the module's state: teach
// is on while TeachCC is 0 or more, and LearnMode 1 means learn and 2 means set. It then rebuilds
// the remove submenu. Each entry's tag is the entry's index in CCAssignments, not its sorted
// position, so the submenu has to be rebuilt whenever that list changes.
void TfrmVSTEditorMenu::BuildMidiMenuState() {
  TVSTPluginBase& module = Module();
  const bool teaching = module.TeachCC >= 0;
  ddmMenu_TeachCC->checked = ddmMenu_TeachCC->bold = teaching;
  const int mode = module.LearnMode.load();
  ddmMenu_MidiCCLearn->checked = ddmMenu_MidiCCLearn->bold = mode == 1;
  ddmMenu_MidiSetCC->checked = ddmMenu_MidiSetCC->bold = mode == 2;

  // Sorted by controller number (three digits), then name, ignoring case.
  std::vector<std::pair<std::string, int>> order;
  for (int i = 0; i < module.CCAssignments->Count(); ++i) {
    const TMidiCCItem& item = module.CCAssignments->GetItem(i);
    char number[16];
    // Zero padding to three digits makes text order follow number order. CC 7 gives "007" and CC
    // 64 gives "064", so 7 sorts first, whereas "7" would sort after "64". The key for CC 64 named
    // "Volume" is "064volume".
    std::snprintf(number, sizeof number, "%03d", static_cast<int>(item.CCNumber));
    order.emplace_back(FoldCase(number + item.Name), i);
  }
  // The sort is stable, so entries with the same number and the same name (ignoring case) keep
  // their order in the list.
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  ddmMenu_MidiCCRemove->Clear();
  for (const auto& [text, index] : order) {
    const TMidiCCItem& item = module.CCAssignments->GetItem(index);
    ddmMenu_MidiCCRemove->Add("CC# " + IntToStrSign(item.CCNumber, false) + " - " + item.Name, index,
                              [this](gui::MenuItem& clicked) { RemoveCCItemClick(clicked); });
  }
  // With no assignments the remove submenu is greyed out rather than shown empty.
  ddmMenu_MidiCCRemove->enabled = ddmMenu_MidiCCRemove->Count() > 0;
}

// The tag is checked against the current count because the list may have shrunk since the menu was
// built. After a deletion, the module publishes its assignments and tells the host that something
// changed.
void TfrmVSTEditorMenu::RemoveCCItemClick(gui::MenuItem& Item) {
  TVSTPluginBase& module = Module();
  if (Item.tag < 0 || Item.tag >= module.CCAssignments->Count()) return;
  module.CCAssignments->Delete(Item.tag);
  module.PublishCCAssignments();
  module.NotifyHostOfChange();
}

// Leaves learn and set mode and clears the status text. TeachCC is left untouched.
void TfrmVSTEditorMenu::CancelMidiLearn() {
  Module().SetLearnMode(0);
  ShowInfo("");
}

void TfrmVSTEditorMenu::ddmMenu_MidiCCLearnClick() { ToggleLearnMode(1, "MIDI Learn: Click control"); }

void TfrmVSTEditorMenu::ddmMenu_MidiSetCCClick() { ToggleLearnMode(2, "MIDI Set CC: Click control"); }

// Learn (1) and set (2) are switched on by their command and off by it again; switching one
// on ends the other and teach mode.
void TfrmVSTEditorMenu::ToggleLearnMode(uint8_t Mode, const std::string& Prompt) {
  // Example: while learn (1) is active, the set command calls this with 2. The modes differ, so
  // mode 2 is switched on, teaching is cleared with -1 and the set prompt is shown.
  if (Module().LearnMode.load() == Mode) {
    Module().SetLearnMode(0);
    ShowInfo("");
    return;
  }
  Module().SetLearnMode(Mode);
  Module().SetTeachCC(-1);
  ShowInfo(Prompt);
}

// Learn and set mode always end first. Teaching is then toggled: a negative TeachCC means off, so
// a click either picks a number with GetTeachCCNumber or clears it with -1.
void TfrmVSTEditorMenu::ddmMenu_TeachCCClick() {
  CancelMidiLearn();
  if (Module().TeachCC < 0) {
    Module().SetTeachCC(GetTeachCCNumber());
    ShowInfo("MIDI Teach CC: Sending CC#" + IntToStrSign(Module().TeachCC, false));
  } else {
    Module().SetTeachCC(-1);
    ShowInfo("");
  }
}

// Only names the learn target and changes the prompt; the learn mode itself stays as it is.
void TfrmVSTEditorMenu::LearnControl(const std::string& Name) {
  const std::string name = GetParameterName(Name);
  Module().SetLearnParameter(name);
  ShowInfo("MIDI Learn: Move MIDI controller");
}

void TfrmVSTEditorMenu::SetControlCC(const std::string& Name) {
  const std::string name = GetParameterName(Name);
  TMidiCCList& assignments = *Module().CCAssignments;
  const int index = assignments.IndexOfName(name);
  // The dialog starts at the parameter's current CC number, or at 1 when the parameter has none.
  // Input is limited to 0 to 127.
  const double start = index >= 0 ? assignments.GetItem(index).CCNumber : 1;
  // The name is captured by value because the callback can run after this method has returned.
  // Both branches end set mode, so one dialog, accepted or cancelled, ends it.
  InputNumberDlg(this, "MIDI Set CC: " + name, "CC# (0-127)", start, 0, 0, 127, [this, name](bool accepted, double value) {
    if (accepted) {
      const int number = RoundToInt(value);
      Module().CCAssignments->SetAssignment(name, number);
      Module().PublishCCAssignments();
      ShowInfo(name + " = CC# " + IntToStrSign(number, false));
      Module().NotifyHostOfChange();
    } else {
      ShowInfo("");
    }
    Module().SetLearnMode(0);
  });
}

// Returns false where the press was used for learn, set or a Ctrl reset, and true otherwise.
bool TfrmVSTEditorMenu::ControlMouseDown(const std::string& Name, const std::function<void()>& ResetAction,
                                         gui::ShiftState Shift) {
  const int mode = Module().LearnMode.load();
  if (mode == 1) {
    LearnControl(Name);
    return false;
  }
  if (mode == 2) {
    SetControlCC(Name);
    return false;
  }
  // Without the left button held, the press is passed on untouched.
  if ((Shift & gui::ssLeft) == 0) return true;
  const std::string name = GetParameterName(Name);
  // A Ctrl+left press resets the parameter to its default. ResetAction and AfterParameterChange
  // still run when the name is not found among the values.
  if (Shift & gui::ssCtrl) {
    TVSTParameterValues& values = *Module().ParameterValues;
    const int index = values.IndexOfName(name);
    if (index >= 0) values.GetItem(index).ResetToDefault(false);
    if (ResetAction) ResetAction();
    AfterParameterChange(Name);
    return false;
  }
  try {
    Module().AnnounceParameter(name);
  } catch (const std::exception& e) {
    // What the platform does with an exception in a user-interface event: show it.
    ShowNotice(e.what(), "", TMsgDlgType::Error);
  }
  AfterParameterChange(Name);
  return true;
}

// Finds the first property whose name matches. Its index is also used as the index into
// ParameterValues, which is why that count is checked before storing. The value then goes to
// SetParameterAutomated. If no name matches, nothing happens.
void TfrmVSTEditorMenu::SendParameter(const std::string& Name, float Value) {
  TVSTPluginBase& module = Module();
  for (int32_t i = 0; i < module.NumParameterProperties(); ++i) {
    if (module.ParameterProperty(i).name != Name) continue;
    if (i < module.ParameterValues->Count()) module.ParameterValues->GetItem(i).Value.store(Value);
    module.SetParameterAutomated(i, Value);
    return;
  }
}

// Does nothing while UpdateControl is writing to controls, so values the module pushes out do not
// echo back to it. Only the speed button uses Value; the numeric edit sends its own value and the
// check box its checked state. An unknown name compares against 0. Example: a box is checked while
// the stored value is 0.4; 0.4 rounds to 0, which differs from 1, so 1.0 is sent.
void TfrmVSTEditorMenu::ControlValueChanged(const std::string& Name, gui::Control& Control, float Value) {
  if (UpdatingControls) return;
  BeforeParameterChange(Name, Control, Value);
  const std::string name = GetParameterName(Name);
  TVSTParameterValues& values = *Module().ParameterValues;
  const int index = values.IndexOfName(name);
  const float current = index >= 0 ? values.GetItem(index).Value.load() : 0.0f;
  if (auto* button = dynamic_cast<TzrSpTBXSpeedButton*>(&Control)) {
    if (Value != current) {
      button->SelectedTag = RoundToInt(Value);
      button->SetCaption(Module().GetParameterDisplay(name, button->SelectedTag));
      SendParameter(name, Value);
    }
  } else if (auto* numeric = dynamic_cast<TzrNumericEdit*>(&Control)) {
    const float own = static_cast<float>(numeric->Value());
    if (own != current) SendParameter(name, own);
  } else if (auto* toggle = dynamic_cast<gui::CheckBox*>(&Control)) {
    const int wanted = toggle->Checked() ? 1 : 0;
    if (RoundToInt(current) != wanted) SendParameter(name, static_cast<float>(wanted));
  }
  AfterParameterChange(Name);
}

void TfrmVSTEditorMenu::UpdateControl(const std::string& Name, gui::Control& Control) {
  // The guard sets UpdatingControls for the whole body and clears it on every exit, including the
  // early return for an unknown name and any exception.
  struct Guard {
    bool& flag;
    explicit Guard(bool& f) : flag(f) { flag = true; }
    ~Guard() { flag = false; }
  } guard(UpdatingControls);
  const std::string name = GetParameterName(Name);
  TVSTParameterValues& values = *Module().ParameterValues;
  const int index = values.IndexOfName(name);
  if (index < 0) return;
  const TVSTParameterValue& value = values.GetItem(index);
  if (auto* button = dynamic_cast<TzrSpTBXSpeedButton*>(&Control)) {
    // Setters are called only when the control differs from the stored value.
    if (button->SelectedTag != value.AsInteger()) {
      button->SelectedTag = value.AsInteger();
      button->SetCaption(Module().GetParameterDisplay(name, button->SelectedTag));
    }
  } else if (auto* numeric = dynamic_cast<TzrNumericEdit*>(&Control)) {
    if (numeric->Value() != value.Value.load()) numeric->SetValue(value.Value.load());
  } else if (auto* toggle = dynamic_cast<gui::CheckBox*>(&Control)) {
    const bool on = RoundToInt(value.Value.load()) != 0;
    if (toggle->Checked() != on) toggle->SetChecked(on);
  }
}
