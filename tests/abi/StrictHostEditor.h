// What the strict host's editor tests share: a host window to open editors in, the host's
// idle, and looks at the windows on the screen from outside.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "tests/abi/WindowProbe.h"
#include "tools/host/EditorWindow.h"
#include "tools/host/Plugin.h"

namespace strict_host {

// The editor's designed size: the host window is made before any instance is asked.
constexpr host::WindowSize kEditorSize{662, 256};

// A shown host window; null, with the reason, when there is no window system.
inline std::unique_ptr<host::EditorWindow> HostWindow(const std::string& title, std::string* error) {
  if (!probe::WindowSystemReachable()) {
    *error = "no window system";
    return nullptr;
  }
  return host::EditorWindow::Create(title, kEditorSize, error);
}

// One turn of a host's user-interface thread: its window's events, then effEditIdle.
inline void Idle(host::EditorWindow& window, host::Plugin& plugin) {
  window.ProcessEvents();
  plugin.IdleEditor();
}

// Idles until `done` holds; false when it does not within a few seconds.
inline bool IdleUntil(host::EditorWindow& window, host::Plugin& plugin, const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (;;) {
    Idle(window, plugin);
    if (done()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    window.WaitForEvents(10);
  }
}

// Windows in `now` that were not in `before`.
inline std::vector<void*> Added(std::vector<void*> now, std::vector<void*> before) {
  std::sort(now.begin(), now.end());
  std::sort(before.begin(), before.end());
  std::vector<void*> added;
  std::set_difference(now.begin(), now.end(), before.begin(), before.end(), std::back_inserter(added));
  return added;
}

inline bool SamePixels(const gui::Image& a, const gui::Image& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  return std::equal(a.Data(), a.Data() + size_t(a.Width()) * size_t(a.Height()), b.Data());
}

}  // namespace strict_host
