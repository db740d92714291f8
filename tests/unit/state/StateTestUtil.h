// Helpers of the state tests.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/state/StreamError.h"

namespace state_test {

// Bytes written as hex pairs, spaces and commas ignored: Hex("6D 6D 73 74").
inline std::vector<uint8_t> Hex(std::string_view text) {
  std::vector<uint8_t> bytes;
  std::string pair;
  for (const char c : text) {
    if (c == ' ' || c == ',' || c == '\n') continue;
    pair += c;
    if (pair.size() == 2) {
      bytes.push_back(static_cast<uint8_t>(std::stoul(pair, nullptr, 16)));
      pair.clear();
    }
  }
  if (!pair.empty()) throw std::invalid_argument("odd number of hex digits");
  return bytes;
}

inline std::vector<uint8_t> Concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The text of the StreamError that `action` throws, or "(none)" when it throws nothing.
inline std::string ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const state::StreamError& e) {
    return e.what();
  }
  return "(none)";
}

}  // namespace state_test
