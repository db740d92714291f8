/*
 * Builds and shows the message dialog. The constructor wraps and measures the text, places the
 * optional icon, centres the chosen buttons in a row, and picks the default and Escape buttons.
 * ShowMessageDlg creates one such form that frees itself on close and places it over the given
 * form or the active one. It then maps a window close without a Cancel button to the Escape answer
 * before passing the result on.
 */
#include "frame/zrMessageDlg.h"

#include <algorithm>
#include <utility>

#include "frame/zrMessageIcon.h"
#include "platform/gui/App.h"
#include "platform/gui/Backend.h"
#include "platform/gui/Canvas.h"

const char* const kApplicationTitle = "Modara";

namespace {

constexpr int kMargin = 12;
constexpr int kIconGap = 12;       // between icon and text
constexpr int kMaxTextWidth = 420;  // longer lines wrap at blanks
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kButtonGap = 8;
constexpr int kButtonsGap = 18;  // between the text and the buttons
constexpr int kMinClientWidth = 180;

struct ButtonInfo {
  TMsgDlgButtons flag;
  const char* caption;
  gui::ModalResult result;
};

// Table order is the order in which buttons are created and shown, whatever order the flags were
// combined in.
constexpr ButtonInfo kButtons[] = {
    {mbYes, "Yes", gui::ModalResult::Yes},       {mbNo, "No", gui::ModalResult::No},
    {mbOK, "OK", gui::ModalResult::OK},          {mbCancel, "Cancel", gui::ModalResult::Cancel},
    {mbAbort, "Abort", gui::ModalResult::Abort}, {mbRetry, "Retry", gui::ModalResult::Retry},
    {mbIgnore, "Ignore", gui::ModalResult::Ignore},
};

// Turns CR and CR LF into LF so the label sees one kind of line break: "a\r\nb\rc" becomes
// "a\nb\nc", and a lone LF is kept.
std::string NormalizeLineBreaks(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

// The form that has the user's attention: the topmost showing one that is not a menu.
gui::Form* ActiveForm(const gui::Form* except) {
  const auto& forms = gui::App::Get().Forms();
  // Walks the form list from its end, skipping the dialog itself, hidden forms and popups; gives
  // null when none qualifies.
  for (auto it = forms.rbegin(); it != forms.rend(); ++it)
    if (*it != except && (*it)->IsShowing() && (*it)->Kind() != gui::FormKind::Popup) return *it;
  return nullptr;
}

}  // namespace

TfrmMessageDlg::TfrmMessageDlg(gui::Form* owner, const std::string& msg, TMsgDlgType kind, TMsgDlgButtons buttons)
    : gui::Form(gui::FormKind::Dialog, owner), kind_(kind) {
  SetName("MessageDlg");
  const gui::Font font{"Segoe UI", 12, false};
  SetFont(font);

  int textLeft = kMargin;
  // Custom messages get no icon, and their text starts at the margin.
  if (kind != TMsgDlgType::Custom) {
    imgIcon = new TzrMessageIcon(this, kind);
    imgIcon->SetName("imgIcon");
    imgIcon->SetBounds(kMargin, kMargin, kMessageIconSize, kMessageIconSize);
    textLeft += kMessageIconSize + kIconGap;
  }

  lblMessage = new gui::Label(this);
  lblMessage->SetName("lblMessage");
  lblMessage->SetFont(font);
  lblMessage->SetAutoSize(false);
  lblMessage->SetWordWrap(true);
  lblMessage->SetBounds(textLeft, kMargin, kMaxTextWidth, 0);
  lblMessage->SetCaption(NormalizeLineBreaks(msg));
  // A word longer than the wrapping width (a file path) widens the dialog rather than
  // being cut, as far as the screen allows; the wider lines may then take in more words.
  const int widest = std::max(kMaxTextWidth, WorkArea().Width() - textLeft - 2 * kMargin);
  // Shrinks the label to its widest laid-out line plus one pixel, but no wider than `widest`,
  // which is at least 420; a short text gives a narrow dialog.
  lblMessage->SetWidth(std::min(gui::MeasureText(font, lblMessage->LaidOutText()).width + 1, widest));
  // Measured again after the width change so the height fits the final wrapping; an empty message
  // still gets one line's height.
  const int textHeight = std::max(gui::MeasureText(font, lblMessage->LaidOutText()).height, gui::LineHeight(font));
  int textTop = kMargin;
  // A text shorter than the icon is centred beside it: a 16-pixel text beside the 32-pixel icon
  // moves down by 8.
  if (imgIcon && textHeight < kMessageIconSize) textTop += (kMessageIconSize - textHeight) / 2;
  lblMessage->SetBounds(textLeft, textTop, lblMessage->Width(), textHeight);

  std::vector<std::pair<TMsgDlgButtons, gui::Button*>> byFlag;
  for (const ButtonInfo& info : kButtons) {
    if (!(buttons & info.flag)) continue;
    auto* btn = new gui::Button(this);
    btn->SetName(std::string("btn") + info.caption);
    btn->SetCaption(info.caption);
    btn->SetFont(font);
    btn->SetModalResult(info.result);
    Buttons.push_back(btn);
    byFlag.emplace_back(info.flag, btn);
  }
  auto find = [&](TMsgDlgButtons flag) -> gui::Button* {
    for (const auto& [f, btn] : byFlag)
      if (f == flag) return btn;
    return nullptr;
  };

  const int contentBottom = std::max(lblMessage->Top() + lblMessage->Height(), imgIcon ? kMargin + kMessageIconSize : 0);
  // Three buttons give 3 * (75 + 8) - 8 = 241 pixels; no buttons give 0 and also leave the button
  // height out of the client size below.
  const int rowWidth = Buttons.empty() ? 0 : int(Buttons.size()) * (kButtonWidth + kButtonGap) - kButtonGap;
  const int width = std::max({lblMessage->Left() + lblMessage->Width() + kMargin, rowWidth + 2 * kMargin, kMinClientWidth});
  const int buttonTop = contentBottom + kButtonsGap;
  // Centres the row in the client width; when the row itself sets the width, x comes out at the
  // margin.
  int x = (width - rowWidth) / 2;
  for (gui::Button* btn : Buttons) {
    btn->SetBounds(x, buttonTop, kButtonWidth, kButtonHeight);
    x += kButtonWidth + kButtonGap;
  }
  SetClientSize(width, buttonTop + (Buttons.empty() ? 0 : kButtonHeight) + kMargin);

  gui::Button* def = find(mbOK);
  if (!def) def = find(mbYes);
  if (!def) def = find(mbRetry);
  if (def) {
    def->SetDefault(true);
    SetActiveControl(def);
  }
  // With none of Cancel, No or OK present, no button takes Escape and escapeResult_ keeps its
  // Cancel default.
  gui::Button* cancel = find(mbCancel);
  if (!cancel) cancel = find(mbNo);
  if (!cancel) cancel = find(mbOK);
  if (cancel) {
    cancel->SetCancel(true);
    escapeResult_ = cancel->GetModalResult();
  }
}

void PlaceDialogOverForm(gui::Form& dialog, const gui::Form& form) {
  // Centred on the form's client area, kept inside the work area of the form's monitor.
  dialog.CenterOver(&form);
}

void ShowMessageDlg(gui::Form* form, const std::string& msg, const std::string& caption, TMsgDlgType kind,
                    TMsgDlgButtons buttons, std::function<void(gui::ModalResult)> done) {
  auto* dlg = new TfrmMessageDlg(form, msg, kind, buttons);
  dlg->SetFreeOnClose(true);
  dlg->SetCaption(caption.empty() ? kApplicationTitle : caption);
  if (form)
    PlaceDialogOverForm(*dlg, *form);
  else
    dlg->CenterOver(ActiveForm(dlg));
  const gui::ModalResult escape = dlg->EscapeResult();
  // Copied into the callback so it needs nothing from the dialog once shown.
  const bool hasCancel = (buttons & mbCancel) != 0;
  dlg->ShowModal([escape, hasCancel, done = std::move(done)](gui::ModalResult result) {
    // Closing the window without a button answers as Escape does, so that closing a
    // Yes/No question never counts as Yes.
    if (result == gui::ModalResult::Cancel && !hasCancel) result = escape;
    if (done) done(result);
  });
}
