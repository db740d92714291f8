#include "platform/gui/Style.h"

#include <atomic>

namespace gui {

namespace {

// The few colours a skin is designed from; the full tables are derived from them.
// Contrast (WCAG ratios): selection text on the selection at least 4.5:1; the focus ring and
// the buttons' edge at least 3:1 against the dialog background (the focus ring also against
// button faces and edits).
struct SkinBase {
  const char* name;
  const char* caption;
  Color window, panel, group, hint, border;
  Color button, buttonHot, buttonPressed, edit;
  Color text, textPressed, textDisabled;
  Color selection, selectionText, accent, menu;
  Color focus, buttonEdge;
};

// Accents follow the keyboard's pressed and pinned colours of each skin.
const SkinBase kSkins[kStyleCount] = {
    {"Carbon", "Carbon",
     Hex(0x1E1E1E), Hex(0x2A2A2A), Hex(0x363636), Hex(0x4A4A4A), Hex(0x3A3A3A),  // window .. border
     Hex(0x3A3A3A), Hex(0x474747), Hex(0x618D23), Hex(0x1A1A1A),                 // buttons, edit
     Hex(0xECECEC), Hex(0xFFFFFF), Hex(0x7A7A7A),                                // text
     Hex(0x2C708E), Hex(0xFFFFFF), Hex(0x618D23), Hex(0x2A2A2A),                 // selection .. menu
     Hex(0x4596BE), Hex(0x767676)},                                              // focus, button edge
    // Dark is a blue slate beside Carbon's neutral greys, so the two differ at first sight.
    {"Amakrits", "Dark",
     Hex(0x1A1F2B), Hex(0x212A3E), Hex(0x2E3A52), Hex(0x4B566E), Hex(0x3F4A62),
     Hex(0x313B52), Hex(0x3E4962), Hex(0x369E8E), Hex(0x161B26),
     Hex(0xECECEC), Hex(0xFFFFFF), Hex(0x7A8296),
     Hex(0x1E7467), Hex(0xFFFFFF), Hex(0x40BCAA), Hex(0x212A3E),
     Hex(0x369E8E), Hex(0x7C869C)},
    {"Light", "Light",
     Hex(0xF3F3F3), Hex(0xFFFFFF), Hex(0xE9E9E9), Hex(0xD4D4D4), Hex(0x828282),
     Hex(0xE8E8E8), Hex(0xDDEBF7), Hex(0xC9DFEF), Hex(0xFFFFFF),
     Hex(0x333333), Hex(0x1A1A1A), Hex(0xA0A0A0),
     Hex(0xA2C7E4), Hex(0x1A1A1A), Hex(0xC9DFEF), Hex(0xFAFAFA),
     Hex(0x2F78C0), Hex(0x828282)},
    {"Luna", "Luna",
     Hex(0xD8E4F8), Hex(0xE4ECFA), Hex(0xC3D5F2), Hex(0x7F9DB9), Hex(0x828282),
     Hex(0xF6F4EC), Hex(0xFFE9A8), Hex(0xFAD56E), Hex(0xFFFFFF),
     Hex(0x333333), Hex(0x1A1A1A), Hex(0x9AA6B8),
     Hex(0xF8C12A), Hex(0x1A1A1A), Hex(0xFAD56E), Hex(0xF8F9FC),
     Hex(0x316AC5), Hex(0x828282)},
    {"Smokey Quartz Kamri", "Smokey",
     Hex(0xDCD6D1), Hex(0xF2EAE3), Hex(0xE2DBD5), Hex(0xA99F97), Hex(0x828282),
     Hex(0xEAE5E1), Hex(0xF8D5C5), Hex(0xF4A786), Hex(0xFFFFFF),
     Hex(0x333333), Hex(0x1A1A1A), Hex(0xA59D97),
     Hex(0xF28A60), Hex(0x1A1A1A), Hex(0xF4A786), Hex(0xF7F5F3),
     Hex(0xB5532C), Hex(0x828282)},
};

// The plain look: no custom style, colours of a stock desktop (white text on the accent
// blue for selections; the button edge is the system's own, lighter than the skins').
const SkinBase kPlain = {"", "",
                         Hex(0xF0F0F0), Hex(0xF0F0F0), Hex(0xF0F0F0), Hex(0xA0A0A0), Hex(0xADADAD),
                         Hex(0xE1E1E1), Hex(0xE5F1FB), Hex(0xCCE4F7), Hex(0xFFFFFF),
                         Hex(0x000000), Hex(0x000000), Hex(0x6D6D6D),
                         Hex(0x0078D4), Hex(0xFFFFFF), Hex(0x0078D7), Hex(0xF2F2F2),
                         Hex(0x0078D4), Hex(0xADADAD)};

std::atomic<int> g_active{kNoStyle};

const SkinBase& Active() {
  const int i = g_active.load(std::memory_order_relaxed);
  return (i >= 0 && i < kStyleCount) ? kSkins[i] : kPlain;
}

Color Between(Color a, Color b) {
  return Rgb((RedOf(a) + RedOf(b)) / 2, (GreenOf(a) + GreenOf(b)) / 2, (BlueOf(a) + BlueOf(b)) / 2);
}

}  // namespace

void SetActiveStyle(int index) {
  g_active.store((index >= 0 && index < kStyleCount) ? index : kNoStyle, std::memory_order_relaxed);
}

int ActiveStyleIndex() { return g_active.load(std::memory_order_relaxed); }

bool IsCustomStyleActive() { return ActiveStyleIndex() != kNoStyle; }

std::string ActiveStyleName() { return Active().name; }

std::string StyleName(int index) {
  return (index >= 0 && index < kStyleCount) ? kSkins[index].name : "";
}

std::string StyleCaption(int index) {
  return (index >= 0 && index < kStyleCount) ? kSkins[index].caption : "";
}

Color GetStyleColor(StyleColorId id) {
  const SkinBase& s = Active();
  switch (id) {
    case scBorder: case scGrid: case scSplitter: return s.border;
    case scButtonDisabled: return Between(s.button, s.panel);
    case scButtonFocused: case scButtonHot: return s.buttonHot;
    case scButtonNormal: return s.button;
    case scButtonPressed: return s.buttonPressed;
    case scCategoryButtons: case scCategoryButtonsGradientBase: return s.panel;
    case scCategoryButtonsGradientEnd: case scCategoryPanelGroup: return s.group;
    case scComboBox: case scEdit: case scListBox: case scListView: case scTreeView: return s.edit;
    case scComboBoxDisabled: case scEditDisabled: case scListBoxDisabled: return Between(s.edit, s.panel);
    case scGenericBackground: case scGenericGradientBase: case scWindow: return s.window;
    case scGenericGradientEnd: return s.panel;
    case scHintGradientBase: case scHintGradientEnd: return s.hint;
    case scPanel: case scPanelDisabled: case scToolBarGradientBase: return s.panel;
    case scToolBarGradientEnd: return s.group;
    default: return s.panel;
  }
}

Color GetStyleFontColor(StyleFontId id) {
  const SkinBase& s = Active();
  switch (id) {
    case sfButtonTextPressed: return s.textPressed;
    case sfButtonTextDisabled: case sfEditBoxTextDisabled: case sfMenuItemTextDisabled:
    case sfWindowTextDisabled: return s.textDisabled;
    case sfListItemTextSelected: case sfMenuItemTextHot: return s.selectionText;
    default: return s.text;
  }
}

Color GetStyleExtraColor(StyleExtraId id) {
  const SkinBase& s = Active();
  switch (id) {
    case sxSelection: return s.selection;
    case sxSelectionText: return s.selectionText;
    case sxMenuBackground: return s.menu;
    case sxMenuSeparator: return s.hint;
    case sxFocus: return s.focus;
    case sxCheckMark: return s.text;
    case sxDialogBackground: return s.panel;
    case sxAccent: return s.accent;
    case sxButtonEdge: return s.buttonEdge;
    default: return s.panel;
  }
}

}  // namespace gui
