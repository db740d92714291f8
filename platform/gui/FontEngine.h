// TrueType faces, glyph rasterising and the glyph cache behind Canvas::DrawText.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/gui/Font.h"

namespace gui {

struct Glyph {
  int width = 0;
  int height = 0;
  int offsetX = 0;  // from the pen position to the bitmap's left edge
  int offsetY = 0;  // from the baseline to the bitmap's top edge
  float advance = 0;
  int glyphIndex = 0;
  std::vector<std::uint8_t> coverage;  // width * height
};

// Metrics of one face at one size, in whole pixels.
struct LineMetrics {
  int ascent = 0;      // baseline below the line's top
  int lineHeight = 0;  // distance between baselines
};

class FontEngine {
 public:
  static FontEngine& Instance();

  LineMetrics Metrics(const Font& font);
  // The glyph of a character; characters the face lacks come from the fallback face.
  const Glyph& GlyphFor(const Font& font, char32_t cp);
  // Extra advance between two glyphs (by Glyph::glyphIndex; 0 when either is unknown).
  float Kerning(const Font& font, int leftIndex, int rightIndex);

  // Pen advance of one line of text (no line breaks inside), in pixels.
  float LineWidth(const Font& font, std::string_view line);

  std::size_t CachedGlyphCount() const;
  void ClearCache();

 private:
  FontEngine();
  ~FontEngine();
  struct Impl;
  // Freed with the engine, so a plug-in that is unloaded leaves no glyph cache behind.
  std::unique_ptr<Impl> impl_;
};

}  // namespace gui
