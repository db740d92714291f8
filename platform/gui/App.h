// The toolkit's process-wide bookkeeping (user-interface thread only): open forms,
// timers, deferred deletion and the pump the host's idle call drives.
#pragma once

#include <cstdint>
#include <vector>

namespace gui {

class Form;
class Timer;

// Hands over queued input, fires due timers, paints dirty forms once. Never waits.
// With a scope, only for the forms that share its dispatch lock (one editor's windows): an
// editor's pump runs under its instance's lock and must not take another instance's, which
// that instance's own pump serves.
void Pump(const Form* scope = nullptr);
// Fires the timers due at `now` (in order of their due time), of the scope's forms or all.
void RunTimers(std::uint64_t now, const Form* scope = nullptr);
// The clock of the installed back end (0 without one).
std::uint64_t NowMs();
// A click landed outside every window of ours: open popups close.
void NotifyOutsideClick();

class App {
 public:
  static App& Get();

  const std::vector<Form*>& Forms() const { return forms_; }
  // Open popup forms (menus), oldest first.
  std::vector<Form*> OpenPopups() const;
  // The modal form that was opened last and is still showing.
  Form* TopModal() const;
  bool IsRegistered(const Form* f) const;

  // Input dispatch nests; deferred deletions run when the outermost one ends.
  struct DispatchScope {
    DispatchScope();
    ~DispatchScope();
  };
  void DeleteLater(Form* form);
  void FlushDeletes();

  // Due times of the armed timers.
  std::vector<std::uint64_t> DueTimes() const;

  // Z-order of showing forms: newest on top. Back ends may use it to stack windows.
  void Raise(Form* form);

 private:
  friend class Form;
  friend class Timer;
  friend void RunTimers(std::uint64_t, const Form*);
  void Register(Form* f);
  void Unregister(Form* f);
  void AddTimer(Timer* t);
  void RemoveTimer(Timer* t);
  void ScheduleWake();

  std::vector<Form*> forms_;  // in z-order, newest shown last
  std::vector<Timer*> timers_;
  std::vector<Form*> deleteLater_;
  int dispatchDepth_ = 0;
};

}  // namespace gui
