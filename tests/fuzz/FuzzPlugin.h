// What the fuzzers that drive a whole plug-in share: a data folder for the fuzzer's run and
// plug-ins made the way the entry point makes them.
#pragma once

#include <string>

#include "core/zrPlugin.h"
#include "platform/vst/VstAbi.h"

namespace fuzz_support {

// The data folder (MODARA_DATA_DIR, with a trailing separator), made at the first call and
// removed when the fuzzer exits. It lies in /dev/shm where there is one: the settings and
// preset writers sync every file they write, which on a disk would set the pace.
const std::string& DataFolder();

// A created plug-in connected to `host`, which must answer audioMasterVersion; the caller
// ends it with effClose. Aborts when the plug-in cannot be made.
TVSTPlugin* CreatePlugin(vst::HostCallback host);

// A host that answers only audioMasterVersion.
vst::VstIntPtr QuietHost(vst::AEffect* effect, int32_t opcode, int32_t index, vst::VstIntPtr value,
                         void* ptr, float opt);

void Check(bool condition);

}  // namespace fuzz_support
