/*
 * A static-text control that either sizes itself to its caption or breaks the caption into lines
 * that fit its width, then paints it. Auto-size applies only while word wrap is off. It is redone
 * when SetAutoSize is called and on each text change.
 */
#include "platform/gui/Label.h"

#include "platform/gui/Style.h"

namespace gui {

Label::Label(Control* parent) : Control(parent) {
  SetTabStop(false);
  SetBounds(0, 0, 65, 17);
}

void Label::SetAutoSize(bool a) {
  autoSize_ = a;
  FitToText();
}

// A wrapping label keeps its size, since where the lines break depends on the width.
void Label::FitToText() {
  if (!autoSize_ || wordWrap_) return;
  const Size s = MeasureText(GetFont(), Caption());
  SetBounds(Left(), Top(), s.width, s.height);
}

// Greedy wrapping: words are added to a line while the measured text fits the width. A word alone
// on a line is never split, so an over-long word runs past the edge. Explicit newlines always
// break. One space after each word is used up, so doubled spaces survive as empty words.
std::string Label::LaidOutText() const {
  if (!wordWrap_) return Caption();
  std::string out, line;
  const std::string& text = Caption();
  std::size_t i = 0;
  auto flush = [&](bool hard) {
    out += line;
    if (hard) out += '\n';
    line.clear();
  };
  while (i < text.size()) {
    if (text[i] == '\n') {
      flush(true);
      ++i;
      continue;
    }
    std::size_t end = text.find_first_of(" \n", i);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(i, end - i);
    const std::string candidate = line.empty() ? word : line + " " + word;
    if (!line.empty() && MeasureText(GetFont(), candidate).width > Width()) {
      flush(true);
      line = word;
    } else {
      line = candidate;
    }
    i = end;
    if (i < text.size() && text[i] == ' ') ++i;
  }
  // The last line gets no trailing newline.
  flush(false);
  return out;
}

void Label::Paint(Canvas& canvas) {
  Control::Paint(canvas);
  // A text colour with zero alpha means "use the style": the normal text colour, or the disabled
  // one when this control or a parent is disabled.
  const Color c = AlphaOf(textColor_) ? textColor_
                  : EnabledInTree()   ? GetStyleFontColor(sfWindowTextNormal)
                                      : GetStyleFontColor(sfWindowTextDisabled);
  canvas.DrawTextInRect(GetFont(), c, ClientRect(), LaidOutText(), hAlign_, vAlign_);
}

}  // namespace gui
