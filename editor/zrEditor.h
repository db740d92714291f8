// The plug-in's editor window: the frame's heading and menu, sized for this plug-in, with
// the note-map controls in its main panel.
#pragma once

#include "frame/zrVSTEditorMenu.h"

class TfrmEditor : public TfrmVSTEditorMenu {
 public:
  static constexpr int kClientWidth = 662;
  static constexpr int kClientHeight = 256;

  explicit TfrmEditor(TVSTPluginBase& Owner);

  void GetPresetBrowserSize(int& Width, int& Height) override;

 protected:
  void ddmMenuPopup() override;
};
