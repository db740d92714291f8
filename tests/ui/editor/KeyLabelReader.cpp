#include "KeyLabelReader.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "core/zrMidiCommon.h"
#include "platform/gui/Canvas.h"

namespace editor_test {
namespace {

struct Ink {
  gui::Rect box;  // empty when the area holds nothing but background
  gui::Image pixels;
};

// The pixels of area that differ from the background, cut to their bounding box.
Ink FindInk(const gui::Image& image, const gui::Rect& area, std::uint32_t background) {
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      if (image.RawAt(x, y) == background) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (left == INT_MAX) return {};
  const gui::Rect box{left, top, right + 1, bottom + 1};
  return {box, image.Crop(box)};
}

bool SamePixels(const gui::Image& a, const gui::Image& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  return std::memcmp(a.Data(), b.Data(), sizeof(std::uint32_t) * a.Width() * a.Height()) == 0;
}

// Where a label can be: a white key below the black keys, a black key inside the frame it
// gets when it is down.
gui::Rect LabelArea(const TzrGuiMidiKeys& keys, const TGuiSingleKey& key) {
  if (key.Has(TGuiSingleKey::kBlack)) return {key.Left + 1, key.Top, key.Right, key.Bottom};
  int blackBottom = key.Top;
  for (int k = keys.FirstKey(); k <= keys.LastKey(); ++k)
    if (keys.Key(k).Has(TGuiSingleKey::kBlack)) blackBottom = std::max(blackBottom, keys.Key(k).Bottom);
  // The last row is the keyboard's frame.
  return {key.Left, blackBottom + 1, key.Right + 1, key.Bottom};
}

}  // namespace

KeyLabel ReadKeyLabel(const gui::Image& window, const TzrGuiMidiKeys& keys, int key) {
  const TGuiSingleKey& k = keys.Key(key);
  const gui::Point at = keys.FormPos();
  const gui::Rect area = LabelArea(keys, k).Offset(at.x, at.y);
  const std::uint32_t background = window.RawAt(area.left + 1, area.top + 1);
  const Ink ink = FindInk(window, area, background);
  if (ink.box.Empty()) return {};

  constexpr int kMargin = 4;
  const gui::Color fill = gui::Unpremultiply(background);
  for (int pc = 0; pc < 12; ++pc) {
    const std::string name = NoteName(pc);
    const gui::Size size = gui::MeasureText(kKeyLabelFont, name);
    gui::Image reference(size.width + 2 * kMargin, size.height + 2 * kMargin, fill);
    gui::Canvas canvas(reference);
    canvas.DrawText(kKeyLabelFont, keys.KeyTextColor(k), kMargin, kMargin, name);
    const Ink expected =
        FindInk(reference, {0, 0, reference.Width(), reference.Height()}, reference.RawAt(0, 0));
    if (!SamePixels(expected.pixels, ink.pixels)) continue;
    return {name, {ink.box.left - (expected.box.left - kMargin) - at.x, ink.box.top - (expected.box.top - kMargin) - at.y}};
  }
  return {"?", {}};
}

}  // namespace editor_test
