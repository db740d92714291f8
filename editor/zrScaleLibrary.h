// The scale library behind the editor's scale button, without any window: the default
// lines, the file "Scales.txt" (made once, then only read), the menu built from its lines,
// the search by name and the twelve note-map entries a scale gives.
//
// A line's 0-based position in the list is the identity of its scale; every line is kept,
// blank, separator and group lines included.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class TScaleMap;

namespace scales {

inline constexpr char kScaleFileName[] = "Scales.txt";

// The file is outside input: beyond these bounds it is not read (too large) or cut off
// (too many lines), so that a hostile file can never stall the editor window.
inline constexpr size_t kMaxFileBytes = 1024 * 1024;
inline constexpr size_t kMaxLines = 4096;
// A scale's name is shown and stored at most this long (bytes of UTF-8), so that what Apply
// records always fits into a saved state.
inline constexpr size_t kMaxScaleNameBytes = 255;

// The library written on first use, in menu order.
const std::vector<std::string>& DefaultScaleLines();

// Writes the default library to path when no file is there, making its folder first. An
// existing file is never touched; a failure leaves things as they were, without a message.
void EnsureScaleFile(const std::string& path);

// The file's bytes as lines of UTF-8. A UTF-8 or UTF-16 (LE or BE) byte-order mark picks the
// encoding; without one, bytes that are valid UTF-8 throughout are taken as UTF-8 (what
// current text editors write by default) and any others as Windows-1252. CR LF, LF and CR
// each end a line; a last line without an ending counts too. At most kMaxLines lines.
std::vector<std::string> DecodeScaleLines(const uint8_t* data, size_t size);

// Makes sure "Scales.txt" exists in dataFolder (which ends with a separator) and reads it;
// the default lines when it is missing, unreadable or larger than kMaxFileBytes.
std::vector<std::string> LoadScaleLines(const std::string& dataFolder);

// The line without blanks and control characters at either end.
std::string TrimScaleLine(const std::string& line);
// A scale name cut to kMaxScaleNameBytes without splitting a character.
std::string CutScaleName(const std::string& name);
// The name of a scale line: its first field by ";", cut by CutScaleName.
std::string ScaleCaption(const std::string& line);

struct ScaleMenuEntry {
  enum class Kind { Separator, Group, Scale };
  Kind kind = Kind::Scale;
  std::string caption;  // empty for a separator
  int tag = -1;         // a scale's line index; -1 for separators and groups
  std::vector<ScaleMenuEntry> children;  // only a group has any; groups never nest
};

// The top level of the scale menu. "-" is a separator, ">name" opens a group (a submenu at
// the top level), ">" alone closes it, blank lines give nothing, any other line is a scale.
std::vector<ScaleMenuEntry> BuildScaleMenu(const std::vector<std::string>& lines);

// The first line whose name equals name, case ignored, both cut by CutScaleName; -1 when
// there is none.
int IndexOfScale(const std::vector<std::string>& lines, const std::string& name);

// The distinct offsets 0..11 of a scale line's interval list (its second field by ";"), in
// ascending order. Fields that are not a whole number in that range are skipped.
std::vector<int> ScaleDegrees(const std::string& line);

// The twelve note-map entries (-1 blocked, else the target pitch class) for a scale line on
// tonic 0..11. Without Easy Mode each scale note passes as itself; with it the degrees go
// onto the white keys in order, and onto black keys too when there are more than seven.
std::array<int32_t, 12> ScaleMapEntries(const std::string& line, int tonic, bool easyMode);

// What Apply records in the note map: the entries of ScaleMapEntries, the text before the
// line's first ";" (the whole line without one) cut by CutScaleName as the scale's name, the
// tonic and Easy Mode.
void ApplyScale(TScaleMap& map, const std::string& line, int tonic, bool easyMode);

}  // namespace scales
