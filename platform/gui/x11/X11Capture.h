// When an X11 event tells a window that holds the mouse capture that it has lost it. Pure
// functions, no X headers: the arguments are the event's own values.
#pragma once

namespace gui {

// type: the event type; mode: the crossing or focus event's mode (NotifyNormal, NotifyGrab,
// ...); state: the event's key and button mask. True for another client's grab taking the
// pointer (LeaveNotify) or the keyboard (FocusOut) from us, and for a motion that shows no
// button held: its release went somewhere else.
bool X11CaptureLostBy(int type, int mode, unsigned state);

}  // namespace gui
