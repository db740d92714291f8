/*
 * Turns the scale text file into lines, a menu tree and note-map entries. LoadScaleLines writes
 * the default library when the file is missing, reads the file within a size bound and decodes it
 * by byte-order mark or UTF-8 validity. BuildScaleMenu and IndexOfScale work on those lines by
 * position. ApplyScale turns one line and a tonic into twelve map entries through ScaleDegrees and
 * ScaleMapEntries. Interval fields are parsed in one pass with a strict integer rule, so a
 * malformed field is skipped without rejecting the line.
 */
#include "editor/zrScaleLibrary.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "common/zrCommon.h"
#include "core/state/TextCodec.h"
#include "core/zrScaleMap.h"
#include "platform/os/Os.h"
#include "platform/text/Utf8.h"

namespace scales {
namespace {

// Every byte up to and including the space counts as blank, so tabs and stray control bytes are
// trimmed too.
bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= 0x20; }

bool SameTextIgnoringCase(const std::string& a, const std::string& b) {
  // Case folding keeps byte lengths, so equal lengths and nothing left after removing b
  // from a means the two are the same text.
  return a.size() == b.size() && (a.empty() || ReplaceAll(a, b, "", true).empty());
}

std::string DecodeText(const uint8_t* data, size_t size) {
  const auto starts = [&](std::string_view bom) {
    return size >= bom.size() && std::string_view(reinterpret_cast<const char*>(data), bom.size()) == bom;
  };
  if (starts("\xEF\xBB\xBF")) {
    return text::SanitizeUtf8(std::string_view(reinterpret_cast<const char*>(data) + 3, size - 3));
  }
  const bool littleEndian = starts("\xFF\xFE");
  if (littleEndian || starts("\xFE\xFF")) {
    std::u16string units;
    units.reserve((size - 2) / 2);
    // For example, 7 bytes after the 2-byte mark: pairs at 2 and 4 are read, and byte 6 is dropped
    // because 7 < 7 fails.
    for (size_t i = 2; i + 1 < size; i += 2) {  // an odd last byte is dropped
      const auto lo = littleEndian ? data[i] : data[i + 1];
      const auto hi = littleEndian ? data[i + 1] : data[i];
      // Each unit is built low byte first whatever the order; surrogate pairs are left to
      // Utf16ToUtf8.
      units.push_back(static_cast<char16_t>(lo | (hi << 8)));
    }
    return text::Utf16ToUtf8(units);
  }
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  return text::IsValidUtf8(bytes) ? std::string(bytes) : state::Windows1252ToUtf8(bytes);
}

// The fields of an interval list as GetField(list, k, ",") gives them for k = 1, 2, ...,
// in one pass: a long list must not cost a scan per field.
std::vector<std::string> IntervalFields(const std::string& list) {
  std::vector<std::string> fields;
  bool inQuotes = false;
  size_t start = 0;
  // The loop runs one step past the end so that the last field is emitted.
  for (size_t p = 0; p <= list.size(); ++p) {
    const bool end = p == list.size();
    // A comma between quotes does not split the field.
    if (!end && list[p] == '"') inQuotes = !inQuotes;
    if (inQuotes || (!end && list[p] != ',')) continue;
    std::string field = list.substr(start, p - start);
    // At most one quote is stripped from each end.
    if (!field.empty() && field.front() == '"') field.erase(0, 1);
    if (!field.empty() && field.back() == '"') field.pop_back();
    fields.push_back(std::move(field));
    start = p + 1;
    // For example, "0,2," gives "0" and "2"; "0,,2" gives "0", "" and "2"; an empty list gives one
    // empty field, which ParseInteger rejects.
    if (end || start == list.size()) break;  // a closing "," opens no further field
  }
  return fields;
}

// Leading spaces, an optional sign, then digits and nothing else.
std::optional<int> ParseInteger(const std::string& field) {
  // An empty or all-space field is no number; a trailing space also fails, at the digit check.
  size_t p = field.find_first_not_of(' ');
  if (p == std::string::npos) return std::nullopt;
  bool negative = false;
  if (field[p] == '+' || field[p] == '-') negative = field[p++] == '-';
  if (p == field.size()) return std::nullopt;
  long long value = 0;
  for (; p < field.size(); ++p) {
    if (field[p] < '0' || field[p] > '9') return std::nullopt;
    value = value * 10 + (field[p] - '0');
    // Checking after each digit rejects large values before long long could overflow.
    if (value > INT32_MAX) return std::nullopt;
  }
  return static_cast<int>(negative ? -value : value);
}

}  // namespace

const std::vector<std::string>& DefaultScaleLines() {
  // Built once, on the first call.
  static const std::vector<std::string> lines = {
      "Major;0,2,4,5,7,9,11",
      "Minor;0,2,3,5,7,8,10",
      "Harmonic Minor;0,2,3,5,7,8,11",
      "Melodic Minor;0,2,3,5,7,9,11",
      "Major Pentatonic;0,2,4,7,9",
      "Minor Pentatonic;0,3,5,7,10",
      "Blues;0,3,5,6,7,10",
      "-",
      "Dorian;0,2,3,5,7,9,10",
      "Locrian;0,1,3,5,6,8,10",
      "Lydian;0,2,4,6,7,9,11",
      "Mixolydian;0,2,4,5,7,9,10",
      "Phrygian;0,1,3,5,7,8,10",
      "-",
      "Augmented;0,3,4,7,8,11",
      "Balinese;0,1,3,7,8",
      "Bebop Major;0,2,4,5,7,8,9,11",
      "Bebop Minor;0,2,3,4,5,7,9,10",
      "Diminished;0,2,3,5,6,8,9,11",
      "Egyptian;0,2,5,7,10",
      "Hungarian Major;0,3,4,6,7,9,10",
      "Hungarian Minor;0,2,3,6,7,8,11",
      "Persian;0,1,4,5,6,8,11",
      "Whole Tone;0,2,4,6,8,10",
  };
  return lines;
}

void EnsureScaleFile(const std::string& path) {
  if (FileExistsSafe(path)) return;
  // Scans back to the last separator; a path with none gives 0, and folder creation is skipped.
  size_t folderEnd = path.size();
  while (folderEnd > 0 && !os::IsPathSeparator(path[folderEnd - 1])) --folderEnd;
  // If the folder cannot be made, nothing is written.
  if (folderEnd > 0 && !os::CreateFolders(path.substr(0, folderEnd))) return;
  std::string content;
  for (const auto& line : DefaultScaleLines()) content += line + "\r\n";
  os::WriteFileAtomic(path, content.data(), content.size());
}

std::vector<std::string> DecodeScaleLines(const uint8_t* data, size_t size) {
  const std::string text = DecodeText(data, size);
  std::vector<std::string> lines;
  size_t start = 0;
  // Text past kMaxLines lines is ignored.
  while (start < text.size() && lines.size() < kMaxLines) {
    const size_t end = std::min(text.find_first_of("\r\n", start), text.size());
    lines.push_back(text.substr(start, end - start));
    start = end;
    // CR LF is consumed as one ending, a lone CR or LF as one. For example, "a\r\n\nb" gives "a",
    // "" and "b"; a final ending adds no empty line.
    if (start < text.size()) start += text.compare(start, 2, "\r\n") == 0 ? 2 : 1;
  }
  return lines;
}

std::vector<std::string> LoadScaleLines(const std::string& dataFolder) {
  const std::string path = dataFolder + kScaleFileName;
  EnsureScaleFile(path);
  // Checked again because EnsureScaleFile fails silently.
  if (!FileExistsSafe(path)) return DefaultScaleLines();
  const auto bytes = os::ReadFile(path, kMaxFileBytes);
  if (!bytes) return DefaultScaleLines();
  return DecodeScaleLines(bytes->data(), bytes->size());
}

std::string TrimScaleLine(const std::string& line) {
  size_t first = 0;
  size_t last = line.size();
  while (first < last && IsBlankOrControl(line[first])) ++first;
  while (last > first && IsBlankOrControl(line[last - 1])) --last;
  return line.substr(first, last - first);
}

std::string CutScaleName(const std::string& name) {
  return std::string(text::Utf8PrefixBytes(name, kMaxScaleNameBytes));
}

std::string ScaleCaption(const std::string& line) { return CutScaleName(GetField(line, 1, ";")); }

std::vector<ScaleMenuEntry> BuildScaleMenu(const std::vector<std::string>& lines) {
  using Kind = ScaleMenuEntry::Kind;
  std::vector<ScaleMenuEntry> menu;
  // SIZE_MAX marks that no group is open.
  const size_t noGroup = SIZE_MAX;
  size_t group = noGroup;  // index in menu of the open group
  const auto add = [&](ScaleMenuEntry entry) {
    (group == noGroup ? menu : menu[group].children).push_back(std::move(entry));
  };
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string t = TrimScaleLine(lines[i]);
    if (t.empty()) continue;
    if (t == "-") {
      add({Kind::Separator, "", -1, {}});
    } else if (LeftStr(t, 1) == ">") {
      // Any open group closes before a new one opens, which keeps groups one level deep.
      group = noGroup;
      if (t == ">") continue;
      menu.push_back({Kind::Group, CopyFrom(t, 2), -1, {}});
      group = menu.size() - 1;
    } else {
      // The tag is the index into the untrimmed list, so ["Major;…", "-", "Minor;…"] gives tags 0
      // and 2.
      add({Kind::Scale, ScaleCaption(t), static_cast<int>(i), {}});
    }
  }
  return menu;
}

int IndexOfScale(const std::vector<std::string>& lines, const std::string& name) {
  // The wanted name is cut the same way as the captions, so an overlong stored name still matches.
  const std::string wanted = CutScaleName(name);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (SameTextIgnoringCase(ScaleCaption(lines[i]), wanted)) return static_cast<int>(i);
  }
  return -1;
}

std::vector<int> ScaleDegrees(const std::string& line) {
  std::array<bool, 12> present{};
  size_t count = 0;
  for (const auto& field : IntervalFields(GetField(line, 2, ";"))) {
    const auto value = ParseInteger(field);
    // Duplicates, values outside 0..11 and non-integers are skipped: "0,2,2,13,x,4" gives 0, 2 and
    // 4.
    if (!value || *value < 0 || *value > 11 || present[*value]) continue;
    present[*value] = true;
    // With all twelve classes present, no later field can add anything.
    if (++count == 12) break;
  }
  std::vector<int> degrees;
  for (int d = 0; d < 12; ++d) {
    if (present[d]) degrees.push_back(d);
  }
  return degrees;
}

std::array<int32_t, 12> ScaleMapEntries(const std::string& line, int tonic, bool easyMode) {
  std::array<int32_t, 12> entries;
  entries.fill(-1);
  const std::vector<int> degrees = ScaleDegrees(line);
  // Folds any tonic into 0..11: -1 gives 11, and 14 gives 2.
  const int t = ((tonic % 12) + 12) % 12;
  const int c = static_cast<int>(degrees.size());
  int slot = 0;
  for (int d : degrees) {
    const int target = (d + t) % 12;
    if (!easyMode) {
      // Each scale pitch class maps to itself; all others stay -1 (blocked).
      entries[target] = target;
      continue;
    }
    // In Easy Mode the degrees fill key slots from 0 upward, in ascending order.
    entries[slot] = target;
    // White keys first; a black key is taken only when the scale has enough degrees.
    const int r = slot % 12;
    const bool nextIsWhite = r == 1 || r == 3 || r == 4 || r == 6 || r == 8 || r == 10;
    const bool takeBlack = (slot == 0 && c >= 8) || (slot == 2 && c >= 9) || (slot == 5 && c >= 10) ||
                           (slot == 7 && c >= 11) || (slot == 9 && c == 12);
    // For a major scale (7 degrees) the slots are 0, 2, 4, 5, 7, 9, 11, the white keys. With 8
    // degrees, slot 0 steps to 1, so the slots are 0, 1, 2, 4, 5, 7, 9, 11.
    slot += nextIsWhite || takeBlack ? 1 : 2;
  }
  return entries;
}

void ApplyScale(TScaleMap& map, const std::string& line, int tonic, bool easyMode) {
  const auto entries = ScaleMapEntries(line, tonic, easyMode);
  map.Clear();
  for (int pc = 0; pc < TScaleMap::kEntries; ++pc) map.SetScaleMap(pc, entries[static_cast<size_t>(pc)]);
  // The name is taken from the raw line, untrimmed; without ";" find gives npos and the whole line
  // is used.
  map.ScaleName = CutScaleName(line.substr(0, line.find(';')));
  // The tonic is stored as given; only the entries use the folded value.
  map.Tonic = tonic;
  map.EasyMode = easyMode;
}

}  // namespace scales
