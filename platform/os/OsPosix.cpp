// The POSIX (Linux) back end of the OS services.
#include "platform/os/Os.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <mutex>

// Handed to posix_spawnp so that each child starts with this process's current environment.
extern char** environ;

namespace os {
namespace {

// Appends '/' unless the path already ends in one; an empty path becomes "/", so callers pass "."
// for an empty folder.
std::string WithTrailingSeparator(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

// HOME wins when it is set and non-empty; otherwise the password database entry of the real user
// id is used, and "/" when that lookup fails or its text does not fit the 4096-byte buffer.
std::string HomeFolder() {
  if (auto home = GetEnv("HOME"); home && !home->empty()) return *home;
  struct passwd pw;
  struct passwd* found = nullptr;
  char buffer[4096];
  if (getpwuid_r(getuid(), &pw, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir)
    return found->pw_dir;
  return "/";
}

// XDG_DOCUMENTS_DIR="$HOME/Documents" from user-dirs.dirs; only $HOME is expanded, as the
// file's own rules say.
std::optional<std::string> XdgDocumentsFolder(const std::string& home) {
  // An XDG_CONFIG_HOME that is unset, empty or relative is ignored in favour of ~/.config.
  std::string configHome = GetEnv("XDG_CONFIG_HOME").value_or("");
  if (configHome.empty() || configHome[0] != '/') configHome = home + "/.config";
  // The file is read whole up to 64 KiB; a larger or unreadable file gives no answer, and
  // DocumentsFolder then falls back to ~/Documents.
  auto bytes = ReadFile(configHome + "/user-dirs.dirs", 64 * 1024);
  if (!bytes) return std::nullopt;
  std::string text(bytes->begin(), bytes->end());
  // Lines are split on '\n' by hand; the first line that starts with the exact quoted key and
  // yields an absolute path is the answer.
  size_t lineStart = 0;
  while (lineStart < text.size()) {
    size_t lineEnd = text.find('\n', lineStart);
    if (lineEnd == std::string::npos) lineEnd = text.size();
    std::string line = text.substr(lineStart, lineEnd - lineStart);
    lineStart = lineEnd + 1;
    const std::string key = "XDG_DOCUMENTS_DIR=\"";
    if (line.compare(0, key.size(), key) != 0) continue;
    size_t close = line.find('"', key.size());
    if (close == std::string::npos) continue;
    std::string value = line.substr(key.size(), close - key.size());
    // Example: with home "/home/u", "$HOME/Docs" becomes "/home/u/Docs"; any other value must
    // already be absolute, or the line is skipped.
    if (value.compare(0, 5, "$HOME") == 0) value = home + value.substr(5);
    if (value.empty() || value[0] != '/') continue;
    return value;
  }
  return std::nullopt;
}

// An empty path fails here without a call to stat, so every caller treats "" as missing.
bool StatPath(const std::string& path, struct stat& st) {
  return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

// write may take fewer bytes than asked; the loop moves past what was taken and retries on EINTR,
// so true means every byte reached the descriptor.
bool WriteAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

// The folder part of a path: "a.txt" gives ".", "/a.txt" gives "/", and "/x/a.txt" gives "/x".
std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// tv_sec is converted in the local time zone; tm_year counts from 1900 and tm_mon from 0, hence
// the offsets below.
std::optional<LocalTime> ToLocalTime(const struct timespec& stamp) {
  struct tm parts;
  time_t seconds = stamp.tv_sec;
  if (!localtime_r(&seconds, &parts)) return std::nullopt;
  LocalTime t;
  t.year = parts.tm_year + 1900;
  t.month = parts.tm_mon + 1;
  t.day = parts.tm_mday;
  t.hour = parts.tm_hour;
  t.minute = parts.tm_min;
  // A leap second (tm_sec 60) is clamped so that the result stays within 0..59.
  t.second = parts.tm_sec > 59 ? 59 : parts.tm_sec;
  // Nanoseconds are truncated to milliseconds: 999999999 gives 999.
  t.millisecond = static_cast<int>(stamp.tv_nsec / 1000000);
  return t;
}

bool HasWildcard(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

// Children started by ShellOpen and ShowFolder; reaped without waiting the next time one
// is started, so that no zombie processes pile up in the host. A watched child keeps its
// exit status until PollLaunch collects it.
struct Child {
  pid_t pid = 0;
  // A watched entry belongs to a StartShowFolder caller and stays in the list after the child
  // ends, until PollLaunch or ForgetLaunch releases it.
  bool watched = false;
  // ended and succeeded keep what waitpid reported, because a child's status can be collected only
  // once.
  bool ended = false;
  bool succeeded = false;
};
// Guards every read and change of children, since StartDetached, PollLaunch and ForgetLaunch may
// run on different threads.
std::mutex childrenMutex;
std::vector<Child> children;

// Asks, without waiting, whether the child has ended (call under childrenMutex).
void CheckChild(Child& child) {
  if (child.ended) return;
  int status = 0;
  // WNOHANG makes waitpid return 0 at once while the child still runs, so a check never blocks.
  const pid_t result = ::waitpid(child.pid, &status, WNOHANG);
  if (result == 0) return;
  child.ended = true;
  // No longer ours to wait for (the host reaps its children itself): the status is lost,
  // and the program is given the benefit of the doubt.
  child.succeeded = result < 0 || (WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

void ReapFinishedChildren() {
  std::lock_guard<std::mutex> lock(childrenMutex);
  // Removal moves the last entry into slot i and does not advance i, so the moved entry is checked
  // as well; the order is not kept.
  for (size_t i = 0; i < children.size();) {
    CheckChild(children[i]);
    if (children[i].ended && !children[i].watched) {
      children[i] = children.back();
      children.pop_back();
    } else {
      ++i;
    }
  }
}

// ShellExecute's codes, so that callers see the same numbers on every system.
constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
constexpr int kAccessDenied = 5;
// 0 is what callers see for any failure with no closer code.
constexpr int kOutOfResources = 0;
constexpr int kNoAssociation = 31;
// Callers read any value above 32 as success, so this only has to exceed 32.
constexpr int kStarted = 42;

// A missing program gives 2, a bad path component 3, a permission error 5, and anything else 0.
int SpawnCodeFromErrno(int error) {
  switch (error) {
    case ENOENT: return kFileNotFound;
    case ENOTDIR: return kPathNotFound;
    case EACCES:
    case EPERM: return kAccessDenied;
    default: return kOutOfResources;
  }
}

// Starts `program` (looked up in PATH) with the arguments as they are, in `dir` when given.
// startedPid receives the child's id; a watched child keeps its exit status for PollLaunch.
int StartDetached(const char* program, const std::vector<std::string>& args, const std::string& dir,
                  pid_t* startedPid = nullptr, bool watched = false) {
  ReapFinishedChildren();
  // posix_spawnp takes non-const pointers; program and the strings in args stay alive until it
  // returns, and the list ends with a null pointer.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program));
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return kOutOfResources;
  // The change of folder happens in the child only, so the host's working directory is untouched;
  // a failure to queue it gives 0 and starts no child.
  if (!dir.empty() && posix_spawn_file_actions_addchdir_np(&actions, dir.c_str()) != 0) {
    posix_spawn_file_actions_destroy(&actions);
    return kOutOfResources;
  }
  // The host's blocked or ignored signals are its own business, not the child's.
  posix_spawnattr_t attributes;
  if (posix_spawnattr_init(&attributes) != 0) {
    posix_spawn_file_actions_destroy(&actions);
    return kOutOfResources;
  }
  sigset_t noSignals, allSignals;
  sigemptyset(&noSignals);
  sigfillset(&allSignals);
  posix_spawnattr_setsigmask(&attributes, &noSignals);
  posix_spawnattr_setsigdefault(&attributes, &allSignals);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = 0;
  // Success here only means the program was found and started; a failure of xdg-open itself shows
  // later in its exit status.
  int error = posix_spawnp(&pid, program, &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return SpawnCodeFromErrno(error);
  // The child is recorded only after a successful start, under the lock, so that
  // ReapFinishedChildren or PollLaunch can collect it later.
  std::lock_guard<std::mutex> lock(childrenMutex);
  Child child;
  child.pid = pid;
  child.watched = watched;
  children.push_back(child);
  if (startedPid) *startedPid = pid;
  return kStarted;
}

bool LooksLikeUrl(const std::string& s) {
  size_t colon = s.find("://");
  if (colon == std::string::npos || colon == 0) return false;
  for (size_t i = 0; i < colon; ++i) {
    char c = s[i];
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
    if (!ok) return false;
  }
  return true;
}

// xdg-open reads a leading '-' as an option; a relative path that starts with one is
// handed over as "./-name".
std::string AsOpenArgument(const std::string& target) {
  if (!target.empty() && target[0] == '-') return "./" + target;
  return target;
}

}  // namespace

// getenv cannot name a variable that is empty or holds '=', so such names count as unset.
std::optional<std::string> GetEnv(const std::string& name) {
  if (name.empty() || name.find('=') != std::string::npos) return std::nullopt;
  const char* value = std::getenv(name.c_str());
  if (!value) return std::nullopt;
  return std::string(value);
}

std::string DocumentsFolder() {
  // Example: HOME "/home/u" and no user-dirs.dirs entry give "/home/u/Documents/"; the inner
  // WithTrailingSeparator keeps a HOME that ends in '/' from doubling it.
  const std::string home = HomeFolder();
  if (auto xdg = XdgDocumentsFolder(home)) return WithTrailingSeparator(*xdg);
  return WithTrailingSeparator(WithTrailingSeparator(home) + "Documents");
}

std::string ModulePath() {
  Dl_info info;
  // dladdr on the address of a function here names the file mapped at that address, which is the
  // shared library when this code is built into one.
  if (dladdr(reinterpret_cast<void*>(&ModulePath), &info) == 0 || !info.dli_fname) return "";
  std::string path = info.dli_fname;
  // dli_fname may be relative; realpath makes it absolute, its buffer comes from malloc and is
  // freed here, and on failure the relative form is returned.
  if (!path.empty() && path[0] != '/') {
    char* absolute = ::realpath(path.c_str(), nullptr);
    if (absolute) {
      path = absolute;
      std::free(absolute);
    }
  }
  return path;
}

bool FileExists(const std::string& path) {
  struct stat st;
  // stat follows symbolic links, so a link to a folder counts as a folder and a dangling link as
  // missing; any non-folder, such as a device, counts as a file.
  return StatPath(path, st) && !S_ISDIR(st.st_mode);
}

bool FolderExists(const std::string& path) {
  struct stat st;
  return StatPath(path, st) && S_ISDIR(st.st_mode);
}

bool CreateFolders(const std::string& path) {
  if (path.empty()) return false;
  if (FolderExists(path)) return true;
  // mkdir runs on each prefix that ends at a '/' and on the whole path: "/a/b" tries "/a", then
  // "/a/b". Starting at 1 skips the root of an absolute path.
  for (size_t i = 1; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/') {
      std::string prefix = path.substr(0, i);
      // EEXIST is also reported when a prefix is a file; the final FolderExists then gives false.
      // Mode 0777 is reduced by the umask.
      if (::mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST) return false;
    }
  }
  return FolderExists(path);
}

bool DeleteFile(const std::string& path) {
  // Only an existing non-folder is unlinked; a folder or a missing path gives false.
  return FileExists(path) && ::unlink(path.c_str()) == 0;
}

std::optional<std::vector<uint8_t>> ReadFile(const std::string& path, size_t maxBytes) {
  if (path.empty()) return std::nullopt;
  // O_CLOEXEC keeps the descriptor out of any child that StartDetached starts at the same moment.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st;
  // Only regular files are read, since pipes and devices report no useful size.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<uint64_t>(st.st_size) > maxBytes) {
    ::close(fd);
    return std::nullopt;
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(st.st_size));
  size_t got = 0;
  // The file may change while it is read: read until the end, but never past maxBytes.
  for (;;) {
    // A full buffer grows by up to 4096 bytes, capped at maxBytes, so even an unchanged file needs
    // one more read that returns 0. Example: maxBytes 10000 and a 6000-byte file: the buffer fills
    // at 6000, grows to 10000, the next read gives 0, and the buffer is trimmed back to 6000.
    if (got == bytes.size()) {
      if (bytes.size() >= maxBytes) {
        // At maxBytes one probe byte decides: the end of the file returns the bytes, while a
        // further byte or a read error gives nothing.
        uint8_t probe;
        ssize_t extra = ::read(fd, &probe, 1);
        if (extra < 0 && errno == EINTR) continue;
        ::close(fd);
        if (extra != 0) return std::nullopt;
        return bytes;
      }
      bytes.resize(std::min(maxBytes, bytes.size() + 4096));
    }
    ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  bytes.resize(got);
  return bytes;
}

bool WriteFileAtomic(const std::string& path, const void* data, size_t size) {
  if (path.empty() || (data == nullptr && size > 0) || path.back() == '/') return false;
  // The process id and a counter give each temporary file its own name across threads and
  // processes: "/d/p.bin" becomes "/d/p.bin.tmp-<pid>-<n>".
  static std::atomic<unsigned> counter{0};
  const std::string folder = FolderOf(path);
  const std::string temp = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);

  mode_t mode = 0666;
  struct stat old;
  // An existing file hands its permission bits, setuid, setgid and sticky included, to its
  // replacement; a new file gets 0666 less the umask.
  if (StatPath(path, old)) {
    if (S_ISDIR(old.st_mode)) return false;
    mode = old.st_mode & 07777;
  }
  // O_EXCL refuses a leftover file of the same name rather than writing into it.
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) return false;
  // The data is synced before the rename, so after a crash the path shows either the old content
  // or all of the new; a failed close also counts as a failed write.
  bool ok = WriteAll(fd, static_cast<const uint8_t*>(data), size) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = ::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  // Make the rename itself durable; a failure here leaves the new file in place.
  int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

std::optional<std::vector<FolderEntry>> ListFolder(const std::string& folder, const std::string& mask) {
  // An empty folder means the working directory.
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return std::nullopt;
  constexpr size_t kMaxEntries = 1000000;
  std::vector<FolderEntry> entries;
  const std::string prefix = WithTrailingSeparator(folder.empty() ? "." : folder);
  bool ok = true;
  for (;;) {
    // readdir returns null both at the end and on an error; errno, cleared first, tells the two
    // apart.
    errno = 0;
    struct dirent* e = ::readdir(dir);
    if (!e) {
      ok = errno == 0;
      break;
    }
    std::string name = e->d_name;
    if (name == "." || name == ".." || !MatchesMask(name, mask)) continue;
    // More than a million matching entries fail the whole listing rather than returning part of
    // it.
    if (entries.size() >= kMaxEntries) {
      ok = false;
      break;
    }
    // A leading "." hides a name from shells and file managers, but Linux has no hidden
    // attribute: such a file is a plain file (a preset saved as ".drums" is listed).
    FolderEntry entry;
    // Some file systems report DT_UNKNOWN; in that case, and for symbolic links, stat decides, so
    // a link to a folder is listed as a folder.
    if (e->d_type == DT_DIR) {
      entry.isFolder = true;
    } else if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
      entry.isFolder = FolderExists(prefix + name);
    }
    entry.name = std::move(name);
    entries.push_back(std::move(entry));
  }
  ::closedir(dir);
  if (!ok) return std::nullopt;
  return entries;
}

std::optional<LocalTime> FileWriteTime(const std::string& pathMask) {
  // Wildcards count only in the last part; the folder part is taken literally.
  size_t slash = pathMask.rfind('/');
  std::string name = slash == std::string::npos ? pathMask : pathMask.substr(slash + 1);
  std::string target = pathMask;
  if (HasWildcard(name)) {
    std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : pathMask.substr(0, slash));
    auto entries = ListFolder(folder, name);
    if (!entries || entries->empty()) return std::nullopt;
    // The first match in the order the system lists is used, not the first by name or by time.
    target = WithTrailingSeparator(folder) + entries->front().name;
  }
  struct stat st;
  if (!StatPath(target, st)) return std::nullopt;
  // st_mtim holds nanoseconds, of which ToLocalTime keeps the milliseconds.
  return ToLocalTime(st.st_mtim);
}

bool VolumeReady(const std::string& path) {
  // Example: for "/mnt/d/new/file" with only "/mnt/d" present, statvfs fails with ENOENT twice and
  // then succeeds on "/mnt/d"; 4096 caps the number of steps.
  std::string probe = path.empty() ? "." : path;
  // The path itself may not exist yet: ask about the nearest folder that does.
  for (int depth = 0; depth < 4096; ++depth) {
    struct statvfs info;
    if (::statvfs(probe.c_str(), &info) == 0) return true;
    // Any other error, such as EACCES or EIO, ends the walk: the volume counts as not ready.
    if (errno != ENOENT && errno != ENOTDIR) return false;
    // "/" and "." have no parent left to try.
    if (probe == "/" || probe == ".") return false;
    probe = FolderOf(probe);
  }
  return false;
}

int ShellOpen(const std::string& file, const std::string& params, const std::string& dir, int showCmd) {
  // An argument ends at its first NUL, so a name holding one could not reach xdg-open whole.
  if (file.empty() || file.find('\0') != std::string::npos) return kFileNotFound;
  if (!params.empty()) return kNoAssociation;
  if (!dir.empty() && !FolderExists(dir)) return kPathNotFound;
  if (!LooksLikeUrl(file)) {
    std::string local = file;
    // A relative name is checked against dir, the folder xdg-open is started in; a URL is handed
    // on with no check.
    if (local[0] != '/' && !dir.empty()) local = WithTrailingSeparator(dir) + local;
    struct stat st;
    if (!StatPath(local, st)) return kFileNotFound;
  }
  return StartDetached("xdg-open", {AsOpenArgument(file)}, dir);
}

bool ShowFolder(const std::string& path) {
  if (path.empty() || !FolderExists(path)) return false;
  // A code above 32 means the program started, not that the folder opened.
  return StartDetached("xdg-open", {AsOpenArgument(path)}, "") > 32;
}

Launch StartShowFolder(const std::string& path) {
  Launch launch;
  if (path.empty() || !FolderExists(path)) return launch;
  pid_t pid = 0;
  // Watched, so the entry outlives the child's end until PollLaunch collects it; the child's pid
  // serves as the id.
  if (StartDetached("xdg-open", {AsOpenArgument(path)}, "", &pid, true) <= 32) return launch;
  launch.state = LaunchState::Running;
  launch.id = pid;
  return launch;
}

LaunchState PollLaunch(int64_t id) {
  std::lock_guard<std::mutex> lock(childrenMutex);
  for (size_t i = 0; i < children.size(); ++i) {
    Child& child = children[i];
    // Only watched entries answer, so an unknown, forgotten or spent id gives Failed.
    if (!child.watched || child.pid != id) continue;
    CheckChild(child);
    if (!child.ended) return LaunchState::Running;
    const bool succeeded = child.succeeded;
    // The ended entry is removed here, which spends the id.
    children[i] = children.back();
    children.pop_back();
    return succeeded ? LaunchState::Succeeded : LaunchState::Failed;
  }
  return LaunchState::Failed;
}

void ForgetLaunch(int64_t id) {
  std::lock_guard<std::mutex> lock(childrenMutex);
  // The entry is kept but unwatched, so ReapFinishedChildren drops it once the child has ended and
  // the child is still reaped.
  for (Child& child : children)
    if (child.watched && child.pid == id) child.watched = false;
}

// With no registry, every key reads as missing and every write or delete fails.
bool RegistryKeyExists(const std::string&) { return false; }
std::optional<uint32_t> RegistryReadDword(const std::string&, const std::string&) { return std::nullopt; }
std::optional<std::string> RegistryReadString(const std::string&, const std::string&) { return std::nullopt; }
std::optional<int32_t> RegistryReadInteger(const std::string&, const std::string&) { return std::nullopt; }
bool RegistryWriteDword(const std::string&, const std::string&, uint32_t) { return false; }
bool RegistryWriteString(const std::string&, const std::string&, const std::string&) { return false; }
bool RegistryDeleteValue(const std::string&, const std::string&) { return false; }
bool RegistryDeleteKey(const std::string&) { return false; }

}  // namespace os
