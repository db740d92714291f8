// The host library's editor hosting against the fake plug-in's editor, in real windows:
// the host window takes the editor's size (asked before opening, or only once open), the
// editor opens inside it, is idled and followed when its size changes, and closes. Skipped
// when no window system is reachable.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "tests/abi/EditorSessionIdle.h"
#include "tests/abi/FakeEditorWindow.h"
#include "tests/abi/WindowProbe.h"
#include "tools/host/EditorSession.h"
#include "tools/host/EditorWindow.h"
#include "tools/host/Plugin.h"

namespace {

using abi_support::IdleUntil;
using host::EditorSession;
using host::WindowSize;

constexpr WindowSize kFakeSize{fake::kEditorWidth, fake::kEditorHeight};

vst::VstIntPtr Packed(WindowSize size) { return size.width << 16 | size.height; }

bool Near(gui::Color color, unsigned rgb) {
  auto close = [](unsigned a, unsigned b) { return (a > b ? a - b : b - a) <= 2; };
  return close(gui::RedOf(color), (rgb >> 16) & 255) &&
         close(gui::GreenOf(color), (rgb >> 8) & 255) && close(gui::BlueOf(color), rgb & 255);
}

class HostEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!probe::WindowSystemReachable()) GTEST_SKIP() << "no window system";
    host::LoadResult result = host::Plugin::Load(FAKE_EDITOR_PATH);
    ASSERT_EQ(result.status, host::LoadStatus::Ok) << result.error;
    plugin_ = std::move(result.plugin);
    plugin_->Start();
  }

  std::unique_ptr<EditorSession> Open() {
    std::string error;
    std::unique_ptr<EditorSession> session = EditorSession::Open(*plugin_, "Echo Editor", &error);
    EXPECT_TRUE(session) << error;
    return session;
  }

  std::unique_ptr<host::Plugin> plugin_;
};

TEST_F(HostEditor, OpensTheEditorInsideAWindowOfItsSizeIdlesAndClosesIt) {
  std::unique_ptr<EditorSession> session = Open();
  ASSERT_TRUE(session);
  EXPECT_EQ(session->SizeAtOpen(), kFakeSize);
  EXPECT_EQ(plugin_->VendorSpecific(fake::kParentSizeAtOpen, 0), Packed(kFakeSize));
  EXPECT_EQ(session->Window().ClientSize(), kFakeSize);
  EXPECT_EQ(probe::ChildWindows(session->Window().Handle()).size(), 1u);

  for (int i = 0; i < 3; ++i) session->Idle();
  EXPECT_EQ(plugin_->VendorSpecific(fake::kIdleCount, 0), 3);

  // The button is painted only once the editor has been idled: seeing it means the idle
  // reached the window.
  gui::Image shot;
  EXPECT_TRUE(IdleUntil(*session, [&] {
    shot = session->Window().Capture();
    return Near(shot.At(fake::kButtonLeft + 3, fake::kButtonTop + 3), fake::kButtonColor);
  }));
  ASSERT_EQ(shot.Width(), kFakeSize.width);
  ASSERT_EQ(shot.Height(), kFakeSize.height);
  EXPECT_TRUE(Near(shot.At(200, 150), fake::kBackground));

  session->Close();
  EXPECT_FALSE(session->IsOpen());
  EXPECT_TRUE(probe::ChildWindows(session->Window().Handle()).empty());
}

TEST_F(HostEditor, StartsAtTheDefaultSizeWhenTheSizeComesOnlyWithTheEditor) {
  plugin_->VendorSpecific(fake::kRectOnlyWhenOpen, 1);
  ASSERT_FALSE(plugin_->EditorRect());
  std::unique_ptr<EditorSession> session = Open();
  ASSERT_TRUE(session);
  EXPECT_EQ(session->SizeAtOpen(), host::kDefaultEditorSize);
  EXPECT_EQ(plugin_->VendorSpecific(fake::kParentSizeAtOpen, 0),
            Packed(host::kDefaultEditorSize));
  EXPECT_EQ(session->Window().ClientSize(), kFakeSize);
}

TEST_F(HostEditor, FollowsTheEditorsNewSize) {
  std::unique_ptr<EditorSession> session = Open();
  ASSERT_TRUE(session);
  const WindowSize larger{400, 250};
  plugin_->VendorSpecific(fake::kSetSize, Packed(larger));
  session->Idle();
  EXPECT_EQ(session->Window().ClientSize(), larger);
  gui::Image shot;
  EXPECT_TRUE(IdleUntil(*session, [&] {
    shot = session->Window().Capture();
    return Near(shot.At(larger.width - 5, larger.height - 5), fake::kBackground);
  }));
  EXPECT_EQ(shot.Width(), larger.width);
}

// A plug-in may only ask (audioMasterSizeWindow) and keep its old answer to effEditGetRect:
// the host takes the request and does not fall back at the next idles.
TEST_F(HostEditor, TakesTheSizeTheEditorAsksFor) {
  std::unique_ptr<EditorSession> session = Open();
  ASSERT_TRUE(session);
  const WindowSize asked{360, 220};
  EXPECT_EQ(plugin_->VendorSpecific(fake::kAskForSize, Packed(asked)), 1);
  for (int i = 0; i < 3; ++i) session->Idle();
  EXPECT_EQ(session->Window().ClientSize(), asked);
}

// The host decides what closing means: the editor stays open until the host closes it.
TEST_F(HostEditor, SeesTheUserClosingTheHostWindow) {
  std::unique_ptr<EditorSession> session = Open();
  ASSERT_TRUE(session);
  session->Idle();
  EXPECT_FALSE(session->CloseRequested());
  probe::RequestClose(session->Window().Handle());
  EXPECT_TRUE(IdleUntil(*session, [&] { return session->CloseRequested(); }));
  EXPECT_TRUE(session->IsOpen());
  EXPECT_EQ(probe::ChildWindows(session->Window().Handle()).size(), 1u);
}

TEST_F(HostEditor, APlugInThatRefusesToOpenItsEditorGetsNoSession) {
  host::LoadResult echo = host::Plugin::Load(FAKE_ECHO_PATH);
  ASSERT_TRUE(echo.plugin) << echo.error;
  echo.plugin->Start();
  std::string error;
  EXPECT_FALSE(EditorSession::Open(*echo.plugin, "Echo", &error));
  EXPECT_EQ(error, "the plug-in did not open its editor");
}

#ifndef _WIN32
TEST(HostEditorWithoutDisplay, FailsWithAReason) {
  const char* saved = std::getenv("DISPLAY");
  const std::string previous = saved ? saved : "";
  setenv("DISPLAY", ":9999", 1);
  host::LoadResult result = host::Plugin::Load(FAKE_EDITOR_PATH);
  ASSERT_TRUE(result.plugin) << result.error;
  result.plugin->Start();
  std::string error;
  EXPECT_FALSE(EditorSession::Open(*result.plugin, "Echo Editor", &error));
  EXPECT_EQ(error, "cannot open the X display \":9999\"");
  if (saved) {
    setenv("DISPLAY", previous.c_str(), 1);
  } else {
    unsetenv("DISPLAY");
  }
}
#endif

}  // namespace
