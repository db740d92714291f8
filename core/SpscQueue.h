// A fixed-capacity queue for one producer thread and one consumer thread. Neither side
// ever waits or allocates: a push into a full queue fails and the caller decides.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>

template <typename T, size_t Capacity>
class SpscQueue {
  static_assert(Capacity >= 2 && (Capacity & (Capacity - 1)) == 0, "capacity must be a power of two");

 public:
  bool TryPush(const T& value) {
    const size_t head = head_.load(std::memory_order_relaxed);
    if (head - tail_.load(std::memory_order_acquire) == Capacity) return false;
    slots_[head & (Capacity - 1)] = value;
    head_.store(head + 1, std::memory_order_release);  // publishes the slot
    return true;
  }

  bool TryPop(T& value) {
    if (!TryPeek(value)) return false;
    PopFront();
    return true;
  }

  // Consumer: copies the oldest value without taking it; false when the queue is empty.
  bool TryPeek(T& value) const {
    const size_t tail = tail_.load(std::memory_order_relaxed);
    if (tail == head_.load(std::memory_order_acquire)) return false;
    value = slots_[tail & (Capacity - 1)];
    return true;
  }

  // Consumer: whether a value waits.
  bool Waiting() const {
    return tail_.load(std::memory_order_relaxed) != head_.load(std::memory_order_acquire);
  }

  // Consumer: takes the oldest value, which a TryPeek has just found.
  void PopFront() {
    const size_t tail = tail_.load(std::memory_order_relaxed);
    tail_.store(tail + 1, std::memory_order_release);  // frees the slot
  }

  // Producer: how many pushes are sure to succeed (the consumer may free more meanwhile).
  size_t FreeSlots() const {
    return Capacity - (head_.load(std::memory_order_relaxed) - tail_.load(std::memory_order_acquire));
  }

 private:
  std::array<T, Capacity> slots_{};
  alignas(64) std::atomic<size_t> head_{0};
  alignas(64) std::atomic<size_t> tail_{0};
};
