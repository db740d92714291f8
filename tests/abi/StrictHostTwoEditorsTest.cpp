// Two instances in one host, both editors open and idled on the host's user-interface thread,
// while the host sets states into one of them from a thread of its own and the other paints
// the notes it plays. The editors share the process's text caches; a state's preset name must
// reach its window at the next idle, measured there and not on the thread that set it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "support/TempDataDir.h"
#include "tests/abi/MapChunk.h"
#include "tests/abi/StrictHost.h"
#include "tests/abi/StrictHostEditor.h"
#include "tests/abi/StrictProcessingThread.h"

namespace {

using abi_support::MapChunk;
using host::Plugin;
using strict_host::Idle;
using strict_host::IdleUntil;
using strict_host::LoadOpened;
using strict_host::ProcessingThread;

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  }
  out += static_cast<char>(0x80 | (cp & 0x3F));
}

// A preset name of letters outside ASCII, new ones from load to load, so that measuring it
// keeps adding glyphs to the caches.
std::string PresetName(int load) {
  std::string name = "Preset ";
  for (int i = 0; i < 6; ++i) AppendUtf8(name, static_cast<char32_t>(0xC0 + (load * 6 + i) % 0x180));
  return name;
}

TEST(StrictHostTwoEditors, StatesSetIntoOneWhileTheOtherPaintsReachTheirWindow) {
  testing_support::TempDataDir dataDir;
  std::string error;
  std::unique_ptr<host::EditorWindow> windowA = strict_host::HostWindow("strict host A", &error);
  if (!windowA) GTEST_SKIP() << error;
  std::unique_ptr<host::EditorWindow> windowB = strict_host::HostWindow("strict host B", &error);
  ASSERT_TRUE(windowB) << error;
  std::unique_ptr<Plugin> a = LoadOpened(), b = LoadOpened();
  ASSERT_TRUE(a && b);
  a->SetMains(true);
  b->SetMains(true);
  ASSERT_TRUE(a->OpenEditor(windowA->Handle()));
  ASSERT_TRUE(b->OpenEditor(windowB->Handle()));

  ProcessingThread processing(*a);  // A's window lights the keys it plays
  processing.AwaitBlocks(5);
  constexpr int kLoads = 300;
  std::atomic<bool> loaded{false};
  std::thread stateThread([&] {
    for (int n = 0; n < kLoads; ++n) {
      EXPECT_EQ(b->SetChunk(MapChunk(abi_support::kDefaultMap, PresetName(n)), true), 1) << "load " << n;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    loaded.store(true);
  });
  while (!loaded.load()) {
    Idle(*windowA, *a);
    Idle(*windowB, *b);
  }
  stateThread.join();
  strict_host::ExpectRealTimeSafeAndNoStuckNotes(processing.Stop());

  // B's window, once settled, is what a window opened on the last state shows.
  const auto settled = [](host::EditorWindow& window, Plugin& plugin) {
    gui::Image shown;
    EXPECT_TRUE(IdleUntil(window, plugin, [&] {
      gui::Image now = window.Capture();
      const bool same = !now.Empty() && strict_host::SamePixels(now, shown);
      shown = std::move(now);
      return same;
    }));
    return shown;
  };
  const gui::Image afterLoads = settled(*windowB, *b);
  b->CloseEditor();
  windowB->ProcessEvents();
  ASSERT_TRUE(b->OpenEditor(windowB->Handle()));
  EXPECT_TRUE(strict_host::SamePixels(settled(*windowB, *b), afterLoads))
      << "the window does not show the last state's preset name";
  b->CloseEditor();
  a->CloseEditor();
  a->SetMains(false);
  b->SetMains(false);
}

}  // namespace
