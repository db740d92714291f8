#include "unit/realtime/ThreadProbe.h"

#include <atomic>
#include <chrono>
#include <thread>

#if defined(__linux__)
#include <dlfcn.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <pthread.h>
#include <semaphore.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstddef>
#endif

namespace realtime_probe {

#if defined(__linux__)
namespace {

// Set only on the thread being counted, for as long as its work runs.
thread_local bool countingHere = false;
// The counted thread's switch that the supervisor reads for each of its system calls.
thread_local std::atomic<bool>* systemCallSwitch = nullptr;
std::atomic<long> lockCalls{0};

template <typename Function>
Function Real(Function& cached, const char* name) {
  if (cached == nullptr) cached = reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
  return cached;
}

}  // namespace
}  // namespace realtime_probe

// Each passes the call on unchanged, counting it when the counted thread makes it.
#define MODARA_COUNTED_LOCK(name, Object)                                                   \
  namespace realtime_probe {                                                                \
  namespace {                                                                               \
  int (*real_##name)(Object*) = nullptr;                                                    \
  }                                                                                         \
  }                                                                                         \
  extern "C" int name(Object* object) {                                                     \
    if (realtime_probe::countingHere) realtime_probe::lockCalls.fetch_add(1);               \
    return realtime_probe::Real(realtime_probe::real_##name, #name)(object);                \
  }

MODARA_COUNTED_LOCK(pthread_mutex_lock, pthread_mutex_t)
MODARA_COUNTED_LOCK(pthread_mutex_trylock, pthread_mutex_t)
MODARA_COUNTED_LOCK(pthread_rwlock_rdlock, pthread_rwlock_t)
MODARA_COUNTED_LOCK(pthread_rwlock_wrlock, pthread_rwlock_t)
MODARA_COUNTED_LOCK(pthread_rwlock_tryrdlock, pthread_rwlock_t)
MODARA_COUNTED_LOCK(pthread_rwlock_trywrlock, pthread_rwlock_t)
MODARA_COUNTED_LOCK(pthread_spin_lock, pthread_spinlock_t)
MODARA_COUNTED_LOCK(pthread_spin_trylock, pthread_spinlock_t)
MODARA_COUNTED_LOCK(sem_wait, sem_t)
MODARA_COUNTED_LOCK(sem_trywait, sem_t)

namespace realtime_probe {
namespace {

// Resolves every passed-on function before counting starts: the look-up itself locks.
void ResolveLocks() {
  Real(real_pthread_mutex_lock, "pthread_mutex_lock");
  Real(real_pthread_mutex_trylock, "pthread_mutex_trylock");
  Real(real_pthread_rwlock_rdlock, "pthread_rwlock_rdlock");
  Real(real_pthread_rwlock_wrlock, "pthread_rwlock_wrlock");
  Real(real_pthread_rwlock_tryrdlock, "pthread_rwlock_tryrdlock");
  Real(real_pthread_rwlock_trywrlock, "pthread_rwlock_trywrlock");
  Real(real_pthread_spin_lock, "pthread_spin_lock");
  Real(real_pthread_spin_trylock, "pthread_spin_trylock");
  Real(real_sem_wait, "sem_wait");
  Real(real_sem_trywait, "sem_trywait");
}

// Installs, on the calling thread only, a filter that hands every system call to the
// listener it returns; -1 when the system does not allow it. Not under ThreadSanitizer: its
// runtime waits on futexes of its own on any thread it instruments, which would be counted as
// the thread's own calls.
int FilterSystemCalls() {
#if defined(__SANITIZE_THREAD__)
  return -1;
#endif
  sock_filter notify[] = {BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF)};
  sock_fprog program{1, notify};
  if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return -1;
  return static_cast<int>(syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_NEW_LISTENER, &program));
}

// Answers the filtered thread's system calls until told to stop: each goes ahead as asked.
void Supervise(const std::atomic<int>& listener, const std::atomic<bool>& counting, const std::atomic<bool>& stop,
               std::atomic<long>& calls) {
  int fd;
  while ((fd = listener.load()) == 0 && !stop.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  if (fd < 0) return;
  seccomp_notif request{};
  seccomp_notif_resp response{};
  for (;;) {
    pollfd waiting{fd, POLLIN, 0};
    const int ready = poll(&waiting, 1, 20);
    if (ready == 0) {
      if (stop.load()) return;
      continue;
    }
    if (ready < 0 || (waiting.revents & POLLIN) == 0) {
      if (stop.load()) return;
      continue;
    }
    request = seccomp_notif{};
    if (ioctl(fd, SECCOMP_IOCTL_NOTIF_RECV, &request) != 0) continue;  // the caller went away
    if (counting.load()) calls.fetch_add(1);
    response = seccomp_notif_resp{};
    response.id = request.id;
    response.flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
    ioctl(fd, SECCOMP_IOCTL_NOTIF_SEND, &response);
  }
}

}  // namespace

ThreadCounts RunCounted(const std::function<void()>& Setup, const std::function<void()>& Work) {
  ResolveLocks();
  std::atomic<int> listener{0};
  std::atomic<bool> counting{false}, stop{false};
  std::atomic<long> systemCalls{0};
  std::thread supervisor(Supervise, std::cref(listener), std::cref(counting), std::cref(stop), std::ref(systemCalls));
  const long locksBefore = lockCalls.load();
  long locks = 0;
  std::thread worker([&] {
    Setup();
    const int fd = FilterSystemCalls();
    listener.store(fd < 0 ? -1 : fd);
    systemCallSwitch = &counting;
    countingHere = true;
    counting.store(true);
    Work();
    counting.store(false);
    countingHere = false;
    systemCallSwitch = nullptr;
    locks = lockCalls.load() - locksBefore;
  });
  worker.join();
  stop.store(true);
  supervisor.join();
  if (listener.load() > 0) close(listener.load());
  ThreadCounts counts;
  counts.locksCounted = true;
  counts.locks = locks;
  counts.systemCallsCounted = listener.load() > 0;
  counts.systemCalls = systemCalls.load();
  return counts;
}

// The counted thread waits in its system call until the supervisor has answered it, so the
// supervisor always reads the switch as the thread left it.
UncountedScope::UncountedScope() : wasCounting_(countingHere) {
  countingHere = false;
  if (systemCallSwitch) systemCallSwitch->store(false);
}

UncountedScope::~UncountedScope() {
  if (systemCallSwitch) systemCallSwitch->store(wasCounting_);
  countingHere = wasCounting_;
}

#else

ThreadCounts RunCounted(const std::function<void()>& Setup, const std::function<void()>& Work) {
  std::thread worker([&] {
    Setup();
    Work();
  });
  worker.join();
  return ThreadCounts{};
}

UncountedScope::UncountedScope() : wasCounting_(false) {}
UncountedScope::~UncountedScope() = default;

#endif

}  // namespace realtime_probe
