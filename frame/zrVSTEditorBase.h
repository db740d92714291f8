// The root of every editor window of the maker's plug-ins: a borderless child of the host's
// window with a tiled dark background and a translucent main panel for the content. The
// keyboard focus follows the mouse on clicks and wheel turns.
#pragma once

#include "controls/zrGuiPanel.h"
#include "platform/gui/Form.h"
#include "platform/gui/Image.h"
#include "platform/gui/Timer.h"

class TVSTPluginBase;

class TfrmVSTEditorBase : public gui::Form {
 public:
  explicit TfrmVSTEditorBase(TVSTPluginBase& Owner);
  ~TfrmVSTEditorBase() override;

  // The plug-in module that owns the window.
  TVSTPluginBase& Module() const { return module_; }

  // Brings the content up to date with the module (the module calls it at idle).
  virtual void UpdateDisplay() {}
  // The module's preset name changed.
  virtual void PresetNameChanged() {}
  // Takes the incoming-note marks the module collected since the last call.
  virtual void UpdateHighlights() {}
  // Gives the keyboard focus to the control under the mouse; buttons never take it.
  void FocusControlUnderMouse();
  // Shows the module's waiting messages over this window, one after another.
  void ShowWaitingMessages();

  void HandleMouse(const gui::MouseInput& input) override;

  TzrGuiPanel* panMain = nullptr;
  gui::Timer* timFormActivated = nullptr;
  // Set while a parameter value is written into a control, so its change event is ignored.
  bool UpdatingControls = false;

 protected:
  void Paint(gui::Canvas& canvas) override;
  void FormShow();
  void FormClick();
  virtual void panMainClick();
  void timFormActivatedTimer();
  // Runs the load step of every control once the derived window has set its own designs.
  void FinishCreate();

 private:
  void FormCreate();

  TVSTPluginBase& module_;
  gui::Image background_;
  bool messageShowing_ = false;
};
