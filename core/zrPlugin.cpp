#include "core/zrPlugin.h"

#include "common/zrCommon.h"
#include "core/state/StateLayout.h"
#include "core/state/ValueWriter.h"

namespace {

// Stores the note map as it is read. Values the editor could not show (entries outside
// -1..11, a tonic outside 0..11) are never written by us; they are taken as blocked and C.
class ScaleMapSink : public state::PluginStateSink {
 public:
  explicit ScaleMapSink(TScaleMap& map) : map_(map) {}
  void SetScaleName(const std::string& name) override { map_.ScaleName = name; }
  void SetTonic(int32_t tonic) override { map_.Tonic = tonic >= 0 && tonic <= 11 ? tonic : 0; }
  void SetEasyMode(bool easyMode) override { map_.EasyMode = easyMode; }
  void SetScaleMapEntry(int index, int32_t entry) override {
    map_.SetScaleMap(index, entry >= -1 && entry <= 11 ? entry : TScaleMap::kBlocked);
  }

 private:
  TScaleMap& map_;
};

}  // namespace

vst::ModuleIdentity ModaraIdentity() {
  vst::ModuleIdentity id;
  id.effectName = "Modara";
  id.productName = "Modara";
  id.vendorName = "Quillark";
  id.uniqueId = vst::FourCC('z', 'r', '0', '8');
  id.version = 1000;
  id.flags = vst::effFlagsHasEditor | vst::effFlagsCanReplacing | vst::effFlagsProgramChunks |
             vst::effFlagsIsSynth;
  id.category = vst::kPlugCategSynth;
  id.numInputs = 0;
  id.numOutputs = 2;
  id.initialSampleRate = 44100.0f;
  id.canDoYes = {"sendVstEvents", "sendVstMidiEvent", "receiveVstMidiEvent", "2in2out"};
  id.canDoNo = {"receiveVstEvents", "receiveVstTimeInfo", "sendVstTimeInfo", "offline",
                "plugAsChannelInsert", "plugAsSend", "mixDryWet", "noRealTime", "multipass",
                "metapass", "1in1out", "1in2out", "2in1out", "2in4out", "4in2out", "4in4out",
                "4in8out", "8in4out", "8in8out", "midiProgramNames", "conformsToWindowRules",
                "LiveWithoutToolbar", "bypass", "ChainPluginAPI"};
  id.programNames = {"Default"};
  vst::ParameterInfo marker;
  marker.name = "modara";
  marker.label = "notemap";
  marker.minimum = 0.0f;
  marker.maximum = 1.0f;
  marker.step = 1.0f;
  marker.smallStep = 0.5f;
  marker.largeStep = 2.0f;
  marker.curveFactor = 1.0f;
  marker.automatable = true;
  id.parameters = {marker};
  return id;
}

TVSTPlugin::TVSTPlugin(TEditorLibrary Editor)
    : TVSTPluginBase(ModaraIdentity()), editorLibrary_(std::move(Editor)) {}

TVSTPlugin::~TVSTPlugin() = default;

void TVSTPlugin::VSTModuleCreate() {
  VersionText = "1.03";
  UserGuideFile = "Modara User Guide.pdf";
  EditorFormClass = editorLibrary_.Create;
  EditorStyle = editorLibrary_.SelectStyle;
  EditorDesignedWidth = editorLibrary_.Width;
  EditorDesignedHeight = editorLibrary_.Height;
  HighlightsChanged.store(false);
  ScaleMap = std::make_unique<TScaleMap>();
  HeldNotes = std::make_unique<TMidiNoteList>();
  HeldNotes->AllowDuplicates = false;
  TVSTPluginBase::VSTModuleCreate();
}

void TVSTPlugin::VSTModuleDestroy() {
  // The base closes the editor first: the window reads the map until it is gone.
  TVSTPluginBase::VSTModuleDestroy();
  ScaleMap.reset();
  HeldNotes.reset();
}

void TVSTPlugin::ResetState() {
  ScaleMap->Reset();
  TVSTPluginBase::ResetState();
}

void TVSTPlugin::SavePluginState(state::ValueWriter& Writer) {
  state::WriteScaleFields(Writer, ScaleMap->ScaleName, ScaleMap->Tonic, ScaleMap->EasyMode);
  state::NoteMapEntries entries{};
  for (int i = 0; i < TScaleMap::kEntries; ++i) entries[static_cast<size_t>(i)] = ScaleMap->GetScaleMap(i);
  state::WriteNoteMapEntries(Writer, entries);
}

void TVSTPlugin::LoadPluginState(state::ValueReader& Reader, const std::string& Version) {
  ScaleMapSink sink(*ScaleMap);
  state::ReadPluginSection(Reader, sink);
}

// ---- MIDI ----

// Every message takes a short path kept in one loop over the block's messages; what only a
// retriggered note or an open editor needs is out of line. Left to itself the compiler keeps
// these steps as calls, which cost about a fifth of a busy block.
#if defined(__GNUC__)
#define MODARA_INLINE_STEP __attribute__((always_inline)) inline
#else
#define MODARA_INLINE_STEP inline
#endif

MODARA_INLINE_STEP void TVSTPlugin::HandleMidi(const vst::MidiMessage& Message, TMidiNoteList& Held) {
  const int channel = Message.status & 0x0F;
  const int kind = Message.status & 0xF0;
  const int data1 = Message.data1 & 0x7F;
  const int data2 = Message.data2 & 0x7F;
  const int32_t delta = Message.deltaFrames;
  // Notes first, the base handler's controllers after: it acts on nothing else.
  if (kind == 0x90 && data2 > 0) {
    NoteOn(Held, channel, data1, data2, delta);
    return;
  }
  if (kind == 0x80 || kind == 0x90) {
    NoteOff(Held, channel, data1, delta);
    return;
  }
  TVSTPluginBase::VSTModuleProcessMidi(Message);
  switch (kind) {
    case 0xA0:
    case 0xB0:
    case 0xE0:
      Output().Add(static_cast<uint8_t>(kind), channel, data1, data2, delta);
      break;
    case 0xC0:
    case 0xD0:
      Output().Add(static_cast<uint8_t>(kind), channel, data1, 0, delta);
      break;
    default:  // system messages produce nothing
      break;
  }
}

MODARA_INLINE_STEP void TVSTPlugin::NoteOn(TMidiNoteList& Held, int Channel, int Note, int Velocity,
                                          int32_t Delta) {
  const int32_t out = mappedNotes_.Of(Note);  // limited to 0..127
  if (out == TScaleMap::kBlocked) {
    if (EditorIsOpen() && HighlightNoteOn(Note)) EditorUpdateRequested.store(true);
    return;
  }
  if (Held.FirstOfOutNote(Channel, out) != TMidiNoteList::kNone || PreviewSounds(Channel, out)) {
    RetriggerNoteOn(Channel, Note, out, Velocity, Delta);
    return;
  }
  // A record changes only together with an event that goes out, so a full block never
  // leaves a note sounding without its record.
  if (!Output().NoteOn(Channel, out, Velocity, Delta)) return;
  Held.AddUnheldNote(Channel, Note, Channel, out, Velocity);
  if (EditorIsOpen()) MarkNoteOn(Note);
}

void TVSTPlugin::RetriggerNoteOn(int Channel, int Note, int32_t Out, int Velocity, int32_t Delta) {
  if (!Output().HasRoom(2)) return;
  EndSoundingNote(Channel, Out, Delta, true);
  Output().NoteOn(Channel, Out, Velocity, Delta);
  HeldNotes->AddNote(Channel, Note, Channel, Out, Velocity);
  if (EditorIsOpen()) MarkNoteOn(Note);
}

void TVSTPlugin::EndSoundingNote(int Channel, int32_t Out, int32_t Delta, bool HighlightHeld) {
  // At the offset of the note-on that follows, just before it: an earlier offset could put
  // the off before, in time, the note-on it ends.
  if (PreviewSounds(Channel, Out)) {
    Output().NoteOff(Channel, Out, previews_.Velocity(Out), Delta);
    previews_.EndEarly(Out);
  }
  for (int slot; (slot = HeldNotes->LastOfOutNote(Channel, Out)) != TMidiNoteList::kNone;) {
    const TMidiNoteItem held = HeldNotes->At(slot);
    Output().NoteOff(Channel, Out, held.Velocity, Delta);
    if (HighlightHeld && EditorIsOpen() && HighlightNoteOff(held.InNote)) {
      HighlightsChanged.store(true);
      EditorUpdateRequested.store(true);
    }
    HeldNotes->Remove(slot);
  }
}

MODARA_INLINE_STEP void TVSTPlugin::NoteOff(TMidiNoteList& Held, int Channel, int Note, int32_t Delta) {
  // Found through the record of its note-on, whatever the map says now, so the note that
  // sounded is the note that ends: the latest record of this incoming note on this channel.
  const int slot = Held.LastOfInNote(Channel, Note);
  if (slot != TMidiNoteList::kNone) {
    const TMidiNoteItem& held = Held.At(slot);
    if (Output().NoteOff(Channel, held.OutNote, held.Velocity, Delta)) Held.Remove(slot);
    else if (HoldBackNoteOff(Held, slot)) return;
  }
  if (EditorIsOpen()) MarkNoteOff(Note);
}

bool TVSTPlugin::HoldBackNoteOff(TMidiNoteList& Held, int Slot) {
  // Cannot fail while the held-back note-offs come from the held notes alone; if it did, the
  // record would stay for the transport stop.
  if (!heldBackOffs_.Push(Held.At(Slot))) return false;
  Held.Remove(Slot);
  return true;
}

void TVSTPlugin::SendHeldBackNoteOffs() {
  while (!heldBackOffs_.Empty() && Output().HasRoom()) {
    const TMidiNoteItem held = heldBackOffs_.Front();
    heldBackOffs_.PopFront();
    Output().NoteOff(held.OutChannel, held.OutNote, held.Velocity, Output().LatestOffset());
    if (EditorIsOpen()) MarkNoteOff(held.InNote);
  }
}

void TVSTPlugin::MarkNoteOn(int Note) {
  if (HighlightNoteOn(Note)) {
    HighlightsChanged.store(true);
    EditorUpdateRequested.store(true);
  }
}

void TVSTPlugin::MarkNoteOff(int Note) {
  if (HighlightNoteOff(Note)) {
    HighlightsChanged.store(true);
    EditorUpdateRequested.store(true);
  }
}

void TVSTPlugin::VSTModuleProcessMidi(const vst::MidiMessage& Message) {
  StartBlock();
  mappedNotes_.Follow(*ScaleMap);
  HandleMidi(Message, *HeldNotes);
}

void TVSTPlugin::VSTModuleProcessEvents(const vst::MidiMessages& Messages) {
  // The block's leftovers once per call, then every message without a further look.
  StartBlock();
  // The map as it is now serves every note of the call.
  mappedNotes_.Follow(*ScaleMap);
  // Held in a register: the output's byte writes would otherwise make every note reload it.
  TMidiNoteList& held = *HeldNotes;
  Messages.ForEach([this, &held](const vst::MidiMessage& Message) { HandleMidi(Message, held); });
}

void TVSTPlugin::ReleaseAllNotes() {
  // Records are released first to last; what does not fit waits for the next block. The
  // block's latest offset keeps every release after the note-ons already queued, in time too.
  const int32_t at = Output().LatestOffset();
  for (int slot; (slot = HeldNotes->First()) != TMidiNoteList::kNone && Output().HasRoom();) {
    const TMidiNoteItem held = HeldNotes->At(slot);
    Output().NoteOff(held.OutChannel, held.OutNote, held.Velocity, at);
    HeldNotes->Remove(slot);
    if (EditorIsOpen() && HighlightNoteOff(held.InNote)) EditorUpdateRequested.store(true);
  }
  releasePending_ = HeldNotes->Count() > 0;
}

// ---- Preview notes ----

bool TVSTPlugin::MovePreviewNote(const TPreviewNotes::Note& Note) {
  // After what the block holds already, in time too: a preview that ends a host's note must
  // not come before that note's note-on.
  const int32_t at = Output().LatestOffset();
  const int note = Note.Number;
  // As for the host's notes, a note-on of velocity 0 is a note-off.
  if (Note.Kind == 0x90 && Note.Velocity > 0) {
    const bool ends = previews_.Sounding(note) ||
                      HeldNotes->FirstOfOutNote(kPreviewChannel, note) != TMidiNoteList::kNone;
    if (!Output().HasRoom(ends ? 2 : 1)) return false;
    // A host's note ended here keeps its key shown down: the host still holds it.
    if (ends) EndSoundingNote(kPreviewChannel, note, at, false);
    Output().NoteOn(kPreviewChannel, note, Note.Velocity, at);
    previews_.Start(note, Note.Velocity);
    return true;
  }
  // A note-off whose note was ended early, or that ends nothing, is not sent.
  if (previews_.EndsSoundingNote(note) && !Output().NoteOff(kPreviewChannel, note, Note.Velocity, at)) return false;
  previews_.TakeNoteOff(note);
  return true;
}

// ---- Audio ----

void TVSTPlugin::VSTModuleProcess32Replacing(const float* const* Inputs, float* const* Outputs,
                                             int32_t Frames) {
  StartBlock();
  // A mark raced past a newly opened editor leaves its bit set; dropping the old session's
  // bits here lets the editor let go of it within a block, even when no more notes come.
  SyncHighlightSession();
  TVSTPluginBase::VSTModuleProcess32Replacing(Inputs, Outputs, Frames);
  bool playing = false;
  // Without time information the transport is taken as unchanged.
  if (!QueryTransportPlaying(playing)) return;
  if (!playing && WasPlaying) ReleaseAllNotes();
  WasPlaying = playing;
}

// ---- Editor ----

void TVSTPlugin::VSTModuleEditIdle() {
  // Taken before the marks are drained: a note the processing thread marks after the drain
  // sets the flag again, for the next idle.
  const bool highlightsChanged = HighlightsChanged.exchange(false);
  TVSTPluginBase::VSTModuleEditIdle();
  if (IPluginEditor* editor = Editor()) {
    editor->UpdateHighlights();
    if (highlightsChanged) editor->ShowInfo("");
  }
}

bool TVSTPlugin::EditorOpen(void* ParentWindow) {
  // A new window starts with no highlights: forget marks meant for an earlier one.
  THighlightMark stale;
  while (highlightMarks_.TryPop(stale)) {
  }
  highlightOverflow_.store(false);
  editorSession_.fetch_add(1, std::memory_order_release);
  return TVSTPluginBase::EditorOpen(ParentWindow);
}

void TVSTPlugin::StartHighlightSession() {
  seenEditorSession_ = editorSession_.load(std::memory_order_acquire);
  bool cleared = false;
  for (auto& word : highlighted_) cleared |= word.exchange(0, std::memory_order_relaxed) != 0;
  // The editor may be showing a note marked just before it opened: let it look again.
  if (cleared) EditorUpdateRequested.store(true);
}

bool TVSTPlugin::IsNoteHighlighted(int Note) const {
  if (Note < 0 || Note >= kMidiNotes) return false;
  return (highlighted_[static_cast<size_t>(Note / 32)].load(std::memory_order_relaxed) >> (Note % 32)) & 1u;
}

void TVSTPlugin::PushHighlightMark(int Note, bool On) {
  if (!highlightMarks_.TryPush(THighlightMark{static_cast<int16_t>(Note), On})) {
    highlightOverflow_.store(true);
  }
}

bool TVSTPlugin::HighlightNoteOn(int Note) {
  SyncHighlightSession();
  highlighted_[static_cast<size_t>(Note / 32)].fetch_or(1u << (Note % 32), std::memory_order_relaxed);
  PushHighlightMark(Note, true);
  return true;
}

bool TVSTPlugin::HighlightNoteOff(int Note) {
  SyncHighlightSession();
  const uint32_t bit = 1u << (Note % 32);
  const uint32_t before =
      highlighted_[static_cast<size_t>(Note / 32)].fetch_and(~bit, std::memory_order_relaxed);
  if ((before & bit) == 0) return false;
  PushHighlightMark(Note, false);
  return true;
}
