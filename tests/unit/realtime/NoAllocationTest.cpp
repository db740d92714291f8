// The processing thread must never touch the heap, lock or make a system call: every operator
// new in this program is counted while blocks run through the plug-in's entry points, and
// the processing benchmark's blocks run on a thread whose locks and system calls are counted.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <new>

#if defined(__linux__)
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include "support/HeldNoteScenario.h"
#include "support/NoteBalance.h"
#include "support/PluginHarness.h"
#include "support/TempDataDir.h"
#include "support/VstEventList.h"
#include "core/zrPlugin.h"
#include "unit/realtime/ThreadProbe.h"

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1);
  return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace testing_support {
namespace {

// A host whose callback itself allocates nothing.
vst::VstTimeInfo timeInfo{};
bool hostPlaying = false;
long eventsReceived = 0;
vst::VstIntPtr QuietHost(vst::AEffect*, int32_t opcode, int32_t, vst::VstIntPtr, void* ptr, float) {
  switch (opcode) {
    case vst::audioMasterVersion:
      return 2400;
    case vst::audioMasterGetTime:
      timeInfo.flags = hostPlaying ? vst::kVstTransportPlaying : 0;
      return reinterpret_cast<vst::VstIntPtr>(&timeInfo);
    case vst::audioMasterProcessEvents:
      eventsReceived += static_cast<vst::VstEvents*>(ptr)->numEvents;
      return 1;
    default:
      return 0;
  }
}

TEST(RealTimeTest, ProcessingMakesNoHeapAllocation) {
  TempDataDir data;
  auto* plugin = new TVSTPlugin();
  ASSERT_TRUE(plugin->Create());
  ASSERT_TRUE(plugin->ConnectHost(&QuietHost));
  vst::AEffect* effect = plugin->Effect();

  std::vector<MidiOut> busy;
  for (int channel = 0; channel < 16; ++channel) {
    for (int note = 0; note < 128; note += 3) busy.push_back({0x90 | channel, note, 100, note % 64});
  }
  VstEventList notes(busy);
  // A full block's controllers, then the note-offs of those notes: held back for the next block.
  std::vector<MidiOut> fullThenOffs(vst::MidiOutput::kMaxSentPerBlock, MidiOut{0xB2, 7, 1, 0});
  for (const MidiOut& on : busy) fullThenOffs.push_back({0x80 | (on.status & 0x0F), on.data1, 0, 63});
  VstEventList heldBack(fullThenOffs);
  VstEventList mixed({{0x90, 60, 100, 0}, {0x90, 60, 90, 4}, {0x80, 60, 0, 9}, {0xB0, 7, 100, 1},
                             {0xA0, 61, 3, 2}, {0xC0, 5, 0, 3}, {0xD0, 9, 0, 3}, {0xE0, 0, 64, 5},
                             {0xF8, 0, 0, 6}, {0x90, 61, 100, 7}});
  std::vector<float> left(512), right(512);
  float* outputs[2] = {left.data(), right.data()};

  counting = true;
  for (int round = 0; round < 20; ++round) {
    hostPlaying = round % 5 != 4;  // a stop every fifth block releases everything
    plugin->SendNoteOn(64, 80);    // previews are queued beforehand, as the editor would
    effect->dispatcher(effect, vst::effProcessEvents, 0, 0, round % 2 ? notes.List() : mixed.List(), 0.0f);
    if (round % 4 == 1) effect->dispatcher(effect, vst::effProcessEvents, 0, 0, heldBack.List(), 0.0f);
    effect->processReplacing(effect, nullptr, outputs, 512);
    plugin->SendNoteOff(64, 0);
  }
  counting = false;

  std::printf("heap allocations while processing: %ld\n", allocations.load());
  EXPECT_EQ(allocations.load(), 0);
  EXPECT_GT(eventsReceived, 1000);  // the blocks really did produce output
  effect->dispatcher(effect, vst::effClose, 0, 0, nullptr, 0.0f);
}

// A host that keeps, without allocating, the balance of the notes it receives on MIDI
// channel 1: every note-off must end a note-on that went out before it.
NoteBalance ledger;
vst::VstIntPtr LedgerHost(vst::AEffect*, int32_t opcode, int32_t, vst::VstIntPtr, void* ptr, float) {
  if (opcode == vst::audioMasterVersion) return 2400;
  if (opcode != vst::audioMasterProcessEvents) return 0;
  ledger.Count(static_cast<const vst::VstEvents*>(ptr));
  return 1;
}

// The editor's keyboard outruns the processing thread: more previews than the queue holds,
// some of them arriving while a block's output is already full of incoming controllers.
TEST(RealTimeTest, PreviewFloodNeverLeavesANoteWithoutItsNoteOff) {
  TempDataDir data;
  auto* plugin = new TVSTPlugin();
  ASSERT_TRUE(plugin->Create());
  ASSERT_TRUE(plugin->ConnectHost(&LedgerHost));
  vst::AEffect* effect = plugin->Effect();
  const std::vector<MidiOut> controllers(vst::MidiOutput::kMaxSentPerBlock, MidiOut{0xB2, 7, 1, 0});
  VstEventList full(controllers);
  std::vector<float> left(64), right(64);
  float* outputs[2] = {left.data(), right.data()};
  // 300 presses or releases over one half of the keys (each key several times).
  const auto press = [&](int lowest) {
    for (int i = 0; i < 300; ++i) plugin->SendNoteOn(lowest + i % 64, 100);
  };
  const auto release = [&](int lowest) {
    for (int i = 0; i < 300; ++i) plugin->SendNoteOff(lowest + i % 64, 0);
  };
  const auto block = [&](bool fill) {
    counting = true;
    if (fill) effect->dispatcher(effect, vst::effProcessEvents, 0, 0, full.List(), 0.0f);
    effect->processReplacing(effect, nullptr, outputs, 64);
    counting = false;
  };

  allocations = 0;
  for (int round = 0; round < 4; ++round) {
    press(0);
    counting = true;  // the first controller takes the waiting previews; the rest fill the block
    effect->dispatcher(effect, vst::effProcessEvents, 0, 0, full.List(), 0.0f);
    counting = false;
    release(0);
    press(64);
    block(false);  // this block's output is full: the previews must wait
    release(64);
    block(round % 2 == 1);
  }
  for (int drain = 0; drain < 4; ++drain) block(false);

  EXPECT_EQ(allocations.load(), 0);
  EXPECT_GT(ledger.notesOn, 0);
  EXPECT_EQ(ledger.offsWithoutOn, 0);
  int leftSounding = 0;
  for (int sounding : ledger.sounding) leftSounding += sounding;
  EXPECT_EQ(leftSounding, 0);
  effect->dispatcher(effect, vst::effClose, 0, 0, nullptr, 0.0f);
}

// The blocks the processing benchmark times: busy blocks of 0, 16 and 64 note events while
// about 8, 450 or 2,040 other notes are held, from the blocks that switch those notes on to
// the transport stop that releases them all.
struct BusyScenario {
  int noteEvents;
  int heldNotes;
};
void PrintTo(const BusyScenario& scenario, std::ostream* out) {
  *out << scenario.noteEvents << " note events, " << scenario.heldNotes << " held";
}

class BusyBlocksTest : public ::testing::TestWithParam<BusyScenario> {};

TEST_P(BusyBlocksTest, TakeNoHeapMemoryNoLockAndNoSystemCall) {
  TempDataDir data;
  auto* plugin = new TVSTPlugin();
  ASSERT_TRUE(plugin->Create());
  ASSERT_TRUE(plugin->ConnectHost(&QuietHost));
  for (int pc = 0; pc < TScaleMap::kEntries; ++pc) plugin->ScaleMap->SetScaleMap(pc, pc);
  vst::AEffect* effect = plugin->Effect();
  std::vector<std::unique_ptr<VstEventList>> holding;
  for (const auto& notes : HeldNoteBlocks(GetParam().heldNotes)) holding.push_back(std::make_unique<VstEventList>(notes));
  VstEventList busy(BusyBlock(GetParam().noteEvents));
  float left[kBusyBlockFrames], right[kBusyBlockFrames];
  float* outputs[2] = {left, right};
  const auto block = [&](VstEventList* events) {
    if (events != nullptr) effect->dispatcher(effect, vst::effProcessEvents, 0, 0, events->List(), 0.0f);
    effect->processReplacing(effect, nullptr, outputs, kBusyBlockFrames);
  };
  constexpr int kBusyBlocks = 100;
  hostPlaying = true;
  const long eventsBefore = eventsReceived;
  allocations = 0;

  const realtime_probe::ThreadCounts counts = realtime_probe::RunCounted(
      [&] { block(nullptr); },  // a host's thread has run before the notes come
      [&] {
        counting = true;
        for (auto& notes : holding) block(notes.get());
        for (int i = 0; i < kBusyBlocks; ++i) block(&busy);
        hostPlaying = false;
        for (int i = 0; i < 3; ++i) block(nullptr);  // 1,023 note-offs fit into a block
        counting = false;
      });

  EXPECT_EQ(allocations.load(), 0);
  if (counts.locksCounted) {
    EXPECT_EQ(counts.locks, 0);
  }
  if (counts.systemCallsCounted) {
    EXPECT_EQ(counts.systemCalls, 0);
  }
  if (!counts.locksCounted || !counts.systemCallsCounted) std::printf("locks or system calls not counted here\n");
  // The blocks did their work: every held note went on and off again, every busy event out.
  EXPECT_EQ(eventsReceived - eventsBefore, 2L * GetParam().heldNotes + long{kBusyBlocks} * busy.Count());
  EXPECT_EQ(plugin->HeldNotes->Count(), 0);
  effect->dispatcher(effect, vst::effClose, 0, 0, nullptr, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Benchmark, BusyBlocksTest,
                         ::testing::Values(BusyScenario{0, 8}, BusyScenario{16, 8}, BusyScenario{64, 8},
                                           BusyScenario{0, 450}, BusyScenario{16, 450}, BusyScenario{64, 450},
                                           BusyScenario{0, kMaxHeldBesideBusyBlock},
                                           BusyScenario{16, kMaxHeldBesideBusyBlock},
                                           BusyScenario{64, kMaxHeldBesideBusyBlock}),
                         [](const auto& info) {
                           return "Events" + std::to_string(info.param.noteEvents) + "Held" +
                                  std::to_string(info.param.heldNotes);
                         });

#if defined(__linux__)
// The counts above are worth something only if the probe sees a lock and a system call.
TEST(ThreadProbeTest, SeesALockAndASystemCallOfTheCountedThread) {
  std::mutex mutex;
  const realtime_probe::ThreadCounts counts = realtime_probe::RunCounted([] {}, [&] {
    std::lock_guard<std::mutex> lock(mutex);
    syscall(SYS_getppid);
  });
  ASSERT_TRUE(counts.locksCounted);
  EXPECT_EQ(counts.locks, 1);
  if (!counts.systemCallsCounted) GTEST_SKIP() << "this system does not let a thread's system calls be counted";
  EXPECT_EQ(counts.systemCalls, 1);
}
#endif

}  // namespace
}  // namespace testing_support
