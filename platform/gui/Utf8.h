// UTF-8 helpers: text is stored as UTF-8 and every edit moves by whole characters.
#pragma once

#include "platform/text/Utf8.h"

namespace gui {

using text::Utf8Append;
using text::Utf8Decode;
using text::Utf8Encode;
using text::Utf8Length;
using text::Utf8NextBoundary;
using text::Utf8Prefix;
using text::Utf8PrevBoundary;

}  // namespace gui
