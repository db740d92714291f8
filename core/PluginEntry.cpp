// The plug-in's entry point: one module per call; null when creation fails or the host
// does not answer audioMasterVersion.
#include <memory>

#include "core/zrPlugin.h"

#if defined(_WIN32)
#define MODARA_EXPORT extern "C"  // exported by the .def file, undecorated
#else
#define MODARA_EXPORT extern "C" __attribute__((visibility("default")))
#endif

MODARA_EXPORT vst::AEffect* VSTPluginMain(vst::HostCallback host) {
  try {
    auto module = std::make_unique<TVSTPlugin>(PluginEditorLibrary());
    if (!module->Create()) return nullptr;
    if (!module->ConnectHost(host)) return nullptr;
    return module.release()->Effect();  // the host ends it with effClose
  } catch (...) {
    return nullptr;
  }
}

#if !defined(_WIN32)
// The older entry name; on Windows the .def file exports it as an alias.
MODARA_EXPORT vst::AEffect* main_entry(vst::HostCallback host) __asm__("main");
MODARA_EXPORT vst::AEffect* main_entry(vst::HostCallback host) { return VSTPluginMain(host); }
#endif
