// The X11 back end's display connections, bad host windows and the clipboard between
// clients. Skipped without a display.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "platform/gui/HostWindow.h"
#include "platform/gui/x11/X11Backend.h"

namespace gui {
namespace {

// Windows opened straight through the back end, without forms.
class Sink final : public WindowEvents {
 public:
  void OnMouse(const MouseInput&) override {}
  void OnKey(const KeyInput&) override {}
  void OnChar(char32_t) override {}
  void OnCloseRequest() override {}
  void OnExpose(const Rect&) override {}
  void OnResized(int, int) override {}
  void OnDeactivate() override {}
};

class X11ConnectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host_ = HostWindow::Create("Modara connection test", 300, 200);
    if (!host_) GTEST_SKIP() << "no X display";
  }
  NativeWindow* Open(X11Backend& backend, WindowKind kind, NativeWindow* owner = nullptr) {
    WindowDesc desc;
    desc.kind = kind;
    desc.hostParent = kind == WindowKind::Child ? host_->Handle() : nullptr;
    desc.owner = owner;
    desc.bounds = Rect::XYWH(10, 10, 100, 80);
    return backend.CreateWindow(desc, sink_);
  }
  std::unique_ptr<HostWindow> host_;
  Sink sink_;
};

TEST_F(X11ConnectionTest, EachEditorHasItsOwnConnectionSharedWithItsPopupsAndDialogs) {
  X11Backend backend;
  NativeWindow* first = Open(backend, WindowKind::Child);
  NativeWindow* second = Open(backend, WindowKind::Child);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(backend.ConnectionCount(), 2u);
  NativeWindow* menu = Open(backend, WindowKind::Popup, first);
  NativeWindow* dialog = Open(backend, WindowKind::Dialog, second);
  ASSERT_TRUE(menu && dialog);
  EXPECT_EQ(backend.ConnectionCount(), 2u);
  EXPECT_EQ(host_->ChildWindowCount(), 2);

  // The editor may go before its menu; the connection stays until its last window goes.
  backend.DestroyWindow(first);
  EXPECT_EQ(backend.ConnectionCount(), 2u);
  backend.DestroyWindow(menu);
  EXPECT_EQ(backend.ConnectionCount(), 1u);
  backend.DestroyWindow(dialog);
  backend.DestroyWindow(second);
  EXPECT_EQ(backend.ConnectionCount(), 0u);
  EXPECT_EQ(host_->ChildWindowCount(), 0);
}

TEST_F(X11ConnectionTest, AHostWindowThatIsGoneGivesNoWindowAndNoCrash) {
  X11Backend backend;
  WindowDesc desc;
  desc.kind = WindowKind::Child;
  desc.hostParent = reinterpret_cast<void*>(std::uintptr_t(0x1FFFFFF));  // no such window
  desc.bounds = Rect::XYWH(0, 0, 50, 50);
  EXPECT_EQ(backend.CreateWindow(desc, sink_), nullptr);
  EXPECT_EQ(backend.ConnectionCount(), 0u);
  // The back end still works afterwards.
  NativeWindow* w = Open(backend, WindowKind::Child);
  ASSERT_NE(w, nullptr);
  backend.ProcessEvents();
  backend.DestroyWindow(w);
}

TEST_F(X11ConnectionTest, CopiedTextStaysWithinTheProcessAndReachesOtherClients) {
  X11Backend owner;
  NativeWindow* ownerWindow = Open(owner, WindowKind::Child);
  ASSERT_NE(ownerWindow, nullptr);
  const std::string text = "Dorian \xE2\x99\xAF 4";  // with a sharp sign
  owner.SetClipboardText(text);
  EXPECT_EQ(owner.ClipboardText(), text);

  // Another client (a second back end with its own connections) reads it through the X
  // selection; the owner answers from its own pump, as it would in another process.
  std::atomic<bool> done{false};
  std::thread pump([&] {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!done && std::chrono::steady_clock::now() < end) {
      owner.ProcessEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });
  std::string received;
  {
    X11Backend reader;
    NativeWindow* readerWindow = Open(reader, WindowKind::Child);
    if (readerWindow) {
      received = reader.ClipboardText();
      reader.DestroyWindow(readerWindow);
    }
  }
  done = true;
  pump.join();
  EXPECT_EQ(received, text);
  owner.DestroyWindow(ownerWindow);
}

}  // namespace
}  // namespace gui
