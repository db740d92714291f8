#include <gtest/gtest.h>

#include "platform/gui/Canvas.h"

namespace gui {
namespace {

TEST(Canvas, RoundRectKeepsCornersOutsideRadiusAndFillsInside) {
  Image img(40, 30, kBlack);
  Canvas c(img);
  c.DrawRoundRect({0, 0, 40, 30}, 10.f, Hex(0x00FF00), 2.f, Hex(0xFF0000));
  // The corner pixel lies outside the rounded shape.
  EXPECT_EQ(img.At(0, 0), kBlack);
  EXPECT_EQ(img.At(39, 29), kBlack);
  // Middle of an edge: border colour for the border width, then fill.
  EXPECT_EQ(img.At(20, 0), Hex(0xFF0000));
  EXPECT_EQ(img.At(20, 1), Hex(0xFF0000));
  EXPECT_EQ(img.At(20, 2), Hex(0x00FF00));
  EXPECT_EQ(img.At(0, 15), Hex(0xFF0000));
  EXPECT_EQ(img.At(20, 15), Hex(0x00FF00));
  // On the diagonal of the corner, the arc is anti-aliased: a mix, neither black nor red.
  const Color edge = img.At(3, 2);
  EXPECT_NE(edge, kBlack);
  EXPECT_NE(edge, Hex(0xFF0000));
}

TEST(Canvas, RadiusDecidesHowFarTheCornerIsCut) {
  struct Case { float radius; int x; bool painted; };
  const Case cases[] = {{0.f, 0, true}, {4.f, 0, false}, {4.f, 2, true}, {10.f, 2, false}, {10.f, 4, true}};
  for (const Case& k : cases) {
    Image img(30, 30, kBlack);
    Canvas c(img);
    c.FillRoundRect({0, 0, 30, 30}, k.radius, kWhite);
    // (x, x) on the corner's diagonal.
    EXPECT_EQ(RedOf(img.At(k.x, k.x)) > 128, k.painted) << "radius " << k.radius << " at " << k.x;
  }
}

TEST(Canvas, PushAlphaBlendsWholePanelWithoutSeam) {
  Image img(20, 20, kBlack);
  Canvas c(img);
  c.PushAlpha(128);
  c.DrawRoundRect({0, 0, 20, 20}, 0.f, kWhite, 1.f, kWhite);
  c.PopAlpha();
  // Border and fill of the same colour blend to the same value: one layer, not two.
  EXPECT_EQ(img.At(0, 10), img.At(10, 10));
  EXPECT_NEAR(int(RedOf(img.At(10, 10))), 128, 1);
  c.FillRect({0, 0, 1, 1}, kWhite);
  EXPECT_EQ(img.At(0, 0), kWhite);  // popped: opaque again
}

TEST(Canvas, ClipAndOriginLimitDrawing) {
  Image img(10, 10, kBlack);
  Canvas c(img);
  c.PushOrigin(2, 2);
  c.PushClip({0, 0, 3, 3});
  c.FillRect({-5, -5, 50, 50}, kWhite);
  c.PopClip();
  c.PopOrigin();
  EXPECT_EQ(img.At(1, 1), kBlack);
  EXPECT_EQ(img.At(2, 2), kWhite);
  EXPECT_EQ(img.At(4, 4), kWhite);
  EXPECT_EQ(img.At(5, 5), kBlack);
}

TEST(Canvas, ColourKeyedBitmapLeavesKeyPixelsOut) {
  Image glyph(3, 1);
  glyph.Set(0, 0, Hex(0xFF00FF));
  glyph.Set(1, 0, kBlack);
  glyph.Set(2, 0, Hex(0xFF00FF));
  Image img(3, 1, kWhite);
  Canvas c(img);
  c.DrawBitmap(glyph, 0, 0, Hex(0xFF00FF));
  EXPECT_EQ(img.At(0, 0), kWhite);
  EXPECT_EQ(img.At(1, 0), kBlack);
  EXPECT_EQ(img.At(2, 0), kWhite);
}

TEST(Canvas, TileRepeatsFromTheDestinationCorner) {
  Image tile(2, 1);
  tile.Set(0, 0, Hex(0x111111));
  tile.Set(1, 0, Hex(0x222222));
  Image img(7, 2, kBlack);
  Canvas c(img);
  c.TileBitmap(tile, {1, 0, 6, 2});
  EXPECT_EQ(img.At(0, 0), kBlack);
  EXPECT_EQ(img.At(1, 1), Hex(0x111111));
  EXPECT_EQ(img.At(4, 0), Hex(0x222222));
  EXPECT_EQ(img.At(5, 0), Hex(0x111111));
  EXPECT_EQ(img.At(6, 0), kBlack);
}

}  // namespace
}  // namespace gui
