// Calling an event safely: the handler may free the object that holds the event.
#pragma once

#include <utility>

namespace gui {

template <typename Fn, typename... Args>
void FireEvent(const Fn& event, Args&&... args) {
  if (!event) return;
  Fn copy = event;  // the original may be destroyed by the call
  copy(std::forward<Args>(args)...);
}

}  // namespace gui
