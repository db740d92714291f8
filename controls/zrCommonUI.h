// The user-interface routines of the common unit: colour shading, text measuring and the
// mouse state. They run on the user-interface thread only.
#pragma once

#include <functional>
#include <string>

#include "platform/gui/Colors.h"
#include "platform/gui/Font.h"
#include "platform/gui/Input.h"

namespace gui {
class Control;
}

using TColor = gui::Color;

// Called before a button's mouse-down; set cont false to keep the press from the control.
using TZrpBeforeMouseDownEvent = std::function<void(gui::Control& sender, gui::MouseButton button,
                                                    gui::ShiftState shift, int x, int y, bool& cont)>;

// Each channel c becomes c - round(c * percent / 100); halves round away from zero.
TColor DarkenColor(TColor color, int percent);
// Each channel c becomes c + round((255 - c) * percent / 100).
TColor LightenColor(TColor color, int percent);

// Size of text drawn in font: line breaks start new lines, no wrapping, "&" drawn as is.
int GetTextWidth(const gui::Font& font, const std::string& text);
// An empty text measures "jt", so that the height covers ascent and descent.
int GetTextHeight(const gui::Font& font, const std::string& text);

// Drops every mouse message still waiting for the user-interface thread: a back end that
// queues mouse input implements gui::MouseMessageQueue.
void FlushMouseMessages();
// The button state the back end has delivered (false without a back end).
bool IsLeftButtonDown();
bool IsRightButtonDown();
