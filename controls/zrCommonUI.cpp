/*
 * Forwards colour shading and text measuring to the gui layer and answers mouse questions from the
 * current back end, which may be absent.
 */
#include "controls/zrCommonUI.h"

#include "platform/gui/Backend.h"
#include "platform/gui/Canvas.h"

TColor DarkenColor(TColor color, int percent) { return gui::DarkenColor(color, percent); }

TColor LightenColor(TColor color, int percent) { return gui::LightenColor(color, percent); }

int GetTextWidth(const gui::Font& font, const std::string& text) { return gui::MeasureText(font, text).width; }

int GetTextHeight(const gui::Font& font, const std::string& text) {
  return gui::MeasureText(font, text.empty() ? std::string("jt") : text).height;
}

void FlushMouseMessages() {
  // Only a back end that implements gui::MouseMessageQueue can drop pending input; with any other
  // back end, or none, nothing happens.
  if (auto* queue = dynamic_cast<gui::MouseMessageQueue*>(gui::GetBackend())) queue->DiscardPendingMouseInput();
}

namespace {
bool ButtonDown(gui::ShiftState bit) {
  gui::Backend* backend = gui::GetBackend();
  return backend && (backend->MouseButtons() & bit) != 0;
}
}  // namespace

bool IsLeftButtonDown() { return ButtonDown(gui::ssLeft); }

bool IsRightButtonDown() { return ButtonDown(gui::ssRight); }
