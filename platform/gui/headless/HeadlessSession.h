// Drives real forms the way a person does, on the headless back end:
//
//   HeadlessSession ui;            // installs the back end, virtual clock at 0
//   ui.Click(*form.btnApply);      // press and release the left button over a control
//   Form* d = ui.TopModal();       // the dialog that opened
//   ui.ChooseMenuItem("G");        // click an item of the open popup menu
//   ui.Type("12a3"); ui.Key(Key::Backspace);
//   ui.Advance(3000);              // run timers up to 3 s later
//   Image img = ui.Render(form);
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/gui/Form.h"
#include "platform/gui/Image.h"
#include "platform/gui/Input.h"
#include "platform/gui/headless/HeadlessBackend.h"

namespace gui {

class MenuWindow;

class HeadlessSession {
 public:
  HeadlessSession();
  ~HeadlessSession();
  HeadlessSession(const HeadlessSession&) = delete;
  HeadlessSession& operator=(const HeadlessSession&) = delete;

  HeadlessBackend& Backend() { return *backend_; }
  // A handle to give an editor form as its host's window.
  void* HostWindow() { return &hostToken_; }

  // Mouse on a control; `local` defaults to the control's centre.
  void Click(Control& control);
  void Click(Control& control, Point local, MouseButton button = MouseButton::Left, ShiftState shift = 0);
  void RightClick(Control& control, Point local);
  void DoubleClick(Control& control, Point local);
  void MouseDown(Control& control, Point local, MouseButton button = MouseButton::Left, ShiftState shift = 0);
  void MouseMove(Control& control, Point local, ShiftState shift = 0);
  void MouseUp(Control& control, Point local, MouseButton button = MouseButton::Left, ShiftState shift = 0);
  void Wheel(Control& control, int delta, ShiftState shift = 0);
  // Mouse at a screen point (which may be on no window of ours).
  void ClickAt(Point screen, MouseButton button = MouseButton::Left);
  void MouseDownAt(Point screen, MouseButton button = MouseButton::Left, ShiftState shift = 0);
  void MouseMoveAt(Point screen, ShiftState shift = 0);
  void MouseUpAt(Point screen, MouseButton button = MouseButton::Left, ShiftState shift = 0);

  // Keyboard into the window that has it (the topmost).
  void Type(std::string_view utf8);
  void Key(gui::Key key, ShiftState shift = 0);

  // The modal form opened last and still showing, or null.
  Form* TopModal();
  // The deepest open menu window, or null.
  MenuWindow* OpenMenu();
  // Moves to and clicks the item with this caption in the open menu (its deepest level
  // first). Returns false when no shown item has it.
  bool ChooseMenuItem(const std::string& caption);

  // Moves the virtual clock on, firing each timer when it is due.
  void Advance(std::uint64_t ms);
  std::uint64_t Now() const;
  // Paints what is dirty and presents it, as the host's idle call would.
  void Pump();
  // A fresh rendering of the whole form.
  Image Render(Form& form);
  // The pixels last presented for a form's window (empty when never shown).
  Image Presented(const Form& form);

  std::string Clipboard() { return backend_->ClipboardText(); }
  void SetClipboard(const std::string& text) { backend_->SetClipboardText(text); }

 private:
  Point ScreenPointOf(Control& control, Point local);

  std::unique_ptr<HeadlessBackend> backend_;
  int hostToken_ = 0;
};

}  // namespace gui
