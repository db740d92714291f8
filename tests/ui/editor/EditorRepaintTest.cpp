// What the editor window repaints at the host's idle calls: nothing when nothing changed,
// and for an incoming note only its key and, when its text changes, the information line.
// The headless back end records the area of every presentation.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "EditorFixture.h"
#include "platform/gui/Style.h"
#include "platform/gui/headless/HeadlessBackend.h"

namespace editor_test {
namespace {

using gui::Rect;

bool Within(const Rect& inner, const Rect& outer) { return inner.Intersect(outer) == inner; }

std::string Describe(const std::vector<Rect>& areas) {
  std::string text;
  for (const Rect& r : areas)
    if (!r.Empty())
      text += "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
              std::to_string(r.bottom) + ") ";
  return text.empty() ? "nothing" : text;
}

class EditorRepaintTest : public EditorFixture {
 protected:
  gui::HeadlessWindow& Window() { return *static_cast<gui::HeadlessWindow*>(Editor().Native()); }
  // The areas presented since the last call.
  std::vector<Rect> TakePresented() {
    std::vector<Rect> areas;
    areas.swap(Window().presentedAreas);
    return areas;
  }
  Rect FormArea(gui::Control& control) {
    const gui::Point p = control.FormPos();
    return control.ClientRect().Offset(p.x, p.y);
  }
  Rect KeyboardArea() { return FormArea(*Editor().MidiKeys); }
  Rect InfoArea() { return FormArea(*Editor().lblInfo); }
  Rect KeyArea(int key) {
    const gui::Point p = Editor().MidiKeys->FormPos();
    return Editor().MidiKeys->Key(key).Area().Offset(p.x, p.y).Intersect(KeyboardArea());
  }
  // Idles the way a host does, with time passing, until the information line's timer has
  // run out, so nothing the earlier steps started is still to be shown.
  void Settle() {
    for (int i = 0; i < 8; ++i) {
      ui.Advance(500);
      Idle();
    }
    TakePresented();
  }
  // The window shows exactly what a full painting of it shows: what was repainted lines up
  // with what was left alone.
  void ExpectShownAsRendered() {
    const gui::Image shown = ui.Presented(Editor());
    const gui::Image fresh = ui.Render(Editor());
    ASSERT_EQ(shown.Width(), fresh.Width());
    ASSERT_EQ(shown.Height(), fresh.Height());
    Rect differing;
    for (int y = 0; y < shown.Height(); ++y)
      for (int x = 0; x < shown.Width(); ++x)
        if (shown.RawAt(x, y) != fresh.RawAt(x, y)) differing = differing.Union({x, y, x + 1, y + 1});
    EXPECT_EQ(Describe({differing}), "nothing") << "pixels differ from a full painting";
  }
};

// ---- Skins ----

// In every skin two neighbouring white keys stay apart: the gap between them differs from the
// keys by a clear step of luminance, whatever the panel behind the keyboard is.
TEST_F(EditorRepaintTest, TheGapBetweenWhiteKeysStandsOutInEverySkin) {
  auto luminance = [](gui::Color c) {
    return 0.2126 * gui::RedOf(c) + 0.7152 * gui::GreenOf(c) + 0.0722 * gui::BlueOf(c);
  };
  for (int skin = 0; skin < gui::kStyleCount; ++skin) {
    plugin->SetSkin(skin);
    Close();
    ASSERT_TRUE(Open());
    const int c = Editor().MidiKeys->FirstKey();
    const Rect key = KeyArea(c);
    const int y = key.bottom - 4;  // below the black keys
    const gui::Image shown = ui.Render(Editor());
    const gui::Color white = shown.At(key.left + key.Width() / 2, y), gap = shown.At(key.right, y);
    EXPECT_EQ(shown.At(KeyArea(c + 2).left + 2, y), white) << gui::StyleCaption(skin);
    EXPECT_GE(std::abs(luminance(white) - luminance(gap)), 40.0)
        << gui::StyleCaption(skin) << std::hex << ": key " << white << ", gap " << gap;
  }
}

// ---- Any part repainted ----

struct PartCase {
  const char* name;
  Rect area;  // in the window
};

class PartialRepaintTest : public EditorRepaintTest, public ::testing::WithParamInterface<PartCase> {};

// The background, the panels over it and the keys come out the same whichever part of the
// window is repainted.
TEST_P(PartialRepaintTest, MatchesAFullPainting) {
  Settle();
  Editor().InvalidateArea(GetParam().area);
  Idle();
  EXPECT_EQ(Describe(TakePresented()), Describe({GetParam().area}));
  ExpectShownAsRendered();
}

INSTANTIATE_TEST_SUITE_P(Areas, PartialRepaintTest,
                         ::testing::Values(PartCase{"Keyboard", Rect::XYWH(15, 57, 431, 184)},
                                           PartCase{"MainPanel", Rect::XYWH(3, 45, 656, 208)},
                                           PartCase{"OddCorner", Rect::XYWH(7, 3, 101, 77)},
                                           PartCase{"OnePixel", Rect::XYWH(331, 127, 1, 1)},
                                           PartCase{"InformationLine", Rect::XYWH(465, 14, 185, 14)}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Idles with nothing new ----

struct QuietCase {
  const char* name;
  // Brings the window into the state the idles then find.
  void (*prepare)(EditorRepaintTest& test, PluginHarness& host, gui::HeadlessSession& ui, TfrmEditor& editor);
};

class QuietIdleTest : public EditorRepaintTest, public ::testing::WithParamInterface<QuietCase> {};

TEST_P(QuietIdleTest, FurtherIdlesPaintNothing) {
  GetParam().prepare(*this, host, ui, Editor());
  Settle();
  for (int i = 0; i < 20; ++i) {
    ui.Advance(250);
    Idle();
  }
  EXPECT_EQ(Describe(TakePresented()), "nothing");
  EXPECT_FALSE(Editor().HasDirtyArea());
}

INSTANTIATE_TEST_SUITE_P(
    States, QuietIdleTest,
    ::testing::Values(
        QuietCase{"JustOpened", [](EditorRepaintTest&, PluginHarness&, gui::HeadlessSession&, TfrmEditor&) {}},
        // The information line shows the held note the whole time: its timer keeps running out
        // on the same text.
        QuietCase{"NoteHeld",
                  [](EditorRepaintTest&, PluginHarness& host, gui::HeadlessSession&, TfrmEditor&) {
                    host.Block({{0x90, 62, 100, 0}});
                  }},
        QuietCase{"NoteCameAndWent",
                  [](EditorRepaintTest&, PluginHarness& host, gui::HeadlessSession&, TfrmEditor&) {
                    host.Block({{0x90, 62, 100, 0}});
                    host.Dispatch(vst::effEditIdle);
                    host.Block({{0x80, 62, 0, 0}});
                  }},
        QuietCase{"AfterAPreview",
                  [](EditorRepaintTest&, PluginHarness&, gui::HeadlessSession& ui, TfrmEditor& editor) {
                    ui.Click(*editor.MidiKeys, {60, 170});
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- An incoming note ----

struct NoteCase {
  const char* name;
  int note;
  int target;  // the map's entry for its pitch class; -1 blocks it, and it gets no text
};

class IncomingNoteRepaintTest : public EditorRepaintTest, public ::testing::WithParamInterface<NoteCase> {};

TEST_P(IncomingNoteRepaintTest, RepaintsItsKeyAndOnlyAChangedInformationLine) {
  const NoteCase& c = GetParam();
  plugin->ScaleMap->SetScaleMap(c.note % 12, c.target);
  Editor().MidiKeys->Invalidate();
  Settle();
  const Rect key = KeyArea(c.note % 12);
  ASSERT_FALSE(key.Empty());

  for (const bool on : {true, false}) {
    SCOPED_TRACE(on ? "note-on" : "note-off");
    const std::string infoBefore = Editor().lblInfo->Caption();
    host.Block({{on ? 0x90 : 0x80, c.note, on ? 100 : 0, 0}});
    Idle();
    const std::vector<Rect> areas = TakePresented();
    const bool infoChanged = Editor().lblInfo->Caption() != infoBefore;
    EXPECT_EQ(infoChanged, c.target >= 0);
    EXPECT_EQ(Editor().MidiKeys->Key(c.note % 12).Has(TGuiSingleKey::kDown), on);

    bool keyShown = false, infoShown = false;
    for (const Rect& area : areas) {
      EXPECT_TRUE(Within(area, KeyboardArea()) || Within(area, InfoArea()))
          << "repainted beyond the keyboard and the information line: " << Describe(areas);
      keyShown = keyShown || Within(key, area);
      infoShown = infoShown || !area.Intersect(InfoArea()).Empty();
    }
    EXPECT_TRUE(keyShown) << "the key's area was not repainted: " << Describe(areas);
    EXPECT_EQ(infoShown, infoChanged) << Describe(areas);
    ExpectShownAsRendered();

    Idle();
    EXPECT_EQ(Describe(TakePresented()), "nothing");
  }
}

INSTANTIATE_TEST_SUITE_P(Notes, IncomingNoteRepaintTest,
                         ::testing::Values(NoteCase{"WhiteKey", 62, 2}, NoteCase{"BlackKey", 61, 2},
                                           NoteCase{"FirstKey", 36, 0}, NoteCase{"LastKey", 71, 11},
                                           NoteCase{"Blocked", 64, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace editor_test
