/*
 * Implements the window probe with Win32 calls: the queries read window relations directly, and
 * WindowSystemReachable is always true. Every input and close request is a posted message, so it
 * only queues and takes effect once the window's thread pumps its messages. A test must let that
 * thread run before it checks the result.
 */
#include "tests/abi/WindowProbe.h"
// Last: windows.h and its macros.
#include <windows.h>

namespace probe {

bool WindowSystemReachable() { return true; }

std::vector<void*> ChildWindows(void* parent) {
  std::vector<void*> handles;
  HWND child = GetWindow(static_cast<HWND>(parent), GW_CHILD);
  if (!child) return handles;
  // GW_CHILD gives the top of the z-order; walk to the bottom, then up.
  for (HWND last = GetWindow(child, GW_HWNDLAST); last; last = GetWindow(last, GW_HWNDPREV)) {
    handles.push_back(last);
  }
  return handles;
}

namespace {

// Returning TRUE keeps the enumeration going over every top-level window, and only this process's
// visible ones are kept.
BOOL CALLBACK CollectShown(HWND hwnd, LPARAM list) {
  DWORD process = 0;
  GetWindowThreadProcessId(hwnd, &process);
  if (process == GetCurrentProcessId() && IsWindowVisible(hwnd)) {
    reinterpret_cast<std::vector<void*>*>(list)->push_back(hwnd);
  }
  return TRUE;
}

}  // namespace

std::vector<void*> ShownTopLevelWindows() {
  std::vector<void*> handles;
  EnumWindows(CollectShown, reinterpret_cast<LPARAM>(&handles));
  return handles;
}

bool ClientSize(void* window, int* width, int* height) {
  RECT r;
  // For a destroyed handle GetClientRect fails, and width and height are left untouched.
  if (!GetClientRect(static_cast<HWND>(window), &r)) return false;
  *width = r.right - r.left;
  *height = r.bottom - r.top;
  return true;
}

void ClickLeft(void* window, int x, int y) {
  PressLeft(window, x, y);
  ReleaseLeft(window, x, y);
}

void PressLeft(void* window, int x, int y) {
  const HWND hwnd = static_cast<HWND>(window);
  // MAKELPARAM puts x in the low word and y in the high word, both client-relative.
  const LPARAM at = MAKELPARAM(x, y);
  PostMessageW(hwnd, WM_MOUSEMOVE, 0, at);
  PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
}

void ReleaseLeft(void* window, int x, int y) {
  PostMessageW(static_cast<HWND>(window), WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

void MoveMouse(void* window, int x, int y, bool leftHeld) {
  PostMessageW(static_cast<HWND>(window), WM_MOUSEMOVE, leftHeld ? MK_LBUTTON : 0, MAKELPARAM(x, y));
}

void TakeMouseAway(void* window) {
  // An lParam of 0 names no window as the new capture owner.
  PostMessageW(static_cast<HWND>(window), WM_CAPTURECHANGED, 0, 0);
}

void RequestClose(void* window) { PostMessageW(static_cast<HWND>(window), WM_CLOSE, 0, 0); }

}  // namespace probe
