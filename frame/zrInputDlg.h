// A small modal prompt for one line of text.
#pragma once

#include "platform/gui/Button.h"
#include "platform/gui/Edit.h"
#include "platform/gui/Form.h"
#include "platform/gui/Label.h"

class TfrmInputDlg : public gui::Form {
 public:
  explicit TfrmInputDlg(gui::Form* owner);

  // When set, OK can be pressed for an empty or blank text too.
  bool AllowEmpty() const { return allowEmpty_; }
  void SetAllowEmpty(bool allow) { allowEmpty_ = allow; }

  gui::Label* lblPrompt;
  gui::Edit* txtValue;
  gui::Button* btnOK;
  gui::Button* btnCancel;

  void FormCreate();
  void FormResize();
  void FormShow();
  void txtValueChange();

 private:
  void UpdateOkButton();
  bool allowEmpty_ = false;
};
