// Looks at and touches windows from outside, the way a person or a screen reader would:
// which windows are inside a window, which top-level windows are shown, a left click. For
// host tests, whose plug-ins' windows are no objects of theirs. Handles are X11 Window ids
// cast to pointers, or HWNDs.
#pragma once

#include <vector>

namespace probe {

// Whether windows can be opened at all (an X display is reachable; always on Windows).
bool WindowSystemReachable();

// The windows directly inside `parent`, bottom to top.
std::vector<void*> ChildWindows(void* parent);

// Top-level windows that are shown: on Windows those of this process; on X11 every viewable
// one of the display (a private display holds only the test's).
std::vector<void*> ShownTopLevelWindows();

// The size of a window's client area; false when the window is gone.
bool ClientSize(void* window, int* width, int* height);

// A left press and release at a client point of the window, as synthetic input.
void ClickLeft(void* window, int x, int y);
// The two halves of a click, for a test that looks at what happens while the button is held.
void PressLeft(void* window, int x, int y);
void ReleaseLeft(void* window, int x, int y);
// The mouse moving to a client point of the window, with the left button held or none.
void MoveMouse(void* window, int x, int y, bool leftHeld);
// Another window takes the mouse while the button is held: on X11 another client's pointer
// grab (a LeaveNotify of mode NotifyGrab), on Windows WM_CAPTURECHANGED.
void TakeMouseAway(void* window);

// Asks a top-level window to close, as its close box does.
void RequestClose(void* window);

}  // namespace probe
