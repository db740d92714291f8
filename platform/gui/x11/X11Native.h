// What the X11 back end keeps per display connection and per window. Only files of this
// folder include it.
#pragma once

// The toolkit's headers come first: X11 defines macros (None, Success, ...) that would
// break their names. Include this header after every other header of the toolkit.
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/Backend.h"
#include "platform/gui/x11/X11Keys.h"
#include "platform/gui/x11/X11Pixels.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace gui {

struct X11Window;

struct X11Atoms {
  Atom wmProtocols, wmDeleteWindow, clipboard, utf8String, targets, text, netWmName,
      netWmWindowType, netWmTypeDialog, netWmTypePopupMenu, transfer, motifWmHints;
};


struct X11Connection {
  Display* display = nullptr;
  int screen = 0;
  Window root = 0;
  Visual* visual = nullptr;
  int depth = 0;
  Colormap colormap = 0;
  X11Atoms atoms{};
  PixelPacker packer{0xFF0000, 0xFF00, 0xFF, 24};
  std::vector<X11Window*> windows;
  Time lastTime = CurrentTime;  // of the last real input event, for the selection
  DoubleClickDetector clicks;
  int errors = 0;               // X errors reported for this connection
  bool closing = false;         // no windows left; closed when the pump has finished
};

struct X11Window : NativeWindow {
  std::shared_ptr<X11Connection> conn;
  Window xid = 0;
  GC gc = nullptr;
  WindowKind kind = WindowKind::Child;
  WindowEvents* events = nullptr;
  Rect bounds;
  bool visible = false;
  bool grabbed = false;     // an active pointer grab of ours
  bool captured = false;    // the toolkit holds the mouse capture here (grabbed or not)
  unsigned shownOrder = 0;  // later shows are on top
  // A dialog takes the keyboard when it is shown (once it is mapped, under a window
  // manager) and gives it back to the window that had it.
  bool focusOnMap = false;
  Window focusBefore = 0;
  Rect exposed;             // merged until the end of the pump
  std::vector<std::uint32_t> scratch;
};

}  // namespace gui
