// The MIDI a module emits during one block: reserved at creation, filled on the processing
// thread, handed to the host in a single audioMasterProcessEvents call after the block.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/vst/VstAbi.h"

namespace vst {

class MidiOutput {
 public:
  static constexpr int kCapacity = 1024;
  static constexpr int kMaxSentPerBlock = 1023;

  MidiOutput();
  // The list points into this object's own events.
  MidiOutput(const MidiOutput&) = delete;
  MidiOutput& operator=(const MidiOutput&) = delete;

  // Queues one channel message; the status byte is kind (high nibble) + channel. Returns
  // false, and drops the message, when the block already holds what one block can send.
  bool Add(uint8_t kind, int channel, int data1, int data2, int32_t deltaFrames) {
    if (!HasRoom()) return false;
    // Only the offset and the message change; the other fields were set at creation.
    VstMidiEvent& e = events_[static_cast<size_t>(count_++)];
    const int32_t delta = deltaFrames < 0 ? 0 : deltaFrames;
    e.deltaFrames = delta;
    latest_ = delta > latest_ ? delta : latest_;
    // The four message bytes in one store, built in a register: byte by byte, each write
    // waits for the one before.
    const uint32_t message = (static_cast<uint32_t>(kind) & 0xF0u) | (static_cast<uint32_t>(channel) & 0x0Fu) |
                             (static_cast<uint32_t>(data1) & 0x7Fu) << 8 | (static_cast<uint32_t>(data2) & 0x7Fu) << 16;
    const unsigned char bytes[4] = {static_cast<unsigned char>(message), static_cast<unsigned char>(message >> 8),
                                    static_cast<unsigned char>(message >> 16), 0};
    std::memcpy(e.midiData, bytes, sizeof bytes);
    return true;
  }
  bool NoteOn(int channel, int note, int velocity, int32_t deltaFrames) {
    return Add(0x90, channel, note, velocity, deltaFrames);
  }
  bool NoteOff(int channel, int note, int velocity, int32_t deltaFrames) {
    return Add(0x80, channel, note, velocity, deltaFrames);
  }

  int Count() const { return count_; }
  // The latest offset queued in this block, 0 while it is empty: what the module adds on its
  // own after the host's events goes out here, so that it never comes before them in time.
  int32_t LatestOffset() const { return latest_; }
  // Whether `events` more messages can still go out in this block.
  bool HasRoom(int events = 1) const { return count_ + events <= kMaxSentPerBlock; }
  const VstMidiEvent& At(int index) const { return events_[static_cast<size_t>(index)]; }

  // Sends what is queued (at most kMaxSentPerBlock events) in one host call, then empties
  // the queue. Does nothing without a host or without events. Offsets past the block's last
  // frame (a host's events timed beyond it) go out on that frame, keeping their order.
  void SendTo(HostCallback host, AEffect* effect, int32_t frames) {
    if (count_ == 0) return;
    const int32_t last = frames > 0 ? frames - 1 : 0;
    if (latest_ > last) {
      for (int i = 0; i < count_; ++i) {
        int32_t& delta = events_[static_cast<size_t>(i)].deltaFrames;
        if (delta > last) delta = last;
      }
    }
    latest_ = 0;
    SendQueued(host, effect);
  }
  void Clear() {
    count_ = 0;
    latest_ = 0;
  }

 private:
  void SendQueued(HostCallback host, AEffect* effect);

  std::array<VstMidiEvent, kCapacity> events_{};
  // A VstEvents header followed by room for every pointer it may carry.
  struct alignas(VstEvents) EventList {
    unsigned char bytes[offsetof(VstEvents, events) + sizeof(VstEvent*) * kCapacity];
  } list_{};
  int count_ = 0;
  // The latest offset queued since the last send: it tells whether any offset must be moved.
  int32_t latest_ = 0;
};

}  // namespace vst
