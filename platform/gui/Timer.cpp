/*
 * Registers the timer with its owning form and with the app, which polls DueAt. Changing the
 * interval or the enabled flag recomputes due_ and asks the app to wake.
 */
#include "platform/gui/Timer.h"

#include "platform/gui/App.h"
#include "platform/gui/Form.h"

namespace gui {

Timer::Timer(Form* owner) : owner_(owner) {
  if (owner_) owner_->AddTimer(this);
  App::Get().AddTimer(this);
  Restart();
}

Timer::~Timer() {
  if (owner_) owner_->RemoveTimer(this);
  App::Get().RemoveTimer(this);
}

void Timer::SetInterval(unsigned ms) {
  if (ms == interval_) return;
  interval_ = ms;
  Restart();
}

void Timer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Restart();
}

void Timer::Restart() {
  due_ = (enabled_ && interval_ > 0) ? NowMs() + interval_ : 0;
  App::Get().ScheduleWake();
}

void Timer::Fire(std::uint64_t now) {
  // Rescheduling before the handler lets a handler that changes the interval or disables the timer
  // override the new due time.
  due_ = now + interval_;
  if (!OnTimer) return;
  auto handler = OnTimer;  // the handler may delete this timer
  handler(*this);
}

}  // namespace gui
