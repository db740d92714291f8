// What the module needs of an open editor window. The module calls these only on the
// user-interface thread and only while the editor exists; it never includes a window
// header, so the core builds and tests without any GUI.
#pragma once

#include <functional>
#include <memory>
#include <string>

class TVSTPluginBase;

class IPluginEditor {
 public:
  virtual ~IPluginEditor() = default;

  virtual void UpdateDisplay() = 0;
  virtual void PresetNameChanged() = 0;
  // Shows a short text in the heading; empty text restores the window's own text.
  virtual void ShowInfo(const std::string& Text) = 0;
  // Takes the incoming-note marks the module has collected since the last call.
  virtual void UpdateHighlights() = 0;
  virtual void FocusControlUnderMouse() = 0;
  // The window's size, already raised to its client size.
  virtual void GetSize(int& Width, int& Height) const = 0;
  // Handles the window system's queued events; called at every host idle.
  virtual void Pump() = 0;
};

// Creates the editor window as a child of the host's window; null when none can be made.
using EditorFactory = std::function<std::unique_ptr<IPluginEditor>(TVSTPluginBase& Module, void* ParentWindow)>;

// What the editor library linked into a build offers the module.
struct TEditorLibrary {
  EditorFactory Create;  // empty: the build has no editor window
  // Selects a skin's style process-wide before a window is created; throws when it cannot.
  std::function<void(int Skin)> SelectStyle;
  // The window's designed client size, answered to the host before the window exists.
  int Width = 0;
  int Height = 0;
};

// The editor library of this build (or none): defined by the editor library.
TEditorLibrary PluginEditorLibrary();
