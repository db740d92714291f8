/*
 * Tests os::IniFile. Parse or Load keeps every original line, and Serialize or Save reproduces
 * untouched input byte for byte. Lookups ignore case and surrounding spaces. WriteString,
 * WriteInteger and DeleteKey edit only the lines involved, and a write that would corrupt the line
 * structure is refused with the content unchanged. Load reports Missing, Loaded or Refused, and
 * Save will not overwrite a file refused for its size.
 */
#include <gtest/gtest.h>

#include <random>

#include "platform/os/IniFile.h"
#include "platform/os/Os.h"
#include "support/TempDataDir.h"

namespace {

using os::IniFile;
using testing_support::TempDataDir;

IniFile FromText(const std::string& text) {
  IniFile ini;
  // EXPECT_TRUE rather than ASSERT_TRUE, because an ASSERT can only be used in functions that
  // return void.
  EXPECT_TRUE(ini.Parse(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  return ini;
}

std::string Text(const IniFile& ini) {
  auto bytes = ini.Serialize();
  return std::string(bytes.begin(), bytes.end());
}

// Covers a comment, CRLF endings, a padded key and value, a blank line, an unknown section and a
// line without "=".
const std::string kSettings =
    "; written by hand\r\n"
    "[Config]\r\n"
    "Style=1\r\n"
    "  LowestOctave = -2  \r\n"
    "\r\n"
    "[Unknown]\r\n"
    "keep=me\r\n"
    "no equals sign here\r\n";

TEST(IniFile, ReadsValuesIgnoringCaseAndBlanks) {
  // A second [config] section that differs only in case shows that the first section with a
  // matching name wins.
  IniFile ini = FromText(kSettings +
                         "[Quoted]\r\nA=\"  padded  \"\r\nB='x'\r\nC=\"half\r\nD=\r\nE=a=b\r\n"
                         "[config]\r\nStyle=4\r\n");
  struct Case {
    const char* section;
    const char* key;
    std::optional<std::string> expected;
  } cases[] = {
      {"Config", "Style", "1"},       // the first of two sections with the same name
      {"CONFIG", "style", "1"},
      {" Config ", " Style ", "1"},
      {"Config", "LowestOctave", "-2"},
      {"Unknown", "keep", "me"},
      {"Unknown", "no equals sign here", std::nullopt},
      {"Quoted", "A", "  padded  "},
      {"Quoted", "B", "x"},
      {"Quoted", "C", "\"half"},
      {"Quoted", "D", ""},
      {"Quoted", "E", "a=b"},
      {"Missing", "Style", std::nullopt},
      {"Config", "keep", std::nullopt},  // keys belong to their own section
  };
  // Keys and values are trimmed of spaces. A matching pair of either quote is stripped, an
  // unmatched quote stays, and only the first "=" splits, so E reads "a=b".
  for (const auto& c : cases) EXPECT_EQ(ini.ReadValue(c.section, c.key), c.expected) << c.section << "/" << c.key;
  EXPECT_TRUE(ini.SectionExists("unknown"));
  EXPECT_FALSE(ini.SectionExists("Unknow"));
  EXPECT_EQ(ini.ReadString("Missing", "x", "fallback"), "fallback");
}

TEST(IniFile, ReadsIntegers) {
  struct Case {
    const char* value;
    int32_t expected;
  } cases[] = {
      {"9", 9},        {"-5", -5},         {"+3", 3},          {" 42 ", 42},        {"$1F", 31},
      {"0x10", 16},    {"$FFFFFFFF", -1},  {"2147483647", 2147483647},              {"-2147483648", INT32_MIN},
      {"2147483648", 77}, {"", 77},        {"abc", 77},        {"5x", 77},          {"1.5", 77},
      {"0x", 77},      {"-", 77},          {"$123456789", 77},
  };
  // Decimal with a sign and spaces and hex with "$" or "0x" are accepted, and 32-bit hex wraps
  // ($FFFFFFFF gives -1). Decimal overflow, trailing text, missing digits and more than eight hex
  // digits all fall back to the default 77.
  for (const auto& c : cases) {
    IniFile ini = FromText(std::string("[Config]\nStyle=") + c.value + "\n");
    EXPECT_EQ(ini.ReadInteger("Config", "Style", 77), c.expected) << c.value;
  }
  EXPECT_EQ(FromText("").ReadInteger("Config", "Style", -2), -2);
}

TEST(IniFile, UntouchedFileSavesByteForByte) {
  // Untouched input must survive a BOM, no final break, CR-only endings, a key before any section,
  // and a NUL or high byte.
  const std::string texts[] = {
      kSettings,
      "\xEF\xBB\xBF[A]\nx=1",         // byte-order mark, no final line break
      "[A]\rx=1\r\r",                 // old Mac line ends
      "key before any section=1\n",
      std::string("[A]\n\0=\xFF\n", 8),
  };
  for (const auto& text : texts) EXPECT_EQ(Text(FromText(text)), text);
}

TEST(IniFile, AnyBytesRoundTripUnchanged) {
  // The fixed seed makes any failing text reproducible.
  std::mt19937 random(12345);
  // sizeof - 1 drops only the literal's terminator, so the explicit "\0" can still be picked.
  const char alphabet[] = "[]=;# \t\r\nab\"'\xEF\xBB\xBF\0";
  for (int round = 0; round < 2000; ++round) {
    std::string text(random() % 64, ' ');
    for (char& c : text) c = alphabet[random() % (sizeof alphabet - 1)];
    IniFile ini;
    ASSERT_TRUE(ini.Parse(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    ASSERT_EQ(Text(ini), text);
    ini.ReadInteger("a", "b", 0);
    // Whether the write is accepted depends on the random text. Only an accepted write is checked
    // to read back.
    if (ini.WriteString("a", "b", "v")) {
      EXPECT_EQ(ini.ReadValue("a", "b"), "v") << text;
    }
  }
}

TEST(IniFile, ChangingAValueRewritesOnlyItsLine) {
  IniFile ini = FromText(kSettings);
  // Lowercase names find the existing line. The rewritten line keeps its leading "  LowestOctave =
  // " but loses the trailing padding, so "= -2  " becomes "= -1".
  ASSERT_TRUE(ini.WriteInteger("config", "lowestoctave", -1));
  ASSERT_TRUE(ini.WriteString("Config", "Style", "3"));
  std::string expected = kSettings;
  expected.replace(expected.find("Style=1"), 7, "Style=3");
  expected.replace(expected.find("= -2  "), 6, "= -1");
  EXPECT_EQ(Text(ini), expected);
}

TEST(IniFile, NewKeysFollowTheLastKeyOfTheirSectionAndNewSectionsGoLast) {
  IniFile ini = FromText(kSettings);
  // Zoom goes after the last key of [Config], before the blank line. The new [Extra] section is
  // appended at the end, using the file's CRLF endings.
  ASSERT_TRUE(ini.WriteInteger("Config", "Zoom", 2));
  // The value has outer spaces, so it is written quoted and reads back with them intact.
  ASSERT_TRUE(ini.WriteString("Extra", "Name", " spaced "));
  EXPECT_EQ(Text(ini),
            "; written by hand\r\n"
            "[Config]\r\n"
            "Style=1\r\n"
            "  LowestOctave = -2  \r\n"
            "Zoom=2\r\n"
            "\r\n"
            "[Unknown]\r\n"
            "keep=me\r\n"
            "no equals sign here\r\n"
            "[Extra]\r\n"
            "Name=\" spaced \"\r\n");
  EXPECT_EQ(ini.ReadString("Extra", "Name", ""), " spaced ");
}

TEST(IniFile, WritesIntoAnEmptyFileAndAfterAMissingLineBreak) {
  // An IniFile that never parsed anything still accepts writes, and the result parses back.
  IniFile empty;
  ASSERT_TRUE(empty.WriteInteger("Config", "Style", 1));
  ASSERT_TRUE(empty.WriteInteger("Config", "LowestOctave", -2));
  IniFile reread = FromText(Text(empty));
  EXPECT_EQ(reread.ReadInteger("Config", "Style", 0), 1);
  EXPECT_EQ(reread.ReadInteger("Config", "LowestOctave", 0), -2);

  IniFile open = FromText("[A]\nx=1");
  ASSERT_TRUE(open.WriteString("A", "y", "2"));
  ASSERT_TRUE(open.WriteString("B", "z", "3"));
  // A "\n" is added after "x=1" before inserting, and new lines use the file's own "\n" ending.
  EXPECT_EQ(Text(open), "[A]\nx=1\ny=2\n[B]\nz=3\n");
}

TEST(IniFile, RefusesWritesThatWouldBreakTheFile) {
  struct Case {
    const char* section;
    const char* key;
    // Rejected are a value with a line break or NUL, a bad section name, an empty or blank key, a
    // key containing "=" or starting with ";" or "[", and a value that alone fills MaxLineBytes.
    std::string value;
  } cases[] = {
      {"Config", "Style", "1\r\n[Evil]"},
      {"Config", "Style", std::string("a\0b", 3)},
      {"Con\nfig", "Style", "1"},
      {"Config]", "Style", "1"},
      {"", "Style", "1"},
      {"Config", "", "1"},
      {"Config", "  ", "1"},
      {"Config", "a=b", "1"},
      {"Config", ";Style", "1"},
      {"Config", "[Style", "1"},
      {"Config", "Style", std::string(IniFile::MaxLineBytes, 'x')},
  };
  for (const auto& c : cases) {
    IniFile ini = FromText(kSettings);
    EXPECT_FALSE(ini.WriteString(c.section, c.key, c.value)) << c.section << "/" << c.key;
    // A refused write leaves the serialized text exactly as parsed.
    EXPECT_EQ(Text(ini), kSettings);
  }
}

TEST(IniFile, DeleteKeyRemovesOnlyThatLine) {
  IniFile ini = FromText(kSettings);
  // The name matches case-insensitively. The second call fails because the line is already gone.
  EXPECT_TRUE(ini.DeleteKey("Config", "style"));
  EXPECT_FALSE(ini.DeleteKey("Config", "style"));
  EXPECT_FALSE(ini.ValueExists("Config", "Style"));
  std::string expected = kSettings;
  // 9 bytes is "Style=1\r\n", its line break included.
  expected.erase(expected.find("Style=1\r\n"), 9);
  EXPECT_EQ(Text(ini), expected);
}

TEST(IniFile, BoundsOutsideBytes) {
  std::string tooBig(IniFile::MaxFileBytes + 1, '\n');
  IniFile ini;
  // One byte past MaxFileBytes is refused, and the object is left empty.
  EXPECT_FALSE(ini.Parse(reinterpret_cast<const uint8_t*>(tooBig.data()), tooBig.size()));
  EXPECT_TRUE(ini.Serialize().empty());

  // An over-long line stays in the file but is never read as a key.
  std::string longLine = "[A]\nx=" + std::string(IniFile::MaxLineBytes, 'y') + "\nz=1\n";
  IniFile withLong = FromText(longLine);
  EXPECT_FALSE(withLong.ValueExists("A", "x"));
  EXPECT_EQ(withLong.ReadInteger("A", "z", 0), 1);
  EXPECT_EQ(Text(withLong), longLine);
}

TEST(IniFile, LoadAndSaveThroughTheFileSystem) {
  TempDataDir dir;
  const std::string path = dir.Path() + "Settings.ini";
  IniFile ini;
  // A missing path is reported as Missing, and Load creates no file.
  EXPECT_EQ(ini.Load(path), IniFile::LoadResult::Missing);
  EXPECT_FALSE(os::FileExists(path));  // loading writes nothing

  ASSERT_TRUE(os::WriteFileAtomic(path, kSettings.data(), kSettings.size()));
  ASSERT_EQ(ini.Load(path), IniFile::LoadResult::Loaded);
  ASSERT_TRUE(ini.WriteInteger("Config", "Style", 4));
  ASSERT_TRUE(ini.Save(path));

  IniFile again;
  ASSERT_EQ(again.Load(path), IniFile::LoadResult::Loaded);
  EXPECT_EQ(again.ReadInteger("Config", "Style", 0), 4);
  EXPECT_EQ(again.ReadString("Unknown", "keep", ""), "me");
}

TEST(IniFile, ARefusedFileIsNeverOverwritten) {
  TempDataDir dir;
  const std::string path = dir.Path() + "Settings.ini";
  // The header pushes the file past MaxFileBytes, so Load refuses it and none of its keys are
  // readable.
  std::string big = "[Config]\nStyle=2\n" + std::string(IniFile::MaxFileBytes, ';');
  ASSERT_TRUE(os::WriteFileAtomic(path, big.data(), big.size()));
  IniFile ini;
  EXPECT_EQ(ini.Load(path), IniFile::LoadResult::Refused);
  EXPECT_EQ(ini.ReadInteger("Config", "Style", 0), 0);
  // The write still succeeds in memory, but Save refuses the path, and the file keeps its size.
  ASSERT_TRUE(ini.WriteInteger("Config", "Style", 1));
  EXPECT_FALSE(ini.Save(path));
  EXPECT_EQ(os::ReadFile(path, 2 * IniFile::MaxFileBytes)->size(), big.size());

  const std::string folder = dir.Path() + "Folder.ini";
  // A folder at the path is Refused, not Missing.
  ASSERT_TRUE(os::CreateFolders(folder));
  EXPECT_EQ(ini.Load(folder), IniFile::LoadResult::Refused);
}

}  // namespace
