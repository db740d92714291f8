#include <gtest/gtest.h>

#include "platform/gui/Colors.h"
#include "platform/gui/Style.h"

namespace gui {
namespace {

TEST(Colors, ShadingRoundsHalvesAwayFromZero) {
  struct Case { Color in; int percent; bool darken; Color out; };
  const Case cases[] = {
      {kWhite, 25, true, Rgb(191, 191, 191)},
      {kBlack, 25, false, Rgb(64, 64, 64)},
      {Rgb(10, 30, 50), 15, true, Rgb(8, 25, 42)},   // 1.5 -> 2, 4.5 -> 5, 7.5 -> 8
      {Rgb(0x61, 0x8D, 0x23), 15, true, Rgb(82, 120, 30)},
      {Rgb(200, 100, 0), 0, true, Rgb(200, 100, 0)},
      {Rgb(200, 100, 0), 100, false, kWhite},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(k.darken ? DarkenColor(k.in, k.percent) : LightenColor(k.in, k.percent), k.out)
        << std::hex << k.in << " " << std::dec << k.percent;
  }
  EXPECT_EQ(MulDivRound(-5, 1, 2), -3);
}

TEST(Styles, NamesCaptionsAndPlainLook) {
  SetActiveStyle(1);
  EXPECT_TRUE(IsCustomStyleActive());
  EXPECT_EQ(ActiveStyleName(), "Amakrits");
  EXPECT_EQ(StyleCaption(1), "Dark");
  EXPECT_EQ(StyleName(4), "Smokey Quartz Kamri");
  EXPECT_EQ(StyleCaption(4), "Smokey");
  SetActiveStyle(7);
  EXPECT_FALSE(IsCustomStyleActive());
  EXPECT_EQ(ActiveStyleName(), "");
}

// Text must stay readable on every skin: a clear luminance gap to its background.
double Luminance(Color c) { return 0.2126 * RedOf(c) + 0.7152 * GreenOf(c) + 0.0722 * BlueOf(c); }

TEST(Styles, EverySkinKeepsTextReadable) {
  for (int i = -1; i < kStyleCount; ++i) {
    SetActiveStyle(i);
    const std::pair<Color, Color> pairs[] = {
        {GetStyleFontColor(sfWindowTextNormal), GetStyleColor(scPanel)},
        {GetStyleFontColor(sfButtonTextNormal), GetStyleColor(scButtonNormal)},
        {GetStyleFontColor(sfButtonTextPressed), GetStyleColor(scButtonPressed)},
        {GetStyleFontColor(sfEditBoxTextNormal), GetStyleColor(scEdit)},
        {GetStyleFontColor(sfMenuItemTextHot), GetStyleExtraColor(sxSelection)},
    };
    for (auto [text, back] : pairs)
      EXPECT_GT(std::abs(Luminance(text) - Luminance(back)), 90.0) << "style " << i << std::hex << " " << text
                                                                   << " on " << back;
  }
  SetActiveStyle(kNoStyle);
}

}  // namespace
}  // namespace gui
