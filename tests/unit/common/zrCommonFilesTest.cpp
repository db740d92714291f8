/*
 * Checks the file helpers from the common header against real files in a temporary data folder:
 * existence checks, mask-based listing, lookup by title, name sorting, file dates, opening files
 * with the desktop's opener, and a registry query. Outside Windows, UserLocale objects set locale
 * environment variables so that SortNames and GetFileDateStr can be checked under the plain order
 * and under kTestLocale. Tests that need kTestLocale skip when it cannot be made. The FakeOpener
 * fixture puts a folder first on PATH holding a shell script named xdg-open, which writes down its
 * argument count and arguments, so the tests can read back what ShellOpen and ExploreFolder
 * passed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <fstream>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "common/zrCommon.h"
#include "platform/os/Os.h"
#include "support/TempDataDir.h"
#include "support/UserLocale.h"

namespace {

using testing_support::TempDataDir;
#ifndef _WIN32
using testing_support::kTestLocale;
using testing_support::UserLocale;
#endif

using Names = std::vector<std::string>;

// ASSERT_TRUE inside a void helper returns only from this helper. The calling test keeps running,
// though gtest still marks it as failed.
void WriteText(const std::string& path, const std::string& text) {
  ASSERT_TRUE(os::WriteFileAtomic(path, text.data(), text.size())) << path;
}

// The test expects surrounding quotes and whitespace (tab and CR/LF included) to be stripped
// before the check, and a lone leading quote to be dropped as well. Folders, missing files and
// names that are empty after stripping must all give false.
TEST(FileExistsSafe, AcceptsQuotedAndPaddedNamesButNotFolders) {
  TempDataDir dir;
  const std::string file = dir.Path() + "User Guide.pdf";
  WriteText(file, "x");
  ASSERT_TRUE(os::CreateFolders(dir.Path() + "Presets"));

  EXPECT_TRUE(FileExistsSafe(file));
  EXPECT_TRUE(FileExistsSafe("\"" + file + "\""));
  EXPECT_TRUE(FileExistsSafe("  \t" + file + " \r\n"));
  EXPECT_TRUE(FileExistsSafe("\"" + file));  // only a leading quote
  EXPECT_FALSE(FileExistsSafe(dir.Path() + "Presets"));
  EXPECT_FALSE(FileExistsSafe(dir.Path() + "missing.pdf"));
  EXPECT_FALSE(FileExistsSafe(""));
  EXPECT_FALSE(FileExistsSafe("\"\""));
}

#ifdef _WIN32
TEST(FileExistsSafe, DriveWithoutMediumIsFalseWithoutPrompt) {
  // No prefix maps this drive letter; the query must fail quietly.
  EXPECT_FALSE(IsDriveReady("Q:\\Presets\\init.quillarkp"));
  EXPECT_FALSE(FileExistsSafe("Q:\\Presets\\init.quillarkp"));
  // C: is taken to be ready on any Windows test machine, so a false here points at IsDriveReady
  // itself.
  EXPECT_TRUE(IsDriveReady("C:\\"));
}
#endif

TEST(IsDriveReady, TheDataFolderAnswers) {
  TempDataDir dir;
  EXPECT_TRUE(IsDriveReady(dir.Path()));
  // The nested folders are never created, so readiness is expected to depend on the volume the
  // path names rather than on the path existing.
  EXPECT_TRUE(IsDriveReady(dir.Path() + "not" + os::PathSeparator + "yet" + os::PathSeparator + "made"));
}

// Each test starts with four files whose names differ in case and extension, plus a folder whose
// name matches the same mask. This lets listing be checked for case-insensitive masks, sorting and
// folder filtering.
class ListFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fourth file's extension is upper case, yet a lower-case mask must still match it.
    for (const char* name : {"b.quillarkp", "A.quillarkp", "c.txt", "d.QUILLARKP"}) WriteText(dir_.Path() + name, "x");
    ASSERT_TRUE(os::CreateFolders(dir_.Path() + "folder.quillarkp"));
  }
  // Prefixes the temporary folder's path, so that a mask list such as "*.txt; c*" is looked up
  // inside that folder.
  std::string In(const std::string& masks) const { return dir_.Path() + masks; }
  TempDataDir dir_;
};

TEST_F(ListFilesTest, AddsSortedBareNamesOfPlainFiles) {
  std::vector<std::string> list;
  EXPECT_TRUE(ListFiles(In("*.quillarkp"), 0, list));
  // The expected order is A, b, d. Sorting ignores case, the mask matches the upper-case
  // extension, and with flags 0 the matching folder is left out.
  EXPECT_EQ(list, (std::vector<std::string>{"A.quillarkp", "b.quillarkp", "d.QUILLARKP"}));
}

// One rule finds a file by its title: the exact title first, then one equal ignoring case.
TEST(FindFileTitle, ExactTitleFirstThenIgnoringCase) {
  // found is the expected index into files, or -1 when no file has the title.
  struct Case {
    std::vector<std::string> files;
    std::string title;
    int found;
  };
  const Case cases[] = {
      {{"bass.quillarkp", "Bass.quillarkp"}, "Bass", 1},         // exact wins over an earlier match
      {{"bass.quillarkp", "Bass.quillarkp"}, "bass", 0},
      {{"bass.quillarkp", "BASS.quillarkp"}, "Bass", 0},         // else the first ignoring case
      {{"Lead.quillarkp", "Bass.QUILLARKP"}, "Bass", 1},         // any case of the extension
      {{"\xC3\x89t\xC3\xA9.quillarkp"}, "\xC3\xA9T\xC3\x89", 0},  // accented letters fold too
      {{".drums.quillarkp", "drums.quillarkp"}, ".drums", 0},    // a leading dot is part of the title
      {{"My.Preset.quillarkp"}, "My.Preset", 0},
      {{"Bass.quillarkp"}, "Bas", -1},
      {{"Bass.quillarkp"}, "", -1},
      {{}, "Bass", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    EXPECT_EQ(FindFileTitle(c.files, c.title), c.found);
  }
}

// The list is appended to, not cleared, so "zz" survives. A file matched by two masks ("*.txt" and
// " c*", with a space after the ';') appears twice. The whole list, old entries included, is then
// sorted.
TEST_F(ListFilesTest, KeepsWhatTheListHeldAndKeepsDuplicates) {
  std::vector<std::string> list{"zz"};
  EXPECT_TRUE(ListFiles(In("*.txt; c*"), 0, list));
  EXPECT_EQ(list, (std::vector<std::string>{"c.txt", "c.txt", "zz"}));
}

// With "*.txt;*.none", c.txt is still listed, but the result is false because the last mask
// matched nothing. With the masks reversed, the same list comes back with true.
TEST_F(ListFilesTest, ResultFollowsTheLastMaskOnly) {
  std::vector<std::string> list;
  EXPECT_FALSE(ListFiles(In("*.txt;*.none"), 0, list));
  EXPECT_EQ(list, (std::vector<std::string>{"c.txt"}));
  list.clear();
  EXPECT_TRUE(ListFiles(In("*.none;?.txt"), 0, list));
  EXPECT_EQ(list, (std::vector<std::string>{"c.txt"}));
}

// faDirectory lets a matching folder count toward the result, yet the list stays empty because
// folders are never added.
TEST_F(ListFilesTest, FoldersCountOnlyWhenAskedForButAreNeverListed) {
  std::vector<std::string> list;
  EXPECT_FALSE(ListFiles(In("folder.*"), 0, list));
  EXPECT_TRUE(ListFiles(In("folder.*"), faDirectory, list));
  EXPECT_TRUE(list.empty());
}

// Even when the lookup fails, what the list already held is sorted: {"b", "A"} comes back as {"A",
// "b"}.
TEST_F(ListFilesTest, MissingFolderLeavesTheListAsItWasSorted) {
  std::vector<std::string> list{"b", "A"};
  EXPECT_FALSE(ListFiles(In(std::string("nowhere") + os::PathSeparator + "*.quillarkp"), 0, list));
  EXPECT_EQ(list, (std::vector<std::string>{"A", "b"}));
}

// These files join the fixture's c.txt, which is why c.txt heads the expected list.
TEST_F(ListFilesTest, AccentedNamesSortAmongTheirBaseLetters) {
  for (const char* name : {"Zebra.txt", "\xC3\x89""cole.txt", "Delta.txt", "fox.txt"})
    WriteText(dir_.Path() + name, "x");
  // The same order in the plain order and in every locale's.
  const Names expected{"c.txt", "Delta.txt", "\xC3\x89""cole.txt", "fox.txt", "Zebra.txt"};
#ifdef _WIN32
  Names list;
  EXPECT_TRUE(ListFiles(In("*.txt"), 0, list));
  EXPECT_EQ(list, expected);
#else
  // The listing runs under C.UTF-8 and under kTestLocale, and the expected order is the same for
  // both.
  for (const char* locale : {"C.UTF-8", kTestLocale}) {
    SCOPED_TRACE(locale);
    UserLocale environment(locale);
    Names list;
    EXPECT_TRUE(ListFiles(In("*.txt"), 0, list));
    EXPECT_EQ(list, expected);
  }
#endif
}

// Names whose order is the same in every locale: Latin letters, accents, case.
TEST(SortNames, IgnoresCaseAndPlacesAccentedLettersWithTheirBaseLetters) {
  struct Case {
    Names names;
    Names sorted;
  };
  // Digits compare as characters, so "Lead 10" sorts before "Lead 2". Names equal but for case
  // keep their input order, as the two "bass"/"BASS" rows show in both directions.
  const Case cases[] = {
      {{"Zebra", "\xC3\x89""cole", "Delta", "fox"}, {"Delta", "\xC3\x89""cole", "fox", "Zebra"}},
      {{"b", "A", "d", "C"}, {"A", "b", "C", "d"}},
      {{"bass", "Bass", "alpha", "BASS"}, {"alpha", "bass", "Bass", "BASS"}},  // equal but for case: kept
      {{"BASS", "bass"}, {"BASS", "bass"}},
      {{"Eric", "\xC3\x89mile", "Ember"}, {"Ember", "\xC3\x89mile", "Eric"}},
      {{"Lead 2", "lead", "Lead 10"}, {"lead", "Lead 10", "Lead 2"}},
      {{"", "a"}, {"", "a"}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.names));
#ifndef _WIN32
    // On Windows each case runs once with no locale set. Elsewhere it runs under two locales.
    for (const char* locale : {"C.UTF-8", kTestLocale}) {
      SCOPED_TRACE(locale);
      UserLocale environment(locale);
#endif
      Names names = c.names;
      SortNames(names);
      EXPECT_EQ(names, c.sorted);
#ifndef _WIN32
    }
#endif
  }
}

#ifndef _WIN32
// All the locale names tried here, including the empty one and a made-up one, are expected to lead
// to the same built-in order. The cases pin that order for ASCII punctuation, accents, ligatures,
// other scripts and bytes that are not UTF-8.
TEST(SortNames, WithoutALocaleUsesThePlainOrder) {
  struct Case {
    Names names;
    Names sorted;
  };
  const Case cases[] = {
      // ASCII: by bytes after folding case, as before.
      {{"a~", "ab", "a_c", "A1", "a b", "_x", "1x"}, {"1x", "_x", "a b", "A1", "a_c", "ab", "a~"}},
      // Accents decide only between names equal without them; a name before the longer
      // names it begins.
      {{"r\xC3\xA9sum\xC3\xA9", "resume2", "Resume", "R\xC3\x89SUM\xC3\x89"},
       {"Resume", "r\xC3\xA9sum\xC3\xA9", "R\xC3\x89SUM\xC3\x89", "resume2"}},
      // Ligatures and letters with strokes: Æ ae, ß ss, Ł l, Ø o, Þ th, Ĳ ij.
      {{"Stra\xC3\x9F" "e", "Strasse", "Strand", "\xC3\x86ns", "Aeon", "\xC5\x81\xC3\xB3" "d\xC5\xBA", "Lodz", "Oz"},
       {"\xC3\x86ns", "Aeon", "Lodz", "\xC5\x81\xC3\xB3" "d\xC5\xBA", "Oz", "Strand", "Strasse", "Stra\xC3\x9F" "e"}},
      {{"Thor", "\xC3\x9E" "ora", "Tho", "\xC3\x98st", "Oz", "\xC4\xB2sel", "Ijs"},
       {"Ijs", "\xC4\xB2sel", "\xC3\x98st", "Oz", "Tho", "Thor", "\xC3\x9E" "ora"}},
      // Greek and Cyrillic ignore case and follow Latin.
      {{"\xCF\x89\xCE\xB4\xCE\xAE", "\xCE\x86\xCE\xBB\xCF\x86\xCE\xB1", "\xCE\xA9\xCE\xB4\xCE\xAE",
        "\xCE\xAC\xCE\xBB\xCF\x86\xCE\xB1", "Zed"},
       {"Zed", "\xCE\x86\xCE\xBB\xCF\x86\xCE\xB1", "\xCE\xAC\xCE\xBB\xCF\x86\xCE\xB1",
        "\xCF\x89\xCE\xB4\xCE\xAE", "\xCE\xA9\xCE\xB4\xCE\xAE"}},
      {{"\xD0\xB1\xD0\xBE\xD1\x80", "\xD0\x90\xD0\xB7", "\xD0\x91\xD0\x9E\xD0\xA0", "\xD0\xB0\xD0\xB7"},
       {"\xD0\x90\xD0\xB7", "\xD0\xB0\xD0\xB7", "\xD0\xB1\xD0\xBE\xD1\x80", "\xD0\x91\xD0\x9E\xD0\xA0"}},
      // Bytes that are not UTF-8 count as they are.
      {{"b\xFF", "B", "a\xC3"}, {"a\xC3", "B", "b\xFF"}},
  };
  for (const char* locale : {"", "C", "POSIX", "C.UTF-8", "xx_YY.UTF-8", "fi_FI"}) {
    SCOPED_TRACE(locale);
    UserLocale environment(locale);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::PrintToString(c.names));
      Names names = c.names;
      SortNames(names);
      EXPECT_EQ(names, c.sorted);
    }
  }
}

// The rows try the three variables in order of precedence: LC_ALL, then LC_COLLATE, then LANG,
// where an empty value counts as unset. Each of the first three rows reaches kTestLocale through
// one variable. In the next two, "C" in a higher variable overrides kTestLocale, and the last
// shows C.UTF-8 alone giving the plain order.
TEST(SortNames, FollowsTheCollationThatTheEnvironmentChooses) {
  if (!UserLocale::TestLocaleAvailable()) GTEST_SKIP() << kTestLocale << " could not be made";
  // Finnish ends its alphabet in Å, Ä, Ö; the plain order puts them with A and O.
  const Names names{"\xC3\x96l", "Zebra", "\xC3\x84iti", "Oz", "\xC3\x85sa", "Aamu"};
  const Names finnish{"Aamu", "Oz", "Zebra", "\xC3\x85sa", "\xC3\x84iti", "\xC3\x96l"};
  const Names plain{"Aamu", "\xC3\x84iti", "\xC3\x85sa", "\xC3\x96l", "Oz", "Zebra"};
  // sorted refers to one of the two local orders above, which outlive this table.
  struct Environment {
    const char* lcAll;
    const char* lcCollate;
    const char* lang;
    const Names& sorted;
  };
  const Environment environments[] = {
      {kTestLocale, "", "", finnish},         {"", kTestLocale, "C", finnish}, {"", "", kTestLocale, finnish},
      {"C", kTestLocale, kTestLocale, plain}, {"", "C", kTestLocale, plain},   {"", "", "C.UTF-8", plain},
  };
  for (const Environment& e : environments) {
    SCOPED_TRACE(std::string(e.lcAll) + "|" + e.lcCollate + "|" + e.lang);
    // The constructor takes the LC_ALL value, and the other two variables are set after it.
    UserLocale environment(e.lcAll);
    environment.Set("LC_COLLATE", e.lcCollate);
    environment.Set("LANG", e.lang);
    Names sorted = names;
    SortNames(sorted);
    EXPECT_EQ(sorted, e.sorted);
  }
}
#endif

#ifndef _WIN32
// Linux has no hidden attribute: a name that begins with "." is a plain file, listed as
// Windows lists it.
TEST_F(ListFilesTest, NamesBeginningWithADotAreListed) {
  WriteText(dir_.Path() + ".secret.quillarkp", "x");
  std::vector<std::string> list;
  ListFiles(In("*.quillarkp"), 0, list);
  // With the dot-file added, the mask matches four plain files: A, b, d and the new one.
  EXPECT_EQ(list.size(), 4u);
  EXPECT_NE(std::find(list.begin(), list.end(), ".secret.quillarkp"), list.end());
}
#endif

// Breaks the current time into local calendar fields with each platform's reentrant localtime,
// then encodes them in the same day count that GetFileDateTime returns. tm_year counts from 1900
// and tm_mon from 0, hence the two adjustments.
double NowAsDayCount() {
  std::time_t now = std::time(nullptr);
  std::tm parts{};
#ifdef _WIN32
  localtime_s(&parts, &now);
#else
  localtime_r(&now, &parts);
#endif
  return EncodeDateTime(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min,
                        parts.tm_sec, 0);
}

TEST(GetFileDateTime, IsTheLocalLastWriteTime) {
  TempDataDir dir;
  WriteText(dir.Path() + "Scales.txt", "Major;0,2,4,5,7,9,11");
  // One minute is 1/1440 of a day in this count, so the file time may differ from the clock by up
  // to a minute.
  const double minute = 1.0 / (24 * 60);
  EXPECT_NEAR(GetFileDateTime(dir.Path() + "Scales.txt"), NowAsDayCount(), minute);
  EXPECT_NEAR(GetFileDateTime(dir.Path() + "Sc?les.*"), NowAsDayCount(), minute);  // first match of a mask
  // A missing file yields 0.0, which is day zero of the count.
  EXPECT_EQ(GetFileDateTime(dir.Path() + "missing.txt"), 0.0);
}

TEST(GetFileDateStr, MissingFileShowsDayZero) {
#ifndef _WIN32
  UserLocale plain("C");
#endif
  TempDataDir dir;
  // Day zero is formatted like any other date rather than as empty text. Under "C" the format is
  // year-month-day.
  EXPECT_EQ(GetFileDateStr(dir.Path() + "missing.txt"), os::FormatShortDate(1899, 12, 30));
#ifndef _WIN32
  EXPECT_EQ(GetFileDateStr(dir.Path() + "missing.txt"), "1899-12-30");
#endif
  WriteText(dir.Path() + "now.txt", "x");
  int y, m, d;
  // Today is decoded from the same count, so the expected string comes from the same calendar as
  // the file's date.
  DecodeDate(NowAsDayCount(), y, m, d);
  EXPECT_EQ(GetFileDateStr(dir.Path() + "now.txt"), os::FormatShortDate(y, m, d));
}

#ifndef _WIN32
TEST(GetFileDateStr, UsesTheShortDateOfTheUsersLocale) {
  if (!UserLocale::TestLocaleAvailable()) GTEST_SKIP() << kTestLocale << " could not be made";
  UserLocale environment("");
  // Only LC_TIME is set to kTestLocale, so the day.month.year form below shows that the short date
  // follows LC_TIME.
  environment.Set("LC_TIME", kTestLocale);
  TempDataDir dir;
  EXPECT_EQ(GetFileDateStr(dir.Path() + "missing.txt"), "30.12.1899");
}
#endif

TEST(GetModuleDateStr, DatesThisProgramsOwnFile) {
  const std::string date = GetModuleDateStr();
  EXPECT_FALSE(date.empty());
  // The running test binary's own file must have a real date, so the result must differ both from
  // empty text and from day zero.
  EXPECT_NE(date, os::FormatShortDate(1899, 12, 30));
}

TEST(ShellOpen, MissingFileFailsWithoutRunningAnything) {
  TempDataDir dir;
  // Shell syntax in the name must reach nothing but the file system.
  const std::string marker = dir.Path() + "ran";
  // Results of 32 or less mean failure. Either injected command would create the marker file, so
  // its absence shows that no shell parsed the name.
  EXPECT_LE(ShellOpen(dir.Path() + "missing.pdf"), 32);
  EXPECT_LE(ShellOpen("x; touch " + marker), 32);
  EXPECT_LE(ShellOpen("$(touch " + marker + ")"), 32);
  EXPECT_FALSE(os::FileExists(marker));
}

#ifndef _WIN32
TEST(ShellOpen, ParametersAreRefusedOnLinux) {
  TempDataDir dir;
  WriteText(dir.Path() + "guide.pdf", "x");
  // The opener takes no extra parameters here, so ShellOpen refuses them with the specific code
  // 31.
  EXPECT_EQ(ShellOpen(dir.Path() + "guide.pdf", "--print"), 31);
}

// A stand-in for xdg-open, first on PATH, that records the arguments it was given.
class FakeOpener : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string bin = dir_.Path() + "bin";
    ASSERT_TRUE(os::CreateFolders(bin));
    // The script prints $# and then each argument, each followed by '|', so "1|name|" means
    // exactly one argument. It writes to a .part file and then renames it, so Recorded never reads
    // a half-written record.
    const std::string script = "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" + record_ + ".part'\nmv '" + record_ +
                               ".part' '" + record_ + "'\n";
    ASSERT_TRUE(os::WriteFileAtomic(bin + "/xdg-open", script.data(), script.size()));
    ASSERT_EQ(chmod((bin + "/xdg-open").c_str(), 0755), 0);
    oldPath_ = os::GetEnv("PATH").value_or("");
    // The fake folder goes first, so its xdg-open is found before any installed one. The final 1
    // lets setenv overwrite PATH, which TearDown restores from oldPath_.
    setenv("PATH", (bin + ":" + oldPath_).c_str(), 1);
  }
  void TearDown() override { setenv("PATH", oldPath_.c_str(), 1); }

  // The opener may finish after ShellOpen returns, so this polls up to 500 times at 10 ms (about
  // five seconds) for the record. If the record never appears or cannot be read, it returns
  // "<nothing>", which makes the comparison fail with a readable value.
  std::string Recorded() {
    for (int i = 0; i < 500 && !os::FileExists(record_); ++i) usleep(10000);
    auto bytes = os::ReadFile(record_, 4096);
    return bytes ? std::string(bytes->begin(), bytes->end()) : "<nothing>";
  }

  TempDataDir dir_;
  // Declared after dir_, so dir_ is already constructed and its path is ready when this
  // initializer runs.
  const std::string record_ = dir_.Path() + "args";
  std::string oldPath_;
};

TEST_F(FakeOpener, ShellOpenPassesTheNameAsOneArgument) {
  // The name starts with a dash and holds command substitution, backquotes and quotes. The record
  // must show one argument equal to the full path, so none of it was interpreted or split.
  const std::string name = "-Guide $(touch x); `y` 'q'.pdf";
  const std::string path = dir_.Path() + name;
  WriteText(path, "x");
  EXPECT_GT(ShellOpen(path), 32);
  EXPECT_EQ(Recorded(), "1|" + path + "|");
}

TEST_F(FakeOpener, LeadingDashIsNeverAnOption) {
  WriteText(dir_.Path() + "-v", "x");
  EXPECT_GT(ShellOpen("-v", "", dir_.Path()), 32);
  // With a working folder given, the relative name "-v" must reach the opener as "./-v", so the
  // opener cannot read it as an option.
  EXPECT_EQ(Recorded(), "1|./-v|");
}

TEST_F(FakeOpener, ExploreFolderOpensTheFolder) {
  EXPECT_TRUE(ExploreFolder(dir_.Path()));
  // ExploreFolder must pass the folder path as the only argument.
  EXPECT_EQ(Recorded(), "1|" + dir_.Path() + "|");
}

TEST(ExploreFolder, MissingFolderFails) {
  TempDataDir dir;
  EXPECT_FALSE(ExploreFolder(dir.Path() + "missing"));
}
#endif

TEST(RegKeyExists, MissingKeyIsFalse) {
  EXPECT_FALSE(RegKeyExists("Software\\Modara Tests\\no such key"));
  EXPECT_FALSE(RegKeyExists(""));
#ifdef _WIN32
  EXPECT_TRUE(RegKeyExists("Software"));
#else
  // Outside Windows, even "Software", which exists on Windows, must report false.
  EXPECT_FALSE(RegKeyExists("Software"));
#endif
}

}  // namespace
