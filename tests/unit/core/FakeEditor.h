// An editor stand-in that records what the module asks of it and keeps its highlights the
// way the real window does: by draining the module's marks at UpdateHighlights.
//
// A test can hand it one action to run inside the next UpdateDisplay, UpdateHighlights or
// ShowInfo, after the call's own work: there it plays the processing thread's part (a block
// fed through the effect) at exactly that moment of an idle.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/EditorInterface.h"
#include "core/zrPlugin.h"

namespace testing_support {

struct EditorLog {
  int updateDisplay = 0;
  int presetNameChanged = 0;
  int updateHighlights = 0;
  int focusUnderMouse = 0;
  int pumps = 0;
  std::vector<std::string> infos;
  std::set<int> highlighted;
  bool alive = false;
  // Each runs once, at the next such call, and is then gone.
  std::function<void()> duringNextUpdateDisplay;
  std::function<void()> duringNextUpdateHighlights;
  std::function<void()> duringNextShowInfo;
};

class FakeEditor : public IPluginEditor {
 public:
  FakeEditor(TVSTPlugin& module, EditorLog& log) : module_(module), log_(log) { log_.alive = true; }
  ~FakeEditor() override { log_.alive = false; }

  void UpdateDisplay() override {
    ++log_.updateDisplay;
    RunOnce(log_.duringNextUpdateDisplay);
  }
  void PresetNameChanged() override { ++log_.presetNameChanged; }
  void ShowInfo(const std::string& text) override {
    log_.infos.push_back(text);
    RunOnce(log_.duringNextShowInfo);
  }
  void UpdateHighlights() override {
    ++log_.updateHighlights;
    THighlightMark mark;
    while (module_.PopHighlightMark(mark)) {
      if (mark.On) log_.highlighted.insert(mark.Note);
      else log_.highlighted.erase(mark.Note);
    }
    RunOnce(log_.duringNextUpdateHighlights);
  }
  void FocusControlUnderMouse() override { ++log_.focusUnderMouse; }
  void GetSize(int& width, int& height) const override {
    width = 662;
    height = 256;
  }
  void Pump() override { ++log_.pumps; }

 private:
  // Taken out first, so the action may itself hand over the next one.
  static void RunOnce(std::function<void()>& slot) {
    std::function<void()> action = std::move(slot);
    slot = nullptr;
    if (action) action();
  }

  TVSTPlugin& module_;
  EditorLog& log_;
};

// Makes the module open FakeEditors that write into `log`.
inline void UseFakeEditor(TVSTPlugin& module, EditorLog& log) {
  module.EditorFormClass = [&log](TVSTPluginBase& base, void*) {
    return std::make_unique<FakeEditor>(static_cast<TVSTPlugin&>(base), log);
  };
}

}  // namespace testing_support
