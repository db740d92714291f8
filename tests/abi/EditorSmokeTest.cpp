// A plug-in's editor opened through its binary interface in a host window, on the system's
// real window system: a click on its menu button (synthetic input sent to the plug-in's own
// window) must drop down the menu, a new top-level window that shows on the screen over the
// editor, and closing the editor must take it away. Skipped when no window system is there.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <ostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/TempDataDir.h"
#include "tests/abi/WindowProbe.h"
#include "tools/host/EditorSession.h"
#include "tools/host/Plugin.h"

namespace {

using host::WindowSize;

#ifdef _WIN32
const char* const kSystem = "win32";
#else
const char* const kSystem = "x11";
#endif

struct EditorCase {
  const char* name;
  const char* path;
};

void PrintTo(const EditorCase& editor, std::ostream* out) { *out << editor.name; }

// The menu button's middle, in the editor window's client coordinates, and the band under
// the button where the menu drops down.
constexpr int kMenuX = 19, kMenuY = 21;
constexpr int kBelowButton = 34;

const EditorCase kEditors[] = {
    {"fake", FAKE_EDITOR_PATH},
#ifdef MODARA_PLUGIN_PATH
    {"Modara", MODARA_PLUGIN_PATH},
#endif
};

std::string ShotPath(const EditorCase& editor, const char* moment) {
  return std::string(MODARA_SCREENSHOT_DIR) + "/" + kSystem + "-editor-" + editor.name + "-" +
         moment + ".png";
}

std::vector<void*> Added(std::vector<void*> now, std::vector<void*> before) {
  std::sort(now.begin(), now.end());
  std::sort(before.begin(), before.end());
  std::vector<void*> added;
  std::set_difference(now.begin(), now.end(), before.begin(), before.end(),
                      std::back_inserter(added));
  return added;
}

// Pixels that differ between two screenshots of one size, from row `top` down.
int ChangedPixels(const gui::Image& a, const gui::Image& b, int top) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return -1;
  int changed = 0;
  for (int y = top; y < a.Height(); ++y) {
    for (int x = 0; x < a.Width(); ++x) changed += a.RawAt(x, y) != b.RawAt(x, y) ? 1 : 0;
  }
  return changed;
}

class EditorSmoke : public ::testing::TestWithParam<EditorCase> {
 protected:
  void SetUp() override {
    if (!probe::WindowSystemReachable()) GTEST_SKIP() << "no window system";
    host::LoadResult result = host::Plugin::Load(GetParam().path);
    ASSERT_EQ(result.status, host::LoadStatus::Ok) << result.error;
    plugin_ = std::move(result.plugin);
    plugin_->Start();
  }

  // Idles as a host's user-interface thread does until `done` holds; false after a while.
  static bool IdleUntil(host::EditorSession& session, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
      session.Idle();
      if (done()) return true;
      if (std::chrono::steady_clock::now() > deadline) return false;
      session.Window().WaitForEvents(20);
    }
  }

  static void IdleFor(host::EditorSession& session, int turns) {
    for (int i = 0; i < turns; ++i) {
      session.Idle();
      session.Window().WaitForEvents(20);
    }
  }

  testing_support::TempDataDir dataDir_;  // outlives the plug-in
  std::unique_ptr<host::Plugin> plugin_;
};

TEST_P(EditorSmoke, TheMenuButtonDropsDownAMenuThatClosesWithTheEditor) {
  const EditorCase& editor = GetParam();
  const std::optional<vst::ERect> rect = plugin_->EditorRect();
  ASSERT_TRUE(rect) << "the editor's size must be known before it opens";
  const std::optional<WindowSize> size = host::SizeOfRect(*rect);
  ASSERT_TRUE(size);
  std::string error;
  std::unique_ptr<host::EditorSession> session =
      host::EditorSession::Open(*plugin_, editor.name, &error);
  ASSERT_TRUE(session) << error;
  EXPECT_EQ(session->SizeAtOpen(), *size);
  EXPECT_EQ(session->Window().ClientSize(), *size);
  const std::optional<vst::ERect> rectWhenOpen = plugin_->EditorRect();
  ASSERT_TRUE(rectWhenOpen);
  EXPECT_EQ(host::SizeOfRect(*rectWhenOpen), size);
  const std::vector<void*> children = probe::ChildWindows(session->Window().Handle());
  ASSERT_EQ(children.size(), 1u);
  IdleFor(*session, 10);  // the editor shows itself and paints

  const std::vector<void*> shownBefore = probe::ShownTopLevelWindows();
  const gui::Image before = session->Window().Capture();
  ASSERT_FALSE(before.Empty());
  EXPECT_TRUE(gui::WritePng(before, ShotPath(editor, "before")));

  probe::ClickLeft(children.front(), kMenuX, kMenuY);
  std::vector<void*> menus;
  EXPECT_TRUE(IdleUntil(*session, [&] {
    menus = Added(probe::ShownTopLevelWindows(), shownBefore);
    return !menus.empty();
  })) << "no new window shown after the click";
  IdleFor(*session, 5);  // the menu paints
  const gui::Image after = session->Window().Capture();
  EXPECT_TRUE(gui::WritePng(after, ShotPath(editor, "menu")));
  EXPECT_GT(ChangedPixels(before, after, kBelowButton), 500)
      << "the screen under the menu button did not change";

  session->Close();
  EXPECT_TRUE(IdleUntil(*session, [&] {
    return Added(probe::ShownTopLevelWindows(), shownBefore).empty();
  })) << "the menu outlived the editor";
  EXPECT_TRUE(probe::ChildWindows(session->Window().Handle()).empty());
}

INSTANTIATE_TEST_SUITE_P(Editors, EditorSmoke, ::testing::ValuesIn(kEditors),
                         [](const ::testing::TestParamInfo<EditorCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
