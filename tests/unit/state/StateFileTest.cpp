/*
 * Saves payloads to container files in a temporary data directory and loads them back, then loads
 * hand-written bad files. LoadContainerFile separates files it could not read at all (readable
 * false: missing, or larger than kMaxStateFileBytes) from files it read but could not parse, which
 * carry a failing ContainerStatus and an empty payload.
 */
#include "core/state/StateFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/TempDataDir.h"
#include "unit/state/StateTestUtil.h"

namespace state {
namespace {

using state_test::Hex;

void WriteRaw(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  // Binary mode writes the bytes unchanged, newline bytes included.
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(StateFile, SavedPayloadLoadsBack) {
  testing_support::TempDataDir dir;
  const std::string path = dir.Path() + "Lead.quillarkp";
  const std::vector<uint8_t> payload = Hex("54 50 46 30 01 06 04 31 2E 30 33");
  ASSERT_TRUE(SaveContainerFile(path, payload));
  const LoadedContainer loaded = LoadContainerFile(path);
  EXPECT_TRUE(loaded.Ok());
  EXPECT_EQ(loaded.payload, payload);

  // Saving again replaces the file as a whole.
  ASSERT_TRUE(SaveContainerFile(path, Hex("54 50 46 30")));
  // The shorter payload must load back exactly, so nothing of the longer file is left behind it.
  EXPECT_EQ(LoadContainerFile(path).payload, Hex("54 50 46 30"));
}

TEST(StateFile, BadFilesAreReported) {
  testing_support::TempDataDir dir;
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    ContainerStatus status;
  } cases[] = {
      {"empty", {}, ContainerStatus::Truncated},
      {"wrongtag", Hex("6D6D7378 01000000 00"), ContainerStatus::WrongTag},
      {"cut", Hex("6D6D7374 05000000 54 50"), ContainerStatus::Truncated},
  };
  // Each file exists and is read, yet its status fails and no payload comes back; cut states a
  // 5-byte payload but holds only 2 bytes.
  for (const auto& c : cases) {
    const std::string path = dir.Path() + c.name + ".quillarkp";
    WriteRaw(path, c.bytes);
    const LoadedContainer loaded = LoadContainerFile(path);
    EXPECT_TRUE(loaded.readable) << c.name;
    EXPECT_EQ(loaded.status, c.status) << c.name;
    EXPECT_FALSE(loaded.Ok()) << c.name;
    EXPECT_TRUE(loaded.payload.empty()) << c.name;
  }
  EXPECT_FALSE(LoadContainerFile(dir.Path() + "missing.quillarkp").readable);

  const std::string huge = dir.Path() + "huge.quillarkp";
  // One byte over kMaxStateFileBytes makes the file unreadable as a whole rather than giving it a
  // parse status.
  WriteRaw(huge, std::vector<uint8_t>(kMaxStateFileBytes + 1, 0));
  EXPECT_FALSE(LoadContainerFile(huge).readable);
}

}  // namespace
}  // namespace state
