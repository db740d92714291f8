// The base module shared by the maker's plug-ins: data folder, presets and settings,
// controller assignments and learning, parameter values, the change-marker parameter,
// host detection and the editor's lifetime.
//
// Threads: the host's processing thread runs VSTModuleProcessMidi and the audio handler;
// everything else runs on the user-interface thread. What both touch is made safe here:
// preview notes travel in a single-producer queue (UI -> processing) that never lets a
// note-on out without its note-off, controller assignments are read by the processing
// thread from a resolved table it only try-locks, and MIDI learn runs on atomics: the
// processing thread sees the learn mode and whether a control is picked, takes the mode
// when a controller arrives, and hands the controller number back; the picked name stays
// on the user-interface thread.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "core/EditorInterface.h"
#include "core/ModuleMessages.h"
#include "core/PreviewNotes.h"
#include "core/SharedSettings.h"
#include "core/zrMidiCC.h"
#include "core/zrVSTParameterValues.h"
#include "platform/vst/Module.h"

namespace state {
class ValueReader;
class ValueWriter;
}  // namespace state
namespace os {
class IniFile;
}  // namespace os

// The extension of preset files, and the name of the preset new instances start from.
inline constexpr char kPresetExtension[] = ".quillarkp";
inline constexpr char kInitPresetName[] = "init";

class TVSTPluginBase : public vst::Module {
 public:
  explicit TVSTPluginBase(vst::ModuleIdentity Identity);
  ~TVSTPluginBase() override;

  // ---- Fields ----
  std::string PresetName;
  std::string DataFolder;
  std::unique_ptr<TMidiCCList> CCAssignments;
  std::atomic<uint8_t> LearnMode{0};  // 0 none, 1 learn, 2 set
  std::unique_ptr<TVSTParameterValues> ParameterValues;
  std::string PresetFolder;
  std::string SettingsFile;
  int32_t TeachCC = -1;
  bool WasPlaying = false;  // processing thread only
  std::string UserGuideFile;
  std::string VersionText;
  std::atomic<bool> HighlightsChanged{false};
  // Counts state resets and loads (chunks, presets, Init), so that an open editor can show
  // a state the host loaded behind its back. Changed and read under UserInterfaceLock.
  uint32_t StateGeneration = 0;
  EditorFactory EditorFormClass;
  // Selects the style of a skin (0..4) for the windows about to be created; throws when
  // it cannot. Empty in builds without a window.
  std::function<void(int Skin)> EditorStyle;
  // The editor window's designed client size, for hosts that ask before opening it.
  int EditorDesignedWidth = 0;
  int EditorDesignedHeight = 0;
  // Messages of failed loads and saves, waiting for the user-interface side.
  TModuleMessages Messages;

  // The open editor, or null. User-interface thread only.
  IPluginEditor* Editor() const { return editor_.get(); }

  // ---- Operations for the editor and the menu ----
  void SetPresetName(const std::string& Name);
  void SetLearnMode(uint8_t Mode);
  // The control MIDI learn waits to bind: the window sets it when the user clicks a control.
  void SetLearnParameter(const std::string& Name);
  const std::string& LearnParameter() const { return learnParameter_; }
  void SetTeachCC(int32_t Value) { TeachCC = Value; }
  // Re-sends parameter 0 so that the host marks its project as changed.
  void NotifyHostOfChange();
  // Throws the list error when no parameter value has that name.
  void AnnounceParameter(const std::string& Name);
  bool IsHostLive() { return HostProductString() == "Live"; }
  bool IsHostBitwig() { return HostProductString() == "Bitwig Studio"; }
  bool IsHostUnknown() { return HostProductString() == "Unknown"; }
  // Preview notes on MIDI channel 1; they go out at the start of the next block with room.
  // A note-on that finds the queue full is dropped, and so is its note-off.
  static constexpr int kPreviewChannel = 0;
  void SendNoteOn(int Note, int Velocity);
  void SendNoteOff(int Note, int Velocity);
  // Makes the processing thread see the current CCAssignments; call after changing them.
  void PublishCCAssignments();

  // ---- Virtual operations ----
  // Selects the stored skin's style (any value but 1..4 gives Carbon, 0).
  virtual void ApplySkin();
  virtual void AfterCreate() {}
  virtual void ResetState();
  virtual std::string GetParameterDisplay(const std::string& Name, int Value) { return ""; }

  // Reads the "init" preset when there is one, the defaults otherwise, and tells the host.
  void LoadInitPreset();

  // ---- State ----
  // Writes the whole state as a container (tag, length, payload) into Chunk.
  bool SaveToChunk(std::vector<uint8_t>& Chunk, void* Owner);
  // Resets the state, then reads it from a container's payload. On failure the message is
  // posted and what was read stays.
  bool LoadFromChunk(const uint8_t* Payload, size_t Size, bool CheckPresetFile, void* Owner);
  // This plug-in's own section of the state (inside the list the caller writes).
  virtual void SavePluginState(state::ValueWriter& Writer) {}
  virtual void LoadPluginState(state::ValueReader& Reader, const std::string& Version) {}
  // Saves the state as preset Name (a cleaned, non-empty name) in the preset folder; the
  // state carries the new name. The file FindPresetFile finds for the name is the one
  // overwritten, so saving "Bass" over "bass" leaves one file, also where the file system
  // tells case apart. An existing file is replaced only once the new one is written. False,
  // with the message posted, when it could not be saved; a name that cannot be a file in
  // the folder (PresetFilePath) is refused before the preset name changes.
  bool SavePresetFile(const std::string& Name, void* Owner);
  // Loads a preset file; the preset name becomes the file's title, whatever the file holds.
  // The host is told in any case: a file that is refused resets the parameter values.
  bool LoadPresetFile(const std::string& Path, void* Owner);
  // The preset file of a preset name, or "" when the name cannot be a file in the folder.
  std::string PresetFilePath(const std::string& Name) const;
  // The existing preset file of a preset name, by its real name in the folder: the file
  // whose title is Name exactly, else one whose title equals it ignoring case
  // (FindFileTitle). "" when there is none or the name cannot be a file in the folder.
  std::string FindPresetFile(const std::string& Name) const;

  // ---- Settings ----
  // The settings are one value per process (SharedSettings.h), not per instance: every
  // instance reads, checks and compares the same value.
  int32_t Skin() const { return StyleSetting.Value(); }
  int32_t LowestOctave() const { return LowestOctaveSetting.Value(); }
  // Reads Settings.ini (or moves the old registry values into it) into the shared values.
  void LoadSettings();
  // Writes every key; false, with the message posted, when the file could not be written.
  bool SaveSettings();
  // A changed value is stored and written under its own key only, over what the file holds
  // now, so that the other keys keep what other instances wrote. An unchanged one writes
  // nothing.
  void ChangeSetting(TSharedSetting& Setting, int32_t Value);
  void SetSkin(int32_t Index) { ChangeSetting(StyleSetting, Index); }
  void SetLowestOctave(int32_t Value) { ChangeSetting(LowestOctaveSetting, Value); }
  virtual void LoadPluginSettings(os::IniFile& IniFile) {}
  virtual void SavePluginSettings(os::IniFile& IniFile) {}
  // Posts a warning with an OK button.
  void ShowWarning(void* Owner, const std::string& Text, const std::string& Caption);

 protected:
  void VSTModuleCreate() override;
  void VSTModuleDestroy() override;
  // Controllers are learned or move their assigned parameters; other messages pass by.
  void VSTModuleProcessMidi(const vst::MidiMessage& Message) override {
    if ((Message.status & 0xF0) == 0xB0) ControllerArrived(Message.data1 & 0x7F, Message.data2 & 0x7F);
  }
  // Silence on every output: the plug-in's output is MIDI.
  void VSTModuleProcess32Replacing(const float* const* Inputs, float* const* Outputs,
                                   int32_t Frames) override {
    if (Outputs == nullptr) return;
    for (int channel = 0; channel < Identity().numOutputs; ++channel) {
      if (float* samples = Outputs[channel]) std::fill(samples, samples + Frames, 0.0f);
    }
  }
  void VSTModuleEditIdle() override;
  void VSTModuleEditGetSize(int16_t& Width, int16_t& Height) override;
  vst::VstIntPtr VSTModuleVendorSpecific(int32_t Index, vst::VstIntPtr Value, void* Ptr,
                                         float Opt) override;
  float VSTModuleGetChunkParameter(int32_t Index) override;
  void StoreChunk(int32_t Program, bool IsPreset) override;
  void LoadChunk(int32_t Program, bool IsPreset) override;
  bool EditorOpen(void* ParentWindow) override;
  void EditorClose() override;
  void EditorPump() override;

  // Processing thread: moves waiting preview notes into the block's output, as many as fit.
  void MergePreviewNotes() {
    if (previewNotes_.Waiting()) MoveOutPreviewNotes();
  }
  // Processing thread: takes one preview note into the block's output; false when it must
  // wait for the next block. Here it goes out as it is, after what the block holds already.
  virtual bool MovePreviewNote(const TPreviewNotes::Note& Note) {
    return Output().Add(Note.Kind, kPreviewChannel, Note.Number, Note.Velocity, Output().LatestOffset());
  }

 private:
  struct ResolvedAssignment {
    int32_t CCNumber;
    int32_t Parameter;
  };
  static constexpr int kMaxResolvedAssignments = 256;

  void ReadInitPreset();
  // Loads Settings.ini, lets Change alter it and writes it back; false, with the message
  // posted, when the folder, the file or its reading fails.
  bool UpdateSettingsFile(const std::function<void(os::IniFile&)>& Change);
  void ControllerArrived(int Number, int Value);
  void MoveOutPreviewNotes();
  void ApplyAssignments(int Number, int Value);
  void FinishPendingLearn();

  std::unique_ptr<IPluginEditor> editor_;
  TPreviewNotes previewNotes_;
  std::array<ResolvedAssignment, kMaxResolvedAssignments> resolved_{};
  int resolvedCount_ = 0;
  std::atomic_flag resolvedBusy_ = ATOMIC_FLAG_INIT;
  std::atomic<bool> anyResolved_{false};  // whether the table has an entry; set after each swap
  std::string learnParameter_;                // user-interface thread
  std::atomic<bool> learnParameterSet_{false};  // what the processing thread sees of it
  std::atomic<int32_t> learnedNumber_{-1};
  // The thread the open window paints on, and whether the preset name changed on another
  // thread since the window last showed it; both under UserInterfaceLock.
  std::thread::id editorThread_;
  bool presetNameChanged_ = false;
};
