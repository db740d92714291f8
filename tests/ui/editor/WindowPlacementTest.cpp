// Every window the editor opens stays inside the work area of the monitor that holds the
// editor, wherever the host puts the editor; a window larger than the area starts at its
// top-left corner, and a drop-down never covers its button.
#include <ostream>

#include "EditorFixture.h"

namespace editor_test {
namespace {

struct EditorPlace {
  const char* what;
  gui::Point editorOrigin;          // where the host shows the editor's window
  std::vector<gui::Rect> monitors;  // work areas, the primary first
  gui::Rect expectedArea;           // the work area of the editor's monitor
};

std::ostream& operator<<(std::ostream& os, const EditorPlace& p) { return os << p.what; }

// A 1920 × 1080 monitor with a panel of 40 pixels at the top and a dock of 40 at the bottom.
const gui::Rect kPrimary{0, 40, 1920, 1040};
const gui::Rect kRight{1920, 0, 3840, 1080};
const gui::Rect kSmall{100, 50, 700, 400};  // smaller than the preset browser

class WindowPlacementTest : public EditorFixture, public ::testing::WithParamInterface<EditorPlace> {
 protected:
  void SetUp() override {
    ui.Backend().SetWorkAreas(GetParam().monitors);
    ui.Backend().SetHostOrigin(GetParam().editorOrigin);
    EditorFixture::SetUp();
  }

  // The window lies inside the area, or starts at its top-left corner where it is larger.
  void ExpectInside(const gui::Form& window, const char* which) {
    const gui::Rect r = window.BoundsRect();
    const gui::Rect area = GetParam().expectedArea;
    SCOPED_TRACE(which);
    if (r.Width() <= area.Width()) {
      EXPECT_GE(r.left, area.left);
      EXPECT_LE(r.right, area.right);
    } else {
      EXPECT_EQ(r.left, area.left);
    }
    if (r.Height() <= area.Height()) {
      EXPECT_GE(r.top, area.top);
      EXPECT_LE(r.bottom, area.bottom);
    } else {
      EXPECT_EQ(r.top, area.top);
    }
  }
};

TEST_P(WindowPlacementTest, DialogsBrowserAndMenusStayInTheEditorsWorkArea) {
  Choose({"Init"});
  ASSERT_NE(Message(), nullptr);
  ExpectInside(*Message(), "the Init question");
  Answer("No");

  Choose({"Save Preset"});
  ASSERT_NE(ui.TopModal(), nullptr);
  ExpectInside(*ui.TopModal(), "the Save Preset prompt");
  ui.Key(gui::Key::Escape);
  ASSERT_EQ(ui.TopModal(), nullptr);

  ui.Click(*Editor().btnPresets);
  ASSERT_NE(Browser(), nullptr);
  ExpectInside(*Browser(), "the preset browser");
  ui.Key(gui::Key::Escape);
  ASSERT_EQ(ui.TopModal(), nullptr);

  ASSERT_NE(OpenMainMenu(), nullptr);
  ExpectInside(*ui.OpenMenu(), "the main menu");
  ASSERT_TRUE(ui.ChooseMenuItem("Skin"));
  ExpectInside(*ui.OpenMenu(), "the Skin submenu");
  while (ui.OpenMenu()) ui.Key(gui::Key::Escape);

  gui::SpeedButton& scale = *Editor().btnScale;
  ui.Click(scale);
  ASSERT_NE(ui.OpenMenu(), nullptr);
  ExpectInside(*ui.OpenMenu(), "the scale drop-down");
  const gui::Point corner = scale.ClientToScreen({0, 0});
  const gui::Rect button = gui::Rect::XYWH(corner.x, corner.y, scale.Width(), scale.Height());
  EXPECT_TRUE(ui.OpenMenu()->BoundsRect().Intersect(button).Empty()) << "the scale drop-down covers its button";
  ui.Key(gui::Key::Escape);
}

INSTANTIATE_TEST_SUITE_P(
    EditorPlaces, WindowPlacementTest,
    ::testing::Values(EditorPlace{"in the middle", {600, 300}, {kPrimary}, kPrimary},
                      EditorPlace{"at the top of the screen", {400, 0}, {kPrimary}, kPrimary},
                      EditorPlace{"low on the screen", {400, 900}, {kPrimary}, kPrimary},
                      EditorPlace{"past the top-left corner", {-300, -200}, {kPrimary}, kPrimary},
                      EditorPlace{"in the bottom-right corner", {1700, 950}, {kPrimary}, kPrimary},
                      EditorPlace{"on the second monitor by its left edge", {1900, 500}, {kPrimary, kRight}, kRight},
                      EditorPlace{"on a monitor smaller than the browser", {100, 50}, {kSmall}, kSmall}));

}  // namespace
}  // namespace editor_test
