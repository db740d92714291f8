// The piano keyboard: keys go down pressed (by the mouse or from code) or pinned, each kind
// kept in its own sorted list; colours come from the active skin when the form has loaded.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "controls/zrCommonUI.h"
#include "common/zrIntList.h"
#include "platform/gui/Control.h"

// One key slot. Areas are in control pixels with right and bottom included.
struct TGuiSingleKey {
  enum Flag : unsigned {
    kBlack = 1u << 0,
    kVisible = 1u << 1,  // its area is valid
    kDown = 1u << 2,
    kMouseOver = 1u << 3,
    kHeldByUser = 1u << 4,  // put down by a mouse action with events
    kPinned = 1u << 5,
    // Who holds it pressed: PressKey with events (the mouse) or without (code); it stays
    // pressed until both have let go.
    kPressedByUser = 1u << 6,
    kPressedByCode = 1u << 7,
  };
  int KeyNo = 0;
  unsigned Flags = 0;
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  // Unset colours fall back to the control's key colours.
  std::optional<TColor> NormalColor, DownColor, HoverColor;

  bool Has(unsigned flag) const { return (Flags & flag) != 0; }
  bool Contains(gui::Point p) const { return p.x >= Left && p.x <= Right && p.y >= Top && p.y <= Bottom; }
  gui::Rect Area() const { return {Left, Top, Right + 1, Bottom + 1}; }
};

enum TPinMode { pmdNone, pmdSingle, pmdMulti };

class TzrGuiMidiKeys : public gui::Control {
 public:
  static constexpr int kKeySlots = 128;  // MIDI note numbers

  using TOnAllowKeyDown = std::function<void(TzrGuiMidiKeys& sender, int keyNo, bool& cont)>;
  using TOnKeyEvent = std::function<void(TzrGuiMidiKeys& sender, int keyNo)>;
  // The canvas's origin is the control's; textColor is the colour a label on this key takes.
  using TOnDrawKey = std::function<void(TzrGuiMidiKeys& sender, const TGuiSingleKey& key,
                                        gui::Canvas& canvas, TColor textColor)>;
  using TOnMidiKeyMouse = std::function<void(TzrGuiMidiKeys& sender, int keyNo, gui::MouseButton button,
                                             gui::ShiftState shift)>;

  explicit TzrGuiMidiKeys(gui::Control* parent);

  // Layout.
  int BaseOctave() const { return baseOctave_; }
  void SetBaseOctave(int octave);
  int NumOctaves() const { return numOctaves_; }
  void SetNumOctaves(int count);
  bool IncludeLastOctave() const { return includeLastOctave_; }
  void SetIncludeLastOctave(bool include);
  // The black keys' height as a fraction of the keyboard's.
  float BlackKeyHeight() const { return blackKeyHeight_; }
  void SetBlackKeyHeight(float fraction);
  int FirstKey() const;
  int LastKey() const;  // included
  const TGuiSingleKey& Key(int keyNo) const { return keys_[static_cast<size_t>(keyNo)]; }
  // The key under a point of the control, or -1.
  int KeyAt(gui::Point p) const;

  TPinMode PinMode() const { return pinMode_; }
  void SetPinMode(TPinMode mode);
  bool AllowKeyDragging() const { return allowKeyDragging_; }

  // Shows the key down as pressed; false when vetoed or already pressed. The mouse (with
  // events) and code (without) each hold a key on their own: it stays down as pressed until
  // both have let go, and only the mouse's press and release fire events.
  bool PressKey(int key, bool doEvents);
  void ReleaseKey(int key, bool doEvents);
  void PinKey(int key, bool doEvents);
  void UnpinKey(int key, bool doEvents);
  void UnpinAll();
  // Releases every key the mouse holds down, except exceptKey (-1 for none).
  void ReleaseUserKeys(int exceptKey);
  // Repaints the keys changed since the last request, and only those.
  void RequestRedraw();

  const TzrIntList& PressedKeys() const { return pressedKeys_; }
  const TzrIntList& PinnedKeys() const { return pinnedKeys_; }
  std::optional<int> MomentaryKey() const { return momentaryKey_; }

  // Colours; fixed when the form loads.
  TColor BorderColor() const { return borderColor_; }
  TColor BlackKeyBaseColor() const { return blackKeyBaseColor_; }
  TColor WhiteKeyBaseColor() const { return whiteKeyBaseColor_; }
  TColor PressedColor() const { return pressedColor_; }
  TColor PressedFontColor() const { return pressedFontColor_; }
  TColor PinnedColor() const { return pinnedColor_; }
  TColor PinnedFontColor() const { return pinnedFontColor_; }
  TColor BlackKeyColor() const { return blackKeyColor_; }
  TColor WhiteKeyColor() const { return whiteKeyColor_; }
  TColor BlackKeyPressedColor() const { return blackKeyPressedColor_; }
  TColor WhiteKeyPressedColor() const { return whiteKeyPressedColor_; }
  TColor BlackKeyHoverColor() const { return blackKeyHoverColor_; }
  TColor WhiteKeyHoverColor() const { return whiteKeyHoverColor_; }
  // The colour a label on this key is drawn in.
  TColor KeyTextColor(const TGuiSingleKey& key) const;

  TOnAllowKeyDown OnAllowKeyDown;
  TOnDrawKey OnDrawKey;
  TOnKeyEvent OnKeyPinned;
  TOnKeyEvent OnKeyPressed;
  TOnKeyEvent OnKeyReleased;
  TOnKeyEvent OnKeyUnpinned;
  // The mouse moved onto or off a key.
  TOnKeyEvent OnKeyMouseEnter;
  TOnKeyEvent OnKeyMouseLeave;
  TOnMidiKeyMouse OnMouseDownOnMidiKey;
  TOnMidiKeyMouse OnMouseUpOnMidiKey;

  void Loaded() override;
  void Paint(gui::Canvas& canvas) override;
  void MouseDown(gui::MouseButton button, gui::ShiftState shift, int x, int y) override;
  void MouseMove(gui::ShiftState shift, int x, int y) override;
  void MouseUp(gui::MouseButton button, gui::ShiftState shift, int x, int y) override;
  void MouseLeave() override;

 protected:
  void BoundsChanged(const gui::Rect& old) override;

 private:
  void UpdateKeyGeometry();
  void SetKeyFlags(int key, unsigned flags);
  // Forced clears down, held and pinned; soft only when the user does not hold the key.
  void ReleaseBaseKey(int key, bool forced);
  void SetDownColor(int key, TColor c);
  void MarkChanged(int key);
  void DrawKey(gui::Canvas& canvas, const TGuiSingleKey& key);
  TColor FillColor(const TGuiSingleKey& key) const;
  void MouseDownOnKey(int key, gui::MouseButton button, gui::ShiftState shift);
  void MouseUpOnKey(int key, gui::MouseButton button, gui::ShiftState shift);
  void ReleaseMomentaryKey();
  void SetHoverKey(int key);
  static bool ValidKey(int key) { return key >= 0 && key < kKeySlots; }

  std::array<TGuiSingleKey, kKeySlots> keys_;
  TzrIntList pressedKeys_;
  TzrIntList pinnedKeys_;
  TzrIntList changedKeys_;
  std::optional<int> momentaryKey_;
  TPinMode pinMode_ = pmdNone;
  bool allowKeyDragging_ = true;
  bool dragging_ = false;
  int hoverKey_ = -1;
  gui::MouseButton dragButton_ = gui::MouseButton::Left;
  int baseOctave_ = 3;
  int numOctaves_ = 3;
  bool includeLastOctave_ = false;
  float blackKeyHeight_ = 0.63f;

  TColor borderColor_ = gui::kBlack;
  TColor blackKeyBaseColor_ = gui::Hex(0x333333);
  TColor whiteKeyBaseColor_ = gui::Hex(0xF8F8F8);
  TColor pressedColor_ = gui::Hex(0x808080);
  TColor pressedFontColor_ = gui::Hex(0x000000);
  TColor pinnedColor_ = gui::Hex(0x808080);
  TColor pinnedFontColor_ = gui::Hex(0x000000);
  TColor blackKeyColor_ = blackKeyBaseColor_;
  TColor whiteKeyColor_ = whiteKeyBaseColor_;
  TColor blackKeyPressedColor_ = DarkenColor(pressedColor_, 15);
  TColor whiteKeyPressedColor_ = pressedColor_;
  TColor blackKeyHoverColor_ = blackKeyBaseColor_;
  TColor whiteKeyHoverColor_ = whiteKeyBaseColor_;
};
