// The preset browser: a borderless panel over the editor that lists the preset files in
// three columns, opens one on OK or double click, and deletes or shows them from its
// context menu. A click outside it closes it (Cancel); that click still reaches whatever
// lies under the mouse, because the browser never grabs the mouse.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "controls/zrGuiPanel.h"
#include "controls/zrPopupMenu.h"
#include "controls/zrSpTBXSpeedButton.h"
#include "platform/gui/Form.h"
#include "platform/gui/Image.h"
#include "platform/gui/Label.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/Timer.h"

class TfrmPresets : public gui::Form {
 public:
  // Owner: the editor window it floats over; closing that closes the browser.
  explicit TfrmPresets(gui::Form* Owner);
  ~TfrmPresets() override;

  // Set before showing: the folder (ending in a separator) and the current preset's name.
  std::string PresetFolder;
  std::string CurrentPreset;

  // The chosen file: PresetFolder + the selected item's file name, as it is in the folder.
  std::string GetSelectedFileName() const;

  TzrGuiPanel* panMain = nullptr;
  gui::Label* lblCaption = nullptr;
  TzrSpTBXSpeedButton* btnOK = nullptr;
  TzrSpTBXSpeedButton* btnCancel = nullptr;
  gui::ListBox* lstPresets = nullptr;
  std::unique_ptr<TzrPopupMenu> popMenu;
  gui::MenuItem* popMenu_Open = nullptr;
  gui::MenuItem* popMenu_Delete = nullptr;
  gui::MenuItem* popMenu_Explorer = nullptr;
  gui::Timer* Timer = nullptr;
  // Asks, at each tick, how showing the folder went (Linux: xdg-open's exit status).
  gui::Timer* timFolder = nullptr;

 protected:
  void Paint(gui::Canvas& canvas) override;

 private:
  void FormShow();
  void FillList();
  void UpdateOkButton();
  void panMainResize();
  void lstPresetsDrawItem(gui::Canvas& canvas, int index, const gui::Rect& rect, bool selected);
  void lstPresetsDblClick();
  void lstPresetsMouseDown(gui::MouseButton button, int x, int y);
  void popMenuPopup();
  void popMenu_DeleteClick();
  void popMenu_ExplorerClick();
  void timFolderTimer();
  // "Error opening folder." for the preset folder, titled with the menu item's caption.
  void ShowFolderError();
  void TimerTimer();
  // OK and Cancel: a button that closes the browser with its result.
  TzrSpTBXSpeedButton* NewCloseButton(const std::string& name, const std::string& caption, int left,
                                      gui::ModalResult result);
  // Mouse-down and mouse-up of the browser's own controls.
  void TrackInsidePress(gui::Control& control);

  gui::Image background_;
  std::vector<std::string> files_;      // file names, in listing order
  std::vector<int> itemFiles_;          // the file of each list item
  bool MouseDownInside = false;
  std::int64_t folderLaunch_ = 0;       // the folder opener still running, or 0
  std::uint64_t folderDeadline_ = 0;    // when to stop asking about it
};
