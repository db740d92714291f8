/*
 * Makes a uniquely named folder under the system temporary folder and points MODARA_DATA_DIR at
 * it. The destructor restores the previous value, or unsets the variable, and deletes the folder.
 */
#include "support/TempDataDir.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace testing_support {
namespace {

void SetEnv(const char* name, const std::string& value) {
#ifdef _WIN32
  _putenv_s(name, value.c_str());
#else
  setenv(name, value.c_str(), 1);
#endif
}

void UnsetEnv(const char* name) {
#ifdef _WIN32
  // On Windows, an empty value removes the variable.
  _putenv_s(name, "");
#else
  unsetenv(name);
#endif
}

}  // namespace

TempDataDir::TempDataDir() {
  static std::atomic<int> counter{0};
  // The clock stamp keeps separate runs apart, and the counter separates two objects made at the
  // same tick.
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  fs::path dir = fs::temp_directory_path() /
                 ("modara-test-" + std::to_string(stamp) + "-" + std::to_string(counter++));
  fs::create_directories(dir);
  path_ = dir.string();
  path_ += static_cast<char>(fs::path::preferred_separator);
  // The earlier value is kept so the destructor can put it back.
  if (const char* old = std::getenv("MODARA_DATA_DIR")) {
    previous_ = old;
    hadPrevious_ = true;
  }
  SetEnv("MODARA_DATA_DIR", path_);
}

TempDataDir::~TempDataDir() {
  if (hadPrevious_) SetEnv("MODARA_DATA_DIR", previous_);
  else UnsetEnv("MODARA_DATA_DIR");
  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  fs::remove_all(path_, ignored);
}

}  // namespace testing_support
