#include "core/PreviewNotes.h"

bool TPreviewNotes::NoteOn(int Number, int Velocity) {
  const auto number = static_cast<uint8_t>(Number & 0x7F);
  // Room for this note-on and for its note-off, beyond the slots already promised.
  if (queue_.FreeSlots() < reservedSlots_ + 2) {
    ++droppedOn_[number];
    return false;
  }
  queue_.TryPush(Note{0x90, number, static_cast<uint8_t>(Velocity & 0x7F)});
  ++awaitingOff_[number];
  ++reservedSlots_;
  return true;
}

bool TPreviewNotes::NoteOff(int Number, int Velocity) {
  const auto number = static_cast<uint8_t>(Number & 0x7F);
  const Note off{0x80, number, static_cast<uint8_t>(Velocity & 0x7F)};
  // A key pressed twice is released twice: the sounding note-on is ended first.
  if (awaitingOff_[number] > 0) {
    --awaitingOff_[number];
    --reservedSlots_;
    return queue_.TryPush(off);  // into the slot kept for it
  }
  if (droppedOn_[number] > 0) {
    --droppedOn_[number];
    return false;
  }
  // Ends nothing we sent; it may not take a slot that is promised to another note-off.
  if (queue_.FreeSlots() < reservedSlots_ + 1) return false;
  return queue_.TryPush(off);
}
