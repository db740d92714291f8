// The _MOTIF_WM_HINTS property (format 32): flags, functions, decorations, input mode,
// status. Window managers read it to choose a window's frame buttons and what its window
// menu and keys may do. No X headers: tests read the property back with these values.
#pragma once

namespace gui {

constexpr int kMotifHintsLength = 5;
// Which of the fields that follow hold values.
constexpr long kMotifHintsFunctions = 1L << 0;
constexpr long kMotifHintsDecorations = 1L << 1;
// Functions: the ones listed are allowed (or, with "all", the ones listed are not).
constexpr long kMotifFunctionAll = 1L << 0;
constexpr long kMotifFunctionMove = 1L << 2;
constexpr long kMotifFunctionClose = 1L << 5;
// Decorations: the parts of the frame drawn (or, with "all", the parts left out).
constexpr long kMotifDecorationAll = 1L << 0;
constexpr long kMotifDecorationBorder = 1L << 1;
constexpr long kMotifDecorationTitle = 1L << 3;
constexpr long kMotifDecorationMenu = 1L << 4;

}  // namespace gui
