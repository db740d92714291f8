/*
 * Implements a single-line text editor whose text is held as UTF-8. The caret_ and anchor_ fields
 * are byte offsets that always sit on code point boundaries, and the selection lies between them.
 * The public selection API counts characters and converts through ByteOfChar and CharOfByte.
 * scroll_ is a pixel offset that ScrollToCaret adjusts to keep the caret visible. Every edit ends
 * in Changed, which scrolls, repaints and fires OnChange.
 */
#include "platform/gui/Edit.h"

#include <algorithm>

#include "platform/gui/Backend.h"
#include "platform/gui/Events.h"
#include "platform/gui/FontEngine.h"
#include "platform/gui/Style.h"
#include "platform/gui/Utf8.h"

namespace gui {

namespace {
constexpr int kPadding = 3;

// One line of text with control characters (line breaks, tabs) left out.
std::string SingleLine(std::string_view text) {
  std::string out;
  for (std::size_t pos = 0; pos < text.size();) {
    const char32_t cp = Utf8Decode(text, pos);
    if (cp == '\r' || cp == '\n') break;
    if (cp >= 0x20 && cp != 0x7F) Utf8Append(out, cp);
  }
  return out;
}
}  // namespace

Edit::Edit(Control* parent) : Control(parent) {
  SetBounds(0, 0, 121, 23);
  SetColor(kTransparent);
}

void Edit::SetText(const std::string& text) {
  std::string clean = SingleLine(text);
  // Setting equal text does nothing and fires no OnChange; otherwise the caret goes to the end
  // with nothing selected.
  if (clean == text_) return;
  text_ = std::move(clean);
  caret_ = anchor_ = text_.size();
  scroll_ = 0;
  Changed();
}

std::size_t Edit::ByteOfChar(std::size_t chars) const { return Utf8Prefix(text_, chars).size(); }
std::size_t Edit::CharOfByte(std::size_t bytes) const {
  // Byte counts past the end are clamped to the text's length before counting.
  return Utf8Length(std::string_view(text_).substr(0, std::min(bytes, text_.size())));
}

std::size_t Edit::SelStart() const { return CharOfByte(std::min(caret_, anchor_)); }
std::size_t Edit::SelLength() const { return CharOfByte(std::max(caret_, anchor_)) - SelStart(); }
std::size_t Edit::CaretPos() const { return CharOfByte(caret_); }

void Edit::SetSel(std::size_t start, std::size_t length) {
  anchor_ = ByteOfChar(start);
  caret_ = ByteOfChar(start + length);
  ScrollToCaret();
  Invalidate();
}

std::string Edit::SelText() const {
  const std::size_t a = std::min(caret_, anchor_), b = std::max(caret_, anchor_);
  return text_.substr(a, b - a);
}

void Edit::SelectAll() {
  anchor_ = 0;
  caret_ = text_.size();
  Invalidate();
}

void Edit::Changed() {
  ScrollToCaret();
  Invalidate();
  FireEvent(OnChange, *this);
}

void Edit::DeleteSelection() {
  const std::size_t a = std::min(caret_, anchor_), b = std::max(caret_, anchor_);
  text_.erase(a, b - a);
  caret_ = anchor_ = a;
}

void Edit::InsertText(const std::string& raw) {
  if (readOnly_) return;
  std::string text = SingleLine(raw);
  if (digitsOnly_) text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c < '0' || c > '9'; }), text.end());
  const std::size_t selected = SelLength();
  // Room counts characters: the current length less the selection that will be replaced. Example:
  // with maxLength_ 5, four characters and one selected, kept is 3 and room is 2, so inserting
  // "xyz" keeps "xy".
  if (maxLength_ > 0) {
    const std::size_t kept = Utf8Length(text_) - selected;
    const std::size_t room = kept >= maxLength_ ? 0 : maxLength_ - kept;
    text = std::string(Utf8Prefix(text, room));
  }
  // When nothing survives filtering but a selection exists, the selection is still deleted and
  // OnChange fires.
  if (text.empty() && selected == 0) return;
  DeleteSelection();
  text_.insert(caret_, text);
  caret_ = anchor_ = caret_ + text.size();
  Changed();
}

void Edit::CopyToClipboard() {
  if (Backend* b = GetBackend(); b && caret_ != anchor_) b->SetClipboardText(SelText());
}

void Edit::CutToClipboard() {
  if (readOnly_ || caret_ == anchor_) return;
  CopyToClipboard();
  DeleteSelection();
  Changed();
}

void Edit::PasteFromClipboard() {
  if (Backend* b = GetBackend()) InsertText(b->ClipboardText());
}

void Edit::MoveCaret(std::size_t bytes, bool extend) {
  caret_ = std::min(bytes, text_.size());
  if (!extend) anchor_ = caret_;
  ScrollToCaret();
  Invalidate();
}

bool Edit::WantsKey(Key key, ShiftState) const {
  switch (key) {
    case Key::Left: case Key::Right: case Key::Home: case Key::End: case Key::Backspace: case Key::Delete:
      return true;
    default:
      return false;
  }
}

void Edit::KeyDown(Key& key, ShiftState shift) {
  const bool extend = (shift & ssShift) != 0;
  const bool ctrl = (shift & ssCtrl) != 0;
  switch (key) {
    case Key::Left:
      // Without Shift, an existing selection collapses to its left edge instead of moving the
      // caret one code point.
      if (!extend && caret_ != anchor_) MoveCaret(std::min(caret_, anchor_), false);
      else MoveCaret(Utf8PrevBoundary(text_, caret_), extend);
      break;
    case Key::Right:
      if (!extend && caret_ != anchor_) MoveCaret(std::max(caret_, anchor_), false);
      else MoveCaret(Utf8NextBoundary(text_, caret_), extend);
      break;
    case Key::Home: MoveCaret(0, extend); break;
    case Key::End: MoveCaret(text_.size(), extend); break;
    case Key::Backspace:
    case Key::Delete:
      if (readOnly_) break;
      if (caret_ == anchor_) {
        // With no selection, the anchor is moved one code point back or forward so that
        // DeleteSelection removes just that code point. At either end of the text, nothing
        // changes.
        if (key == Key::Backspace && caret_ > 0) anchor_ = Utf8PrevBoundary(text_, caret_);
        else if (key == Key::Delete && caret_ < text_.size()) anchor_ = Utf8NextBoundary(text_, caret_);
        else break;
      }
      DeleteSelection();
      Changed();
      break;
    default:
      // Keys not handled here return early and keep their value, so the form can still act on
      // them.
      if (!ctrl) return;
      if (key == LetterKey('A')) SelectAll();
      else if (key == LetterKey('C')) CopyToClipboard();
      else if (key == LetterKey('X')) CutToClipboard();
      else if (key == LetterKey('V')) PasteFromClipboard();
      else return;
  }
  // Clearing the key marks it as consumed.
  key = Key::None;
}

void Edit::KeyPress(char32_t& ch) {
  // Non-digits are dropped here before any UTF-8 encoding takes place.
  if (digitsOnly_ && (ch < '0' || ch > '9')) return;
  InsertText(Utf8Encode(ch));
}

int Edit::XOfByte(std::size_t bytes) const {
  // The prefix width is rounded to whole pixels and shifted by the padding and the scroll.
  return kPadding - scroll_ +
         int(FontEngine::Instance().LineWidth(GetFont(), std::string_view(text_).substr(0, bytes)) + 0.5f);
}

std::size_t Edit::ByteAtX(int x) const {
  std::size_t best = 0;
  int bestDistance = std::abs(XOfByte(0) - x);
  for (std::size_t pos = 0; pos < text_.size();) {
    pos = Utf8NextBoundary(text_, pos);
    const int d = std::abs(XOfByte(pos) - x);
    // The strict comparison makes a tie go to the earlier boundary. Each candidate measures its
    // whole prefix again.
    if (d < bestDistance) best = pos, bestDistance = d;
  }
  return best;
}

void Edit::ScrollToCaret() {
  const int visible = Width() - 2 * kPadding;
  // The caret's x is taken in unscrolled text space. Example: Width 121 gives 115 visible pixels;
  // a caret at 130 with scroll_ 0 sets scroll_ to 15.
  const int x = XOfByte(caret_) + scroll_ - kPadding;
  if (x - scroll_ > visible) scroll_ = x - visible;
  if (x < scroll_) scroll_ = x;
  if (scroll_ < 0) scroll_ = 0;
}

void Edit::MouseDown(MouseButton button, ShiftState shift, int x, int y) {
  if (button == MouseButton::Left) {
    MoveCaret(ByteAtX(x), (shift & ssShift) != 0);
    selecting_ = true;
  }
  Control::MouseDown(button, shift, x, y);
}

void Edit::MouseMove(ShiftState shift, int x, int y) {
  // A drag extends the selection only while this control holds capture and the left button is
  // down; any other move ends selecting_.
  if (selecting_ && HasCapture() && (shift & ssLeft)) MoveCaret(ByteAtX(x), true);
  else selecting_ = false;
  Control::MouseMove(shift, x, y);
}

void Edit::DblClick() {
  SelectAll();
  Control::DblClick();
}

void Edit::Enter() {
  // Focusing the edit selects all of its text.
  SelectAll();
  Control::Enter();
}

void Edit::PaintLine(Canvas& canvas, int x, int top, Color color, int selLeft, int selRight) const {
  const Font& font = GetFont();
  if (selLeft >= selRight) {
    canvas.DrawText(font, color, x, top, text_);
    return;
  }
  // The selected part is drawn in the selection's own text colour, cut exactly at the
  // selection's edges, so that a glyph across an edge takes both colours.
  canvas.FillRect({selLeft, top, selRight, top + LineHeight(font)}, GetStyleExtraColor(sxSelection));
  const Rect clip = canvas.ClipRect();
  const struct {
    Rect area;
    Color color;
  } parts[] = {
      {{clip.left, clip.top, selLeft, clip.bottom}, color},
      {{selLeft, clip.top, selRight, clip.bottom}, GetStyleExtraColor(sxSelectionText)},
      {{selRight, clip.top, clip.right, clip.bottom}, color},
  };
  for (const auto& part : parts) {
    // PushClip intersects, so each part is also bounded by the current clip.
    canvas.PushClip(part.area);
    canvas.DrawText(font, part.color, x, top, text_);
    canvas.PopClip();
  }
}

void Edit::Paint(Canvas& canvas) {
  const bool enabled = EnabledInTree();
  const bool focused = Focused();
  canvas.FillRect(ClientRect(), enabled ? GetStyleColor(scEdit) : GetStyleColor(scEditDisabled));
  canvas.FrameRect(ClientRect(), focused ? GetStyleExtraColor(sxFocus) : GetStyleColor(scBorder));
  // Text and caret are clipped inside the one-pixel frame.
  canvas.PushClip(ClientRect().Inflate(-1));
  const int lineHeight = LineHeight(GetFont());
  const int top = (Height() - lineHeight) / 2;
  // A textColor_ with any alpha overrides the style colours.
  const Color text = AlphaOf(textColor_) ? textColor_
                     : enabled           ? GetStyleFontColor(sfEditBoxTextNormal)
                                         : GetStyleFontColor(sfEditBoxTextDisabled);
  // The selection is drawn only while the edit has focus.
  const bool selection = focused && caret_ != anchor_;
  PaintLine(canvas, kPadding - scroll_, top, text, selection ? XOfByte(std::min(caret_, anchor_)) : 0,
            selection ? XOfByte(std::max(caret_, anchor_)) : 0);
  if (focused && !readOnly_) {
    const int x = XOfByte(caret_);
    canvas.FillRect({x, top, x + 1, top + lineHeight}, text);
  }
  canvas.PopClip();
}

}  // namespace gui
