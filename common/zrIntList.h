// A sorted list of distinct integers: adding a value already present does nothing.
#pragma once

#include <algorithm>
#include <vector>

class TzrIntList {
 public:
  // Returns false when the value was present already.
  bool Add(int value) {
    auto it = std::lower_bound(items_.begin(), items_.end(), value);
    if (it != items_.end() && *it == value) return false;
    items_.insert(it, value);
    return true;
  }
  // Returns false when the value was absent.
  bool Remove(int value) {
    auto it = std::lower_bound(items_.begin(), items_.end(), value);
    if (it == items_.end() || *it != value) return false;
    items_.erase(it);
    return true;
  }
  bool Contains(int value) const { return std::binary_search(items_.begin(), items_.end(), value); }
  int Count() const { return static_cast<int>(items_.size()); }
  int operator[](int index) const { return items_[static_cast<size_t>(index)]; }
  void Clear() { items_.clear(); }
  const std::vector<int>& Items() const { return items_; }

 private:
  std::vector<int> items_;
};
