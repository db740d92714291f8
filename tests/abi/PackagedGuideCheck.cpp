// Checks a plug-in as it is packaged for users, with "Modara User Guide.pdf" beside it: its
// main menu, opened by a click on the menu button as a user does, holds one item more than the
// menu of the same plug-in file alone, and on Linux that item hands the guide beside the
// plug-in to the desktop's opener (xdg-open, here a stand-in that writes down what it got).
//
//   modara_packaged_guide_check PLUGIN_FILE [GoogleTest options]
//
// Run by tools/scripts/check-package.sh on the plug-ins taken out of the archives, under a
// private display (or Wine for a DLL).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/TempDataDir.h"
#include "tests/abi/EditorSessionIdle.h"
#include "tests/abi/WindowProbe.h"
#include "tools/host/EditorSession.h"
#include "tools/host/Plugin.h"

namespace fs = std::filesystem;

namespace {

std::string g_plugin;  // the packaged plug-in, from the command line

constexpr char kGuideName[] = "Modara User Guide.pdf";
// The menu button's middle, in the editor window's client coordinates.
constexpr int kMenuX = 19, kMenuY = 21;
// A menu separator's height and the menu window's frame, as the toolkit draws them.
constexpr int kSeparatorHeight = 7, kMenuFrame = 2;

using abi_support::IdleFor;
using abi_support::IdleUntil;

std::vector<void*> Added(std::vector<void*> now, std::vector<void*> before) {
  std::sort(now.begin(), now.end());
  std::sort(before.begin(), before.end());
  std::vector<void*> added;
  std::set_difference(now.begin(), now.end(), before.begin(), before.end(), std::back_inserter(added));
  return added;
}

// One plug-in file loaded as a host loads it, its editor open and its main menu dropped down.
class OpenMenu {
 public:
  explicit OpenMenu(const std::string& path) {
    host::LoadResult result = host::Plugin::Load(path);
    if (result.status != host::LoadStatus::Ok) {
      error_ = "cannot load " + path + ": " + result.error;
      return;
    }
    plugin_ = std::move(result.plugin);
    plugin_->Start();
    session_ = host::EditorSession::Open(*plugin_, "Modara", &error_);
    if (!session_) return;
    const std::vector<void*> children = probe::ChildWindows(session_->Window().Handle());
    if (children.size() != 1) {
      error_ = "the editor is not one window inside the host's";
      return;
    }
    IdleFor(*session_, 10);  // the editor shows itself and paints
    const std::vector<void*> before = probe::ShownTopLevelWindows();
    probe::ClickLeft(children.front(), kMenuX, kMenuY);
    std::vector<void*> added;
    if (!IdleUntil(*session_, [&] {
          added = Added(probe::ShownTopLevelWindows(), before);
          return added.size() == 1;
        })) {
      error_ = "no menu dropped down after a click on the menu button";
      return;
    }
    menu_ = added.front();
    IdleFor(*session_, 5);  // the menu paints
    if (!probe::ClientSize(menu_, &width_, &height_)) error_ = "the menu window went away";
  }
  ~OpenMenu() {
    session_.reset();
    plugin_.reset();
  }

  const std::string& Error() const { return error_; }
  int Height() const { return height_; }
  int Width() const { return width_; }
  void Click(int x, int y) {
    probe::ClickLeft(menu_, x, y);
    IdleFor(*session_, 10);
  }
  void Idle(int turns) { IdleFor(*session_, turns); }

 private:
  std::unique_ptr<host::Plugin> plugin_;
  std::unique_ptr<host::EditorSession> session_;
  void* menu_ = nullptr;
  int width_ = 0, height_ = 0;
  std::string error_;
};

fs::path GuideBesidePlugin() { return fs::path(g_plugin).parent_path() / kGuideName; }

// The plug-in file copied alone into a folder of the test's own.
class PluginWithoutGuide {
 public:
  explicit PluginWithoutGuide(const fs::path& folder) : path_(folder / fs::path(g_plugin).filename()) {
    fs::create_directories(folder);
    fs::copy_file(g_plugin, path_, fs::copy_options::overwrite_existing);
  }
  std::string Path() const { return path_.string(); }

 private:
  fs::path path_;
};

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class PackagedGuide : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!probe::WindowSystemReachable()) GTEST_FAIL() << "no window system to open the editor on";
    ASSERT_TRUE(fs::is_regular_file(GuideBesidePlugin())) << GuideBesidePlugin() << " is missing";
  }
  testing_support::TempDataDir data_;  // no guide in the data folder: only the one beside the plug-in
};

TEST_F(PackagedGuide, TheGuideBesideThePluginIsAPdf) {
  EXPECT_EQ(ReadAll(GuideBesidePlugin()).substr(0, 5), "%PDF-");
}

// With the guide the menu shows Open User Guide and the separator before it: one row and one
// separator more than without, and just as wide or wider.
TEST_F(PackagedGuide, TheMenuShowsOneItemMoreWithTheGuideBesideThePlugin) {
  int withHeight = 0, withWidth = 0;
  {
    OpenMenu menu(g_plugin);
    ASSERT_EQ(menu.Error(), "");
    withHeight = menu.Height();
    withWidth = menu.Width();
  }
  const PluginWithoutGuide alone(fs::path(data_.Path()) / "alone");
  OpenMenu menu(alone.Path());
  ASSERT_EQ(menu.Error(), "");
  const int itemHeight = withHeight - menu.Height() - kSeparatorHeight;
  EXPECT_GE(itemHeight, 20) << "with the guide " << withHeight << " pixels high, without " << menu.Height();
  EXPECT_LE(itemHeight, 40) << "with the guide " << withHeight << " pixels high, without " << menu.Height();
  EXPECT_GE(withWidth, menu.Width());
}

#ifndef _WIN32
// A stand-in for the desktop's opener, first on PATH, that writes its argument into a file.
class FakeOpener {
 public:
  explicit FakeOpener(const fs::path& folder) : folder_(folder), log_(folder / "opened.txt") {
    fs::create_directories(folder);
    const fs::path script = folder / "xdg-open";
    std::ofstream(script) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << log_.string() << ".part'\nmv '"
                          << log_.string() << ".part' '" << log_.string() << "'\n";
    fs::permissions(script, fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    previousPath_ = path ? path : "";
    setenv("PATH", (folder.string() + ":" + previousPath_).c_str(), 1);
  }
  ~FakeOpener() { setenv("PATH", previousPath_.c_str(), 1); }
  const fs::path& Log() const { return log_; }

 private:
  fs::path folder_, log_;
  std::string previousPath_;
};

// The last rows of the menu are Open User Guide, a separator and About: a click in the middle
// of the row above About's separator opens the guide.
TEST_F(PackagedGuide, OpenUserGuideOpensTheGuideBesideThePlugin) {
  int aloneHeight = 0;
  {
    const PluginWithoutGuide alone(fs::path(data_.Path()) / "alone");
    OpenMenu menu(alone.Path());
    ASSERT_EQ(menu.Error(), "");
    aloneHeight = menu.Height();
  }
  const FakeOpener opener(fs::path(data_.Path()) / "bin");
  OpenMenu menu(g_plugin);
  ASSERT_EQ(menu.Error(), "");
  const int itemHeight = menu.Height() - aloneHeight - kSeparatorHeight;
  ASSERT_GE(itemHeight, 20);
  const int guideRowMiddle = menu.Height() - kMenuFrame - itemHeight - kSeparatorHeight - itemHeight / 2;
  menu.Click(menu.Width() / 2, guideRowMiddle);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!fs::exists(opener.Log()) && std::chrono::steady_clock::now() < deadline) menu.Idle(5);
  ASSERT_TRUE(fs::exists(opener.Log())) << "nothing was handed to xdg-open";
  EXPECT_TRUE(fs::equivalent(ReadAll(opener.Log()), GuideBesidePlugin())) << ReadAll(opener.Log());
}
#endif

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: modara_packaged_guide_check PLUGIN_FILE [GoogleTest options]\n");
    return 2;
  }
  g_plugin = fs::absolute(argv[1]).string();
  return RUN_ALL_TESTS();
}
