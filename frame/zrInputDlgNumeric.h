// A small modal prompt for one number.
#pragma once

#include "controls/zrNumericEdit.h"
#include "platform/gui/Button.h"
#include "platform/gui/Form.h"
#include "platform/gui/Label.h"

class TfrmInputDlgNumeric : public gui::Form {
 public:
  explicit TfrmInputDlgNumeric(gui::Form* owner);

  gui::Label* lblPrompt;
  TzrNumericEdit* txtNumeric;
  gui::Button* btnOK;
  gui::Button* btnCancel;

  // Attached to OnResize by the constructor; places the controls against the form's current width
  // and height.
  void FormResize();
};
