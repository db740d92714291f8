#include "support/UserLocale.h"

#ifndef _WIN32

#include <locale.h>

#include <cstdlib>

namespace testing_support {
namespace {

constexpr const char* kLocaleVariables[] = {"LC_ALL", "LC_COLLATE", "LC_CTYPE", "LC_TIME", "LANG", "LOCPATH"};

std::optional<std::string> Get(const std::string& variable) {
  const char* value = std::getenv(variable.c_str());
  return value ? std::optional<std::string>(value) : std::nullopt;
}

void Put(const std::string& variable, const std::optional<std::string>& value) {
  if (value) setenv(variable.c_str(), value->c_str(), 1);
  else unsetenv(variable.c_str());
}

}  // namespace

UserLocale::UserLocale(const std::string& lcAll) {
  for (const char* variable : kLocaleVariables) {
    saved_.emplace_back(variable, Get(variable));
    unsetenv(variable);
  }
  setenv("LOCPATH", MODARA_TEST_LOCALE_DIR, 1);
  Set("LC_ALL", lcAll);
}

UserLocale::~UserLocale() {
  for (const auto& [variable, value] : saved_) Put(variable, value);
}

void UserLocale::Set(const std::string& variable, const std::string& value) {
  Put(variable, value.empty() ? std::nullopt : std::optional<std::string>(value));
}

bool UserLocale::TestLocaleAvailable() {
  UserLocale environment(kTestLocale);
  const locale_t locale = newlocale(LC_ALL_MASK, kTestLocale, locale_t{});
  if (!locale) return false;
  freelocale(locale);
  return true;
}

}  // namespace testing_support

// glibc's newlocale never frees the list it builds of LOCPATH's folders. Only the tests set
// LOCPATH, so the leak checker of the sanitizer builds is told to pass over that list.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
  return "leak:__argz_add_sep\n";
}

#endif
