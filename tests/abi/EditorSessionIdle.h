// Idling an editor session as a host's user-interface thread does, for tests that load the
// plug-in and watch its window.
#pragma once

#include <chrono>
#include <functional>

#include "tools/host/EditorSession.h"

namespace abi_support {

// Idles until `done` holds; false after ten seconds.
inline bool IdleUntil(host::EditorSession& session, const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (;;) {
    session.Idle();
    if (done()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    session.Window().WaitForEvents(20);
  }
}

inline void IdleFor(host::EditorSession& session, int turns) {
  for (int i = 0; i < turns; ++i) {
    session.Idle();
    session.Window().WaitForEvents(20);
  }
}

}  // namespace abi_support
