// Software drawing into an Image: the same pixels on every system.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/gui/Colors.h"
#include "platform/gui/Font.h"
#include "platform/gui/Geometry.h"
#include "platform/gui/Image.h"

namespace gui {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

class Canvas {
 public:
  explicit Canvas(Image& target);

  Image& Target() { return target_; }

  // Coordinates of every call are relative to the current origin; drawing is limited to
  // the current clip (an intersection of everything pushed).
  void PushOrigin(int dx, int dy);
  void PopOrigin();
  void PushClip(const Rect& r);
  void PopClip();
  // Scales the opacity of everything drawn until the matching PopAlpha.
  void PushAlpha(std::uint8_t alpha);
  void PopAlpha();

  Point Origin() const { return origin_; }
  // The clip in current coordinates.
  Rect ClipRect() const;

  void FillRect(const Rect& r, Color c);
  void FrameRect(const Rect& r, Color c);  // one pixel inside r
  // Anti-aliased rounded rectangles; r's edges lie on pixel corners.
  void FillRoundRect(const RectF& r, float radius, Color fill);
  void StrokeRoundRect(const RectF& r, float radius, float width, Color border);
  // Fill and border in one pass, so a translucent panel shows no seam between them.
  void DrawRoundRect(const RectF& r, float radius, Color fill, float borderWidth, Color border);
  // A one-pixel line from (x0,y0) to (x1,y1), both ends included.
  void Line(int x0, int y0, int x1, int y1, Color c);

  // Pixels equal (in RGB) to colorKey are left out.
  void DrawBitmap(const Image& image, int x, int y, std::optional<Color> colorKey = std::nullopt);
  void DrawBitmap(const Image& image, const Rect& source, int x, int y,
                  std::optional<Color> colorKey = std::nullopt);
  void TileBitmap(const Image& image, const Rect& dest);

  // Text: (x, y) is the top-left of the first line; line breaks start new lines.
  void DrawText(const Font& font, Color c, int x, int y, std::string_view text);
  void DrawTextInRect(const Font& font, Color c, const Rect& r, std::string_view text,
                      HAlign h = HAlign::Left, VAlign v = VAlign::Top);

 private:
  struct ClipState {
    Rect clip;  // in target coordinates
  };
  void BlendSpan(int x0, int x1, int y, std::uint32_t premultiplied);
  void BlendPixel(int x, int y, std::uint32_t premultiplied, unsigned coverage);
  std::uint32_t Modulate(Color c) const;
  void DrawLine(const Font& font, std::uint32_t color, int x, int baseline, std::string_view line);

  Image& target_;
  Point origin_;
  Rect clip_;
  std::vector<Point> originStack_;
  std::vector<Rect> clipStack_;
  std::vector<unsigned> alphaStack_;
  unsigned alpha_ = 255;
};

// Size of text drawn with DrawText: the widest line and the height of all lines.
// Empty text measures as "jt" does in height, with width 0.
Size MeasureText(const Font& font, std::string_view text);
// Height of one line of the font.
int LineHeight(const Font& font);

}  // namespace gui
