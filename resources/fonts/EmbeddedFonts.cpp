/*
 * Maps each FaceId to a typeface's name, bytes and size, and answers the regular sans face for any
 * id outside the enum's range.
 */
#include "resources/fonts/EmbeddedFonts.h"

namespace modara_fonts {

extern const unsigned char sans_regular[];
extern const std::size_t sans_regular_size;
extern const unsigned char sans_bold[];
extern const std::size_t sans_bold_size;
extern const unsigned char condensed_regular[];
extern const std::size_t condensed_regular_size;
extern const unsigned char condensed_bold[];
extern const std::size_t condensed_bold_size;

const EmbeddedFace& Face(FaceId id) {
  // A function-local static, built on the first call; its rows must stay in FaceId order, since
  // the id indexes them.
  static const EmbeddedFace faces[kFaceCount] = {
      {"sans-regular", sans_regular, sans_regular_size},
      {"sans-bold", sans_bold, sans_bold_size},
      {"condensed-regular", condensed_regular, condensed_regular_size},
      {"condensed-bold", condensed_bold, condensed_bold_size},
  };
  // For example, Face(kFaceCount) or a negative id casts past the table, so both give
  // "sans-regular".
  return faces[id < 0 || id >= kFaceCount ? kSansRegular : id];
}

}  // namespace modara_fonts
