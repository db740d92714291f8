/*
 * Checks the os registry functions. On Windows, the RegistryTest fixture gives each run a key of
 * its own under Software and deletes it, with everything below it, in TearDown. The tests there
 * cover typed reads and writes, integer parsing and deletion. Elsewhere, every registry call must
 * fail or return no value.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "platform/os/Os.h"

namespace {

#ifdef _WIN32

// A key of its own per run, removed at the end.
class RegistryTest : public ::testing::Test {
 protected:
  void TearDown() override { os::RegistryDeleteKey(root_); }
  // The steady clock count gives each run a different key name, so a key left by an interrupted
  // run cannot spoil the first existence check.
  const std::string root_ =
      "Software\\Modara Tests\\run " + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
};

TEST_F(RegistryTest, ValuesRoundTripAndDelete) {
  const std::string config = root_ + "\\Config";
  EXPECT_FALSE(os::RegistryKeyExists(root_));
  ASSERT_TRUE(os::RegistryWriteDword(config, "Style", 3));
  ASSERT_TRUE(os::RegistryWriteString(config, "Name", "Gr\xC3\xBC\xC3\x9F" "e"));
  ASSERT_TRUE(os::RegistryWriteString(config, "LowestOctave", "-1"));
  EXPECT_TRUE(os::RegistryKeyExists(root_));
  EXPECT_TRUE(os::RegistryKeyExists(config));

  EXPECT_EQ(os::RegistryReadDword(config, "Style"), 3u);
  EXPECT_EQ(os::RegistryReadString(config, "Name"), "Gr\xC3\xBC\xC3\x9F" "e");
  // Reads are typed: a string value yields no DWORD, and a DWORD yields no string.
  EXPECT_FALSE(os::RegistryReadDword(config, "Name").has_value());   // wrong type
  EXPECT_FALSE(os::RegistryReadString(config, "Style").has_value());
  // RegistryReadInteger accepts a DWORD and also a numeric string, so the string "-1" reads as -1.
  EXPECT_EQ(os::RegistryReadInteger(config, "Style"), 3);
  EXPECT_EQ(os::RegistryReadInteger(config, "LowestOctave"), -1);
  EXPECT_FALSE(os::RegistryReadInteger(config, "Name").has_value());
  EXPECT_FALSE(os::RegistryReadInteger(config, "Missing").has_value());

  EXPECT_TRUE(os::RegistryDeleteValue(config, "Style"));
  EXPECT_FALSE(os::RegistryReadDword(config, "Style").has_value());
  EXPECT_FALSE(os::RegistryDeleteValue(config, "Style"));

  EXPECT_TRUE(os::RegistryDeleteKey(root_));  // with its subkey and values
  EXPECT_FALSE(os::RegistryKeyExists(config));
  EXPECT_FALSE(os::RegistryKeyExists(root_));
}

TEST_F(RegistryTest, RefusesKeysOutsideTheUsersTree) {
  EXPECT_FALSE(os::RegistryDeleteKey(""));
  // An empty key and a key with a leading backslash are both refused, and "Software" must still
  // exist afterwards.
  EXPECT_FALSE(os::RegistryDeleteKey("\\Software"));
  EXPECT_TRUE(os::RegistryKeyExists("Software"));
  EXPECT_FALSE(os::RegistryWriteDword("", "x", 1));
}

#else

TEST(Registry, NothingExistsWithoutARegistry) {
  EXPECT_FALSE(os::RegistryKeyExists("Software"));
  EXPECT_FALSE(os::RegistryWriteDword("Software\\Modara Tests", "Style", 1));
  EXPECT_FALSE(os::RegistryReadDword("Software\\Modara Tests", "Style").has_value());
  EXPECT_FALSE(os::RegistryReadInteger("Software\\Modara Tests", "Style").has_value());
  EXPECT_FALSE(os::RegistryDeleteKey("Software\\Modara Tests"));
}

#endif

}  // namespace
