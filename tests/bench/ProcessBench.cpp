// One 64-frame block through a plug-in's binary interface (its events, then processReplacing,
// then the one host call with its output), for Modara and for the simplest transposing
// plug-in, both loaded from their shared libraries the way a host loads them, and for a
// baseline in this program that only copies the events to the host. Each runs at 0, 16
// and 64 note events per block while about 8, 450 and 2,040 other notes are held; the run
// ends with Modara's cost as ratios to the two baselines measured in the same run, and
// with how much the ratio grows from the fewest to the most notes held. The host copies
// every event it receives, as a host must, so all three pay the same for that.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "abi/MapChunk.h"
#include "bench/RatioReporter.h"
#include "platform/vst/VstAbi.h"
#include "support/HeldNoteScenario.h"
#include "support/TempDataDir.h"
#include "support/VstEventList.h"
#include "tools/host/PluginLibrary.h"

namespace {

using testing_support::BusyBlock;
using testing_support::HeldNoteBlocks;
using testing_support::kBusyBlockFrames;
using testing_support::VstEventList;

const std::vector<int64_t> kNoteEvents = {0, 16, 64};
const std::vector<int64_t> kHeldNotes = {8, 450, testing_support::kMaxHeldBesideBusyBlock};

struct BenchHost {
  vst::VstTimeInfo time{};
  long eventsSeen = 0;
  // A plug-in's events are valid only during its call, so a host copies them out, as here.
  std::array<vst::VstMidiEvent, 1024> received{};
};
BenchHost benchHost;

void TakeEvents(const vst::VstEvents* list) {
  const auto* slots = reinterpret_cast<vst::VstEvent* const*>(reinterpret_cast<const unsigned char*>(list) +
                                                              offsetof(vst::VstEvents, events));
  const int count = std::min(list->numEvents, static_cast<int32_t>(benchHost.received.size()));
  for (int i = 0; i < count; ++i) std::memcpy(&benchHost.received[static_cast<size_t>(i)], slots[i], sizeof(vst::VstMidiEvent));
  benchHost.eventsSeen += list->numEvents;
}

// The transport always plays, so held notes stay held.
vst::VstIntPtr HostCallback(vst::AEffect*, int32_t opcode, int32_t, vst::VstIntPtr, void* ptr, float) {
  switch (opcode) {
    case vst::audioMasterVersion:
      return 2400;
    case vst::audioMasterGetTime:
      benchHost.time.flags = vst::kVstTransportPlaying;
      return reinterpret_cast<vst::VstIntPtr>(&benchHost.time);
    case vst::audioMasterProcessEvents:
      TakeEvents(static_cast<const vst::VstEvents*>(ptr));
      return 1;
    default:
      return 0;
  }
}

// The two plug-in libraries, open for the whole run.
std::unique_ptr<host::PluginLibrary> modaraLibrary;
std::unique_ptr<host::PluginLibrary> transposerLibrary;

// One instance, switched on as a host does before processing and closed at the end.
class Instance {
 public:
  explicit Instance(const host::PluginLibrary* library) {
    if (library == nullptr) return;
    using Entry = vst::AEffect* (*)(vst::HostCallback);
    const auto entry = reinterpret_cast<Entry>(library->Symbol("VSTPluginMain"));
    effect_ = entry ? entry(&HostCallback) : nullptr;
    if (effect_ == nullptr) return;
    Dispatch(vst::effOpen);
    Dispatch(vst::effSetSampleRate, 0, 0, nullptr, 44100.0f);
    Dispatch(vst::effSetBlockSize, 0, kBusyBlockFrames);
    Dispatch(vst::effMainsChanged, 0, 1);
  }
  ~Instance() {
    if (effect_ == nullptr) return;
    Dispatch(vst::effMainsChanged, 0, 0);
    Dispatch(vst::effClose);
  }
  Instance(const Instance&) = delete;
  Instance& operator=(const Instance&) = delete;

  vst::AEffect* effect() const { return effect_; }
  vst::VstIntPtr Dispatch(int32_t opcode, int32_t index = 0, vst::VstIntPtr value = 0,
                          void* ptr = nullptr, float opt = 0.0f) {
    return effect_->dispatcher(effect_, opcode, index, value, ptr, opt);
  }

  // What a host does for one block: the events (when there are any), then the audio.
  void Block(VstEventList& events) {
    if (events.Count() > 0) Dispatch(vst::effProcessEvents, 0, 0, events.List());
    effect_->processReplacing(effect_, nullptr, outputs_, kBusyBlockFrames);
  }

 private:
  vst::AEffect* effect_ = nullptr;
  float left_[kBusyBlockFrames] = {};
  float right_[kBusyBlockFrames] = {};
  float* outputs_[2] = {left_, right_};
};

// Holds the notes, checks that the plug-in sends what a transposer of the busy block
// should, then times the busy block.
void TimeBusyBlocks(benchmark::State& state, Instance& instance) {
  if (instance.effect() == nullptr) {
    state.SkipWithError("the plug-in could not be loaded");
    return;
  }
  const long heldBefore = benchHost.eventsSeen;
  for (const auto& notes : HeldNoteBlocks(static_cast<int>(state.range(1)))) {
    VstEventList list(notes);
    instance.Block(list);
  }
  if (benchHost.eventsSeen - heldBefore != state.range(1)) {
    state.SkipWithError("not every held note went out");
    return;
  }
  VstEventList events(BusyBlock(static_cast<int>(state.range(0))));
  const long before = benchHost.eventsSeen;
  instance.Block(events);
  if (benchHost.eventsSeen - before != events.Count()) {
    state.SkipWithError("the busy block did not send one event per event");
    return;
  }
  for (auto _ : state) {
    instance.Block(events);
    benchmark::ClobberMemory();
  }
}

void ModaraBlock(benchmark::State& state) {
  Instance modara(modaraLibrary.get());
  if (modara.effect() != nullptr) {
    // Every pitch class passes unchanged, so that any note can be held.
    std::vector<uint8_t> chunk = abi_support::MapChunk({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    modara.Dispatch(vst::effSetChunk, 1, static_cast<vst::VstIntPtr>(chunk.size()), chunk.data());
  }
  TimeBusyBlocks(state, modara);
}

void TransposerBlock(benchmark::State& state) {
  Instance transposer(transposerLibrary.get());
  TimeBusyBlocks(state, transposer);
}

// The least a MIDI plug-in must do, without even the binary interface: copy the block's
// events into its output, clear the two outputs and hand the copies to the host in one call.
void CopyOnlyBlock(benchmark::State& state) {
  VstEventList events(BusyBlock(static_cast<int>(state.range(0))));
  std::vector<vst::VstMidiEvent> copies(1024);
  std::vector<unsigned char> storage(offsetof(vst::VstEvents, events) + sizeof(vst::VstEvent*) * 1024);
  auto* out = reinterpret_cast<vst::VstEvents*>(storage.data());
  auto** outSlots = reinterpret_cast<vst::VstEvent**>(storage.data() + offsetof(vst::VstEvents, events));
  std::vector<float> left(kBusyBlockFrames), right(kBusyBlockFrames);
  vst::AEffect dummy{};
  for (auto _ : state) {
    const int count = events.Count();
    vst::VstEvent* const* in = events.Slots();
    for (int i = 0; i < count; ++i) {
      std::memcpy(&copies[static_cast<size_t>(i)], in[i], sizeof(vst::VstMidiEvent));
      outSlots[i] = reinterpret_cast<vst::VstEvent*>(&copies[static_cast<size_t>(i)]);
    }
    std::memset(left.data(), 0, sizeof(float) * kBusyBlockFrames);
    std::memset(right.data(), 0, sizeof(float) * kBusyBlockFrames);
    out->numEvents = count;
    if (count > 0) HostCallback(&dummy, vst::audioMasterProcessEvents, 0, 0, out, 0.0f);
    benchmark::DoNotOptimize(left.data());
    benchmark::ClobberMemory();
  }
}

// Each case of Modara runs right after the same case of the transposer, so that a change in
// the machine's load between the two distorts their ratio as little as it can.
void RegisterBenchmarks() {
  for (int64_t events : kNoteEvents) {
    benchmark::RegisterBenchmark("CopyOnlyBlock", CopyOnlyBlock)->ArgName("events")->Arg(events);
  }
  for (int64_t events : kNoteEvents) {
    for (int64_t held : kHeldNotes) {
      benchmark::RegisterBenchmark("TransposerBlock", TransposerBlock)->ArgNames({"events", "held"})->Args({events, held});
      benchmark::RegisterBenchmark("ModaraBlock", ModaraBlock)->ArgNames({"events", "held"})->Args({events, held});
    }
  }
}

std::string Name(const char* benchmark, int64_t events, int64_t held) {
  return std::string(benchmark) + "/events:" + std::to_string(events) + "/held:" + std::to_string(held);
}

std::string CopyOnlyName(int64_t events) { return "CopyOnlyBlock/events:" + std::to_string(events); }

std::unique_ptr<host::PluginLibrary> OpenLibrary(const char* path) {
  std::string error;
  auto library = host::PluginLibrary::Open(path, &error);
  if (!library) std::fprintf(stderr, "%s\n", error.c_str());
  return library;
}

}  // namespace

int main(int argc, char** argv) {
  testing_support::TempDataDir data;  // instances never read the user's own settings
  RegisterBenchmarks();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  modaraLibrary = OpenLibrary(MODARA_PLUGIN_PATH);
  transposerLibrary = OpenLibrary(NAIVE_TRANSPOSER_PATH);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::vector<std::pair<std::string, std::string>> toTransposer, toCopyOnly;
  for (int64_t events : kNoteEvents) {
    for (int64_t held : kHeldNotes) {
      toTransposer.emplace_back(Name("ModaraBlock", events, held), Name("TransposerBlock", events, held));
    }
    toCopyOnly.emplace_back(Name("ModaraBlock", events, kHeldNotes.front()), CopyOnlyName(events));
    toCopyOnly.emplace_back(Name("TransposerBlock", events, kHeldNotes.front()), CopyOnlyName(events));
  }
  bool complete = reporter.PrintRatios(toTransposer);
  complete = reporter.PrintRatios(toCopyOnly) && complete;

  // Whether the cost grows with the held notes: the ratio with the most held over the ratio
  // with the fewest.
  std::printf("\nGrowth with held notes (ratio to the transposer, most held / fewest held):\n");
  for (int64_t events : kNoteEvents) {
    const auto most = reporter.Ratio(Name("ModaraBlock", events, kHeldNotes.back()),
                                     Name("TransposerBlock", events, kHeldNotes.back()));
    const auto fewest = reporter.Ratio(Name("ModaraBlock", events, kHeldNotes.front()),
                                       Name("TransposerBlock", events, kHeldNotes.front()));
    if (!most || !fewest) {
      complete = false;
      continue;
    }
    std::printf("  events:%-3lld held:%lld / held:%lld = %6.2f\n", static_cast<long long>(events),
                static_cast<long long>(kHeldNotes.back()), static_cast<long long>(kHeldNotes.front()),
                *most / *fewest);
  }
  return complete ? 0 : 1;
}
