/*
 * Exercises the os layer's file, folder, environment, locale and launch functions, each test
 * inside a fresh temporary data folder made by TempDataDir. Three helpers sit between the tests
 * and os: ReadText turns a capped ReadFile into a string, WriteText sends text through
 * WriteFileAtomic, and Names returns a sorted listing so comparisons do not depend on the order
 * the system lists entries in. The date and ordering tests switch the process locale through
 * UserLocale and run only off Windows. The launch test uses PathFirst so that a scripted xdg-open
 * is found first on the PATH and its exit status decides the outcome.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "platform/os/Os.h"
#include "support/PathFirst.h"
#include "support/TempDataDir.h"
#include "support/UserLocale.h"

namespace {

using testing_support::TempDataDir;
#ifndef _WIN32
using testing_support::kTestLocale;
using testing_support::UserLocale;
#endif

std::string ReadText(const std::string& path) {
  // Reads are capped at 1 << 20 = 1,048,576 bytes; a failed read yields "<unreadable>", so a
  // failure shows up as a mismatch in EXPECT_EQ instead of a dereferenced empty optional.
  auto bytes = os::ReadFile(path, 1 << 20);
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<unreadable>");
}

bool WriteText(const std::string& path, const std::string& text) {
  return os::WriteFileAtomic(path, text.data(), text.size());
}

// A folder that cannot be listed gives an empty vector, just like a folder with no match, so
// checks that must tell these apart call ListFolder directly.
std::vector<std::string> Names(const std::string& folder, const std::string& mask = "*") {
  std::vector<std::string> names;
  if (auto entries = os::ListFolder(folder, mask))
    for (const auto& e : *entries) names.push_back(e.name);
  std::sort(names.begin(), names.end());
  return names;
}

TEST(MatchesMask, FollowsTheWildcardRules) {
  // The table pins down that matching ignores case, that '*' may match an empty run (".quillarkp"
  // and "" both match), that "*.*" accepts a name without a dot, and that '?' needs exactly one
  // character. A '*' must also retry later positions: in "abcabd" against "*abd" the first "ab" is
  // followed by 'c', so only the second "ab" matches.
  struct Case {
    const char* name;
    const char* mask;
    bool expected;
  } cases[] = {
      {"init.quillarkp", "*.quillarkp", true},
      {"INIT.QuillarkP", "*.quillarkp", true},
      {"init.quillarkp.bak", "*.quillarkp", false},
      {"quillarkp", "*.quillarkp", false},
      {".quillarkp", "*.quillarkp", true},
      {"a", "*", true},
      {"", "*", true},
      {"noext", "*.*", true},
      {"abc", "a?c", true},
      {"ac", "a?c", false},
      {"a\xC3\xA9" "c", "a?c", true},  // '?' takes a whole UTF-8 character
      {"abc", "?", false},
      {"abcabd", "*abd", true},
      {"aXbXc", "a*b*c", true},
      {"aXbXd", "a*b*c", false},
      {"abc", "abc*", true},
      {"abc", "ab", false},
      {"\xC3\xA9t\xC3\xA9", "\xC3\xA9*", true},
  };
  // The name and mask go into the failure message so a failing row can be found in the table.
  for (const auto& c : cases) EXPECT_EQ(os::MatchesMask(c.name, c.mask), c.expected) << c.name << " / " << c.mask;
}

TEST(Folders, CreateNestedListAndDelete) {
  TempDataDir dir;
  const char s = os::PathSeparator;
  // dir.Path() already ends in a separator, so names are appended to it directly.
  const std::string deep = dir.Path() + "Quillark" + s + "Modara" + s + "Presets";
  EXPECT_FALSE(os::FolderExists(deep));
  // All three levels are created in one call, so CreateFolders makes every missing parent too.
  EXPECT_TRUE(os::CreateFolders(deep));
  EXPECT_TRUE(os::CreateFolders(deep + s));  // already there, trailing separator
  EXPECT_TRUE(os::FolderExists(deep));
  EXPECT_FALSE(os::FileExists(deep));

  const std::string file = deep + s + "init.quillarkp";
  ASSERT_TRUE(WriteText(file, "mmst"));
  EXPECT_FALSE(os::CreateFolders(file));  // a file stands in the way
  EXPECT_TRUE(os::FileExists(file));
  EXPECT_EQ(Names(deep), std::vector<std::string>{"init.quillarkp"});
  EXPECT_TRUE(Names(deep, "*.txt").empty());
  // A missing folder gives no value at all, while a folder with no matching entry gives an empty
  // list.
  EXPECT_FALSE(os::ListFolder(deep + s + "missing", "*").has_value());

  EXPECT_FALSE(os::DeleteFile(deep));  // folders are not files
  EXPECT_TRUE(os::DeleteFile(file));
  EXPECT_FALSE(os::FileExists(file));
  // A second delete fails, so DeleteFile reports whether it removed a file, not whether the file
  // is now gone.
  EXPECT_FALSE(os::DeleteFile(file));
}

TEST(Folders, ListingMarksFolders) {
  TempDataDir dir;
  ASSERT_TRUE(os::CreateFolders(dir.Path() + "sub"));
  ASSERT_TRUE(WriteText(dir.Path() + "file", "x"));
  auto entries = os::ListFolder(dir.Path(), "*");
  ASSERT_TRUE(entries.has_value());
  ASSERT_EQ(entries->size(), 2u);
  // isFolder must be true for "sub" and false for "file", which checks both directions in one
  // loop.
  for (const auto& e : *entries) EXPECT_EQ(e.isFolder, e.name == "sub") << e.name;
}

TEST(ReadFile, RefusesFilesAboveTheLimit) {
  TempDataDir dir;
  const std::string path = dir.Path() + "data.bin";
  ASSERT_TRUE(WriteText(path, std::string(100, 'x')));
  // The limit is inclusive: the 100-byte file is read with a limit of 100 and refused with 99.
  EXPECT_TRUE(os::ReadFile(path, 100).has_value());
  EXPECT_FALSE(os::ReadFile(path, 99).has_value());
  EXPECT_FALSE(os::ReadFile(dir.Path() + "missing", 100).has_value());
  EXPECT_FALSE(os::ReadFile(dir.Path(), 100).has_value());
  ASSERT_TRUE(WriteText(path, ""));
  // An empty file with a limit of 0 still succeeds and yields a present but empty buffer, so an
  // empty file is told apart from a failure.
  auto empty = os::ReadFile(path, 0);
  ASSERT_TRUE(empty.has_value());
  EXPECT_TRUE(empty->empty());
}

TEST(WriteFileAtomic, ReplacesTheWholeFile) {
  TempDataDir dir;
  const std::string path = dir.Path() + "Settings.ini";
  ASSERT_TRUE(WriteText(path, "a long first version of the file"));
  // The 5-byte text written over the 32-byte one checks that no tail of the old content remains.
  ASSERT_TRUE(WriteText(path, "short"));
  EXPECT_EQ(ReadText(path), "short");
  // The explicit length 5 keeps the leading NUL byte, and the CR LF pair must come back unchanged.
  std::string binary("\0\x01\xFF\r\n", 5);
  ASSERT_TRUE(WriteText(path, binary));
  EXPECT_EQ(ReadText(path), binary);
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"Settings.ini"});  // no temporary left
}

TEST(WriteFileAtomic, FailureLeavesWhatWasThere) {
  TempDataDir dir;
  const char s = os::PathSeparator;
  // The target is a folder holding a file: it cannot be replaced, and must survive.
  const std::string target = dir.Path() + "Settings.ini";
  ASSERT_TRUE(os::CreateFolders(target));
  ASSERT_TRUE(WriteText(target + s + "inside", "kept"));
  EXPECT_FALSE(WriteText(target, "new"));
  EXPECT_TRUE(os::FolderExists(target));
  EXPECT_EQ(ReadText(target + s + "inside"), "kept");
  // Only the folder is listed, so the failed write left no temporary file beside it.
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"Settings.ini"});

  EXPECT_FALSE(WriteText(dir.Path() + "missing" + s + "file", "x"));
  // A null buffer with a nonzero size fails and creates no file.
  EXPECT_FALSE(os::WriteFileAtomic(dir.Path() + "null", nullptr, 4));
  EXPECT_FALSE(os::FileExists(dir.Path() + "null"));
  EXPECT_FALSE(WriteText("", "x"));
}

TEST(Paths, NonAsciiNamesRoundTrip) {
  TempDataDir dir;
  // The name holds multi-byte UTF-8 characters and a space, and the masked listing must return
  // exactly the bytes that were written.
  const std::string name = "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC.quillarkp";
  ASSERT_TRUE(WriteText(dir.Path() + name, "x"));
  EXPECT_TRUE(os::FileExists(dir.Path() + name));
  EXPECT_EQ(Names(dir.Path(), "*.quillarkp"), std::vector<std::string>{name});
}

TEST(FileWriteTime, FirstMatchOrNothing) {
  TempDataDir dir;
  ASSERT_TRUE(WriteText(dir.Path() + "a.txt", "x"));
  auto t = os::FileWriteTime(dir.Path() + "a.txt");
  ASSERT_TRUE(t.has_value());
  // The year and month bounds only check that the fields were filled from a real date.
  EXPECT_GE(t->year, 2020);
  EXPECT_TRUE(t->month >= 1 && t->month <= 12);
  // A path holding a wildcard takes the time of a matching entry; a mask with no match and a
  // missing plain name both give no value.
  EXPECT_TRUE(os::FileWriteTime(dir.Path() + "*.txt").has_value());
  EXPECT_TRUE(os::FileWriteTime(dir.Path().substr(0, dir.Path().size() - 1)).has_value());  // folders too
  EXPECT_FALSE(os::FileWriteTime(dir.Path() + "*.none").has_value());
  EXPECT_FALSE(os::FileWriteTime(dir.Path() + "b.txt").has_value());
}

TEST(Environment, SeesTheTestDataFolderAndTheModule) {
  TempDataDir dir;
  // TempDataDir points MODARA_DATA_DIR at its own folder, and GetEnv must return that path
  // exactly.
  EXPECT_EQ(os::GetEnv("MODARA_DATA_DIR").value_or(""), dir.Path());
  EXPECT_FALSE(os::GetEnv("MODARA_SURELY_NOT_SET_123").has_value());
  EXPECT_FALSE(os::GetEnv("").has_value());

  const std::string docs = os::DocumentsFolder();
  ASSERT_FALSE(docs.empty());
  EXPECT_TRUE(os::IsPathSeparator(docs.back()));

  const std::string module = os::ModulePath();
  EXPECT_TRUE(os::FileExists(module)) << module;
  EXPECT_NE(module.find("modara_os_tests"), std::string::npos) << module;
}

TEST(VolumeReady, ExistingAndNotYetMadePathsAnswer) {
  TempDataDir dir;
  EXPECT_TRUE(os::VolumeReady(dir.Path()));
  // A path that does not exist yet still counts as ready, because the answer depends on its
  // volume.
  EXPECT_TRUE(os::VolumeReady(dir.Path() + "not" + os::PathSeparator + "there"));
#ifdef _WIN32
  EXPECT_FALSE(os::VolumeReady("Q:\\"));
#endif
}

TEST(FormatShortDate, ShowsTheDate) {
#ifndef _WIN32
  // The "C" locale makes the result fixed, so the exact ISO form is checked off Windows; on
  // Windows only the year and day are looked for.
  UserLocale plain("C");
#endif
  const std::string date = os::FormatShortDate(2024, 3, 9);
  EXPECT_NE(date.find("2024"), std::string::npos) << date;
  EXPECT_NE(date.find('9'), std::string::npos) << date;
#ifndef _WIN32
  EXPECT_EQ(date, "2024-03-09");
#endif
}

#ifndef _WIN32
// The environment's variables as setlocale(LC_TIME, "") reads them; "" leaves one unset.
struct LocaleEnvironment {
  const char* lcAll;
  const char* lcTime;
  const char* lang;
};

TEST(FormatShortDate, WithoutAUsableLocaleIsIso) {
  // Every row leaves LC_TIME resolving to C, POSIX, an uninstalled or a non-UTF-8 locale.
  // Precedence matters: with LC_ALL "C" the test locale in LC_TIME and LANG is ignored, and with
  // LC_TIME "C" LANG is ignored. All of them must fall back to yyyy-mm-dd.
  for (const LocaleEnvironment& e : {LocaleEnvironment{"", "", ""}, LocaleEnvironment{"C", "", ""},
                                     LocaleEnvironment{"POSIX", "", ""}, LocaleEnvironment{"C.UTF-8", "", ""},
                                     LocaleEnvironment{"", "", "C.utf8"},
                                     LocaleEnvironment{"xx_YY.UTF-8", "", ""},  // not installed
                                     LocaleEnvironment{"fi_FI", "", ""},        // not UTF-8
                                     LocaleEnvironment{"C", kTestLocale, kTestLocale},
                                     LocaleEnvironment{"", "C", kTestLocale}}) {
    SCOPED_TRACE(std::string(e.lcAll) + "|" + e.lcTime + "|" + e.lang);
    UserLocale locale(e.lcAll);
    locale.Set("LC_TIME", e.lcTime);
    locale.Set("LANG", e.lang);
    EXPECT_EQ(os::FormatShortDate(2024, 3, 9), "2024-03-09");
    EXPECT_EQ(os::FormatShortDate(1899, 12, 30), "1899-12-30");
  }
}

TEST(FormatShortDate, FollowsTheLocaleThatTheEnvironmentChoosesForDates) {
  if (!UserLocale::TestLocaleAvailable()) GTEST_SKIP() << kTestLocale << " could not be made";
  // Each row makes the test locale the one that wins for dates: LC_ALL first, then LC_TIME, then
  // LANG. That locale gives day.month.year with zero padding.
  for (const LocaleEnvironment& e : {LocaleEnvironment{kTestLocale, "", ""}, LocaleEnvironment{kTestLocale, "C", "C"},
                                     LocaleEnvironment{"", kTestLocale, "C"}, LocaleEnvironment{"", "", kTestLocale},
                                     LocaleEnvironment{"", "fi_FI.utf8", ""}}) {
    SCOPED_TRACE(std::string(e.lcAll) + "|" + e.lcTime + "|" + e.lang);
    UserLocale locale(e.lcAll);
    locale.Set("LC_TIME", e.lcTime);
    locale.Set("LANG", e.lang);
    EXPECT_EQ(os::FormatShortDate(2024, 3, 9), "09.03.2024");
    EXPECT_EQ(os::FormatShortDate(1899, 12, 30), "30.12.1899");
    // The leap day checks that the date is formatted as given, without being checked against a
    // calendar.
    EXPECT_EQ(os::FormatShortDate(2000, 2, 29), "29.02.2000");
  }
}

TEST(UserOrderKeys, NoneWithoutAUsableLocale) {
  for (const char* name : {"", "C", "POSIX", "C.UTF-8", "xx_YY.UTF-8", "fi_FI"}) {
    SCOPED_TRACE(name);
    UserLocale locale(name);
    // Without a usable collation locale no keys come back at all, rather than keys in byte order.
    EXPECT_FALSE(os::UserOrderKeys({"b", "a"}).has_value());
  }
}

TEST(UserOrderKeys, FollowTheCollationLocaleAndIgnoreCase) {
  if (!UserLocale::TestLocaleAvailable()) GTEST_SKIP() << kTestLocale << " could not be made";
  // LC_ALL is left unset so that LC_COLLATE alone decides the order.
  UserLocale locale("");
  locale.Set("LC_COLLATE", kTestLocale);
  const std::vector<std::string> texts{"bass", "BASS", "Åsa", "Zebra", "École", "Delta", "Ölkännen", "ÖLKÄNNEN"};
  const auto keys = os::UserOrderKeys(texts);
  ASSERT_TRUE(keys.has_value());
  ASSERT_EQ(keys->size(), texts.size());
  // Equal keys for "bass" and "BASS" show that case is ignored.
  EXPECT_EQ((*keys)[0], (*keys)[1]);
  EXPECT_EQ((*keys)[6], (*keys)[7]);
  EXPECT_LT((*keys)[5], (*keys)[4]);  // Delta, École
  EXPECT_LT((*keys)[4], (*keys)[3]);  // École, Zebra
  EXPECT_LT((*keys)[3], (*keys)[2]);  // Zebra, Åsa: the Finnish alphabet ends in Å, Ä, Ö
  EXPECT_LT((*keys)[2], (*keys)[6]);  // Åsa, Ölkännen
}
#endif

// A folder that does not exist fails at once on every system, without a program started.
TEST(StartShowFolder, AMissingFolderFailsAtOnce) {
  TempDataDir dir;
  const os::Launch launch = os::StartShowFolder(dir.Path() + "missing");
  EXPECT_EQ(launch.state, os::LaunchState::Failed);
  EXPECT_EQ(launch.id, 0);
}

#ifndef _WIN32
// The opener's exit status, asked for without waiting: running until it ends, then success
// only for status 0; asking again, or about a launch given up, finds nothing to report.
TEST(StartShowFolder, TheOpenersExitStatusDecides) {
  TempDataDir dir;
  const std::string bin = dir.Path() + "bin";
  ASSERT_TRUE(os::CreateFolders(bin));
  // bin is put ahead of the rest of PATH, so the script written there is the xdg-open that gets
  // run.
  testing_support::PathFirst path(bin);
  struct Case {
    int exitStatus;
    os::LaunchState outcome;
  };
  for (const Case& c : {Case{0, os::LaunchState::Succeeded}, Case{4, os::LaunchState::Failed}}) {
    SCOPED_TRACE(c.exitStatus);
    const std::string release = dir.Path() + "release";
    // The script waits until the release file exists, so the launch is still running at the first
    // poll; after that it exits with this case's status.
    const std::string script = "#!/bin/sh\nwhile [ ! -e '" + release + "' ]; do sleep 0.01; done\nexit " +
                               std::to_string(c.exitStatus) + "\n";
    ASSERT_TRUE(WriteText(bin + "/xdg-open", script));
    // Mode 0755 makes the script executable, without which it could not be started.
    ASSERT_EQ(chmod((bin + "/xdg-open").c_str(), 0755), 0);
    // Removing the release file left by the previous case keeps the new script waiting.
    std::remove(release.c_str());

    const os::Launch launch = os::StartShowFolder(dir.Path());
    ASSERT_EQ(launch.state, os::LaunchState::Running);
    EXPECT_EQ(os::PollLaunch(launch.id), os::LaunchState::Running);  // held until released
    ASSERT_TRUE(WriteText(release, "go"));
    os::LaunchState state = os::LaunchState::Running;
    // The loop polls at most 500 times, 10 ms apart, about 5 seconds in all.
    for (int i = 0; i < 500 && state == os::LaunchState::Running; ++i) {
      usleep(10000);
      state = os::PollLaunch(launch.id);
    }
    EXPECT_EQ(state, c.outcome);
    EXPECT_EQ(os::PollLaunch(launch.id), os::LaunchState::Failed);  // spent
  }
}
#endif

}  // namespace
