// Asking the user for one text or one number. Both routines return at once and deliver
// the answer to `done` after the dialog has closed; closing `parent` closes the dialog
// without running `done`.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "platform/gui/Form.h"

// Shows the text prompt centred over `parent`. `done` gets true and the text exactly as
// typed when the user confirms with OK, else false and `value` unchanged. With
// `allowEmpty` false, OK can be pressed only while the text holds more than blanks.
void InputTextDlg(gui::Form* parent, const std::string& caption, const std::string& prompt, const std::string& value,
                  std::size_t maxLength, bool allowEmpty,
                  std::function<void(bool accepted, const std::string& value)> done);

// Shows the number prompt centred over `parent`. A number outside [min, max] (when they
// differ) brings the prompt back after 250 ms with the typed text still in it. `done` gets
// true and the number on OK within range; false on Cancel, with the last rejected number
// if there was one, else `value`.
void InputNumberDlg(gui::Form* parent, const std::string& caption, const std::string& prompt, double value,
                    int decimals, double min, double max, std::function<void(bool accepted, double value)> done);
