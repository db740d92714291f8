// A TVSTPlugin created the way the entry point creates it, connected to an in-process
// harness host, with its data folder in a fresh temporary folder.
#pragma once

#include <gtest/gtest.h>

#include "core/zrPlugin.h"
#include "support/PluginHarness.h"
#include "support/TempDataDir.h"

namespace testing_support {

inline TVSTPlugin* CreateConnectedPlugin(PluginHarness& host) {
  auto* plugin = new TVSTPlugin();
  EXPECT_TRUE(plugin->Create());
  PluginHarness::ExpectConnection(&host);
  EXPECT_TRUE(plugin->ConnectHost(&PluginHarness::Callback));
  host.Attach(plugin->Effect());
  return plugin;
}

inline MidiOut On(int channel, int note, int velocity, int delta = 0) {
  return {0x90 | channel, note, velocity, delta};
}
inline MidiOut Off(int channel, int note, int velocity, int delta = 0) {
  return {0x80 | channel, note, velocity, delta};
}

class ModaraFixture : public ::testing::Test {
 protected:
  void SetUp() override { plugin = CreateConnectedPlugin(host); }
  void TearDown() override { host.Dispatch(vst::effClose); }

  void SetMap(std::initializer_list<int32_t> entries) {
    int i = 0;
    for (int32_t entry : entries) plugin->ScaleMap->SetScaleMap(i++, entry);
  }

  TempDataDir data;
  PluginHarness host;
  TVSTPlugin* plugin = nullptr;
};

}  // namespace testing_support

namespace testing_support {
inline void PrintTo(const MidiOut& event, std::ostream* os) { *os << ToString(event); }
}  // namespace testing_support
