// A plug-in's editor opened through its binary interface in a host window, on the system's
// real window system: a click on its menu button (synthetic input sent to the plug-in's own
// window) must drop down the menu, a new top-level window that shows on the screen over the
// editor, and closing the editor must take it away. Modara's keyboard must send a clicked
// key's mapped preview note and show the notes that come in. Skipped when no window system
// is there.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/TempDataDir.h"
#include "tests/abi/MapChunk.h"
#include "tests/abi/EditorSessionIdle.h"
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

using abi_support::IdleFor;
using abi_support::IdleUntil;

class EditorSmoke : public ::testing::TestWithParam<EditorCase> {
 protected:
  void SetUp() override {
    if (!probe::WindowSystemReachable()) GTEST_SKIP() << "no window system";
    host::LoadResult result = host::Plugin::Load(GetParam().path);
    ASSERT_EQ(result.status, host::LoadStatus::Ok) << result.error;
    plugin_ = std::move(result.plugin);
    plugin_->Start();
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

#ifdef MODARA_PLUGIN_PATH

// Modara's own keyboard, one octave C..B, seen and clicked from outside. Places are in the
// editor window's client coordinates.
constexpr int kKeysLeft = 15, kKeysTop = 57;
// Low on C's white key, where no black key reaches.
constexpr int kClickX = 45, kClickY = 210;
// A row under the black keys and above the labels, and the middle of some white keys on it.
constexpr int kWhiteKeyRow = kKeysTop + 132;
struct WhiteKey {
  const char* name;
  int x;
};
constexpr WhiteKey kKeyC{"C", kKeysLeft + 30}, kKeyD{"D", kKeysLeft + 92},
    kKeyE{"E", kKeysLeft + 153}, kKeyF{"F", kKeysLeft + 215}, kKeyG{"G", kKeysLeft + 276};

// The default skin's colours of a white key, up and down.
constexpr gui::Color kWhiteKeyUp = gui::Hex(0xF8F8F8);
constexpr gui::Color kWhiteKeyDown = gui::Hex(0x618D23);
// A 24-bit screen gives back the colours painted; a little slack for one that rounds them.
constexpr int kChannelTolerance = 4;

constexpr int kBlock = 512;
constexpr uint8_t kPreviewVelocity = 100;

bool Near(gui::Color a, gui::Color b) {
  const auto close = [](unsigned x, unsigned y) {
    return std::abs(int(x) - int(y)) <= kChannelTolerance;
  };
  return close(gui::RedOf(a), gui::RedOf(b)) && close(gui::GreenOf(a), gui::GreenOf(b)) &&
         close(gui::BlueOf(a), gui::BlueOf(b));
}

std::string Hex(gui::Color c) {
  char text[8];
  std::snprintf(text, sizeof text, "%06X", unsigned(c & 0xFFFFFFu));
  return text;
}

host::MidiEvent NoteOn(int note, int velocity) {
  return {0, host::kNoteOn, uint8_t(note), uint8_t(velocity)};
}
host::MidiEvent NoteOff(int note, int velocity) {
  return {0, host::kNoteOff, uint8_t(note), uint8_t(velocity)};
}

struct MapCase {
  const char* name;
  std::optional<abi_support::Map> map;  // none: the map a new instance starts with
  int previewNote;                      // what a click on C sends
  int chordRoot;                        // what an incoming C (60) comes out as
};

void PrintTo(const MapCase& c, std::ostream* out) { *out << c.name; }

abi_support::Map CToD() {
  abi_support::Map map = abi_support::kDefaultMap;
  map[0] = 2;
  return map;
}

const MapCase kMaps[] = {
    {"NewInstance", std::nullopt, 48, 60},
    {"CToD", CToD(), 50, 62},
};

class ModaraKeyboard : public ::testing::TestWithParam<MapCase> {
 protected:
  void SetUp() override {
    if (!probe::WindowSystemReachable()) GTEST_SKIP() << "no window system";
    host::LoadResult result = host::Plugin::Load(MODARA_PLUGIN_PATH);
    ASSERT_EQ(result.status, host::LoadStatus::Ok) << result.error;
    plugin_ = std::move(result.plugin);
    plugin_->Start();
    if (GetParam().map) plugin_->SetChunk(abi_support::MapChunk(*GetParam().map), true);
    std::string error;
    session_ = host::EditorSession::Open(*plugin_, "Modara", &error);
    ASSERT_TRUE(session_) << error;
    const std::vector<void*> children = probe::ChildWindows(session_->Window().Handle());
    ASSERT_EQ(children.size(), 1u);
    editor_ = children.front();
    IdleFor(*session_, 10);  // the editor shows itself and paints
  }

  void TearDown() override { session_.reset(); }

  std::vector<host::MidiEvent> Block(const std::vector<host::MidiEvent>& in = {}) {
    return plugin_->ProcessBlock(in, kBlock).events;
  }

  gui::Color KeyColor(const WhiteKey& key) {
    return session_->Window().Capture().At(key.x, kWhiteKeyRow);
  }

  // Idles until every key shows `color`; says which do not when they never do.
  ::testing::AssertionResult KeysTurn(std::initializer_list<WhiteKey> keys, gui::Color color) {
    const bool turned = IdleUntil(*session_, [&] {
      const gui::Image shot = session_->Window().Capture();
      return std::all_of(keys.begin(), keys.end(), [&](const WhiteKey& key) {
        return Near(shot.At(key.x, kWhiteKeyRow), color);
      });
    });
    if (turned) return ::testing::AssertionSuccess();
    const gui::Image shot = session_->Window().Capture();
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    failure << "expected " << Hex(color) << ", the screen shows";
    for (const WhiteKey& key : keys) {
      failure << " " << key.name << " " << Hex(shot.At(key.x, kWhiteKeyRow));
    }
    return failure;
  }

  void Shoot(const char* moment) {
    EXPECT_TRUE(gui::WritePng(session_->Window().Capture(),
                              std::string(MODARA_SCREENSHOT_DIR) + "/" + kSystem + "-keyboard-" +
                                  GetParam().name + "-" + moment + ".png"));
  }

  testing_support::TempDataDir dataDir_;  // outlives the plug-in
  std::unique_ptr<host::Plugin> plugin_;
  std::unique_ptr<host::EditorSession> session_;
  void* editor_ = nullptr;
};

TEST_P(ModaraKeyboard, AClickOnAKeySendsItsMappedPreviewInTheNextBlock) {
  const int note = GetParam().previewNote;
  EXPECT_TRUE(Block().empty());
  ASSERT_TRUE(Near(KeyColor(kKeyC), kWhiteKeyUp)) << Hex(KeyColor(kKeyC));

  probe::PressLeft(editor_, kClickX, kClickY);
  // The key shows down once the editor has taken the press, and the note goes with it.
  ASSERT_TRUE(KeysTurn({kKeyC}, kWhiteKeyDown));
  Shoot("pressed");
  EXPECT_EQ(Block(), std::vector<host::MidiEvent>{NoteOn(note, kPreviewVelocity)});
  EXPECT_TRUE(Block().empty()) << "the preview note-on went out twice";

  probe::ReleaseLeft(editor_, kClickX, kClickY);
  ASSERT_TRUE(KeysTurn({kKeyC}, kWhiteKeyUp));
  EXPECT_EQ(Block(), std::vector<host::MidiEvent>{NoteOff(note, kPreviewVelocity)});
  EXPECT_TRUE(Block().empty()) << "the preview note-off went out twice";
}

TEST_P(ModaraKeyboard, AnIncomingChordLightsItsKeysUntilItEnds) {
  const int root = GetParam().chordRoot;
  EXPECT_EQ(Block({NoteOn(60, 90), NoteOn(64, 90), NoteOn(67, 90)}),
            (std::vector<host::MidiEvent>{NoteOn(root, 90), NoteOn(64, 90), NoteOn(67, 90)}));
  // The keys show what came in, whatever it was mapped to.
  EXPECT_TRUE(KeysTurn({kKeyC, kKeyE, kKeyG}, kWhiteKeyDown));
  Shoot("chord");
  EXPECT_TRUE(Near(KeyColor(kKeyD), kWhiteKeyUp)) << "D: " << Hex(KeyColor(kKeyD));
  EXPECT_TRUE(Near(KeyColor(kKeyF), kWhiteKeyUp)) << "F: " << Hex(KeyColor(kKeyF));

  // A note-off goes out with the velocity its note-on had.
  EXPECT_EQ(Block({NoteOff(60, 0), NoteOff(64, 0), NoteOff(67, 0)}),
            (std::vector<host::MidiEvent>{NoteOff(root, 90), NoteOff(64, 90), NoteOff(67, 90)}));
  EXPECT_TRUE(KeysTurn({kKeyC, kKeyD, kKeyE, kKeyF, kKeyG}, kWhiteKeyUp));
}

// The host plays and lets go of the held key's own note; the mouse then moves a little within
// the key before it comes up.
TEST_P(ModaraKeyboard, AHeldKeySendsOneNoteOnAndOneNoteOffWhateverTheHostPlays) {
  const int note = GetParam().previewNote;
  std::vector<host::MidiEvent> previews;
  auto block = [&](const std::vector<host::MidiEvent>& in) {
    for (const host::MidiEvent& e : Block(in))
      if (e.data1 < 60) previews.push_back(e);  // the host's notes here go out as 60 and up
  };
  probe::PressLeft(editor_, kClickX, kClickY);
  ASSERT_TRUE(KeysTurn({kKeyC}, kWhiteKeyDown));
  block({});
  block({NoteOn(60, 90)});
  IdleFor(*session_, 5);
  block({NoteOff(60, 0)});
  IdleFor(*session_, 5);
  probe::MoveMouse(editor_, kClickX + 3, kClickY - 2, true);
  IdleFor(*session_, 5);
  block({});
  probe::ReleaseLeft(editor_, kClickX + 3, kClickY - 2);
  ASSERT_TRUE(KeysTurn({kKeyC}, kWhiteKeyUp));
  block({});
  block({});
  EXPECT_EQ(previews, (std::vector<host::MidiEvent>{NoteOn(note, kPreviewVelocity), NoteOff(note, kPreviewVelocity)}));
}

// Another window takes the mouse with the button still held: the press ends as a release
// would end it, and the mouse, still held, then plays no key it passes.
TEST_P(ModaraKeyboard, ALostMouseCaptureEndsThePreview) {
  const int note = GetParam().previewNote;
  probe::PressLeft(editor_, kClickX, kClickY);
  ASSERT_TRUE(KeysTurn({kKeyC}, kWhiteKeyDown));
  EXPECT_EQ(Block(), std::vector<host::MidiEvent>{NoteOn(note, kPreviewVelocity)});
  probe::TakeMouseAway(editor_);
  ASSERT_TRUE(KeysTurn({kKeyC}, kWhiteKeyUp));
  EXPECT_EQ(Block(), std::vector<host::MidiEvent>{NoteOff(note, kPreviewVelocity)});
  probe::MoveMouse(editor_, kKeyE.x, kWhiteKeyRow, true);
  probe::MoveMouse(editor_, kKeyG.x, kWhiteKeyRow, true);
  IdleFor(*session_, 5);
  EXPECT_TRUE(Block().empty());
  EXPECT_TRUE(Near(KeyColor(kKeyE), kWhiteKeyUp)) << "E: " << Hex(KeyColor(kKeyE));
  EXPECT_TRUE(Near(KeyColor(kKeyG), kWhiteKeyUp)) << "G: " << Hex(KeyColor(kKeyG));
  probe::ReleaseLeft(editor_, kKeyG.x, kWhiteKeyRow);
  IdleFor(*session_, 5);
  EXPECT_TRUE(Block().empty());
}

#ifndef _WIN32
// A move that shows no button held: the release went to another client. The press ends as
// the release would have ended it, and the mouse then plays nothing.
TEST_P(ModaraKeyboard, AMoveWithNoButtonHeldEndsThePreview) {
  const int note = GetParam().previewNote;
  probe::PressLeft(editor_, kClickX, kClickY);
  ASSERT_TRUE(KeysTurn({kKeyC}, kWhiteKeyDown));
  EXPECT_EQ(Block(), std::vector<host::MidiEvent>{NoteOn(note, kPreviewVelocity)});
  probe::MoveMouse(editor_, kKeyE.x, kWhiteKeyRow, false);
  ASSERT_TRUE(KeysTurn({kKeyC, kKeyE}, kWhiteKeyUp));
  EXPECT_EQ(Block(), std::vector<host::MidiEvent>{NoteOff(note, kPreviewVelocity)});
  probe::MoveMouse(editor_, kKeyG.x, kWhiteKeyRow, false);
  IdleFor(*session_, 5);
  EXPECT_TRUE(Block().empty());
  EXPECT_TRUE(Near(KeyColor(kKeyG), kWhiteKeyUp)) << "G: " << Hex(KeyColor(kKeyG));
}
#endif

INSTANTIATE_TEST_SUITE_P(Maps, ModaraKeyboard, ::testing::ValuesIn(kMaps),
                         [](const ::testing::TestParamInfo<MapCase>& info) {
                           return std::string(info.param.name);
                         });

#endif  // MODARA_PLUGIN_PATH

}  // namespace
