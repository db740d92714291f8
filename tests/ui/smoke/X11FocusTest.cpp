// The keyboard focus of dialogs on X11, read back as any client sees it (XGetInputFocus):
// a dialog takes it when it opens and gives it back to the window that had it when it closes,
// if that window is still viewable and the user has not gone elsewhere meanwhile. Skipped
// without a display.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "platform/gui/HostWindow.h"
#include "platform/gui/x11/X11Backend.h"
#include "tests/ui/smoke/CountingWindowEvents.h"

#include <X11/Xlib.h>

namespace gui {
namespace {

using Sink = CountingWindowEvents;

enum class Meanwhile {
  Nothing,
  EditorHidden,     // the host hides the editor while the dialog is open
  EditorGone,       // the host closes the editor's window
  FocusMovedAway,   // the user clicks into the host's own window
};

enum class Expect { Editor, NotEditor, Host };

struct FocusCase {
  const char* what;
  Meanwhile meanwhile;
  bool closeByHiding;  // hidden first (a form that closes), or destroyed at once
  Expect after;
};

std::ostream& operator<<(std::ostream& os, const FocusCase& c) { return os << c.what; }

class X11FocusTest : public ::testing::TestWithParam<FocusCase> {
 protected:
  void SetUp() override {
    host_ = HostWindow::Create("Modara focus test", 300, 200);
    if (!host_) GTEST_SKIP() << "no X display";
    observer_ = XOpenDisplay(nullptr);
    ASSERT_NE(observer_, nullptr);
  }
  void TearDown() override {
    if (observer_) XCloseDisplay(observer_);
  }
  NativeWindow* Open(WindowKind kind, NativeWindow* owner) {
    WindowDesc desc;
    desc.kind = kind;
    desc.hostParent = kind == WindowKind::Child ? host_->Handle() : nullptr;
    desc.owner = owner;
    desc.bounds = Rect::XYWH(10, 10, 120, 80);
    return backend_.CreateWindow(desc, sink_);
  }
  Window Focus() {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(observer_, &focus, &revert);
    return focus;
  }
  void Pump() {
    for (int i = 0; i < 5; ++i) {
      XSync(observer_, False);
      backend_.ProcessEvents();
      host_->ProcessEvents();
    }
  }

  std::unique_ptr<HostWindow> host_;
  Display* observer_ = nullptr;
  X11Backend backend_;
  Sink sink_;
};

TEST_P(X11FocusTest, ADialogTakesTheKeyboardAndGivesItBack) {
  const FocusCase& c = GetParam();
  NativeWindow* editor = Open(WindowKind::Child, nullptr);
  ASSERT_NE(editor, nullptr);
  backend_.ShowWindow(editor, true);
  Pump();
  const Window editorId = X11Backend::WindowId(editor);
  const Window hostId = Window(reinterpret_cast<std::uintptr_t>(host_->Handle()));
  XSetInputFocus(observer_, editorId, RevertToParent, CurrentTime);
  Pump();
  ASSERT_EQ(Focus(), editorId);

  NativeWindow* dialog = Open(WindowKind::Dialog, editor);
  ASSERT_NE(dialog, nullptr);
  backend_.ShowWindow(dialog, true);
  Pump();
  EXPECT_EQ(Focus(), X11Backend::WindowId(dialog)) << c.what;

  switch (c.meanwhile) {
    case Meanwhile::Nothing: break;
    case Meanwhile::EditorHidden: backend_.ShowWindow(editor, false); break;
    case Meanwhile::EditorGone:
      backend_.DestroyWindow(editor);
      editor = nullptr;
      break;
    case Meanwhile::FocusMovedAway: XSetInputFocus(observer_, hostId, RevertToParent, CurrentTime); break;
  }
  Pump();

  if (c.closeByHiding) backend_.ShowWindow(dialog, false);
  backend_.DestroyWindow(dialog);
  Pump();
  switch (c.after) {
    case Expect::Editor: EXPECT_EQ(Focus(), editorId) << c.what; break;
    case Expect::NotEditor: EXPECT_NE(Focus(), editorId) << c.what; break;
    case Expect::Host: EXPECT_EQ(Focus(), hostId) << c.what; break;
  }
  if (editor) backend_.DestroyWindow(editor);
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, X11FocusTest,
    ::testing::Values(
        FocusCase{"closed: back to the editor", Meanwhile::Nothing, false, Expect::Editor},
        FocusCase{"hidden, then freed: back to the editor", Meanwhile::Nothing, true, Expect::Editor},
        FocusCase{"the editor was hidden meanwhile: not given to it", Meanwhile::EditorHidden, false,
                  Expect::NotEditor},
        FocusCase{"the editor is gone: not given to it", Meanwhile::EditorGone, false, Expect::NotEditor},
        FocusCase{"the user went to the host's window: it stays there", Meanwhile::FocusMovedAway, false,
                  Expect::Host}));

}  // namespace
}  // namespace gui
