/*
 * Builds the one-line text prompt and keeps its OK button enabled only while the text is
 * acceptable. The constructor lays out the controls and wires the change, resize and show events.
 * FormShow and each edit of the text recompute OK through UpdateOkButton, which reads the
 * allowEmpty flag. The constructor resets that flag through FormCreate, so SetAllowEmpty only
 * takes effect when called after construction and before showing.
 */
#include "frame/zrInputDlg.h"

namespace {

// Leading and trailing blanks and control characters do not count as text.
bool IsBlank(const std::string& text) {
  // Bytes are compared unsigned, so any byte of a non-ASCII character counts as text; an empty
  // string is blank.
  for (unsigned char c : text)
    if (c > ' ') return false;
  return true;
}

}  // namespace

TfrmInputDlg::TfrmInputDlg(gui::Form* owner) : gui::Form(gui::FormKind::Dialog, owner) {
  SetName("frmInputDlg");
  SetBorderStyle(gui::BorderStyle::Single);
  SetFont({"Tahoma", 11, false});
  const gui::Font promptFont{"Segoe UI", 12, false};

  lblPrompt = new gui::Label(this);
  lblPrompt->SetName("lblPrompt");
  lblPrompt->SetFont(promptFont);
  lblPrompt->SetAutoSize(false);
  lblPrompt->SetLayout(gui::VAlign::Center);
  lblPrompt->SetWordWrap(true);
  lblPrompt->SetBounds(7, 7, 276, 13);
  lblPrompt->SetCaption("X");

  txtValue = new gui::Edit(this);
  txtValue->SetName("txtValue");
  txtValue->SetFont(promptFont);
  txtValue->SetBounds(7, 23, 276, 23);
  txtValue->OnChange = [this](gui::Control&) { txtValueChange(); };

  btnOK = new gui::Button(this);
  btnOK->SetName("btnOK");
  btnOK->SetFont(GetFont());
  btnOK->SetBounds(118, 58, 80, 26);
  btnOK->SetCaption("OK");
  btnOK->SetModalResult(gui::ModalResult::OK);
  btnOK->SetDefault(true);

  btnCancel = new gui::Button(this);
  btnCancel->SetName("btnCancel");
  btnCancel->SetFont(GetFont());
  btnCancel->SetBounds(203, 58, 80, 26);
  btnCancel->SetCaption("Cancel");
  btnCancel->SetModalResult(gui::ModalResult::Cancel);
  btnCancel->SetCancel(true);

  OnResize = [this](gui::Control&) { FormResize(); };
  OnShow = [this](gui::Form&) { FormShow(); };
  SetClientSize(300, 102);
  FormCreate();
}

void TfrmInputDlg::FormCreate() { allowEmpty_ = false; }

void TfrmInputDlg::FormResize() {
  const int w = Width(), h = Height();
  lblPrompt->SetLeft(6);
  // Only the field widens with the form; its top and height stay where the constructor put them.
  txtValue->SetBounds(6, txtValue->Top(), w - 12, txtValue->Height());
  btnCancel->SetBounds(w - btnCancel->Width() - 6, h - btnCancel->Height() - 6, btnCancel->Width(), btnCancel->Height());
  btnOK->SetBounds(btnCancel->Left() - btnOK->Width() - 6, btnCancel->Top(), btnOK->Width(), btnOK->Height());
}

void TfrmInputDlg::FormShow() { UpdateOkButton(); }

void TfrmInputDlg::txtValueChange() { UpdateOkButton(); }

// With allowEmpty unset, OK stays disabled for an empty text or one of only spaces and control
// characters: "  \t" disables it, " a " enables it.
void TfrmInputDlg::UpdateOkButton() { btnOK->SetEnabled(allowEmpty_ || !IsBlank(txtValue->Text())); }
