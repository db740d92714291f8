#include "platform/gui/FontEngine.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <unordered_map>

#include <stb_truetype.h>

#include "platform/gui/Utf8.h"
#include "resources/fonts/EmbeddedFonts.h"

namespace gui {

namespace {

// Sizes outside this range are clamped: a bad value must not make a huge bitmap.
constexpr int kMinPixelHeight = 1;
constexpr int kMaxPixelHeight = 256;
// The cache is dropped when it grows past this many glyphs.
constexpr std::size_t kMaxCachedGlyphs = 8192;

std::string Lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

modara_fonts::FaceId FaceFor(const Font& font) {
  const std::string family = Lower(font.family);
  // "Tahoma" is narrower than "Segoe UI"; a condensed face keeps its widths.
  const bool condensed = family == "tahoma" || family == "ms sans serif" || family == "verdana";
  if (condensed) return font.bold ? modara_fonts::kCondensedBold : modara_fonts::kCondensedRegular;
  return font.bold ? modara_fonts::kSansBold : modara_fonts::kSansRegular;
}

modara_fonts::FaceId FallbackFace(bool bold) {
  return bold ? modara_fonts::kCondensedBold : modara_fonts::kCondensedRegular;
}

int ClampHeight(int h) { return std::clamp(h, kMinPixelHeight, kMaxPixelHeight); }

}  // namespace

struct FontEngine::Impl {
  stbtt_fontinfo faces[modara_fonts::kFaceCount];
  bool loaded[modara_fonts::kFaceCount] = {};
  std::unordered_map<std::uint64_t, Glyph> glyphs;
  Glyph empty;

  stbtt_fontinfo* Face(modara_fonts::FaceId id) {
    if (!loaded[id]) {
      const auto& f = modara_fonts::Face(id);
      if (!stbtt_InitFont(&faces[id], f.data, stbtt_GetFontOffsetForIndex(f.data, 0))) return nullptr;
      loaded[id] = true;
    }
    return &faces[id];
  }

  float Scale(modara_fonts::FaceId id, int pixelHeight) {
    stbtt_fontinfo* face = Face(id);
    return face ? stbtt_ScaleForMappingEmToPixels(face, static_cast<float>(pixelHeight)) : 0.f;
  }

  static std::uint64_t Key(int face, int size, char32_t cp) {
    return (std::uint64_t(face) << 48) | (std::uint64_t(size) << 32) | std::uint64_t(cp);
  }

  const Glyph& Get(const Font& font, char32_t cp) {
    const int size = ClampHeight(font.pixelHeight);
    modara_fonts::FaceId id = FaceFor(font);
    const std::uint64_t key = Key(id, size, cp);
    auto it = glyphs.find(key);
    if (it != glyphs.end()) return it->second;
    if (glyphs.size() >= kMaxCachedGlyphs) glyphs.clear();

    stbtt_fontinfo* face = Face(id);
    if (!face) return empty;
    int index = stbtt_FindGlyphIndex(face, static_cast<int>(cp));
    if (index == 0 && cp >= 0x80) {
      const modara_fonts::FaceId alt = FallbackFace(font.bold);
      stbtt_fontinfo* altFace = Face(alt);
      if (altFace && stbtt_FindGlyphIndex(altFace, static_cast<int>(cp)) != 0) {
        id = alt;
        face = altFace;
        index = stbtt_FindGlyphIndex(face, static_cast<int>(cp));
      }
    }
    Glyph g;
    const float scale = Scale(id, size);
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(face, index, &advance, &bearing);
    g.advance = advance * scale;
    // Glyphs from the fallback face carry a marker so that kerning never mixes faces.
    g.glyphIndex = (id == FaceFor(font)) ? index : -1;
    int x0, y0, x1, y1;
    stbtt_GetGlyphBitmapBox(face, index, scale, scale, &x0, &y0, &x1, &y1);
    g.width = std::max(0, x1 - x0);
    g.height = std::max(0, y1 - y0);
    g.offsetX = x0;
    g.offsetY = y0;
    if (g.width > 0 && g.height > 0) {
      g.coverage.assign(static_cast<std::size_t>(g.width) * g.height, 0);
      stbtt_MakeGlyphBitmap(face, g.coverage.data(), g.width, g.height, g.width, scale, scale, index);
    }
    return glyphs.emplace(key, std::move(g)).first->second;
  }
};

FontEngine& FontEngine::Instance() {
  static FontEngine engine;
  return engine;
}

FontEngine::FontEngine() : impl_(std::make_unique<Impl>()) {}

FontEngine::~FontEngine() = default;

LineMetrics FontEngine::Metrics(const Font& font) {
  const modara_fonts::FaceId id = FaceFor(font);
  stbtt_fontinfo* face = impl_->Face(id);
  LineMetrics m;
  if (!face) return m;
  const float scale = impl_->Scale(id, ClampHeight(font.pixelHeight));
  int ascent, descent, gap;
  stbtt_GetFontVMetrics(face, &ascent, &descent, &gap);
  m.ascent = static_cast<int>(std::lround(ascent * scale));
  m.lineHeight = static_cast<int>(std::lround((ascent - descent + gap) * scale));
  return m;
}

const Glyph& FontEngine::GlyphFor(const Font& font, char32_t cp) { return impl_->Get(font, cp); }

float FontEngine::Kerning(const Font& font, int leftIndex, int rightIndex) {
  if (leftIndex <= 0 || rightIndex <= 0) return 0.f;
  const modara_fonts::FaceId id = FaceFor(font);
  stbtt_fontinfo* face = impl_->Face(id);
  if (!face) return 0.f;
  return stbtt_GetGlyphKernAdvance(face, leftIndex, rightIndex) *
         impl_->Scale(id, ClampHeight(font.pixelHeight));
}

float FontEngine::LineWidth(const Font& font, std::string_view line) {
  float pen = 0;
  int previous = 0;
  for (std::size_t pos = 0; pos < line.size();) {
    const char32_t cp = Utf8Decode(line, pos);
    const Glyph& g = GlyphFor(font, cp);
    pen += Kerning(font, previous, g.glyphIndex) + g.advance;
    previous = g.glyphIndex;
  }
  return pen;
}

std::size_t FontEngine::CachedGlyphCount() const { return impl_->glyphs.size(); }

void FontEngine::ClearCache() { impl_->glyphs.clear(); }

}  // namespace gui
