// The event lists a host hands to effProcessEvents, played into a real plug-in block after
// block. Every pointer in a list is valid, but nothing else can be trusted: the count may be
// negative, slots may be null, an event may be of any type with any byteSize, any
// deltaFrames and any bytes, and system-exclusive events carry dumps of their own size.
// Each such event and each list is an allocation of exactly the size a host would give (the
// list's unused slots are poisoned), so reading past what the host gave is caught. Between
// blocks the note map changes, the transport starts and stops, the time information comes
// and goes, an editor opens, idles and closes, and its keyboard presses and releases preview
// notes.
//
// What the plug-in sends back must be well formed: at most 1,023 channel messages per block,
// each a whole MIDI event with data bytes below 128 and an offset inside the block (frame 0
// for an empty block); a note-off only for a note it switched on and has not switched off
// (per channel, in the order it sends them), no second note-on for a note still sounding,
// previews included; when the block's MIDI events came in time order, its output is in time
// order too, so a host that sorts by offset sees the same notes; and once the transport
// stops and the previews are released, every note it switched on is switched off.
#include <fuzzer/FuzzedDataProvider.h>
#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "fuzz/FuzzPlugin.h"
#include "unit/core/FakeEditor.h"

namespace {

using fuzz_support::Check;

// A system-exclusive event as a host lays it out: the plug-in never reads beyond its type.
struct SysexEvent {
  int32_t type;
  int32_t byteSize;
  int32_t deltaFrames;
  int32_t flags;
  int32_t dumpBytes;
  vst::VstIntPtr reserved1;
  char* sysexDump;
  vst::VstIntPtr reserved2;
};

constexpr int kMaxFrames = 8192;

// The harness's own loops (over samples, a burst's events, the plug-in's output) teach the
// fuzzer nothing about the plug-in, yet traced they cost more than the plug-in's processing.
#define MODARA_FUZZ_UNTRACED __attribute__((no_sanitize("coverage")))

// The host's side: time information, and the balance of the notes the plug-in sent.
struct Host {
  bool playing = false;
  bool giveTimeInfo = true;
  vst::VstTimeInfo timeInfo{};
  std::array<std::array<uint8_t, 128>, 16> sounding{};
  int32_t blockFrames = 0;        // of the block being processed
  bool eventsInTimeOrder = true;  // of the block being processed

  MODARA_FUZZ_UNTRACED void Receive(const vst::VstEvents* list) {
    Check(list != nullptr && list->numEvents > 0 && list->numEvents <= 1023);
    const auto* slots = reinterpret_cast<vst::VstEvent* const*>(reinterpret_cast<const unsigned char*>(list) +
                                                                offsetof(vst::VstEvents, events));
    for (int i = 0; i < list->numEvents; ++i) {
      const auto* e = reinterpret_cast<const vst::VstMidiEvent*>(slots[i]);
      Check(e != nullptr && e->type == vst::kVstMidiType && e->byteSize == sizeof(vst::VstMidiEvent));
      Check(e->deltaFrames >= 0 && e->deltaFrames <= std::max(blockFrames - 1, 0));
      if (eventsInTimeOrder && i > 0) {
        Check(e->deltaFrames >= reinterpret_cast<const vst::VstMidiEvent*>(slots[i - 1])->deltaFrames);
      }
      const auto status = static_cast<uint8_t>(e->midiData[0]);
      const auto data1 = static_cast<uint8_t>(e->midiData[1]);
      const auto data2 = static_cast<uint8_t>(e->midiData[2]);
      Check(status >= 0x80 && status < 0xF0 && data1 < 0x80 && data2 < 0x80);
      uint8_t& note = sounding[status & 0x0F][data1];
      const int kind = status & 0xF0;
      if (kind == 0x90 && data2 > 0) {
        Check(note == 0);
        note = 1;
      } else if (kind == 0x80 || kind == 0x90) {
        Check(note == 1);
        note = 0;
      }
    }
  }

  bool AnySounding() const {
    for (const auto& channel : sounding) {
      for (uint8_t note : channel) {
        if (note != 0) return true;
      }
    }
    return false;
  }
};

Host* currentHost = nullptr;

vst::VstIntPtr HostCallback(vst::AEffect*, int32_t opcode, int32_t, vst::VstIntPtr, void* ptr, float) {
  Host& host = *currentHost;
  switch (opcode) {
    case vst::audioMasterVersion:
      return 2400;
    case vst::audioMasterGetTime:
      if (!host.giveTimeInfo) return 0;
      host.timeInfo = vst::VstTimeInfo{};
      host.timeInfo.sampleRate = 44100.0;
      host.timeInfo.flags = host.playing ? vst::kVstTransportPlaying : 0;
      return reinterpret_cast<vst::VstIntPtr>(&host.timeInfo);
    case vst::audioMasterProcessEvents:
      host.Receive(static_cast<const vst::VstEvents*>(ptr));
      return 1;
    default:
      return 0;
  }
}

// A list as a host builds it for one block. Everything lives until the block is processed.
class EventList {
 public:
  ~EventList() {
    if (list_) ASAN_UNPOISON_MEMORY_REGION(list_.get(), listBytes_);
  }

  void AddMidi(FuzzedDataProvider& in, int frames) {
    auto* e = Make<vst::VstMidiEvent>();
    e->type = vst::kVstMidiType;
    const uint8_t hostile = in.ConsumeIntegral<uint8_t>();
    e->byteSize = (hostile & 1) ? in.ConsumeIntegral<int32_t>() : static_cast<int32_t>(sizeof *e);
    e->deltaFrames = (hostile & 2) ? in.ConsumeIntegral<int32_t>() : in.ConsumeIntegralInRange(0, frames);
    if (hostile & 4) {
      e->flags = in.ConsumeIntegral<int32_t>();
      e->noteLength = in.ConsumeIntegral<int32_t>();
      e->noteOffset = in.ConsumeIntegral<int32_t>();
      e->detune = static_cast<char>(in.ConsumeIntegral<uint8_t>());
      e->noteOffVelocity = static_cast<char>(in.ConsumeIntegral<uint8_t>());
    }
    for (char& byte : e->midiData) byte = static_cast<char>(in.ConsumeIntegral<uint8_t>());
  }

  // A run of messages that fills more than a block's output can hold: note-ons, note-offs,
  // controllers, or each note switched on and off again. Well-formed events, so they share one
  // allocation.
  MODARA_FUZZ_UNTRACED void AddBurst(FuzzedDataProvider& in, int frames) {
    const int count = in.ConsumeIntegralInRange(0, 1100);
    const int form = in.ConsumeIntegralInRange(0, 3);
    const int channel = in.ConsumeIntegralInRange(0, 15), channelStep = in.ConsumeIntegralInRange(0, 15);
    const int note = in.ConsumeIntegralInRange(0, 127), noteStep = in.ConsumeIntegralInRange(0, 127);
    const int velocity = in.ConsumeIntegralInRange(0, 127);
    const size_t total = static_cast<size_t>(count) * (form == 3 ? 2 : 1);
    if (total == 0) return;
    burst_ = std::make_unique<vst::VstMidiEvent[]>(total);
    slots_.reserve(slots_.size() + total);
    size_t next = 0;
    const auto add = [&](int status, int data1, int delta) {
      vst::VstMidiEvent& e = burst_[next++];
      e.type = vst::kVstMidiType;
      e.byteSize = sizeof e;
      e.deltaFrames = delta;
      e.midiData[0] = static_cast<char>(status);
      e.midiData[1] = static_cast<char>(data1);
      e.midiData[2] = static_cast<char>(velocity);
      slots_.push_back(reinterpret_cast<vst::VstEvent*>(&e));
    };
    for (int i = 0; i < count; ++i) {
      const int status = (channel + i * channelStep) & 0x0F;
      const int data1 = (note + i * noteStep) & 0x7F;
      const int delta = frames > 0 ? i % frames : 0;
      switch (form) {
        case 0: add(0x90 | status, data1, delta); break;
        case 1: add(0x80 | status, data1, delta); break;
        case 2: add(0xB0 | status, data1, delta); break;
        case 3:
          add(0x90 | status, data1, delta);
          add(0x80 | status, data1, delta);
          break;
      }
    }
  }

  void AddSysex(FuzzedDataProvider& in) {
    auto* e = Make<SysexEvent>();
    e->type = vst::kVstSysExType;
    e->byteSize = in.ConsumeBool() ? in.ConsumeIntegral<int32_t>() : static_cast<int32_t>(sizeof *e);
    e->deltaFrames = in.ConsumeIntegral<int32_t>();
    const std::vector<uint8_t> dump = in.ConsumeBytes<uint8_t>(in.ConsumeIntegralInRange(0, 64));
    dumps_.push_back(std::make_unique<char[]>(dump.size()));
    if (!dump.empty()) std::memcpy(dumps_.back().get(), dump.data(), dump.size());
    e->dumpBytes = static_cast<int32_t>(dump.size());
    e->sysexDump = dumps_.back().get();
  }

  // An event of any type, of the generic size every event has at least.
  void AddOther(FuzzedDataProvider& in) {
    auto* e = Make<vst::VstEvent>();
    e->type = in.ConsumeIntegral<int32_t>();
    e->byteSize = in.ConsumeIntegral<int32_t>();
    e->deltaFrames = in.ConsumeIntegral<int32_t>();
    e->flags = in.ConsumeIntegral<int32_t>();
    const std::vector<uint8_t> bytes = in.ConsumeBytes<uint8_t>(sizeof e->data);
    if (!bytes.empty()) std::memcpy(e->data, bytes.data(), bytes.size());
  }

  void AddNull() { slots_.push_back(nullptr); }

  // The list with exactly the slots it holds; numEvents, when given, may disagree only by
  // being zero or negative (a host cannot hand over more slots than it allocated).
  vst::VstEvents* Build(bool negativeCount, int32_t count) {
    const size_t used = offsetof(vst::VstEvents, events) + sizeof(vst::VstEvent*) * slots_.size();
    listBytes_ = std::max(sizeof(vst::VstEvents), used);
    list_ = std::make_unique<unsigned char[]>(listBytes_);
    auto* list = reinterpret_cast<vst::VstEvents*>(list_.get());
    list->numEvents = negativeCount ? (count > 0 ? -count : count) : static_cast<int32_t>(slots_.size());
    list->reserved = 0;
    if (!slots_.empty()) {
      std::memcpy(list_.get() + offsetof(vst::VstEvents, events), slots_.data(), sizeof(vst::VstEvent*) * slots_.size());
    }
    ASAN_POISON_MEMORY_REGION(list_.get() + used, listBytes_ - used);
    return list;
  }

  size_t Size() const { return slots_.size(); }

  // Whether the MIDI events, as the plug-in reads them (a negative offset as 0), come in
  // time order.
  MODARA_FUZZ_UNTRACED bool InTimeOrder() const {
    int32_t latest = 0;
    for (const vst::VstEvent* e : slots_) {
      if (e == nullptr || e->type != vst::kVstMidiType) continue;
      const int32_t delta = std::max(e->deltaFrames, 0);
      if (delta < latest) return false;
      latest = delta;
    }
    return true;
  }

 private:
  template <typename Event>
  Event* Make() {
    events_.push_back(std::make_unique<unsigned char[]>(sizeof(Event)));
    auto* e = reinterpret_cast<Event*>(events_.back().get());
    slots_.push_back(reinterpret_cast<vst::VstEvent*>(e));
    return e;
  }

  std::vector<std::unique_ptr<unsigned char[]>> events_;
  std::vector<std::unique_ptr<char[]>> dumps_;
  std::unique_ptr<vst::VstMidiEvent[]> burst_;
  std::vector<vst::VstEvent*> slots_;
  std::unique_ptr<unsigned char[]> list_;
  size_t listBytes_ = 0;
};

class Session {
 public:
  Session() : plugin_(fuzz_support::CreatePlugin(&HostCallback)) {
    testing_support::UseFakeEditor(*plugin_, editorLog_);
  }
  ~Session() { Dispatch(vst::effClose); }

  vst::VstIntPtr Dispatch(int32_t opcode, int32_t index = 0, vst::VstIntPtr value = 0, void* ptr = nullptr) {
    return plugin_->Effect()->dispatcher(plugin_->Effect(), opcode, index, value, ptr, 0.0f);
  }

  // One block: maybe a list of events, then the audio call in one of its forms.
  void Block(FuzzedDataProvider& in, bool burst) {
    const int frames = in.ConsumeBool() ? in.ConsumeIntegralInRange(0, 256) : in.ConsumeIntegralInRange(0, kMaxFrames);
    EventList events;
    if (burst) {
      events.AddBurst(in, frames);
    } else {
      const int count = in.ConsumeIntegralInRange(0, 48);
      for (int i = 0; i < count && in.remaining_bytes() > 0; ++i) {
        switch (in.ConsumeIntegralInRange(0, 11)) {
          case 8: events.AddSysex(in); break;
          case 9: events.AddOther(in); break;
          case 10: events.AddNull(); break;
          default: events.AddMidi(in, frames); break;
        }
      }
    }
    currentHost->eventsInTimeOrder = true;
    switch (in.ConsumeIntegralInRange(0, 7)) {
      case 0: break;  // no effProcessEvents in this block
      case 1: Dispatch(vst::effProcessEvents); break;  // a null list
      case 2: Dispatch(vst::effProcessEvents, 0, 0, events.Build(true, in.ConsumeIntegral<int32_t>())); break;
      default:
        currentHost->eventsInTimeOrder = events.InTimeOrder();
        Dispatch(vst::effProcessEvents, 0, 0, events.Build(false, 0));
        break;
    }
    Process(frames, in.ConsumeIntegralInRange(0, 3));
    currentHost->eventsInTimeOrder = true;
  }

  // Audio buffers of exactly `frames` samples each.
  MODARA_FUZZ_UNTRACED void Process(int frames, int form) {
    currentHost->blockFrames = frames;
    auto left = std::make_unique<float[]>(static_cast<size_t>(frames));
    auto right = std::make_unique<float[]>(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) left[i] = right[i] = 1.0f;
    float* outputs[2] = {left.get(), form == 3 ? nullptr : right.get()};
    vst::AEffect* effect = plugin_->Effect();
    switch (form) {
      case 0:
      case 3:
        effect->processReplacing(effect, nullptr, outputs, frames);
        for (int i = 0; i < frames; ++i) Check(left[i] == 0.0f && (form == 3 || right[i] == 0.0f));
        break;
      case 1:
        effect->process(effect, nullptr, outputs, frames);
        break;
      case 2:
        effect->processReplacing(effect, nullptr, nullptr, frames);
        break;
    }
  }

  void ChangeMap(FuzzedDataProvider& in) {
    for (int i = 0; i < TScaleMap::kEntries; ++i) plugin_->ScaleMap->SetScaleMap(i, in.ConsumeIntegralInRange(-1, 11));
  }

  void Editor(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange(0, 4)) {
      case 0: Dispatch(vst::effEditOpen); break;
      case 1: Dispatch(vst::effEditIdle); break;
      case 2: Dispatch(vst::effEditClose); break;
      case 3: {  // a key pressed, any number of times
        const int note = in.ConsumeIntegralInRange(0, 127);
        plugin_->SendNoteOn(note, in.ConsumeIntegralInRange(0, 127));
        ++pressed_[static_cast<size_t>(note)];
        break;
      }
      case 4: {  // a key released, also one that is not pressed
        const int note = in.ConsumeIntegralInRange(0, 127);
        plugin_->SendNoteOff(note, in.ConsumeIntegralInRange(0, 127));
        if (pressed_[static_cast<size_t>(note)] > 0) --pressed_[static_cast<size_t>(note)];
        break;
      }
    }
  }

  // Every key still pressed is released, then the transport stops: within a few blocks
  // every note is switched off.
  void StopAndCheck(Host& host) {
    for (int note = 0; note < 128; ++note) {
      for (; pressed_[static_cast<size_t>(note)] > 0; --pressed_[static_cast<size_t>(note)]) plugin_->SendNoteOff(note, 0);
    }
    host.giveTimeInfo = true;
    host.playing = true;
    Process(64, 0);
    host.playing = false;
    for (int block = 0; block < 4; ++block) Process(64, 0);
    Check(!host.AnySounding());
  }

 private:
  TVSTPlugin* plugin_;
  testing_support::EditorLog editorLog_;
  std::array<int, 128> pressed_{};  // presses not yet released, per note
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  Host host;
  currentHost = &host;
  {
    Session session;
    while (in.remaining_bytes() > 0) {
      switch (in.ConsumeIntegralInRange(0, 9)) {
        case 6: session.ChangeMap(in); break;
        case 7: host.playing = in.ConsumeBool(); host.giveTimeInfo = in.ConsumeBool(); break;
        case 8: session.Editor(in); break;
        case 9: session.Block(in, true); break;
        default: session.Block(in, false); break;
      }
    }
    session.StopAndCheck(host);
  }
  currentHost = nullptr;
  return 0;
}
