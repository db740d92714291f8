// The processing thread and the user-interface thread working on one module at once, as a
// host drives them: blocks of notes on one side; map edits, previews, the editor opening,
// idling and closing, chunk saves and loads on the other. Built with ThreadSanitizer by the
// test script, and run as a plain test elsewhere.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "support/PluginHarness.h"
#include "support/TempDataDir.h"
#include "support/VstEventList.h"
#include "unit/core/FakeEditor.h"
#include "unit/core/ModaraFixture.h"

namespace testing_support {
namespace {

TEST(ThreadStressTest, ProcessingAndEditingRunTogether) {
  TempDataDir data;
  PluginHarness host;
  TVSTPlugin* plugin = CreateConnectedPlugin(host);
  EditorLog log;
  UseFakeEditor(*plugin, log);
  vst::AEffect* effect = host.effect();

  // Prepared outside the processing loop; the harness's Block() allocates, so the
  // processing thread drives the effect directly.
  std::vector<MidiOut> events;
  for (int i = 0; i < 64; ++i) {
    const bool off = i % 3 == 2;
    events.push_back({(off ? 0x80 : 0x90) | (i % 4), 48 + (i * 7) % 36, off ? 0 : 100, 0});
  }
  VstEventList list(events);

  std::atomic<bool> stop{false};
  std::atomic<int> blocks{0};
  std::thread processing([&] {
    std::vector<float> left(128), right(128);
    float* outputs[2] = {left.data(), right.data()};
    int block = 0;
    while (!stop.load()) {
      host.playing = block++ % 7 != 0;
      host.received.clear();
      effect->dispatcher(effect, vst::effProcessEvents, 0, 0, list.List(), 0.0f);
      effect->processReplacing(effect, nullptr, outputs, 128);
      blocks.fetch_add(1);
    }
  });

  // Both sides must really overlap: go on until the processing thread has run plenty of
  // blocks, within a bound that keeps the test short.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  for (int round = 0; (round < 300 || blocks.load() < 2000) && std::chrono::steady_clock::now() < deadline;
       ++round) {
    if (round % 50 == 0) effect->dispatcher(effect, vst::effEditOpen, 0, 0, nullptr, 0.0f);
    plugin->ScaleMap->SetScaleMap(round % 12, round % 13 - 1);
    plugin->SendNoteOn(60 + round % 12, 90);
    plugin->SendNoteOff(60 + round % 12, 0);
    effect->dispatcher(effect, vst::effEditIdle, 0, 0, nullptr, 0.0f);
    if (round % 10 == 0) {
      void* chunk = nullptr;
      const auto size = effect->dispatcher(effect, vst::effGetChunk, 1, 0, &chunk, 0.0f);
      std::vector<uint8_t> copy(static_cast<uint8_t*>(chunk), static_cast<uint8_t*>(chunk) + size);
      effect->dispatcher(effect, vst::effSetChunk, 1, size, copy.data(), 0.0f);
    }
    if (round % 50 == 25) effect->dispatcher(effect, vst::effEditClose, 0, 0, nullptr, 0.0f);
  }
  stop = true;
  processing.join();
  EXPECT_GE(blocks.load(), 2000);
  EXPECT_TRUE(plugin->Messages.Take().empty());
  effect->dispatcher(effect, vst::effClose, 0, 0, nullptr, 0.0f);
}

}  // namespace
}  // namespace testing_support
