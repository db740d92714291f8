// UTF-16 as Windows speaks it, to and from our UTF-8 and code points. No system headers.
#pragma once

#include "platform/text/Utf16.h"

namespace gui {

using text::Utf16CharJoiner;
using text::Utf16ToUtf8;
using text::Utf8ToUtf16;

}  // namespace gui
