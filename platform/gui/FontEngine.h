// TrueType faces, glyph rasterising and the glyph cache behind Canvas::DrawText.
//
// Glyphs sit at fractional pen positions: each is rasterised for the quarter pixel its origin
// falls on, and the pen moves by the font's unrounded advances and kerning. Measuring walks
// the same positions (LayOutLine), so a measured width is where drawing ends.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/gui/Font.h"
#include "platform/gui/Utf8.h"

namespace gui {

// Glyph origins are placed to 1/kSubpixelSteps of a pixel.
constexpr int kSubpixelSteps = 4;

struct GlyphMetrics {
  float advance = 0;
  // The glyph's index in the font's own face, for kerning; -1 when it comes from the
  // fallback face (kerning never mixes faces).
  int kernIndex = 0;
};

// A glyph's coverage, rasterised with its origin at one sub-pixel step.
struct GlyphBitmap {
  int width = 0;
  int height = 0;
  int offsetX = 0;  // from the whole pixel left of the origin to the bitmap's left edge
  int offsetY = 0;  // from the baseline to the bitmap's top edge
  std::vector<std::uint8_t> coverage;  // width * height
};

// Metrics of one face at one size, in whole pixels.
struct LineMetrics {
  int ascent = 0;      // baseline below the line's top
  int lineHeight = 0;  // distance between baselines
};

// A fractional position split into a whole pixel and a sub-pixel step, rounded to the
// nearest step.
struct SnappedPosition {
  int pixel = 0;
  int step = 0;  // 0 .. kSubpixelSteps - 1
};
SnappedPosition SnapToSubpixel(float x);

// One engine serves every editor in the process, and two instances in one host may paint on
// two threads: each call takes the engine's lock, and a glyph bitmap handed out stays alive
// while its holder draws, even when another thread drops the cache meanwhile.
class FontEngine {
 public:
  static FontEngine& Instance();

  LineMetrics Metrics(const Font& font);
  // Characters the face lacks come from the fallback face.
  GlyphMetrics MetricsOf(const Font& font, char32_t cp);
  // Never null.
  std::shared_ptr<const GlyphBitmap> BitmapOf(const Font& font, char32_t cp, int subpixelStep);
  // Extra advance between two glyphs (by GlyphMetrics::kernIndex; 0 when either is unknown).
  float Kerning(const Font& font, int leftIndex, int rightIndex);

  // Walks one line of text (no line breaks inside): place(cp, pen) for each character,
  // with the pen position of its glyph's origin counted from the line's start; a false
  // return stops the walk. Returns the pen position after the last character walked.
  template <typename Place>
  float LayOutLine(const Font& font, std::string_view line, Place&& place) {
    float pen = 0;
    int previous = 0;
    for (std::size_t pos = 0; pos < line.size();) {
      const char32_t cp = Utf8Decode(line, pos);
      const GlyphMetrics m = MetricsOf(font, cp);
      pen += Kerning(font, previous, m.kernIndex);
      previous = m.kernIndex;
      if (!place(cp, pen)) break;
      pen += m.advance;
    }
    return pen;
  }

  // Pen advance of one line of text (no line breaks inside), in pixels.
  float LineWidth(const Font& font, std::string_view line);

  std::size_t CachedGlyphCount();
  void ClearCache();

 private:
  FontEngine();
  ~FontEngine();
  struct Impl;
  // Freed with the engine, so a plug-in that is unloaded leaves no glyph cache behind.
  std::unique_ptr<Impl> impl_;
};

}  // namespace gui
