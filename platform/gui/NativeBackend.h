// The back end of the system the build is for: X11 on Linux, Win32 on Windows.
#pragma once

#include <memory>

#include "platform/gui/Backend.h"

namespace gui {

// Never null. Windows opened without a reachable window system fail (CreateWindow gives null).
std::unique_ptr<Backend> CreateNativeBackend();

// For programs that run a loop of their own (the gallery, tests; never a plug-in): waits at
// most maxMs for input to any window of ours or for the next wake-up the toolkit asked for.
// On Windows it also dispatches the thread's messages.
void WaitForNativeEvents(Backend& backend, int maxMs);

}  // namespace gui
