/*
 * Opens a plug-in editor in a host window sized from the plug-in's editor rectangle, and keeps the
 * window's size in step with the plug-in on each idle. Open sets open_ and seeds lastRect_ from
 * the answer given before opening. Once open_ is false, Idle and Close no longer call into the
 * plug-in.
 */
#include "tools/host/EditorSession.h"

namespace host {

std::optional<WindowSize> SizeOfRect(const vst::ERect& rect) {
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  // A zero or negative extent, for example right equal to left, gives no size.
  if (width <= 0 || height <= 0) return std::nullopt;
  return WindowSize{width, height};
}

namespace {

std::optional<WindowSize> EditorSize(Plugin& plugin) {
  const std::optional<vst::ERect> rect = plugin.EditorRect();
  return rect ? SizeOfRect(*rect) : std::nullopt;
}

}  // namespace

std::unique_ptr<EditorSession> EditorSession::Open(Plugin& plugin, const std::string& title,
                                                   std::string* error) {
  const std::optional<WindowSize> before = EditorSize(plugin);
  std::unique_ptr<EditorWindow> window =
      EditorWindow::Create(title, before.value_or(kDefaultEditorSize), error);
  if (!window) return nullptr;
  std::unique_ptr<EditorSession> session(new EditorSession(plugin, std::move(window)));
  // The queued window events are handled first, so sizeAtOpen_ is read after them.
  session->window_->ProcessEvents();
  session->sizeAtOpen_ = session->window_->ClientSize();
  if (!plugin.OpenEditor(session->window_->Handle())) {
    if (error) *error = "the plug-in did not open its editor";
    // The session is destroyed on return with open_ still false, so the destructor's Close does
    // not call CloseEditor.
    return nullptr;
  }
  session->open_ = true;
  // With the answer from before opening as the seed, an unchanged answer after opening leaves the
  // window alone, and only a different one resizes it.
  session->lastRect_ = before;
  session->FollowEditorSize();
  return session;
}

EditorSession::EditorSession(Plugin& plugin, std::unique_ptr<EditorWindow> window)
    : plugin_(plugin), window_(std::move(window)) {}

EditorSession::~EditorSession() { Close(); }

void EditorSession::Idle() {
  window_->ProcessEvents();
  if (!open_) return;
  plugin_.IdleEditor();
  FollowEditorSize();
}

void EditorSession::Close() {
  if (!open_) return;
  plugin_.CloseEditor();
  open_ = false;
  window_->ProcessEvents();
}

void EditorSession::FollowEditorSize() {
  // An explicit size request from the plug-in is applied first. The editor rectangle can then
  // override it when its answer changed.
  if (const std::optional<SizeRequest> request = plugin_.TakeSizeRequest()) {
    window_->SetClientSize({request->width, request->height});
  }
  // A new answer is the plug-in's word; the same answer again changes nothing, so that
  // whoever else sized the window is not undone at every idle.
  const std::optional<WindowSize> now = EditorSize(plugin_);
  if (now && now != lastRect_) window_->SetClientSize(*now);
  if (now) lastRect_ = now;
}

}  // namespace host
