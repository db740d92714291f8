/*
 * Turns Font values into embedded TrueType faces through stb_truetype, measures glyphs and
 * rasterises them at sub-pixel offsets, caching both results under one numeric key. Every public
 * FontEngine method takes Impl's mutex and then calls Impl's helpers. Those helpers load faces
 * lazily and resolve a character to the font's own face or, for a missing non-ASCII glyph, to the
 * condensed fallback face. Metrics and bitmaps live in separate maps that are emptied whole when
 * they reach the glyph limit; bitmaps are held by shared_ptr, so a caller's copy outlives a clear.
 */
#include "platform/gui/FontEngine.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <mutex>
#include <string_view>
#include <unordered_map>

#include <stb_truetype.h>

#include "resources/fonts/EmbeddedFonts.h"

namespace gui {

namespace {

// Sizes outside this range are clamped: a bad value must not make a huge bitmap.
constexpr int kMinPixelHeight = 1;
constexpr int kMaxPixelHeight = 256;
// The cache is dropped when it grows past this many glyphs.
constexpr std::size_t kMaxCachedGlyphs = 8192;

// ASCII case-insensitive: family names are plain ASCII. No allocation, as this runs per glyph.
bool SameFamily(std::string_view a, std::string_view b) {
  // Names of different lengths can never match, so the loop only runs on equal lengths.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Any family other than the three condensed ones, unknown names included, maps to the sans faces;
// bold only picks the weight within the chosen pair.
modara_fonts::FaceId FaceFor(const Font& font) {
  // "Tahoma" is narrower than "Segoe UI"; a condensed face keeps its widths.
  const bool condensed =
      SameFamily(font.family, "tahoma") || SameFamily(font.family, "ms sans serif") || SameFamily(font.family, "verdana");
  if (condensed) return font.bold ? modara_fonts::kCondensedBold : modara_fonts::kCondensedRegular;
  return font.bold ? modara_fonts::kSansBold : modara_fonts::kSansRegular;
}

modara_fonts::FaceId FallbackFace(bool bold) {
  return bold ? modara_fonts::kCondensedBold : modara_fonts::kCondensedRegular;
}

// Caches and scales all use the clamped height, so 0 and -5 share the 1-pixel entries and 1000 is
// drawn at 256.
int ClampHeight(int h) { return std::clamp(h, kMinPixelHeight, kMaxPixelHeight); }

}  // namespace

// Every member is used only while mutex is held; each public method locks it before calling in.
struct FontEngine::Impl {
  std::mutex mutex;
  stbtt_fontinfo faces[modara_fonts::kFaceCount];
  bool loaded[modara_fonts::kFaceCount] = {};
  std::unordered_map<std::uint64_t, GlyphMetrics> metrics;
  std::unordered_map<std::uint64_t, std::shared_ptr<const GlyphBitmap>> bitmaps;
  const std::shared_ptr<const GlyphBitmap> empty = std::make_shared<const GlyphBitmap>();

  // Initialises a face on first use. If initialisation fails it returns null and leaves loaded
  // false, so the next call tries again.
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

  // Face, size, sub-pixel step and code point in one number.
  static std::uint64_t Key(int face, int size, int step, char32_t cp) {
    // The code point takes the low 24 bits, step bits 24..27 (0..3 after clamping), size bits
    // 28..39 (1..256 after clamping) and the face bit 40 upward. The fields never overlap, so
    // distinct inputs give distinct keys.
    return (std::uint64_t(face) << 40) | (std::uint64_t(size) << 28) | (std::uint64_t(step) << 24) |
           std::uint64_t(cp & 0xFFFFFF);
  }

  // The face and glyph that show a character of the font.
  struct Resolved {
    modara_fonts::FaceId face;
    stbtt_fontinfo* info = nullptr;
    int index = 0;
  };
  // Only characters from 0x80 up try the fallback, and only when the font's face lacks them (index
  // 0). If the fallback lacks them too, index 0 from the first face is kept. A null info means the
  // font's own face failed to load.
  Resolved Resolve(const Font& font, char32_t cp) {
    Resolved r{FaceFor(font)};
    r.info = Face(r.face);
    if (!r.info) return r;
    r.index = stbtt_FindGlyphIndex(r.info, static_cast<int>(cp));
    if (r.index == 0 && cp >= 0x80) {
      const modara_fonts::FaceId alt = FallbackFace(font.bold);
      stbtt_fontinfo* altInfo = Face(alt);
      const int altIndex = altInfo ? stbtt_FindGlyphIndex(altInfo, static_cast<int>(cp)) : 0;
      if (altIndex != 0) r = {alt, altInfo, altIndex};
    }
    return r;
  }

  GlyphMetrics MetricsOf(const Font& font, char32_t cp) {
    const int size = ClampHeight(font.pixelHeight);
    const std::uint64_t key = Key(FaceFor(font), size, 0, cp);
    auto it = metrics.find(key);
    if (it != metrics.end()) return it->second;
    // The map is emptied whole rather than trimmed, and the entry computed next goes into the
    // empty map.
    if (metrics.size() >= kMaxCachedGlyphs) metrics.clear();
    GlyphMetrics m;
    const Resolved r = Resolve(font, cp);
    // When the face failed to load, an advance of 0 and kern index 0 are cached all the same.
    if (r.info) {
      int advance = 0, bearing = 0;
      stbtt_GetGlyphHMetrics(r.info, r.index, &advance, &bearing);
      m.advance = advance * Scale(r.face, size);
      // The advance uses the resolved face's scale. A fallback glyph gets -1, so Kerning, which
      // reads only the font's own face, adds nothing next to it.
      m.kernIndex = r.face == FaceFor(font) ? r.index : -1;
    }
    metrics.emplace(key, m);
    return m;
  }

  std::shared_ptr<const GlyphBitmap> BitmapOf(const Font& font, char32_t cp, int step) {
    const int size = ClampHeight(font.pixelHeight);
    step = std::clamp(step, 0, kSubpixelSteps - 1);
    const std::uint64_t key = Key(FaceFor(font), size, step, cp);
    auto it = bitmaps.find(key);
    if (it != bitmaps.end()) return it->second;
    if (bitmaps.size() >= kMaxCachedGlyphs) bitmaps.clear();

    const Resolved r = Resolve(font, cp);
    // A face that fails to load yields the shared empty bitmap, which is not cached, so later
    // calls retry.
    if (!r.info) return empty;
    auto glyph = std::make_shared<GlyphBitmap>();
    GlyphBitmap& g = *glyph;
    const float scale = Scale(r.face, size);
    // The shift is step quarters of a pixel: step 3 moves the outline 0.75 px right before
    // rasterising.
    const float shift = static_cast<float>(step) / kSubpixelSteps;
    int x0, y0, x1, y1;
    stbtt_GetGlyphBitmapBoxSubpixel(r.info, r.index, scale, scale, shift, 0.f, &x0, &y0, &x1, &y1);
    g.width = std::max(0, x1 - x0);
    g.height = std::max(0, y1 - y0);
    g.offsetX = x0;
    g.offsetY = y0;
    // A glyph with no ink, such as a space, keeps an empty coverage vector but is still cached.
    if (g.width > 0 && g.height > 0) {
      g.coverage.assign(static_cast<std::size_t>(g.width) * g.height, 0);
      stbtt_MakeGlyphBitmapSubpixel(r.info, g.coverage.data(), g.width, g.height, g.width, scale, scale, shift,
                                    0.f, r.index);
    }
    return bitmaps.emplace(key, std::move(glyph)).first->second;
  }
};

// Rounds to the nearest quarter, and floor keeps step in 0..3 for negative x. For x = 2.3: 9.2 +
// 0.5 floors to 9, giving pixel 2 and step 1. For x = -0.3: -0.7 floors to -1, giving pixel -1 and
// step 3.
SnappedPosition SnapToSubpixel(float x) {
  const int steps = static_cast<int>(std::floor(x * kSubpixelSteps + 0.5f));
  SnappedPosition p;
  p.pixel = static_cast<int>(std::floor(static_cast<float>(steps) / kSubpixelSteps));
  p.step = steps - p.pixel * kSubpixelSteps;
  return p;
}

// Built on first call, so every caller shares one cache and one lock.
FontEngine& FontEngine::Instance() {
  static FontEngine engine;
  return engine;
}

FontEngine::FontEngine() : impl_(std::make_unique<Impl>()) {}

FontEngine::~FontEngine() = default;

LineMetrics FontEngine::Metrics(const Font& font) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  const modara_fonts::FaceId id = FaceFor(font);
  stbtt_fontinfo* face = impl_->Face(id);
  LineMetrics m;
  if (!face) return m;
  const float scale = impl_->Scale(id, ClampHeight(font.pixelHeight));
  int ascent, descent, gap;
  stbtt_GetFontVMetrics(face, &ascent, &descent, &gap);
  m.ascent = static_cast<int>(std::lround(ascent * scale));
  // stb_truetype reports descent as negative, so ascent - descent + gap is the full baseline
  // spacing. For example, ascent 1900, descent -500 and gap 0 at scale 0.01 give ascent 19 and
  // lineHeight 24.
  m.lineHeight = static_cast<int>(std::lround((ascent - descent + gap) * scale));
  return m;
}

GlyphMetrics FontEngine::MetricsOf(const Font& font, char32_t cp) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->MetricsOf(font, cp);
}

std::shared_ptr<const GlyphBitmap> FontEngine::BitmapOf(const Font& font, char32_t cp, int subpixelStep) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->BitmapOf(font, cp, subpixelStep);
}

float FontEngine::Kerning(const Font& font, int leftIndex, int rightIndex) {
  // Index 0 (missing glyph) and -1 (fallback glyph) never kern; this is checked before locking.
  if (leftIndex <= 0 || rightIndex <= 0) return 0.f;
  std::lock_guard<std::mutex> lock(impl_->mutex);
  const modara_fonts::FaceId id = FaceFor(font);
  stbtt_fontinfo* face = impl_->Face(id);
  if (!face) return 0.f;
  return stbtt_GetGlyphKernAdvance(face, leftIndex, rightIndex) *
         impl_->Scale(id, ClampHeight(font.pixelHeight));
}

// Each glyph's metrics and kerning take the lock separately, so the walk does not hold it from
// start to end.
float FontEngine::LineWidth(const Font& font, std::string_view line) {
  return LayOutLine(font, line, [](char32_t, float) { return true; });
}

std::size_t FontEngine::CachedGlyphCount() {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->bitmaps.size();
}

// Bitmaps already handed out stay valid through their shared_ptr; loaded faces are kept.
void FontEngine::ClearCache() {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->bitmaps.clear();
  impl_->metrics.clear();
}

}  // namespace gui
