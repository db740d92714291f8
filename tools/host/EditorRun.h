// `modara-host PLUGIN --editor`: the plug-in's editor in a host window, idled from this
// (the user-interface) thread while a processing thread plays the timeline in real time.
#pragma once

#include <string>
#include <vector>

#include "tools/host/EditorWindow.h"
#include "tools/host/MidiEvents.h"
#include "tools/host/Plugin.h"
#include "tools/host/RealtimePlayer.h"

namespace host {

struct EditorRunOptions {
  double seconds = 0;      // how long the editor stays open; 0: until its window is closed
  int idleHz = 30;         // effEditIdle calls per second
  std::string screenshot;  // PNG of the host window taken just before closing, when set
  int32_t blockSize = kDefaultBlockSize;
};

struct EditorRunResult {
  bool opened = false;  // false: `error` says why
  std::string error;    // also set when the screenshot could not be taken or written
  PlayerResult played;
  long long idles = 0;
  double secondsOpen = 0;
  WindowSize size;        // the host window's client size at the end
  WindowSize screenshot;  // the size of the screenshot written; 0 when none
};

// The plug-in must be started. Opens the editor, plays the timeline looping (empty blocks
// with the transport stopped when there is none) until the time is up or the window is
// closed, takes the screenshot, then stops playing and closes the editor (effEditClose).
EditorRunResult RunEditor(Plugin& plugin, const std::string& title,
                          const std::vector<TimedEvent>& timeline,
                          const EditorRunOptions& options);

}  // namespace host
