/*
 * Builds the numeric prompt: a label that sizes itself, a numeric edit limited to 12 characters,
 * and OK and Cancel buttons that close the dialog with their modal results. The form does no range
 * checking of its own, and after construction only its resize handler runs.
 */
#include "frame/zrInputDlgNumeric.h"

TfrmInputDlgNumeric::TfrmInputDlgNumeric(gui::Form* owner) : gui::Form(gui::FormKind::Dialog, owner) {
  SetName("frmInputDlgNumeric");
  SetBorderStyle(gui::BorderStyle::Single);
  const gui::Font font{"Segoe UI", 12, false};
  SetFont(font);

  lblPrompt = new gui::Label(this);
  lblPrompt->SetName("lblPrompt");
  lblPrompt->SetFont(font);
  lblPrompt->SetLeft(7);
  lblPrompt->SetTop(7);
  lblPrompt->SetCaption("X");  // the label sizes itself to its text

  txtNumeric = new TzrNumericEdit(this);
  txtNumeric->SetName("txtNumeric");
  txtNumeric->SetFont(font);
  txtNumeric->SetBounds(8, 28, 75, 24);
  txtNumeric->SetMaxLength(12);

  btnOK = new gui::Button(this);
  btnOK->SetName("btnOK");
  btnOK->SetFont(font);
  btnOK->SetBounds(57, 72, 80, 25);
  btnOK->SetCaption("OK");
  btnOK->SetModalResult(gui::ModalResult::OK);
  btnOK->SetDefault(true);

  btnCancel = new gui::Button(this);
  btnCancel->SetName("btnCancel");
  btnCancel->SetFont(font);
  btnCancel->SetBounds(142, 72, 80, 25);
  btnCancel->SetCaption("Cancel");
  btnCancel->SetModalResult(gui::ModalResult::Cancel);
  btnCancel->SetCancel(true);

  OnResize = [this](gui::Control&) { FormResize(); };
  SetClientSize(228, 104);
}

void TfrmInputDlgNumeric::FormResize() {
  const int w = Width(), h = Height();
  lblPrompt->SetLeft(6);
  txtNumeric->SetLeft(6);
  // Cancel is pinned 6 pixels from the right and bottom edges and OK 6 pixels left of it; a form
  // width of 240 puts Cancel's left at 240 - 80 - 6 = 154.
  btnCancel->SetBounds(w - btnCancel->Width() - 6, h - btnCancel->Height() - 6, btnCancel->Width(), btnCancel->Height());
  btnOK->SetBounds(btnCancel->Left() - btnOK->Width() - 6, btnCancel->Top(), btnOK->Width(), btnOK->Height());
}
