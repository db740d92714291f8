#include <gtest/gtest.h>

#include "platform/gui/Canvas.h"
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
