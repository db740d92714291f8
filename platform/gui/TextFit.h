// Text cut to a width with an ellipsis, for captions that may be of any length.
#pragma once

#include <string>
#include <string_view>

#include "platform/gui/Font.h"

namespace gui {

// `text` when it is at most `maxWidth` pixels wide; otherwise its longest start, cut between
// characters, that fits with "…" after it. Measures only a bounded start of a long text.
std::string FitText(const Font& font, std::string_view text, int maxWidth);

}  // namespace gui
