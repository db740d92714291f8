#include "frame/zrInputRoutines.h"

#include <memory>
#include <utility>

#include "frame/zrInputDlg.h"
#include "frame/zrMessageDlg.h"

namespace {

void PlaceOverParent(gui::Form& dialog, const gui::Form* parent) {
  if (parent)
    PlaceDialogOverForm(dialog, *parent);
  else
    dialog.CenterOver(nullptr);
}

}  // namespace

void InputTextDlg(gui::Form* parent, const std::string& caption, const std::string& prompt, const std::string& value,
                  std::size_t maxLength, bool allowEmpty,
                  std::function<void(bool accepted, const std::string& value)> done) {
  auto* dlg = new TfrmInputDlg(parent);
  dlg->SetFreeOnClose(true);
  PlaceOverParent(*dlg, parent);
  dlg->SetCaption(caption);
  dlg->lblPrompt->SetCaption(prompt);
  dlg->txtValue->SetText(value);
  dlg->txtValue->SetMaxLength(maxLength);
  dlg->SetAllowEmpty(allowEmpty);
  // The dialog is deleted only after the current event, so its text can still be read here.
  dlg->ShowModal([dlg, value, done = std::move(done)](gui::ModalResult result) {
    if (!done) return;
    if (result == gui::ModalResult::OK)
      done(true, dlg->txtValue->Text());
    else
      done(false, value);
  });
}
