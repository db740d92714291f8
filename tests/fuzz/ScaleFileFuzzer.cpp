// Any bytes as the scales file: reading gives at most the bounded number of lines, each
// well-formed UTF-8 without line breaks; the menu, the search by name and the note-map
// entries built from them stay in range, and the one-pass reading of an interval list
// agrees with reading it field by field.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/zrCommon.h"
#include "editor/zrScaleLibrary.h"
#include "platform/text/Utf8.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > scales::kMaxFileBytes) return 0;  // larger files are never decoded
  const std::vector<std::string> lines = scales::DecodeScaleLines(data, size);
  Check(lines.size() <= scales::kMaxLines);
  for (const auto& line : lines) {
    Check(text::SanitizeUtf8(line) == line);
    Check(line.find_first_of("\r\n") == std::string::npos);
  }

  for (const auto& entry : scales::BuildScaleMenu(lines)) {
    using Kind = scales::ScaleMenuEntry::Kind;
    Check((entry.kind == Kind::Scale) == (entry.tag != -1));
    Check(entry.tag < static_cast<int>(lines.size()));
    for (const auto& child : entry.children) {
      Check(entry.kind == Kind::Group && child.kind != Kind::Group && child.children.empty());
      Check(child.tag < static_cast<int>(lines.size()));
    }
  }

  for (size_t i = 0; i < lines.size() && i < 64; ++i) {
    const std::vector<int> degrees = scales::ScaleDegrees(lines[i]);
    for (size_t k = 1; k < degrees.size(); ++k) Check(degrees[k - 1] < degrees[k]);
    if (lines[i].size() < 256) Check(degrees == DegreesByGetField(lines[i]));
    CheckEntries(scales::ScaleMapEntries(lines[i], static_cast<int>(i % 12), false), degrees.size());
    CheckEntries(scales::ScaleMapEntries(lines[i], static_cast<int>(i % 12), true), degrees.size());
    const int found = scales::IndexOfScale(lines, scales::ScaleCaption(lines[i]));
    Check(found >= 0 && found <= static_cast<int>(i));
  }
  return 0;
}
