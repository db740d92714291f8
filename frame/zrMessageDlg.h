// Message dialogs: a text with an icon for its kind and a row of buttons.
//
// ShowMessageDlg returns at once; `done` runs with the answer after the dialog has closed.
// Closing the owner form closes the dialog without running `done`.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/zrCommon.h"
#include "platform/gui/Button.h"
#include "platform/gui/Form.h"
#include "platform/gui/Label.h"

class TzrMessageIcon;

// The application's title, shown by dialogs that are given no caption.
extern const char* const kApplicationTitle;

// A set of buttons; they appear in this order.
using TMsgDlgButtons = unsigned;
enum : TMsgDlgButtons {
  mbYes = 1u << 0,
  mbNo = 1u << 1,
  mbOK = 1u << 2,
  mbCancel = 1u << 3,
  mbAbort = 1u << 4,
  mbRetry = 1u << 5,
  mbIgnore = 1u << 6,
};

class TfrmMessageDlg : public gui::Form {
 public:
  TfrmMessageDlg(gui::Form* owner, const std::string& msg, TMsgDlgType kind, TMsgDlgButtons buttons);

  TMsgDlgType MessageKind() const { return kind_; }
  // What Escape (or closing the window) answers: Cancel, else No, else OK when present.
  gui::ModalResult EscapeResult() const { return escapeResult_; }

  TzrMessageIcon* imgIcon = nullptr;  // none for a custom kind
  gui::Label* lblMessage = nullptr;
  std::vector<gui::Button*> Buttons;  // in the order shown

 private:
  TMsgDlgType kind_;
  gui::ModalResult escapeResult_ = gui::ModalResult::Cancel;
};

// Places `dialog` centred over `form`: the form's client origin plus half the difference
// of the outer sizes, divided with truncation toward zero.
void PlaceDialogOverForm(gui::Form& dialog, const gui::Form& form);

// Shows a modal message over `form` (or centred on the active form or the screen when
// none is given). An empty caption shows the application's title. The default button is
// OK when present, else Yes, else Retry.
void ShowMessageDlg(gui::Form* form, const std::string& msg, const std::string& caption, TMsgDlgType kind,
                    TMsgDlgButtons buttons, std::function<void(gui::ModalResult)> done = nullptr);
