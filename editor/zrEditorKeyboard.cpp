// The keyboard of the editor window: key labels from the note map, preview notes, the note
// popup that sets one key's target, and the incoming notes the host plays.
#include "common/zrCommon.h"
#include "core/zrMidiCommon.h"
#include "core/zrPlugin.h"
#include "editor/zrEditor.h"

namespace {

// A "size 14" font: 14 points at 96 pixels per inch.
const gui::Font kKeyLabelFont{"Segoe UI", 19, true};
constexpr int kLabelBottomMargin = 10;
constexpr int kInfoNotes = 2;

}  // namespace

// ---- Labels ----

void TfrmEditor::MidiKeysDrawKey(const TGuiSingleKey& Key, gui::Canvas& Canvas, TColor TextColor) {
  const int target = Map().GetScaleMap(PitchClass(Key.KeyNo));
  if (target < 0) return;
  const std::string text = NoteName(target);
  const int x = Key.Left + (Key.Right - Key.Left - GetTextWidth(kKeyLabelFont, text)) / 2;
  const int y = Key.Bottom - GetTextHeight(kKeyLabelFont, text) - kLabelBottomMargin;
  Canvas.DrawText(kKeyLabelFont, TextColor, x, y, text);
}

// ---- Preview ----

void TfrmEditor::MidiKeysAllowKeyDown(int, bool& Continue) {
  // The keys show what the host plays; the mouse waits until it has let go.
  if (!HighlightedNotes.Empty()) Continue = false;
}

void TfrmEditor::MidiKeysKeyPressed(int KeyNo) {
  const int out = Map().MapNote(KeyNo);
  if (out < 0) return;
  // The note-off must end this very note, even if the map changes while the key is down.
  previewNotes_[static_cast<size_t>(KeyNo)] = out + kPreviewBaseNote;
  Module().SendNoteOn(out + kPreviewBaseNote, kPreviewVelocity);
  ShowInfo("PREVIEW: " + NoteName(KeyNo) + " => " + NoteName(out));
}

void TfrmEditor::MidiKeysKeyReleased(int KeyNo) {
  EndPreview(KeyNo);
  ShowInfo("");
}

void TfrmEditor::EndPreview(int KeyNo) {
  int& note = previewNotes_[static_cast<size_t>(KeyNo)];
  if (note >= 0) Module().SendNoteOff(note, kPreviewVelocity);
  note = -1;
}

void TfrmEditor::EndHeldPreview() {
  for (int key = 0; key < TzrGuiMidiKeys::kKeySlots; ++key) EndPreview(key);
}

// ---- Note popup ----

void TfrmEditor::MidiKeysContextPopup(gui::Point Local, bool& Handled) {
  const int key = MidiKeys->KeyAt(Local);
  PopupPitchClass = key < 0 ? -1 : PitchClass(key);
  // Between keys there is nothing to set, so no menu opens.
  if (PopupPitchClass < 0) Handled = true;
}

void TfrmEditor::popNotePopup() {
  const int target = PopupPitchClass < 0 ? -1 : Map().GetScaleMap(PopupPitchClass);
  if (target < 0)
    popNote->UncheckItems();
  else
    popNote->CheckItemByTag(target, nullptr, true);
  popNote_Clear->enabled = target >= 0;
}

void TfrmEditor::popNote_CClick(gui::MenuItem& Item) {
  if (PopupPitchClass < 0) return;
  Map().SetScaleMap(PopupPitchClass, Item.tag);
  Module().NotifyHostOfChange();
  MidiKeys->Invalidate();
}

// ---- Incoming notes ----

bool TfrmEditor::HighlightNoteOn(int Note) {
  HighlightedNotes.FindOrAdd(Note).State = THighlightedNote::kNew;
  return true;
}

bool TfrmEditor::HighlightNoteOff(int Note) {
  const int index = HighlightedNotes.IndexOfNote(Note);
  if (index >= 0) HighlightedNotes.GetItem(index).State = THighlightedNote::kReleased;
  return index >= 0;
}

void TfrmEditor::ResyncHighlights() {
  for (int note = 0; note < 128; ++note) {
    // Notes no longer held are let go by the check that follows in UpdateHighlights.
    if (plugin_.IsNoteHighlighted(note) && HighlightedNotes.IndexOfNote(note) < 0) HighlightNoteOn(note);
  }
}

void TfrmEditor::UpdateHighlights() {
  THighlightMark mark;
  while (plugin_.PopHighlightMark(mark)) {
    if (mark.On)
      HighlightNoteOn(mark.Note);
    else
      HighlightNoteOff(mark.Note);
  }
  if (plugin_.TakeHighlightOverflow()) ResyncHighlights();
  // The module's bits are the truth: a note it no longer holds (a mark that raced the
  // opening of this window) must not stay down and block the mouse for good.
  for (int i = 0; i < HighlightedNotes.Count(); ++i) {
    THighlightedNote& item = HighlightedNotes.GetItem(i);
    if (item.State != THighlightedNote::kReleased && !plugin_.IsNoteHighlighted(item.Note))
      item.State = THighlightedNote::kReleased;
  }
  // Only keys that change are repainted: an idle with nothing new paints nothing.
  for (int i = HighlightedNotes.Count() - 1; i >= 0; --i) {
    THighlightedNote& item = HighlightedNotes.GetItem(i);
    const int pc = PitchClass(item.Note);
    if (item.State == THighlightedNote::kNew) {
      MidiKeys->PressKey(pc, false);
      item.State = THighlightedNote::kShown;
    } else if (item.State == THighlightedNote::kReleased) {
      MidiKeys->ReleaseKey(pc, false);
      HighlightedNotes.Delete(i);
      if (HighlightedNotes.IndexOfPitchClass(pc) >= 0) MidiKeys->PressKey(pc, false);
    }
  }
}

std::string TfrmEditor::IncomingNoteText() const {
  std::string text;
  int shown = 0;
  for (int i = HighlightedNotes.Count() - 1; i >= 0 && shown < kInfoNotes; --i) {
    const int note = HighlightedNotes.GetItem(i).Note;
    const int out = Map().MapNote(note);
    if (out < 0) continue;
    const std::string entry = NoteName(note) + IntToStrSign(OctaveNumber(note, false), false) + " => " +
                              NoteName(out) + IntToStrSign(OctaveNumber(out, false), false);
    text = text.empty() ? entry : entry + ", " + text;
    ++shown;
  }
  return text;
}
