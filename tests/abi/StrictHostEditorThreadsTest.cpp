// The editor through the binary interface while other threads use the instance, as hosts
// do that load state on one thread, drive the editor on another and process on a third:
// chunks set while the editor opens, a hundred opens and closes under processing and chunk
// loads, a second open without a close, and idles with no editor. The processing thread of
// each must take no lock, allocate nothing and make no system call, and leave no note
// sounding.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/TempDataDir.h"
#include "tests/abi/CountedAllocations.h"
#include "tests/abi/MapChunk.h"
#include "tests/abi/StrictHost.h"
#include "tests/abi/StrictHostEditor.h"
#include "tests/abi/StrictProcessingThread.h"

namespace {

using abi_support::Map;
using abi_support::MapChunk;
using host::Plugin;
using strict_host::Added;
using strict_host::Idle;
using strict_host::IdleUntil;
using strict_host::LoadOpened;
using strict_host::ProcessingThread;

// Two maps that differ in every pitch class a keyboard shows, sharps included.
constexpr Map kMaps[2] = {{0, 0, 2, 2, 4, 5, 5, 7, 7, 9, 9, 11}, {2, -1, 4, -1, 6, 7, -1, 9, -1, 11, -1, 1}};

class StrictHostEditorThreads : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    window = strict_host::HostWindow("strict host", &error);
    if (!window) GTEST_SKIP() << error;
    plugin = LoadOpened();
    ASSERT_TRUE(plugin);
    plugin->SetMains(true);
    // What the instance gives back once each map is loaded: the state a load must leave.
    for (int i = 0; i < 2; ++i) {
      chunks[i] = MapChunk(kMaps[i]);
      ASSERT_EQ(plugin->SetChunk(chunks[i], true), 1);
      states[i] = plugin->GetChunk(true);
    }
    ASSERT_NE(states[0], states[1]);
  }

  void TearDown() override {
    if (plugin) plugin->SetMains(false);
    plugin.reset();
  }

  // What the editor shows of state i when it opens on it: the reference for a window that
  // had the state loaded behind its back.
  gui::Image ShownWhenOpenedOn(int i) {
    EXPECT_EQ(plugin->SetChunk(chunks[i], true), 1);
    EXPECT_TRUE(plugin->OpenEditor(window->Handle()));
    gui::Image shown;
    // Painted once two captures in a row agree.
    EXPECT_TRUE(IdleUntil(*window, *plugin, [&] {
      gui::Image now = window->Capture();
      const bool settled = !now.Empty() && strict_host::SamePixels(now, shown);
      shown = std::move(now);
      return settled;
    }));
    plugin->CloseEditor();
    window->ProcessEvents();
    return shown;
  }

  testing_support::TempDataDir dataDir;  // outlives the plug-in
  std::unique_ptr<host::EditorWindow> window;
  std::unique_ptr<Plugin> plugin;
  std::vector<uint8_t> chunks[2];
  std::vector<uint8_t> states[2];
};

TEST_F(StrictHostEditorThreads, AChunkSetWhileTheEditorOpensIsTheStateAndWhatTheWindowShows) {
  const gui::Image shown[2] = {ShownWhenOpenedOn(0), ShownWhenOpenedOn(1)};
  ASSERT_FALSE(strict_host::SamePixels(shown[0], shown[1])) << "the two maps look alike: nothing to tell";
  // Notes would light keys and the information line: controllers leave the window as it was.
  ProcessingThread processing(*plugin, strict_host::Traffic::Controllers);
  processing.AwaitBlocks(5);
  constexpr int kRounds = 40;
  for (int round = 0; round < kRounds; ++round) {
    const int which = round % 2;  // the state of the round before is the other one
    std::atomic<bool> go{false};
    std::thread loader([&] {
      while (!go.load()) {
      }
      plugin->SetChunk(chunks[which], true);
    });
    go.store(true);
    ASSERT_TRUE(plugin->OpenEditor(window->Handle())) << "round " << round;
    loader.join();
    EXPECT_EQ(plugin->GetChunk(true), states[which]) << "round " << round;
    EXPECT_TRUE(IdleUntil(*window, *plugin, [&] { return strict_host::SamePixels(window->Capture(), shown[which]); }))
        << "round " << round << ": the window does not show the state the host loaded";
    plugin->CloseEditor();
    window->ProcessEvents();
  }
  strict_host::ExpectRealTimeSafeAndNoStuckNotes(processing.Stop());
}

TEST_F(StrictHostEditorThreads, OpensAndClosesAHundredTimesWhileProcessingAndChunkLoadsRun) {
  ProcessingThread processing(*plugin);
  processing.AwaitBlocks(5);
  std::atomic<bool> stop{false};
  std::atomic<int> loads{0};
  std::thread loader([&] {
    for (int n = 0; !stop.load(); ++n) {
      plugin->SetChunk(chunks[n % 2], true);
      loads.store(n + 1);
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
  });
  constexpr int kCycles = 100;
  for (int cycle = 0; cycle < kCycles; ++cycle) {
    ASSERT_TRUE(plugin->OpenEditor(window->Handle())) << "cycle " << cycle;
    for (int turn = 0; turn < 3; ++turn) Idle(*window, *plugin);
    plugin->CloseEditor();
    window->ProcessEvents();
  }
  stop.store(true);
  loader.join();
  strict_host::ExpectRealTimeSafeAndNoStuckNotes(processing.Stop());
  EXPECT_GT(loads.load(), 1);
  EXPECT_EQ(plugin->GetChunk(true), states[(loads.load() - 1) % 2]);
  EXPECT_TRUE(probe::ChildWindows(window->Handle()).empty()) << "an editor outlived its close";
  ASSERT_EQ(plugin->SetChunk(MapChunk(abi_support::kDefaultMap), true), 1);
  EXPECT_TRUE(strict_host::StillMapsNotes(*plugin));
}

// A second effEditOpen without a close replaces the editor: the new parent gets the one
// editor, the old parent none, and one effEditClose takes it away. Into the same parent
// again it is still one editor.
TEST_F(StrictHostEditorThreads, ASecondOpenWithoutACloseReplacesTheEditor) {
  std::string error;
  std::unique_ptr<host::EditorWindow> other = strict_host::HostWindow("strict host 2", &error);
  ASSERT_TRUE(other) << error;
  ProcessingThread processing(*plugin);
  processing.AwaitBlocks(5);
  const std::vector<void*> shownBefore = probe::ShownTopLevelWindows();
  for (int round = 0; round < 10; ++round) {
    ASSERT_TRUE(plugin->OpenEditor(window->Handle()));
    Idle(*window, *plugin);
    ASSERT_TRUE(plugin->OpenEditor(other->Handle())) << "round " << round;
    EXPECT_TRUE(IdleUntil(*other, *plugin, [&] { window->ProcessEvents(); return probe::ChildWindows(window->Handle()).empty(); }))
        << "round " << round << ": the first editor was left behind";
    EXPECT_EQ(probe::ChildWindows(other->Handle()).size(), 1u) << "round " << round;
    ASSERT_TRUE(plugin->OpenEditor(other->Handle()));
    Idle(*other, *plugin);
    EXPECT_EQ(probe::ChildWindows(other->Handle()).size(), 1u) << "round " << round << ": opened twice in one parent";
    EXPECT_TRUE(Added(probe::ShownTopLevelWindows(), shownBefore).empty()) << "round " << round;
    plugin->CloseEditor();
    other->ProcessEvents();
    EXPECT_TRUE(probe::ChildWindows(other->Handle()).empty()) << "round " << round;
  }
  strict_host::ExpectRealTimeSafeAndNoStuckNotes(processing.Stop());
}

// Hosts idle on a timer, editor or not: an idle with no editor open answers 0 and shows
// nothing, before the first open, after a close and after a second close.
TEST_F(StrictHostEditorThreads, IdlesWithNoEditorOpenDoNothing) {
  ProcessingThread processing(*plugin);
  processing.AwaitBlocks(5);
  const std::vector<void*> shownBefore = probe::ShownTopLevelWindows();
  const auto idleWithoutEditor = [&](const char* when) {
    for (int turn = 0; turn < 5; ++turn) {
      window->ProcessEvents();
      EXPECT_EQ(plugin->Dispatch(vst::effEditIdle), 0) << when;
    }
    EXPECT_TRUE(probe::ChildWindows(window->Handle()).empty()) << when;
    EXPECT_TRUE(Added(probe::ShownTopLevelWindows(), shownBefore).empty()) << when;
  };
  idleWithoutEditor("before the first open");
  ASSERT_TRUE(plugin->OpenEditor(window->Handle()));
  Idle(*window, *plugin);
  plugin->CloseEditor();
  idleWithoutEditor("after a close");
  plugin->Dispatch(vst::effEditClose);
  idleWithoutEditor("after a second close");
  strict_host::ExpectRealTimeSafeAndNoStuckNotes(processing.Stop());
}

#if defined(__linux__)
// The zeros above mean something only if the counters see the plug-in's own calls: a chunk
// request takes the editor's lock and builds the chunk on the heap, inside the library.
TEST(StrictHostCounters, SeeThePluginsOwnAllocationsAndLocks) {
  testing_support::TempDataDir dataDir;
  std::unique_ptr<Plugin> plugin = LoadOpened();
  ASSERT_TRUE(plugin);
  long allocations = 0;
  const realtime_probe::ThreadCounts counts = realtime_probe::RunCounted([] {}, [&] {
    strict_host::AllocationCount counting;
    void* chunk = nullptr;
    plugin->Dispatch(vst::effGetChunk, 1, 0, &chunk);
    allocations = counting.Stop();
  });
  EXPECT_GT(allocations, 0);
  ASSERT_TRUE(counts.locksCounted);
  EXPECT_GT(counts.locks, 0);
}
#endif

}  // namespace
