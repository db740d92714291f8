/*
 * Tests how the scale library is stored and decoded. DefaultScaleLines is the built-in list.
 * LoadScaleLines creates the folder and Scales.txt from that list when the file is absent, and
 * otherwise reads the existing file through DecodeScaleLines. DecodeScaleLines picks an encoding
 * from a byte-order mark or by checking the bytes, then splits them on any line ending. Each test
 * gets its own TempDataDir, and the limits kMaxFileBytes and kMaxLines are checked just past their
 * bounds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/zrScaleLibrary.h"
#include "platform/os/Os.h"
#include "support/TempDataDir.h"

namespace {

using testing_support::TempDataDir;
using Lines = std::vector<std::string>;

std::string ReadAll(const std::string& path) {
  // The cap is 1 << 24 = 16,777,216 bytes. A failed read returns a marker text, so the mismatch
  // appears in the EXPECT_EQ message instead of as empty content.
  const auto bytes = os::ReadFile(path, 1 << 24);
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<unreadable>");
}

void WriteText(const std::string& path, const std::string& text) {
  // ASSERT_TRUE in a void helper returns only from this helper, so the calling test keeps running
  // after a failed write. The path goes into the failure message.
  ASSERT_TRUE(os::WriteFileAtomic(path, text.data(), text.size())) << path;
}

Lines Decode(const std::string& bytes) {
  // The size is passed explicitly, so embedded NUL bytes are decoded rather than ending the input.
  return scales::DecodeScaleLines(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

TEST(ScaleFile, DefaultLibraryIsTheTwentyFourLinesInOrder) {
  const Lines expected = {
      "Major;0,2,4,5,7,9,11", "Minor;0,2,3,5,7,8,10", "Harmonic Minor;0,2,3,5,7,8,11",
      "Melodic Minor;0,2,3,5,7,9,11", "Major Pentatonic;0,2,4,7,9", "Minor Pentatonic;0,3,5,7,10",
      "Blues;0,3,5,6,7,10", "-", "Dorian;0,2,3,5,7,9,10", "Locrian;0,1,3,5,6,8,10",
      "Lydian;0,2,4,6,7,9,11", "Mixolydian;0,2,4,5,7,9,10", "Phrygian;0,1,3,5,7,8,10", "-",
      "Augmented;0,3,4,7,8,11", "Balinese;0,1,3,7,8", "Bebop Major;0,2,4,5,7,8,9,11",
      "Bebop Minor;0,2,3,4,5,7,9,10", "Diminished;0,2,3,5,6,8,9,11", "Egyptian;0,2,5,7,10",
      "Hungarian Major;0,3,4,6,7,9,10", "Hungarian Minor;0,2,3,6,7,8,11", "Persian;0,1,4,5,6,8,11",
      "Whole Tone;0,2,4,6,8,10"};
  // Order matters. The two "-" entries, at positions 7 and 13, become menu separators.
  EXPECT_EQ(scales::DefaultScaleLines(), expected);
}

TEST(ScaleFile, FirstUseMakesTheFolderAndWritesEveryLineWithCrLf) {
  TempDataDir dir;
  // Neither folder exists yet, so LoadScaleLines must create the whole chain before it can write
  // the file.
  const std::string folder = dir.Path() + "Product" + os::PathSeparator + "Nested" + os::PathSeparator;
  const Lines lines = scales::LoadScaleLines(folder);

  std::string expected;
  // Every line, the last one included, gets CRLF, so the written file ends with a line break.
  for (const auto& line : scales::DefaultScaleLines()) expected += line + "\r\n";
  EXPECT_EQ(ReadAll(folder + "Scales.txt"), expected);
  // The lines returned on first use equal the defaults, so decoding the freshly written file
  // round-trips.
  EXPECT_EQ(lines, scales::DefaultScaleLines());
}

TEST(ScaleFile, AnExistingFileIsNeverRewritten) {
  // The third content is built with an explicit length so its NUL byte survives. Each content is
  // also what Decode is compared against below.
  for (const std::string& content : Lines{"", "Mine;0,5\n", std::string("\xFF\xFE\x00", 3)}) {
    TempDataDir dir;
    const std::string path = dir.Path() + "Scales.txt";
    WriteText(path, content);
    scales::EnsureScaleFile(path);
    const Lines lines = scales::LoadScaleLines(dir.Path());
    EXPECT_EQ(ReadAll(path), content);
    // Loading an existing file gives exactly what DecodeScaleLines makes of its bytes.
    EXPECT_EQ(lines, Decode(content));
  }
}

TEST(ScaleFile, AnEmptyFileGivesNoLines) {
  TempDataDir dir;
  WriteText(dir.Path() + "Scales.txt", "");
  // An existing empty file is not treated as missing: it yields zero lines, not the defaults.
  EXPECT_TRUE(scales::LoadScaleLines(dir.Path()).empty());
}

TEST(ScaleFile, DefaultsInMemoryWhenTheFileCannotBeMadeOrRead) {
  TempDataDir dir;
  // A plain file where the data folder should be: nothing can be created below it.
  WriteText(dir.Path() + "blocked", "x");
  // The trailing separator makes the plain file "blocked" serve as the data folder.
  const std::string blocked = dir.Path() + "blocked" + os::PathSeparator;
  EXPECT_EQ(scales::LoadScaleLines(blocked), scales::DefaultScaleLines());
  // The defaults come back in memory, and nothing is written below the blocked path.
  EXPECT_FALSE(os::FileExists(blocked + "Scales.txt"));

  // Too large to read: the editor still gets a usable library, and the file stays.
  const std::string huge(scales::kMaxFileBytes + 1, 'x');
  // The file is one byte past kMaxFileBytes, so LoadScaleLines must fall back instead of reading
  // it.
  WriteText(dir.Path() + "Scales.txt", huge);
  EXPECT_EQ(scales::LoadScaleLines(dir.Path()), scales::DefaultScaleLines());
  // The oversized file is left at its full size, not replaced by the defaults.
  EXPECT_EQ(ReadAll(dir.Path() + "Scales.txt").size(), huge.size());
}

TEST(ScaleFile, EachLineEndingEndsALine) {
  struct Case {
    std::string bytes;
    Lines lines;
  };
  // "\r\n" counts as one ending, and a lone "\r" or "\n" each end a line. A final ending adds no
  // empty line. Trace of "\r\r\n\n\r": "\r", "\r\n", "\n" and "\r" each close an empty line,
  // giving four.
  const std::vector<Case> cases = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"a\r\n", {"a"}},
      {"\n", {""}},
      {"a\n\nb\r\n\r\n", {"a", "", "b", ""}},
      {"\r\r\n\n\r", {"", "", "", ""}},
      {"a\n\rb", {"a", "", "b"}},
  };
  // The raw bytes are streamed so a failing case can be identified.
  for (const auto& c : cases) EXPECT_EQ(Decode(c.bytes), c.lines) << c.bytes;
}

TEST(ScaleFile, ByteOrderMarkChoosesTheEncoding) {
  struct Case {
    std::string bytes;
    Lines lines;
  };
  // A complete mark fixes the decoder for the whole file, so an invalid sequence after it is
  // replaced rather than switching encodings. A partial mark counts as ordinary bytes.
  const std::vector<Case> cases = {
      {"\xEF\xBB\xBF" "Dur \xC3\xA4;0\r\nx", {"Dur \xC3\xA4;0", "x"}},
      {"\xEF\xBB\xBF" "a\xFF" "b", {"a\xEF\xBF\xBD" "b"}},                       // invalid UTF-8
      {std::string("\xFF\xFE" "A\0\xE4\0\r\0\n\0B\0", 12), {"A\xC3\xA4", "B"}},    // UTF-16 LE
      {std::string("\xFE\xFF\0A\0\xE4\0\n\0B", 11), {"A\xC3\xA4", "B"}},           // BE, odd byte dropped
      {std::string("\xFF\xFE\x00\xD8" "A\0", 6), {"\xEF\xBF\xBD" "A"}},            // unpaired surrogate
      {"Dur \xE4 \x80;0", {"Dur \xC3\xA4 \xE2\x82\xAC;0"}},                         // Windows-1252
      {"\xEF\xBB", {"\xC3\xAF\xC2\xBB"}},                                            // not a whole mark
  };
  // PrintToString escapes the bytes, so binary cases print readably on failure.
  for (const auto& c : cases) EXPECT_EQ(Decode(c.bytes), c.lines) << testing::PrintToString(c.bytes);
}

TEST(ScaleFile, WithoutAMarkValidUtf8IsUtf8AndAnythingElseWindows1252) {
  struct Case {
    std::string bytes;
    Lines lines;
  };
  // Without a mark, the whole file is checked as UTF-8 at once. A single invalid sequence anywhere
  // sends every line through Windows-1252, as the "one bad byte decides" case shows with its first
  // line.
  const std::vector<Case> cases = {
      {"Dur \xC3\xA4;0\r\nMoll", {"Dur \xC3\xA4;0", "Moll"}},                   // UTF-8
      {"\xE2\x82\xAC;0", {"\xE2\x82\xAC;0"}},                                      // three bytes
      {"\xF0\x9F\x8E\xB5;0", {"\xF0\x9F\x8E\xB5;0"}},                              // four bytes
      {"\xEF\xBF\xBD", {"\xEF\xBF\xBD"}},                                          // U+FFFD itself
      {"Plain;0,4", {"Plain;0,4"}},
      {"Dur \xE4 \x80;0", {"Dur \xC3\xA4 \xE2\x82\xAC;0"}},                         // Windows-1252
      {"\xC3\xA4\r\n\xE4", {"\xC3\x83\xC2\xA4", "\xC3\xA4"}},                     // one bad byte decides
      {"\xC0\xAF", {"\xC3\x80\xC2\xAF"}},                                          // overlong
      {"\xED\xA0\x80", {"\xC3\xAD\xC2\xA0\xE2\x82\xAC"}},                        // a surrogate
      {"ok\xC3", {"ok\xC3\x83"}},                                                // cut off at the end
  };
  for (const auto& c : cases) EXPECT_EQ(Decode(c.bytes), c.lines) << testing::PrintToString(c.bytes);
}

TEST(ScaleFile, NulBytesStayInsideTheirLine) {
  // 12 bytes: the explicit length keeps the leading, inner and trailing NULs.
  const Lines lines = Decode(std::string("\0Maj\0or;0\0\n\0", 12));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], std::string("\0Maj\0or;0\0", 10));
  // TrimScaleLine strips the NULs at both ends but keeps the inner one: 10 bytes become 8.
  EXPECT_EQ(scales::TrimScaleLine(lines[0]), std::string("Maj\0or;0", 8));
  EXPECT_EQ(lines[1], std::string(1, '\0'));
}

TEST(ScaleFile, LineCountIsBounded) {
  std::string many;
  // Decoding stops after kMaxLines lines, even though 100 more follow.
  for (size_t i = 0; i < scales::kMaxLines + 100; ++i) many += "x;0\n";
  EXPECT_EQ(Decode(many).size(), scales::kMaxLines);
  // Each lone CR is its own empty line, so three times the limit must still be cut to kMaxLines.
  EXPECT_EQ(Decode(std::string(scales::kMaxLines * 3, '\r')).size(), scales::kMaxLines);
}

}  // namespace
