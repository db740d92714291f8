/*
 * Gives every fuzzer in the process one data folder, made at the first call and kept until exit,
 * and plug-ins created against it. CreatePlugin touches the folder first, so MODARA_DATA_DIR is
 * set before the plug-in is made.
 */
#include "fuzz/FuzzPlugin.h"

#include <cstdlib>
#include <memory>
#include <system_error>
#include <filesystem>

#include "support/TempDataDir.h"

namespace fuzz_support {

const std::string& DataFolder() {
  static const std::unique_ptr<testing_support::TempDataDir> folder = [] {
    std::error_code error;
    // TMPDIR is set only when it is unset, so the folder lands in /dev/shm where
    // temp_directory_path would otherwise pick a disk; the error_code overload turns a failed
    // check into false instead of an exception.
    if (std::getenv("TMPDIR") == nullptr && std::filesystem::is_directory("/dev/shm", error)) {
      setenv("TMPDIR", "/dev/shm", 1);
    }
    return std::make_unique<testing_support::TempDataDir>();
  }();
  return folder->Path();
}

TVSTPlugin* CreatePlugin(vst::HostCallback host) {
  DataFolder();
  auto* plugin = new TVSTPlugin();
  Check(plugin->Create() && plugin->ConnectHost(host));
  return plugin;
}

vst::VstIntPtr QuietHost(vst::AEffect*, int32_t opcode, int32_t, vst::VstIntPtr, void*, float) {
  // Only the version query gets an answer (2400); every other request gets 0.
  return opcode == vst::audioMasterVersion ? 2400 : 0;
}

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace fuzz_support
