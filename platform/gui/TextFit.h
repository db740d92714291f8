// One line of text cut to a width with an ellipsis, for captions and names of any length.
#pragma once

#include <string>
#include <string_view>

#include "platform/gui/Font.h"

namespace gui {

// `text` when it is at most `maxWidth` pixels wide; otherwise its longest start that, cut
// between characters, with trailing blanks dropped and "…" (U+2026) after it, fits. Just "…"
// when not even one character fits. Measures only a bounded start of a long text.
std::string FitText(const Font& font, std::string_view text, int maxWidth);

}  // namespace gui
