// The three ways reading or writing a state stream can fail. The message texts are the
// ones the user sees inside the load and save error messages.
#pragma once

#include <stdexcept>

namespace state {

enum class StreamErrorKind {
  InvalidStreamFormat,   // the stream does not start with its signature
  InvalidPropertyValue,  // a value of the wrong kind, or a text beyond the length limit
  StreamReadError,       // the bytes end before the value does
};

const char* StreamErrorText(StreamErrorKind kind);

class StreamError : public std::runtime_error {
 public:
  explicit StreamError(StreamErrorKind kind);
  StreamErrorKind Kind() const noexcept { return kind_; }

 private:
  StreamErrorKind kind_;
};

}  // namespace state
