// Any bytes as the scales file: reading gives at most the bounded number of lines, each
// well-formed UTF-8 without line breaks, the same from the file in the data folder as from
// memory; the menu, the search by name and the note-map entries built from them stay in
// range, and the one-pass reading of an interval list agrees with reading it field by field.
// Applied to a plug-in's note map, a scale sends every note to its entry's pitch class, no
// more than an octave and a bit above, records a name of whole characters within the bound,
// and the plug-in saves and loads it back unchanged.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "common/zrCommon.h"
#include "core/state/StateContainer.h"
#include "editor/zrScaleLibrary.h"
#include "fuzz/FuzzPlugin.h"
#include "platform/text/Utf8.h"

namespace {

using fuzz_support::Check;

// The interval list read field by field with GetField: only for short lines, as it costs a
// scan per field.
std::vector<int> DegreesByGetField(const std::string& line) {
  const std::string list = GetField(line, 2, ";");
  std::array<bool, 12> seen{};
  for (int k = 1; k <= CountStr(",", list) + 1; ++k) {
    const std::string field = GetField(list, k, ",");
    size_t p = field.find_first_not_of(' ');
    if (p == std::string::npos) continue;
    const bool negative = field[p] == '-';
    if (field[p] == '+' || field[p] == '-') ++p;
    if (p == field.size() || field.find_first_not_of("0123456789", p) != std::string::npos) continue;
    std::string digits = field.substr(p);
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
    if (digits.size() > 2) continue;  // never 0..11
    const int value = std::stoi(digits) * (negative ? -1 : 1);
    if (value >= 0 && value <= 11) seen[value] = true;
  }
  std::vector<int> out;
  for (int d = 0; d < 12; ++d) {
    if (seen[d]) out.push_back(d);
  }
  return out;
}

void CheckEntries(const std::array<int32_t, 12>& entries, size_t degrees) {
  size_t used = 0;
  for (int32_t e : entries) {
    Check(e >= -1 && e <= 11);
    used += e != -1;
  }
  Check(used == degrees);
}

// The file in the data folder, read the way the editor reads it.
void CheckFileReading(const uint8_t* data, size_t size, const std::vector<std::string>& lines) {
  const std::string path = fuzz_support::DataFolder() + scales::kScaleFileName;
  std::FILE* out = std::fopen(path.c_str(), "wb");
  Check(out != nullptr && (size == 0 || std::fwrite(data, 1, size, out) == size) && std::fclose(out) == 0);
  Check(scales::LoadScaleLines(fuzz_support::DataFolder()) == lines);
}

void CheckApplied(const TScaleMap& map, const std::array<int32_t, 12>& entries) {
  for (int note = 0; note < 128; ++note) {
    const int32_t entry = entries[static_cast<size_t>(note % 12)];
    const int32_t out = map.MapNote(note);
    if (entry == -1) {
      Check(out == -1);
    } else {
      Check(out % 12 == entry && out >= note / 12 * 12 && out < note / 12 * 12 + 24);
    }
  }
}

// A scale applied to the plug-in's map comes back from its chunk as it was.
void CheckSavedAndLoaded(TVSTPlugin& plugin) {
  const TScaleMap& map = *plugin.ScaleMap;
  const std::string name = map.ScaleName;
  const int32_t tonic = map.Tonic;
  const bool easyMode = map.EasyMode;
  std::array<int32_t, 12> entries{};
  for (int i = 0; i < 12; ++i) entries[static_cast<size_t>(i)] = map.GetScaleMap(i);

  std::vector<uint8_t> chunk;
  Check(plugin.SaveToChunk(chunk, nullptr));
  const state::ContainerView view = state::ParseContainer(chunk.data(), chunk.size());
  Check(view.Ok() && plugin.LoadFromChunk(view.payload, view.payloadSize, false, nullptr));
  Check(map.ScaleName == name && map.Tonic == tonic && map.EasyMode == easyMode);
  for (int i = 0; i < 12; ++i) Check(map.GetScaleMap(i) == entries[static_cast<size_t>(i)]);
  Check(plugin.Messages.Empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > scales::kMaxFileBytes) return 0;  // larger files are never decoded
  const std::vector<std::string> lines = scales::DecodeScaleLines(data, size);
  Check(lines.size() <= scales::kMaxLines);
  for (const auto& line : lines) {
    Check(text::SanitizeUtf8(line) == line);
    Check(line.find_first_of("\r\n") == std::string::npos);
  }
  CheckFileReading(data, size, lines);

  for (const auto& entry : scales::BuildScaleMenu(lines)) {
    using Kind = scales::ScaleMenuEntry::Kind;
    Check((entry.kind == Kind::Scale) == (entry.tag != -1));
    Check(entry.tag < static_cast<int>(lines.size()));
    for (const auto& child : entry.children) {
      Check(entry.kind == Kind::Group && child.kind != Kind::Group && child.children.empty());
      Check(child.tag < static_cast<int>(lines.size()));
    }
  }

  static TVSTPlugin* const plugin = fuzz_support::CreatePlugin(&fuzz_support::QuietHost);
  for (size_t i = 0; i < lines.size() && i < 64; ++i) {
    const std::vector<int> degrees = scales::ScaleDegrees(lines[i]);
    for (size_t k = 1; k < degrees.size(); ++k) Check(degrees[k - 1] < degrees[k]);
    if (lines[i].size() < 256) Check(degrees == DegreesByGetField(lines[i]));
    for (const bool easyMode : {false, true}) {
      const int tonic = static_cast<int>(i % 12);
      const std::array<int32_t, 12> entries = scales::ScaleMapEntries(lines[i], tonic, easyMode);
      CheckEntries(entries, degrees.size());
      scales::ApplyScale(*plugin->ScaleMap, lines[i], tonic, easyMode);
      const std::string& name = plugin->ScaleMap->ScaleName;
      Check(name.size() <= scales::kMaxScaleNameBytes && text::SanitizeUtf8(name) == name);
      CheckApplied(*plugin->ScaleMap, entries);
      if (i < 8) CheckSavedAndLoaded(*plugin);
    }
    const int found = scales::IndexOfScale(lines, scales::ScaleCaption(lines[i]));
    Check(found >= 0 && found <= static_cast<int>(i));
  }
  return 0;
}
