/*
 * Exercises the on-screen piano keyboard control: its key geometry and hit testing, the colours it
 * takes from each skin, the pixels it paints, pressing and pinning from code, and the mouse. Most
 * tests build a KeyboardForm, which lays out one octave from key 60 inside a shown form and logs
 * every key event as text. A test can then compare the exact order of events through TakeLog. Code
 * presses pass a flag that says whether events fire. The SharedKey and TwoButtons cases check how
 * mouse and code presses of one key combine.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "controls/zrCommonUI.h"
#include "controls/zrGuiMidiKeys.h"
#include "platform/gui/Form.h"
#include "platform/gui/Style.h"
#include "platform/gui/headless/HeadlessSession.h"

namespace {

using gui::Hex;
using gui::MouseButton;

// Sets the active skin for the life of one test and goes back to no style on exit, so even a
// failing ASSERT, which returns early, cannot leave the skin set for later tests.
class StyleScope {
 public:
  explicit StyleScope(int index) { gui::SetActiveStyle(index); }
  ~StyleScope() { gui::SetActiveStyle(gui::kNoStyle); }
};

// One octave from middle C in a control 431 x 100.
void LayOutOneOctave(TzrGuiMidiKeys& keys) {
  // Base octave 5 makes the first key 12 × 5 = 60. One octave gives the seven white and five black
  // keys that the geometry cases list.
  keys.SetBaseOctave(5);
  keys.SetNumOctaves(1);
  keys.SetBlackKeyHeight(0.6f);
  keys.SetBounds(0, 0, 431, 100);
}

// Left and right are both inclusive pixel columns in control coordinates; the column between two
// white keys belongs to neither key.
struct KeySpan {
  int key, left, right;
};

class KeyGeometry : public ::testing::TestWithParam<KeySpan> {};

// White keys share the inner 429 columns (431 less a one-pixel frame on each side), with one-pixel
// gaps at columns 61, 123, 184, 246, 307 and 369. Every key starts at row 1, just below the frame.
TEST_P(KeyGeometry, KeysSpanTheirColumns) {
  TzrGuiMidiKeys keys(nullptr);
  LayOutOneOctave(keys);
  const KeySpan& c = GetParam();
  const TGuiSingleKey& k = keys.Key(c.key);
  EXPECT_TRUE(k.Has(TGuiSingleKey::kVisible));
  EXPECT_EQ(k.Left, c.left);
  EXPECT_EQ(k.Right, c.right);
  EXPECT_EQ(k.Top, 1);
  // Black keys end at 0.6 of the height inside the frame: round(99 * 0.6 + 1).
  EXPECT_EQ(k.Bottom, k.Has(TGuiSingleKey::kBlack) ? 60 : 99);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(OneOctave431Wide, KeyGeometry, ::testing::Values(
    KeySpan{60, 1, 60}, KeySpan{62, 62, 122}, KeySpan{64, 124, 183}, KeySpan{65, 185, 245},
    KeySpan{67, 247, 306}, KeySpan{69, 308, 368}, KeySpan{71, 370, 429},
    KeySpan{61, 34, 73},     // 60 - 38.75 / 1.5, left of the gap
    KeySpan{63, 109, 148},   // 122 - 38.75 / 3, right of the gap
    KeySpan{66, 219, 258},
    KeySpan{68, 286, 325},   // 306 - 38.75 / 2, in the middle
    KeySpan{70, 355, 394}));
// clang-format on

TEST(MidiKeysTest, ShowsTheOctavesFromTheBaseOctaveAndTheLastCOnRequest) {
  TzrGuiMidiKeys keys(nullptr);
  keys.SetBounds(0, 0, 300, 60);
  // With no setup the control starts at octave 3 with three octaves: the first key is 12 × 3 = 36
  // and the last is 36 + 3 × 12 − 1 = 71. Keys outside that range can be looked up but are not
  // visible.
  EXPECT_EQ(keys.BaseOctave(), 3);
  EXPECT_EQ(keys.NumOctaves(), 3);
  EXPECT_EQ(keys.FirstKey(), 36);
  EXPECT_EQ(keys.LastKey(), 71);
  EXPECT_FALSE(keys.Key(35).Has(TGuiSingleKey::kVisible));
  EXPECT_FALSE(keys.Key(72).Has(TGuiSingleKey::kVisible));
  // Including the last octave adds only its C, key 72, which makes 3 × 7 + 1 = 22 white keys.
  keys.SetIncludeLastOctave(true);
  EXPECT_EQ(keys.LastKey(), 72);
  ASSERT_TRUE(keys.Key(72).Has(TGuiSingleKey::kVisible));
  EXPECT_EQ(keys.Key(72).Right, 298);  // 22 white keys fill the width inside the frame
}

struct HitCase {
  int x, y, key;
};

class KeyHitTest : public ::testing::TestWithParam<HitCase> {};

// Black keys are tried before white ones, so a point in a black key's rows belongs to it even
// above a gap. For example, (61, 30) lies in a gap but inside key 61 (columns 34..73, rows down to
// 60), so it finds 61. (34, 61) is one row lower and finds white key 60. Points in a gap below the
// black keys, in the frame, or below the control find no key (-1).
TEST_P(KeyHitTest, FindsBlackKeysFirstAndNothingInTheGaps) {
  TzrGuiMidiKeys keys(nullptr);
  LayOutOneOctave(keys);
  const HitCase& c = GetParam();
  EXPECT_EQ(keys.KeyAt({c.x, c.y}), c.key) << c.x << "," << c.y;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(OneOctave431Wide, KeyHitTest, ::testing::Values(
    HitCase{0, 80, -1}, HitCase{430, 80, -1},      // the outermost columns
    HitCase{1, 80, 60}, HitCase{429, 80, 71},
    HitCase{61, 80, -1}, HitCase{123, 80, -1},     // gaps between white keys
    HitCase{61, 30, 61}, HitCase{34, 30, 61}, HitCase{73, 30, 61},
    HitCase{33, 30, 60}, HitCase{74, 30, 62},
    HitCase{34, 60, 61}, HitCase{34, 61, 60},       // the black key's last row
    HitCase{300, 30, 68}, HitCase{300, 80, 67},
    HitCase{100, 200, -1}));
// clang-format on

// ---- Colours and painting ------------------------------------------------------------------

struct SkinCase {
  // Expected colours for one style index; font is used for both the pressed and the pinned text
  // colour.
  int style;
  std::uint32_t border, pressed, font, pinned;
};

class KeyColours : public ::testing::TestWithParam<SkinCase> {};

// NotifyLoaded makes the control take the active skin's colours. The key fills stay the same for
// every skin, while the border, pressed and pinned colours change. Black keys use the skin's
// pressed colour darkened by 15%.
TEST_P(KeyColours, LoadingTakesTheSkinColours) {
  const SkinCase& c = GetParam();
  StyleScope style(c.style);
  TzrGuiMidiKeys keys(nullptr);
  keys.NotifyLoaded();
  EXPECT_EQ(keys.BorderColor(), Hex(c.border));
  EXPECT_EQ(keys.PressedColor(), Hex(c.pressed));
  EXPECT_EQ(keys.PressedFontColor(), Hex(c.font));
  EXPECT_EQ(keys.PinnedFontColor(), Hex(c.font));
  EXPECT_EQ(keys.PinnedColor(), Hex(c.pinned));
  EXPECT_EQ(keys.WhiteKeyPressedColor(), Hex(c.pressed));
  EXPECT_EQ(keys.BlackKeyPressedColor(), DarkenColor(Hex(c.pressed), 15));
  EXPECT_EQ(keys.BlackKeyColor(), Hex(0x333333));
  EXPECT_EQ(keys.BlackKeyHoverColor(), Hex(0x333333));
  EXPECT_EQ(keys.WhiteKeyColor(), Hex(0xF8F8F8));
  EXPECT_EQ(keys.WhiteKeyHoverColor(), Hex(0xF8F8F8));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Skins, KeyColours, ::testing::Values(
    SkinCase{gui::kNoStyle, 0x000000, 0x808080, 0x000000, 0x808080},
    SkinCase{0, 0x3A3A3A, 0x618D23, 0xECECEC, 0x2C708E},
    SkinCase{1, 0x303030, 0x40BCAA, 0xECECEC, 0x369E8E},
    SkinCase{2, 0x828282, 0xC9DFEF, 0x333333, 0xA2C7E4},
    SkinCase{3, 0x828282, 0xFAD56E, 0x333333, 0xF8C12A},
    SkinCase{4, 0x828282, 0xF4A786, 0x333333, 0xF28A60}));
// clang-format on

struct KeyboardForm {
  // The session is declared first, so it is constructed before the form and destroyed after it.
  gui::HeadlessSession ui;
  gui::Form form{gui::FormKind::Dialog};
  TzrGuiMidiKeys* keys = nullptr;
  // One entry per event, written as "what key", in the order the control fired them.
  std::vector<std::string> log;

  explicit KeyboardForm(TPinMode mode = pmdNone) {
    // 10 + 431 + 10 = 451, so the keyboard placed at left 10 leaves a 10-pixel margin on each
    // side.
    form.SetBounds(100, 100, 451, 120);
    form.SetColor(Hex(0x102030));
    keys = new TzrGuiMidiKeys(&form);
    LayOutOneOctave(*keys);
    keys->SetLeft(10);
    keys->SetTop(10);
    keys->SetPinMode(mode);
    // This handler never clears the flag, so by default every key down is allowed; tests that need
    // a veto replace it.
    keys->OnAllowKeyDown = [this](TzrGuiMidiKeys&, int k, bool&) { Note("allow", k); };
    keys->OnKeyPressed = [this](TzrGuiMidiKeys&, int k) { Note("pressed", k); };
    keys->OnKeyReleased = [this](TzrGuiMidiKeys&, int k) { Note("released", k); };
    keys->OnKeyPinned = [this](TzrGuiMidiKeys&, int k) { Note("pinned", k); };
    keys->OnKeyUnpinned = [this](TzrGuiMidiKeys&, int k) { Note("unpinned", k); };
    keys->OnMouseDownOnMidiKey = [this](TzrGuiMidiKeys&, int k, MouseButton, gui::ShiftState) {
      Note("mousedown", k);
    };
    form.LoadedAll();
    form.Show();
  }
  void Note(const char* what, int key) { log.push_back(std::string(what) + " " + std::to_string(key)); }
  // A pixel of the control, in its own coordinates.
  gui::Color PixelAt(int x, int y) { return ui.Render(form).At(10 + x, 10 + y); }
  // std::exchange returns the log and leaves it empty, so each check sees only the events since
  // the last take.
  std::vector<std::string> TakeLog() { return std::exchange(log, {}); }
};

// Keys are painted flat, one fill per key. The frame colour, black, fills the gaps between white
// keys as well as the border.
TEST(MidiKeysTest, PaintsKeysFlatInsideTheFrameWithTheFrameColourInTheGaps) {
  KeyboardForm f;
  EXPECT_EQ(f.PixelAt(30, 80), Hex(0xF8F8F8));   // C
  EXPECT_EQ(f.PixelAt(50, 30), Hex(0x333333));   // C#
  EXPECT_EQ(f.PixelAt(61, 80), gui::kBlack);     // the gap, not the form's 0x102030 behind it
  EXPECT_EQ(f.PixelAt(0, 50), gui::kBlack);      // frame
  EXPECT_EQ(f.PixelAt(200, 99), gui::kBlack);
}

struct PressedPixelCase {
  int style;
  int key, x, y;
};

class PressedKeyPixels : public ::testing::TestWithParam<PressedPixelCase> {};

TEST_P(PressedKeyPixels, APressedKeyFillsWithTheSkinsPressedColour) {
  const PressedPixelCase& c = GetParam();
  StyleScope style(c.style);
  KeyboardForm f;
  const gui::Color before = f.PixelAt(c.x, c.y);
  // With false here and in ReleaseKey the key changes without events. PressKey returns true
  // because the key was not yet pressed.
  ASSERT_TRUE(f.keys->PressKey(c.key, false));
  // The key's own down colour is the pressed colour, black keys included.
  const gui::Color expected = f.keys->PressedColor();
  EXPECT_EQ(f.PixelAt(c.x, c.y), expected);
  EXPECT_NE(before, expected);
  f.keys->ReleaseKey(c.key, false);
  // Releasing restores exactly the earlier pixel, whatever the skin.
  EXPECT_EQ(f.PixelAt(c.x, c.y), before);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Skins, PressedKeyPixels, ::testing::Values(
    PressedPixelCase{gui::kNoStyle, 60, 30, 80},
    PressedPixelCase{0, 60, 30, 80},
    PressedPixelCase{3, 60, 30, 80},
    PressedPixelCase{0, 61, 50, 30},
    PressedPixelCase{2, 66, 240, 30}));
// clang-format on

TEST(MidiKeysTest, APressedBlackKeyGetsAFrameInTheBlackKeyColour) {
  StyleScope style(0);
  KeyboardForm f;
  // Key 61 spans columns 34..73 and rows 1..60, so (34, 30) is on its left edge and (50, 60) on
  // its bottom row. Those edges take the black key colour, while the inside takes style 0's pinned
  // fill.
  f.keys->PinKey(61, false);
  EXPECT_EQ(f.PixelAt(34, 30), Hex(0x333333));  // left edge
  EXPECT_EQ(f.PixelAt(50, 60), Hex(0x333333));  // bottom edge
  EXPECT_EQ(f.PixelAt(50, 30), Hex(0x2C708E));  // pinned fill
}

TEST(MidiKeysTest, LabelsGetTheirTextColourChosen) {
  KeyboardForm f;
  std::vector<std::pair<int, gui::Color>> seen;
  // Called once per visible key with the text colour chosen for it; recording the calls lets the
  // test check the choice without reading pixels.
  f.keys->OnDrawKey = [&](TzrGuiMidiKeys&, const TGuiSingleKey& key, gui::Canvas&, TColor text) {
    seen.emplace_back(key.KeyNo, text);
  };
  f.keys->PressKey(62, false);
  f.keys->PinKey(64, false);
  f.ui.Render(f.form);
  ASSERT_EQ(seen.size(), 12u);  // every visible key once
  for (auto [key, text] : seen) {
    // Pressed and pinned keys use the skin's font colours. Other keys get light text if black and
    // dark text if white.
    gui::Color expected = key == 62 ? f.keys->PressedFontColor()
                          : key == 64 ? f.keys->PinnedFontColor()
                          : f.keys->Key(key).Has(TGuiSingleKey::kBlack) ? Hex(0xDFDFDF)
                                                                        : Hex(0x333333);
    EXPECT_EQ(text, expected) << key;
  }
}

}  // namespace

namespace {

using Log = std::vector<std::string>;

// ---- Pressing and pinning from code --------------------------------------------------------

TEST(MidiKeysTest, KeyListsStaySortedAndDistinct) {
  TzrGuiMidiKeys keys(nullptr);
  LayOutOneOctave(keys);
  EXPECT_TRUE(keys.PressKey(64, false));
  EXPECT_TRUE(keys.PressKey(60, false));
  EXPECT_TRUE(keys.PressKey(62, false));
  // PressKey returns whether the key changed, so pressing the same key again returns false and
  // adds no duplicate.
  EXPECT_FALSE(keys.PressKey(60, false));  // already pressed: nothing changes
  EXPECT_EQ(keys.PressedKeys().Items(), (std::vector<int>{60, 62, 64}));
  keys.PinKey(67, false);
  keys.PinKey(65, false);
  keys.PinKey(67, false);
  // The pinned list is kept sorted as well, and pinning 67 twice leaves it in the list once.
  EXPECT_EQ(keys.PinnedKeys().Items(), (std::vector<int>{65, 67}));
  keys.ReleaseKey(62, false);
  EXPECT_EQ(keys.PressedKeys().Items(), (std::vector<int>{60, 64}));
  EXPECT_FALSE(keys.Key(62).Has(TGuiSingleKey::kDown));
  // Unpinning all also clears the down flag of keys that were down only because they were pinned.
  keys.UnpinAll();
  EXPECT_EQ(keys.PinnedKeys().Count(), 0);
  EXPECT_FALSE(keys.Key(65).Has(TGuiSingleKey::kDown));
}

TEST(MidiKeysTest, PressedAndPinnedKeysFallBackToEachOther) {
  KeyboardForm f;
  f.keys->PinKey(60, true);
  EXPECT_TRUE(f.keys->PressKey(60, true));
  EXPECT_EQ(f.PixelAt(30, 80), f.keys->PressedColor());
  f.keys->ReleaseKey(60, true);  // still pinned: back down as pinned
  EXPECT_TRUE(f.keys->Key(60).Has(TGuiSingleKey::kDown));
  EXPECT_TRUE(f.keys->Key(60).Has(TGuiSingleKey::kPinned));
  EXPECT_EQ(f.keys->PressedKeys().Count(), 0);
  // The pin fires pinned, the press asks allow and then fires pressed, and the release fires
  // released and then, because the pin remains, pinned again.
  EXPECT_EQ(f.TakeLog(), (Log{"pinned 60", "allow 60", "pressed 60", "released 60", "pinned 60"}));

  f.keys->PressKey(60, false);
  f.keys->UnpinKey(60, true);  // still pressed: shown down as pressed, no more events
  EXPECT_TRUE(f.keys->Key(60).Has(TGuiSingleKey::kDown));
  EXPECT_FALSE(f.keys->Key(60).Has(TGuiSingleKey::kPinned));
  EXPECT_EQ(f.keys->Key(60).DownColor, f.keys->PressedColor());
  EXPECT_EQ(f.TakeLog(), (Log{"unpinned 60"}));
}

TEST(MidiKeysTest, AVetoKeepsTheKeyUpButCodeWithoutEventsIsNeverVetoed) {
  KeyboardForm f;
  // Setting cont to false vetoes the key down; the mouse-down event still fires for the key under
  // the mouse.
  f.keys->OnAllowKeyDown = [&](TzrGuiMidiKeys&, int k, bool& cont) {
    f.Note("allow", k);
    cont = false;
  };
  f.ui.Click(*f.keys, {30, 80});
  EXPECT_FALSE(f.keys->Key(60).Has(TGuiSingleKey::kDown));
  EXPECT_EQ(f.keys->PressedKeys().Count(), 0);
  EXPECT_EQ(f.TakeLog(), (Log{"allow 60", "mousedown 60"}));
  // Code presses with events off never call the allow handler, so the veto cannot stop them.
  EXPECT_TRUE(f.keys->PressKey(60, false));
  EXPECT_TRUE(f.keys->Key(60).Has(TGuiSingleKey::kDown));
  EXPECT_TRUE(f.TakeLog().empty());
}

// Dragging across keys is allowed only with no pin mode; both pin modes turn it off.
TEST(MidiKeysTest, PinModeDecidesWhetherKeysCanBeDragged) {
  TzrGuiMidiKeys keys(nullptr);
  EXPECT_EQ(keys.PinMode(), pmdNone);
  EXPECT_TRUE(keys.AllowKeyDragging());
  keys.SetPinMode(pmdSingle);
  EXPECT_FALSE(keys.AllowKeyDragging());
  keys.SetPinMode(pmdMulti);
  EXPECT_FALSE(keys.AllowKeyDragging());
  keys.SetPinMode(pmdNone);
  EXPECT_TRUE(keys.AllowKeyDragging());
}

// ---- The mouse -----------------------------------------------------------------------------

TEST(MidiKeysTest, DraggingPlaysTheKeysUnderTheMouse) {
  KeyboardForm f;
  f.ui.MouseDown(*f.keys, {30, 80});
  // A mouse down asks allow, presses the key, and only then reports the mouse down; the key is
  // then marked as held by the user.
  EXPECT_EQ(f.TakeLog(), (Log{"allow 60", "pressed 60", "mousedown 60"}));
  EXPECT_TRUE(f.keys->Key(60).Has(TGuiSingleKey::kHeldByUser));
  f.ui.MouseMove(*f.keys, {90, 80});
  EXPECT_EQ(f.TakeLog(), (Log{"released 60", "allow 62", "pressed 62"}));
  f.ui.MouseMove(*f.keys, {95, 80});  // within the same key
  // Moving within the held key asks allow again but presses nothing new.
  EXPECT_EQ(f.TakeLog(), (Log{"allow 62"}));
  f.ui.MouseMove(*f.keys, {50, 30});  // onto the black key above the gap
  EXPECT_EQ(f.TakeLog(), (Log{"released 62", "allow 61", "pressed 61"}));
  f.ui.MouseUp(*f.keys, {50, 30});
  // Letting go releases the key last played, leaving no key pressed.
  EXPECT_EQ(f.TakeLog(), (Log{"released 61"}));
  EXPECT_EQ(f.keys->PressedKeys().Count(), 0);
}

TEST(MidiKeysTest, DraggingOutOfTheControlReleasesTheKeyAtOnce) {
  KeyboardForm f;
  f.ui.MouseDown(*f.keys, {30, 80});
  f.TakeLog();
  // x = −5 is left of the control, so the key is released at once rather than at mouse up, and the
  // later mouse up finds nothing to release.
  f.ui.MouseMove(*f.keys, {-5, 80});
  EXPECT_EQ(f.TakeLog(), (Log{"released 60"}));
  EXPECT_FALSE(f.keys->Key(60).Has(TGuiSingleKey::kDown));
  f.ui.MouseUp(*f.keys, {-5, 80});
  EXPECT_TRUE(f.TakeLog().empty());
}

TEST(MidiKeysTest, TheRightButtonPressesNothing) {
  KeyboardForm f;
  // The right button fires only the mouse-down event; it neither presses a key nor plays keys
  // while dragged.
  f.ui.MouseDown(*f.keys, {30, 80}, MouseButton::Right);
  f.ui.MouseMove(*f.keys, {90, 80});
  f.ui.MouseUp(*f.keys, {90, 80}, MouseButton::Right);
  EXPECT_EQ(f.TakeLog(), (Log{"mousedown 60"}));
  EXPECT_EQ(f.keys->PressedKeys().Count(), 0);
}

TEST(MidiKeysTest, SinglePinModeKeepsOnlyTheLastClickedKeyPinned) {
  KeyboardForm f(pmdSingle);
  // In single pin mode a click pins the clicked key and unpins the previous one without an
  // unpinned event. Clicking the pinned key again keeps it pinned and fires only mouse down.
  f.ui.Click(*f.keys, {30, 80});
  f.ui.Click(*f.keys, {90, 80});
  EXPECT_EQ(f.TakeLog(), (Log{"pinned 60", "mousedown 60", "pinned 62", "mousedown 62"}));
  EXPECT_EQ(f.keys->PinnedKeys().Items(), (std::vector<int>{62}));
  EXPECT_FALSE(f.keys->Key(60).Has(TGuiSingleKey::kDown));
  f.ui.Click(*f.keys, {90, 80});
  EXPECT_EQ(f.TakeLog(), (Log{"mousedown 62"}));
  EXPECT_EQ(f.keys->PinnedKeys().Items(), (std::vector<int>{62}));
  // (90, 80) is inside key 62, which spans columns 62..122, and below the black keys.
  EXPECT_EQ(f.PixelAt(90, 80), f.keys->PinnedColor());
}

TEST(MidiKeysTest, MultiPinModeTogglesEachClickedKey) {
  // In multi pin mode each click toggles its key, so the third click unpins 60 and fires unpinned.
  KeyboardForm f(pmdMulti);
  f.ui.Click(*f.keys, {30, 80});
  f.ui.Click(*f.keys, {90, 80});
  f.ui.Click(*f.keys, {30, 80});
  EXPECT_EQ(f.TakeLog(), (Log{"pinned 60", "mousedown 60", "pinned 62", "mousedown 62",
                              "unpinned 60", "mousedown 60"}));
  EXPECT_EQ(f.keys->PinnedKeys().Items(), (std::vector<int>{62}));
}

TEST(MidiKeysTest, CtrlClickInAPinModePressesOnlyWhileTheButtonIsDown) {
  KeyboardForm f(pmdMulti);
  f.ui.Click(*f.keys, {30, 80});
  f.TakeLog();
  // Ctrl with a pin mode makes the key momentary: it is pressed, with events, only while the
  // button is down, and its pin state is left alone.
  f.ui.MouseDown(*f.keys, {30, 80}, MouseButton::Left, gui::ssCtrl);
  EXPECT_EQ(f.TakeLog(), (Log{"allow 60", "pressed 60", "mousedown 60"}));
  EXPECT_EQ(f.keys->MomentaryKey(), 60);
  f.ui.MouseUp(*f.keys, {30, 80}, MouseButton::Left, gui::ssCtrl);
  // Key 60 was pinned before the ctrl-click, so after its release it shows pinned again and fires
  // pinned.
  EXPECT_EQ(f.TakeLog(), (Log{"released 60", "pinned 60"}));
  EXPECT_FALSE(f.keys->MomentaryKey().has_value());
  EXPECT_TRUE(f.keys->Key(60).Has(TGuiSingleKey::kPinned));
  EXPECT_EQ(f.PixelAt(30, 80), f.keys->PinnedColor());

  // Key 62 was never pinned, so the ctrl-click ends with that key up and unpinned.
  f.ui.MouseDown(*f.keys, {90, 80}, MouseButton::Left, gui::ssCtrl);
  f.ui.MouseUp(*f.keys, {90, 80}, MouseButton::Left, gui::ssCtrl);
  EXPECT_EQ(f.TakeLog(), (Log{"allow 62", "pressed 62", "mousedown 62", "released 62"}));
  EXPECT_FALSE(f.keys->Key(62).Has(TGuiSingleKey::kDown));
}

// ---- Repainting ----------------------------------------------------------------------------

TEST(MidiKeysTest, AChangeFromCodeRepaintsOnlyTheKeysItTouches) {
  KeyboardForm f;
  // Pumping first clears the paint from showing the form, so only the repaint caused by the press
  // is recorded.
  f.ui.Pump();
  std::vector<int> drawn;
  f.keys->OnDrawKey = [&](TzrGuiMidiKeys&, const TGuiSingleKey& key, gui::Canvas&, TColor) {
    drawn.push_back(key.KeyNo);
  };
  f.keys->PressKey(64, false);
  f.ui.Pump();
  EXPECT_EQ(drawn, (std::vector<int>{64, 63}));  // D# reaches over E
  // Presented is what the session last showed, so this checks that the partial repaint reached the
  // screen. x = 160 lies inside key 64 (columns 124..183), and y = 80 is below the black keys.
  EXPECT_EQ(f.ui.Presented(f.form).At(10 + 160, 10 + 80), f.keys->PressedColor());
  drawn.clear();
  // With nothing changed, another pump draws no key.
  f.ui.Pump();
  EXPECT_TRUE(drawn.empty());
}

}  // namespace

namespace {

TEST(MidiKeysTest, UnpinningAllFiresNoEventsAndSinglePinModeFromCodeKeepsOnePin) {
  KeyboardForm f(pmdMulti);
  f.keys->PinKey(60, false);
  f.keys->PinKey(64, false);
  // UnpinAll from code fires no unpinned events, and the log stays empty throughout the test.
  f.keys->UnpinAll();
  EXPECT_EQ(f.keys->PinnedKeys().Count(), 0);
  EXPECT_FALSE(f.keys->Key(64).Has(TGuiSingleKey::kDown));
  // After switching to single pin mode, each pin from code replaces the earlier one.
  f.keys->SetPinMode(pmdSingle);
  f.keys->PinKey(60, false);
  f.keys->PinKey(64, false);
  EXPECT_EQ(f.keys->PinnedKeys().Items(), (std::vector<int>{64}));
  EXPECT_FALSE(f.keys->Key(60).Has(TGuiSingleKey::kPinned));
  EXPECT_TRUE(f.TakeLog().empty());
}

TEST(MidiKeysTest, ADisabledKeyboardIgnoresTheMouse) {
  KeyboardForm f;
  // A disabled control fires no events for a click and presses nothing.
  f.keys->SetEnabled(false);
  f.ui.Click(*f.keys, {30, 80});
  EXPECT_TRUE(f.TakeLog().empty());
  EXPECT_EQ(f.keys->PressedKeys().Count(), 0);
}

TEST(MidiKeysTest, TheMouseOverAKeyIsTracked) {
  KeyboardForm f;
  Log hover;
  f.keys->OnKeyMouseEnter = [&](TzrGuiMidiKeys&, int k) { hover.push_back("enter " + std::to_string(k)); };
  f.keys->OnKeyMouseLeave = [&](TzrGuiMidiKeys&, int k) { hover.push_back("leave " + std::to_string(k)); };
  // The second move stays inside key 60, so it fires no second enter.
  f.ui.MouseMove(*f.keys, {30, 80});
  f.ui.MouseMove(*f.keys, {31, 80});
  EXPECT_TRUE(f.keys->Key(60).Has(TGuiSingleKey::kMouseOver));
  f.ui.MouseMove(*f.keys, {50, 30});
  EXPECT_FALSE(f.keys->Key(60).Has(TGuiSingleKey::kMouseOver));
  f.ui.MouseMoveAt({5, 5});  // off the window
  EXPECT_FALSE(f.keys->Key(61).Has(TGuiSingleKey::kMouseOver));
  // Each key fires exactly one enter and one leave, in order, however many moves happen within it.
  EXPECT_EQ(hover, (Log{"enter 60", "leave 60", "enter 61", "leave 61"}));
}

}  // namespace

namespace {

TEST(MidiKeysTest, TheKeyMouseUpEventComesAfterTheMomentaryKeyIsReleased) {
  KeyboardForm f(pmdSingle);
  f.keys->OnMouseUpOnMidiKey = [&](TzrGuiMidiKeys&, int k, MouseButton, gui::ShiftState) {
    f.Note("mouseup", k);
  };
  f.ui.MouseDown(*f.keys, {90, 80}, MouseButton::Left, gui::ssCtrl);
  f.ui.MouseUp(*f.keys, {90, 80}, MouseButton::Left, gui::ssCtrl);
  // The momentary key is released before the mouse-up event fires, and no pinned event follows for
  // 62.
  EXPECT_EQ(f.TakeLog(), (Log{"allow 62", "pressed 62", "mousedown 62", "released 62", "mouseup 62"}));
  f.ui.MouseDown(*f.keys, {90, 80}, MouseButton::Left, gui::ssCtrl);
  f.ui.MouseUp(*f.keys, {0, 80}, MouseButton::Left, gui::ssCtrl);  // up over the frame, on no key
  // A release over the frame still releases the momentary key, but there is no key under the
  // mouse, so no mouse-up event fires.
  EXPECT_EQ(f.TakeLog(), (Log{"allow 62", "pressed 62", "mousedown 62", "released 62"}));
}

}  // namespace

namespace {

// ---- The mouse and code holding one key ------------------------------------------------------

// A step on key 60: the mouse or code (a note the host plays) pressing or letting go.
enum class Hold { MouseDown, MouseMoveWithin, MouseUp, CodePress, CodeRelease };

struct SharedKeyCase {
  const char* name;
  std::vector<Hold> steps;
  Log events;      // what fires
  bool downAfter;  // still shown down as pressed at the end
};

void Do(KeyboardForm& f, Hold step) {
  switch (step) {
    case Hold::MouseDown: f.ui.MouseDown(*f.keys, {30, 80}); break;
    case Hold::MouseMoveWithin: f.ui.MouseMove(*f.keys, {34, 85}); break;
    case Hold::MouseUp: f.ui.MouseUp(*f.keys, {34, 85}); break;
    case Hold::CodePress: f.keys->PressKey(60, false); break;
    case Hold::CodeRelease: f.keys->ReleaseKey(60, false); break;
  }
}

// Lets gtest print a case by its name in failure messages.
void PrintTo(const SharedKeyCase& c, std::ostream* os) { *os << c.name; }

class SharedKey : public ::testing::TestWithParam<SharedKeyCase> {};

// Each holder lets go of its own press: the key stays down while either holds it, and only
// the mouse's press and release fire, once each.
TEST_P(SharedKey, TheKeyStaysDownWhileEitherHoldsItAndTheMouseFiresOncePerPress) {
  // Two cases show the split between mouse and code. In TheMouseLetsGoWhileCodeHolds, the mouse's
  // up still fires released although the key stays down for code. In
  // AMouseOnAKeyCodeHoldsPressesNothing, the mouse down asks allow but fires no pressed, and its
  // up fires no released.
  const SharedKeyCase& c = GetParam();
  KeyboardForm f;
  for (Hold step : c.steps) Do(f, step);
  EXPECT_EQ(f.TakeLog(), c.events);
  EXPECT_EQ(f.keys->PressedKeys().Contains(60), c.downAfter);
  EXPECT_EQ(f.keys->Key(60).Has(TGuiSingleKey::kDown), c.downAfter);
  // The pixel inside key 60 shows the pressed colour exactly when the key is still down.
  EXPECT_EQ(f.PixelAt(30, 80) == f.keys->PressedColor(), c.downAfter);
}

// The events of one full mouse press: allow and pressed on the down, then mouse down, allow again
// from the move within the key, and released on the up.
const Log kMousePressAndRelease{"allow 60", "pressed 60", "mousedown 60", "allow 60", "released 60"};

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, SharedKey, ::testing::Values(
    SharedKeyCase{"CodeComesAndGoesUnderTheMouse",
                  {Hold::MouseDown, Hold::CodePress, Hold::CodeRelease, Hold::MouseMoveWithin, Hold::MouseUp},
                  kMousePressAndRelease, false},
    SharedKeyCase{"CodeComesAndGoesUnderTheMouseThenTheMouseMovesAgain",
                  {Hold::MouseDown, Hold::CodePress, Hold::CodeRelease, Hold::MouseMoveWithin},
                  {"allow 60", "pressed 60", "mousedown 60", "allow 60"}, true},
    SharedKeyCase{"TheMouseLetsGoWhileCodeHolds",
                  {Hold::MouseDown, Hold::CodePress, Hold::MouseUp},
                  {"allow 60", "pressed 60", "mousedown 60", "released 60"}, true},
    SharedKeyCase{"TheMouseLetsGoThenCode",
                  {Hold::MouseDown, Hold::CodePress, Hold::MouseUp, Hold::CodeRelease},
                  {"allow 60", "pressed 60", "mousedown 60", "released 60"}, false},
    SharedKeyCase{"CodeOnlyKeepsItsOwnPress",
                  {Hold::CodePress, Hold::CodeRelease},
                  {}, false},
    SharedKeyCase{"AMouseOnAKeyCodeHoldsPressesNothing",
                  {Hold::CodePress, Hold::MouseDown, Hold::MouseUp},
                  {"allow 60", "mousedown 60"}, true}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// ---- Two buttons -----------------------------------------------------------------------------

enum class Btn { LeftDown, RightDown, LeftUp, RightUp, MoveOff };

struct ButtonsCase {
  const char* name;
  std::vector<Btn> steps;
  size_t releasedAfter;  // the step after which key 60 has come up (its release fired)
};

void PrintTo(const ButtonsCase& c, std::ostream* os) { *os << c.name; }

class TwoButtons : public ::testing::TestWithParam<ButtonsCase> {};

// The left button presses keys; its release lets them go, whichever button came first and
// wherever the other goes up.
TEST_P(TwoButtons, ReleasingTheButtonThatPressedTheKeyEndsIt) {
  const ButtonsCase& c = GetParam();
  KeyboardForm f;
  // off, at (200, 200), lies outside the 431 × 100 control.
  const gui::Point onKey{30, 80}, off{200, 200};
  // releasedAfter is a step index. In LeftThenRight, step 2 is the left up. In
  // LeftThenRightBothUpOffTheKeys, step 2 is the move off the control, which releases the key
  // before either button goes up.
  for (size_t i = 0; i < c.steps.size(); ++i) {
    switch (c.steps[i]) {
      case Btn::LeftDown: f.ui.MouseDown(*f.keys, onKey, MouseButton::Left); break;
      case Btn::RightDown: f.ui.MouseDown(*f.keys, onKey, MouseButton::Right); break;
      case Btn::LeftUp: f.ui.MouseUp(*f.keys, onKey, MouseButton::Left); break;
      case Btn::RightUp: f.ui.MouseUp(*f.keys, off, MouseButton::Right); break;
      case Btn::MoveOff: f.ui.MouseMove(*f.keys, off); break;
    }
    // This copies the whole log instead of taking it, so the count covers every step so far and a
    // second release would show.
    const Log log = f.log;
    const auto released = std::count(log.begin(), log.end(), "released 60");
    EXPECT_EQ(released, i >= c.releasedAfter ? 1 : 0) << "after step " << i;
  }
  // In every case, key 60 was pressed exactly once.
  EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "pressed 60"), 1);
  EXPECT_FALSE(f.keys->Key(60).Has(TGuiSingleKey::kDown));
  // Nothing is left over: the next press plays as the first did.
  f.TakeLog();
  f.ui.Click(*f.keys, {90, 80});
  EXPECT_EQ(f.TakeLog(), (Log{"allow 62", "pressed 62", "mousedown 62", "released 62"}));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, TwoButtons, ::testing::Values(
    ButtonsCase{"LeftThenRight",
                {Btn::LeftDown, Btn::RightDown, Btn::LeftUp, Btn::MoveOff, Btn::RightUp}, 2},
    ButtonsCase{"RightThenLeft",
                {Btn::RightDown, Btn::LeftDown, Btn::LeftUp, Btn::MoveOff, Btn::RightUp}, 2},
    ButtonsCase{"LeftThenRightBothUpOffTheKeys",
                {Btn::LeftDown, Btn::RightDown, Btn::MoveOff, Btn::RightUp, Btn::LeftUp}, 2}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

}  // namespace
