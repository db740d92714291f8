#include "frame/zrEditorWindow.h"

#include "core/zrVSTPluginBaseDM.h"
#include "frame/zrVSTEditorMenu.h"
#include "platform/gui/App.h"
#include "platform/gui/NativeBackend.h"

namespace {

// The back end the editors of this process share: created for the first window, removed
// with the last one. One that was installed by someone else is used and left alone.
struct SharedBackend {
  std::unique_ptr<gui::Backend> owned;
  int users = 0;
};

SharedBackend& Shared() {
  static SharedBackend shared;
  return shared;
}

void AcquireBackend() {
  SharedBackend& shared = Shared();
  if (shared.users++ == 0 && gui::GetBackend() == nullptr) {
    shared.owned = gui::CreateNativeBackend();
    gui::SetBackend(shared.owned.get());
  }
}

void ReleaseBackend() {
  SharedBackend& shared = Shared();
  if (--shared.users > 0 || !shared.owned) return;
  // Forms closed with the editor are deleted before their back end goes.
  gui::App::Get().FlushDeletes();
  if (gui::GetBackend() == shared.owned.get()) gui::SetBackend(nullptr);
  shared.owned.reset();
}

}  // namespace

std::unique_ptr<IPluginEditor> TEditorWindow::Open(TVSTPluginBase& Module, void* ParentWindow, const FormMaker& Make) {
  AcquireBackend();
  TfrmVSTEditorBase* form = nullptr;
  try {
    form = Make(Module);
    // Whatever reaches the window, from the host's idle call or from a message loop of its
    // own, runs under the lock the host's calls into the module hold.
    form->SetDispatchLock(&Module.UserInterfaceLock());
    form->SetHostParent(ParentWindow);
    form->SetBounds(0, 0, form->Width(), form->Height());
    form->Show();
  } catch (...) {
    delete form;
    form = nullptr;
  }
  if (form == nullptr || form->Native() == nullptr) {
    delete form;
    ReleaseBackend();
    return nullptr;
  }
  std::unique_ptr<IPluginEditor> editor(new TEditorWindow(form));
  form->ShowWaitingMessages();
  gui::Pump(form);
  return editor;
}

TEditorWindow::~TEditorWindow() {
  // Closes the window's menus, dialogs and browser first, without their continuations.
  delete form_;
  gui::App::Get().FlushDeletes();
  ReleaseBackend();
}

void TEditorWindow::UpdateDisplay() { form_->UpdateDisplay(); }

void TEditorWindow::PresetNameChanged() { form_->PresetNameChanged(); }

void TEditorWindow::ShowInfo(const std::string& Text) {
  if (auto* frame = dynamic_cast<TfrmVSTEditorMenu*>(form_)) frame->ShowInfo(Text);
}

void TEditorWindow::UpdateHighlights() { form_->UpdateHighlights(); }

void TEditorWindow::FocusControlUnderMouse() { form_->FocusControlUnderMouse(); }

void TEditorWindow::GetSize(int& Width, int& Height) const {
  Width = form_->Width();
  Height = form_->Height();
}

void TEditorWindow::Pump() {
  // Only this window's own: the other instances' windows are pumped under their own locks.
  gui::Pump(form_);
  form_->ShowWaitingMessages();
}
