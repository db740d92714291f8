// A single-line edit whose text is always a number with a fixed count of decimals, edited
// the way a calculator display is: digits are inserted in the integer part and overwrite the
// decimals, a leading zero gives way to the first digit, "-" toggles the sign, the decimal
// separator jumps to the decimals, and Backspace and Delete keep the format. Pasted text is
// typed character by character. Values are clamped to the range only on leaving the field.
#pragma once

#include <functional>
#include <string>

#include "platform/gui/Edit.h"

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

class TzrNumericEdit : public gui::Edit {
 public:
  explicit TzrNumericEdit(gui::Control* parent);

  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment a);
  // Digits after the separator, 0..9; every assignment reformats the text.
  int Decimals() const { return decimals_; }
  void SetDecimals(int n);
  // The range; clamping happens only when they differ.
  double MinValue() const { return minValue_; }
  void SetMinValue(double v) { minValue_ = v; }
  double MaxValue() const { return maxValue_; }
  void SetMaxValue(double v) { maxValue_ = v; }
  // The number in the text: an empty or unreadable text gives 0. Never clamped.
  double Value() const;
  // Shows x rounded to Decimals places (halves away from zero); no change event when the
  // text stays the same.
  void SetValue(double x);
  std::string Version() const { return "1.00.08"; }
  // The character between the integer part and the decimals.
  char32_t DecimalSeparator() const { return separator_; }
  void SetDecimalSeparator(char32_t c);
  // Select everything when the field gets the focus other than by a left click.
  bool AutoSelect() const { return autoSelect_; }
  void SetAutoSelect(bool a) { autoSelect_ = a; }
  void SetReadOnly(bool r);

  // Replaces the text as given (it may then be no number at all, and reads as 0).
  void SetText(const std::string& text);
  // Clipboard and insertion go through the typing rules, character by character.
  void CutToClipboard();
  void PasteFromClipboard();
  void InsertText(const std::string& text);

  // After each text change whose value lies within [MinValue, MaxValue].
  std::function<void(gui::Control&)> OnValidChange;
  // On leaving the field when the value is still outside the range after clamping.
  std::function<void(gui::Control&)> OnInvalidEntry;
  // Before the typing rules; a handler may change the character or set it to 0.
  std::function<void(gui::Control&, char32_t&)> OnKeyPress;
  // Keys the field does not handle itself; a handler may set the key to Key::None.
  std::function<void(gui::Control&, gui::Key&, gui::ShiftState)> OnKeyDown;

  void KeyDown(gui::Key& key, gui::ShiftState shift) override;
  void KeyPress(char32_t& ch) override;
  void MouseDown(gui::MouseButton button, gui::ShiftState shift, int x, int y) override;
  void MouseMove(gui::ShiftState shift, int x, int y) override;
  void Paint(gui::Canvas& canvas) override;
  void Enter() override;
  void Exit() override;

 protected:
  void BoundsChanged(const gui::Rect& old) override;

 private:
  class SuppressChange;

  std::u32string Chars() const;
  // Sets text and caret; a different text raises the change.
  void Put(const std::u32string& text, int caret);
  void SetTextSilently(const std::string& utf8);
  void Change();
  void Reformat();
  // Pulls Value into the range (when it is one) and returns the value then shown.
  double RangeClamp();
  std::string FormatValue(double x) const;

  void TypeKey(char32_t key);
  void DeleteOneChar(bool backspace);
  void DeleteSelected();
  void InsertDigitAsSystem(char32_t digit);
  void Feed(const std::string& utf8);

  void SelectBetween(std::size_t a, std::size_t b);
  int TextLeft() const;
  int CharAtX(int x) const;
  int MinimumHeight() const;

  TAlignment alignment_ = TAlignment::taRightJustify;
  int decimals_ = 2;
  double minValue_ = 0;
  double maxValue_ = 0;
  char32_t separator_ = U'.';
  bool autoSelect_ = true;
  bool selecting_ = false;
  std::size_t dragAnchor_ = 0;
  int suppressOnChange_ = 0;
};
