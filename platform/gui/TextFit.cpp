#include "platform/gui/TextFit.h"

#include <vector>

#include "platform/gui/Canvas.h"
#include "platform/gui/Utf8.h"

namespace gui {

namespace {
constexpr char kEllipsis[] = "\xE2\x80\xA6";

std::string WithEllipsis(std::string_view text, std::size_t bytes) {
  std::string_view start = text.substr(0, bytes);
  while (!start.empty() && (start.back() == ' ' || start.back() == '\t')) start.remove_suffix(1);
  return std::string(start) + kEllipsis;
}
}  // namespace

std::string EllipsizeText(const Font& font, std::string_view text, int maxWidth) {
  if (MeasureText(font, text).width <= maxWidth) return std::string(text);
  // Character boundaries, so a cut never splits a character; the widths grow with them.
  std::vector<std::size_t> ends;
  for (std::size_t pos = 0; pos < text.size();) {
    pos = Utf8NextBoundary(text, pos);
    ends.push_back(pos);
  }
  // How many characters are kept: `low` fits, more than `high` do not.
  std::size_t low = 0, high = ends.size();
  while (low < high) {
    const std::size_t mid = (low + high + 1) / 2;
    if (MeasureText(font, WithEllipsis(text, ends[mid - 1])).width <= maxWidth)
      low = mid;
    else
      high = mid - 1;
  }
  return WithEllipsis(text, low == 0 ? 0 : ends[low - 1]);
}

}  // namespace gui
