// The frame of every editor window of the maker's plug-ins: a heading with the plug-in's
// name, the main menu, the presets button and the information line, and the menu commands
// that all plug-ins share (presets, lowest octave, skin, user guide, About, and the MIDI
// controller commands with the parameter-control operations).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "common/zrCommon.h"
#include "controls/zrMenuButton.h"
#include "controls/zrPopupMenu.h"
#include "controls/zrSpTBXSpeedButton.h"
#include "frame/zrVSTEditorBase.h"
#include "platform/gui/Label.h"

class TfrmVSTEditorMenu : public TfrmVSTEditorBase {
 public:
  explicit TfrmVSTEditorMenu(TVSTPluginBase& Owner);
  ~TfrmVSTEditorMenu() override;

  // ---- Virtual operations ----
  void PresetNameChanged() override;
  virtual void BeforeParameterChange(const std::string& Name, gui::Control& Control, float Value) {}
  virtual void CancelMidiLearn();
  virtual void AfterParameterChange(const std::string& Name) {}
  virtual void LowestOctaveChanged() { ShowInfo(""); }
  virtual void PresetInitialized() {}
  virtual void PresetBrowserClosed() {}
  virtual std::string GetParameterName(const std::string& ControlName) { return ControlName; }
  virtual void GetPresetBrowserSize(int& Width, int& Height);
  virtual int GetTeachCCNumber() { return -1; }
  virtual void InitPreset();
  // Routes a parameter control's mouse-down; false when the control must not act on it.
  // ResetAction sets the control back to its default.
  // Shift holds the mouse buttons (ssLeft, ...) and the modifier keys.
  virtual bool ControlMouseDown(const std::string& Name, const std::function<void()>& ResetAction,
                                gui::ShiftState Shift);
  virtual void ControlValueChanged(const std::string& Name, gui::Control& Control, float Value);
  virtual void UpdateControl(const std::string& Name, gui::Control& Control);
  // Shows Text in the information line for 3 seconds; empty text shows the default.
  virtual void ShowInfo(const std::string& Text);

  // ---- Commands ----
  void ShowPresetBrowser();
  void SavePresetAs();
  void LearnControl(const std::string& Name);
  void SetControlCC(const std::string& Name);
  // The folder of the plug-in's own file, ending in a path separator.
  std::string GetPluginFolder() const;
  const std::string& UserGuidePath() const { return userGuidePath_; }

  TzrGuiPanel* panHeading = nullptr;
  gui::Label* lblName = nullptr;
  TzrGuiPanel* panInfo = nullptr;
  gui::Label* lblInfo = nullptr;
  TzrMenuButton* btnMenu = nullptr;
  TzrSpTBXSpeedButton* btnPresets = nullptr;
  gui::Timer* timInfo = nullptr;
  std::unique_ptr<TzrPopupMenu> ddmMenu;

  gui::MenuItem* ddmMenu_Init = nullptr;
  gui::MenuItem* ddmMenu_LoadPreset = nullptr;
  gui::MenuItem* ddmMenu_SavePreset = nullptr;
  gui::MenuItem* ddmMenu_TeachCC = nullptr;
  gui::MenuItem* ddmMenu_Sep05 = nullptr;
  gui::MenuItem* ddmMenu_MidiCCLearn = nullptr;
  gui::MenuItem* ddmMenu_MidiSetCC = nullptr;
  gui::MenuItem* ddmMenu_MidiCCRemove = nullptr;
  gui::MenuItem* ddmMenu_Sep03 = nullptr;
  gui::MenuItem* ddmMain_LowestOctave = nullptr;
  gui::MenuItem* ddmMain_LowestOctave_0 = nullptr;
  gui::MenuItem* ddmMain_LowestOctave_min1 = nullptr;
  gui::MenuItem* ddmMain_LowestOctave_min2 = nullptr;
  gui::MenuItem* ddmMain_Skin = nullptr;
  gui::MenuItem* ddmMenu_OpenUserGuide = nullptr;
  gui::MenuItem* ddmMenu_About = nullptr;

 protected:
  void panMainClick() override;
  // Prepares the menu each time it opens; a derived window calls it first in its own.
  virtual void ddmMenuPopup();

 private:
  void FormCreate();
  void FormShow();
  void FormDestroy();
  void BuildMenu();
  void BuildMidiMenuState();
  void panHeadingClick() { FocusControlUnderMouse(); }
  void btnPresetsClick() { ShowPresetBrowser(); }
  void timInfoTimer();
  void ddmMenu_InitClick();
  void ddmMenu_TeachCCClick();
  void ddmMenu_MidiCCLearnClick();
  void ddmMenu_MidiSetCCClick();
  void ToggleLearnMode(uint8_t Mode, const std::string& Prompt);
  void RemoveCCItemClick(gui::MenuItem& Item);
  void LowestOctaveClick(int Value);
  void ddmMain_Skin_CarbonClick(gui::MenuItem& Item);
  void ddmMenu_OpenUserGuideClick();
  void ddmMenu_AboutClick();
  // Loads the preset file the browser chose.
  void LoadChosenPreset(const std::string& FileName);
  void SavePresetNamed(const std::string& Name);
  // The module's parameter setter by name; unknown names are ignored.
  void SendParameter(const std::string& Name, float Value);
  // A message with an OK button, queued after any message already waiting.
  void ShowNotice(const std::string& Text, const std::string& Caption, TMsgDlgType Kind);

  std::string userGuidePath_;
};
