#include "frame/zrVSTEditorBase.h"

#include "core/zrVSTPluginBaseDM.h"
#include "frame/zrMessageDlg.h"
#include "platform/gui/Backend.h"
#include "platform/gui/Button.h"
#include "platform/gui/PanelBase.h"
#include "platform/gui/SpeedButton.h"
#include "resources/glyphs/BitmapResources.h"

namespace {
constexpr int kDesignedWidth = 531;
constexpr int kDesignedHeight = 396;
constexpr unsigned kActivationDelayMs = 100;
}  // namespace

TfrmVSTEditorBase::TfrmVSTEditorBase(TVSTPluginBase& Owner) : gui::Form(gui::FormKind::Editor), module_(Owner) {
  SetName("frmVSTEditorBase");
  SetBorderStyle(gui::BorderStyle::None);
  SetFont({"Segoe UI", 12, true});
  SetClientSize(kDesignedWidth, kDesignedHeight);

  panMain = new TzrGuiPanel(this);
  panMain->SetName("panMain");
  panMain->SetBounds(3, 4, 525, 389);
  panMain->SetMargins({3, 4, 3, 3});
  panMain->SetAlign(gui::Align::Client);
  panMain->SetAlpha(220);
  panMain->SetBorderColor(gui::kWhite);
  panMain->SetBorderRadius(5.f);
  panMain->SetBorderVisible(false);
  panMain->SetBorderWidth(1.f);
  panMain->SetPanelColor(gui::kWhite);
  panMain->SetTransparent(true);
  panMain->OnClick = [this](gui::Control&) { panMainClick(); };

  timFormActivated = new gui::Timer(this);
  timFormActivated->SetInterval(kActivationDelayMs);
  timFormActivated->SetEnabled(false);
  timFormActivated->OnTimer = [this](gui::Timer&) { timFormActivatedTimer(); };

  OnClick = [this](gui::Control&) { FormClick(); };
  OnShow = [this](gui::Form&) { FormShow(); };
  SetActiveControl(panMain);
  FormCreate();
}

TfrmVSTEditorBase::~TfrmVSTEditorBase() = default;

void TfrmVSTEditorBase::FormCreate() {
  LoadBitmapResource("EditorBackground", background_);
  UpdatingControls = false;
}

void TfrmVSTEditorBase::FinishCreate() { LoadedAll(); }

void TfrmVSTEditorBase::Paint(gui::Canvas& canvas) {
  // Tiled from the window's corner whatever part is repainted, so a partial repaint lines up
  // with the tiles around it.
  if (background_.Empty())
    gui::Form::Paint(canvas);
  else
    canvas.TileBitmap(background_, ClientRect());
}

void TfrmVSTEditorBase::FormShow() {
  UpdateDisplay();
  timFormActivated->SetEnabled(true);
}

void TfrmVSTEditorBase::timFormActivatedTimer() {
  timFormActivated->SetEnabled(false);
  // The window takes the system's keyboard focus on the first click inside it; within the
  // toolkit the form's active control already receives the keys.
  if (!ActiveControl()) SetActiveControl(panMain);
}

void TfrmVSTEditorBase::FormClick() { FocusControlUnderMouse(); }

void TfrmVSTEditorBase::panMainClick() { FocusControlUnderMouse(); }

void TfrmVSTEditorBase::HandleMouse(const gui::MouseInput& input) {
  const gui::LifeToken life = Life();
  gui::Form::HandleMouse(input);
  if (!life.expired() && input.action == gui::MouseAction::Wheel) FocusControlUnderMouse();
}

void TfrmVSTEditorBase::FocusControlUnderMouse() {
  gui::Backend* backend = gui::GetBackend();
  if (!backend || !IsShowing() || BlockedByModal()) return;
  const gui::Point local = ScreenToClient(backend->CursorPos());
  if (!ClientRect().Contains(local)) return;
  gui::Control* control = ControlAt(local);
  // Up to the nearest control that can hold the focus; a panel holds it for its background,
  // so a click there takes the focus away from an edit.
  while (control && control != this && !control->CanFocus() && !dynamic_cast<gui::PanelBase*>(control)) {
    if (dynamic_cast<gui::SpeedButton*>(control)) return;
    control = control->Parent();
  }
  if (dynamic_cast<gui::Button*>(control) || dynamic_cast<gui::SpeedButton*>(control)) return;
  SetActiveControl(control == this ? nullptr : control);
}

void TfrmVSTEditorBase::ShowWaitingMessages() {
  if (messageShowing_ || !IsShowing()) return;
  TModuleMessage message;
  if (!module_.Messages.TakeFirst(message)) return;
  messageShowing_ = true;
  // Closing the window closes the dialog without this continuation: the rest wait in the
  // module for the next window.
  ShowMessageDlg(this, message.Text, message.Caption, message.Kind, mbOK, [this](gui::ModalResult) {
    messageShowing_ = false;
    ShowWaitingMessages();
  });
}
