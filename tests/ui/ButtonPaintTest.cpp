// How push buttons and speed buttons look in each skin and state.
#include <gtest/gtest.h>

#include <set>

#include "platform/gui/Button.h"
#include "platform/gui/Form.h"
#include "platform/gui/SpeedButton.h"
#include "platform/gui/Style.h"
#include "platform/gui/headless/HeadlessSession.h"

namespace gui {
namespace {

class ButtonPaintTest : public ::testing::TestWithParam<int> {
 protected:
  ButtonPaintTest() : form(FormKind::Dialog) {
    SetActiveStyle(GetParam());
    form.SetColor(GetStyleExtraColor(sxDialogBackground));
    form.SetBounds(100, 100, 300, 100);
  }
  ~ButtonPaintTest() override { SetActiveStyle(kNoStyle); }

  // The middle of a button's top edge, where its edge colour shows unblended.
  static Point TopEdge(const Control& c) { return {c.Left() + c.Width() / 2, c.Top()}; }
  // A point of the face clear of the edge, its rounded corners and the caption.
  static Point Face(const Control& c) { return {c.Left() + 3, c.Top() + 3}; }

  HeadlessSession ui;
  Form form;
};

TEST_P(ButtonPaintTest, PushButtonsShowTheirEdgeAndTheDefaultOneTheFocusRing) {
  auto* plain = new Button(&form);
  plain->SetBounds(10, 10, 80, 26);
  plain->SetCaption("Cancel");
  auto* main = new Button(&form);
  main->SetBounds(100, 10, 80, 26);
  main->SetCaption("OK");
  main->SetDefault(true);
  auto* disabled = new Button(&form);
  disabled->SetBounds(190, 10, 80, 26);
  disabled->SetCaption("Off");
  disabled->SetEnabled(false);
  form.Show();
  form.SetActiveControl(main);  // the other one is neither focused nor the default
  const Image img = ui.Render(form);
  EXPECT_EQ(img.At(TopEdge(*plain).x, TopEdge(*plain).y), GetStyleExtraColor(sxButtonEdge));
  EXPECT_EQ(img.At(TopEdge(*main).x, TopEdge(*main).y), GetStyleExtraColor(sxFocus));
  EXPECT_EQ(img.At(TopEdge(*disabled).x, TopEdge(*disabled).y), GetStyleColor(scBorder));
  EXPECT_EQ(img.At(Face(*plain).x, Face(*plain).y), GetStyleColor(scButtonNormal));
}

// A speed button reads as a button before the mouse finds it: a face and an edge in the
// normal state, and a different face when hot, pressed or disabled.
TEST_P(ButtonPaintTest, SpeedButtonsShowAFaceInEveryState) {
  auto* button = new SpeedButton(&form);
  button->SetBounds(10, 10, 64, 24);
  button->SetCaption("Apply");
  form.Show();
  const Point face = Face(*button), edge = TopEdge(*button);
  const Point centre{button->Width() / 2, button->Height() / 2};

  Image img = ui.Render(form);
  const Color normal = img.At(face.x, face.y);
  EXPECT_EQ(normal, GetStyleColor(scButtonNormal));
  EXPECT_EQ(img.At(edge.x, edge.y), GetStyleExtraColor(sxButtonEdge));

  ui.MouseMove(*button, centre);
  img = ui.Render(form);
  const Color hot = img.At(face.x, face.y);
  EXPECT_EQ(hot, GetStyleColor(scButtonHot));
  EXPECT_EQ(img.At(edge.x, edge.y), GetStyleExtraColor(sxButtonEdge));

  ui.MouseDown(*button, centre);
  const Color pressed = ui.Render(form).At(face.x, face.y);
  EXPECT_EQ(pressed, GetStyleColor(scButtonPressed));
  ui.MouseUp(*button, centre);

  button->SetEnabled(false);
  ui.MouseMoveAt({0, 0});
  const Color off = ui.Render(form).At(face.x, face.y);
  EXPECT_EQ(off, GetStyleColor(scButtonDisabled));

  EXPECT_EQ(std::set<Color>({normal, hot, pressed, off}).size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(Looks, ButtonPaintTest, ::testing::Values(kNoStyle, 0, 1, 2, 3, 4));

}  // namespace
}  // namespace gui
