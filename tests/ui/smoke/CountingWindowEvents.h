// Events of windows that tests open straight through a back end, without forms: nothing is
// handled, close requests and capture losses are counted.
#pragma once

#include "platform/gui/Backend.h"

namespace gui {

class CountingWindowEvents final : public WindowEvents {
 public:
  void OnMouse(const MouseInput&) override {}
  void OnKey(const KeyInput&) override {}
  void OnChar(char32_t) override {}
  void OnCloseRequest() override { ++closeRequests; }
  void OnExpose(const Rect&) override {}
  void OnResized(int, int) override {}
  void OnDeactivate() override {}
  void OnCaptureLost() override { ++captureLosses; }
  int closeRequests = 0;
  int captureLosses = 0;
};

}  // namespace gui
