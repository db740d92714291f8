/*
 * Keeps an edit box's text a formatted number: an optional leading minus, an integer part without
 * leading zeros, and exactly Decimals digits after the separator. Typing, pasting and deleting go
 * through TypeKey and DeleteOneChar, which rebuild the text and caret by rule instead of letting
 * the base edit insert freely. Every rewrite goes through Put, which sets the text with OnChange
 * held off and then calls Change only when the text differs. Any event handler may destroy the
 * control, so life tokens are checked after each one.
 */
#include "controls/zrNumericEdit.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "controls/zrCommonUI.h"
#include "platform/gui/Backend.h"
#include "platform/gui/Events.h"
#include "platform/gui/Form.h"
#include "platform/gui/FontEngine.h"
#include "platform/gui/Style.h"
#include "platform/gui/Utf8.h"

namespace {

constexpr int kPadding = 3;
constexpr char32_t kBackspace = 8;
constexpr char32_t kEnter = 13;
constexpr char32_t kEscape = 27;
// Control characters that the edit turns into copy, paste and cut.
constexpr char32_t kCtrlC = 3, kCtrlV = 22, kCtrlX = 24;
// A number has at most a few hundred digits; more pasted text is no number worth typing.
constexpr std::size_t kMaxPastedChars = 1024;

bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

std::u32string Decode(const std::string& utf8) {
  std::u32string out;
  for (std::size_t pos = 0; pos < utf8.size();) out.push_back(gui::Utf8Decode(utf8, pos));
  return out;
}

std::string Encode(const std::u32string& text) {
  std::string out;
  for (char32_t c : text) gui::Utf8Append(out, c);
  return out;
}

int Length(const std::u32string& s) { return static_cast<int>(s.size()); }

// The integer part of |x| * 10^decimals rounded half away from zero, as decimal digits,
// worked on the number's first 15 significant digits so that 1.005 shows as 1.01.
std::string RoundedDigits(double x, int decimals) {
  char buf[32];
  // %.14e prints 15 significant digits: for 1.005 at 2 decimals the mantissa is 100500000000000
  // with exponent 0, so kept is 3, digits is 100, and because the next digit is 5 the result is
  // 101.
  std::snprintf(buf, sizeof buf, "%.14e", std::fabs(x));
  std::string mantissa;
  const char* p = buf;
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') mantissa.push_back(*p);
  const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
  const int kept = exponent + decimals + 1;  // mantissa digits before the rounding point
  // Rounding falls before the first digit: 0.005 at 2 decimals has exponent -3 and kept 0, so its
  // leading 5 rounds up to 1 (0.01), while 0.004 gives 0.
  if (kept <= 0) return (kept == 0 && mantissa[0] >= '5') ? "1" : "0";
  // Past the 15 digits zeros are padded on: 1e20 at 2 decimals gives the 15 digits and 8 zeros.
  if (kept >= static_cast<int>(mantissa.size())) return mantissa + std::string(kept - mantissa.size(), '0');
  std::string digits = mantissa.substr(0, kept);
  if (mantissa[kept] >= '5') {
    int i = kept - 1;
    // A carry runs through nines: 9.995 at 2 decimals turns 999 into 000 and then gains a leading
    // 1, giving 1000, shown as 10.00.
    for (; i >= 0 && digits[i] == '9'; --i) digits[i] = '0';
    if (i < 0) digits.insert(digits.begin(), '1');
    else ++digits[i];
  }
  return digits;
}

}  // namespace

// Holds back OnChange (but not the value check) while it lives.
class TzrNumericEdit::SuppressChange {
 public:
  // The count lets these scopes nest.
  explicit SuppressChange(TzrNumericEdit& edit) : edit_(edit) { ++edit_.suppressOnChange_; }
  ~SuppressChange() { --edit_.suppressOnChange_; }

 private:
  TzrNumericEdit& edit_;
};

TzrNumericEdit::TzrNumericEdit(gui::Control* parent) : gui::Edit(parent) {
  SetWidth(73);
  SetDigitsOnly(true);
  // SetValue writes the text, and Reformat then clamps it into the range.
  SetValue(0);
  Reformat();
}

// ---- Properties ----------------------------------------------------------------------------

void TzrNumericEdit::SetAlignment(TAlignment a) {
  alignment_ = a;
  Invalidate();
}

void TzrNumericEdit::SetDecimals(int n) {
  decimals_ = std::clamp(n, 0, 9);
  Reformat();
}

void TzrNumericEdit::SetDecimalSeparator(char32_t c) {
  // A nul, minus or digit used as separator could not be told apart from the number's own
  // characters, so such calls change nothing.
  if (c == 0 || c == U'-' || IsDigit(c)) return;
  separator_ = c;
  Reformat();
}

void TzrNumericEdit::SetReadOnly(bool r) {
  gui::Edit::SetReadOnly(r);
  Invalidate();
}

double TzrNumericEdit::Value() const {
  const std::u32string text = Chars();
  std::string ascii;
  for (char32_t c : text) {
    // The separator maps to '.', the point that from_chars reads; any other non-ASCII character
    // makes the value 0, as do empty, partly parsed or infinite text.
    if (c == separator_) ascii.push_back('.');
    else if (c < 0x80) ascii.push_back(static_cast<char>(c));
    else return 0;
  }
  if (ascii.empty()) return 0;
  // from_chars takes no "+"; a leading one is as good as none.
  const char* first = ascii.data();
  const char* last = first + ascii.size();
  // The '+' is skipped only when something other than a minus follows, so "+-5" still fails
  // instead of reading as -5.
  if (*first == '+' && last - first > 1 && first[1] != '-') ++first;
  double value = 0;
  const auto [end, error] = std::from_chars(first, last, value);
  if (error != std::errc() || end != last || !std::isfinite(value)) return 0;
  return value;
}

std::string TzrNumericEdit::FormatValue(double x) const {
  if (!std::isfinite(x)) x = 0;
  std::string digits = RoundedDigits(x, decimals_);
  // Padding keeps at least one integer digit: 0.05 at 2 decimals rounds to 5, is padded to 005,
  // and is shown as 0, separator, 05.
  if (static_cast<int>(digits.size()) < decimals_ + 1)
    digits.insert(digits.begin(), decimals_ + 1 - digits.size(), '0');
  // A value that rounds to all zeros drops its minus, so -0.001 shows as 0.00.
  const bool zero = digits.find_first_not_of('0') == std::string::npos;
  std::string out = (x < 0 && !zero) ? "-" : "";
  out += digits.substr(0, digits.size() - decimals_);
  if (decimals_ > 0) {
    gui::Utf8Append(out, separator_);
    out += digits.substr(digits.size() - decimals_);
  }
  return out;
}

void TzrNumericEdit::SetValue(double x) {
  const std::string text = FormatValue(x);
  // The caret goes to the end; unchanged text leaves the caret and selection alone.
  if (text != Text()) Put(Decode(text), Length(Decode(text)));
}

void TzrNumericEdit::SetText(const std::string& text) {
  const std::u32string chars = Decode(text);
  Put(chars, Length(chars));
}

// ---- Text changes ----------------------------------------------------------------------------

std::u32string TzrNumericEdit::Chars() const { return Decode(Text()); }

void TzrNumericEdit::SetTextSilently(const std::string& utf8) {
  // OnChange is moved out while the base edit sets the text, so nothing reaches it from there; Put
  // calls Change itself afterwards.
  auto handler = std::move(OnChange);
  OnChange = nullptr;
  gui::Edit::SetText(utf8);
  OnChange = std::move(handler);
}

void TzrNumericEdit::Put(const std::u32string& text, int caret) {
  const std::string utf8 = Encode(text);
  const bool changed = utf8 != Text();
  if (changed) SetTextSilently(utf8);
  // The caret is clamped to 0..length and the selection collapsed.
  SetSel(static_cast<std::size_t>(std::clamp(caret, 0, Length(text))), 0);
  if (changed) Change();
}

void TzrNumericEdit::Change() {
  const gui::LifeToken life = Life();
  if (suppressOnChange_ == 0) gui::FireEvent(OnChange, *this);
  if (life.expired()) return;
  const double v = Value();
  // OnValidChange ignores SuppressChange, so during DeleteSelected it can fire at each step.
  if (minValue_ <= v && v <= maxValue_) gui::FireEvent(OnValidChange, *this);
}

double TzrNumericEdit::RangeClamp() {
  // Equal bounds mean no range; otherwise each bound is applied through SetValue, so the text is
  // reformatted too.
  if (minValue_ != maxValue_) {
    if (Value() < minValue_) SetValue(minValue_);
    if (Value() > maxValue_) SetValue(maxValue_);
  }
  return Value();
}

void TzrNumericEdit::Reformat() {
  // Reformatting is not an edit by the user, so OnChange is held back.
  SuppressChange quiet(*this);
  const std::string text = FormatValue(RangeClamp());
  if (text != Text()) Put(Decode(text), Length(Decode(text)));
}

// ---- Deleting ------------------------------------------------------------------------------

void TzrNumericEdit::DeleteOneChar(bool backspace) {
  std::u32string t = Chars();
  const int L = Length(t);
  const int D = decimals_;
  const int caret = static_cast<int>(SelStart());
  const int i = backspace ? caret : caret + 1;  // 1-based index of the character to remove
  if (i <= 0 || i > L) return;
  const bool negative = t.find(U'-') != std::u32string::npos;
  auto removeAt = [&](int index) { t.erase(static_cast<std::size_t>(index - 1), 1); };

  // separator is the 1-based index of the separator character: in 12.34 with 2 decimals it is 3.
  if (D > 0) {
    const int separator = L - D;
    if (i > separator) {
      // A removed decimal is refilled at the end: Backspace after the 4 of 12.34 gives 12.30 with
      // the caret after the 3.
      removeAt(i);
      t.push_back(U'0');  // the decimals keep their width
      Put(t, i - 1);
    } else if (i == separator) {
      // The separator is never deleted; the caret only steps over it, left for Backspace and right
      // for Delete.
      SetSel(static_cast<std::size_t>(backspace ? separator - 1 : separator), 0);
    } else if (i == 2 && separator == 3 && negative) {
      // Deleting the only integer digit leaves a zero: -5.00 becomes -0.00 with the caret after
      // the minus.
      Put(U"-0" + t.substr(2), 1);
    } else if (i == 1 && separator == 2) {
      // Likewise 5.00 becomes 0.00.
      t[0] = U'0';
      Put(t, 1);
    } else {
      removeAt(i);
      Put(t, i - 1);
    }
    return;
  }
  // Without decimals the same rule turns -5 into -0 and 5 into 0.
  if (i == 2 && L == 2 && negative) {
    Put(U"-0", 1);
  } else if (i == 1 && L == 1) {
    Put(U"0", 1);
  } else {
    removeAt(i);
    Put(t, i - 1);
  }
}

// Backspace over each selected character from its end: selected decimals become trailing
// zeros and a cleared integer part becomes "0".
void TzrNumericEdit::DeleteSelected() {
  const int count = static_cast<int>(SelLength());
  if (count == 0) return;
  const gui::LifeToken life = Life();
  {
    SuppressChange quiet(*this);
    // Backspacing count times from the selection's end removes exactly the selection, and Change
    // fires once afterwards: selecting 2.3 in 12.34 gives 12.40, then the caret hops the
    // separator, then 1.40.
    SetSel(SelStart() + count, 0);
    for (int k = 0; k < count && !life.expired(); ++k) DeleteOneChar(true);
  }
  if (!life.expired()) Change();
}

// What the system edit does with a digit: insert it at the caret within MaxLength.
void TzrNumericEdit::InsertDigitAsSystem(char32_t digit) {
  std::u32string t = Chars();
  const std::size_t start = SelStart(), selected = SelLength();
  // The text left once the selection is removed must be shorter than MaxLength; zero means no
  // limit.
  if (MaxLength() > 0 && t.size() - selected >= MaxLength()) return;
  t.replace(start, selected, 1, digit);
  Put(t, static_cast<int>(start) + 1);
}

// ---- Typing ----------------------------------------------------------------------------------

void TzrNumericEdit::TypeKey(char32_t key) {
  const gui::LifeToken life = Life();
  // Enter and Escape press the form's default and cancel buttons.
  if (key == kEnter || key == kEscape) {
    if (gui::Form* form = GetForm())
      form->HandleKey({true, key == kEnter ? gui::Key::Enter : gui::Key::Escape, 0});
    // Enter stops here, while Escape goes on to OnKeyPress.
    if (life.expired() || key == kEnter) return;
  }
  gui::FireEvent(OnKeyPress, *this, key);
  if (life.expired() || ReadOnly()) return;
  // Ctrl+C, V and X arrive here as control characters and are left to key-down handling.
  if (key == 0 || key == kCtrlC || key == kCtrlV || key == kCtrlX) return;

  const bool hadSelection = SelLength() > 0;
  // The separator only collapses the selection, so the caret can jump to the decimals; any other
  // key first deletes the selection, even a key that is dropped later.
  if (key == separator_) SetSel(SelStart(), 0);
  else if (hadSelection) DeleteSelected();
  if (life.expired()) return;

  const bool negative = Chars().find(U'-') != std::u32string::npos;
  const int D = decimals_;
  bool dropped = !(key == kBackspace || key == U'-' || IsDigit(key) || key == separator_);
  bool consumed = false;
  int p = static_cast<int>(SelStart());
  // No leading zero can be typed at the start.
  if (key == U'0' && p == 0) dropped = true;
  if (key == separator_ && D == 0) dropped = true;
  if (key == U'-') {
    // The minus toggles the sign only when negatives are allowed, moving the caret by one so it
    // stays beside the same digit; the key inserts nothing more.
    if (minValue_ < 0) {
      std::u32string t = Chars();
      if (t.find(U'-') != std::u32string::npos) Put(t.substr(1), p - 1);
      else Put(U"-" + t, p + 1);
      if (life.expired()) return;
    }
    dropped = true;
  }
  std::u32string t = Chars();
  int L = Length(t);
  p = static_cast<int>(SelStart());
  // Decimals have a fixed width and are overwritten, so a digit typed after the last one is
  // dropped.
  if (D > 0 && p == L && key != kBackspace && key != separator_) dropped = true;
  // L - D is the caret just after the separator: position 3 in 12.34.
  if (key == separator_ && !dropped) {
    SetSel(static_cast<std::size_t>(std::clamp(L - D, 0, L)), 0);
    consumed = true;
  }
  if (negative && SelStart() == 0 && L > 0) SetSel(1, 0);  // never before the minus
  if (dropped || consumed) return;

  p = static_cast<int>(SelStart());
  if (key == kBackspace) {
    // A selection was Backspace's whole work, done above.
    if (!hadSelection) DeleteOneChar(true);
    return;
  }
  const bool secondIsZero = L >= 2 && t[1] == U'0';
  const bool firstIsZero = L >= 1 && t[0] == U'0';
  if (D > 0) {
    const int separator = L - D;  // caret position of the first decimal
    // This replaces the placeholder zero: typing 7 into -0.00 gives -7.00, with the caret after
    // the 7.
    if (p <= 2 && secondIsZero && negative) {
      Put(std::u32string(U"-") + key + t.substr(2), 2);
    } else if (p <= 1 && firstIsZero) {
      t[0] = key;
      Put(t, 1);
    } else if (p < separator - 1) {
      const int selected = static_cast<int>(SelLength());
      t.insert(static_cast<std::size_t>(p), 1, key);
      Put(t, p + selected > separator ? p : p + 1);
    } else if (p == separator - 1) {
      InsertDigitAsSystem(key);
    } else {
      // In the decimals a digit overwrites the one after the caret.
      t = t.substr(0, static_cast<std::size_t>(p)) + key +
          (p + 1 < L ? t.substr(static_cast<std::size_t>(p) + 1) : std::u32string());
      // With the caret at 3 in 12.34, typing 9 gives 12.94 and puts the caret at 4.
      Put(t, p + 1);
    }
    return;
  }
  // Without decimals, -0 and 0 take the typed digit in place of the zero.
  if (p <= 2 && secondIsZero && negative) {
    Put(std::u32string(U"-") + key, 2);
  } else if (p <= 1 && firstIsZero) {
    Put(std::u32string(1, key), 1);
  } else {
    InsertDigitAsSystem(key);
  }
}

// Each character goes through TypeKey, so every typing rule applies and non-digits are dropped; at
// most kMaxPastedChars characters are read.
void TzrNumericEdit::Feed(const std::string& utf8) {
  const gui::LifeToken life = Life();
  gui::Form* form = GetForm();
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < utf8.size() && count < kMaxPastedChars; ++count) {
    TypeKey(gui::Utf8Decode(utf8, pos));
    // A pasted Enter may have answered the dialog: the rest goes nowhere.
    if (life.expired() || (form && !form->IsShowing())) return;
  }
}

void TzrNumericEdit::InsertText(const std::string& text) {
  if (ReadOnly()) return;
  // Inserted text replaces the selection before any character is typed.
  DeleteSelected();
  Feed(text);
}

void TzrNumericEdit::PasteFromClipboard() {
  if (gui::Backend* backend = gui::GetBackend()) InsertText(backend->ClipboardText());
}

void TzrNumericEdit::CutToClipboard() {
  if (ReadOnly() || SelLength() == 0) return;
  CopyToClipboard();
  DeleteSelected();
}

// ---- Keys, mouse and focus -------------------------------------------------------------------

void TzrNumericEdit::KeyDown(gui::Key& key, gui::ShiftState shift) {
  const gui::LifeToken life = Life();
  const bool ctrl = (shift & gui::ssCtrl) != 0;
  // Delete is handled here and the key cleared, so the base edit does nothing more.
  if (key == gui::Key::Delete) {
    if (!ReadOnly()) {
      if (SelLength() == 0) {
        DeleteOneChar(false);
      } else {
        DeleteSelected();
        if (!life.expired()) Change();
      }
    }
    key = gui::Key::None;
    return;
  }
  if (key == gui::Key::Backspace) {
    // Backspace goes through TypeKey, so OnKeyPress sees it and a selection is removed as a whole.
    TypeKey(kBackspace);
    key = gui::Key::None;
    return;
  }
  if (ctrl && key == gui::LetterKey('A')) {
    SelectAll();
    key = gui::Key::None;
    return;
  }
  if (ctrl && key == gui::LetterKey('V')) {
    PasteFromClipboard();
    key = gui::Key::None;
    return;
  }
  if (ctrl && key == gui::LetterKey('X')) {
    CutToClipboard();
    key = gui::Key::None;
    return;
  }
  // Other keys reach OnKeyDown first; a handler that sets the key to None keeps the base edit from
  // handling it.
  gui::FireEvent(OnKeyDown, *this, key, shift);
  if (life.expired() || key == gui::Key::None) return;
  gui::Edit::KeyDown(key, shift);
}

void TzrNumericEdit::KeyPress(char32_t& ch) {
  TypeKey(ch);
  // Clearing the character keeps the base edit from inserting it again.
  ch = 0;
}

void TzrNumericEdit::Enter() {
  // A click places the caret itself, so only focus gained without the left button selects
  // everything.
  if (autoSelect_ && !IsLeftButtonDown()) SelectAll();
  gui::Control::Enter();
}

void TzrNumericEdit::Exit() {
  const gui::LifeToken life = Life();
  if (minValue_ != maxValue_) {
    // The value is clamped on leaving; OnInvalidEntry fires only if the value still lies outside
    // the range, as when minimum 0.004 at 2 decimals is written as 0.00.
    const double v = RangeClamp();
    if (!life.expired() && (v < minValue_ || v > maxValue_)) gui::FireEvent(OnInvalidEntry, *this);
  }
  if (!life.expired()) gui::Control::Exit();
}

int TzrNumericEdit::TextLeft() const {
  gui::FontEngine& engine = gui::FontEngine::Instance();
  const int width = static_cast<int>(engine.LineWidth(GetFont(), Text()) + 0.5f);
  const int room = Width() - 2 * kPadding;
  int left = kPadding;
  if (width <= room) {
    if (alignment_ == TAlignment::taRightJustify) left += room - width;
    else if (alignment_ == TAlignment::taCenter) left += (room - width) / 2;
    return left;
  }
  // Too long for the box: keep the caret in view.
  const std::string head(gui::Utf8Prefix(Text(), CaretPos()));
  const int caretX = static_cast<int>(engine.LineWidth(GetFont(), head) + 0.5f);
  // The text shifts left so that the caret sits at the right edge: with room 60 and the caret at
  // 80 pixels, the text starts at -17.
  return caretX > room ? kPadding + room - caretX : kPadding;
}

int TzrNumericEdit::CharAtX(int x) const {
  gui::FontEngine& engine = gui::FontEngine::Instance();
  const int left = TextLeft();
  const std::string& text = Text();
  // The candidates are character boundaries, index 0 being the left edge; the nearest wins, and a
  // tie keeps the earlier one.
  int best = 0, bestDistance = std::abs(left - x), index = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    pos = gui::Utf8NextBoundary(text, pos);
    ++index;
    const int cx = left + static_cast<int>(engine.LineWidth(GetFont(), std::string_view(text).substr(0, pos)) + 0.5f);
    if (std::abs(cx - x) < bestDistance) best = index, bestDistance = std::abs(cx - x);
  }
  return best;
}

void TzrNumericEdit::MouseDown(gui::MouseButton button, gui::ShiftState shift, int x, int y) {
  if (button == gui::MouseButton::Left) {
    const std::size_t at = static_cast<std::size_t>(CharAtX(x));
    // Shift+click extends from the previous anchor, while a plain click sets a new one.
    if (!(shift & gui::ssShift)) dragAnchor_ = at;
    SelectBetween(dragAnchor_, at);
    selecting_ = true;
  }
  gui::Control::MouseDown(button, shift, x, y);
}

void TzrNumericEdit::MouseMove(gui::ShiftState shift, int x, int y) {
  // Dragging goes on only while the mouse is captured and the left button held; anything else ends
  // it.
  if (selecting_ && HasCapture() && (shift & gui::ssLeft)) SelectBetween(dragAnchor_, CharAtX(x));
  else selecting_ = false;
  gui::Control::MouseMove(shift, x, y);
}

void TzrNumericEdit::SelectBetween(std::size_t a, std::size_t b) {
  SetSel(std::min(a, b), std::max(a, b) - std::min(a, b));
}

void TzrNumericEdit::Paint(gui::Canvas& canvas) {
  using namespace gui;
  const bool enabled = EnabledInTree();
  const bool focused = Focused();
  // Read-only and disabled fields take the button face; otherwise their own colour.
  Color face = AlphaOf(GetColor()) ? GetColor() : GetStyleColor(scEdit);
  if (ReadOnly() || !enabled) face = GetStyleColor(scButtonNormal);
  canvas.FillRect(ClientRect(), face);
  canvas.FrameRect(ClientRect(), focused ? GetStyleExtraColor(sxFocus) : GetStyleColor(scBorder));
  // Text is clipped inside the one-pixel frame.
  canvas.PushClip(ClientRect().Inflate(-1));
  FontEngine& engine = FontEngine::Instance();
  const int left = TextLeft();
  auto xOf = [&](std::size_t chars) {
    return left + static_cast<int>(engine.LineWidth(GetFont(), Utf8Prefix(Text(), chars)) + 0.5f);
  };
  const int lineHeight = LineHeight(GetFont());
  const int top = (Height() - lineHeight) / 2;
  const Color text = enabled ? GetStyleFontColor(sfEditBoxTextNormal) : GetStyleFontColor(sfEditBoxTextDisabled);
  // Selection is drawn only while focused; 0 and 0 pass no selection.
  const bool selection = focused && SelLength() > 0;
  PaintLine(canvas, left, top, text, selection ? xOf(SelStart()) : 0,
            selection ? xOf(SelStart() + SelLength()) : 0);
  if (focused && !ReadOnly()) {
    const int x = xOf(CaretPos());
    canvas.FillRect({x, top, x + 1, top + lineHeight}, text);
  }
  canvas.PopClip();
}

// ---- Size ------------------------------------------------------------------------------------

int TzrNumericEdit::MinimumHeight() const {
  const int t = gui::LineHeight(GetFont());
  const int s = gui::LineHeight(gui::Font());  // the system font
  constexpr int kBorder = 1;
  // For a 16-pixel font and a 13-pixel system font this is 16 + 3 + 4 + 2 = 25.
  return t + std::min(t, s) / 4 + 4 * kBorder + 2;
}

void TzrNumericEdit::BoundsChanged(const gui::Rect& old) {
  gui::Edit::BoundsChanged(old);
  // Any resize below that height grows back to it.
  if (Height() < MinimumHeight()) SetHeight(MinimumHeight());
}
