// A small text form of a timeline, one event a line; '#' starts a comment:
//   <time> on    <channel> <note> <velocity>
//   <time> off   <channel> <note> [<velocity>]      (velocity 0 when left out)
//   <time> cc    <channel> <controller> <value>
//   <time> pc    <channel> <program>
//   <time> pressure <channel> <value>                (channel pressure)
//   <time> poly  <channel> <note> <value>            (polyphonic key pressure)
//   <time> bend  <channel> <amount>                  (-8192 to 8191, 0 is the centre)
//   <time> play | stop                               (the host's transport)
// Time is in samples from the start, channel 1 to 16, data 0 to 127.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/host/MidiEvents.h"

namespace host {

constexpr size_t kMaxScriptBytes = 16u << 20;

// The events in time order (lines with equal times keep their order). Nothing, with the
// line number and reason in *error, when a line cannot be read.
std::optional<std::vector<TimedEvent>> ParseEventScript(const std::string& text,
                                                        std::string* error);

// The timeline in the same form; messages the form has no word for are left out.
std::string WriteEventScript(const std::vector<TimedEvent>& events);

}  // namespace host
