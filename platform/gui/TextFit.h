// Fitting one line of text into a width: what does not fit is cut at a character boundary
// and ends in an ellipsis.
#pragma once

#include <string>
#include <string_view>

#include "platform/gui/Font.h"

namespace gui {

// The text itself when it fits in maxWidth pixels; otherwise its longest start that, with
// trailing blanks dropped and "…" (U+2026) added, fits. Never cut inside a UTF-8 character.
// Just "…" when not even one character fits.
std::string EllipsizeText(const Font& font, std::string_view text, int maxWidth);

}  // namespace gui
