// A plug-in's editor open in a host window, driven the way a host drives it from its
// user-interface thread: open, idle, follow the editor's size, close.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "tools/host/EditorWindow.h"
#include "tools/host/Plugin.h"

namespace host {

// The host window's client size while the plug-in has not told its editor's.
constexpr WindowSize kDefaultEditorSize{400, 300};

// The size an editor rectangle gives; nothing when it is empty.
std::optional<WindowSize> SizeOfRect(const vst::ERect& rect);

class EditorSession {
 public:
  // Asks the plug-in for its editor's size, opens a host window of that size titled `title`
  // (kDefaultEditorSize when the plug-in tells none yet), opens the editor in it with
  // effEditOpen and takes the size the plug-in tells once it is open. Nothing, with the
  // reason in *error, when there is no window system or the plug-in refuses.
  static std::unique_ptr<EditorSession> Open(Plugin& plugin, const std::string& title,
                                             std::string* error);
  // Closes the editor if it is still open, then the host window.
  ~EditorSession();
  EditorSession(const EditorSession&) = delete;
  EditorSession& operator=(const EditorSession&) = delete;

  // One turn of the user-interface thread: the host window's events, effEditIdle, and the
  // window following a size the plug-in asked for (audioMasterSizeWindow) or a new answer
  // to effEditGetRect.
  void Idle();
  // effEditClose. The host window stays until the session ends.
  void Close();
  bool IsOpen() const { return open_; }
  // The user asked the host window to close.
  bool CloseRequested() const { return window_->CloseRequested(); }

  EditorWindow& Window() { return *window_; }
  // The client size the window had when effEditOpen was called.
  WindowSize SizeAtOpen() const { return sizeAtOpen_; }

 private:
  EditorSession(Plugin& plugin, std::unique_ptr<EditorWindow> window);
  void FollowEditorSize();

  Plugin& plugin_;
  std::unique_ptr<EditorWindow> window_;
  std::optional<WindowSize> lastRect_;
  WindowSize sizeAtOpen_;
  bool open_ = false;
};

}  // namespace host
