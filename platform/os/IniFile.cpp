/*
 * Keeps an ini file as a list of its physical lines, each with its exact text, its line ending and
 * a kind. For section and key lines, it also stores the offsets of the name and value. Parse or
 * Load fill the list and Classify each line. FindSection and FindKey walk the list. Writes edit or
 * insert line text and classify it again, so the stored offsets always match the text. Serialize
 * joins the lines back with their own endings, so lines that were never changed come out byte for
 * byte.
 */
#include "platform/os/IniFile.h"

#include "platform/os/Os.h"

namespace os {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Only spaces and tabs count as blanks here.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

bool IsQuote(char c) { return c == '"' || c == '\''; }

// The quotes must match: "x" becomes x, but 'x" stays as it is.
std::string_view Unquote(std::string_view value) {
  if (value.size() >= 2 && IsQuote(value.front()) && value.front() == value.back())
    return value.substr(1, value.size() - 2);
  return value;
}

// Quotes a value that would otherwise not read back as written.
std::string EncodeValue(const std::string& value) {
  // ReadValue trims blanks and strips one pair of matching quotes, so such values are wrapped in
  // double quotes. For example, " a" is stored as "" a"" and "x" as ""x"". Both read back exactly
  // as written.
  bool needsQuotes = !value.empty() && (IsBlank(value.front()) || IsBlank(value.back()) ||
                                        (value.size() >= 2 && IsQuote(value.front()) && value.front() == value.back()));
  return needsQuotes ? "\"" + value + "\"" : value;
}

// The explicit length of 3 keeps the NUL in the set. A plain literal would end at it.
bool HasLineBreakOrNul(std::string_view s) { return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos; }

// Writes out only on success. The digits are gathered in 64 bits and rejected as soon as they pass
// 0xFFFFFFFF, so no step can overflow. For example, "-$10" gives -16 and "$80000000" gives
// INT32_MIN, while "4294967295" fails the decimal range check. "+" and "0x" alone fail as empty.
bool ParseInteger(std::string_view s, int32_t& out) {
  s = Trim(s);
  bool negative = false;
  if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  int base = 10;
  if (!s.empty() && s.front() == '$') {
    base = 16;
    s.remove_prefix(1);
  } else if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    base = 16;
    s.remove_prefix(2);
  }
  if (s.empty()) return false;
  int64_t value = 0;
  for (char c : s) {
    int digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else return false;
    value = value * base + digit;
    if (value > 0xFFFFFFFFLL) return false;
  }
  // Non-negative hex is read as a 32-bit pattern. Decimal and negated hex must fit int32 as
  // numbers.
  if (base == 16 && !negative) {
    // "$FFFFFFFF" is -1, as a 32-bit pattern.
    out = static_cast<int32_t>(static_cast<uint32_t>(value));
    return true;
  }
  if (negative) value = -value;
  if (value < INT32_MIN || value > INT32_MAX) return false;
  out = static_cast<int32_t>(value);
  return true;
}

}  // namespace

// All ranges are reset first so a reclassified line never keeps stale offsets. Over-long lines
// stay Other.
void IniFile::Classify(Line& line) {
  line.kind = Kind::Other;
  line.nameBegin = line.nameEnd = line.valueBegin = line.valueEnd = 0;
  const std::string& t = line.text;
  if (t.size() > MaxLineBytes) return;
  size_t first = 0;
  while (first < t.size() && IsBlank(t[first])) ++first;
  if (first == t.size()) {
    line.kind = Kind::Blank;
    return;
  }
  if (t[first] == ';' || t[first] == '#') {
    line.kind = Kind::Comment;
    return;
  }
  auto setRange = [&t](size_t begin, size_t end, uint32_t& b, uint32_t& e) {
    while (begin < end && IsBlank(t[begin])) ++begin;
    while (end > begin && IsBlank(t[end - 1])) --end;
    b = static_cast<uint32_t>(begin);
    e = static_cast<uint32_t>(end);
  };
  if (t[first] == '[') {
    // The name runs to the first ']'. Anything after it is ignored, and a header without ']' is
    // Other.
    size_t close = t.find(']', first + 1);
    if (close == std::string::npos) return;
    setRange(first + 1, close, line.nameBegin, line.nameEnd);
    line.kind = Kind::Section;
    return;
  }
  size_t equals = t.find('=', first);
  if (equals == std::string::npos) return;
  setRange(first, equals, line.nameBegin, line.nameEnd);
  // A line such as "=x" has no name and stays Other, so it is never found as a key.
  if (line.nameBegin == line.nameEnd) return;
  setRange(equals + 1, t.size(), line.valueBegin, line.valueEnd);
  line.kind = Kind::Key;
}

std::string_view IniFile::Name(const Line& line) {
  return std::string_view(line.text).substr(line.nameBegin, line.nameEnd - line.nameBegin);
}

// Resets the contents and both flags before anything else. A leading UTF-8 byte-order mark is
// remembered and left out of the first line.
bool IniFile::Parse(const uint8_t* data, size_t size) {
  lines_.clear();
  byteOrderMark_ = false;
  refused_ = false;
  if (size > MaxFileBytes || (data == nullptr && size > 0)) {
    refused_ = true;
    return false;
  }
  size_t i = 0;
  if (size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF) {
    byteOrderMark_ = true;
    i = 3;
  }
  while (i < size) {
    size_t end = i;
    while (end < size && data[end] != '\n' && data[end] != '\r') ++end;
    Line line;
    line.text.assign(reinterpret_cast<const char*>(data) + i, end - i);
    // LF, CRLF and a lone CR are each recorded, so "a\r\r\nb" gives "a" with Cr, "" with CrLf and
    // "b" with None. Bytes ending in a line break produce no empty last line.
    if (end == size) {
      line.eol = Eol::None;
      i = end;
    } else if (data[end] == '\n') {
      line.eol = Eol::Lf;
      i = end + 1;
    } else if (end + 1 < size && data[end + 1] == '\n') {
      line.eol = Eol::CrLf;
      i = end + 2;
    } else {
      line.eol = Eol::Cr;
      i = end + 1;
    }
    Classify(line);
    lines_.push_back(std::move(line));
  }
  return true;
}

IniFile::LoadResult IniFile::Load(const std::string& path) {
  // Clears the contents and flags, so every early return leaves an empty file.
  Parse(nullptr, 0);
  if (!FileExists(path)) {
    // A folder or an unreadable entry of that name is not an absent file.
    if (FolderExists(path)) {
      refused_ = true;
      return LoadResult::Refused;
    }
    return LoadResult::Missing;
  }
  auto bytes = ReadFile(path, MaxFileBytes);
  // A failed read is Refused rather than Missing, so Save will not replace the file with empty
  // contents.
  if (!bytes) {
    refused_ = true;
    return LoadResult::Refused;
  }
  Parse(bytes->data(), bytes->size());
  return LoadResult::Loaded;
}

std::vector<uint8_t> IniFile::Serialize() const {
  std::string out;
  if (byteOrderMark_) out += "\xEF\xBB\xBF";
  for (const Line& line : lines_) {
    out += line.text;
    switch (line.eol) {
      case Eol::None: break;
      case Eol::Lf: out += '\n'; break;
      case Eol::CrLf: out += "\r\n"; break;
      case Eol::Cr: out += '\r'; break;
    }
  }
  return std::vector<uint8_t>(out.begin(), out.end());
}

bool IniFile::Save(const std::string& path) const {
  // Contents from a refused file are never written, even after later writes.
  if (refused_) return false;
  std::vector<uint8_t> bytes = Serialize();
  return WriteFileAtomic(path, bytes.data(), bytes.size());
}

// Returns the first header whose trimmed name matches, ignoring ASCII case.
std::optional<size_t> IniFile::FindSection(const std::string& section) const {
  std::string_view wanted = Trim(section);
  for (size_t i = 0; i < lines_.size(); ++i)
    if (lines_[i].kind == Kind::Section && SameName(Name(lines_[i]), wanted)) return i;
  return std::nullopt;
}

// The index of the next section header, or lines_.size() for the last section.
size_t IniFile::SectionEnd(size_t header) const {
  size_t i = header + 1;
  while (i < lines_.size() && lines_[i].kind != Kind::Section) ++i;
  return i;
}

// Only the first section with this name is searched, so keys under a later duplicate header are
// never found. Key lines before the first header belong to no section.
std::optional<size_t> IniFile::FindKey(const std::string& section, const std::string& key) const {
  auto header = FindSection(section);
  if (!header) return std::nullopt;
  std::string_view wanted = Trim(key);
  for (size_t i = *header + 1, end = SectionEnd(*header); i < end; ++i)
    if (lines_[i].kind == Kind::Key && SameName(Name(lines_[i]), wanted)) return i;
  return std::nullopt;
}

bool IniFile::SectionExists(const std::string& section) const { return FindSection(section).has_value(); }

bool IniFile::ValueExists(const std::string& section, const std::string& key) const {
  return FindKey(section, key).has_value();
}

std::optional<std::string> IniFile::ReadValue(const std::string& section, const std::string& key) const {
  auto at = FindKey(section, key);
  if (!at) return std::nullopt;
  const Line& line = lines_[*at];
  // Classify already trimmed the value range, so only the quotes are left to remove.
  std::string_view raw = std::string_view(line.text).substr(line.valueBegin, line.valueEnd - line.valueBegin);
  return std::string(Unquote(raw));
}

std::string IniFile::ReadString(const std::string& section, const std::string& key, const std::string& defaultValue) const {
  return ReadValue(section, key).value_or(defaultValue);
}

int32_t IniFile::ReadInteger(const std::string& section, const std::string& key, int32_t defaultValue) const {
  auto value = ReadValue(section, key);
  int32_t result = defaultValue;
  // On failure the default is returned explicitly.
  if (value && ParseInteger(*value, result)) return result;
  return defaultValue;
}

// A new line copies the first ending found in the file. A file with no line break uses the
// platform's convention.
IniFile::Eol IniFile::DefaultEol() const {
  for (const Line& line : lines_)
    if (line.eol != Eol::None) return line.eol;
#ifdef _WIN32
  return Eol::CrLf;
#else
  return Eol::Lf;
#endif
}

void IniFile::InsertLine(size_t at, std::string text) {
  Eol eol = DefaultEol();
  // The old last line had no ending, so it gets one here. Otherwise the new text would join it on
  // the same line.
  if (at > 0 && lines_[at - 1].eol == Eol::None) lines_[at - 1].eol = eol;
  Line line;
  line.text = std::move(text);
  line.eol = eol;
  Classify(line);
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
}

bool IniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
  std::string_view s = Trim(section), k = Trim(key);
  // Breaks and NUL are checked on the untrimmed arguments, since the trimmed views leave out only
  // outer blanks.
  if (s.empty() || k.empty() || HasLineBreakOrNul(section) || HasLineBreakOrNul(key) || HasLineBreakOrNul(value) ||
      s.find(']') != std::string_view::npos || k.find('=') != std::string_view::npos || k.front() == '[' ||
      k.front() == ';' || k.front() == '#')
    return false;
  const std::string encoded = EncodeValue(value);
  // A bound that covers both "[s]" and "k=v" in case a new section is needed.
  if (s.size() + k.size() + encoded.size() + 3 > MaxLineBytes) return false;

  if (auto at = FindKey(section, key)) {
    Line& line = lines_[*at];
    // Keeps the key and its spacing up to the value. For example, "Name = old  " becomes "Name =
    // new", and "Name =" becomes "Name =new".
    std::string text = line.text.substr(0, line.valueBegin) + encoded;
    // The kept prefix counts too, so an already long line can still exceed the limit.
    if (text.size() > MaxLineBytes) return false;
    line.text = std::move(text);
    Classify(line);
    return true;
  }
  const std::string newLine = std::string(k) + "=" + encoded;
  if (auto header = FindSection(section)) {
    size_t insertAt = *header + 1;
    // The new key goes after the section's last key line, or right after the header. For example,
    // with the header at 3, keys at 4 and 5 and a blank line at 6, it goes in at 6 and the blank
    // line stays after it.
    for (size_t i = *header + 1, end = SectionEnd(*header); i < end; ++i)
      if (lines_[i].kind == Kind::Key) insertAt = i + 1;
    InsertLine(insertAt, newLine);
    return true;
  }
  // The header is inserted first, so the key lands directly under it.
  InsertLine(lines_.size(), "[" + std::string(s) + "]");
  InsertLine(lines_.size(), newLine);
  return true;
}

bool IniFile::WriteInteger(const std::string& section, const std::string& key, int32_t value) {
  // std::to_string writes plain decimal, which ReadInteger reads back.
  return WriteString(section, key, std::to_string(value));
}

bool IniFile::DeleteKey(const std::string& section, const std::string& key) {
  auto at = FindKey(section, key);
  if (!at) return false;
  // Only the first matching line is removed, along with its ending. A later duplicate key in the
  // section then becomes the one that is read.
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*at));
  return true;
}

}  // namespace os
