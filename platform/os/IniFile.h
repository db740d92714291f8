// An ini file ("[Section]" headers and "Key=Value" lines) read and written in memory.
//
// Sections and keys are found regardless of ASCII case; the first of duplicate sections or
// keys wins, as with the system's own ini functions. Saving writes back every line it did not
// change exactly as it was read (comments, blank lines, unknown sections, line endings, a
// UTF-8 byte-order mark); a changed value is rewritten in its own line, a new key goes after
// the last key of its section, a new section goes at the end.
//
// Outside bytes are bounded: a file larger than MaxFileBytes is refused, and a line longer
// than MaxLineBytes is kept as it is but never read as a section or key.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace os {

class IniFile {
 public:
  static constexpr size_t MaxFileBytes = 1024 * 1024;
  static constexpr size_t MaxLineBytes = 32 * 1024;

  enum class LoadResult {
    Loaded,   // the file was read
    Missing,  // there is no such file: the contents are empty
    Refused,  // the file exists but is too large or unreadable: the contents are empty and
              // Save refuses, so that the file is never replaced by a partial copy
  };

  // Replaces the contents with the given bytes. False (and empty contents that Save refuses)
  // when there are more than MaxFileBytes.
  bool Parse(const uint8_t* data, size_t size);
  LoadResult Load(const std::string& path);

  std::vector<uint8_t> Serialize() const;
  // Writes the contents through WriteFileAtomic; false when that fails or the contents
  // came from a refused file.
  bool Save(const std::string& path) const;

  bool SectionExists(const std::string& section) const;
  bool ValueExists(const std::string& section, const std::string& key) const;

  // The value with surrounding blanks removed and one pair of enclosing quotes (" or ')
  // taken off.
  std::optional<std::string> ReadValue(const std::string& section, const std::string& key) const;
  std::string ReadString(const std::string& section, const std::string& key, const std::string& defaultValue) const;
  // A decimal integer, or hexadecimal after "$" or "0x"; the default when the value is
  // missing, not a number or outside 32 bits.
  int32_t ReadInteger(const std::string& section, const std::string& key, int32_t defaultValue) const;

  // False, with nothing changed, when a name or the value would break the file's lines:
  // line breaks or NUL anywhere, an empty section or key, "]" in a section, "=" in a key,
  // or a key that would read as a comment or section.
  bool WriteString(const std::string& section, const std::string& key, const std::string& value);
  bool WriteInteger(const std::string& section, const std::string& key, int32_t value);
  // True when the key was there.
  bool DeleteKey(const std::string& section, const std::string& key);

 private:
  enum class Eol : uint8_t { None, Lf, CrLf, Cr };
  enum class Kind : uint8_t { Blank, Comment, Section, Key, Other };

  struct Line {
    std::string text;
    Eol eol = Eol::None;
    Kind kind = Kind::Other;
    // Section: the name; Key: the key. Value: the raw value text of a key line.
    uint32_t nameBegin = 0, nameEnd = 0, valueBegin = 0, valueEnd = 0;
  };

  static void Classify(Line& line);
  static std::string_view Name(const Line& line);
  std::optional<size_t> FindSection(const std::string& section) const;
  size_t SectionEnd(size_t header) const;
  std::optional<size_t> FindKey(const std::string& section, const std::string& key) const;
  Eol DefaultEol() const;
  void InsertLine(size_t at, std::string text);

  std::vector<Line> lines_;
  bool byteOrderMark_ = false;
  bool refused_ = false;
};

}  // namespace os
