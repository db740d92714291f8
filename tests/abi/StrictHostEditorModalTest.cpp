// The editor closed, through effEditClose or effClose, while a window of its own is open over
// it: the main menu, a message (a chunk that could not be loaded), a question (the menu's
// Init) or the preset browser, each opened with clicks on the real window. Whatever was open
// must go with the editor, and nothing of it may act afterwards: clicks sent to where it was,
// and idles after the close, change no state and show nothing.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "support/TempDataDir.h"
#include "tests/abi/StrictHost.h"
#include "tests/abi/StrictHostEditor.h"
#include "tests/abi/StrictProcessingThread.h"

namespace {

using host::Plugin;
using strict_host::Added;
using strict_host::Idle;
using strict_host::IdleUntil;
using strict_host::LoadOpened;
using strict_host::ProcessingThread;

// Places in the editor's client coordinates: the menu button and the preset button.
constexpr int kMenuX = 19, kMenuY = 21;
constexpr int kPresetsX = 330, kPresetsY = 21;
// The first item of the main menu (Init), in the menu window's coordinates.
constexpr int kFirstItemX = 40, kFirstItemY = 12;

enum class Over { Menu, Message, Question, Browser };
enum class Closing { EditClose, InstanceClose };

struct ModalCase {
  const char* name;
  Over over;
  Closing closing;
};

void PrintTo(const ModalCase& c, std::ostream* out) { *out << c.name; }

const ModalCase kCases[] = {
    {"menu_edit_close", Over::Menu, Closing::EditClose},
    {"message_edit_close", Over::Message, Closing::EditClose},
    {"question_edit_close", Over::Question, Closing::EditClose},
    {"browser_edit_close", Over::Browser, Closing::EditClose},
    {"menu_instance_close", Over::Menu, Closing::InstanceClose},
    {"message_instance_close", Over::Message, Closing::InstanceClose},
    {"question_instance_close", Over::Question, Closing::InstanceClose},
    {"browser_instance_close", Over::Browser, Closing::InstanceClose},
};

class StrictHostEditorModal : public ::testing::TestWithParam<ModalCase> {
 protected:
  void SetUp() override {
    std::string error;
    window = strict_host::HostWindow("strict host", &error);
    if (!window) GTEST_SKIP() << error;
    // Keeps the library loaded when the instance under test is closed.
    neighbour = LoadOpened();
    ASSERT_TRUE(neighbour);
    plugin = LoadOpened();
    ASSERT_TRUE(plugin);
    plugin->SetMains(true);
    shownBefore = probe::ShownTopLevelWindows();
  }

  void TearDown() override {
    if (plugin) plugin->SetMains(false);
    plugin.reset();
    neighbour.reset();
  }

  // The windows on the screen that were not there before the editor opened.
  std::vector<void*> NewWindows() { return Added(probe::ShownTopLevelWindows(), shownBefore); }

  // Idles until exactly one new window shows that is none of `gone`; that window, or null.
  void* AwaitOneNewWindow(const std::vector<void*>& gone = {}) {
    void* found = nullptr;
    IdleUntil(*window, *plugin, [&] {
      const std::vector<void*> added = NewWindows();
      found = added.size() == 1 && Added(added, gone).size() == 1 ? added.front() : nullptr;
      return found != nullptr;
    });
    return found;
  }

  // Opens what the case asks for over the editor; the windows it showed on the way.
  std::vector<void*> OpenOverTheEditor(void* editor) {
    switch (GetParam().over) {
      case Over::Menu:
        probe::ClickLeft(editor, kMenuX, kMenuY);
        return {AwaitOneNewWindow()};
      case Over::Message: {
        const std::vector<uint8_t> wrongTag = {'x', 'x', 'x', 'x', 1, 0, 0, 0, 0};
        plugin->SetChunk(wrongTag, true);
        return {AwaitOneNewWindow()};
      }
      case Over::Question: {
        probe::ClickLeft(editor, kMenuX, kMenuY);
        void* menu = AwaitOneNewWindow();
        if (!menu) return {nullptr};
        probe::ClickLeft(menu, kFirstItemX, kFirstItemY);
        return {menu, AwaitOneNewWindow({menu})};
      }
      case Over::Browser:
        probe::ClickLeft(editor, kPresetsX, kPresetsY);
        return {AwaitOneNewWindow()};
    }
    return {nullptr};
  }

  testing_support::TempDataDir dataDir;  // outlives the plug-ins
  std::unique_ptr<host::EditorWindow> window;
  std::unique_ptr<Plugin> neighbour;
  std::unique_ptr<Plugin> plugin;
  std::vector<void*> shownBefore;
};

TEST_P(StrictHostEditorModal, WhatIsOpenGoesWithTheEditorAndNeverActsAgain) {
  const std::vector<uint8_t> state = plugin->GetChunk(true);
  ProcessingThread processing(*plugin);
  processing.AwaitBlocks(5);
  ASSERT_TRUE(plugin->OpenEditor(window->Handle()));
  const std::vector<void*> children = probe::ChildWindows(window->Handle());
  ASSERT_EQ(children.size(), 1u);
  for (int turn = 0; turn < 5; ++turn) Idle(*window, *plugin);  // shown and painted

  const std::vector<void*> opened = OpenOverTheEditor(children.front());
  ASSERT_NE(opened.back(), nullptr) << "nothing opened over the editor";

  if (GetParam().closing == Closing::EditClose) {
    plugin->CloseEditor();
  } else {
    // A host stops processing before it closes an instance.
    strict_host::ExpectRealTimeSafeAndNoStuckNotes(processing.Stop());
    plugin->SetMains(false);
    plugin.reset();
  }
  host::Plugin& idled = plugin ? *plugin : *neighbour;
  EXPECT_TRUE(IdleUntil(*window, idled, [&] { return NewWindows().empty(); }))
      << NewWindows().size() << " windows outlived the editor";
  EXPECT_TRUE(probe::ChildWindows(window->Handle()).empty());

  // Clicks where the windows were, as a user quicker than the close would make them.
  for (void* gone : opened) {
    for (int y = 8; y < 200; y += 24) probe::ClickLeft(gone, kFirstItemX, y);
  }
  for (int turn = 0; turn < 5; ++turn) Idle(*window, idled);
  EXPECT_TRUE(NewWindows().empty());
  if (plugin) {
    EXPECT_EQ(plugin->GetChunk(true), state) << "what was open acted after the close";
    strict_host::ExpectRealTimeSafeAndNoStuckNotes(processing.Stop());
  }

  // The editor of the instance that is left opens, works and closes cleanly.
  ASSERT_TRUE(idled.OpenEditor(window->Handle()));
  for (int turn = 0; turn < 5; ++turn) Idle(*window, idled);
  EXPECT_EQ(probe::ChildWindows(window->Handle()).size(), 1u);
  EXPECT_TRUE(strict_host::StillMapsNotes(idled));
  idled.CloseEditor();
  EXPECT_TRUE(IdleUntil(*window, idled, [&] { return NewWindows().empty(); }));
  EXPECT_TRUE(probe::ChildWindows(window->Handle()).empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, StrictHostEditorModal, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
