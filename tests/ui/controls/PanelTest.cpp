/*
 * Tests a panel control: its default colours and shape, how loading its form under an active skin
 * replaces its fill and border with style colours, when it keeps its own colours, and how it
 * paints on a headless session. StyleScope sets the active style for one test and puts back
 * kNoStyle when it leaves scope, so no style carries into the next test. The recolour tests keep
 * one order: set the style, build the form and panel, set the group and dim flags, then call
 * LoadedAll, where the colours are taken. The pixel tests share a fixture with fixed parent, fill
 * and border colours, so each sampled pixel can be matched exactly.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "controls/zrCommonUI.h"
#include "controls/zrGuiPanel.h"
#include "platform/gui/Form.h"
#include "platform/gui/Style.h"
#include "platform/gui/headless/HeadlessSession.h"

namespace {

class StyleScope {
 public:
  explicit StyleScope(int index) { gui::SetActiveStyle(index); }
  ~StyleScope() { gui::SetActiveStyle(gui::kNoStyle); }
};

TEST(PanelTest, DefaultsAreAWhiteRoundedTransparentPanel) {
  TzrGuiPanel pan(nullptr);
  EXPECT_EQ(pan.PanelColor(), gui::kWhite);
  EXPECT_EQ(pan.BorderColor(), gui::kWhite);
  EXPECT_EQ(pan.BorderRadius(), 10.f);
  EXPECT_EQ(pan.BorderWidth(), 1.f);
  EXPECT_TRUE(pan.Transparent());
  EXPECT_FALSE(pan.DimBorderColor());
  EXPECT_FALSE(pan.PanelGroupColor());
  EXPECT_TRUE(pan.UseStyles());
}

// One row per skin and flag combination; fill and border are named by style colour id, so the
// expected colours are read from the active style instead of being written as numbers.
struct RecolourCase {
  int style;
  bool group;
  bool dim;
  gui::StyleColorId fill;    // the style colour the panel is filled with
  gui::StyleColorId border;  // the style colour its border comes from
  int shade;                 // 0, or -25 darker / +25 lighter
};

class PanelRecolour : public ::testing::TestWithParam<RecolourCase> {};

TEST_P(PanelRecolour, LoadingTheFormTakesTheSkinColours) {
  const RecolourCase& c = GetParam();
  StyleScope style(c.style);
  gui::HeadlessSession ui;
  gui::Form form(gui::FormKind::Dialog);
  form.SetBounds(100, 100, 200, 120);
  // Created before LoadedAll so that loading recolours it; a panel created after loading keeps
  // white, as the next test shows.
  auto* pan = new TzrGuiPanel(&form);
  pan->SetBounds(20, 20, 160, 80);
  pan->SetBorderWidth(2.f);
  pan->SetPanelGroupColor(c.group);
  pan->SetDimBorderColor(c.dim);
  form.LoadedAll();
  form.Show();

  // Expected border is the style colour shifted by shade, e.g. shade -25 calls DarkenColor(border,
  // 25) and +25 calls LightenColor(border, 25).
  TColor border = gui::GetStyleColor(c.border);
  if (c.shade < 0) border = DarkenColor(border, -c.shade);
  if (c.shade > 0) border = LightenColor(border, c.shade);
  EXPECT_EQ(pan->PanelColor(), gui::GetStyleColor(c.fill));
  EXPECT_EQ(pan->BorderColor(), border);
  const gui::Image img = ui.Render(form);
  // Coordinates are in the form's client space: the panel spans x 20..179 and y 20..99, so (100,
  // 60) is its centre.
  EXPECT_EQ(img.At(100, 60), gui::GetStyleColor(c.fill));
  EXPECT_EQ(img.At(100, 20), border);  // the middle of the top edge
  // Bottom edge row: top 20 plus height 80 minus 1 gives 99.
  EXPECT_EQ(img.At(100, 99), border);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Skins, PanelRecolour, ::testing::Values(
    RecolourCase{0, false, false, gui::scPanel, gui::scHintGradientBase, 0},
    RecolourCase{0, true, false, gui::scCategoryPanelGroup, gui::scHintGradientBase, 0},
    RecolourCase{0, false, true, gui::scPanel, gui::scHintGradientBase, -25},
    RecolourCase{1, true, true, gui::scCategoryPanelGroup, gui::scHintGradientBase, -25},
    RecolourCase{2, false, false, gui::scPanel, gui::scBorder, 0},
    RecolourCase{2, true, false, gui::scGenericBackground, gui::scBorder, 0},
    RecolourCase{2, true, true, gui::scGenericBackground, gui::scBorder, 25},
    RecolourCase{3, false, true, gui::scPanel, gui::scHintGradientBase, -25},
    RecolourCase{4, true, false, gui::scCategoryPanelGroup, gui::scHintGradientBase, 0}));
// clang-format on

TEST(PanelTest, KeepsItsOwnColoursWithoutSkinOrWhenToldSoOrWhenCreatedLater) {
  struct Case { int style; bool useStyles; bool createdAfterLoad; };
  // Three ways to keep the default white: no style at all, a style with useStyles off, and style 3
  // with the panel created only after LoadedAll.
  for (const Case& c : {Case{gui::kNoStyle, true, false}, Case{0, false, false}, Case{3, true, true}}) {
    StyleScope style(c.style);
    gui::HeadlessSession ui;
    gui::Form form(gui::FormKind::Dialog);
    form.SetBounds(100, 100, 200, 120);
    TzrGuiPanel* pan = nullptr;
    if (!c.createdAfterLoad) pan = new TzrGuiPanel(&form);
    if (pan) pan->SetUseStyles(c.useStyles);
    form.LoadedAll();
    if (!pan) pan = new TzrGuiPanel(&form);
    EXPECT_EQ(pan->PanelColor(), gui::kWhite) << c.style;
    EXPECT_EQ(pan->BorderColor(), gui::kWhite) << c.style;
  }
}

TEST(PanelTest, SkinChangeAfterLoadingLeavesTheColours) {
  StyleScope style(0);
  gui::HeadlessSession ui;
  gui::Form form(gui::FormKind::Dialog);
  auto* pan = new TzrGuiPanel(&form);
  form.LoadedAll();
  const gui::Color fill = pan->PanelColor();
  // Colours are taken once at load, so switching to style 2 and rendering again must not reapply
  // them; StyleScope still resets to kNoStyle afterwards.
  gui::SetActiveStyle(2);
  ui.Render(form);
  EXPECT_EQ(pan->PanelColor(), fill);
}

// Parent 0x204060, fill 0xE0C0A0 and border 0x102030 are all distinct, so each pixel shows which
// layer drew it.
class PanelPixels : public ::testing::Test {
 protected:
  PanelPixels() : form(gui::FormKind::Dialog) {
    form.SetBounds(100, 100, 200, 120);
    form.SetColor(gui::Hex(0x204060));
    pan = new TzrGuiPanel(&form);
    pan->SetBounds(20, 20, 160, 80);
    pan->SetPanelColor(gui::Hex(0xE0C0A0));
    pan->SetBorderColor(gui::Hex(0x102030));
    form.Show();
  }
  gui::HeadlessSession ui;
  gui::Form form;
  TzrGuiPanel* pan;
};

TEST_F(PanelPixels, RadiusLeavesTheCornersToTheParent) {
  struct Case { float radius; bool cornerShowsParent; };
  for (const Case& c : {Case{10.f, true}, Case{6.f, true}, Case{0.f, false}}) {
    pan->SetBorderRadius(c.radius);
    const gui::Image img = ui.Render(form);
    // (20, 20) is the panel's top-left corner; radius 10 or 6 cuts it away so the parent shows,
    // radius 0 leaves a square corner drawn in the border colour.
    EXPECT_EQ(img.At(20, 20) == gui::Hex(0x204060), c.cornerShowsParent) << c.radius;
    // Just inside the rounding the border is solid again.
    const int inset = static_cast<int>(c.radius) + 1;
    EXPECT_EQ(img.At(20 + inset, 20), gui::Hex(0x102030)) << c.radius;
    EXPECT_EQ(img.At(100, 60), gui::Hex(0xE0C0A0));
  }
}

TEST_F(PanelPixels, BorderWidthIsDrawnInside) {
  for (int width : {1, 2}) {
    pan->SetBorderWidth(static_cast<float>(width));
    const gui::Image img = ui.Render(form);
    // The border lies inside the bounds: width 2 covers rows 20 and 21, row 22 is fill, and row 19
    // above the panel stays parent.
    for (int y = 0; y < width; ++y) EXPECT_EQ(img.At(100, 20 + y), gui::Hex(0x102030)) << width;
    EXPECT_EQ(img.At(100, 20 + width), gui::Hex(0xE0C0A0)) << width;
    EXPECT_EQ(img.At(100, 19), gui::Hex(0x204060)) << width;
  }
}

TEST_F(PanelPixels, AlphaBlendsTheWholePanelOverTheParent) {
  for (int alpha : {220, 225}) {
    pan->SetAlpha(static_cast<std::uint8_t>(alpha));
    const gui::Image img = ui.Render(form);
    const gui::Color fill = img.At(100, 60), border = img.At(100, 20);
    auto expect = [&](gui::Color got, gui::Color top) {
      const gui::Color under = gui::Hex(0x204060);
      // Per-channel blend, e.g. red at alpha 220 is (224*220 + 32*35)/255 = 197.6; the tolerance
      // of 1 allows rounding either way.
      auto mix = [&](unsigned t, unsigned u) { return (t * alpha + u * (255 - alpha)) / 255.0; };
      EXPECT_NEAR(gui::RedOf(got), mix(gui::RedOf(top), gui::RedOf(under)), 1.0) << alpha;
      EXPECT_NEAR(gui::GreenOf(got), mix(gui::GreenOf(top), gui::GreenOf(under)), 1.0) << alpha;
      EXPECT_NEAR(gui::BlueOf(got), mix(gui::BlueOf(top), gui::BlueOf(under)), 1.0) << alpha;
    };
    expect(fill, gui::Hex(0xE0C0A0));
    expect(border, gui::Hex(0x102030));
  }
}

TEST_F(PanelPixels, OnPaintRunsAfterEveryPaint) {
  int paints = 0;
  gui::Color seen = 0;
  pan->OnPaint = [&](gui::Control&, gui::Canvas& canvas) {
    ++paints;
    // Origin is the panel's top-left, so +80, +40 is the centre of the 160x80 panel, where the
    // fill should already be.
    seen = canvas.Target().At(canvas.Origin().x + 80, canvas.Origin().y + 40);
  };
  ui.Render(form);
  ui.Render(form);
  EXPECT_EQ(paints, 2);
  EXPECT_EQ(seen, gui::Hex(0xE0C0A0));  // the panel was already drawn
}

}  // namespace
