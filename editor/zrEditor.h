// The plug-in's editor window: the frame's heading and menu, sized for this plug-in, with a
// one-octave keyboard that shows and previews the note map and the scale panel that builds
// it from the scale library.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "controls/zrGuiMidiKeys.h"
#include "editor/zrHighlightedNotes.h"
#include "frame/zrVSTEditorMenu.h"
#include "platform/gui/CheckBox.h"

class TScaleMap;
class TVSTPlugin;

class TfrmEditor : public TfrmVSTEditorMenu {
 public:
  static constexpr int kClientWidth = 662;
  static constexpr int kClientHeight = 256;
  // The preview sounds in the octave from this note up.
  static constexpr int kPreviewBaseNote = 48;
  static constexpr int kPreviewVelocity = 100;

  explicit TfrmEditor(TVSTPlugin& Owner);
  ~TfrmEditor() override;

  // ---- Frame operations ----
  // Shows a state the host loaded while the window was open.
  void UpdateDisplay() override;
  void GetPresetBrowserSize(int& Width, int& Height) override;
  void PresetInitialized() override;
  void PresetBrowserClosed() override;
  // Empty text shows the incoming notes instead.
  void ShowInfo(const std::string& Text) override;
  // Takes the module's incoming-note marks and shows them on the keyboard.
  void UpdateHighlights() override;

  // ---- Scale library ----
  void LoadScales();
  void UpdateScaleButton();
  void UpdateTonicButton();
  int IndexOfScale(const std::string& Name) const;
  // Sets the scale panel from the module's note map.
  void LoadFromModule();
  // The Apply command: asks, then writes the selected scale into the note map.
  void ApplyScale();

  // ---- Incoming notes (user-interface thread) ----
  bool HighlightNoteOn(int Note);
  bool HighlightNoteOff(int Note);
  // The two most recent held notes that pass the map, older first.
  std::string IncomingNoteText() const;

  TzrGuiMidiKeys* MidiKeys = nullptr;
  TzrGuiPanel* panWizard = nullptr;
  gui::Label* lblScale = nullptr;
  TzrSpTBXSpeedButton* btnScale = nullptr;
  gui::Label* lblTonic = nullptr;
  TzrSpTBXSpeedButton* btnTonic = nullptr;
  gui::CheckBox* chkEasyMode = nullptr;
  gui::Label* lblEasyMode = nullptr;
  TzrSpTBXSpeedButton* btnApply = nullptr;
  std::unique_ptr<TzrPopupMenu> popNote;
  std::unique_ptr<TzrPopupMenu> ddmScale;
  std::unique_ptr<TzrPopupMenu> ddmTonic;
  gui::MenuItem* popNote_Clear = nullptr;

  std::vector<std::string> Scales;
  THighlightedNotes HighlightedNotes;
  int PopupPitchClass = -1;

 protected:
  void ddmMenuPopup() override;

 private:
  void CreateKeyboard();
  void CreateScalePanel();
  void CreateNoteMenu();
  void CreateTonicMenu();
  void FormShow();
  TScaleMap& Map() const;

  void ScaleItemClick(gui::MenuItem& Item);
  void ddmScalePopup();
  void ddmTonicPopup();
  void ddmTonic_CClick(gui::MenuItem& Item);
  void btnApplyClick() { ApplyScale(); }
  // Writes the scale of that line of Scales on a tonic into the note map, shows it in the
  // panel and tells the host.
  void WriteScale(int Index, int Tonic, bool EasyMode);

  void MidiKeysAllowKeyDown(int KeyNo, bool& Continue);
  void MidiKeysDrawKey(const TGuiSingleKey& Key, gui::Canvas& Canvas, TColor TextColor);
  void MidiKeysKeyPressed(int KeyNo);
  void MidiKeysKeyReleased(int KeyNo);
  // Sends the note-off of the preview note a key started, if it still sounds.
  void EndPreview(int KeyNo);
  // Ends the preview of a key the mouse still holds as the window goes away.
  void EndHeldPreview();
  void MidiKeysContextPopup(gui::Point Local, bool& Handled);
  void popNotePopup();
  void popNote_CClick(gui::MenuItem& Item);
  // Marks lost to a full queue: notes the module holds and the list lacks are added.
  void ResyncHighlights();

  TVSTPlugin& plugin_;
  std::function<void(gui::Form&)> frameShow_;
  uint32_t shownStateGeneration_ = 0;
  // The preview note each key sounds, -1 for none.
  std::array<int, TzrGuiMidiKeys::kKeySlots> previewNotes_;
};
