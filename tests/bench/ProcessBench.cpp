// One audio block through the plug-in's binary interface (events, then processReplacing,
// then the one host call with the output) against a baseline that only copies the same
// events to the host. Reported as ratios measured in the same run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/RatioReporter.h"
#include "core/zrPlugin.h"
#include "platform/vst/VstAbi.h"
#include "support/TempDataDir.h"
#include "support/VstEventList.h"

namespace {

constexpr int kFrames = 256;

struct BenchHost {
  vst::VstTimeInfo time{};
  size_t eventsSeen = 0;
};
BenchHost benchHost;

vst::VstIntPtr HostCallback(vst::AEffect*, int32_t opcode, int32_t, vst::VstIntPtr, void* ptr, float) {
  switch (opcode) {
    case vst::audioMasterVersion:
      return 2400;
    case vst::audioMasterGetTime:
      benchHost.time.flags = vst::kVstTransportPlaying;
      return reinterpret_cast<vst::VstIntPtr>(&benchHost.time);
    case vst::audioMasterProcessEvents:
      benchHost.eventsSeen += static_cast<size_t>(static_cast<vst::VstEvents*>(ptr)->numEvents);
      return 1;
    default:
      return 0;
  }
}

// Note-ons and note-offs of the natural notes in pairs, so that held notes do not grow.
std::vector<testing_support::MidiOut> NotePairs(int count) {
  static const int kNaturals[] = {60, 62, 64, 65, 67, 69, 71, 72};
  std::vector<testing_support::MidiOut> events;
  for (int i = 0; i < count; ++i) {
    const bool on = (i / 2) % 2 == 0;
    events.push_back({on ? 0x90 : 0x80, kNaturals[(i / 4 * 2 + i % 2) % 8], on ? 100 : 0,
                      i * kFrames / (count + 1)});
  }
  return events;
}

void PluginBlock(benchmark::State& state) {
  auto* plugin = new TVSTPlugin();
  plugin->Create();
  plugin->ConnectHost(&HostCallback);
  vst::AEffect* effect = plugin->Effect();
  testing_support::VstEventList events(NotePairs(static_cast<int>(state.range(0))));
  std::vector<float> left(kFrames), right(kFrames);
  float* outputs[2] = {left.data(), right.data()};
  for (auto _ : state) {
    if (events.Count() > 0) effect->dispatcher(effect, vst::effProcessEvents, 0, 0, events.List(), 0.0f);
    effect->processReplacing(effect, nullptr, outputs, kFrames);
    benchmark::DoNotOptimize(left.data());
  }
  effect->dispatcher(effect, vst::effClose, 0, 0, nullptr, 0.0f);
}

// The least a MIDI plug-in must do: copy the block's events into its output and hand them
// to the host in one call, and clear the two outputs.
void CopyOnlyBlock(benchmark::State& state) {
  testing_support::VstEventList events(NotePairs(static_cast<int>(state.range(0))));
  std::vector<vst::VstMidiEvent> copies(1024);
  std::vector<unsigned char> storage(offsetof(vst::VstEvents, events) + sizeof(vst::VstEvent*) * 1024);
  auto* out = reinterpret_cast<vst::VstEvents*>(storage.data());
  auto** outSlots = reinterpret_cast<vst::VstEvent**>(storage.data() + offsetof(vst::VstEvents, events));
  std::vector<float> left(kFrames), right(kFrames);
  vst::AEffect dummy{};
  for (auto _ : state) {
    const int count = events.Count();
    vst::VstEvent* const* in = events.Slots();
    for (int i = 0; i < count; ++i) {
      std::memcpy(&copies[static_cast<size_t>(i)], in[i], sizeof(vst::VstMidiEvent));
      outSlots[i] = reinterpret_cast<vst::VstEvent*>(&copies[static_cast<size_t>(i)]);
    }
    std::memset(left.data(), 0, sizeof(float) * kFrames);
    std::memset(right.data(), 0, sizeof(float) * kFrames);
    out->numEvents = count;
    if (count > 0) HostCallback(&dummy, vst::audioMasterProcessEvents, 0, 0, out, 0.0f);
    benchmark::DoNotOptimize(left.data());
    benchmark::ClobberMemory();
  }
}

BENCHMARK(CopyOnlyBlock)->Arg(0)->Arg(8)->Arg(64);
BENCHMARK(PluginBlock)->Arg(0)->Arg(8)->Arg(64);

}  // namespace

int main(int argc, char** argv) {
  testing_support::TempDataDir data;  // instances never read the user's own settings
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const bool complete = reporter.PrintRatios({{"PluginBlock/0", "CopyOnlyBlock/0"},
                                              {"PluginBlock/8", "CopyOnlyBlock/8"},
                                              {"PluginBlock/64", "CopyOnlyBlock/64"}});
  return complete ? 0 : 1;
}
