// Operating-system services behind one portable header. Paths are UTF-8 strings that use
// the system's own separator (PathSeparator); every routine reports failure through its
// result and never throws.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace os {

#ifdef _WIN32
inline constexpr char PathSeparator = '\\';
#else
inline constexpr char PathSeparator = '/';
#endif

// The value of an environment variable, or nothing when it is not set.
std::optional<std::string> GetEnv(const std::string& name);

// The user's documents folder, with a trailing separator (Windows: the shell's personal
// folder; Linux: XDG_DOCUMENTS_DIR from user-dirs.dirs, else ~/Documents).
std::string DocumentsFolder();

// The full path of the shared library or program that contains this code.
std::string ModulePath();

bool FileExists(const std::string& path);       // an existing entry that is not a folder
bool FolderExists(const std::string& path);
bool CreateFolders(const std::string& path);    // with all missing parents; true if it exists after
bool DeleteFile(const std::string& path);

// The whole file; nothing when it cannot be read or is larger than maxBytes.
std::optional<std::vector<uint8_t>> ReadFile(const std::string& path, size_t maxBytes);

// Writes the bytes to a temporary file in the same folder, then renames it over `path`,
// so an existing file is never lost to a failed write.
bool WriteFileAtomic(const std::string& path, const void* data, size_t size);

}  // namespace os
