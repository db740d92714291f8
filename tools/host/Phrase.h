// The short phrase that `modara-host --phrase` plays: four bars at 120 beats per minute
// and 44.1 kHz, in the event-list form.
#pragma once

namespace host {

const char* PhraseScript();

}  // namespace host
