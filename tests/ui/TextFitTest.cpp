// One line of text cut to a width: whole characters, then an ellipsis.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/gui/Canvas.h"
#include "platform/gui/TextFit.h"
#include "platform/gui/Utf8.h"
#include "platform/text/Utf8.h"

namespace gui {
namespace {

const Font kFont{"Segoe UI", 12, true};
const std::string kEllipsis = "\xE2\x80\xA6";

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(FitText, CutsWhatDoesNotFitAtACharacterAndEndsInAnEllipsis) {
  struct Case {
    std::string text;
    int widthOf;  // the width allowed: that of the text's first `widthOf` bytes plus "…", or -1 for all
  };
  const std::string accented = "\xC3\x89t\xC3\xA9 \xC3\xA0 \xC3\x89vian \xE2\x99\xAF\xE2\x99\xAF\xE2\x99\xAF";
  const Case cases[] = {
      {"Bright Keys", -1},
      {"A rather long preset name that is cut", 8},
      {"Minor & Major", 6},   // "Minor &" would end in a blank: it goes before the ellipsis
      {accented, 5},
      {accented, 1},          // inside the first character
      {accented, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " / " + std::to_string(c.widthOf));
    const int full = MeasureText(kFont, c.text).width;
    const int width =
        c.widthOf < 0 ? full : MeasureText(kFont, c.text.substr(0, std::size_t(c.widthOf)) + kEllipsis).width;
    const std::string fitted = FitText(kFont, c.text, width);
    EXPECT_LE(MeasureText(kFont, fitted).width, std::max(width, MeasureText(kFont, kEllipsis).width));
    if (c.widthOf < 0) {
      EXPECT_EQ(fitted, c.text);
      continue;
    }
    ASSERT_TRUE(EndsWith(fitted, kEllipsis)) << fitted;
    const std::string kept = fitted.substr(0, fitted.size() - kEllipsis.size());
    EXPECT_EQ(c.text.compare(0, kept.size(), kept), 0) << "a start of the text";
    EXPECT_TRUE(kept.empty() || kept.back() != ' ');
    // Whole characters only: the cut lies on a boundary of the original text.
    EXPECT_TRUE(kept.empty() || Utf8NextBoundary(c.text, Utf8PrevBoundary(c.text, kept.size())) == kept.size());
    EXPECT_EQ(text::SanitizeUtf8(fitted), fitted);
  }
}

TEST(FitText, OneMoreCharacterWouldNotFit) {
  const std::string text = "Pentatonic Lead over Whole Tone Pads";
  for (int width = 10; width < MeasureText(kFont, text).width; width += 7) {
    SCOPED_TRACE(width);
    const std::string fitted = FitText(kFont, text, width);
    const std::string kept = fitted.substr(0, fitted.size() - kEllipsis.size());
    if (kept.size() >= text.size()) continue;
    std::string longer = text.substr(0, kept.size() + 1);
    while (!longer.empty() && longer.back() == ' ') longer = text.substr(0, longer.size() + 1);
    EXPECT_GT(MeasureText(kFont, longer + kEllipsis).width, width) << fitted;
  }
}

}  // namespace
}  // namespace gui
