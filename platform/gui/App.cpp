/*
 * Keeps the process-wide lists of forms, in z-order, and of timers, plus the forms waiting for
 * deferred deletion. DispatchScope counts how deeply dispatch is nested. Forms passed to
 * DeleteLater are deleted only when the outermost scope ends, so a handler still on the stack
 * never finds its form gone. Pump hands queued input to the back end, fires due timers and paints
 * dirty forms. ScheduleWake then asks the back end to call again at the earliest due time. A
 * non-null scope limits this work to forms that share its dispatch lock.
 */
#include "platform/gui/App.h"

#include <algorithm>

#include "platform/gui/Backend.h"
#include "platform/gui/Form.h"
#include "platform/gui/Timer.h"

namespace gui {

namespace {
// Null until SetBackend runs. Without a back end the clock reads 0 and no wake-ups are requested.
Backend* g_backend = nullptr;
}

void SetBackend(Backend* backend) { g_backend = backend; }
Backend* GetBackend() { return g_backend; }

std::uint64_t NowMs() { return g_backend ? g_backend->NowMs() : 0; }

App& App::Get() {
  static App app;
  return app;
}

App::DispatchScope::DispatchScope() { ++App::Get().dispatchDepth_; }

App::DispatchScope::~DispatchScope() {
  App& app = App::Get();
  // Deferred deletions run only when the depth drops back to zero.
  if (--app.dispatchDepth_ == 0) app.FlushDeletes();
}

void App::Register(Form* f) { forms_.push_back(f); }

// A form that is unregistered before the flush is also taken off the pending deletions, so
// FlushDeletes will not delete it.
void App::Unregister(Form* f) {
  forms_.erase(std::remove(forms_.begin(), forms_.end(), f), forms_.end());
  deleteLater_.erase(std::remove(deleteLater_.begin(), deleteLater_.end(), f), deleteLater_.end());
}

bool App::IsRegistered(const Form* f) const {
  return std::find(forms_.begin(), forms_.end(), f) != forms_.end();
}

// Moves the form to the end of the list, which is the top of the z-order. Unknown forms are
// ignored.
void App::Raise(Form* form) {
  auto it = std::find(forms_.begin(), forms_.end(), form);
  if (it == forms_.end()) return;
  forms_.erase(it);
  forms_.push_back(form);
}

std::vector<Form*> App::OpenPopups() const {
  std::vector<Form*> result;
  for (Form* f : forms_)
    if (f->IsShowing() && f->Kind() == FormKind::Popup) result.push_back(f);
  return result;
}

// Searches from the newest form down, so the most recently raised showing modal form wins.
Form* App::TopModal() const {
  for (auto it = forms_.rbegin(); it != forms_.rend(); ++it)
    if ((*it)->IsShowing() && (*it)->IsModal()) return *it;
  return nullptr;
}

// A duplicate request is ignored, so each form is deleted once. Outside any dispatch, an immediate
// wake-up makes a Pump run soon, and its scope performs the flush.
void App::DeleteLater(Form* form) {
  if (std::find(deleteLater_.begin(), deleteLater_.end(), form) == deleteLater_.end())
    deleteLater_.push_back(form);
  if (dispatchDepth_ == 0 && g_backend) g_backend->WakeAt(NowMs());
}

void App::FlushDeletes() {
  while (!deleteLater_.empty()) {
    // Each form is taken off the list before it is deleted, and the loop runs until the list is
    // empty. Deletions a destructor queues are therefore flushed in the same call.
    Form* f = deleteLater_.back();
    deleteLater_.pop_back();
    delete f;
  }
}

std::vector<std::uint64_t> App::DueTimes() const {
  std::vector<std::uint64_t> due;
  for (Timer* t : timers_)
    if (t->DueAt() != 0) due.push_back(t->DueAt());
  return due;
}

void App::AddTimer(Timer* t) { timers_.push_back(t); }

void App::RemoveTimer(Timer* t) { timers_.erase(std::remove(timers_.begin(), timers_.end(), t), timers_.end()); }

void App::ScheduleWake() {
  if (!g_backend) return;
  std::uint64_t next = 0;
  for (Timer* t : timers_)
    if (t->DueAt() != 0 && (next == 0 || t->DueAt() < next)) next = t->DueAt();
  if (next != 0) g_backend->WakeAt(next);
}

namespace {

// A null scope matches every form. Otherwise a form matches only if it shares the scope's dispatch
// lock, and a null form (a timer without an owner) never matches.
bool InScope(const Form* form, const Form* scope) {
  return scope == nullptr || (form != nullptr && form->DispatchLock() == scope->DispatchLock());
}

}  // namespace

void RunTimers(std::uint64_t now, const Form* scope) {
  App::DispatchScope dispatch;
  App& app = App::Get();
  // Each round fires the earliest due timer; a fired timer is re-armed after `now`,
  // so the loop ends. Handlers may create or delete timers and forms.
  for (;;) {
    // Rescans every round because a handler may have changed timers_. On equal due times, the
    // timer earlier in the list fires first.
    Timer* next = nullptr;
    for (Timer* t : app.timers_)
      if (t->DueAt() != 0 && t->DueAt() <= now && (!next || t->DueAt() < next->DueAt()) && InScope(t->Owner(), scope))
        next = t;
    if (!next) break;
    // The lock stays empty for a timer without an owner and is released at the end of each round.
    std::unique_lock<std::recursive_mutex> lock;
    if (next->Owner() != nullptr) lock = next->Owner()->LockDispatch();
    next->Fire(now);
  }
  app.ScheduleWake();
}

void NotifyOutsideClick() {
  App::DispatchScope scope;
  // Works on a copy and checks each popup again, because dismissing one popup may close or remove
  // another.
  for (Form* popup : App::Get().OpenPopups())
    if (App::Get().IsRegistered(popup) && popup->IsShowing()) {
      const auto lock = popup->LockDispatch();
      popup->Dismiss();
    }
}

void Pump(const Form* scope) {
  {
    App::DispatchScope dispatch;
    if (g_backend) {
      if (scope) g_backend->ProcessEventsOf(scope->Native());
      else g_backend->ProcessEvents();
    }
    // The scope may have closed while its input was handled.
    if (scope && !App::Get().IsRegistered(scope)) return;
    RunTimers(NowMs(), scope);
  }
  if (scope && !App::Get().IsRegistered(scope)) return;
  // Works on a copy of the list, because painting may register or remove forms.
  const std::vector<Form*> forms = App::Get().Forms();
  for (Form* f : forms) {
    if (!App::Get().IsRegistered(f) || !InScope(f, scope)) continue;
    const auto lock = f->LockDispatch();
    f->PaintDirty();
  }
}

}  // namespace gui
