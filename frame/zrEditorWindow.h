// An editor form opened inside the host's window, seen by the module through the editor
// interface. It installs the system's window back end for the first window of the process
// and removes it with the last one, unless someone else (a test, a tool) installed it.
#pragma once

#include <functional>
#include <memory>

#include "core/EditorInterface.h"

class TfrmVSTEditorBase;

class TEditorWindow : public IPluginEditor {
 public:
  using FormMaker = std::function<TfrmVSTEditorBase*(TVSTPluginBase& Module)>;

  // Null when no window could be made (no window system to show it on).
  static std::unique_ptr<IPluginEditor> Open(TVSTPluginBase& Module, void* ParentWindow, const FormMaker& Make);
  ~TEditorWindow() override;

  TfrmVSTEditorBase& Form() const { return *form_; }

  void UpdateDisplay() override;
  void PresetNameChanged() override;
  void ShowInfo(const std::string& Text) override;
  void UpdateHighlights() override;
  void FocusControlUnderMouse() override;
  void GetSize(int& Width, int& Height) const override;
  void Pump() override;

 private:
  explicit TEditorWindow(TfrmVSTEditorBase* form) : form_(form) {}
  TfrmVSTEditorBase* form_;
};
