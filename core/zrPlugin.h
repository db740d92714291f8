// This plug-in: the note map, the held notes, the note rewriting of incoming MIDI and the
// release of held notes when the host's transport stops.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include "core/HeldBackNoteOffs.h"
#include "core/MappedNotes.h"
#include "core/SoundingPreviews.h"
#include "core/SpscQueue.h"
#include "core/zrMidiNoteList.h"
#include "core/zrScaleMap.h"
#include "core/zrVSTPluginBaseDM.h"

// The identity and settings the module reports to the host.
vst::ModuleIdentity ModaraIdentity();

// An incoming note switched on or off, for the editor's highlights.
struct THighlightMark {
  int16_t Note = 0;
  bool On = false;
};

class TVSTPlugin : public TVSTPluginBase {
 public:
  // Editor is what opens the editor window and selects its style; none when empty.
  explicit TVSTPlugin(TEditorLibrary Editor = {});
  ~TVSTPlugin() override;

  std::unique_ptr<TScaleMap> ScaleMap;
  std::unique_ptr<TMidiNoteList> HeldNotes;  // processing thread only

  void ResetState() override;
  void SavePluginState(state::ValueWriter& Writer) override;
  void LoadPluginState(state::ValueReader& Reader, const std::string& Version) override;
  void AfterCreate() override {}

  // Processing thread: queues a note-off for every held note and forgets them, after every
  // event the block holds so far, in time too. Notes that do not fit into this block's output
  // are released at the start of the next block.
  void ReleaseAllNotes();

  // User-interface thread, for the editor's UpdateHighlights: the next incoming-note mark,
  // oldest first.
  bool PopHighlightMark(THighlightMark& Mark) { return highlightMarks_.TryPop(Mark); }
  // True once after marks were lost to a full queue; the editor then rebuilds its
  // highlights from IsNoteHighlighted.
  bool TakeHighlightOverflow() { return highlightOverflow_.exchange(false); }
  bool IsNoteHighlighted(int Note) const;

 protected:
  void VSTModuleCreate() override;
  void VSTModuleDestroy() override;
  void VSTModuleProcessMidi(const vst::MidiMessage& Message) override;
  void VSTModuleProcessEvents(const vst::MidiMessages& Messages) override;
  void VSTModuleProcess32Replacing(const float* const* Inputs, float* const* Outputs,
                                   int32_t Frames) override;
  void VSTModuleEditIdle() override;
  bool EditorOpen(void* ParentWindow) override;
  bool MovePreviewNote(const TPreviewNotes::Note& Note) override;

 private:
  // Work left over from the previous block, done before anything new.
  void StartBlock() {
    if (!heldBackOffs_.Empty()) SendHeldBackNoteOffs();
    if (releasePending_) ReleaseAllNotes();
    MergePreviewNotes();
  }
  void HandleMidi(const vst::MidiMessage& Message, TMidiNoteList& Held);
  void NoteOn(TMidiNoteList& Held, int Channel, int Note, int Velocity, int32_t Delta);
  void RetriggerNoteOn(int Channel, int Note, int32_t Out, int Velocity, int32_t Delta);
  void NoteOff(TMidiNoteList& Held, int Channel, int Note, int32_t Delta);
  // A note-off that found the block full: its record leaves now, the note-off goes out first
  // in the next block, and the key's highlight clears then.
  bool HoldBackNoteOff(TMidiNoteList& Held, int Slot);
  void SendHeldBackNoteOffs();
  bool PreviewSounds(int Channel, int32_t Out) const {
    return Channel == kPreviewChannel && previews_.Sounding(Out);
  }
  // Switches off what sounds on Channel's output note Out, for a note-on of it at Delta: a
  // preview, and held notes latest first, whose keys go up when HighlightHeld.
  void EndSoundingNote(int Channel, int32_t Out, int32_t Delta, bool HighlightHeld);
  // An incoming note switched on or off, told to the open editor.
  void MarkNoteOn(int Note);
  void MarkNoteOff(int Note);
  // Marks for the open editor. On is always news; Off is news when the note was marked.
  bool HighlightNoteOn(int Note);
  bool HighlightNoteOff(int Note);
  void PushHighlightMark(int Note, bool On);
  // Drops the highlight bits of an editor that was replaced by a newer one.
  void SyncHighlightSession() {
    if (editorSession_.load(std::memory_order_acquire) != seenEditorSession_) StartHighlightSession();
  }
  void StartHighlightSession();

  TEditorLibrary editorLibrary_;
  bool releasePending_ = false;     // processing thread
  TMappedNotes mappedNotes_;        // processing thread
  THeldBackNoteOffs heldBackOffs_;  // processing thread
  TSoundingPreviews previews_;      // processing thread
  SpscQueue<THighlightMark, 1024> highlightMarks_;
  std::atomic<bool> highlightOverflow_{false};
  std::array<std::atomic<uint32_t>, 4> highlighted_{};  // one bit per incoming note
  std::atomic<uint32_t> editorSession_{0};
  uint32_t seenEditorSession_ = 0;  // processing thread
};
