// Any bytes as a settings file: parsing never fails badly, and what we write back reads
// the same, keeps the values we did not touch and holds the values we wrote.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/os/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  os::IniFile file;
  if (!file.Parse(data, size)) return 0;
  const int32_t styleBefore = file.ReadInteger("Other", "Key", 12345);
  const bool wroteStyle = file.WriteInteger("Config", "Style", 3);
  const bool wroteOctave = file.WriteInteger("Config", "LowestOctave", -1);
  const auto saved = file.Serialize();

  os::IniFile again;
  if (!again.Parse(saved.data(), saved.size())) std::abort();
  if (again.Serialize() != saved) std::abort();  // reading and writing changes nothing
  if (wroteStyle && again.ReadInteger("Config", "Style", 0) != 3) std::abort();
  if (wroteOctave && again.ReadInteger("Config", "LowestOctave", 0) != -1) std::abort();
  if (again.ReadInteger("Other", "Key", 12345) != styleBefore) std::abort();
  return 0;
}
