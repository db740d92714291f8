// The Win32 back end of the OS services. Our paths are UTF-8; the W functions take UTF-16.
#include "platform/os/Os.h"

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#undef DeleteFile

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace os {
namespace {

// UTF-8 to UTF-16, sizing first and then converting. Invalid UTF-8 and input too long for an int
// length both give an empty result, as empty input does, so callers tell failure apart by checking
// that the input was non-empty.
std::wstring Wide(const std::string& s) {
  if (s.empty()) return std::wstring();
  if (s.size() > 0x7FFFFFFF) return std::wstring();
  int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, s.data(), static_cast<int>(s.size()), nullptr, 0);
  if (n <= 0) return std::wstring();
  std::wstring w(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, s.data(), static_cast<int>(s.size()), w.data(), n);
  return w;
}

// Converts exactly `length` characters, so the text needs no terminating NUL; zero length or a
// failure gives an empty string.
std::string Narrow(const wchar_t* w, size_t length) {
  if (length == 0 || length > 0x7FFFFFFF) return std::string();
  int n = WideCharToMultiByte(CP_UTF8, 0, w, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
  if (n <= 0) return std::string();
  std::string s(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, w, static_cast<int>(length), s.data(), n, nullptr, nullptr);
  return s;
}

std::string Narrow(const std::wstring& w) { return Narrow(w.data(), w.size()); }

// A path that cannot be converted (invalid UTF-8, embedded NUL) names nothing.
bool ToPath(const std::string& path, std::wstring& out) {
  if (path.empty() || path.find('\0') != std::string::npos) return false;
  out = Wide(path);
  return !out.empty();
}

std::string WithTrailingSeparator(std::string path) {
  // Either '\\' or '/' counts as a separator already present; otherwise '\\' is added.
  if (path.empty() || !IsPathSeparator(path.back())) path += '\\';
  return path;
}

DWORD Attributes(const std::string& path) {
  std::wstring w;
  // A path that cannot be converted gives INVALID_FILE_ATTRIBUTES, so it reads as missing.
  if (!ToPath(path, w)) return INVALID_FILE_ATTRIBUTES;
  return GetFileAttributesW(w.c_str());
}

std::optional<LocalTime> ToLocalTime(const FILETIME& utc) {
  FILETIME local;
  SYSTEMTIME st;
  // The UTC stamp passes through local file time before it is split into calendar parts; if either
  // conversion fails there is no result.
  if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &st)) return std::nullopt;
  LocalTime t;
  t.year = st.wYear;
  t.month = st.wMonth;
  t.day = st.wDay;
  t.hour = st.wHour;
  t.minute = st.wMinute;
  t.second = st.wSecond;
  t.millisecond = st.wMilliseconds;
  return t;
}

// "C:\" for a drive path, "\\server\share\" for a network path, else the root of the
// current drive.
std::wstring VolumeRoot(const std::wstring& path) {
  auto sep = [](wchar_t c) { return c == L'\\' || c == L'/'; };
  // A bare "\\srv" gives "\\srv\", and "C:x" gives "C:\" as well; any path without a drive or a
  // double separator, such as "data\x", gives "\".
  if (path.size() >= 2 && path[1] == L':') return path.substr(0, 2) + L"\\";
  if (path.size() >= 2 && sep(path[0]) && sep(path[1])) {
    size_t server = path.find_first_of(L"\\/", 2);
    if (server == std::wstring::npos) return path + L"\\";
    size_t share = path.find_first_of(L"\\/", server + 1);
    return (share == std::wstring::npos ? path : path.substr(0, share)) + L"\\";
  }
  return L"\\";
}

// Keys are relative to HKEY_CURRENT_USER and must name something below it.
bool ToKey(const std::string& key, std::wstring& out) {
  // A leading backslash and an embedded NUL are refused, so every key lies below HKEY_CURRENT_USER
  // itself.
  if (key.empty() || key[0] == '\\' || key.find('\0') != std::string::npos) return false;
  out = Wide(key);
  return !out.empty();
}

// Owns one open key under HKEY_CURRENT_USER and closes it on destruction; get() is null when the
// key could not be opened or created, and copying is deleted so the handle is closed exactly once.
class RegKey {
 public:
  RegKey(const std::string& key, REGSAM access, bool create) {
    std::wstring w;
    if (!ToKey(key, w)) return;
    // With create, any missing keys on the path are made; without it, a missing key leaves the
    // handle null.
    LONG result = create ? RegCreateKeyExW(HKEY_CURRENT_USER, w.c_str(), 0, nullptr, 0, access, nullptr, &handle_, nullptr)
                         : RegOpenKeyExW(HKEY_CURRENT_USER, w.c_str(), 0, access, &handle_);
    if (result != ERROR_SUCCESS) handle_ = nullptr;
  }
  ~RegKey() {
    if (handle_) RegCloseKey(handle_);
  }
  RegKey(const RegKey&) = delete;
  RegKey& operator=(const RegKey&) = delete;
  HKEY get() const { return handle_; }

 private:
  HKEY handle_ = nullptr;
};

// Values are read whole only up to this size; longer ones count as unreadable.
constexpr DWORD kMaxValueBytes = 64 * 1024;

}  // namespace

std::optional<std::string> GetEnv(const std::string& name) {
  std::wstring w = Wide(name);
  // An empty or unconvertible name, or one that holds '=', is never a variable.
  if (w.empty() || w.find(L'=') != std::wstring::npos) return std::nullopt;
  // Cleared first so that a zero result can be read: ERROR_ENVVAR_NOT_FOUND means unset, and any
  // other zero gives an empty value.
  SetLastError(ERROR_SUCCESS);
  // With no buffer the call returns the size needed, terminating NUL included; the second call
  // returns the length without it, so got is less than needed when nothing changed.
  DWORD needed = GetEnvironmentVariableW(w.c_str(), nullptr, 0);
  if (needed == 0) {
    if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
    return std::string();
  }
  std::wstring value(needed, L'\0');
  DWORD got = GetEnvironmentVariableW(w.c_str(), value.data(), needed);
  if (got == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
  if (got >= needed) return std::nullopt;  // changed in between
  value.resize(got);
  return Narrow(value);
}

std::string DocumentsFolder() {
  wchar_t path[MAX_PATH + 1] = {};
  // SHGetFolderPathW writes at most MAX_PATH characters, hence the buffer size; on failure
  // USERPROFILE plus Documents is used, then an empty string.
  if (SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, path)))
    return WithTrailingSeparator(Narrow(path, wcslen(path)));
  if (auto profile = GetEnv("USERPROFILE"); profile && !profile->empty())
    return WithTrailingSeparator(WithTrailingSeparator(*profile) + "Documents");
  return std::string();
}

std::string ModulePath() {
  HMODULE module = nullptr;
  // The address of this function picks the module that holds this code; UNCHANGED_REFCOUNT leaves
  // no reference to release afterwards.
  if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          reinterpret_cast<LPCWSTR>(&ModulePath), &module))
    return std::string();
  std::wstring buffer(MAX_PATH + 1, L'\0');
  for (;;) {
    DWORD n = GetModuleFileNameW(module, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return std::string();
    // A result equal to the buffer size means the path was cut. The buffer doubles from 261
    // through 522, 1044 and so on up to 33408 characters, which is more than any Windows path can
    // hold; a cut result at that size gives an empty path.
    if (n < buffer.size()) return Narrow(buffer.data(), n);
    if (buffer.size() >= 32768) return std::string();
    buffer.resize(buffer.size() * 2);
  }
}

bool FileExists(const std::string& path) {
  DWORD a = Attributes(path);
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool FolderExists(const std::string& path) {
  DWORD a = Attributes(path);
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool CreateFolders(const std::string& path) {
  std::wstring w;
  if (!ToPath(path, w)) return false;
  if (FolderExists(path)) return true;
  // Skip the root ("C:\" or "\\server\share\") and create each folder below it.
  size_t start = 0;
  // "C:\a\b" starts at 3, past "C:\"; "\\srv\share\a" starts past the separator after the share;
  // any other path starts at 0.
  if (w.size() >= 2 && w[1] == L':') {
    start = 3;
  } else if (w.size() >= 2 && (w[0] == L'\\' || w[0] == L'/') && (w[1] == L'\\' || w[1] == L'/')) {
    size_t server = w.find_first_of(L"\\/", 2);
    size_t share = server == std::wstring::npos ? std::wstring::npos : w.find_first_of(L"\\/", server + 1);
    // With no separator after the share name there is nothing below it to create, so a missing
    // share gives false.
    if (share == std::wstring::npos) return false;
    start = share + 1;
  }
  for (size_t i = start; i <= w.size(); ++i) {
    if (i == w.size() || w[i] == L'\\' || w[i] == L'/') {
      // An empty part, from a leading or doubled separator, is skipped.
      if (i == 0 || w[i - 1] == L'\\' || w[i - 1] == L'/') continue;
      std::wstring prefix = w.substr(0, i);
      if (!CreateDirectoryW(prefix.c_str(), nullptr)) {
        DWORD error = GetLastError();
        // An existing folder that the user may not write in can answer access denied instead of
        // already exists; the final FolderExists decides either way.
        if (error != ERROR_ALREADY_EXISTS && error != ERROR_ACCESS_DENIED) return false;
      }
    }
  }
  return FolderExists(path);
}

bool DeleteFile(const std::string& path) {
  std::wstring w;
  // FileExists keeps folders out, and the path is converted again for DeleteFileW.
  return FileExists(path) && ToPath(path, w) && DeleteFileW(w.c_str());
}

std::optional<std::vector<uint8_t>> ReadFile(const std::string& path, size_t maxBytes) {
  std::wstring w;
  if (!ToPath(path, w)) return std::nullopt;
  // Read, write and delete sharing let other programs go on using the file while it is read.
  HANDLE file = CreateFileW(w.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file, &size) || size.QuadPart < 0 || static_cast<uint64_t>(size.QuadPart) > maxBytes) {
    CloseHandle(file);
    return std::nullopt;
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(size.QuadPart));
  size_t got = 0;
  bool ok = true;
  while (got < bytes.size()) {
    // ReadFile takes a DWORD count, so the file is read in chunks of at most 1 MiB.
    DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - got, 1 << 20));
    DWORD n = 0;
    if (!::ReadFile(file, bytes.data() + got, chunk, &n, nullptr)) {
      ok = false;
      break;
    }
    // A zero-byte read before the expected size means the file shrank; the buffer is trimmed to
    // what arrived.
    if (n == 0) break;
    got += n;
  }
  if (ok) {  // the file must not have grown past the limit meanwhile
    uint8_t probe;
    DWORD n = 0;
    // A byte found past the size seen at open makes the whole read fail.
    if (::ReadFile(file, &probe, 1, &n, nullptr) && n != 0) ok = false;
  }
  CloseHandle(file);
  if (!ok) return std::nullopt;
  bytes.resize(got);
  return bytes;
}

bool WriteFileAtomic(const std::string& path, const void* data, size_t size) {
  std::wstring target;
  // A trailing '\\' or '/' names a folder, not a file, and is refused.
  if (!ToPath(path, target) || (data == nullptr && size > 0) || IsPathSeparator(path.back())) return false;
  if (FolderExists(path)) return false;
  static std::atomic<unsigned> counter{0};
  // The process id and a counter keep concurrent writers apart; CREATE_NEW refuses a temporary
  // file that already exists, and share mode 0 keeps others out while it is written.
  std::wstring temp = target + L".tmp-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(counter++);
  HANDLE file = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const auto* bytes = static_cast<const uint8_t*>(data);
  bool ok = true;
  while (size > 0) {
    DWORD chunk = static_cast<DWORD>(std::min<size_t>(size, 1 << 20));
    DWORD written = 0;
    // A write that takes zero bytes ends the loop, which would otherwise never finish.
    if (!WriteFile(file, bytes, chunk, &written, nullptr) || written == 0) {
      ok = false;
      break;
    }
    bytes += written;
    size -= written;
  }
  // The data is flushed before the move; REPLACE_EXISTING lets the move overwrite the old file,
  // and WRITE_THROUGH returns only once the move has reached the disk.
  ok = ok && FlushFileBuffers(file);
  ok = CloseHandle(file) && ok;
  if (ok) ok = MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  // On any failure the temporary file is removed and the old file stays as it was.
  if (!ok) DeleteFileW(temp.c_str());
  return ok;
}

std::optional<std::vector<FolderEntry>> ListFolder(const std::string& folder, const std::string& mask) {
  std::wstring pattern;
  // The mask goes to the system's own matching: "C:\d" with "*.wav" searches "C:\d\*.wav".
  // FindExInfoBasic leaves out short names.
  if (!ToPath(WithTrailingSeparator(folder.empty() ? "." : folder) + mask, pattern)) return std::nullopt;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
  std::vector<FolderEntry> entries;
  if (search == INVALID_HANDLE_VALUE) {
    // No match in a folder that exists gives an empty list; any other failure means the folder
    // cannot be read.
    if (GetLastError() == ERROR_FILE_NOT_FOUND && FolderExists(folder.empty() ? "." : folder)) return entries;
    return std::nullopt;
  }
  constexpr size_t kMaxEntries = 1000000;
  bool ok = true;
  do {
    std::string name = Narrow(found.cFileName, wcslen(found.cFileName));
    // continue in a do-while jumps to its condition, so a skipped name still moves the search on;
    // names that fail to convert come out empty and are skipped too.
    if (name.empty() || name == "." || name == "..") continue;
    if (entries.size() >= kMaxEntries) {
      ok = false;
      break;
    }
    FolderEntry entry;
    entry.name = std::move(name);
    entry.isFolder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    entry.isHidden = (found.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) != 0;
    entry.isSystem = (found.dwFileAttributes & FILE_ATTRIBUTE_SYSTEM) != 0;
    entries.push_back(std::move(entry));
  } while (FindNextFileW(search, &found));
  // FindNextFileW stops with ERROR_NO_MORE_FILES at the normal end; any other error fails the
  // listing.
  if (ok && GetLastError() != ERROR_NO_MORE_FILES) ok = false;
  FindClose(search);
  if (!ok) return std::nullopt;
  return entries;
}

std::optional<LocalTime> FileWriteTime(const std::string& pathMask) {
  std::wstring w;
  if (!ToPath(pathMask, w)) return std::nullopt;
  WIN32_FIND_DATAW found;
  // FindFirstFileW applies wildcards in the last part and also accepts a plain path; only the
  // first entry is used, and the handle is closed at once.
  HANDLE search = FindFirstFileW(w.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return std::nullopt;
  FindClose(search);
  return ToLocalTime(found.ftLastWriteTime);
}

bool VolumeReady(const std::string& path) {
  // An empty path gives the root of the current drive; a path that cannot be converted counts as
  // not ready.
  std::wstring w = path.empty() ? std::wstring() : Wide(path);
  if (!path.empty() && w.empty()) return false;
  std::wstring root = VolumeRoot(w);
  // No "insert a disk" or "drive not ready" prompt while we ask.
  DWORD previous = 0;
  // The previous mode is restored only when the change succeeded.
  bool changed = SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previous);
  BOOL ok = GetVolumeInformationW(root.c_str(), nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0);
  if (changed) SetThreadErrorMode(previous, nullptr);
  return ok != FALSE;
}

std::string FormatShortDate(int year, int month, int day) {
  SYSTEMTIME st = {};
  st.wYear = static_cast<WORD>(year);
  st.wMonth = static_cast<WORD>(month);
  st.wDay = static_cast<WORD>(day);
  wchar_t text[128];
  // n counts the terminating NUL, so n > 1 means some text came back.
  int n = GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, text, 128);
  if (n > 1) return Narrow(text, static_cast<size_t>(n - 1));
  // When the system cannot format the date, ISO form is used: 1999, 12, 31 gives "1999-12-31".
  char fallback[32];
  std::snprintf(fallback, sizeof fallback, "%04d-%02d-%02d", year, month, day);
  return fallback;
}

std::optional<std::vector<std::string>> UserOrderKeys(const std::vector<std::string>& texts) {
  // Sort keys compare byte by byte as CompareStringEx compares the texts.
  constexpr DWORD flags = LCMAP_SORTKEY | NORM_IGNORECASE;
  // One key per text, in the same order; NORM_IGNORECASE gives texts that differ only in case the
  // same key.
  std::vector<std::string> keys;
  keys.reserve(texts.size());
  for (const std::string& text : texts) {
    // An empty text gets an empty key, which sorts before every non-empty key.
    if (text.empty()) {
      keys.emplace_back();
      continue;
    }
    const std::wstring w = Wide(text);
    // A text that cannot be converted or mapped fails the whole list, so success always means one
    // key for each text.
    if (w.empty()) return std::nullopt;
    const int length = static_cast<int>(w.size());
    // With LCMAP_SORTKEY the sizes count bytes and the output is bytes, written through a
    // wide-character pointer.
    const int bytes =
        LCMapStringEx(LOCALE_NAME_USER_DEFAULT, flags, w.c_str(), length, nullptr, 0, nullptr, nullptr, 0);
    if (bytes <= 0) return std::nullopt;
    std::string key(static_cast<size_t>(bytes), '\0');
    if (LCMapStringEx(LOCALE_NAME_USER_DEFAULT, flags, w.c_str(), length, reinterpret_cast<LPWSTR>(key.data()), bytes,
                      nullptr, nullptr, 0) != bytes)
      return std::nullopt;
    if (key.back() == '\0') key.pop_back();  // the terminator, which no other key needs
    keys.push_back(std::move(key));
  }
  return keys;
}

int ShellOpen(const std::string& file, const std::string& params, const std::string& dir, int showCmd) {
  std::wstring wFile;
  // Input that cannot be converted gives SE_ERR_FNF, a value of 32 or less, so callers see a
  // failure.
  if (!ToPath(file, wFile)) return static_cast<int>(SE_ERR_FNF);
  std::wstring wParams = Wide(params);
  std::wstring wDir = Wide(dir);
  if ((!params.empty() && wParams.empty()) || (!dir.empty() && wDir.empty())) return static_cast<int>(SE_ERR_FNF);
  HINSTANCE result = ShellExecuteW(nullptr, L"open", wFile.c_str(), wParams.empty() ? nullptr : wParams.c_str(),
                                   wDir.empty() ? nullptr : wDir.c_str(), showCmd);
  // ShellExecuteW returns its code as a handle; its integer value is what callers compare with 32.
  return static_cast<int>(reinterpret_cast<INT_PTR>(result));
}

bool ShowFolder(const std::string& path) {
  // A double quote cannot be part of a Windows path; it would end the quoted argument.
  if (path.empty() || path.find('"') != std::string::npos || !FolderExists(path)) return false;
  // The folder goes in quotes, so spaces in it stay part of one argument.
  return ShellOpen("explorer.exe", "/e,\"" + path + "\"", "", ShowNormal) > 32;
}

// The shell answers at once: there is never a launch left to ask about.
Launch StartShowFolder(const std::string& path) {
  Launch launch;
  launch.state = ShowFolder(path) ? LaunchState::Succeeded : LaunchState::Failed;
  return launch;
}

// No launch on Windows is ever Running, so every id is already spent.
LaunchState PollLaunch(int64_t) { return LaunchState::Failed; }

void ForgetLaunch(int64_t) {}

bool RegistryKeyExists(const std::string& key) {
  RegKey k(key, KEY_READ, false);
  return k.get() != nullptr;
}

std::optional<uint32_t> RegistryReadDword(const std::string& key, const std::string& name) {
  RegKey k(key, KEY_READ, false);
  if (!k.get()) return std::nullopt;
  DWORD type = 0, value = 0, size = sizeof value;
  // Only a REG_DWORD of exactly four bytes counts; any other type or size gives nothing.
  if (RegQueryValueExW(k.get(), Wide(name).c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
      type != REG_DWORD || size != sizeof value)
    return std::nullopt;
  return value;
}

std::optional<std::string> RegistryReadString(const std::string& key, const std::string& name) {
  RegKey k(key, KEY_READ, false);
  if (!k.get()) return std::nullopt;
  std::wstring wName = Wide(name);
  DWORD type = 0, size = 0;
  // The first query asks only for the type and byte size; a value over kMaxValueBytes is refused.
  if (RegQueryValueExW(k.get(), wName.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
      (type != REG_SZ && type != REG_EXPAND_SZ) || size > kMaxValueBytes)
    return std::nullopt;
  // One character beyond the stored size leaves room for a NUL that the data may lack.
  std::wstring value(size / sizeof(wchar_t) + 1, L'\0');
  DWORD got = static_cast<DWORD>((value.size()) * sizeof(wchar_t));
  // If the value grew past the buffer in the meantime, the query fails and nothing is returned;
  // REG_EXPAND_SZ text comes back unexpanded.
  if (RegQueryValueExW(k.get(), wName.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(value.data()), &got) != ERROR_SUCCESS ||
      (type != REG_SZ && type != REG_EXPAND_SZ))
    return std::nullopt;
  // The stored data need not end with a NUL; stop at the first one or at the data's end.
  size_t length = std::min<size_t>(got / sizeof(wchar_t), value.size());
  size_t nul = value.find(L'\0');
  if (nul < length) length = nul;
  return Narrow(value.data(), length);
}

std::optional<int32_t> RegistryReadInteger(const std::string& key, const std::string& name) {
  // A DWORD is read as signed: 4294967295 gives -1.
  if (auto dword = RegistryReadDword(key, name)) return static_cast<int32_t>(*dword);
  auto text = RegistryReadString(key, name);
  if (!text) return std::nullopt;
  const std::string& s = *text;
  // Only leading spaces are skipped; any other character, a trailing space included, rejects the
  // value.
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  if (i >= s.size()) return std::nullopt;
  int64_t value = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return std::nullopt;
    value = value * 10 + (s[i] - '0');
    // The cap keeps long runs of digits from overflowing. 2147483648 itself passes, so
    // "-2147483648" becomes INT32_MIN, while "+2147483648" fails the range check below.
    if (value > 2147483648LL) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > INT32_MAX || value < INT32_MIN) return std::nullopt;
  return static_cast<int32_t>(value);
}

bool RegistryWriteDword(const std::string& key, const std::string& name, uint32_t value) {
  RegKey k(key, KEY_SET_VALUE, true);
  if (!k.get()) return false;
  DWORD v = value;
  return RegSetValueExW(k.get(), Wide(name).c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v) == ERROR_SUCCESS;
}

bool RegistryWriteString(const std::string& key, const std::string& name, const std::string& value) {
  // An embedded NUL would cut the stored string short, so it is refused.
  if (value.find('\0') != std::string::npos) return false;
  std::wstring w = Wide(value);
  if (!value.empty() && w.empty()) return false;
  RegKey k(key, KEY_SET_VALUE, true);
  if (!k.get()) return false;
  // The size includes the terminating NUL: "ab" stores 6 bytes.
  DWORD bytes = static_cast<DWORD>((w.size() + 1) * sizeof(wchar_t));
  return RegSetValueExW(k.get(), Wide(name).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(w.c_str()), bytes) == ERROR_SUCCESS;
}

bool RegistryDeleteValue(const std::string& key, const std::string& name) {
  RegKey k(key, KEY_SET_VALUE, false);
  // A missing key or value gives false.
  return k.get() && RegDeleteValueW(k.get(), Wide(name).c_str()) == ERROR_SUCCESS;
}

bool RegistryDeleteKey(const std::string& key) {
  std::wstring w;
  if (!ToKey(key, w)) return false;
  // The result of RegDeleteTreeW is not used; success is judged by whether the key is gone
  // afterwards, so a key that was already missing counts as deleted.
  RegDeleteTreeW(HKEY_CURRENT_USER, w.c_str());
  return !RegistryKeyExists(key);
}

}  // namespace os
