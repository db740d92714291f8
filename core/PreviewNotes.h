// Preview notes from the editor's keyboard on their way to the processing thread, in a
// fixed queue that can fill. Whatever is dropped, a note-on that went out always gets its
// note-off:
// - a note-on is taken only while the queue keeps one free slot for the note-off of every
//   note-on it has taken, so that note-off always finds room;
// - a note-on that finds no room is dropped and remembered, and its note-off is dropped too;
// - a note that does not fit into a block's output stays first in line for the next block.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/SpscQueue.h"

class TPreviewNotes {
 public:
  static constexpr size_t kCapacity = 256;
  static constexpr int kNotes = 128;

  struct Note {
    uint8_t Kind;  // hex 90 or hex 80
    uint8_t Number;
    uint8_t Velocity;
  };

  // ---- Producer: one thread (the editor's) ----
  // False when the note-on was dropped for lack of room.
  bool NoteOn(int Number, int Velocity);
  // False when the note-off was dropped: its note-on was dropped, or it ends no note-on of
  // ours and finds no free slot.
  bool NoteOff(int Number, int Velocity);

  // ---- Consumer: the processing thread ----
  // Whether a note waits; one look, so a block without previews pays nothing more.
  bool Waiting() const { return queue_.Waiting(); }
  // Hands the waiting notes, oldest first, to Send (bool(const Note&)) until it refuses one;
  // the refused note waits for the next call.
  template <typename SendNote>
  void MoveOut(SendNote&& Send) {
    Note note{};
    while (queue_.TryPeek(note) && Send(note)) queue_.PopFront();
  }

 private:
  SpscQueue<Note, kCapacity> queue_;
  // Producer side only.
  std::array<uint32_t, kNotes> awaitingOff_{};   // taken note-ons whose note-off has not come
  std::array<uint32_t, kNotes> droppedOn_{};     // dropped note-ons whose note-off has not come
  size_t reservedSlots_ = 0;                     // the sum of awaitingOff_
};
