// The scale panel of the editor window: the scale library's menu, the tonic, Easy Mode and
// Apply, which writes the chosen scale into the note map.
#include "core/zrMidiCommon.h"
#include "core/zrPlugin.h"
#include "editor/zrEditor.h"
#include "editor/zrScaleLibrary.h"
#include "frame/zrMessageDlg.h"

namespace {

// Recursively mirrors the built menu tree under parent. Separators and groups get tag -1; each
// scale item carries its line index as its tag, so a click hands that index to onScale.
// BuildScaleMenu never nests groups, so the recursion goes only one level down.
void AddMenuEntries(gui::MenuItem& parent, const std::vector<scales::ScaleMenuEntry>& entries,
                    const std::function<void(gui::MenuItem&)>& onScale) {
  using Kind = scales::ScaleMenuEntry::Kind;
  for (const auto& entry : entries) {
    switch (entry.kind) {
      case Kind::Separator:
        parent.AddSeparator(-1);
        break;
      case Kind::Group:
        AddMenuEntries(*parent.AddSubmenu(entry.caption, -1), entry.children, onScale);
        break;
      case Kind::Scale:
        parent.Add(entry.caption, entry.tag, onScale);
        break;
    }
  }
}

}  // namespace

void TfrmEditor::LoadScales() {
  Scales = scales::LoadScaleLines(Module().DataFolder);
  // Clearing first keeps a second load from duplicating the entries.
  ddmScale->Items().Clear();
  AddMenuEntries(ddmScale->Items(), scales::BuildScaleMenu(Scales),
                 [this](gui::MenuItem& item) { ScaleItemClick(item); });
}

void TfrmEditor::ScaleItemClick(gui::MenuItem& Item) {
  // The button's tag is an index into Scales; its caption is always derived from that index, never
  // stored separately.
  btnScale->SelectedTag = Item.tag;
  UpdateScaleButton();
}

void TfrmEditor::ddmScalePopup() { ddmScale->CheckItemByTag(btnScale->SelectedTag, nullptr, true); }

void TfrmEditor::ddmTonicPopup() { ddmTonic->CheckItemByTag(btnTonic->SelectedTag, nullptr, true); }

void TfrmEditor::ddmTonic_CClick(gui::MenuItem& Item) {
  btnTonic->SelectedTag = Item.tag;
  UpdateTonicButton();
}

void TfrmEditor::UpdateScaleButton() {
  const int tag = btnScale->SelectedTag;
  const bool valid = tag >= 0 && tag < static_cast<int>(Scales.size());
  btnScale->SetCaption(valid ? scales::ScaleCaption(Scales[static_cast<size_t>(tag)]) : "");
}

void TfrmEditor::UpdateTonicButton() { btnTonic->SetCaption(NoteName(btnTonic->SelectedTag)); }

int TfrmEditor::IndexOfScale(const std::string& Name) const { return scales::IndexOfScale(Scales, Name); }

void TfrmEditor::LoadFromModule() {
  // Records which state generation of the module the panel now shows.
  shownStateGeneration_ = Module().StateGeneration;
  const TScaleMap& map = Map();
  if (!map.ScaleName.empty()) {
    btnScale->SelectedTag = IndexOfScale(map.ScaleName);
    if (btnScale->SelectedTag == -1) btnScale->SelectedTag = IndexOfScale("Major");
    btnTonic->SelectedTag = map.Tonic;
  } else {
    btnScale->SelectedTag = IndexOfScale("Major");
    btnTonic->SelectedTag = 0;
  }
  // For example, a library file without a "Major" line selects its first line. An empty Scales
  // leaves the tag at -1, so Apply reports that no scale is selected.
  if (btnScale->SelectedTag == -1 && !Scales.empty()) btnScale->SelectedTag = 0;
  chkEasyMode->SetChecked(map.EasyMode);
  UpdateScaleButton();
  UpdateTonicButton();
}

void TfrmEditor::ApplyScale() {
  if (btnScale->SelectedTag < 0 || btnScale->SelectedTag >= static_cast<int>(Scales.size())) {
    ShowMessageDlg(this, "Scale not selected.", "Apply", TMsgDlgType::Information, mbOK, {});
    return;
  }
  // Yes applies what the question shows, even when a state the host loads meanwhile has
  // reset the panel. Scales stays as it is for the window's life, so its index is enough.
  const int index = btnScale->SelectedTag;
  // A negative tonic tag is written as 0.
  const int tonic = btnTonic->SelectedTag < 0 ? 0 : btnTonic->SelectedTag;
  const bool easyMode = chkEasyMode->Checked();
  const std::string question = "Scale: \"" + btnScale->Caption() + "\"\r\n\r\nTonic: \"" + btnTonic->Caption() +
                               "\"" + IfThenStr(easyMode, "\r\n\r\n\"Easy Mode\"", "");
  ShowMessageDlg(this, question, "Apply", TMsgDlgType::Confirmation, mbYes | mbNo,
                 [this, index, tonic, easyMode](gui::ModalResult result) {
                   // Only No cancels; any other result writes the captured choice.
                   if (result != gui::ModalResult::No) WriteScale(index, tonic, easyMode);
                 });
}

void TfrmEditor::WriteScale(int Index, int Tonic, bool EasyMode) {
  // The index is checked again because this runs later, from the dialog's continuation.
  if (Index < 0 || Index >= static_cast<int>(Scales.size())) return;
  scales::ApplyScale(Map(), Scales[static_cast<size_t>(Index)], Tonic, EasyMode);
  // The panel shows what was applied.
  btnScale->SelectedTag = Index;
  btnTonic->SelectedTag = Tonic;
  chkEasyMode->SetChecked(EasyMode);
  UpdateScaleButton();
  UpdateTonicButton();
  // The host learns of the new map, and the repaint redraws the key labels that MidiKeysDrawKey
  // reads from the map.
  Module().NotifyHostOfChange();
  MidiKeys->Invalidate();
}
