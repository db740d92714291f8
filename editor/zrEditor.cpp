#include "editor/zrEditor.h"

TfrmEditor::TfrmEditor(TVSTPluginBase& Owner) : TfrmVSTEditorMenu(Owner) {
  SetName("EditorForm");
  SetCaption("EditorForm");
  SetFont({"Tahoma", 11, false});
  SetClientSize(kClientWidth, kClientHeight);
  panInfo->SetBounds(459, panInfo->Top(), 196, panInfo->Height());
  lblInfo->SetWidth(185);
  btnPresets->SetBounds(223, btnPresets->Top(), 216, btnPresets->Height());
  FinishCreate();
}

void TfrmEditor::GetPresetBrowserSize(int& Width, int& Height) {
  // Taller than the window: the browser reaches below it.
  Width = ClientRect().Width() - 32;
  Height = ClientRect().Height() + 96;
}

void TfrmEditor::ddmMenuPopup() {
  TfrmVSTEditorMenu::ddmMenuPopup();
  ddmMain_LowestOctave->visible = true;
  ddmMenu_MidiCCLearn->visible = false;
  ddmMenu_MidiSetCC->visible = false;
  ddmMenu_MidiCCRemove->visible = false;
}
