// State through the binary interface the way strict hosts and validators move it: saved,
// loaded and saved again byte for byte, the plug-in's own chunk buffer handed back to it,
// and chunks that are cut short or random refused with the state left as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "support/TempDataDir.h"
#include "tests/abi/MapChunk.h"
#include "tests/abi/StrictHost.h"

namespace {

using abi_support::kDefaultMap;
using abi_support::Map;
using abi_support::MapChunk;
using host::Plugin;
using strict_host::LoadOpened;

// Not the default: a reset would show.
constexpr Map kChangedMap = {2, -1, 4, -1, 6, 7, -1, 9, -1, 11, -1, 1};

struct Kind {
  const char* name;
  bool program;  // the program chunk, else the bank chunk
};
const Kind kKinds[] = {{"program", true}, {"bank", false}};

class StrictHostState : public ::testing::TestWithParam<Kind> {
 protected:
  void SetUp() override {
    plugin = LoadOpened();
    ASSERT_TRUE(plugin);
    plugin->SetMains(true);
    ASSERT_EQ(plugin->SetChunk(MapChunk(kChangedMap), true), 1);
  }
  bool Program() const { return GetParam().program; }
  // Both chunks: the whole state as a host can see it.
  std::vector<std::vector<uint8_t>> State() {
    return {plugin->GetChunk(true), plugin->GetChunk(false)};
  }
  testing_support::TempDataDir dataDir;
  std::unique_ptr<Plugin> plugin;
};

TEST_P(StrictHostState, RoundTripsByteForByte) {
  for (const Map& map : {kChangedMap, kDefaultMap}) {
    ASSERT_EQ(plugin->SetChunk(MapChunk(map), true), 1);
    const std::vector<uint8_t> saved = plugin->GetChunk(Program());
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(plugin->SetChunk(saved, Program()), 1);
    EXPECT_EQ(plugin->GetChunk(Program()), saved);
    // The same into a fresh instance.
    std::unique_ptr<Plugin> other = LoadOpened();
    ASSERT_TRUE(other);
    EXPECT_EQ(other->SetChunk(saved, Program()), 1);
    EXPECT_EQ(other->GetChunk(Program()), saved);
  }
}

TEST_P(StrictHostState, TakesBackItsOwnChunkBuffer) {
  const auto before = State();
  void* own = nullptr;
  const vst::VstIntPtr size = plugin->Dispatch(vst::effGetChunk, Program() ? 1 : 0, 0, &own);
  ASSERT_GT(size, 0);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(plugin->Dispatch(vst::effSetChunk, Program() ? 1 : 0, size, own), 1);
  EXPECT_EQ(State(), before);
}

TEST_P(StrictHostState, RefusesEveryTruncationWithTheStateUnchanged) {
  const auto before = State();
  const std::vector<uint8_t> whole = plugin->GetChunk(Program());
  for (size_t length = 1; length < whole.size(); ++length) {
    const std::vector<uint8_t> cut(whole.begin(), whole.begin() + length);
    // A bank is refused with 0; a program chunk's answer is no verdict (hosts ignore it).
    if (!Program()) EXPECT_EQ(plugin->SetChunk(cut, false), 0) << "cut to " << length;
    else plugin->SetChunk(cut, true);
    ASSERT_EQ(State(), before) << "cut to " << length << " of " << whole.size();
  }
}

// Cut inside a well-formed container, whose sizes are mended to fit the cut: the reading
// itself fails half-way.
TEST_P(StrictHostState, RefusesEveryCutPayloadWithTheStateUnchanged) {
  const auto before = State();
  const std::vector<uint8_t> container = plugin->GetChunk(true);
  constexpr size_t kHeader = 8;  // tag and payload size
  ASSERT_GT(container.size(), kHeader);
  for (size_t length = 1; length < container.size() - kHeader; ++length) {
    std::vector<uint8_t> cut(container.begin(), container.begin() + kHeader + length);
    for (int shift = 0; shift < 32; shift += 8) cut[4 + shift / 8] = uint8_t(length >> shift);
    if (!Program()) {
      const uint32_t size = static_cast<uint32_t>(cut.size());
      cut.insert(cut.begin(), {uint8_t(size), uint8_t(size >> 8), uint8_t(size >> 16),
                               uint8_t(size >> 24)});
    }
    plugin->SetChunk(cut, Program());
    ASSERT_EQ(State(), before) << "payload cut to " << length;
  }
}

TEST_P(StrictHostState, RefusesRandomMebibytesWithTheStateUnchanged) {
  const auto before = State();
  for (uint32_t seed : {1u, 2u, 3u}) {
    std::mt19937 random(seed);
    std::vector<uint8_t> noise(1 << 20);
    for (uint8_t& byte : noise) byte = static_cast<uint8_t>(random());
    if (!Program()) EXPECT_EQ(plugin->SetChunk(noise, false), 0) << "seed " << seed;
    else plugin->SetChunk(noise, true);
    ASSERT_EQ(State(), before) << "seed " << seed;
  }
}

INSTANTIATE_TEST_SUITE_P(Chunks, StrictHostState, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
