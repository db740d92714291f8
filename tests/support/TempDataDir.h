// A fresh temporary data folder for one test: MODARA_DATA_DIR points at it while the
// object lives, so no test ever touches a real user's folders.
#pragma once

#include <string>

namespace testing_support {

class TempDataDir {
 public:
  TempDataDir();
  ~TempDataDir();
  TempDataDir(const TempDataDir&) = delete;
  TempDataDir& operator=(const TempDataDir&) = delete;

  // The folder, with a trailing separator.
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  std::string previous_;
  bool hadPrevious_ = false;
};

}  // namespace testing_support
