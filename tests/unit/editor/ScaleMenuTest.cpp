#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/zrScaleMap.h"
#include "editor/zrScaleLibrary.h"

namespace {

using scales::ScaleMenuEntry;
using Kind = ScaleMenuEntry::Kind;
using Lines = std::vector<std::string>;

// One entry as text: "-" for a separator, "name#tag" for a scale, "[caption: ...]" for a group.
std::string Describe(const ScaleMenuEntry& e) {
  switch (e.kind) {
    case Kind::Separator:
      return e.tag == -1 && e.children.empty() ? "-" : "bad separator";
    case Kind::Scale:
      return e.children.empty() ? e.caption + "#" + std::to_string(e.tag) : "bad scale";
    case Kind::Group: {
      std::string s = "[" + e.caption + ":";
      for (const auto& child : e.children) {
        if (child.kind == Kind::Group) return "nested group";
        s += " " + Describe(child);
      }
      return e.tag == -1 ? s + "]" : "bad group";
    }
  }
  return "?";
}

std::vector<std::string> Describe(const std::vector<ScaleMenuEntry>& menu) {
  std::vector<std::string> out;
  for (const auto& e : menu) out.push_back(Describe(e));
  return out;
}

TEST(ScaleMenu, DefaultLibraryGivesThreeRunsOfScalesAtTopLevel) {
  const std::vector<std::string> expected = {
      "Major#0", "Minor#1", "Harmonic Minor#2", "Melodic Minor#3", "Major Pentatonic#4",
      "Minor Pentatonic#5", "Blues#6", "-", "Dorian#8", "Locrian#9", "Lydian#10", "Mixolydian#11",
      "Phrygian#12", "-", "Augmented#14", "Balinese#15", "Bebop Major#16", "Bebop Minor#17",
      "Diminished#18", "Egyptian#19", "Hungarian Major#20", "Hungarian Minor#21", "Persian#22",
      "Whole Tone#23"};
  EXPECT_EQ(Describe(scales::BuildScaleMenu(scales::DefaultScaleLines())), expected);
}

TEST(ScaleMenu, GroupsSeparatorsAndBlankLines) {
  struct Case {
    Lines lines;
    std::vector<std::string> menu;
  };
  const std::vector<Case> cases = {
      {{}, {}},
      {{"", " \t", "\x01"}, {}},
      // Blank lines count in the tags.
      {{"", "A;0", "  ", " B ;1 "}, {"A#1", "B #3"}},
      // A group of two, closed, then one scale at the top level.
      {{">Church", "Dorian;0", "Lydian;0", ">", "Major;0"}, {"[Church: Dorian#1 Lydian#2]", "Major#4"}},
      // ">" outside a group changes nothing; "-" inside a group stays there.
      {{">", "A;0", ">G", "B;0", "-", "C;0"}, {"A#1", "[G: B#3 - C#5]"}},
      // A second group starts at the top level; the first is closed by it.
      {{">One", "A;0", ">Two", "B;0"}, {"[One: A#1]", "[Two: B#3]"}},
      // The line is trimmed, the text after ">" is not trimmed again.
      {{"\t>  Exotic \r", "-", "  -  "}, {"[  Exotic: - -]"}},
      // Captions: field 1 of the trimmed line, quotes keep a ";".
      {{"\"A;B\";0", "NoList", ";0", ">x;y"}, {"A;B#0", "NoList#1", "#2", "[x;y:]"}},
      // A separator is "-" alone; a group line starts with ">".
      {{"->", "--", "x>"}, {"->#0", "--#1", "x>#2"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Describe(scales::BuildScaleMenu(c.lines)), c.menu) << testing::PrintToString(c.lines);
  }
}

TEST(ScaleMenu, IndexOfScaleIgnoresCaseAndSeesEveryLine) {
  const Lines lines = {"", ">Group", "-", "Major;0,2", "major;0", "\xC3\x84rger;0", "Dup;1", "dup;2"};
  struct Case {
    std::string name;
    int index;
  };
  const std::vector<Case> cases = {
      {"Major", 3},  {"MAJOR", 3},     {"", 0},          {">Group", 1},
      {"-", 2},      {"dUP", 6},       {"Majo", -1},     {"Major;0,2", -1},
      {"\xC3\xA4rger", 5}, {"Group", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(scales::IndexOfScale(lines, c.name), c.index) << c.name;

  EXPECT_EQ(scales::IndexOfScale(scales::DefaultScaleLines(), "major"), 0);
  EXPECT_EQ(scales::IndexOfScale(scales::DefaultScaleLines(), "whole tone"), 23);
  EXPECT_EQ(scales::IndexOfScale({}, "Major"), -1);
}

TEST(ScaleMenu, LongNamesAreShownStoredAndFoundCutToWholeCharacters) {
  const std::string a(253, 'a');
  const std::string ae = "\xC3\xA4";        // two bytes
  const std::string euro = "\xE2\x82\xAC";  // three bytes
  struct Case {
    std::string name;
    std::string cut;
  };
  const std::vector<Case> cases = {
      {a + "bb", a + "bb"},                      // 255 bytes: kept
      {a + "bbb", a + "bb"},                     // 256
      {a + ae, a + ae},                          // 255, ending in a whole character
      {a + "b" + ae, a + "b"},                   // 256: the character is not split
      {a + euro, a},                             // 256
      {a + "bb" + euro + "c", a + "bb"},         // 259
      {std::string(70000, 'L'), std::string(255, 'L')},
      {"Short", "Short"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name.size());
    ASSERT_LE(c.cut.size(), 255u);
    const std::string line = c.name + ";0,4,7";
    EXPECT_EQ(scales::ScaleCaption(line), c.cut);
    const auto menu = scales::BuildScaleMenu({line});
    ASSERT_EQ(menu.size(), 1u);
    EXPECT_EQ(menu[0].caption, c.cut);

    TScaleMap map;
    map.Reset();
    scales::ApplyScale(map, line, 0, false);
    EXPECT_EQ(map.ScaleName, c.cut);
    // Found by what was stored and by the whole name alike; the first line whose cut name
    // matches wins.
    const Lines lines = {"Major;0", line, c.cut + ";0,3"};
    EXPECT_EQ(scales::IndexOfScale(lines, map.ScaleName), 1);
    EXPECT_EQ(scales::IndexOfScale(lines, c.name), 1);
  }
}

}  // namespace
