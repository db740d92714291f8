/*
 * Keeps a mutex-guarded queue of user messages: Post appends, dropping the oldest once kMaxWaiting
 * wait, and Take or TakeFirst remove them in posting order.
 */
#include "core/ModuleMessages.h"

void TModuleMessages::Post(TModuleMessage Message) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (waiting_.size() >= kMaxWaiting) waiting_.erase(waiting_.begin());
  waiting_.push_back(std::move(Message));
}

std::vector<TModuleMessage> TModuleMessages::Take() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<TModuleMessage> taken;
  // Swapping hands over the whole queue in one locked step and leaves it empty.
  taken.swap(waiting_);
  return taken;
}

bool TModuleMessages::TakeFirst(TModuleMessage& Message) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (waiting_.empty()) return false;
  Message = std::move(waiting_.front());
  waiting_.erase(waiting_.begin());
  return true;
}

bool TModuleMessages::Empty() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return waiting_.empty();
}

std::string ErrorMessageText(const std::string& Sentence, const std::string& Detail) {
  return Sentence + "\r\n\r\n\"" + Detail + "\"";
}
