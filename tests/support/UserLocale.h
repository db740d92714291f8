// The user's locale as a test sets it: the environment variables that choose a locale, set
// for the lifetime of one object and put back afterwards. The build compiles one real
// locale for the tests (kTestLocale, into MODARA_TEST_LOCALE_DIR, which LOCPATH names while
// the object lives); a test of it skips where the system could not make it.
#pragma once

#ifndef _WIN32

#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// Finnish: dates as "09.03.2024", and Å, Ä, Ö sorted after Z.
inline constexpr char kTestLocale[] = "fi_FI.UTF-8";

class UserLocale {
 public:
  // Every variable that can choose a locale is unset, then LC_ALL is set to lcAll unless
  // that is empty.
  explicit UserLocale(const std::string& lcAll);
  ~UserLocale();
  UserLocale(const UserLocale&) = delete;
  UserLocale& operator=(const UserLocale&) = delete;

  // Sets one more variable (LANG, LC_COLLATE, LC_TIME, ...); empty unsets it.
  void Set(const std::string& variable, const std::string& value);

  // Whether the compiled test locale can be opened.
  static bool TestLocaleAvailable();

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace testing_support

#endif
