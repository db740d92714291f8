// The real editor window opening, idling and closing 100 times on one thread while the
// processing thread runs blocks of notes and controllers and a third thread saves and loads
// chunks and sets parameters, as some hosts do (the chunks on their main thread, the editor
// on a thread of its own); and the window idled, repainted, played and reopened while a
// dense stream of notes is processed. The test script builds it with ThreadSanitizer.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "EditorFixture.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/FontEngine.h"
#include "support/NoteBalance.h"
#include "support/ProcessingThread.h"
#include "support/VstEventList.h"

namespace editor_test {
namespace {

using testing_support::MidiOut;
using testing_support::NoteBalance;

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

// ---- A dense note stream against everything the window does ----

constexpr int kStreamChannels = 4;  // MIDI channels 2 to 5; channel 1 carries only previews
constexpr int kCycleBlocks = 6;
constexpr int kBlockFrames = 128;

// A host whose callback both threads may call. What the module sends comes from the
// processing thread alone, which keeps the balance of notes per MIDI channel without
// allocating.
struct BalanceHost {
  std::atomic<bool> playing{true};
  vst::VstTimeInfo time{};
  std::array<NoteBalance, 16> channels{};
  BalanceHost() {
    for (int c = 0; c < 16; ++c) channels[static_cast<size_t>(c)].channel = c;
  }
};

vst::VstIntPtr BalanceHostCallback(vst::AEffect* effect, int32_t opcode, int32_t, vst::VstIntPtr, void* ptr,
                                   float) {
  if (opcode == vst::audioMasterVersion) return 2400;
  auto* host = effect != nullptr ? static_cast<BalanceHost*>(effect->user) : nullptr;
  if (host == nullptr) return 0;
  switch (opcode) {
    case vst::audioMasterGetTime:
      host->time.sampleRate = 44100.0;
      host->time.flags = host->playing.load() ? vst::kVstTransportPlaying : 0;
      return reinterpret_cast<vst::VstIntPtr>(&host->time);
    case vst::audioMasterProcessEvents:
      for (NoteBalance& balance : host->channels) balance.Count(static_cast<const vst::VstEvents*>(ptr));
      return 1;
    default:
      return 0;
  }
}

// One cycle of the stream, well formed per channel and note: the even notes 36 to 82 are
// held from the first block to the fourth; the odd notes 37 to 83 go on and off within one
// block; the last two blocks are silent, so the keyboard's highlights clear and previews
// get through.
std::vector<std::vector<MidiOut>> DenseCycle() {
  std::vector<std::vector<MidiOut>> cycle(kCycleBlocks);
  for (int block = 0; block < kCycleBlocks; ++block) {
    std::vector<MidiOut>& events = cycle[static_cast<size_t>(block)];
    for (int c = 1; c <= kStreamChannels; ++c) {
      for (int k = 0; k < 24; ++k) {
        const int held = 36 + 2 * k, quick = 37 + 2 * k;
        const int at = (k * 5 + c) % (kBlockFrames - 2);
        if (block == 0) events.push_back({0x90 | c, held, 90, at});
        if (block == 3) events.push_back({0x80 | c, held, 0, at});
        // A note-on with velocity 0 ends a note too.
        const bool quickNotes = block < 3 ? true : block == 3 ? k < 8 : false;
        if (quickNotes) {
          events.push_back({0x90 | c, quick, 100, at});
          events.push_back(k % 2 ? MidiOut{0x80 | c, quick, 64, at + 1} : MidiOut{0x90 | c, quick, 0, at + 1});
        }
      }
      if (block == 1) events.push_back({0xB0 | c, 1, c * 10, 5});
    }
    std::stable_sort(events.begin(), events.end(), [](const MidiOut& a, const MidiOut& b) { return a.delta < b.delta; });
  }
  return cycle;
}

// Where the mouse presses key `key` of the one-octave keyboard: low on a white key, in the
// middle of a black one.
gui::Point KeyPoint(const TzrGuiMidiKeys& keys, int key) {
  const TGuiSingleKey& k = keys.Key(key);
  const int y = k.Has(TGuiSingleKey::kBlack) ? (k.Top + k.Bottom) / 2 : k.Bottom - 8;
  return {(k.Left + k.Right) / 2, y};
}

TEST(EditorThreadStressTest, DenseNotesWhileTheWindowIdlesRepaintsPlaysAndReopens) {
  testing_support::TempDataDir data;
  gui::HeadlessSession ui;
  BalanceHost host;
  auto* plugin = new TVSTPlugin(PluginEditorLibrary());
  ASSERT_TRUE(plugin->Create());
  ASSERT_TRUE(plugin->ConnectHost(&BalanceHostCallback));
  vst::AEffect* effect = plugin->Effect();
  effect->user = &host;

  std::vector<std::unique_ptr<testing_support::VstEventList>> lists;
  for (const auto& events : DenseCycle()) lists.push_back(std::make_unique<testing_support::VstEventList>(events));
  std::vector<float> left(kBlockFrames), right(kBlockFrames);
  float* outputs[2] = {left.data(), right.data()};
  const auto block = [&](vst::VstEvents* events) {
    if (events != nullptr) effect->dispatcher(effect, vst::effProcessEvents, 0, 0, events, 0.0f);
    effect->processReplacing(effect, nullptr, outputs, kBlockFrames);
  };
  // The stream pauses before the block the user-interface side names: before the first,
  // every note is off and a press sounds; before the third, notes are held and highlighted,
  // so a press is refused. Pauses run empty blocks.
  std::atomic<bool> stop{false};
  std::atomic<int> pauseAt{-1}, pausedAt{-1}, blocks{0}, cycles{0};
  std::thread processing([&] {
    for (int position = 0; !stop.load();) {
      if (position == pauseAt.load()) {
        pausedAt = position;
        block(nullptr);
      } else {
        // Now and then the transport stops while notes are held, which ends them before
        // their note-offs come.
        host.playing = !(position == 2 && cycles.load() % 16 == 15);
        block(lists[static_cast<size_t>(position)]->List());
        host.playing = true;
        position = (position + 1) % kCycleBlocks;
        if (position == 0) cycles.fetch_add(1);
      }
      blocks.fetch_add(1);
    }
  });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // Waits until the stream stands before that block; a pause at another block does not count.
  const auto pauseStreamAt = [&](int position) {
    pausedAt = -1;
    pauseAt = position;
    while (pausedAt.load() != position && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  };

  auto asUser = [&](auto action) {
    std::lock_guard<std::recursive_mutex> lock(plugin->UserInterfaceLock());
    action();
  };
  const auto idle = [&] { effect->dispatcher(effect, vst::effEditIdle, 0, 0, nullptr, 0.0f); };
  TfrmEditor* editor = nullptr;
  const auto open = [&] {
    ASSERT_EQ(effect->dispatcher(effect, vst::effEditOpen, 0, 0, ui.HostWindow(), 0.0f), 1);
    auto* window = dynamic_cast<TEditorWindow*>(plugin->Editor());
    ASSERT_NE(window, nullptr);
    editor = &static_cast<TfrmEditor&>(window->Form());
  };
  const auto close = [&] {
    effect->dispatcher(effect, vst::effEditClose, 0, 0, nullptr, 0.0f);
    editor = nullptr;
  };

  int rounds = 0, reopened = 0, closedWhilePlaying = 0, refusedAnyTime = 0, highlightsSeen = 0;
  int refusedInSilence = 0, soundedWhileHeld = 0, pressesOverHighlights = 0;
  for (int round = 0; (round < 60 || cycles.load() < 300) && std::chrono::steady_clock::now() < deadline;
       ++round) {
    rounds = round + 1;
    if (editor == nullptr) {
      open();
      if (HasFatalFailure()) break;
    }
    idle();
    asUser([&] {
      editor->UpdateHighlights();
      editor->ShowInfo("");
      if (!editor->HighlightedNotes.Empty()) ++highlightsSeen;
      if (round % 2 == 0) {  // a full repaint, as after an exposure
        editor->InvalidateArea(editor->ClientRect());
        ui.Pump();
      }
    });
    // 0: press whenever; 1 and 3: in silence; 2: while notes are held. 3 closes the window
    // with the key still down.
    const int kind = round % 4;
    if (kind != 0) {
      // Notes held since before the window opened are not shown, so the held notes of a
      // kind-2 press must come from blocks that ran after it: the stream starts over first.
      pauseStreamAt(0);
      if (kind == 2) pauseStreamAt(2);
      idle();
      asUser([&] { editor->UpdateHighlights(); });
    }
    const int key = round % 12;
    const gui::Point at = KeyPoint(*editor->MidiKeys, key);
    // Held notes are nearly always shown here, but not always: a note-on that takes over an
    // output note still sounding for another key lets go of that key's highlight, and which
    // keys collide depends on when the map changed. The rule is about what is shown.
    bool highlighted = false;
    asUser([&] {
      highlighted = !editor->HighlightedNotes.Empty();
      ui.MouseDown(*editor->MidiKeys, at);
    });
    pauseAt = -1;
    const bool sounding = editor->MidiKeys->Key(key).Has(TGuiSingleKey::kHeldByUser);
    if (kind == 0 && !sounding) ++refusedAnyTime;
    if ((kind == 1 || kind == 3) && !sounding) ++refusedInSilence;
    if (kind == 2 && highlighted) {
      ++pressesOverHighlights;
      if (sounding) ++soundedWhileHeld;
    }
    idle();
    if (round % 3 == 1) plugin->ScaleMap->SetScaleMap(key, round % 13 - 1);  // changed under a held key
    if (kind == 3) {
      if (sounding) ++closedWhilePlaying;
      close();
      ++reopened;
      continue;
    }
    asUser([&] {
      ui.Advance(30);
      ui.MouseUp(*editor->MidiKeys, at);
    });
  }
  if (editor != nullptr) close();
  stop = true;
  processing.join();

  // The host lets go of every note of the stream; then blocks run until everything waiting
  // has gone out.
  host.playing = true;
  std::vector<MidiOut> release;
  for (int c = 1; c <= kStreamChannels; ++c)
    for (int note = 0; note < 128; ++note) release.push_back({0x80 | c, note, 0, 0});
  testing_support::VstEventList releaseList(release);
  block(releaseList.List());
  for (int n = 0; n < 4; ++n) block(nullptr);

  std::printf("blocks %d (%d cycles of the stream), rounds %d, reopened %d (%d with a preview sounding), "
              "presses refused at any time %d, idles with highlights %d, presses over shown notes %d of %d, "
              "previews %ld\n",
              blocks.load(), cycles.load(), rounds, reopened, closedWhilePlaying, refusedAnyTime, highlightsSeen,
              pressesOverHighlights, rounds / 4, host.channels[0].notesOn);
  EXPECT_GE(cycles.load(), 300);
  EXPECT_GE(rounds, 60);
  EXPECT_EQ(reopened, rounds / 4);
  EXPECT_EQ(closedWhilePlaying, reopened);
  EXPECT_EQ(refusedInSilence, 0);
  EXPECT_EQ(soundedWhileHeld, 0);
  EXPECT_GT(pressesOverHighlights, rounds / 8) << "presses over held notes seldom found them shown";
  EXPECT_GT(highlightsSeen, 0);
  long streamNotes = 0;
  for (const NoteBalance& balance : host.channels) {
    SCOPED_TRACE("MIDI channel " + std::to_string(balance.channel + 1));
    int sounding = 0;
    for (int count : balance.sounding) sounding += count;
    EXPECT_EQ(sounding, 0);
    EXPECT_EQ(balance.offsWithoutOn, 0);
    if (balance.channel >= 1 && balance.channel <= kStreamChannels) streamNotes += balance.notesOn;
  }
  // Each cycle switches on 104 notes per channel; those the map blocks do not go out.
  EXPECT_GT(streamNotes, static_cast<long>(cycles.load()) * kStreamChannels * 24);
  effect->dispatcher(effect, vst::effClose, 0, 0, nullptr, 0.0f);
}

// Two windows of two instances may paint on two threads; they share the process's glyph
// cache. Each thread draws lines of letters the other keeps adding to the cache (and the
// cache is dropped now and then, as it is when it grows too large): every picture must come
// out as the same text drawn alone.
TEST(EditorThreadStressTest, TwoThreadsDrawTextThroughTheSharedGlyphCache) {
  const gui::Font font{"Segoe UI", 13, false};
  auto lineOf = [](int round, int thread) {
    std::string line;
    for (int i = 0; i < 12; ++i) {
      const char32_t cp = 0xC0 + (round * 24 + thread * 12 + i) % 0x180;
      line += static_cast<char>(0xC0 | (cp >> 6));
      line += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return line;
  };
  auto draw = [&](const std::string& line) {
    gui::Image image(260, 24, gui::kWhite);
    gui::Canvas canvas(image);
    canvas.DrawText(font, gui::kBlack, 2, 2, line);
    return image;
  };
  constexpr int kRounds = 200;
  std::vector<gui::Image> drawn[2];
  auto work = [&](int thread) {
    for (int round = 0; round < kRounds; ++round) {
      drawn[thread].push_back(draw(lineOf(round, thread)));
      if (thread == 1 && round % 50 == 49) gui::FontEngine::Instance().ClearCache();
    }
  };
  std::thread other(work, 1);
  work(0);
  other.join();
  for (int thread = 0; thread < 2; ++thread)
    for (int round = 0; round < kRounds; ++round) {
      const gui::Image alone = draw(lineOf(round, thread));
      ASSERT_TRUE(std::equal(alone.Data(), alone.Data() + 260 * 24, drawn[thread][round].Data()))
          << "thread " << thread << ", round " << round;
    }
}

}  // namespace
}  // namespace editor_test
