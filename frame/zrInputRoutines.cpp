#include "frame/zrInputRoutines.h"

#include <memory>
#include <utility>

#include "frame/zrInputDlg.h"
#include "frame/zrInputDlgNumeric.h"
#include "frame/zrMessageDlg.h"
#include "platform/gui/Timer.h"

namespace {

void PlaceOverParent(gui::Form& dialog, const gui::Form* parent) {
  if (parent)
    PlaceDialogOverForm(dialog, *parent);
  else
    dialog.CenterOver(nullptr);
}

// One number question: the dialog is shown again after an out-of-range answer, until the
// user gives a number within range or cancels.
class NumberQuestion : public std::enable_shared_from_this<NumberQuestion> {
 public:
  NumberQuestion(gui::Form* parent, double value, double min, double max, std::function<void(bool, double)> done)
      : parent_(parent), parentLife_(parent ? parent->Life() : gui::LifeToken()), hasParent_(parent != nullptr),
        value_(value), min_(min), max_(max), done_(std::move(done)) {
    dlg_ = new TfrmInputDlgNumeric(parent);
  }

  TfrmInputDlgNumeric& Dialog() { return *dlg_; }

  void Show() {
    auto self = shared_from_this();
    // Every close but the one that will bring the dialog back frees it; a close by the
    // parent runs no continuation, so this is the only place that sees it.
    dlg_->OnClose = [self](gui::Form&) {
      if (!self->WillRetry()) self->dlg_->Release();
    };
    dlg_->ShowModal([self](gui::ModalResult result) { self->Answered(result); });
  }

 private:
  bool InRange(double v) const { return min_ == max_ || (v >= min_ && v <= max_); }

  bool WillRetry() const {
    return dlg_->GetModalResult() == gui::ModalResult::OK && !InRange(dlg_->txtNumeric->Value());
  }

  void Answered(gui::ModalResult result) {
    if (result != gui::ModalResult::OK) {
      Finish(false);
      return;
    }
    value_ = dlg_->txtNumeric->Value();
    if (InRange(value_)) {
      Finish(true);
      return;
    }
    if (!retry_) {
      auto self = shared_from_this();
      retry_ = new gui::Timer(dlg_);
      retry_->SetEnabled(false);
      retry_->SetInterval(kRetryDelayMs);
      retry_->OnTimer = [self](gui::Timer& t) {
        t.SetEnabled(false);
        self->ShowAgain();
      };
    }
    retry_->SetEnabled(true);
  }

  void ShowAgain() {
    // The parent went away while we waited: the question is void, as if it had been open.
    if (hasParent_ && (parentLife_.expired() || !parent_->IsShowing())) {
      dlg_->Release();
      return;
    }
    Show();
  }

  void Finish(bool accepted) {
    if (done_) done_(accepted, value_);
  }

  static constexpr unsigned kRetryDelayMs = 250;

  gui::Form* parent_;
  gui::LifeToken parentLife_;
  bool hasParent_;
  TfrmInputDlgNumeric* dlg_ = nullptr;
  gui::Timer* retry_ = nullptr;  // owned by the dialog
  double value_, min_, max_;
  std::function<void(bool, double)> done_;
};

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

void InputNumberDlg(gui::Form* parent, const std::string& caption, const std::string& prompt, double value,
                    int decimals, double min, double max, std::function<void(bool accepted, double value)> done) {
  auto question = std::make_shared<NumberQuestion>(parent, value, min, max, std::move(done));
  TfrmInputDlgNumeric& dlg = question->Dialog();
  PlaceOverParent(dlg, parent);
  dlg.SetCaption(caption);
  dlg.lblPrompt->SetCaption(prompt);
  // In this order: the value is formatted with the decimals and not clamped by the range.
  dlg.txtNumeric->SetDecimals(decimals);
  dlg.txtNumeric->SetMinValue(min);
  dlg.txtNumeric->SetMaxValue(max);
  dlg.txtNumeric->SetValue(value);
  question->Show();
}
