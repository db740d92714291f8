// Single-line edit: caret, selection, clipboard, maximum length, digits only.
#pragma once

#include <cstddef>
#include <string>

#include "platform/gui/Control.h"

namespace gui {

class Edit : public Control {
 public:
  explicit Edit(Control* parent);

  const std::string& Text() const { return text_; }
  // Sets the text from code (no length or digit filtering; line breaks are dropped).
  void SetText(const std::string& text);
  // At most this many characters can be typed or pasted; 0 for no limit.
  std::size_t MaxLength() const { return maxLength_; }
  void SetMaxLength(std::size_t n) { maxLength_ = n; }
  void SetDigitsOnly(bool d) { digitsOnly_ = d; }
  bool DigitsOnly() const { return digitsOnly_; }
  void SetReadOnly(bool r) { readOnly_ = r; }
  bool ReadOnly() const { return readOnly_; }
  void SetTextColor(Color c) { textColor_ = c; Invalidate(); }

  // Selection in characters; the caret is at the selection's moving end.
  std::size_t SelStart() const;
  std::size_t SelLength() const;
  void SetSel(std::size_t start, std::size_t length);
  std::string SelText() const;
  void SelectAll();
  std::size_t CaretPos() const;  // in characters

  void CutToClipboard();
  void CopyToClipboard();
  void PasteFromClipboard();
  // Replaces the selection as typing would (filters and limits apply).
  void InsertText(const std::string& text);

  bool CanFocus() const override { return true; }
  bool WantsKey(Key key, ShiftState shift) const override;
  void KeyDown(Key& key, ShiftState shift) override;
  void KeyPress(char32_t& ch) override;
  void MouseDown(MouseButton button, ShiftState shift, int x, int y) override;
  void MouseMove(ShiftState shift, int x, int y) override;
  void DblClick() override;
  void Paint(Canvas& canvas) override;
  void Enter() override;

 protected:
  // Draws the text with its first character at x; the part between the pixel columns
  // selLeft and selRight (when they differ) on the selection, in the selection's text colour.
  void PaintLine(Canvas& canvas, int x, int top, Color color, int selLeft, int selRight) const;

 private:
  std::size_t ByteOfChar(std::size_t chars) const;
  std::size_t CharOfByte(std::size_t bytes) const;
  std::size_t ByteAtX(int x) const;
  int XOfByte(std::size_t bytes) const;
  void MoveCaret(std::size_t bytes, bool extend);
  void DeleteSelection();
  void Changed();
  void ScrollToCaret();

  std::string text_;
  std::size_t caret_ = 0;   // byte offset, always on a character boundary
  std::size_t anchor_ = 0;  // other end of the selection
  std::size_t maxLength_ = 0;
  bool digitsOnly_ = false;
  bool readOnly_ = false;
  bool selecting_ = false;
  int scroll_ = 0;
  Color textColor_ = kTransparent;
};

}  // namespace gui
