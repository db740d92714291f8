// Messages for the user that arise where no window can show them at once: a chunk load on a
// host thread, a creation with no editor open. They wait here, in order, until the
// user-interface side takes them (the editor at its next idle or when it opens).
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "common/zrCommon.h"


struct TModuleMessage {
  std::string Text;
  std::string Caption;
  TMsgDlgType Kind = TMsgDlgType::Warning;
  void* Owner = nullptr;  // the window that owns the message; none for the module's own
};

class TModuleMessages {
 public:
  // Oldest messages give way when a host keeps failing faster than anyone reads them.
  static constexpr size_t kMaxWaiting = 16;

  void Post(TModuleMessage Message);
  std::vector<TModuleMessage> Take();
  // The oldest waiting message, taken; false when none waits.
  bool TakeFirst(TModuleMessage& Message);
  bool Empty() const;

 private:
  mutable std::mutex mutex_;
  std::vector<TModuleMessage> waiting_;
};

// The body of an error message: a sentence, a blank line, then the detail in quotes.
std::string ErrorMessageText(const std::string& Sentence, const std::string& Detail);
