// The skins: colour tables selected process-wide. Index 0..4, or none for the plain look.
#pragma once

#include <string>

#include "platform/gui/Colors.h"

namespace gui {

// Style colours by the identifiers the designs use, in their own order.
enum StyleColorId {
  scBorder = 0,
  scButtonDisabled,
  scButtonFocused,
  scButtonHot,
  scButtonNormal,
  scButtonPressed,
  scCategoryButtons,
  scCategoryButtonsGradientBase,
  scCategoryButtonsGradientEnd,
  scCategoryPanelGroup,  // 9
  scComboBox,
  scComboBoxDisabled,
  scEdit,
  scEditDisabled,
  scGrid,
  scGenericBackground,  // 15
  scGenericGradientBase,
  scGenericGradientEnd,
  scHintGradientBase,  // 18
  scHintGradientEnd,
  scListBox,
  scListBoxDisabled,
  scListView,
  scPanel,  // 23
  scPanelDisabled,
  scSplitter,
  scToolBarGradientBase,
  scToolBarGradientEnd,
  scTreeView,
  scWindow,
  scStyleColorCount
};

// Text colours of a style.
enum StyleFontId {
  sfButtonTextNormal,
  sfButtonTextPressed,
  sfButtonTextHot,
  sfButtonTextDisabled,
  sfEditBoxTextNormal,
  sfEditBoxTextDisabled,
  sfListItemTextNormal,
  sfListItemTextSelected,
  sfMenuItemTextNormal,
  sfMenuItemTextHot,
  sfMenuItemTextDisabled,
  sfPanelTextNormal,
  sfWindowTextNormal,
  sfWindowTextDisabled,
  sfCaptionTextNormal,
  sfStyleFontCount
};

// Colours a control needs beyond the named ones.
enum StyleExtraId {
  sxSelection,      // selected list rows, edit selection, hot menu items
  sxSelectionText,
  sxMenuBackground,
  sxMenuSeparator,
  sxFocus,          // focus frame and default-button frame
  sxCheckMark,
  sxDialogBackground,
  sxAccent,
  sxButtonEdge,     // the edge of push and speed buttons
  sxStyleExtraCount
};

constexpr int kStyleCount = 5;
constexpr int kNoStyle = -1;

// Index 0..4 selects a skin; anything else selects the plain look.
void SetActiveStyle(int index);
int ActiveStyleIndex();
bool IsCustomStyleActive();
// "Carbon", "Amakrits", "Light", "Luna", "Smokey Quartz Kamri"; "" for the plain look.
std::string ActiveStyleName();
std::string StyleName(int index);
// What a menu shows for the style: "Carbon", "Dark", "Light", "Luna", "Smokey".
std::string StyleCaption(int index);

// Colours of the active style (of the plain look when none is active).
Color GetStyleColor(StyleColorId id);
Color GetStyleFontColor(StyleFontId id);
Color GetStyleExtraColor(StyleExtraId id);

}  // namespace gui
