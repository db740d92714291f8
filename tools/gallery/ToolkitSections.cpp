// Sections for the toolkit's controls: panels, labels, buttons, check box, edit, list box,
// speed buttons with drop-down menus and a popup menu with submenus and check marks.
#include <string>

#include "platform/gui/Button.h"
#include "platform/gui/CheckBox.h"
#include "platform/gui/Edit.h"
#include "platform/gui/Label.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/PanelBase.h"
#include "platform/gui/SpeedButton.h"
#include "platform/gui/Style.h"
#include "tools/gallery/Sections.h"

namespace gallery {

namespace {

using namespace gui;

// Three 104-pixel panels at 112-pixel steps end at 224 + 104 = 328, the section's width; alpha 160
// leaves the last panel partly see-through.
void BuildPanels(GalleryForm&, Control& area) {
  const struct {
    const char* caption;
    StyleColorId color;
    float radius;
    std::uint8_t alpha;
  } panels[] = {
      {"Panel", scPanel, 8.f, 255},
      {"Category", scCategoryPanelGroup, 4.f, 255},
      {"Translucent", scGenericBackground, 10.f, 160},
  };
  int x = 0;
  for (const auto& p : panels) {
    auto* panel = new PanelBase(&area);
    panel->SetBounds(x, 0, 104, 56);
    panel->SetPanelColor(GetStyleColor(p.color));
    panel->SetBorderColor(GetStyleColor(scBorder));
    panel->SetBorderRadius(p.radius);
    panel->SetAlpha(p.alpha);
    auto* label = new Label(panel);
    label->SetCaption(p.caption);
    label->SetBounds(8, 8, label->Width(), label->Height());
    x += 112;
  }
}

// Each label is sized to its own text and the next one starts 4 pixels below it. The escapes put
// non-ASCII UTF-8 text into the captions, and the first row splits its string literal so that the
// hex escape does not also take in the "2" after it.
void BuildLabels(GalleryForm&, Control& area) {
  const struct {
    Font font;
    const char* text;
  } rows[] = {
      {Font{"Segoe UI", 12, false}, "Segoe UI 12: Scale C\xE2\x99\xAF minor, \xE2\x88\x92" "2 octaves"},
      {Font{"Segoe UI", 12, true}, "Segoe UI 12 bold: Easy Mode"},
      {Font{"Tahoma", 11, false}, "Tahoma 11: E \xE2\x86\x92 F\xE2\x99\xAF, C \xE2\x86\x92 D"},
      {Font{"Segoe UI", 16, false}, "Segoe UI 16: Modara"},
  };
  int y = 0;
  for (const auto& r : rows) {
    auto* label = new Label(&area);
    label->SetFont(r.font);
    label->SetCaption(r.text);
    label->SetBounds(0, y, label->Width(), label->Height());
    y += label->Height() + 4;
  }
  // Placed below the last font row, at the y the loop left behind.
  auto* disabled = new Label(&area);
  disabled->SetCaption("Disabled label");
  disabled->SetEnabled(false);
  disabled->SetBounds(0, y, disabled->Width(), disabled->Height());
}

void BuildButtons(GalleryForm& form, Control& area) {
  const struct {
    const char* caption;
    bool isDefault;
    bool enabled;
  } buttons[] = {{"Apply", true, true}, {"Cancel", false, true}, {"Disabled", false, false}};
  int x = 0;
  for (const auto& b : buttons) {
    auto* button = new Button(&area);
    button->SetBounds(x, 0, 88, 26);
    button->SetCaption(b.caption);
    button->SetEnabled(b.enabled);
    if (b.isDefault) button->SetDefault(true);
    const std::string caption = b.caption;
    // The caption is copied because the handler runs after the local table is gone.
    button->OnClick = [&form, caption](Control&) { form.Report("Clicked " + caption + "."); };
    x += 96;
  }
  const struct {
    const char* caption;
    bool checked;
    bool enabled;
  } boxes[] = {{"Easy Mode", true, true}, {"Preview notes", false, true}, {"Disabled", true, false}};
  x = 0;
  for (const auto& c : boxes) {
    auto* box = new CheckBox(&area);
    box->SetBounds(x, 38, 96, 20);
    box->SetCaption(c.caption);
    box->SetChecked(c.checked);
    box->SetEnabled(c.enabled);
    box->OnClick = [&form, box](Control&) {
      // Reports Checked() as it reads when the click handler runs.
      form.Report(box->Caption() + (box->Checked() ? " checked." : " unchecked."));
    };
    x += 104;
  }
}

void BuildEdits(GalleryForm& form, Control& area) {
  auto* name = new Edit(&area);
  name->SetBounds(0, 0, 180, 22);
  name->SetText("Dorian on D");
  // Selects the first six characters, the word "Dorian".
  name->SetSel(0, 6);
  name->OnChange = [&form, name](Control&) { form.Report("Text: " + name->Text()); };
  auto* number = new Edit(&area);
  number->SetBounds(188, 0, 60, 22);
  // Takes digits only and at most three of them, which fits "120".
  number->SetDigitsOnly(true);
  number->SetMaxLength(3);
  number->SetText("120");
  auto* disabled = new Edit(&area);
  disabled->SetBounds(256, 0, 80, 22);
  disabled->SetText("Disabled");
  disabled->SetEnabled(false);

  auto* list = new ListBox(&area);
  list->SetBounds(0, 32, 160, 84);
  list->Items() = {"Major", "Natural Minor", "Harmonic Minor", "Dorian", "Phrygian", "Lydian", "Mixolydian"};
  // The items vector is written directly, and ItemsChanged follows it before an item is selected.
  list->ItemsChanged();
  list->SetItemIndex(3);
  list->OnClick = [&form, list](Control&) {
    // ItemIndex is -1 when nothing is selected, so there is nothing to report.
    if (list->ItemIndex() >= 0) form.Report("Scale: " + list->Items()[std::size_t(list->ItemIndex())]);
  };
  auto* columns = new ListBox(&area);
  columns->SetBounds(168, 32, 168, 84);
  columns->SetColumns(3);
  columns->Items() = {"C", "C\xE2\x99\xAF", "D", "D\xE2\x99\xAF", "E", "F", "F\xE2\x99\xAF", "G", "G\xE2\x99\xAF",
                      "A", "A\xE2\x99\xAF", "B"};
  columns->SetItemHeight(20);
  columns->ItemsChanged();
  // With three columns and item height 20, index 7 selects the eighth item, shown in the third
  // row.
  columns->SetItemIndex(7);
}

void FillTonicMenu(GalleryForm& form, PopupMenu& menu, SpeedButton& button) {
  const char* names[] = {"C", "C\xE2\x99\xAF", "D", "D\xE2\x99\xAF", "E", "F",
                         "F\xE2\x99\xAF", "G", "G\xE2\x99\xAF", "A", "A\xE2\x99\xAF", "B"};
  for (int pc = 0; pc < 12; ++pc) {
    // Keeps a single check mark by hand: a click unchecks every item except the one clicked, by
    // comparing item pointers. Item 2 starts checked to match the button's "D".
    menu.Items().Add(names[pc], pc, [&form, &button, &menu](MenuItem& item) {
      for (const auto& other : menu.Items().Items()) other->checked = other.get() == &item;
      button.SetCaption(item.caption);
      form.Report("Tonic: " + item.caption);
    })->checked = pc == 2;
  }
  menu.Items().AddSeparator();
  // Clear sets the caption to "-" and leaves the check marks where they were.
  menu.Items().Add("Clear", -1, [&form, &button](MenuItem&) {
    button.SetCaption("-");
    form.Report("Tonic cleared.");
  });
}

void FillMainMenu(GalleryForm& form, PopupMenu& menu) {
  // One handler serves every item; it only reports the caption and never moves check marks.
  auto report = [&form](MenuItem& item) { form.Report("Menu: " + item.caption); };
  MenuItem& root = menu.Items();
  root.Add("Load Preset...", 0, report)->bold = true;
  root.Add("Save Preset...", 0, report);
  root.Add("Init", 0, report);
  root.AddSeparator();
  MenuItem* skins = root.AddSubmenu("Skin");
  // The skin's check mark is set once, from the skin active when the menu is built.
  for (int i = 0; i < kStyleCount; ++i) skins->Add(StyleCaption(i), i, report)->checked = i == ActiveStyleIndex();
  MenuItem* octave = root.AddSubmenu("Lowest Octave");
  for (int o = -2; o <= 0; ++o) {
    // Negative octaves are written with the UTF-8 minus sign in place of '-'.
    const std::string caption = o < 0 ? "\xE2\x88\x92" + std::to_string(-o) : std::to_string(o);
    octave->Add(caption, o, report)->checked = o == -2;
  }
  root.Add("MIDI Learn", 0, report)->enabled = false;
  root.Add("Hidden", 0, report)->visible = false;
  root.AddSeparator();
  root.Add("User Guide", 0, report);
  root.Add("About Modara", 0, report);
}

void BuildSpeedButtons(GalleryForm& form, Control& area) {
  auto* menuButton = new SpeedButton(&area);
  menuButton->SetBounds(0, 0, 72, 24);
  menuButton->SetCaption("Menu");
  menuButton->SetDropDownArrow(true);
  PopupMenu& mainMenu = form.NewMenu(menuButton);
  FillMainMenu(form, mainMenu);
  menuButton->SetDropDownMenu(&mainMenu);
  // This main menu is the one kept open for screenshots.
  form.SetShowcaseMenu(mainMenu, *menuButton);

  auto* tonic = new SpeedButton(&area);
  tonic->SetBounds(80, 0, 56, 24);
  tonic->SetCaption("D");
  tonic->SetDropDownArrow(true);
  PopupMenu& tonicMenu = form.NewMenu(tonic);
  FillTonicMenu(form, tonicMenu, *tonic);
  tonic->SetDropDownMenu(&tonicMenu);

  auto* plain = new SpeedButton(&area);
  plain->SetBounds(144, 0, 64, 24);
  plain->SetCaption("Apply");
  plain->OnClick = [&form](Control&) { form.Report("Speed button clicked."); };

  auto* glyph = new SpeedButton(&area);
  glyph->SetBounds(216, 0, 84, 24);
  glyph->SetCaption("Image");
  // The 12x12 image starts white, and white is passed to SetImage as the colour key below.
  Image image(12, 12, kWhite);  // white is the colour key: only the diamond shows
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x)
      if ((x > 5 ? x - 6 : 5 - x) + (y > 5 ? y - 6 : 5 - y) < 6) image.Set(x, y, GetStyleExtraColor(sxAccent));
  glyph->SetImage(image, kWhite);

  auto* disabled = new SpeedButton(&area);
  disabled->SetBounds(308, 0, 72, 24);
  disabled->SetCaption("Disabled");
  disabled->SetEnabled(false);

  auto* hint = new Label(&area);
  hint->SetCaption("Right-click here for the context menu.");
  hint->SetBounds(0, 34, hint->Width(), hint->Height());
  // A second, separate menu from the same fill, owned by the area and shown on right-click
  // anywhere in the area.
  PopupMenu& context = form.NewMenu(&area);
  FillMainMenu(form, context);
  area.SetPopupMenu(&context);
}

}  // namespace

// The box widths differ per section; the order here is the order in the gallery.
std::vector<Section> ToolkitSections() {
  return {
      {"Panels", 328, 56, BuildPanels},
      {"Labels", 328, 100, BuildLabels},
      {"Buttons and check boxes", 328, 58, BuildButtons},
      {"Edits and list boxes", 336, 116, BuildEdits},
      {"Speed buttons and menus", 380, 52, BuildSpeedButtons},
  };
}

std::vector<Section> AllSections() {
  // Toolkit sections come first, then the maker's, so the gallery lays them out in that order.
  std::vector<Section> all = ToolkitSections();
  const std::vector<Section> maker = MakerSections();
  all.insert(all.end(), maker.begin(), maker.end());
  return all;
}

}  // namespace gallery
