// What the strict host tests share: loading the built plug-in as a host does, and the one
// note that tells an instance still works.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tools/host/Plugin.h"

namespace strict_host {

// Loaded and called with effOpen only: each test decides about rate, block size and mains.
inline std::unique_ptr<host::Plugin> LoadOpened() {
  host::LoadResult result = host::Plugin::Load(MODARA_PLUGIN_PATH);
  EXPECT_EQ(result.status, host::LoadStatus::Ok) << result.error;
  if (result.plugin) result.plugin->Open();
  return std::move(result.plugin);
}

// A natural note passes the default map unchanged: true when it comes out as it went in
// and its release follows it.
inline bool StillMapsNotes(host::Plugin& plugin) {
  const host::MidiEvent on{3, 0x90, 60, 100};
  const host::MidiEvent off{5, 0x80, 60, 100};
  const std::vector<host::MidiEvent> sent = plugin.ProcessBlock({on}, 64).events;
  const std::vector<host::MidiEvent> released = plugin.ProcessBlock({off}, 64).events;
  return !sent.empty() && sent.back() == on && released == std::vector<host::MidiEvent>{off};
}

}  // namespace strict_host
