/*
 * Tests how a scale line "name;intervals" becomes sorted degrees and then a twelve-key map.
 * DegreesByGetField re-derives the degrees with GetField and CountStr, as a second reference next
 * to each expected list. ScaleMapEntries works in two modes. In normal mode, key k keeps pitch
 * class k only when k minus the tonic, mod 12, is a degree. In easy mode, the transposed degrees
 * fill fixed slots chosen by how many degrees there are. ApplyScale stores those entries, with
 * caption, tonic and mode, in a TScaleMap.
 */
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <string>
#include <vector>

#include "common/zrCommon.h"
#include "core/zrScaleMap.h"
#include "editor/zrScaleLibrary.h"

namespace {

using Entries = std::array<int32_t, 12>;
// Key indices 0 to 11, starting at C. X (-1) marks a blocked key.
enum : int32_t { C, Cs, D, Ds, E, F, Fs, G, Gs, A, As, B, X = -1 };

// The degrees exactly as the interval list reads field by field with GetField.
std::vector<int> DegreesByGetField(const std::string& line) {
  // Only field 2 is read, so a third ";" field is ignored.
  const std::string list = GetField(line, 2, ";");
  std::array<bool, 12> seen{};
  int count = 0;
  // The field count is commas plus one, and reading stops once 12 distinct degrees are found.
  for (int k = 1; k <= CountStr(",", list) + 1 && count < 12; ++k) {
    const std::string field = GetField(list, k, ",");
    // Only ' ' is skipped here. A tab stays at p and is rejected below.
    const size_t p = field.find_first_not_of(' ');
    if (p == std::string::npos) continue;
    size_t used = 0;
    int value = -1;
    try {
      // std::stoi would skip a leading tab itself, so this isspace check is what makes "\t3"
      // invalid.
      if (!std::isspace(static_cast<unsigned char>(field[p]))) value = std::stoi(field.substr(p), &used);
    } catch (...) {
      continue;
    }
    // The rest of the field must be consumed exactly. "3 ", "3a", "3.0" and "0x3" leave bytes
    // over. "-0" parses as 0 and is kept. Repeated degrees are dropped without counting.
    if (used != field.size() - p || value < 0 || value > 11 || seen[value]) continue;
    seen[value] = true;
    ++count;
  }
  std::vector<int> out;
  // Collecting from seen returns the degrees ascending, whatever order the list gave them.
  for (int d = 0; d < 12; ++d) {
    if (seen[d]) out.push_back(d);
  }
  return out;
}

TEST(ScaleDegrees, FieldsAreReadAsWholeNumbersZeroToEleven) {
  struct Case {
    std::string line;
    std::vector<int> degrees;
  };
  const std::vector<Case> cases = {
      {"X;7,0,4,4,12,x, 3", {0, 3, 4, 7}},
      {"X;3 ", {}},                      // trailing space
      {"X;  3", {3}},                    // leading spaces
      {"X;\t3", {}},                     // only spaces may lead
      {"X;+5,-1,-0", {0, 5}},
      {"X;3a,0x3,3.0,,", {}},
      {"X;99999999999999999999,11", {11}},
      {"X", {}},
      {"X;", {}},
      {";5", {5}},
      {"X;0,2;4", {0, 2}},               // a third field is ignored
      {"X;11,10,9,8,7,6,5,4,3,2,1,0,0,12", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
      {"X;\"1,2\",3", {1}},              // the list loses its first quote; the one after 2 never closes
      {"X;1,\"2,3\",4", {1, 4}},         // "2,3" is one field, not a number
      {"X;\"5\"", {5}},
      {"Major;0,2,4,5,7,9,11", {0, 2, 4, 5, 7, 9, 11}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(scales::ScaleDegrees(c.line), c.degrees) << c.line;
    // Checking both ways keeps the expected lists and the reference parser in agreement.
    EXPECT_EQ(scales::ScaleDegrees(c.line), DegreesByGetField(c.line)) << c.line;
  }
}

TEST(ScaleMapEntries, WorkedExamples) {
  struct Case {
    std::string line;
    int tonic;
    bool easy;
    Entries entries;
  };
  // Normal mode keeps each key on its own pitch, so A minor maps like C major. Easy D major:
  // degrees +2 give 2,4,6,7,9,11,1, which land on slots C,D,E,F,G,A,B.
  const std::vector<Case> cases = {
      {"Major;0,2,4,5,7,9,11", C, false, {C, X, D, X, E, F, X, G, X, A, X, B}},
      {"Major;0,2,4,5,7,9,11", C, true, {C, X, D, X, E, F, X, G, X, A, X, B}},
      {"Major;0,2,4,5,7,9,11", D, true, {D, X, E, X, Fs, G, X, A, X, B, X, Cs}},
      {"Minor;0,2,3,5,7,8,10", A, true, {A, X, B, X, C, D, X, E, X, F, X, G}},
      {"Minor;0,2,3,5,7,8,10", A, false, {C, X, D, X, E, F, X, G, X, A, X, B}},
      {"Major Pentatonic;0,2,4,7,9", C, true, {C, X, D, X, E, G, X, A, X, X, X, X}},
      {"Bebop Major;0,2,4,5,7,8,9,11", C, true, {C, D, E, X, F, G, X, Gs, X, A, X, B}},
      {"Whole Tone;0,2,4,6,8,10", B, false, {X, Cs, X, Ds, X, F, X, G, X, A, X, B}},
      {"Fifth;7,0", F, true, {F, X, C, X, X, X, X, X, X, X, X, X}},
      {"Repeats;4,4,12,-1,4", Cs, false, {X, X, X, X, X, F, X, X, X, X, X, X}},
      {"Repeats;4,4,12,-1,4", Cs, true, {F, X, X, X, X, X, X, X, X, X, X, X}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(scales::ScaleMapEntries(c.line, c.tonic, c.easy), c.entries)
        << c.line << " tonic " << c.tonic << (c.easy ? " easy" : "");
  }
}

TEST(ApplyScale, RecordsEntriesNameTonicAndEasyMode) {
  struct Case {
    std::string line;
    int tonic;
    bool easy;
    std::string name;  // the text before the first ";", untrimmed and quotes kept
  };
  const std::vector<Case> cases = {
      {"Dorian;0,2,3,5,7,9,10", D, false, "Dorian"},
      {"Fifth;7,0", F, true, "Fifth"},
      {"  Odd line without a list ", B, true, "  Odd line without a list "},
      {"\"Two;parts\";0,4", C, false, "\"Two"},
      {";0,4", E, true, ""},
  };
  for (const auto& c : cases) {
    TScaleMap map;
    map.Reset();
    // "Before" shows that ApplyScale overwrites the name, even with an empty caption.
    map.ScaleName = "Before";
    scales::ApplyScale(map, c.line, c.tonic, c.easy);
    Entries entries;
    // The map is read back key by key through GetScaleMap, for comparison with ScaleMapEntries.
    for (int i = 0; i < TScaleMap::kEntries; ++i) entries[static_cast<size_t>(i)] = map.GetScaleMap(i);
    EXPECT_EQ(entries, scales::ScaleMapEntries(c.line, c.tonic, c.easy)) << c.line;
    EXPECT_EQ(map.ScaleName, c.name) << c.line;
    EXPECT_EQ(map.Tonic, c.tonic) << c.line;
    EXPECT_EQ(map.EasyMode, c.easy) << c.line;
  }
}

TEST(ScaleMapEntries, EasyModeSlotsByNumberOfDegrees) {
  // The keys that receive the degrees, in ascending order, for 1 to 12 degrees.
  const std::vector<std::vector<int>> slots = {
      {C}, {C, D}, {C, D, E}, {C, D, E, F}, {C, D, E, F, G}, {C, D, E, F, G, A},
      {C, D, E, F, G, A, B},
      {C, Cs, D, E, F, G, A, B},
      {C, Cs, D, Ds, E, F, G, A, B},
      {C, Cs, D, Ds, E, F, Fs, G, A, B},
      {C, Cs, D, Ds, E, F, Fs, G, Gs, A, B},
      {C, Cs, D, Ds, E, F, Fs, G, Gs, A, As, B},
  };
  // Degrees spread out (descending offsets from 11) so a slot and a degree rarely agree.
  for (size_t n = 1; n <= 12; ++n) {
    for (int tonic : {0, 5}) {
      std::string list;
      std::vector<int> degrees;
      // Inserting 11-i at the front keeps the list ascending. For n=3 it is {9,10,11}.
      for (size_t i = 0; i < n; ++i) degrees.insert(degrees.begin(), static_cast<int>(11 - i));
      for (int d : degrees) list += (list.empty() ? "" : ",") + std::to_string(d);
      Entries expected;
      expected.fill(X);
      // The i-th slot gets the i-th degree shifted by the tonic. Example: n=3, tonic 5 sets C, D
      // and E to 14%12=2, 3 and 4.
      for (size_t i = 0; i < n; ++i) expected[slots[n - 1][i]] = (degrees[i] + tonic) % 12;
      EXPECT_EQ(scales::ScaleMapEntries("S;" + list, tonic, true), expected) << n << " degrees, tonic " << tonic;
    }
  }
}

TEST(ScaleMapEntries, NoValidDegreeBlocksEverything) {
  Entries blocked;
  blocked.fill(X);
  // No line here has a valid degree. "12" is out of range, "x" is not a number, and " 1 " has a
  // trailing space.
  for (const std::string line : {"X;", "X", "-", ">Group", "", "X;12,x, 1 "}) {
    EXPECT_EQ(scales::ScaleMapEntries(line, 3, false), blocked) << line;
    EXPECT_EQ(scales::ScaleMapEntries(line, 3, true), blocked) << line;
  }
}

TEST(ScaleMapEntries, TonicIsTakenAsAPitchClass) {
  const std::string major = "Major;0,2,4,5,7,9,11";
  for (bool easy : {false, true}) {
    // The tonic is reduced to 0..11 first, so 12 acts as 0 and -1 as 11.
    EXPECT_EQ(scales::ScaleMapEntries(major, 12, easy), scales::ScaleMapEntries(major, 0, easy));
    EXPECT_EQ(scales::ScaleMapEntries(major, -1, easy), scales::ScaleMapEntries(major, 11, easy));
  }
}

}  // namespace
