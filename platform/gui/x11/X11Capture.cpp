#include "platform/gui/x11/X11Capture.h"

// Last: X11's macros (None among them).
#include <X11/X.h>

namespace gui {

bool X11CaptureLostBy(int type, int mode, unsigned state) {
  switch (type) {
    case MotionNotify: return (state & (Button1Mask | Button2Mask | Button3Mask)) == 0;
    case LeaveNotify:
    case FocusOut: return mode == NotifyGrab;
    default: return false;
  }
}

}  // namespace gui
