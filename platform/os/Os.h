// Operating-system services behind one portable header. Paths are UTF-8 strings that use
// the system's own separator (PathSeparator); every routine reports failure through its
// result and never throws.
//
// On Windows, include this header before <windows.h>: some names here (DeleteFile) are
// macros there.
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

// True for every character that separates folders on this system ('/' also works on Windows).
constexpr bool IsPathSeparator(char c) {
#ifdef _WIN32
  return c == '\\' || c == '/';
#else
  return c == '/';
#endif
}

// ---- Environment and well-known folders -------------------------------------------------

// The value of an environment variable, or nothing when it is not set.
std::optional<std::string> GetEnv(const std::string& name);

// The user's documents folder, with a trailing separator (Windows: the shell's personal
// folder; Linux: XDG_DOCUMENTS_DIR from user-dirs.dirs, else ~/Documents).
std::string DocumentsFolder();

// The full path of the shared library or program that contains this code.
std::string ModulePath();

// ---- Files and folders ------------------------------------------------------------------

bool FileExists(const std::string& path);       // an existing entry that is not a folder
bool FolderExists(const std::string& path);
bool CreateFolders(const std::string& path);    // with all missing parents; true if it exists after
bool DeleteFile(const std::string& path);

// The whole file; nothing when it cannot be read or is larger than maxBytes.
std::optional<std::vector<uint8_t>> ReadFile(const std::string& path, size_t maxBytes);

// Writes the bytes to a temporary file in the same folder, then renames it over `path`,
// so an existing file is never lost to a failed write.
bool WriteFileAtomic(const std::string& path, const void* data, size_t size);

// A moment in local time, as the calendar shows it.
struct LocalTime {
  int year = 0;
  int month = 0;   // 1..12
  int day = 0;     // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
};

// The last-write time of the first folder entry (file or folder, hidden or not) that
// matches `pathMask`, whose last part may hold the wildcards '*' and '?'.
std::optional<LocalTime> FileWriteTime(const std::string& pathMask);

struct FolderEntry {
  std::string name;       // bare name, no folder
  bool isFolder = false;
  bool isHidden = false;  // Windows only: the hidden attribute (a leading '.' is no attribute)
  bool isSystem = false;  // Windows only
};

// The entries of `folder` whose names match `mask` ('*' any run, '?' one character; case
// is ignored), without "." and "..", in the order the system gives them. An empty list
// when nothing matches; nothing when the folder cannot be read.
std::optional<std::vector<FolderEntry>> ListFolder(const std::string& folder, const std::string& mask);

// The mask rule that ListFolder applies (portable; "*.*" matches every name). ASCII letters
// match regardless of case; other characters must be equal.
bool MatchesMask(const std::string& name, const std::string& mask);

// Whether the volume that holds `path` answers, without any system prompt for a missing
// medium (Windows: the volume of the path's drive or network share; Linux: the file
// system of the nearest existing folder on the path).
bool VolumeReady(const std::string& path);

// ---- The user's locale ------------------------------------------------------------------
// Linux takes the locale of each category from the environment (LC_ALL, else the category's
// own variable, else LANG) and uses it only when it is installed and its code set is UTF-8,
// since names and window text are UTF-8. C, POSIX and C.UTF-8 count as no locale.

// A calendar date in the user's short date format (Windows: the user's locale setting;
// Linux: %x of LC_TIME, and ISO 8601, "2024-03-09", where there is no locale).
std::string FormatShortDate(int year, int month, int day);

// Sort keys for texts, one per text, that compare as byte strings in the order of the
// user's locale with case ignored (Windows: the user's locale; Linux: LC_COLLATE). Nothing
// where the system has no such order (Linux without a locale).
std::optional<std::vector<std::string>> UserOrderKeys(const std::vector<std::string>& texts);

// ---- Shell ------------------------------------------------------------------------------

inline constexpr int ShowNormal = 1;  // the normal show command of a new window

// Opens `file` with the program the desktop associates with it. Gives a raw code where a
// value above 32 means success (Windows: ShellExecuteW's result). On Linux `file` is handed
// to xdg-open as one argument (never through a shell); a missing local file gives 2, a
// non-empty `params` gives 31 (xdg-open takes no parameters), and `showCmd` is unused.
int ShellOpen(const std::string& file, const std::string& params, const std::string& dir, int showCmd);

// Shows `path` in the file manager (Windows: explorer.exe /e,"path"; Linux: xdg-open).
// True when the program started; false for a folder that does not exist.
bool ShowFolder(const std::string& path);

// Showing a folder and learning, without ever waiting, whether that worked. Windows knows
// at once; on Linux xdg-open tells through its exit status, which comes when it ends.
enum class LaunchState { Running, Succeeded, Failed };
struct Launch {
  LaunchState state = LaunchState::Failed;
  int64_t id = 0;  // while Running: what to ask PollLaunch about
};
// As ShowFolder, and Failed at once for a folder that does not exist or a program that
// cannot be started.
Launch StartShowFolder(const std::string& path);
// The launch's state now; never waits. Once it is no longer Running the id is spent. An
// exit status that cannot be had (the host reaped the program itself) counts as success.
LaunchState PollLaunch(int64_t id);
// Stops asking about a launch; a program still running is left to end by itself.
void ForgetLaunch(int64_t id);

// ---- Registry under HKEY_CURRENT_USER ---------------------------------------------------
// Keys are written with backslashes ("Software\\Maker\\Product"). Only Windows has a
// registry: elsewhere every key is missing and every change fails.

bool RegistryKeyExists(const std::string& key);
std::optional<uint32_t> RegistryReadDword(const std::string& key, const std::string& name);
std::optional<std::string> RegistryReadString(const std::string& key, const std::string& name);
// A DWORD value, or a string value that holds a decimal integer.
std::optional<int32_t> RegistryReadInteger(const std::string& key, const std::string& name);
bool RegistryWriteDword(const std::string& key, const std::string& name, uint32_t value);    // creates the key
bool RegistryWriteString(const std::string& key, const std::string& name, const std::string& value);
bool RegistryDeleteValue(const std::string& key, const std::string& name);
// Deletes the key with all its subkeys and values; refuses an empty key.
bool RegistryDeleteKey(const std::string& key);

}  // namespace os
