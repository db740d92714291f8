// The processing thread and the user-interface thread working on one module at once, as a
// host drives them: blocks of notes on one side; map edits, previews, MIDI learn, the editor
// opening, idling and closing, chunk saves and loads on the other. Built with
// ThreadSanitizer by the test script, and run as a plain test elsewhere.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "support/NoteBalance.h"
#include "support/PluginHarness.h"
#include "support/ProcessingThread.h"
#include "support/TempDataDir.h"
#include "support/VstEventList.h"
#include "unit/core/FakeEditor.h"
#include "unit/core/ModaraFixture.h"
#include "unit/core/ParameterModule.h"

namespace testing_support {
namespace {

TEST(ThreadStressTest, ProcessingAndEditingRunTogether) {
  TempDataDir data;
  PluginHarness host;
  TVSTPlugin* plugin = CreateConnectedPlugin(host);
  EditorLog log;
  UseFakeEditor(*plugin, log);
  vst::AEffect* effect = host.effect();

  std::vector<MidiOut> events;
  for (int i = 0; i < 64; ++i) {
    const bool off = i % 3 == 2;
    events.push_back({(off ? 0x80 : 0x90) | (i % 4), 48 + (i * 7) % 36, off ? 0 : 100, 0});
  }
  ProcessingThread processing(host, events, 7);

  // Both sides must really overlap: go on until the processing thread has run plenty of
  // blocks, within a bound that keeps the test short.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  for (int round = 0; (round < 300 || processing.Blocks() < 2000) && std::chrono::steady_clock::now() < deadline;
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
  processing.Stop();
  EXPECT_GE(processing.Blocks(), 2000);
  EXPECT_TRUE(plugin->Messages.Take().empty());
  effect->dispatcher(effect, vst::effClose, 0, 0, nullptr, 0.0f);
}

// A host that both threads call at once. Parameter notices may come from either thread and
// are only counted; time and MIDI output come from the processing thread alone, which keeps
// the balance of the preview notes (the only notes on MIDI channel 1).
struct SharedHost {
  std::atomic<long> automated{0};
  bool playing = true;
  vst::VstTimeInfo time{};
  NoteBalance previews;
};

vst::VstIntPtr SharedHostCallback(vst::AEffect* effect, int32_t opcode, int32_t, vst::VstIntPtr,
                                  void* ptr, float) {
  if (opcode == vst::audioMasterVersion) return 2400;
  auto* host = effect != nullptr ? static_cast<SharedHost*>(effect->user) : nullptr;
  if (host == nullptr) return 0;
  switch (opcode) {
    case vst::audioMasterAutomate:
      host->automated.fetch_add(1);
      return 0;
    case vst::audioMasterGetTime:
      host->time.flags = host->playing ? vst::kVstTransportPlaying : 0;
      return reinterpret_cast<vst::VstIntPtr>(&host->time);
    case vst::audioMasterProcessEvents: {
      host->previews.Count(static_cast<const vst::VstEvents*>(ptr));
      return 1;
    }
    default:
      return 0;
  }
}

// The window the user-interface thread opens. The fake stands in for the editor window here.
void InstallEditor(TVSTPlugin& module, EditorLog& log) { UseFakeEditor(module, log); }

TEST(ThreadStressTest, EditorOpensIdlesAndClosesWhileMidiIsProcessed) {
  TempDataDir data;
  SharedHost host;
  auto* module = new ParameterModule();
  ASSERT_TRUE(module->Create());
  ASSERT_TRUE(module->ConnectHost(&SharedHostCallback));
  vst::AEffect* effect = module->Effect();
  effect->user = &host;
  EditorLog log;
  InstallEditor(*module, log);

  // Incoming notes on channels 2 to 4 (so channel 1 carries only previews), and the
  // controller that MIDI learn binds.
  std::vector<MidiOut> events;
  for (int i = 0; i < 48; ++i) {
    const bool off = i % 3 == 2;
    events.push_back({(off ? 0x80 : 0x90) | (1 + i % 3), 48 + (i * 7) % 36, off ? 0 : 100, 0});
    if (i % 8 == 0) events.push_back({0xB1, 74, i, 0});
  }
  VstEventList list(events);
  std::vector<float> left(128), right(128);
  float* outputs[2] = {left.data(), right.data()};
  std::atomic<bool> stop{false};
  std::atomic<int> blocks{0};
  const auto block = [&] {
    effect->dispatcher(effect, vst::effProcessEvents, 0, 0, list.List(), 0.0f);
    effect->processReplacing(effect, nullptr, outputs, 128);
  };
  std::thread processing([&] {
    for (int n = 0; !stop.load(); ++n) {
      host.playing = n % 11 != 0;
      block();
      blocks.fetch_add(1);
    }
  });
  // Lets the processing thread run two more blocks, so each step of the editor's side
  // overlaps processing.
  const auto letBlocksRun = [&] {
    const int target = blocks.load() + 2;
    while (blocks.load() < target) std::this_thread::yield();
  };

  constexpr int kCycles = 100;
  constexpr int kIdlesPerCycle = 5;
  int learnsBound = 0;
  for (int cycle = 0; cycle < kCycles; ++cycle) {
    ASSERT_EQ(effect->dispatcher(effect, vst::effEditOpen, 0, 0, nullptr, 0.0f), 1);
    for (int idle = 0; idle < kIdlesPerCycle; ++idle) {
      const int key = 48 + (cycle + idle) % 12;
      module->SendNoteOn(key, 100);
      if (idle == 1) {
        module->SetLearnMode(1);
        module->SetLearnParameter("Volume");
      }
      if (idle == 3 && cycle % 2 == 0) {  // the user starts learning, then changes their mind
        module->SetLearnMode(1);
        module->SetLearnParameter("Volume");
        module->SetLearnMode(2);
        module->SetLearnMode(0);
      }
      letBlocksRun();
      effect->dispatcher(effect, vst::effEditIdle, 0, 0, nullptr, 0.0f);
      // The learn started before this idle has met a controller by now.
      if (idle == 1 && module->LearnParameter().empty() && module->LearnMode.load() == 0) ++learnsBound;
      module->SendNoteOff(key, 0);
    }
    effect->dispatcher(effect, vst::effEditClose, 0, 0, nullptr, 0.0f);
    EXPECT_FALSE(log.alive);
  }
  stop = true;
  processing.join();

  // What is still waiting goes out in the blocks that follow.
  for (int n = 0; n < 4; ++n) block();
  EXPECT_EQ(learnsBound, kCycles);
  ASSERT_EQ(module->CCAssignments->Count(), 1);
  EXPECT_EQ(module->CCAssignments->GetItem(0).Name, "Volume");
  EXPECT_EQ(module->CCAssignments->GetItem(0).CCNumber, 74);
  EXPECT_GE(host.automated.load(), kCycles);  // at least the change notice of every learn
  EXPECT_EQ(host.previews.notesOn, kCycles * kIdlesPerCycle);
  EXPECT_EQ(host.previews.offsWithoutOn, 0);
  int previewsLeftSounding = 0;
  for (int sounding : host.previews.sounding) previewsLeftSounding += sounding;
  EXPECT_EQ(previewsLeftSounding, 0);
  effect->dispatcher(effect, vst::effClose, 0, 0, nullptr, 0.0f);
}

}  // namespace
}  // namespace testing_support
