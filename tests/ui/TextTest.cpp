#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/gui/Canvas.h"
#include "platform/gui/FontEngine.h"
#include "platform/gui/Utf8.h"

namespace gui {
namespace {

const Font kFonts[] = {{"Segoe UI", 12, false}, {"Segoe UI", 12, true}, {"Tahoma", 11, false}, {"Tahoma", 11, true}};

TEST(Text, WidthGrowsWithTextAndLineBreaksAddLines) {
  for (const Font& f : kFonts) {
    const Size a = MeasureText(f, "C");
    const Size ab = MeasureText(f, "C#m7");
    EXPECT_GT(a.width, 0) << f.family;
    EXPECT_GT(ab.width, a.width) << f.family;
    EXPECT_EQ(a.height, ab.height);
    const Size two = MeasureText(f, "C#m7\nC");
    EXPECT_EQ(two.width, ab.width);  // the widest line
    EXPECT_EQ(two.height, 2 * ab.height);
    EXPECT_EQ(MeasureText(f, "C\r\nC").height, 2 * ab.height);
  }
}

TEST(Text, EmptyTextMeasuresTheHeightOfJt) {
  for (const Font& f : kFonts) {
    EXPECT_EQ(MeasureText(f, "").width, 0);
    EXPECT_EQ(MeasureText(f, "").height, MeasureText(f, "jt").height);
  }
}

TEST(Text, BoldIsWiderAndCondensedIsNarrower) {
  const std::string s = "Smokey Quartz Kamri";
  EXPECT_GT(MeasureText({"Segoe UI", 12, true}, s).width, MeasureText({"Segoe UI", 12, false}, s).width);
  EXPECT_LT(MeasureText({"Tahoma", 12, false}, s).width, MeasureText({"Segoe UI", 12, false}, s).width);
  // The em height scales the text.
  EXPECT_GT(MeasureText({"Segoe UI", 24, false}, s).width, MeasureText({"Segoe UI", 12, false}, s).width);
}

TEST(Text, DrawnTextStaysWithinItsMeasure) {
  const Font f{"Segoe UI", 12, false};
  const Size s = MeasureText(f, "Major");
  Image img(s.width + 10, s.height + 10, kWhite);
  Canvas c(img);
  c.DrawText(f, kBlack, 5, 5, "Major");
  int inked = 0;
  for (int y = 0; y < img.Height(); ++y)
    for (int x = 0; x < img.Width(); ++x)
      if (img.At(x, y) != kWhite) {
        ++inked;
        EXPECT_TRUE(Rect::XYWH(5, 5, s.width + 1, s.height).Contains({x, y})) << x << "," << y;
      }
  EXPECT_GT(inked, 20);
}

// Every face keeps its kerning through the build's subsetting and the rasteriser finds it.
TEST(Text, KernedPairsSitCloserThanTheirLettersAlone) {
  FontEngine& engine = FontEngine::Instance();
  for (const Font& f : kFonts) {
    for (const char* pair : {"AV", "To"}) {
      const std::string s = pair;
      const float apart = engine.LineWidth(f, s.substr(0, 1)) + engine.LineWidth(f, s.substr(1));
      EXPECT_LT(engine.LineWidth(f, s), apart - 0.25f) << f.family << (f.bold ? " bold " : " ") << s;
    }
    EXPECT_LT(MeasureText(f, "AVAVAV").width, 3 * (MeasureText(f, "A").width + MeasureText(f, "V").width) - 1)
        << f.family;
  }
}

// The ink centre of each column run (a stem) of a one-line image, left to right.
std::vector<double> StemCentres(const Image& img) {
  std::vector<double> centres;
  double mass = 0, moment = 0;
  for (int x = 0; x <= img.Width(); ++x) {
    double column = 0;
    for (int y = 0; x < img.Width() && y < img.Height(); ++y) column += 255 - RedOf(img.At(x, y));
    if (column > 0) {
      mass += column;
      moment += column * (x + 0.5);
    } else if (mass > 0) {
      centres.push_back(moment / mass);
      mass = moment = 0;
    }
  }
  return centres;
}

// Each glyph's ink follows its fractional pen position, not the whole pixel nearest to it:
// along a row of bars the offset from pen to ink varies by a quarter-pixel step and the
// rasteriser's rounding (rounding each origin to a whole pixel spreads it by up to a pixel,
// 0.7 to 0.9 at most of these sizes).
TEST(Text, GlyphsSitAtFractionalPenPositions) {
  FontEngine& engine = FontEngine::Instance();
  const std::string bars = "||||||||||";
  for (const Font& base : kFonts) {
    for (int size = 11; size <= 20; ++size) {
      Font f = base;
      f.pixelHeight = size;
      std::vector<float> pens;
      engine.LayOutLine(f, bars, [&](char32_t, float pen) {
        pens.push_back(pen);
        return true;
      });
      Image img(MeasureText(f, bars).width + 8, MeasureText(f, bars).height, kWhite);
      Canvas c(img);
      c.DrawText(f, kBlack, 4, 0, bars);
      const std::vector<double> centres = StemCentres(img);
      ASSERT_EQ(centres.size(), pens.size()) << f.family << " " << size;
      double low = 1e9, high = -1e9;
      for (std::size_t i = 0; i < pens.size(); ++i) {
        low = std::min(low, centres[i] - pens[i]);
        high = std::max(high, centres[i] - pens[i]);
      }
      EXPECT_LE(high - low, 0.4) << f.family << (f.bold ? " bold " : " ") << size;
    }
  }
}

TEST(Text, SubpixelPositionsRoundToTheNearestQuarter) {
  struct Case { float x; int pixel; int step; };
  const Case cases[] = {{0.f, 0, 0},   {0.1f, 0, 0},  {0.13f, 0, 1}, {0.5f, 0, 2},  {0.9f, 1, 0},
                        {2.74f, 2, 3}, {-0.1f, 0, 0}, {-0.2f, -1, 3}, {-1.5f, -2, 2}};
  for (const Case& k : cases) {
    const SnappedPosition p = SnapToSubpixel(k.x);
    EXPECT_EQ(p.pixel, k.pixel) << k.x;
    EXPECT_EQ(p.step, k.step) << k.x;
  }
}

TEST(Utf8, NeverCutsInsideACharacter) {
  const std::string s = "a\xE2\x88\x92" "3\xC3\xA9";  // a, minus sign, 3, e-acute
  EXPECT_EQ(Utf8Length(s), 4u);
  EXPECT_EQ(Utf8Prefix(s, 2), "a\xE2\x88\x92");
  EXPECT_EQ(Utf8PrevBoundary(s, 4), 1u);
  EXPECT_EQ(Utf8NextBoundary(s, 1), 4u);
  // Broken input decodes to replacement characters and always advances: a cut-off
  // sequence is one replacement character, a stray continuation byte another.
  const std::string broken = "\xE2\x88";
  std::size_t pos = 0;
  EXPECT_EQ(Utf8Decode(broken, pos), char32_t(0xFFFD));
  EXPECT_EQ(pos, 2u);
  const std::string stray = "\x88" "a";
  pos = 0;
  EXPECT_EQ(Utf8Decode(stray, pos), char32_t(0xFFFD));
  EXPECT_EQ(pos, 1u);
  EXPECT_EQ(Utf8PrevBoundary(broken, 2), 0u);
  EXPECT_EQ(MeasureText({"Segoe UI", 12, false}, broken).height, MeasureText({"Segoe UI", 12, false}, "x").height);
  // The minus sign is drawable (it has a glyph, so it is wider than nothing).
  EXPECT_GT(MeasureText({"Segoe UI", 12, false}, "\xE2\x88\x92").width, 0);
}

}  // namespace
}  // namespace gui
