// The real editor window opening, idling and closing 100 times on one thread while the
// processing thread runs blocks of notes and controllers and a third thread saves and loads
// chunks and sets parameters, as some hosts do (the chunks on their main thread, the editor
// on a thread of its own). The test script builds it with ThreadSanitizer.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "EditorFixture.h"
#include "support/ProcessingThread.h"

namespace editor_test {
namespace {

using testing_support::MidiOut;

TEST(EditorThreadStressTest, EditorOpensIdlesAndClosesWhileProcessingRuns) {
  testing_support::TempDataDir data;
  gui::HeadlessSession ui;
  PluginHarness host;
  TVSTPlugin* plugin = CreatePluginWithEditor(host);
  vst::AEffect* effect = host.effect();

  std::vector<MidiOut> events;
  for (int i = 0; i < 48; ++i) {
    const bool off = i % 3 == 2;
    events.push_back({(off ? 0x80 : 0x90) | (i % 2), 48 + (i * 5) % 24, off ? 0 : 90, i});
  }
  events.push_back({0xB0, 21, 64, 50});
  testing_support::ProcessingThread processing(host, events, 5);

  std::atomic<bool> stop{false};
  std::atomic<int> chunks{0};
  std::thread state([&] {
    while (!stop.load()) {
      void* chunk = nullptr;
      const auto size = effect->dispatcher(effect, vst::effGetChunk, 1, 0, &chunk, 0.0f);
      std::vector<uint8_t> copy(static_cast<uint8_t*>(chunk), static_cast<uint8_t*>(chunk) + size);
      effect->dispatcher(effect, vst::effSetChunk, 1, size, copy.data(), 0.0f);
      effect->setParameter(effect, 0, 1.0f);
      chunks.fetch_add(1);
    }
  });

  // What a person does happens inside the host's idle call on X11; the test holds the same
  // lock the idle call takes.
  auto asUser = [&](auto action) {
    std::lock_guard<std::recursive_mutex> lock(plugin->UserInterfaceLock());
    action();
  };
  for (int round = 0; round < 100; ++round) {
    ASSERT_EQ(effect->dispatcher(effect, vst::effEditOpen, 0, 0, ui.HostWindow(), 0.0f), 1);
    auto* window = dynamic_cast<TEditorWindow*>(plugin->Editor());
    ASSERT_NE(window, nullptr);
    auto& editor = static_cast<TfrmEditor&>(window->Form());
    for (int idle = 0; idle < 5; ++idle) {
      effect->dispatcher(effect, vst::effEditIdle, 0, 0, nullptr, 0.0f);
      plugin->SendNoteOn(60 + idle, 100);
      plugin->SendNoteOff(60 + idle, 0);
      asUser([&] { ui.Advance(40); });
    }
    if (round % 4 == 0) {
      asUser([&] { ui.Click(*editor.btnMenu); });  // closed with the window
    } else if (round % 4 == 1) {
      asUser([&] { ui.Click(*editor.btnPresets); });
    } else if (round % 4 == 2) {
      plugin->ScaleMap->SetScaleMap(round % 12, round % 13 - 1);
    }
    effect->dispatcher(effect, vst::effEditClose, 0, 0, nullptr, 0.0f);
  }
  // Both sides must really have overlapped.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while ((processing.Blocks() < 200 || chunks.load() < 50) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::yield();
  stop = true;
  processing.Stop();
  state.join();
  EXPECT_GE(processing.Blocks(), 200);
  EXPECT_GE(chunks.load(), 50);
  EXPECT_EQ(plugin->Editor(), nullptr);
  EXPECT_TRUE(ui.Backend().VisibleWindows().empty());
  effect->dispatcher(effect, vst::effClose, 0, 0, nullptr, 0.0f);
}

}  // namespace
}  // namespace editor_test
