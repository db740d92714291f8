// Forms: the editor inside a host's window, popups (menus) and dialogs.
//
// There is no nested event loop. ShowModal returns at once; `done` runs after the form has
// closed. While a modal form is open, the forms that own it take no input. Closing or
// freeing a form closes the popups and modal forms it owns first, without their `done`.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/gui/Backend.h"
#include "platform/gui/Control.h"
#include "platform/gui/DirtyRegion.h"
#include "platform/gui/Image.h"

namespace gui {

class Timer;

enum class FormKind { Editor, Popup, Dialog };

enum class ModalResult { None = 0, OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

enum class BorderStyle { None, Single, Sizeable };

class Form : public Control {
 public:
  // owner: the form this one belongs to (none for an editor form).
  explicit Form(FormKind kind, Form* owner = nullptr);
  ~Form() override;

  FormKind Kind() const { return kind_; }
  Form* Owner() const { return owner_; }

  // The host's window that an editor form lives in.
  void SetHostParent(void* handle) { hostParent_ = handle; }
  void* HostParent() const { return hostParent_; }
  // Left/Top are screen coordinates for popups and dialogs, host-relative for an editor.
  void SetClientSize(int width, int height) { SetBounds(Left(), Top(), width, height); }
  BorderStyle GetBorderStyle() const { return borderStyle_; }
  void SetBorderStyle(BorderStyle b) { borderStyle_ = b; }
  // Centres this form over another form, or over the work area when none is given, and
  // keeps it inside the work area of the monitor that holds the other form.
  void CenterOver(const Form* other);
  // Where a window of this form may go (see Backend::WorkArea): on the monitor of its own
  // window, or of its nearest owner that has one.
  Rect WorkArea() const;

  // Showing and closing.
  void Show();
  void Hide();
  void ShowModal(std::function<void(ModalResult)> done);
  // Closes the form; a modal form's `done` then runs with `result`.
  void Close(ModalResult result = ModalResult::Cancel);
  bool IsShowing() const { return showing_; }
  bool IsModal() const { return modal_; }
  ModalResult GetModalResult() const { return modalResult_; }
  void SetModalResult(ModalResult r) { modalResult_ = r; }
  // Delete the form once it has closed (after `done`).
  void SetFreeOnClose(bool f) { freeOnClose_ = f; }
  // Deletes the form after the current event has been handled.
  void Release();
  // A mouse-down on the owner closes this (modal) form with Cancel and then reaches the
  // owner as an ordinary click.
  void SetCloseOnOwnerClick(bool c) { closeOnOwnerClick_ = c; }
  // True while a modal form owned (directly or further down) by this one is open.
  bool BlockedByModal() const;

  // Keyboard.
  Control* ActiveControl() const { return activeControl_; }
  void SetActiveControl(Control* c);
  Control* DefaultButton() const { return defaultButton_; }
  void SetDefaultButton(Control* c) { defaultButton_ = c; }
  Control* CancelButton() const { return cancelButton_; }
  void SetCancelButton(Control* c) { cancelButton_ = c; }
  // The form sees keys before the active control.
  void SetKeyPreview(bool k) { keyPreview_ = k; }
  void SelectNext(bool forward);

  // Mouse capture (the control that took the button-down gets the moves and the up).
  Control* CaptureControl() const { return capture_; }
  void SetCaptureControl(Control* c);

  // Painting.
  void InvalidateArea(const Rect& formArea);
  bool HasDirtyArea() const { return !dirty_.Empty(); }
  // Paints what is dirty and hands it to the back end, one area at a time.
  void PaintDirty();
  // The whole form, freshly painted.
  Image Render();
  NativeWindow* Native() const { return native_; }
  // Screen position of the client area's top-left corner.
  Point ScreenOrigin() const;
  // Whether a screen point lies on this form or on an open popup it owns (its menus and
  // their submenus, which may reach beyond it).
  bool ContainsScreenPoint(Point screen) const;

  // Runs the load step of every control (panels and keyboards take their style colours).
  void LoadedAll();

  std::function<void(Form&)> OnShow;
  std::function<void(Form&)> OnClose;

  // Input from the back end.
  virtual void HandleMouse(const MouseInput& input);
  void HandleKey(const KeyInput& input);
  void HandleChar(char32_t cp);
  void HandleCloseRequest();
  void HandleDeactivate();
  // The window system ended our capture: the control that holds it gets the capture
  // button's release (never a click), where the mouse was last seen.
  void HandleCaptureLost();

  // A control is going away or can no longer take input: drop references to it (and,
  // for focus, capture and hover, to its children).
  void ForgetControl(Control* c, bool stillExists = false);

  // Popups (menus) close on a click outside them or when another application takes input.
  virtual void Dismiss() { Close(ModalResult::Cancel); }

  // Timers owned by this form.
  void AddTimer(Timer* timer);
  void RemoveTimer(Timer* timer);

  // The lock under which this form's input, timers and painting run, for a form whose
  // state another thread changes under the same lock (an editor and its plug-in). A window
  // system may deliver input from its own loop, outside any call that already holds it.
  // Forms owned by this one run under it too.
  void SetDispatchLock(std::recursive_mutex* lock) { dispatchLock_ = lock; }
  // The lock this form's input, timers and painting run under: its own or its owner's.
  std::recursive_mutex* DispatchLock() const;
  // The dispatch lock of this form or of its nearest owner that has one, locked; an empty
  // lock when there is none.
  std::unique_lock<std::recursive_mutex> LockDispatch() const;

 protected:
  // Hooks for derived forms.
  virtual void Shown() {}
  virtual void Closed() {}
  void Paint(Canvas& canvas) override;
  void Resize() override;
  void BoundsChanged(const Rect& old) override;

 private:
  friend class App;
  class Events;
  void CreateNative();
  void DestroyNative();
  void CloseOwned();
  void CloseInternal(ModalResult result, bool runDone);
  void SetHover(Control* c);

  FormKind kind_;
  Form* owner_;
  std::recursive_mutex* dispatchLock_ = nullptr;
  void* hostParent_ = nullptr;
  BorderStyle borderStyle_ = BorderStyle::Single;
  NativeWindow* native_ = nullptr;
  std::unique_ptr<Events> events_;
  bool showing_ = false;
  bool modal_ = false;
  bool freeOnClose_ = false;
  bool closeOnOwnerClick_ = false;
  bool keyPreview_ = false;
  ModalResult modalResult_ = ModalResult::None;
  std::function<void(ModalResult)> done_;
  Control* activeControl_ = nullptr;
  Control* defaultButton_ = nullptr;
  Control* cancelButton_ = nullptr;
  Control* capture_ = nullptr;
  Control* hover_ = nullptr;
  MouseButton captureButton_ = MouseButton::Left;
  Point lastMousePos_;
  DirtyRegion dirty_;
  Image buffer_;
  std::vector<Timer*> timers_;
};

}  // namespace gui
