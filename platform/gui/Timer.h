// A timer owned by a form: it fires inside Pump and dies with its form.
#pragma once

#include <cstdint>
#include <functional>

namespace gui {

class Form;

class Timer {
 public:
  // The form owns the timer and deletes it when it is freed.
  explicit Timer(Form* owner);
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  unsigned Interval() const { return interval_; }
  void SetInterval(unsigned ms);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  Form* Owner() const { return owner_; }

  std::function<void(Timer&)> OnTimer;

  // For the pump: when the timer is next due (0 = not armed).
  std::uint64_t DueAt() const { return due_; }
  void Fire(std::uint64_t now);

 private:
  friend class Form;
  void Restart();

  Form* owner_;
  unsigned interval_ = 1000;
  bool enabled_ = true;
  std::uint64_t due_ = 0;
};

}  // namespace gui
