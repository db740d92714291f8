// Any bytes as the settings file, read in memory and by a real plug-in.
// - In memory: parsing never fails badly, and what we write back reads the same, keeps the
//   values we did not touch and holds the values we wrote.
// - As Settings.ini in the data folder: a plug-in created there takes the skin and the
//   lowest octave the file gives, within their ranges (0..4, -2..0); when the user changes
//   one and then the other, each change writes the file as it then is with just that value
//   changed, it posts no message, and it reads the new values back.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/zrCommon.h"
#include "core/zrMidiCommon.h"
#include "fuzz/FuzzPlugin.h"
#include "platform/os/IniFile.h"
#include "platform/os/Os.h"

namespace {

using fuzz_support::Check;

void InMemory(const uint8_t* data, size_t size) {
  os::IniFile file;
  if (!file.Parse(data, size)) return;
  const int32_t styleBefore = file.ReadInteger("Other", "Key", 12345);
  const bool wroteStyle = file.WriteInteger("Config", "Style", 3);
  const bool wroteOctave = file.WriteInteger("Config", "LowestOctave", -1);
  const auto saved = file.Serialize();

  os::IniFile again;
  Check(again.Parse(saved.data(), saved.size()));
  Check(again.Serialize() == saved);  // reading and writing changes nothing
  Check(!wroteStyle || again.ReadInteger("Config", "Style", 0) == 3);
  Check(!wroteOctave || again.ReadInteger("Config", "LowestOctave", 0) == -1);
  Check(again.ReadInteger("Other", "Key", 12345) == styleBefore);
}

void ThroughPlugin(const uint8_t* data, size_t size) {
  const std::string path = fuzz_support::DataFolder() + "Settings.ini";
  std::FILE* out = std::fopen(path.c_str(), "wb");
  Check(out != nullptr && (size == 0 || std::fwrite(data, 1, size, out) == size) && std::fclose(out) == 0);

  os::IniFile expected;
  Check(expected.Parse(data, size));  // inputs stay far below the size limit
  const int32_t skin = LimitInt(expected.ReadInteger("Config", "Style", 0), 0, 4);
  const int32_t octave = LimitInt(expected.ReadInteger("Config", "LowestOctave", -2), -2, 0);

  TVSTPlugin* plugin = fuzz_support::CreatePlugin(&fuzz_support::QuietHost);
  Check(plugin->Skin() == skin && plugin->LowestOctave() == octave && LowestOctaveOffset() == octave);

  const int32_t newSkin = (skin + 1) % 5;
  const int32_t newOctave = octave == 0 ? -1 : octave + 1;
  // Each change writes its own key over the file as it is then.
  plugin->SetSkin(newSkin);
  Check(expected.WriteInteger("Config", "Style", newSkin));
  const auto afterSkin = os::ReadFile(path, os::IniFile::MaxFileBytes);
  Check(afterSkin && *afterSkin == expected.Serialize());
  Check(expected.Parse(afterSkin->data(), afterSkin->size()));
  plugin->SetLowestOctave(newOctave);
  Check(expected.WriteInteger("Config", "LowestOctave", newOctave));
  Check(plugin->Messages.Empty());
  const auto written = os::ReadFile(path, os::IniFile::MaxFileBytes);
  Check(written && *written == expected.Serialize());

  plugin->LoadSettings();
  Check(plugin->Skin() == newSkin && plugin->LowestOctave() == newOctave && LowestOctaveOffset() == newOctave);
  plugin->Effect()->dispatcher(plugin->Effect(), vst::effClose, 0, 0, nullptr, 0.0f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  InMemory(data, size);
  ThroughPlugin(data, size);
  return 0;
}
