// A plug-in created the way the entry point creates it, with its real editor window on the
// headless back end, driven through its effect record like a host and clicked like a person.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "core/zrPlugin.h"
#include "editor/zrEditor.h"
#include "frame/zrEditorWindow.h"
#include "frame/zrMessageDlg.h"
#include "frame/zrPresetsForm.h"
#include "platform/gui/MenuWindow.h"
#include "platform/gui/headless/HeadlessSession.h"
#include "support/PluginHarness.h"
#include "support/TempDataDir.h"

namespace editor_test {

using testing_support::PluginHarness;

inline TVSTPlugin* CreatePluginWithEditor(PluginHarness& host) {
  auto* plugin = new TVSTPlugin(PluginEditorLibrary());
  EXPECT_TRUE(plugin->Create());
  PluginHarness::ExpectConnection(&host);
  EXPECT_TRUE(plugin->ConnectHost(&PluginHarness::Callback));
  host.Attach(plugin->Effect());
  return plugin;
}

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class EditorFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    plugin = CreatePluginWithEditor(host);
    ASSERT_TRUE(Open());
  }
  void TearDown() override { host.Dispatch(vst::effClose); }

  bool Open() { return host.Dispatch(vst::effEditOpen, 0, 0, ui.HostWindow()) == 1; }
  void Close() { host.Dispatch(vst::effEditClose); }
  void Idle() { host.Dispatch(vst::effEditIdle); }

  TfrmEditor& Editor() {
    auto* window = dynamic_cast<TEditorWindow*>(plugin->Editor());
    EXPECT_NE(window, nullptr);
    return static_cast<TfrmEditor&>(window->Form());
  }

  // Opens the main menu with the menu button, as a person does.
  gui::MenuWindow* OpenMainMenu() {
    ui.Click(*Editor().btnMenu);
    return ui.OpenMenu();
  }
  // Chooses an item of the main menu; submenu items by their path ("Skin", "Luna").
  void Choose(std::initializer_list<const char*> path) {
    ASSERT_NE(OpenMainMenu(), nullptr);
    for (const char* caption : path) ASSERT_TRUE(ui.ChooseMenuItem(caption)) << caption;
  }
  // The captions of the items the open menu shows.
  std::vector<std::string> ShownItems() {
    std::vector<std::string> captions;
    gui::MenuWindow* menu = ui.OpenMenu();
    if (!menu) return captions;
    for (const auto& item : menu->Level().Items())
      if (!menu->ItemRect(item.get()).Empty()) captions.push_back(item->separator ? "-" : item->caption);
    return captions;
  }

  TfrmMessageDlg* Message() { return dynamic_cast<TfrmMessageDlg*>(ui.TopModal()); }
  TfrmPresets* Browser() { return dynamic_cast<TfrmPresets*>(ui.TopModal()); }
  // Answers the open message with the button of that caption.
  void Answer(const std::string& caption) {
    TfrmMessageDlg* dlg = Message();
    ASSERT_NE(dlg, nullptr);
    gui::Control* button = dlg->FindByCaption(caption);
    ASSERT_NE(button, nullptr) << caption;
    ui.Click(*button);
  }

  std::string PresetPath(const std::string& name) { return plugin->PresetFolder + name + kPresetExtension; }
  // Writes the current state as a preset file of that name without touching the current name.
  void SavePresetAs(const std::string& name) {
    const std::string current = plugin->PresetName;
    ASSERT_TRUE(plugin->SavePresetFile(name, nullptr));
    plugin->SetPresetName(current);
  }

  testing_support::TempDataDir data;
  gui::HeadlessSession ui;
  PluginHarness host;
  TVSTPlugin* plugin = nullptr;
};

}  // namespace editor_test
