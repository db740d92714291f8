// An editor form for the dialogs to sit over, and a session with it shown.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/gui/Form.h"
#include "platform/gui/headless/HeadlessSession.h"
#include "support/TempDataDir.h"

namespace dialogs_test {

struct HostEditor : gui::Form {
  HostEditor(void* host, int width, int height) : gui::Form(gui::FormKind::Editor) {
    SetHostParent(host);
    SetBounds(0, 0, width, height);
  }
};

class DialogTest : public ::testing::Test {
 protected:
  DialogTest() { editor = MakeEditor(600, 400); }
  ~DialogTest() override {
    editor.reset();
    ui.Pump();
  }

  std::unique_ptr<HostEditor> MakeEditor(int width, int height) {
    auto e = std::make_unique<HostEditor>(ui.HostWindow(), width, height);
    e->Show();
    return e;
  }

  testing_support::TempDataDir data;
  gui::HeadlessSession ui;
  std::unique_ptr<HostEditor> editor;
};

}  // namespace dialogs_test
