#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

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

// Each skin has a look of its own before any key is pressed: its main panel and its heading
// (the panels' fill colours as the panel control picks them) stand apart from every other
// skin's by a visible step.
TEST(Styles, EverySkinHasPanelsOfItsOwn) {
  auto distance = [](Color a, Color b) {
    const double r = double(RedOf(a)) - RedOf(b), g = double(GreenOf(a)) - GreenOf(b),
                 bl = double(BlueOf(a)) - BlueOf(b);
    return std::sqrt(r * r + g * g + bl * bl);
  };
  Color panel[kStyleCount], heading[kStyleCount];
  for (int i = 0; i < kStyleCount; ++i) {
    SetActiveStyle(i);
    panel[i] = GetStyleColor(scPanel);
    heading[i] = GetStyleColor(ActiveStyleName() == "Light" ? scGenericBackground : scCategoryPanelGroup);
  }
  SetActiveStyle(kNoStyle);
  for (int a = 0; a < kStyleCount; ++a)
    for (int b = a + 1; b < kStyleCount; ++b) {
      EXPECT_GE(distance(panel[a], panel[b]), 20.0) << StyleCaption(a) << " and " << StyleCaption(b) << " panels";
      EXPECT_GE(distance(heading[a], heading[b]), 20.0) << StyleCaption(a) << " and " << StyleCaption(b) << " headings";
    }
}

// The contrast ratio of two opaque colours as the accessibility guidelines define it:
// (L1 + 0.05) / (L2 + 0.05) of their relative luminances, the lighter one on top.
double RelativeLuminance(Color c) {
  auto channel = [](unsigned v) {
    const double s = v / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(RedOf(c)) + 0.7152 * channel(GreenOf(c)) + 0.0722 * channel(BlueOf(c));
}

double ContrastRatio(Color a, Color b) {
  const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(Styles, ContrastRatioFollowsTheGuidelines) {
  EXPECT_NEAR(ContrastRatio(kBlack, kWhite), 21.0, 1e-9);
  EXPECT_NEAR(ContrastRatio(kWhite, kBlack), 21.0, 1e-9);
  EXPECT_NEAR(ContrastRatio(Hex(0x777777), kWhite), 4.48, 0.01);
  EXPECT_NEAR(ContrastRatio(Hex(0x123456), Hex(0x123456)), 1.0, 1e-9);
}

// Selected text reads at 4.5:1; the focus ring (and default-button ring) and the buttons'
// edge stand out at 3:1 from what they sit on.
TEST(Styles, EverySkinMeetsItsContrastTargets) {
  for (int i = -1; i < kStyleCount; ++i) {
    SetActiveStyle(i);
    const Color selection = GetStyleExtraColor(sxSelection);
    const Color focus = GetStyleExtraColor(sxFocus);
    const Color dialog = GetStyleExtraColor(sxDialogBackground);
    const struct {
      const char* what;
      Color fore, back;
      double least;
    } checks[] = {
        {"selection text", GetStyleExtraColor(sxSelectionText), selection, 4.5},
        {"selected list item", GetStyleFontColor(sfListItemTextSelected), selection, 4.5},
        {"hot menu item", GetStyleFontColor(sfMenuItemTextHot), selection, 4.5},
        {"focus on dialog", focus, dialog, 3.0},
        {"focus on button", focus, GetStyleColor(scButtonNormal), 3.0},
        {"focus on edit", focus, GetStyleColor(scEdit), 3.0},
        // The plain look keeps the system's lighter button edge.
        {"button edge", GetStyleExtraColor(sxButtonEdge), dialog, i < 0 ? 1.9 : 3.0},
    };
    for (const auto& c : checks)
      EXPECT_GE(ContrastRatio(c.fore, c.back), c.least)
          << "style " << i << ": " << c.what << std::hex << " " << c.fore << " on " << c.back;
  }
  SetActiveStyle(kNoStyle);
  EXPECT_EQ(GetStyleExtraColor(sxSelectionText), kWhite);  // as the system draws selections
}

}  // namespace
}  // namespace gui
