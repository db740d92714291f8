// Puts a folder first on PATH for the life of the object, so that a stand-in program found
// there replaces the system's (POSIX only).
#pragma once

#include <cstdlib>
#include <string>

#include "platform/os/Os.h"

#ifndef _WIN32
namespace testing_support {

class PathFirst {
 public:
  explicit PathFirst(const std::string& folder) { setenv("PATH", (folder + ":" + old_).c_str(), 1); }
  ~PathFirst() { setenv("PATH", old_.c_str(), 1); }
  PathFirst(const PathFirst&) = delete;
  PathFirst& operator=(const PathFirst&) = delete;

 private:
  const std::string old_ = os::GetEnv("PATH").value_or("");
};

}  // namespace testing_support
#endif
