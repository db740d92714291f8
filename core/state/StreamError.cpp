/*
 * Maps each StreamErrorKind to the fixed text that StreamError hands to std::runtime_error as its
 * what().
 */
#include "core/state/StreamError.h"

namespace state {

const char* StreamErrorText(StreamErrorKind kind) {
  switch (kind) {
    case StreamErrorKind::InvalidStreamFormat: return "Invalid stream format";
    case StreamErrorKind::InvalidPropertyValue: return "Invalid property value";
    case StreamErrorKind::StreamReadError: return "Stream read error";
  }
  // Reached only by a value outside the three enumerators.
  return "Stream read error";
}

StreamError::StreamError(StreamErrorKind kind)
    : std::runtime_error(StreamErrorText(kind)), kind_(kind) {}

}  // namespace state
