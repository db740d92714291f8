/*
 * Builds the gallery window from a list of sections: each becomes a titled, bordered box whose
 * inner area is handed to the section's build function. Boxes stack down a column and wrap to a
 * new column when the next one would pass kColumnHeight. A status label under the boxes shows what
 * Report sends, and the form is sized to fit everything.
 */
#include "tools/gallery/GalleryForm.h"

#include <algorithm>

#include "platform/gui/Label.h"
#include "platform/gui/PanelBase.h"
#include "platform/gui/Style.h"

namespace gallery {

namespace {
constexpr int kMargin = 12;
constexpr int kTitleHeight = 22;
constexpr int kPad = 8;
constexpr int kColumnHeight = 560;
constexpr int kStatusHeight = 24;
}  // namespace

// Each box is kTitleHeight + height + 2 * kPad = height + 38 pixels tall. With heights 56, 100,
// 58, 116 and 52 the boxes end at 106, 256, 364 and 530, and the fifth would end at 632 > 560, so
// it starts a new column to the right of the widest box so far.
GalleryForm::GalleryForm(const std::vector<Section>& sections) : gui::Form(gui::FormKind::Editor) {
  SetColor(gui::GetStyleColor(gui::scWindow));
  SetCaption("Modara gallery");
  int x = kMargin, y = kMargin, columnWidth = 0, right = 0, bottom = 0;
  for (const Section& s : sections) {
    const int boxHeight = kTitleHeight + s.height + 2 * kPad;
    // The y > kMargin test keeps a box taller than a column at the top of the current column
    // instead of leaving that column empty.
    if (y > kMargin && y + boxHeight > kColumnHeight) {
      x += columnWidth + kMargin;
      y = kMargin;
      columnWidth = 0;
    }
    auto* box = new gui::PanelBase(this);
    box->SetBounds(x, y, s.width + 2 * kPad, boxHeight);
    box->SetPanelColor(gui::GetStyleColor(gui::scPanel));
    box->SetBorderColor(gui::GetStyleColor(gui::scBorder));
    box->SetBorderRadius(6);
    auto* title = new gui::Label(box);
    title->SetFont(gui::Font{"Segoe UI", 12, true});
    title->SetCaption(s.title);
    title->SetBounds(kPad, 4, title->Width(), title->Height());
    auto* area = new gui::Control(box);
    // Opaque, so that panels in the area fill their corners with the box's colour.
    area->SetColor(gui::GetStyleColor(gui::scPanel));
    area->SetBounds(kPad, kTitleHeight + kPad, s.width, s.height);
    // Build functions run before status_ is set, so any Report they trigger during construction
    // does nothing.
    s.build(*this, *area);
    columnWidth = std::max(columnWidth, box->Width());
    right = std::max(right, x + box->Width());
    bottom = std::max(bottom, y + boxHeight);
    y += boxHeight + kMargin;
  }
  auto* status = new gui::Label(this);
  status->SetBounds(kMargin, bottom + 6, right - kMargin, kStatusHeight - 6);
  status->SetCaption("Ready.");
  status_ = status;
  // The form size comes from the rightmost box edge and the lowest box bottom, plus the status
  // line and margins.
  SetBounds(0, 0, right + kMargin, bottom + kStatusHeight + kMargin);
  LoadedAll();
}

void GalleryForm::SetShowcaseMenu(gui::PopupMenu& menu, gui::Control& anchor) {
  // Only the first section that asks is kept as the showcase; later calls are ignored.
  if (showcase_) return;
  showcase_ = &menu;
  showcaseAnchor_ = &anchor;
}

void GalleryForm::Report(const std::string& text) {
  // Does nothing until the constructor has created the status label.
  if (status_) status_->SetCaption(text);
}

}  // namespace gallery
