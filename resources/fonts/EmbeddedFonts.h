// The typefaces compiled into the binary.
#pragma once

#include <cstddef>

namespace modara_fonts {

struct EmbeddedFace {
  const char* name;            // e.g. "sans-bold"
  const unsigned char* data;   // TrueType bytes
  std::size_t size;
};

enum FaceId { kSansRegular, kSansBold, kCondensedRegular, kCondensedBold, kFaceCount };

const EmbeddedFace& Face(FaceId id);

}  // namespace modara_fonts
