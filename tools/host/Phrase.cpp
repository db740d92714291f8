/*
 * Returns the phrase as event-script text on channel 1, in four bars of 88200 samples each. The
 * chord of bar 3 is still sounding at the stop line, and its note-offs come only with the play
 * line at 242550, testing how a plug-in handles a transport stop.
 */
#include "tools/host/Phrase.h"

namespace host {

const char* PhraseScript() {
  // One beat is 22050 samples.
  return R"(# bar 1: a rising line with one sharp (F#)
0      cc 1 7 100
0      on 1 60 96
11025  off 1 60
11025  on 1 62 90
22050  off 1 62
22050  on 1 64 92
33075  off 1 64
33075  on 1 66 88
44100  off 1 66
44100  on 1 67 100
66150  off 1 67
66150  on 1 69 84
88200  off 1 69
# bar 2: C# and D# between naturals, then a bend over a held E
88200  on 1 61 90
99225  off 1 61
99225  on 1 62 90
110250 off 1 62
110250 on 1 63 90
121275 off 1 63
121275 on 1 64 96
121275 bend 1 2048
132300 bend 1 4096
143325 bend 1 0
154350 off 1 64
154350 on 1 72 100
176400 off 1 72
# bar 3: a chord (with A#) still held when the transport stops
176400 on 1 60 80
176400 on 1 64 80
176400 on 1 67 80
176400 on 1 70 80
220500 stop
# bar 4: playing again; the chord's own releases come late
242550 play
242550 off 1 60
242550 off 1 64
242550 off 1 67
242550 off 1 70
264600 on 1 60 100
286650 off 1 60
)";
}

}  // namespace host
