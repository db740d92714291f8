#include <gtest/gtest.h>

#include <ctime>
#include <fstream>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "common/zrCommon.h"
#include "platform/os/Os.h"
#include "support/TempDataDir.h"

namespace {

using testing_support::TempDataDir;

void WriteText(const std::string& path, const std::string& text) {
  ASSERT_TRUE(os::WriteFileAtomic(path, text.data(), text.size())) << path;
}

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
  EXPECT_TRUE(IsDriveReady("C:\\"));
}
#endif

TEST(IsDriveReady, TheDataFolderAnswers) {
  TempDataDir dir;
  EXPECT_TRUE(IsDriveReady(dir.Path()));
  EXPECT_TRUE(IsDriveReady(dir.Path() + "not" + os::PathSeparator + "yet" + os::PathSeparator + "made"));
}

class ListFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"b.quillarkp", "A.quillarkp", "c.txt", "d.QUILLARKP"}) WriteText(dir_.Path() + name, "x");
    ASSERT_TRUE(os::CreateFolders(dir_.Path() + "folder.quillarkp"));
  }
  std::string In(const std::string& masks) const { return dir_.Path() + masks; }
  TempDataDir dir_;
};

TEST_F(ListFilesTest, AddsSortedBareNamesOfPlainFiles) {
  std::vector<std::string> list;
  EXPECT_TRUE(ListFiles(In("*.quillarkp"), 0, list));
  EXPECT_EQ(list, (std::vector<std::string>{"A.quillarkp", "b.quillarkp", "d.QUILLARKP"}));
}

TEST_F(ListFilesTest, KeepsWhatTheListHeldAndKeepsDuplicates) {
  std::vector<std::string> list{"zz"};
  EXPECT_TRUE(ListFiles(In("*.txt; c*"), 0, list));
  EXPECT_EQ(list, (std::vector<std::string>{"c.txt", "c.txt", "zz"}));
}

TEST_F(ListFilesTest, ResultFollowsTheLastMaskOnly) {
  std::vector<std::string> list;
  EXPECT_FALSE(ListFiles(In("*.txt;*.none"), 0, list));
  EXPECT_EQ(list, (std::vector<std::string>{"c.txt"}));
  list.clear();
  EXPECT_TRUE(ListFiles(In("*.none;?.txt"), 0, list));
  EXPECT_EQ(list, (std::vector<std::string>{"c.txt"}));
}

TEST_F(ListFilesTest, FoldersCountOnlyWhenAskedForButAreNeverListed) {
  std::vector<std::string> list;
  EXPECT_FALSE(ListFiles(In("folder.*"), 0, list));
  EXPECT_TRUE(ListFiles(In("folder.*"), faDirectory, list));
  EXPECT_TRUE(list.empty());
}

TEST_F(ListFilesTest, MissingFolderLeavesTheListAsItWasSorted) {
  std::vector<std::string> list{"b", "A"};
  EXPECT_FALSE(ListFiles(In(std::string("nowhere") + os::PathSeparator + "*.quillarkp"), 0, list));
  EXPECT_EQ(list, (std::vector<std::string>{"A", "b"}));
}

#ifndef _WIN32
TEST_F(ListFilesTest, HiddenFilesOnlyWithTheHiddenAttribute) {
  WriteText(dir_.Path() + ".secret.quillarkp", "x");
  std::vector<std::string> list;
  ListFiles(In("*.quillarkp"), 0, list);
  EXPECT_EQ(list.size(), 3u);
  list.clear();
  ListFiles(In("*.quillarkp"), faHidden, list);
  EXPECT_EQ(list.front(), ".secret.quillarkp");
}
#endif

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
  const double minute = 1.0 / (24 * 60);
  EXPECT_NEAR(GetFileDateTime(dir.Path() + "Scales.txt"), NowAsDayCount(), minute);
  EXPECT_NEAR(GetFileDateTime(dir.Path() + "Sc?les.*"), NowAsDayCount(), minute);  // first match of a mask
  EXPECT_EQ(GetFileDateTime(dir.Path() + "missing.txt"), 0.0);
}

TEST(GetFileDateStr, MissingFileShowsDayZero) {
  TempDataDir dir;
  EXPECT_EQ(GetFileDateStr(dir.Path() + "missing.txt"), os::FormatShortDate(1899, 12, 30));
#ifndef _WIN32
  EXPECT_EQ(GetFileDateStr(dir.Path() + "missing.txt"), "1899-12-30");
#endif
  WriteText(dir.Path() + "now.txt", "x");
  int y, m, d;
  DecodeDate(NowAsDayCount(), y, m, d);
  EXPECT_EQ(GetFileDateStr(dir.Path() + "now.txt"), os::FormatShortDate(y, m, d));
}

TEST(GetModuleDateStr, DatesThisProgramsOwnFile) {
  const std::string date = GetModuleDateStr();
  EXPECT_FALSE(date.empty());
  EXPECT_NE(date, os::FormatShortDate(1899, 12, 30));
}

TEST(ShellOpen, MissingFileFailsWithoutRunningAnything) {
  TempDataDir dir;
  // Shell syntax in the name must reach nothing but the file system.
  const std::string marker = dir.Path() + "ran";
  EXPECT_LE(ShellOpen(dir.Path() + "missing.pdf"), 32);
  EXPECT_LE(ShellOpen("x; touch " + marker), 32);
  EXPECT_LE(ShellOpen("$(touch " + marker + ")"), 32);
  EXPECT_FALSE(os::FileExists(marker));
}

#ifndef _WIN32
TEST(ShellOpen, ParametersAreRefusedOnLinux) {
  TempDataDir dir;
  WriteText(dir.Path() + "guide.pdf", "x");
  EXPECT_EQ(ShellOpen(dir.Path() + "guide.pdf", "--print"), 31);
}

// A stand-in for xdg-open, first on PATH, that records the arguments it was given.
class FakeOpener : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string bin = dir_.Path() + "bin";
    ASSERT_TRUE(os::CreateFolders(bin));
    const std::string script = "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" + record_ + ".part'\nmv '" + record_ +
                               ".part' '" + record_ + "'\n";
    ASSERT_TRUE(os::WriteFileAtomic(bin + "/xdg-open", script.data(), script.size()));
    ASSERT_EQ(chmod((bin + "/xdg-open").c_str(), 0755), 0);
    oldPath_ = os::GetEnv("PATH").value_or("");
    setenv("PATH", (bin + ":" + oldPath_).c_str(), 1);
  }
  void TearDown() override { setenv("PATH", oldPath_.c_str(), 1); }

  std::string Recorded() {
    for (int i = 0; i < 500 && !os::FileExists(record_); ++i) usleep(10000);
    auto bytes = os::ReadFile(record_, 4096);
    return bytes ? std::string(bytes->begin(), bytes->end()) : "<nothing>";
  }

  TempDataDir dir_;
  const std::string record_ = dir_.Path() + "args";
  std::string oldPath_;
};

TEST_F(FakeOpener, ShellOpenPassesTheNameAsOneArgument) {
  const std::string name = "-Guide $(touch x); `y` 'q'.pdf";
  const std::string path = dir_.Path() + name;
  WriteText(path, "x");
  EXPECT_GT(ShellOpen(path), 32);
  EXPECT_EQ(Recorded(), "1|" + path + "|");
}

TEST_F(FakeOpener, LeadingDashIsNeverAnOption) {
  WriteText(dir_.Path() + "-v", "x");
  EXPECT_GT(ShellOpen("-v", "", dir_.Path()), 32);
  EXPECT_EQ(Recorded(), "1|./-v|");
}

TEST_F(FakeOpener, ExploreFolderOpensTheFolder) {
  EXPECT_TRUE(ExploreFolder(dir_.Path()));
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
  EXPECT_FALSE(RegKeyExists("Software"));
#endif
}

}  // namespace
