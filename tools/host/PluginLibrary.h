// A plug-in's shared library, opened for as long as the object lives.
#pragma once

#include <memory>
#include <string>

namespace host {

class PluginLibrary {
 public:
  // Opens the library at a UTF-8 path; nothing, with a reason in *error, when it cannot.
  static std::unique_ptr<PluginLibrary> Open(const std::string& path, std::string* error);
  ~PluginLibrary();
  PluginLibrary(const PluginLibrary&) = delete;
  PluginLibrary& operator=(const PluginLibrary&) = delete;

  // The address of an exported function, or null.
  void* Symbol(const char* name) const;

 private:
  explicit PluginLibrary(void* handle) : handle_(handle) {}
  void* handle_;
};

}  // namespace host
