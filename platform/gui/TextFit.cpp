#include "platform/gui/TextFit.h"

#include <algorithm>
#include <vector>

#include "platform/gui/Canvas.h"
#include "platform/gui/Utf8.h"

namespace gui {

namespace {
constexpr std::string_view kEllipsis = "\xE2\x80\xA6";
// No font draws a character narrower than a quarter pixel but marks and spaces of no width;
// a text with more characters than this per pixel of room is cut without measuring it all.
constexpr std::size_t kCharsPerPixel = 4;

std::string WithEllipsis(std::string_view text, std::size_t bytes) {
  std::string_view start = text.substr(0, bytes);
  while (!start.empty() && (start.back() == ' ' || start.back() == '\t')) start.remove_suffix(1);
  std::string result(start);
  result += kEllipsis;
  return result;
}
}  // namespace

std::string FitText(const Font& font, std::string_view text, int maxWidth) {
  const std::size_t limit = std::size_t(std::max(maxWidth, 0)) * kCharsPerPixel + 1;
  const std::string_view start = Utf8Prefix(text, limit);
  if (start.size() == text.size() && MeasureText(font, text).width <= maxWidth) return std::string(text);
  // The longest start that fits with the ellipsis: widths grow with the start, so halve
  // over the character boundaries.
  std::vector<std::size_t> ends{0};
  for (std::size_t pos = 0; pos < start.size();) ends.push_back(pos = Utf8NextBoundary(start, pos));
  std::size_t low = 0, high = ends.size() - 1;  // ends[low] fits; nothing past ends[high] does
  while (low < high) {
    const std::size_t mid = low + (high - low + 1) / 2;
    if (MeasureText(font, WithEllipsis(start, ends[mid])).width <= maxWidth)
      low = mid;
    else
      high = mid - 1;
  }
  return WithEllipsis(start, ends[low]);
}

}  // namespace gui
