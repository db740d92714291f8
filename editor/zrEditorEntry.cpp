// The editor library of the plug-in: its window, its designed size and the skins.
#include "core/EditorInterface.h"
#include "editor/zrEditor.h"
#include "frame/zrEditorWindow.h"
#include "platform/gui/Style.h"

TEditorLibrary PluginEditorLibrary() {
  TEditorLibrary library;
  library.Create = [](TVSTPluginBase& Module, void* ParentWindow) {
    return TEditorWindow::Open(Module, ParentWindow, [](TVSTPluginBase& m) { return new TfrmEditor(m); });
  };
  library.SelectStyle = [](int Skin) { gui::SetActiveStyle(Skin); };
  library.Width = TfrmEditor::kClientWidth;
  library.Height = TfrmEditor::kClientHeight;
  return library;
}
