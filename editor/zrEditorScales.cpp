// The scale panel of the editor window: the scale library's menu, the tonic, Easy Mode and
// Apply, which writes the chosen scale into the note map.
#include "core/zrMidiCommon.h"
#include "core/zrPlugin.h"
#include "editor/zrEditor.h"
#include "editor/zrScaleLibrary.h"
#include "frame/zrMessageDlg.h"

namespace {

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
  ddmScale->Items().Clear();
  AddMenuEntries(ddmScale->Items(), scales::BuildScaleMenu(Scales),
                 [this](gui::MenuItem& item) { ScaleItemClick(item); });
}

void TfrmEditor::ScaleItemClick(gui::MenuItem& Item) {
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
  const std::string question = "Scale: \"" + btnScale->Caption() + "\"\r\n\r\nTonic: \"" + btnTonic->Caption() +
                               "\"" + IfThenStr(chkEasyMode->Checked(), "\r\n\r\n\"Easy Mode\"", "");
  ShowMessageDlg(this, question, "Apply", TMsgDlgType::Confirmation, mbYes | mbNo, [this](gui::ModalResult result) {
    if (result != gui::ModalResult::No) WriteScale();
  });
}

void TfrmEditor::WriteScale() {
  const int index = btnScale->SelectedTag;
  if (index < 0 || index >= static_cast<int>(Scales.size())) return;
  const std::string& line = Scales[static_cast<size_t>(index)];
  const int tonic = btnTonic->SelectedTag < 0 ? 0 : btnTonic->SelectedTag;
  scales::ApplyScale(Map(), line, tonic, chkEasyMode->Checked());
  Module().NotifyHostOfChange();
  MidiKeys->Invalidate();
}
