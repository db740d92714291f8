/*
 * Builds the editor window: a one-octave keyboard whose right-click opens a note menu, and a scale
 * panel with scale and tonic drop-downs, an Easy Mode check box and an Apply button. Every control
 * event is a lambda that forwards to a member handler. The base frame's show handler is kept and
 * chained, so that showing the window first runs the frame's own code and then reloads from the
 * module. At idle, UpdateDisplay compares the module's StateGeneration with the generation this
 * window last showed, and it reloads only when they differ.
 */
#include "editor/zrEditor.h"

#include "core/zrMidiCommon.h"
#include "core/zrPlugin.h"

namespace {

const gui::Font kPanelFont{"Segoe UI", 13, true};
const gui::Font kButtonFont{"Segoe UI", 12, true};

gui::Label* MakeLabel(gui::Control* parent, const char* name, const char* caption, const gui::Rect& bounds) {
  auto* label = new gui::Label(parent);
  label->SetName(name);
  label->SetFont(kPanelFont);
  label->SetAutoSize(false);
  label->SetBounds(bounds.left, bounds.top, bounds.Width(), bounds.Height());
  label->SetCaption(caption);
  return label;
}

TzrSpTBXSpeedButton* MakeButton(gui::Control* parent, const char* name, const gui::Rect& bounds) {
  auto* button = new TzrSpTBXSpeedButton(parent);
  button->SetName(name);
  button->SetFont(kButtonFont);
  button->SetBounds(bounds.left, bounds.top, bounds.Width(), bounds.Height());
  return button;
}

}  // namespace

TfrmEditor::TfrmEditor(TVSTPlugin& Owner) : TfrmVSTEditorMenu(Owner), plugin_(Owner) {
  previewNotes_.fill(-1);
  SetName("EditorForm");
  SetCaption("EditorForm");
  SetFont({"Tahoma", 11, false});
  SetClientSize(kClientWidth, kClientHeight);
  panInfo->SetBounds(459, panInfo->Top(), 196, panInfo->Height());
  lblInfo->SetWidth(185);
  btnPresets->SetBounds(223, btnPresets->Top(), 216, btnPresets->Height());

  // The order matters: the keyboard takes popNote, and the scale panel's buttons take ddmTonic and
  // ddmScale, so these menus must exist before the controls that point to them.
  CreateNoteMenu();
  CreateKeyboard();
  CreateTonicMenu();
  ddmScale = std::make_unique<TzrPopupMenu>(this);
  ddmScale->OnPopup = [this](gui::PopupMenu&) { ddmScalePopup(); };
  CreateScalePanel();

  // The base frame's OnShow is saved before it is replaced, so that FormShow can still run it.
  // Without this step, the frame's show handling would be lost.
  frameShow_ = OnShow;
  OnShow = [this](gui::Form&) { FormShow(); };
  LoadScales();
  FinishCreate();
}

TfrmEditor::~TfrmEditor() { EndHeldPreview(); }

void TfrmEditor::CreateKeyboard() {
  MidiKeys = new TzrGuiMidiKeys(panMain);
  MidiKeys->SetName("MidiKeys");
  MidiKeys->SetBounds(12, 12, 431, 184);
  MidiKeys->SetBaseOctave(0);
  MidiKeys->SetNumOctaves(1);
  MidiKeys->SetBlackKeyHeight(0.63f);
  MidiKeys->SetPinMode(pmdNone);
  MidiKeys->SetPopupMenu(popNote.get());
  MidiKeys->OnAllowKeyDown = [this](TzrGuiMidiKeys&, int key, bool& cont) { MidiKeysAllowKeyDown(key, cont); };
  MidiKeys->OnDrawKey = [this](TzrGuiMidiKeys&, const TGuiSingleKey& key, gui::Canvas& canvas, TColor color) {
    MidiKeysDrawKey(key, canvas, color);
  };
  MidiKeys->OnKeyPressed = [this](TzrGuiMidiKeys&, int key) { MidiKeysKeyPressed(key); };
  MidiKeys->OnKeyReleased = [this](TzrGuiMidiKeys&, int key) { MidiKeysKeyReleased(key); };
  MidiKeys->OnContextPopup = [this](gui::Control&, gui::Point local, bool& handled) {
    MidiKeysContextPopup(local, handled);
  };
}

void TfrmEditor::CreateScalePanel() {
  panWizard = new TzrGuiPanel(panMain);
  panWizard->SetName("panWizard");
  panWizard->SetBounds(456, 12, 188, 184);
  panWizard->SetBorderColor(gui::kWhite);
  panWizard->SetBorderRadius(5.f);
  panWizard->SetBorderWidth(1.f);
  panWizard->SetPanelColor(gui::kWhite);
  panWizard->SetTransparent(true);

  lblScale = MakeLabel(panWizard, "lblScale", "Scale", gui::Rect::XYWH(11, 8, 35, 21));
  btnScale = MakeButton(panWizard, "btnScale", gui::Rect::XYWH(11, 28, 166, 25));
  btnScale->SetDropDownMenu(ddmScale.get());
  btnScale->SetDropDownArrow(true);

  lblTonic = MakeLabel(panWizard, "lblTonic", "Tonic", gui::Rect::XYWH(11, 60, 38, 21));
  btnTonic = MakeButton(panWizard, "btnTonic", gui::Rect::XYWH(11, 80, 83, 25));
  btnTonic->SetDropDownMenu(ddmTonic.get());
  btnTonic->SetDropDownArrow(true);

  chkEasyMode = new gui::CheckBox(panWizard);
  chkEasyMode->SetName("chkEasyMode");
  chkEasyMode->SetBounds(12, 111, 20, 28);
  chkEasyMode->SetChecked(true);
  lblEasyMode = MakeLabel(panWizard, "lblEasyMode", "Easy Mode", gui::Rect::XYWH(31, 116, 70, 21));

  btnApply = MakeButton(panWizard, "btnApply", gui::Rect::XYWH(115, 147, 62, 26));
  btnApply->SetCaption("Apply");
  btnApply->SetDropDownArrow(false);
  btnApply->OnClick = [this](gui::Control&) { btnApplyClick(); };
}

void TfrmEditor::CreateNoteMenu() {
  popNote = std::make_unique<TzrPopupMenu>(this);
  popNote->OnPopup = [this](gui::PopupMenu&) { popNotePopup(); };
  gui::MenuItem& items = popNote->Items();
  // Each note item carries its pitch class, 0 to 11, as its tag, and Clear carries -1, the value
  // TScaleMap uses for blocked. All of these items share one click handler.
  for (int pc = 0; pc < 12; ++pc) items.Add(NoteName(pc), pc, [this](gui::MenuItem& item) { popNote_CClick(item); });
  items.AddSeparator(-99);
  popNote_Clear = items.Add("Clear", -1, [this](gui::MenuItem& item) { popNote_CClick(item); });
}

void TfrmEditor::CreateTonicMenu() {
  ddmTonic = std::make_unique<TzrPopupMenu>(this);
  ddmTonic->OnPopup = [this](gui::PopupMenu&) { ddmTonicPopup(); };
  for (int pc = 0; pc < 12; ++pc)
    ddmTonic->Items().Add(NoteName(pc), pc, [this](gui::MenuItem& item) { ddmTonic_CClick(item); });
}

// Dereferences the plugin's ScaleMap without a check, so it must exist whenever the editor uses
// it.
TScaleMap& TfrmEditor::Map() const { return *plugin_.ScaleMap; }

void TfrmEditor::FormShow() {
  if (frameShow_) frameShow_(*this);
  LoadFromModule();
}

// ---- Frame operations ----

void TfrmEditor::GetPresetBrowserSize(int& Width, int& Height) {
  // Taller than the window: the browser reaches below it.
  Width = ClientRect().Width() - 32;
  // Suppose the client area is 700 wide and 300 high: the browser is then 668 wide and 396 high.
  Height = ClientRect().Height() + 96;
}

void TfrmEditor::UpdateDisplay() {
  // Runs at each editor idle. When no reset or load has happened since this window last showed the
  // state, it returns early, so the keys are not repainted and the controls are not reloaded.
  if (Module().StateGeneration == shownStateGeneration_) return;
  MidiKeys->Invalidate();
  LoadFromModule();
}

// After the frame's own handling, it repaints the keys and reloads the scale controls from the
// module.
void TfrmEditor::PresetInitialized() {
  TfrmVSTEditorMenu::PresetInitialized();
  MidiKeys->Invalidate();
  LoadFromModule();
}

// Closing the browser is handled like an initialised preset, so the window reloads whatever state
// the browser left.
void TfrmEditor::PresetBrowserClosed() { PresetInitialized(); }

void TfrmEditor::ShowInfo(const std::string& Text) {
  // Empty text shows the incoming-note text instead, so clearing the info line falls back to it.
  TfrmVSTEditorMenu::ShowInfo(Text.empty() ? IncomingNoteText() : Text);
}

void TfrmEditor::ddmMenuPopup() {
  TfrmVSTEditorMenu::ddmMenuPopup();
  // This menu offers the lowest-octave item but hides the three MIDI CC items: learn, set and
  // remove.
  ddmMain_LowestOctave->visible = true;
  ddmMenu_MidiCCLearn->visible = false;
  ddmMenu_MidiSetCC->visible = false;
  ddmMenu_MidiCCRemove->visible = false;
}
