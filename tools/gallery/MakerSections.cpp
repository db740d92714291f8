// Sections for the maker's controls (rounded panels, the text and menu buttons with their
// tag-checked menus, numeric edits) and for the dialogs, which open over the gallery.
#include <cstdio>
#include <iterator>
#include <memory>
#include <string>

#include "controls/zrGuiPanel.h"
#include "controls/zrMenuButton.h"
#include "controls/zrNumericEdit.h"
#include "controls/zrPopupMenu.h"
#include "controls/zrSpTBXSpeedButton.h"
#include "frame/zrInputRoutines.h"
#include "frame/zrMessageDlg.h"
#include "platform/gui/Button.h"
#include "platform/gui/Label.h"
#include "platform/gui/Style.h"
#include "tools/gallery/Sections.h"

namespace gallery {

namespace {

using namespace gui;

const char* const kNoteNames[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
const char* const kScales[] = {"Major", "Natural Minor", "Harmonic Minor", "Dorian", "Mixolydian"};

// Prints value with exactly `decimals` digits after the point, for example (2.5, 2) gives "2.50".
std::string FormatNumber(double value, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

void OpenWarning(GalleryForm& form) {
  // Each Open function returns at once, and the callback reports the result in the status line
  // when the dialog closes.
  ShowMessageDlg(&form, "Error loading preset.\r\n\r\n\"Stream read error\"", "Load Preset", TMsgDlgType::Warning,
                 mbOK, [&form](ModalResult) { form.Report("Warning closed."); });
}

void OpenInformation(GalleryForm& form) {
  ShowMessageDlg(&form, "Scale not selected.", "Apply", TMsgDlgType::Information, mbOK,
                 [&form](ModalResult) { form.Report("Information closed."); });
}

void OpenConfirmation(GalleryForm& form) {
  ShowMessageDlg(&form, "Overwrite existing preset?", "Preset Exists", TMsgDlgType::Confirmation, mbYes | mbNo,
                 [&form](ModalResult r) { form.Report(r == ModalResult::Yes ? "Overwrite: Yes." : "Overwrite: No."); });
}

void OpenInputText(GalleryForm& form) {
  InputTextDlg(&form, "Save Preset", "Name", "Dorian on D", 64, false,
               [&form](bool accepted, const std::string& value) {
                 // Reports the entered name if the dialog was accepted, and a cancellation message
                 // otherwise.
                 form.Report(accepted ? "Preset name: " + value : "Save Preset cancelled.");
               });
}

void OpenInputNumber(GalleryForm& form) {
  InputNumberDlg(&form, "MIDI Set CC", "Controller number (0-127)", 74, 0, 0, 127,
                 [&form](bool accepted, double value) {
                   form.Report(accepted ? "Controller: " + FormatNumber(value, 0) : "MIDI Set CC cancelled.");
                 });
}

// Four 88-pixel panels at 96-pixel steps end at 288 + 88 = 376, the section's width.
void BuildPanels(GalleryForm&, Control& area) {
  const struct {
    const char* caption;
    bool dim;
    bool group;
    bool styled;
  } panels[] = {
      {"Panel", false, false, true},
      {"Dim border", true, false, true},
      {"Group", false, true, true},
      {"No styles", false, false, false},
  };
  int x = 0;
  for (const auto& p : panels) {
    auto* panel = new TzrGuiPanel(&area);
    panel->SetBounds(x, 0, 88, 52);
    panel->SetDimBorderColor(p.dim);
    panel->SetPanelGroupColor(p.group);
    panel->SetUseStyles(p.styled);
    auto* label = new Label(panel);
    label->SetCaption(p.caption);
    // The unstyled panel stays white whatever the skin's text colour is.
    if (!p.styled) label->SetTextColor(kBlack);
    label->SetBounds(8, 8, label->Width(), label->Height());
    x += 96;
  }
}

// A text button whose drop-down checks the item of its SelectedTag each time it opens.
TzrSpTBXSpeedButton* NewSelectButton(GalleryForm& form, Control& area, Rect bounds, const std::string& what,
                                     const char* const* captions, int count, int selected) {
  auto* button = new TzrSpTBXSpeedButton(&area);
  button->SetBounds(bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top);
  button->SetDropDownArrow(true);
  // The SelectedTag is the index into captions, so selected must be below count; the caption is
  // taken from the same index.
  button->SelectedTag = selected;
  button->SetCaption(captions[selected]);
  // The form owns the menu, so it outlives this function, and the item lambdas capture the button
  // by pointer.
  auto& menu = form.NewMenu<TzrPopupMenu>(button);
  for (int i = 0; i < count; ++i) {
    menu.Items().Add(captions[i], i, [&form, button, what](MenuItem& item) {
      button->SelectedTag = item.tag;
      button->SetCaption(item.caption);
      form.Report(what + ": " + item.caption);
    });
  }
  menu.Items().AddSeparator();
  // Clear uses tag -1, which the Apply handler treats as "no scale chosen".
  menu.Items().Add("Clear", -1, [&form, button, what](MenuItem&) {
    button->SelectedTag = -1;
    button->SetCaption("");
    form.Report(what + " cleared.");
  });
  // The check mark is recomputed from SelectedTag on each open instead of being moved by each
  // click handler.
  menu.OnPopup = [button](PopupMenu& m) { static_cast<TzrPopupMenu&>(m).CheckItemByTag(button->SelectedTag); };
  button->SetDropDownMenu(&menu);
  return button;
}

void FillMainMenu(GalleryForm& form, TzrPopupMenu& menu) {
  MenuItem& root = menu.Items();
  root.Add("Init", 0, [&form](MenuItem&) { form.Report("Menu: Init"); });
  root.AddSeparator();
  root.Add("Load Preset", 0, [&form](MenuItem&) { OpenWarning(form); });
  root.Add("Save Preset", 0, [&form](MenuItem&) { OpenInputText(form); });
  root.AddSeparator();
  root.Add("MIDI CC Learn", 0, [&form](MenuItem&) { form.Report("Menu: MIDI CC Learn"); });
  root.Add("MIDI Set CC", 0, [&form](MenuItem&) { OpenInputNumber(form); });
  root.AddSubmenu("MIDI CC Remove")->enabled = false;
  root.AddSeparator();
  MenuItem* octave = root.AddSubmenu("Lowest Octave");
  // Shared so that both the item lambdas and OnPopup see the same value after FillMainMenu
  // returns; -2 starts as the checked octave.
  auto lowest = std::make_shared<int>(-2);
  // Adds the items in the order 0, -1, -2, each with its octave as tag.
  for (int o = 0; o >= -2; --o) {
    octave->Add(std::to_string(o), o, [&form, lowest](MenuItem& item) {
      *lowest = item.tag;
      form.Report("Lowest octave: " + item.caption);
    });
  }
  MenuItem* skins = root.AddSubmenu("Skin");
  for (int i = 0; i < kStyleCount; ++i) {
    // Choosing a skin only reports how to restart with it; the active skin stays unchanged.
    skins->Add(StyleCaption(i), i, [&form](MenuItem& item) {
      form.Report("Skin " + item.caption + ": start the gallery with --skin " + std::to_string(item.tag));
    });
  }
  root.AddSeparator();
  root.Add("About", 0, [&form](MenuItem&) { form.Report("Menu: About"); });
  // The checks follow the stored octave and the active skin, and are set again each time the menu
  // opens.
  menu.OnPopup = [octave, skins, lowest](PopupMenu& m) {
    auto& zm = static_cast<TzrPopupMenu&>(m);
    zm.CheckItemByTag(*lowest, octave, false);
    zm.CheckItemByTag(ActiveStyleIndex(), skins, false);
  };
}

void BuildButtons(GalleryForm& form, Control& area) {
  auto* menuButton = new TzrMenuButton(&area);
  menuButton->SetBounds(0, 0, 26, 26);
  auto& mainMenu = form.NewMenu<TzrPopupMenu>(menuButton);
  FillMainMenu(form, mainMenu);
  menuButton->SetDropDownMenu(&mainMenu);
  // The "main" picture also opens the "Skin" submenu.
  form.AddMenuShot("main", *menuButton, "Skin");

  auto* scaleLabel = new Label(&area);
  scaleLabel->SetCaption("Scale");
  scaleLabel->SetBounds(36, 5, scaleLabel->Width(), scaleLabel->Height());
  // Index 3 preselects "Dorian"; the tonic button below starts at index 2, "D".
  TzrSpTBXSpeedButton* scale = NewSelectButton(form, area, Rect::XYWH(76, 1, 136, 25), "Scale", kScales,
                                                int(std::size(kScales)), 3);

  auto* tonicLabel = new Label(&area);
  tonicLabel->SetCaption("Tonic");
  tonicLabel->SetBounds(222, 5, tonicLabel->Width(), tonicLabel->Height());
  TzrSpTBXSpeedButton* tonic =
      NewSelectButton(form, area, Rect::XYWH(262, 1, 56, 25), "Tonic", kNoteNames, 12, 2);
  form.AddMenuShot("tonic", *tonic);

  auto* apply = new TzrSpTBXSpeedButton(&area);
  apply->SetBounds(0, 36, 72, 25);
  apply->SetCaption("Apply");
  apply->OnClick = [&form, scale, tonic](Control&) {
    // A cleared scale (tag -1) gets the information dialog; otherwise the choice is confirmed with
    // Yes/No.
    if (scale->SelectedTag < 0) {
      OpenInformation(form);
      return;
    }
    ShowMessageDlg(&form,
                   "Scale: \"" + scale->Caption() + "\"\r\n\r\nTonic: \"" + tonic->Caption() + "\"", "Apply",
                   TMsgDlgType::Confirmation, mbYes | mbNo, [&form](ModalResult r) {
                     form.Report(r == ModalResult::Yes ? "Scale applied." : "Not applied.");
                   });
  };

  // Holding Shift vetoes the press: the button neither goes down nor clicks.
  auto* veto = new TzrSpTBXSpeedButton(&area);
  veto->SetBounds(80, 36, 132, 25);
  veto->SetCaption("Shift vetoes");
  veto->OnBeforeMouseDown = [&form](Control&, MouseButton, ShiftState shift, int, int, bool& cont) {
    // Any press with Shift held sets cont to false; without Shift the press goes ahead and OnClick
    // reports it.
    cont = (shift & ssShift) == 0;
    if (!cont) form.Report("Press vetoed.");
  };
  veto->OnClick = [&form](Control&) { form.Report("Clicked (no Shift held)."); };
}

// Three edits at 108-pixel steps end at 216 + 96 = 312, inside the 376-pixel area.
void BuildNumericEdits(GalleryForm& form, Control& area) {
  const struct {
    const char* caption;
    double value;
    int decimals;
    double min;
    double max;
    bool enabled;
  } edits[] = {
      {"Velocity", 64, 0, 0, 127, true},
      {"Swing", 2.5, 2, 0, 10, true},
      {"Disabled", -12.25, 2, 0, 0, false},
  };
  int x = 0;
  for (const auto& e : edits) {
    auto* label = new Label(&area);
    label->SetCaption(e.caption);
    label->SetBounds(x, 0, label->Width(), label->Height());
    auto* edit = new TzrNumericEdit(&area);
    edit->SetBounds(x, 20, 96, 22);  // grows to the height its font needs
    edit->SetDecimals(e.decimals);
    edit->SetMinValue(e.min);
    edit->SetMaxValue(e.max);
    edit->SetValue(e.value);
    edit->SetEnabled(e.enabled);
    // Copied out of the local table because the handler runs after this function and the table are
    // gone.
    const std::string caption = e.caption;
    const int decimals = e.decimals;
    edit->OnValidChange = [&form, edit, caption, decimals](Control&) {
      form.Report(caption + ": " + FormatNumber(edit->Value(), decimals));
    };
    edit->OnInvalidEntry = [&form, caption](Control&) { form.Report(caption + " is out of range."); };
    x += 108;
  }
}

// Buttons are 104 wide at 112-pixel steps and wrap when one would cross the area's width. In 376
// pixels, three fit, the fourth would end at 440, so rows hold 3 and 2, and the second row's 32 +
// 26 = 58 matches the section height.
void BuildDialogs(GalleryForm& form, Control& area) {
  int x = 0, y = 0;
  for (const DialogDemo& demo : DialogDemos()) {
    auto* button = new Button(&area);
    if (x + 104 > area.Width()) {
      x = 0;
      y += 32;
    }
    button->SetBounds(x, y, 104, 26);
    button->SetCaption(demo.label);
    // The handler keeps its own copy of the function, since the vector DialogDemos returned does
    // not outlive the loop.
    auto open = demo.open;
    button->OnClick = [&form, open](Control&) { open(form); };
    x += 112;
  }
}

}  // namespace

// Every box has a 376-pixel area; the listed order is the order in the gallery.
std::vector<Section> MakerSections() {
  return {
      {"Maker's panels", 376, 52, BuildPanels},
      {"Maker's buttons and menus", 376, 61, BuildButtons},
      {"Numeric edits", 376, 50, BuildNumericEdits},
      {"Dialogs", 376, 58, BuildDialogs},
  };
}

// The order here is the order of the buttons in the Dialogs section.
std::vector<DialogDemo> DialogDemos() {
  return {
      {"warning", "Warning", OpenWarning},
      {"information", "Information", OpenInformation},
      {"confirmation", "Confirmation", OpenConfirmation},
      {"inputtext", "Input text", OpenInputText},
      {"inputnumber", "Input number", OpenInputNumber},
  };
}

}  // namespace gallery
