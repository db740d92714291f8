/*
 * Opens a plug-in's shared library and looks up exported functions in it. There is one
 * implementation for Windows (LoadLibraryW, GetProcAddress, FreeLibrary) and one for other systems
 * (dlopen, dlsym, dlclose). Open either returns null and writes a readable reason into *error when
 * error is non-null, or returns an object that owns a live handle. The destructor releases that
 * handle, so the library stays loaded for exactly as long as the object lives.
 */
#include "tools/host/PluginLibrary.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace host {

#ifdef _WIN32
namespace {

// Converts in two passes: the first call only measures the UTF-16 length and the second fills a
// string of that size. Under MB_ERR_INVALID_CHARS, malformed UTF-8 makes the measured count 0, so
// the result is empty and Open reports the path as invalid.
std::wstring Widen(const std::string& text) {
  if (text.empty()) return std::wstring();
  const int count = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(),
                                        static_cast<int>(text.size()), nullptr, 0);
  if (count <= 0) return std::wstring();
  std::wstring wide(static_cast<size_t>(count), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()),
                      wide.data(), count);
  return wide;
}

std::string LastErrorText() {
  const DWORD code = GetLastError();
  // The buffer starts zeroed and FormatMessageA is given one byte less than its size, so a
  // terminator always fits; the returned length counts only the characters written.
  char buffer[512] = {};
  const DWORD length =
      FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                     buffer, sizeof(buffer) - 1, nullptr);
  std::string text(buffer, length);
  // System messages end in a line break, so trailing CR, LF and spaces are stripped. When nothing
  // is left, the numeric code is shown instead, as in "error 126".
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
    text.pop_back();
  }
  return text.empty() ? "error " + std::to_string(code) : text;
}

}  // namespace

std::unique_ptr<PluginLibrary> PluginLibrary::Open(const std::string& path, std::string* error) {
  const std::wstring wide = Widen(path);
  if (wide.empty()) {
    if (error) *error = "not a valid UTF-8 path: " + path;
    return nullptr;
  }
  HMODULE module = LoadLibraryW(wide.c_str());
  if (!module) {
    if (error) *error = "cannot load " + path + ": " + LastErrorText();
    return nullptr;
  }
  return std::unique_ptr<PluginLibrary>(new PluginLibrary(module));
}

PluginLibrary::~PluginLibrary() { FreeLibrary(static_cast<HMODULE>(handle_)); }

void* PluginLibrary::Symbol(const char* name) const {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name));
}

#else

std::unique_ptr<PluginLibrary> PluginLibrary::Open(const std::string& path, std::string* error) {
  // A bare name would make dlopen search the library path; a host means this very file.
  const std::string target = path.find('/') == std::string::npos ? "./" + path : path;
  // RTLD_NOW resolves every undefined symbol at load time, so a library with a missing dependency
  // fails here with a reason instead of later inside a call. RTLD_LOCAL keeps its exports out of
  // the global namespace, so two plug-ins that export the same names do not clash.
  void* handle = dlopen(target.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    // dlerror can return null, so a fixed text stands in for the reason.
    const char* reason = dlerror();
    if (error) *error = "cannot load " + path + ": " + (reason ? reason : "unknown error");
    return nullptr;
  }
  return std::unique_ptr<PluginLibrary>(new PluginLibrary(handle));
}

PluginLibrary::~PluginLibrary() { dlclose(handle_); }

void* PluginLibrary::Symbol(const char* name) const { return dlsym(handle_, name); }

#endif

}  // namespace host
