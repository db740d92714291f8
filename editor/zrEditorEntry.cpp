// The editor library of the plug-in: its window, its designed size and the skins.
#include "core/EditorInterface.h"
#include "core/zrPlugin.h"
#include "editor/zrEditor.h"
#include "frame/zrEditorWindow.h"
#include "platform/gui/Style.h"

TEditorLibrary PluginEditorLibrary() {
  TEditorLibrary library;
  library.Create = [](TVSTPluginBase& Module, void* ParentWindow) {
    auto* plugin = dynamic_cast<TVSTPlugin*>(&Module);
    // No window of the host's to open in: no editor, rather than a stray one of its own.
    if (plugin == nullptr || ParentWindow == nullptr) return std::unique_ptr<IPluginEditor>();
    return TEditorWindow::Open(*plugin, ParentWindow, [plugin](TVSTPluginBase&) { return new TfrmEditor(*plugin); });
  };
  library.SelectStyle = [](int Skin) { gui::SetActiveStyle(Skin); };
  library.Width = TfrmEditor::kClientWidth;
  library.Height = TfrmEditor::kClientHeight;
  return library;
}
