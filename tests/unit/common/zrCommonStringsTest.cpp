/*
 * Checks the common header's string, number and date helpers with table-driven cases. Many cases
 * use multi-byte UTF-8 text to show that substring and search helpers cut and match whole
 * characters rather than bytes. Others pin the edges of int and double ranges, NaN input and dates
 * before day zero.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/zrCommon.h"

namespace {

const std::string kMinus = "\xE2\x88\x92";  // U+2212
const std::string kEAcute = "\xC3\xA9";     // two bytes
const std::string kEuro = "\xE2\x82\xAC";   // three bytes

// index is 1-based. noQuotes turns quote handling off, and toEnd returns everything from the field
// to the end of the line.
struct FieldCase {
  std::string line;
  int index;
  std::string delimiter;
  bool noQuotes;
  bool toEnd;
  std::string expected;
};

// A field that starts with a quote keeps the delimiters up to its closing quote and loses the
// opening quote. For example, in a;"p;q";c field 2 is p;q and field 3 is c, while an unclosed
// quote swallows the rest of the line.
TEST(GetField, FollowsTheQuoteAndDelimiterRules) {
  const FieldCase cases[] = {
      {"Major;0,2,4,5,7,9,11", 2, ";", false, false, "0,2,4,5,7,9,11"},
      {"Major;0,2,4,5,7,9,11", 1, ";", false, false, "Major"},
      {"0,2,4", 3, ",", false, false, "4"},           // the delimiter is appended first
      {"0,2,4,", 3, ",", false, false, "4"},          // ... unless it is already there
      {"0,2,4", 4, ",", false, false, ""},
      {"0,2,4", 0, ",", false, false, ""},
      {"0,2,4", -1, ",", false, false, ""},
      {"a;\"p;q\";c", 2, ";", false, false, "p;q"},
      {"a;\"p;q\";c", 3, ";", false, false, "c"},
      {"a;\"p;q\";c", 2, ";", true, false, "\"p"},    // quotes do not hide the delimiter
      {"\"ab\"c;d", 1, ";", false, false, "ab\"c"},   // only the leading quote goes
      {"x;\"open;y;z", 2, ";", false, false, ""},     // an unclosed quote hides every later delimiter
      {"x;\"open;y;z", 3, ";", false, false, ""},
      {"x;\"open;y;z", 1, ";", false, false, "x"},
      {"a;b;c", 2, ";", false, true, "b;c"},          // to the end, less the closing delimiter
      {"a;b;c;", 1, ";", false, true, "a;b;c"},
      {"a::b::c", 2, "::", false, false, "b"},
      {"", 1, ";", false, false, ""},
      {kEAcute + ";" + kEuro + "x", 2, ";", false, false, kEuro + "x"},
      {"a" + kEuro + "b", 2, kEuro, false, false, "b"},
      {"a;b" + kEuro, 2, ";", false, true, "b" + kEuro},
      {"abc", 2, "", false, false, "a"},               // an empty delimiter matches between characters
      {kEuro + "b", 2, "", false, false, kEuro},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetField(c.line, c.index, c.delimiter, c.noQuotes, c.toEnd), c.expected)
        << "line [" << c.line << "] index " << c.index << " delimiter [" << c.delimiter << "] noQuotes " << c.noQuotes
        << " toEnd " << c.toEnd;
  }
}

// Negatives take the Unicode minus sign rather than ASCII '-', and zero never gets a plus. The int
// minimum must print in full even though its negation does not fit in an int.
TEST(IntToStrSign, WritesTheSignAsSpecified) {
  struct Case {
    int value;
    bool showPlus;
    std::string expected;
  } cases[] = {
      {0, true, "0"},
      {0, false, "0"},
      {-3, false, kMinus + "3"},
      {-3, true, kMinus + "3"},
      {12, true, "+12"},
      {12, false, "12"},
      {std::numeric_limits<int>::min(), false, kMinus + "2147483648"},
      {std::numeric_limits<int>::max(), true, "+2147483647"},
  };
  for (const auto& c : cases) EXPECT_EQ(IntToStrSign(c.value, c.showPlus), c.expected) << c.value;
}

TEST(RoundToInt, RoundsHalfAwayFromZero) {
  struct Case {
    double x;
    int expected;
  } cases[] = {
      {2.5, 3},       {-2.5, -3},     {-0.4, 0},     {0.4, 0},     {0.5, 1},
      {-0.5, -1},     {1.49, 1},      {-1.51, -2},   {126.7, 127}, {0.0, 0},
      {1e300, std::numeric_limits<int>::max()},      {-1e300, std::numeric_limits<int>::min()},
      {2147483646.6, 2147483647},                    {-2147483647.6, std::numeric_limits<int>::min()},
  };
  for (const auto& c : cases) EXPECT_EQ(RoundToInt(c.x), c.expected) << c.x;
  EXPECT_EQ(RoundToInt(std::nan("")), 0);
  static_assert(RoundToInt(2.5) == 3, "usable in constant expressions");
}

TEST(LimitInt, ClampsToTheRange) {
  struct Case {
    int value, min, max, expected;
  } cases[] = {
      {200, 0, 127, 127}, {-1, 0, 127, 0}, {64, 0, 127, 64}, {0, 0, 127, 0}, {127, 0, 127, 127},
      {5, 10, 0, 10},  // an inverted range: Min is tested first
  };
  for (const auto& c : cases) EXPECT_EQ(LimitInt(c.value, c.min, c.max), c.expected) << c.value;
}

// Counts are in bytes, and positions for CopyFrom and ReplaceAt are 1-based, with 0 treated as 1
// and length+1 appending. A cut that would fall inside a multi-byte letter moves to the letter's
// edge: LeftStr and RightStr leave the letter out, CopyFrom starts after it, and ReplaceAt
// replaces it whole.
TEST(Substrings, TakeWholeCharactersOnly) {
  const std::string s = "a" + kEAcute + "b";  // bytes: a C3 A9 b
  struct Case {
    std::string got, expected;
  } cases[] = {
      {LeftStr(s, 0), ""},
      {LeftStr(s, -5), ""},
      {LeftStr(s, 1), "a"},
      {LeftStr(s, 2), "a"},  // would end inside the two-byte letter
      {LeftStr(s, 3), "a" + kEAcute},
      {LeftStr(s, 99), s},
      {RightStr(s, 1), "b"},
      {RightStr(s, 2), "b"},  // would start inside it
      {RightStr(s, 3), kEAcute + "b"},
      {RightStr(s, 99), s},
      {RightStr(s, 0), ""},
      {CopyFrom(s, 1), s},
      {CopyFrom(s, 0), s},
      {CopyFrom(s, 2), kEAcute + "b"},
      {CopyFrom(s, 3), "b"},  // position inside the letter: starts after it
      {CopyFrom(s, 5), ""},
      {CopyFrom(s, 100), ""},
      {ReplaceAt("abcdef", 2, 3, "XY"), "aXYef"},
      {ReplaceAt("abc", 1, 0, ">"), ">abc"},
      {ReplaceAt("abc", 4, 0, "<"), "abc<"},
      {ReplaceAt("abc", 2, 99, ""), "a"},
      {ReplaceAt(s, 3, 1, "X"), "aXb"},  // the cut letter is replaced whole
      {ReplaceAt(s, 2, 1, "X"), "aXb"},
      {TextBefore(";", "Major;0,2"), "Major"},
      {TextBefore("#", "Major;0,2"), "Major;0,2"},
      {TextBefore("", "abc"), "abc"},
      {TextBefore("ab", "ab"), ""},
      {RepeatStr("ab", 3), "ababab"},
      {RepeatStr("ab", 0), ""},
      {RepeatStr("ab", -2), ""},
      {IfThenStr(true, "yes", "no"), "yes"},
      {IfThenStr(false, "yes", "no"), "no"},
  };
  // Every call runs while the table is built, and the index in the message identifies the failing
  // case.
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].got, cases[i].expected) << "case " << i;
}

TEST(CountStr, CountsNonOverlappingMatches) {
  EXPECT_EQ(CountStr(",", "0,2,4,5,7,9,11"), 6);
  EXPECT_EQ(CountStr(",", ""), 0);
  EXPECT_EQ(CountStr("", "abc"), 0);
  // The search resumes after each match, so "aa" is found twice in "aaaaa", not four times. An
  // empty pattern counts nothing.
  EXPECT_EQ(CountStr("aa", "aaaaa"), 2);
  EXPECT_EQ(CountStr("x", "abc"), 0);
}

// Inserted text is skipped over, so replacing "a" with "aa" in "aaa" stops after three
// replacements. With ignoreCase, case folds beyond ASCII, but the inserted text keeps its own
// case, as "ABAB" turning into "abab" shows.
TEST(ReplaceAll, NeverSearchesInsertedText) {
  struct Case {
    std::string s, find, replace;
    bool ignoreCase;
    std::string expected;
  } cases[] = {
      {"aaa", "a", "aa", false, "aaaaaa"},
      {"abcabc", "bc", "", false, "aa"},
      {"abc", "", "x", false, "abc"},
      {"", "a", "b", false, ""},
      {"aXbxc", "x", "-", false, "aXb-c"},
      {"aXbxc", "x", "-", true, "a-b-c"},
      {"x" + std::string("\xC3\x89") + "y", kEAcute, "e", true, "xey"},  // É matches é
      {"\xD0\x9F\xD0\xB0", "\xD0\xBF", "p", true, "p\xD0\xB0"},         // Cyrillic П
      {"ABAB", "ab", "ab", true, "abab"},
  };
  for (const auto& c : cases) EXPECT_EQ(ReplaceAll(c.s, c.find, c.replace, c.ignoreCase), c.expected) << c.s;
}

// Each reserved character becomes one underscore, and multi-byte characters pass through
// unchanged.
TEST(CleanFileName, ReplacesEveryReservedCharacter) {
  EXPECT_EQ(CleanFileName("a/b:c?"), "a_b_c_");
  EXPECT_EQ(CleanFileName(""), "");
  EXPECT_EQ(CleanFileName("\\/:*?\"<>|"), "_________");
  EXPECT_EQ(CleanFileName("My " + kEuro + " Preset"), "My " + kEuro + " Preset");
}

TEST(ExtractFileTitle, DropsFolderAndExtension) {
  // sep is '/' on every platform, so on Windows these cases also show that '/' is accepted as a
  // separator. A leading dot leaves an empty title, and a dot in a folder name is ignored.
  const std::string sep(1, '/');
  struct Case {
    std::string path, expected;
  } cases[] = {
      {"x" + sep + "y" + sep + "My.Preset.quillarkp", "My.Preset"},
      {"Plain", "Plain"},
      {".hidden", ""},
      {"name.", "name"},
      {"dir.d" + sep + "file", "file"},
      {"", ""},
#ifdef _WIN32
      {"C:\\Presets\\a.b", "a"},
      {"C:name.txt", "name"},
#endif
  };
  for (const auto& c : cases) EXPECT_EQ(ExtractFileTitle(c.path), c.expected) << c.path;
}

// Day 0 is 1899-12-30 and the time of day is the fraction. Before day zero the fraction grows away
// from zero, so 06:00 on the day before is -1.25, not -0.75. Noon on 2000-01-01 is 36526.5.
TEST(DateTime, CountsDaysFromTheEndOf1899) {
  EXPECT_DOUBLE_EQ(EncodeDateTime(1899, 12, 30, 0, 0, 0, 0), 0.0);
  EXPECT_DOUBLE_EQ(EncodeDateTime(1900, 1, 1, 0, 0, 0, 0), 2.0);
  EXPECT_DOUBLE_EQ(EncodeDateTime(2000, 1, 1, 12, 0, 0, 0), 36526.5);
  EXPECT_DOUBLE_EQ(EncodeDateTime(1899, 12, 29, 6, 0, 0, 0), -1.25);
  struct Date {
    int y, m, d;
  } dates[] = {{1899, 12, 30}, {1900, 3, 1}, {2000, 2, 29}, {2024, 12, 31}, {1601, 1, 1}, {9999, 12, 31}};
  for (const auto& d : dates) {
    int y = 0, m = 0, day = 0;
    // Encoding one millisecond before midnight checks that the fraction never rolls the decoded
    // day forward, across leap days and at both ends of the range.
    DecodeDate(EncodeDateTime(d.y, d.m, d.d, 23, 59, 59, 999), y, m, day);
    EXPECT_EQ(y, d.y);
    EXPECT_EQ(m, d.m);
    EXPECT_EQ(day, d.d);
  }
  int y = 0, m = 0, d = 0;
  DecodeDate(std::nan(""), y, m, d);
  // A NaN count must decode with year 1899, the year of day zero.
  EXPECT_EQ(y, 1899);
}

}  // namespace
