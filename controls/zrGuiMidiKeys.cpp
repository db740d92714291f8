/*
 * Draws a piano keyboard over a fixed array of key slots and turns mouse input and calls from code
 * into pressed and pinned keys. UpdateKeyGeometry lays out the visible range from the octave
 * settings and the control size, and every setter and size change reruns it. Key state lives both
 * in each key's flags and in the sorted sets pressedKeys_ and pinnedKeys_, and a key stays down
 * while the mouse or code still holds it. Every state change goes through MarkChanged, which
 * invalidates only that key's area.
 */
#include "controls/zrGuiMidiKeys.h"

#include <cmath>

#include "common/zrCommon.h"
#include "platform/gui/Style.h"

namespace {

// Indexed by key number modulo 12, with key 0 of each octave being C; true marks the black keys 1,
// 3, 6, 8 and 10.
constexpr bool kBlackPitch[12] = {false, true, false, true, false, false, true, false, true, false, true, false};

// How far left of the white key's right edge a black key starts, as a divisor of its width:
// C# and F# stand left of the gap, D# and A# right of it, G# in the middle.
float BlackKeyOffsetDivisor(int pitchClass) {
  switch (pitchClass) {
    case 1: case 6: return 1.5f;
    case 3: case 10: return 3.f;
    default: return 2.f;
  }
}

struct SkinKeyColours {
  const char* style;
  std::uint32_t border, pressed, font, pinned;
};

// Loaded applies the row whose name matches the active custom style exactly; any other style keeps
// the default colours.
constexpr SkinKeyColours kSkinColours[] = {
    {"Carbon", 0x3A3A3A, 0x618D23, 0xECECEC, 0x2C708E},
    {"Amakrits", 0x303030, 0x40BCAA, 0xECECEC, 0x369E8E},
    {"Light", 0x828282, 0xC9DFEF, 0x333333, 0xA2C7E4},
    {"Luna", 0x828282, 0xFAD56E, 0x333333, 0xF8C12A},
    {"Smokey Quartz Kamri", 0x828282, 0xF4A786, 0x333333, 0xF28A60},
};

// The buttons held besides this one, as a mouse event's state shows them.
gui::ShiftState OtherButtons(gui::MouseButton button) {
  // Any button other than left or right is taken as the middle one.
  const gui::ShiftState self = button == gui::MouseButton::Left    ? gui::ssLeft
                               : button == gui::MouseButton::Right ? gui::ssRight
                                                                   : gui::ssMiddle;
  return (gui::ssLeft | gui::ssRight | gui::ssMiddle) & ~self;
}

constexpr int kBlackPressedDarkenPercent = 15;
constexpr int kBlackLabelDarkenPercent = 10;

}  // namespace

TzrGuiMidiKeys::TzrGuiMidiKeys(gui::Control* parent) : gui::Control(parent) {
  // Key number and black flag depend only on the slot, so they are set once here; positions are
  // left to UpdateKeyGeometry.
  for (int i = 0; i < kKeySlots; ++i) {
    keys_[static_cast<size_t>(i)].KeyNo = i;
    if (kBlackPitch[i % 12]) keys_[static_cast<size_t>(i)].Flags = TGuiSingleKey::kBlack;
  }
  UpdateKeyGeometry();
}

void TzrGuiMidiKeys::SetBaseOctave(int octave) {
  if (octave == baseOctave_) return;
  // The equality check uses the requested value, and the range 0..10 is applied after it.
  baseOctave_ = LimitInt(octave, 0, 10);
  UpdateKeyGeometry();
}

void TzrGuiMidiKeys::SetNumOctaves(int count) {
  if (count == numOctaves_) return;
  numOctaves_ = LimitInt(count, 1, 11);
  UpdateKeyGeometry();
}

void TzrGuiMidiKeys::SetIncludeLastOctave(bool include) {
  if (include == includeLastOctave_) return;
  includeLastOctave_ = include;
  UpdateKeyGeometry();
}

void TzrGuiMidiKeys::SetBlackKeyHeight(float fraction) {
  if (fraction == blackKeyHeight_) return;
  blackKeyHeight_ = fraction;
  UpdateKeyGeometry();
}

// Base octave 3 gives key 36; the result is capped to the last slot.
int TzrGuiMidiKeys::FirstKey() const { return std::min(baseOctave_ * 12, kKeySlots - 1); }

int TzrGuiMidiKeys::LastKey() const {
  // The extra key closes the range on the next C. Base 3 with 2 octaves gives 60 with the last
  // octave included and 59 without.
  const int last = (baseOctave_ + numOctaves_) * 12 - (includeLastOctave_ ? 0 : 1);
  return std::min(last, kKeySlots - 1);
}

void TzrGuiMidiKeys::BoundsChanged(const gui::Rect& old) {
  gui::Control::BoundsChanged(old);
  UpdateKeyGeometry();
}

void TzrGuiMidiKeys::UpdateKeyGeometry() {
  // Keys outside the new range stay hidden, so KeyAt, Paint and RequestRedraw skip them.
  for (auto& key : keys_) key.Flags &= ~TGuiSingleKey::kVisible;
  const int width = Width(), height = Height();
  // Seven white keys per octave, plus the closing C when it is included.
  const int whiteCount = 7 * numOctaves_ + (includeLastOctave_ ? 1 : 0);
  const double unit = double(width - 1) / whiteCount;
  // White keys one pixel apart, inside the one-pixel frame.
  int n = 0, previousRight = -1;
  for (int k = FirstKey(); k <= LastKey(); ++k) {
    TGuiSingleKey& key = keys_[static_cast<size_t>(k)];
    if (key.Has(TGuiSingleKey::kBlack)) continue;
    ++n;
    key.Left = previousRight + 2;
    // Each right edge is rounded from n * unit, so rounding errors never add up. With width 141
    // and 14 white keys, unit is 10: the first key spans 1..9, the second 11..19, and the last
    // ends at 139, leaving column 140 to the frame.
    key.Right = RoundToInt(n * unit) - 1;
    key.Top = 1;
    key.Bottom = height - 1;
    key.Flags |= TGuiSingleKey::kVisible;
    previousRight = key.Right;
  }
  // Width 141 over 2 octaves gives 139 / 24 + 3, about 8.79 pixels.
  const float blackWidth = float(width - 2) / float(12 * numOctaves_) + 3.f;
  const int top = 1;
  // Height 101 with fraction 0.6 gives a bottom of Round(100 * 0.6 + 1) = 61.
  const int bottom = RoundToInt((height - top) * blackKeyHeight_ + top);
  // Starting at 1 keeps k - 1 inside the array. Each black key is placed from the white key to its
  // left, which the first loop has already laid out.
  for (int k = std::max(FirstKey(), 1); k <= LastKey(); ++k) {
    TGuiSingleKey& key = keys_[static_cast<size_t>(k)];
    if (!key.Has(TGuiSingleKey::kBlack)) continue;
    const TGuiSingleKey& leftWhite = keys_[static_cast<size_t>(k - 1)];
    // A left white key ending at 9, with width 8.79 and divisor 1.5, gives Left int(3.14) = 3 and
    // Right Round(11.79) = 12.
    const int x = static_cast<int>(leftWhite.Right - blackWidth / BlackKeyOffsetDivisor(k % 12));
    key.Left = x;
    key.Top = top;
    key.Right = RoundToInt(x + blackWidth);
    key.Bottom = bottom;
    key.Flags |= TGuiSingleKey::kVisible;
  }
  Invalidate();
}

int TzrGuiMidiKeys::KeyAt(gui::Point p) const {
  // The frame columns belong to no key.
  if (p.x <= 0 || p.x >= Width() - 1) return -1;
  // Black keys are tested first because they lie over the white keys' areas; the first visible key
  // that holds the point wins.
  for (int pass = 0; pass < 2; ++pass) {
    const bool black = pass == 0;
    for (int k = FirstKey(); k <= LastKey(); ++k) {
      const TGuiSingleKey& key = keys_[static_cast<size_t>(k)];
      if (key.Has(TGuiSingleKey::kBlack) == black && key.Has(TGuiSingleKey::kVisible) && key.Contains(p))
        return k;
    }
  }
  return -1;
}

void TzrGuiMidiKeys::SetPinMode(TPinMode mode) {
  if (mode == pinMode_) return;
  pinMode_ = mode;
  // Dragging across keys to play them is allowed only in pmdNone.
  allowKeyDragging_ = mode == pmdNone;
}

// ---- Colours -------------------------------------------------------------------------------

void TzrGuiMidiKeys::Loaded() {
  gui::Control::Loaded();
  // These are the defaults; a matching skin then overrides the border, pressed, pinned and both
  // font colours.
  borderColor_ = gui::kBlack;
  blackKeyBaseColor_ = gui::Hex(0x333333);
  whiteKeyBaseColor_ = gui::Hex(0xF8F8F8);
  pressedColor_ = gui::Hex(0x808080);
  pressedFontColor_ = gui::Hex(0x000000);
  pinnedColor_ = gui::Hex(0x808080);
  pinnedFontColor_ = gui::Hex(0x000000);
  if (gui::IsCustomStyleActive()) {
    const std::string style = gui::ActiveStyleName();
    for (const SkinKeyColours& skin : kSkinColours) {
      if (style != skin.style) continue;
      borderColor_ = gui::Hex(skin.border);
      pressedColor_ = gui::Hex(skin.pressed);
      pressedFontColor_ = pinnedFontColor_ = gui::Hex(skin.font);
      pinnedColor_ = gui::Hex(skin.pinned);
    }
  }
  // Hover colours equal the normal ones, so hovering changes a key's look only through its own
  // HoverColor.
  blackKeyColor_ = blackKeyHoverColor_ = blackKeyBaseColor_;
  whiteKeyColor_ = whiteKeyHoverColor_ = whiteKeyBaseColor_;
  // A pressed black key uses the pressed colour darkened by 15 percent, so it differs from a
  // pressed white key.
  blackKeyPressedColor_ = DarkenColor(pressedColor_, kBlackPressedDarkenPercent);
  whiteKeyPressedColor_ = pressedColor_;
  Invalidate();
}

TColor TzrGuiMidiKeys::KeyTextColor(const TGuiSingleKey& key) const {
  // Pressed beats pinned. Otherwise a black key's label takes the darkened white key colour and a
  // white key's label the black key colour, for contrast.
  if (pressedKeys_.Contains(key.KeyNo)) return pressedFontColor_;
  if (pinnedKeys_.Contains(key.KeyNo)) return pinnedFontColor_;
  if (key.Has(TGuiSingleKey::kBlack)) return DarkenColor(whiteKeyColor_, kBlackLabelDarkenPercent);
  return blackKeyColor_;
}

TColor TzrGuiMidiKeys::FillColor(const TGuiSingleKey& key) const {
  const bool black = key.Has(TGuiSingleKey::kBlack);
  // Down beats hover, and hover beats normal; in each state a colour set on the key itself beats
  // the control's colour.
  if (key.Has(TGuiSingleKey::kDown))
    return key.DownColor.value_or(black ? blackKeyPressedColor_ : whiteKeyPressedColor_);
  if (key.Has(TGuiSingleKey::kMouseOver))
    return key.HoverColor.value_or(black ? blackKeyHoverColor_ : whiteKeyHoverColor_);
  return key.NormalColor.value_or(black ? blackKeyColor_ : whiteKeyColor_);
}

// ---- Painting ------------------------------------------------------------------------------

void TzrGuiMidiKeys::Paint(gui::Canvas& canvas) {
  // The one-pixel gaps between keys show the frame's colour, so neighbouring keys never run
  // together, whatever lies behind the control.
  canvas.FillRect(ClientRect(), borderColor_);
  // White keys first, each black key after the white key to its right, so black keys lie on top.
  for (int k = FirstKey(); k <= LastKey(); ++k) {
    const TGuiSingleKey& key = keys_[static_cast<size_t>(k)];
    if (key.Has(TGuiSingleKey::kBlack) || !key.Has(TGuiSingleKey::kVisible)) continue;
    DrawKey(canvas, key);
    // Black key k - 1 is drawn right after white key k, so it covers the part of k that it
    // overlaps.
    if (k > FirstKey() && keys_[static_cast<size_t>(k - 1)].Has(TGuiSingleKey::kBlack))
      DrawKey(canvas, keys_[static_cast<size_t>(k - 1)]);
  }
  // The frame goes on last so that no key covers it.
  canvas.FrameRect(ClientRect(), borderColor_);
  gui::Control::Paint(canvas);
}

void TzrGuiMidiKeys::DrawKey(gui::Canvas& canvas, const TGuiSingleKey& key) {
  // A partial repaint leaves the keys outside it alone (and their labels undrawn).
  gui::Rect reach = key.Area();
  // A black key's down outline is drawn on the row above its area, so that row counts as part of
  // the key.
  reach.top -= 1;
  if (reach.Intersect(canvas.ClipRect()).Empty()) return;
  // Flat look: the border takes the fill colour, so the whole area is one fill.
  canvas.FillRect(key.Area(), FillColor(key));
  if (key.Has(TGuiSingleKey::kBlack) &&
      (key.Has(TGuiSingleKey::kDown) || key.Has(TGuiSingleKey::kPinned))) {
    // Outlines a down or pinned black key on three sides, starting one row above it, so that it
    // stands apart from the white keys behind it.
    canvas.Line(key.Left, key.Top - 1, key.Left, key.Bottom, blackKeyBaseColor_);
    canvas.Line(key.Left, key.Bottom, key.Right, key.Bottom, blackKeyBaseColor_);
    canvas.Line(key.Right, key.Bottom, key.Right, key.Top - 1, blackKeyBaseColor_);
  }
  // The control draws no labels itself; OnDrawKey receives the colour to draw them in.
  if (OnDrawKey) OnDrawKey(*this, key, canvas, KeyTextColor(key));
}

// ---- Key state -----------------------------------------------------------------------------

void TzrGuiMidiKeys::MarkChanged(int key) {
  // RequestRedraw runs at once, so between calls changedKeys_ holds at most this key.
  changedKeys_.Add(key);
  RequestRedraw();
}

void TzrGuiMidiKeys::RequestRedraw() {
  for (int key : changedKeys_.Items()) {
    const TGuiSingleKey& k = keys_[static_cast<size_t>(key)];
    if (!k.Has(TGuiSingleKey::kVisible)) continue;
    gui::Rect area = k.Area();
    // A black key's down frame reaches one pixel above its area.
    if (k.Has(TGuiSingleKey::kBlack)) area.top -= 1;
    Invalidate(area);
  }
  changedKeys_.Clear();
}

void TzrGuiMidiKeys::SetKeyFlags(int key, unsigned flags) {
  // Flags are only added here; callers that clear flags do so directly and then call MarkChanged.
  keys_[static_cast<size_t>(key)].Flags |= flags;
  MarkChanged(key);
}

void TzrGuiMidiKeys::SetDownColor(int key, TColor c) {
  keys_[static_cast<size_t>(key)].DownColor = c;
  MarkChanged(key);
}

void TzrGuiMidiKeys::ReleaseBaseKey(int key, bool forced) {
  TGuiSingleKey& k = keys_[static_cast<size_t>(key)];
  // Unless forced, a key the mouse holds stays down; DownColor is left as it is.
  if (forced || !k.Has(TGuiSingleKey::kHeldByUser))
    k.Flags &= ~(TGuiSingleKey::kDown | TGuiSingleKey::kHeldByUser | TGuiSingleKey::kPinned);
  MarkChanged(key);
}

bool TzrGuiMidiKeys::PressKey(int key, bool doEvents) {
  // doEvents true is the mouse's path, with the veto and events; false is a call from code, with
  // neither.
  if (!ValidKey(key)) return false;
  if (doEvents && OnAllowKeyDown) {
    bool cont = true;
    OnAllowKeyDown(*this, key, cont);
    if (!cont) return false;
  }
  // Code's hold counts even on a key the mouse already holds, so that the mouse letting go
  // leaves it down.
  if (!doEvents) keys_[static_cast<size_t>(key)].Flags |= TGuiSingleKey::kPressedByCode;
  // An already pressed key returns false, with no colour, flag or event change after this point.
  if (!pressedKeys_.Add(key)) return false;
  SetDownColor(key, pressedColor_);
  if (doEvents) {
    SetKeyFlags(key, TGuiSingleKey::kDown | TGuiSingleKey::kHeldByUser | TGuiSingleKey::kPressedByUser);
    if (OnKeyPressed) OnKeyPressed(*this, key);
  } else {
    SetKeyFlags(key, TGuiSingleKey::kDown);
  }
  return true;
}

void TzrGuiMidiKeys::ReleaseKey(int key, bool doEvents) {
  if (!ValidKey(key)) return;
  TGuiSingleKey& k = keys_[static_cast<size_t>(key)];
  // A key pressed by both the mouse and code has two holders, and a release clears only the
  // caller's own flag. If code presses 60, the mouse presses 60 too and the mouse then lets go,
  // the code flag remains and 60 stays down.
  const unsigned own = doEvents ? TGuiSingleKey::kPressedByUser : TGuiSingleKey::kPressedByCode;
  const unsigned other = doEvents ? TGuiSingleKey::kPressedByCode : TGuiSingleKey::kPressedByUser;
  k.Flags &= ~own;
  if (pressedKeys_.Contains(key) && k.Has(other)) {
    // The other holder keeps it down as pressed; only what the mouse did goes.
    if (doEvents) k.Flags &= ~(TGuiSingleKey::kHeldByUser | TGuiSingleKey::kPinned);
    MarkChanged(key);
  } else {
    k.Flags &= ~other;
    // With no other holder the key comes up fully; the release is forced when the mouse makes it.
    ReleaseBaseKey(key, doEvents);
    pressedKeys_.Remove(key);
  }
  if (doEvents && OnKeyReleased) OnKeyReleased(*this, key);
  // A pinned key gets its pinned look and flags back after the release; on the mouse path
  // OnKeyPinned fires again.
  if (pinnedKeys_.Contains(key)) PinKey(key, doEvents);
}

void TzrGuiMidiKeys::PinKey(int key, bool doEvents) {
  if (!ValidKey(key)) return;
  // In single pin mode a pin from code clears the other pins first; the mouse path does the same
  // in MouseDownOnKey before calling here.
  if (!doEvents && pinMode_ == pmdSingle) UnpinAll();
  SetDownColor(key, pinnedColor_);
  pinnedKeys_.Add(key);
  if (doEvents) {
    SetKeyFlags(key, TGuiSingleKey::kDown | TGuiSingleKey::kHeldByUser | TGuiSingleKey::kPinned);
    if (OnKeyPinned) OnKeyPinned(*this, key);
  } else {
    SetKeyFlags(key, TGuiSingleKey::kDown | TGuiSingleKey::kPinned);
  }
}

void TzrGuiMidiKeys::UnpinKey(int key, bool doEvents) {
  if (!ValidKey(key)) return;
  // Forced, so that a pin the mouse holds comes up as well.
  ReleaseBaseKey(key, true);
  pinnedKeys_.Remove(key);
  if (doEvents && OnKeyUnpinned) OnKeyUnpinned(*this, key);
  // A key still in pressedKeys_ gets its pressed colour and down flag back.
  if (pressedKeys_.Contains(key)) {
    SetDownColor(key, pressedColor_);
    SetKeyFlags(key, TGuiSingleKey::kDown);
  }
}

void TzrGuiMidiKeys::UnpinAll() {
  for (int i = pinnedKeys_.Count() - 1; i >= 0; --i) {
    // UnpinKey removes entries while this loop runs, so each index is checked against the current
    // count.
    if (i < pinnedKeys_.Count()) UnpinKey(pinnedKeys_[i], false);
  }
  pinnedKeys_.Clear();
}

void TzrGuiMidiKeys::ReleaseUserKeys(int exceptKey) {
  for (int k = 0; k < kKeySlots; ++k) {
    const TGuiSingleKey& key = keys_[static_cast<size_t>(k)];
    // Only keys that are down, held by the mouse and not pinned come up; exceptKey lets a drag
    // keep the key under the pointer.
    if (k != exceptKey && key.Has(TGuiSingleKey::kDown) && key.Has(TGuiSingleKey::kHeldByUser) &&
        !key.Has(TGuiSingleKey::kPinned))
      ReleaseKey(k, true);
  }
  // Drops the record of a momentary key; unless it was exceptKey, the loop above has already
  // released it.
  momentaryKey_.reset();
}

// ---- Mouse ---------------------------------------------------------------------------------

void TzrGuiMidiKeys::MouseDown(gui::MouseButton button, gui::ShiftState shift, int x, int y) {
  gui::Control::MouseDown(button, shift, x, y);
  // Presses on the frame pixels or on a disabled control are ignored here, although the base class
  // has already seen them.
  if (!EnabledInTree() || x <= 0 || y <= 0 || x >= Width() - 1 || y >= Height() - 1) return;
  const int key = KeyAt({x, y});
  if (key < 0) return;
  // The drag belongs to the button that started it; another pressed meanwhile cannot take it.
  // A press with no other button held starts afresh, whatever a lost release left behind.
  if (allowKeyDragging_ && (!dragging_ || (shift & OtherButtons(button)) == 0)) {
    dragging_ = true;
    dragButton_ = button;
  }
  MouseDownOnKey(key, button, shift);
}

void TzrGuiMidiKeys::MouseDownOnKey(int key, gui::MouseButton button, gui::ShiftState shift) {
  // Only the left button changes key state; every button still reaches OnMouseDownOnMidiKey.
  if (button == gui::MouseButton::Left) {
    const TGuiSingleKey& k = keys_[static_cast<size_t>(key)];
    const bool downAndPinned = k.Has(TGuiSingleKey::kDown) && k.Has(TGuiSingleKey::kPinned);
    const bool ctrl = (shift & gui::ssCtrl) != 0;
    if (pinMode_ == pmdNone) {
      PressKey(key, true);
    } else if (ctrl) {
      // In a pin mode, Ctrl-click plays the key only while the button is held; ReleaseMomentaryKey
      // lets it go on MouseUp.
      if (PressKey(key, true)) momentaryKey_ = key;
    } else if (pinMode_ == pmdSingle) {
      // In single mode, clicking the one pinned key leaves it as it is, and clicking any other key
      // replaces it.
      if (!downAndPinned) {
        UnpinAll();
        PinKey(key, true);
      }
    } else if (downAndPinned) {
      // Any other pin mode toggles the key.
      UnpinKey(key, true);
    } else {
      PinKey(key, true);
    }
  }
  if (OnMouseDownOnMidiKey) OnMouseDownOnMidiKey(*this, key, button, shift);
}

void TzrGuiMidiKeys::MouseMove(gui::ShiftState shift, int x, int y) {
  gui::Control::MouseMove(shift, x, y);
  SetHoverKey(KeyAt({x, y}));
  // A right-button drag plays nothing, though hover is still tracked.
  if (!dragging_ || dragButton_ == gui::MouseButton::Right) return;
  const int key = KeyAt({x, y});  // -1 outside the control too
  // Everything the mouse holds comes up except the key under the pointer, which PressKey then
  // holds. Outside the keys the key is -1, so every held key is released.
  ReleaseUserKeys(key);
  if (key >= 0) PressKey(key, true);
}

void TzrGuiMidiKeys::MouseUp(gui::MouseButton button, gui::ShiftState shift, int x, int y) {
  const int key = KeyAt({x, y});
  // Releases on the frame rows are not reported; KeyAt already rules out the frame columns.
  if (EnabledInTree() && key >= 0 && y > 0 && y < Height() - 1) MouseUpOnKey(key, button, shift);
  // Keys come up with the button that put them down (only the left one presses), and every
  // one the mouse holds with the drag's own button.
  if (dragging_ && (button == dragButton_ || button == gui::MouseButton::Left)) {
    // The left button lets go of what it pressed even during another button's drag, but only the
    // drag's own button ends the drag.
    if (button == dragButton_) dragging_ = false;
    ReleaseUserKeys(-1);
  }
  gui::Control::MouseUp(button, shift, x, y);
  // Runs even when the release is outside the keys, so a momentary key never sticks.
  ReleaseMomentaryKey();
}

void TzrGuiMidiKeys::MouseUpOnKey(int key, gui::MouseButton button, gui::ShiftState shift) {
  ReleaseMomentaryKey();
  if (OnMouseUpOnMidiKey) OnMouseUpOnMidiKey(*this, key, button, shift);
}

void TzrGuiMidiKeys::ReleaseMomentaryKey() {
  if (!momentaryKey_) return;
  const int key = *momentaryKey_;
  // Cleared before ReleaseKey, so a nested call finds nothing left to release.
  momentaryKey_.reset();
  ReleaseKey(key, true);
}

void TzrGuiMidiKeys::MouseLeave() {
  gui::Control::MouseLeave();
  SetHoverKey(-1);
}

void TzrGuiMidiKeys::SetHoverKey(int key) {
  if (key == hoverKey_) return;
  const int left = hoverKey_;
  hoverKey_ = key;
  // The old key's leave is reported before the new key's enter.
  if (left >= 0) {
    keys_[static_cast<size_t>(left)].Flags &= ~TGuiSingleKey::kMouseOver;
    MarkChanged(left);
    if (OnKeyMouseLeave) OnKeyMouseLeave(*this, left);
  }
  if (key >= 0) {
    SetKeyFlags(key, TGuiSingleKey::kMouseOver);
    if (OnKeyMouseEnter) OnKeyMouseEnter(*this, key);
  }
}
