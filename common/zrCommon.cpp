/*
 * Implements the shared string, number, file and date helpers on a few byte-level UTF-8
 * primitives. The character-boundary functions keep every cut on a character start. FoldCase
 * lowers case without changing any character's byte length, so offsets found in folded text also
 * hold in the original. Dates pass between calendar dates and day counts through an integer
 * calendar shifted by kUnixEpochDay. File listing gathers names through the os layer and always
 * ends with SortNames, which orders by the user's locale keys or, lacking them, by PlainOrderKey.
 */
#include "common/zrCommon.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

#include "platform/os/Os.h"

namespace {

// True only for a byte of the form 10xxxxxx inside the string; an offset at or past the end is
// never a continuation, which is what stops CharStartUp there.
bool IsContinuation(const std::string& s, size_t i) {
  return i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80;
}

// The nearest character start at or before / at or after byte offset i (offsets at or past
// the end stay as they are).
size_t CharStartDown(const std::string& s, size_t i) {
  while (i > 0 && IsContinuation(s, i)) --i;
  return i;
}
size_t CharStartUp(const std::string& s, size_t i) {
  while (IsContinuation(s, i)) ++i;
  return i;
}

// Steps past the character that starts at i; in "é!" NextChar(s, 0) is 2, the offset of "!".
size_t NextChar(const std::string& s, size_t i) { return CharStartUp(s, i + 1); }

// Clamps a 1-based byte position (possibly out of range) to a 0-based offset in 0..size.
size_t ClampOffset(const std::string& s, long long zeroBased) {
  // A position of 1 or less gives offset 0, and one past the end gives size, so callers never hand
  // substr an offset beyond the text.
  if (zeroBased <= 0) return 0;
  return static_cast<size_t>(std::min<long long>(zeroBased, static_cast<long long>(s.size())));
}

// Lower case that keeps every character's byte length, so that positions found in the
// folded text are positions in the original.
uint32_t FoldTwoByte(uint32_t c) {
  // Each branch maps a capital to its small letter, which also lies in the two-byte range; U+00C9
  // becomes U+00E9. Code points 0xD7 and 0x3A2 are excluded from their ranges.
  if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
  if (c == 0x178) return 0xFF;
  // In these blocks capitals sit on even code points and small letters on the next odd one, so
  // setting bit 0 lowers them; the next line handles blocks paired the other way round, odd
  // capital then even small letter.
  if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return c | 1;
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c + 1 : c;
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 0x20;
  if (c == 0x386) return 0x3AC;
  if (c >= 0x388 && c <= 0x38A) return c + 0x25;
  if (c == 0x38C) return 0x3CC;
  if (c == 0x38E || c == 0x38F) return c + 0x3F;
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;
  if ((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) || (c >= 0x4D0 && c <= 0x4FF)) return c | 1;
  if (c >= 0x4C1 && c <= 0x4CE) return (c & 1) ? c + 1 : c;
  return c;
}

// Folds ASCII capitals and two-byte sequences whose lead byte is C2..DF; bytes of three- and
// four-byte characters, and a lead byte without its continuation, are copied unchanged. "É" (C3
// 89) becomes C3 A9.
std::string FoldCase(const std::string& s) {
  std::string out = s;
  for (size_t i = 0; i < out.size(); ++i) {
    auto b = static_cast<unsigned char>(out[i]);
    if (b >= 'A' && b <= 'Z') {
      out[i] = static_cast<char>(b + 32);
    } else if (b >= 0xC2 && b <= 0xDF && IsContinuation(out, i + 1)) {
      uint32_t c = ((b & 0x1Fu) << 6) | (static_cast<unsigned char>(out[i + 1]) & 0x3Fu);
      uint32_t f = FoldTwoByte(c);
      // Every FoldTwoByte result lies in 0x80..0x7FF, so it re-encodes in the same two bytes and
      // later offsets do not move.
      out[i] = static_cast<char>(0xC0 | (f >> 6));
      out[i + 1] = static_cast<char>(0x80 | (f & 0x3F));
      ++i;
    }
  }
  return out;
}

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// On Windows ":" also ends a drive prefix, so "C:name" has the file name "name".
bool IsNameSeparator(char c) {
#ifdef _WIN32
  return c == '\\' || c == '/' || c == ':';
#else
  return c == '/';
#endif
}

// Days since 1 January 1970 of a date of the proleptic Gregorian calendar, and back.
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
  // Years are counted from March, so that February's leap day is the last day of the year; January
  // and February therefore belong to the year before.
  y -= m <= 2;
  // Splits the years into 400-year eras of 146097 days; subtracting 399 first makes the division
  // round down for negative years.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Day of the year counted from 1 March: March maps to 0 and February to 11, and (153 * mp + 2) /
  // 5 gives the days before each month.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // Worked example for 1970-01-01: y = 1969, era 4, yoe 369, doy 306, doe 135080, so 4 * 146097 +
  // 135080 = 719468 and the result is 0.
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

void CivilFromDays(long long z, int& year, int& month, int& day) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Year within the era, with the leap days of the 4-, 100- and 400-year cycles taken out before
  // dividing by 365.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long y = static_cast<long long>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // Undoes the March-based year: January and February move into the next year.
  year = static_cast<int>(y + (month <= 2));
}

constexpr long long kUnixEpochDay = 25569;  // 1 January 1970 as a day count

// The plain letters that the lower-case accented letters and ligatures of U+00DF..U+017F
// are sorted with where the system offers no order.
struct BaseLetters {
  uint32_t first, last;
  const char* base;
};
// BaseLetter searches these ranges in order and takes the first one that holds the code point. A
// code point in no range, such as 0xF7, gets no base letter and keeps its bytes.
constexpr BaseLetters kBaseLetters[] = {
    // Latin-1 Supplement (U+00C0..U+00DE fold to these)
    {0xDF, 0xDF, "ss"}, {0xE0, 0xE5, "a"}, {0xE6, 0xE6, "ae"}, {0xE7, 0xE7, "c"}, {0xE8, 0xEB, "e"},
    {0xEC, 0xEF, "i"}, {0xF0, 0xF0, "d"}, {0xF1, 0xF1, "n"}, {0xF2, 0xF6, "o"}, {0xF8, 0xF8, "o"},
    {0xF9, 0xFC, "u"}, {0xFD, 0xFD, "y"}, {0xFE, 0xFE, "th"}, {0xFF, 0xFF, "y"},
    // Latin Extended-A, both cases
    {0x100, 0x105, "a"}, {0x106, 0x10D, "c"}, {0x10E, 0x111, "d"}, {0x112, 0x11B, "e"}, {0x11C, 0x123, "g"},
    {0x124, 0x127, "h"}, {0x128, 0x131, "i"}, {0x132, 0x133, "ij"}, {0x134, 0x135, "j"}, {0x136, 0x138, "k"},
    {0x139, 0x142, "l"}, {0x143, 0x14B, "n"}, {0x14C, 0x151, "o"}, {0x152, 0x153, "oe"}, {0x154, 0x159, "r"},
    {0x15A, 0x161, "s"}, {0x162, 0x167, "t"}, {0x168, 0x173, "u"}, {0x174, 0x175, "w"}, {0x176, 0x178, "y"},
    {0x179, 0x17E, "z"}, {0x17F, 0x17F, "s"},
};

const char* BaseLetter(uint32_t c) {
  for (const BaseLetters& letters : kBaseLetters) {
    if (c >= letters.first && c <= letters.last) return letters.base;
  }
  return nullptr;
}

// The sort key of a name where the system offers no order: first the case-folded name with
// accented Latin letters as their base letters, then, to decide between names equal so
// far, the case-folded name itself.
std::string PlainOrderKey(const std::string& name) {
  const std::string folded = FoldCase(name);
  std::string key;
  key.reserve(folded.size() * 2 + 1);
  for (size_t i = 0; i < folded.size(); ++i) {
    const auto b = static_cast<unsigned char>(folded[i]);
    if (b >= 0xC3 && b <= 0xC5 && IsContinuation(folded, i + 1)) {  // U+00C0..U+017F
      const uint32_t c = ((b & 0x1Fu) << 6) | (static_cast<unsigned char>(folded[i + 1]) & 0x3Fu);
      // A listed letter adds its base in place of both of its bytes. "École" folds to "école", and
      // its key is "ecole", then the zero byte, then "école".
      if (const char* base = BaseLetter(c)) {
        key += base;
        ++i;
        continue;
      }
    }
    key += folded[i];
  }
  key += '\0';  // below every character, so a name sorts before the longer names it begins
  key += folded;
  return key;
}

}  // namespace

// ---- Strings -------------------------------------------------------------------------------

std::string LeftStr(const std::string& s, int count) {
  // Counts are bytes, and a count that ends inside a character drops that character. LeftStr("aé",
  // 2) is "a", because offset 2 is a continuation byte.
  if (count <= 0) return std::string();
  if (static_cast<size_t>(count) >= s.size()) return s;
  return s.substr(0, CharStartDown(s, static_cast<size_t>(count)));
}

std::string RightStr(const std::string& s, int count) {
  if (count <= 0) return std::string();
  if (static_cast<size_t>(count) >= s.size()) return s;
  // The cut moves forward to the next character start. RightStr("éa", 2) would start at offset 1,
  // a continuation byte, so it returns "a".
  return s.substr(CharStartUp(s, s.size() - static_cast<size_t>(count)));
}

std::string CopyFrom(const std::string& s, int index) {
  // Index 1 is offset 0. An index of 0 or below acts as 1, and an index beyond the end gives "".
  size_t start = ClampOffset(s, static_cast<long long>(index) - 1);
  return s.substr(CharStartUp(s, start));
}

std::string TextBefore(const std::string& subStr, const std::string& s) {
  if (subStr.empty()) return s;
  size_t at = s.find(subStr);
  return at == std::string::npos ? s : s.substr(0, at);
}

std::string ReplaceAt(const std::string& s, int index, int count, const std::string& text) {
  // Head moves down and tail moves up to character starts, so a character only partly inside the
  // range is replaced whole. ReplaceAt("abc", 2, 1, "X") cuts at offsets 1 and 2 and gives "aXc".
  size_t head = CharStartDown(s, ClampOffset(s, static_cast<long long>(index) - 1));
  size_t tail = CharStartUp(s, ClampOffset(s, static_cast<long long>(index) + count - 1));
  return s.substr(0, head) + text + s.substr(tail);
}

std::string ReplaceAll(const std::string& s, const std::string& find, const std::string& replace, bool ignoreCase) {
  if (find.empty()) return s;
  // Matches are found in the folded copies, but the text is copied from s. This works only because
  // FoldCase keeps every byte offset, so at and from index both strings.
  const std::string haystack = ignoreCase ? FoldCase(s) : s;
  const std::string needle = ignoreCase ? FoldCase(find) : find;
  std::string out;
  size_t from = 0;
  for (;;) {
    size_t at = haystack.find(needle, from);
    if (at == std::string::npos) break;
    out.append(s, from, at - from);
    out += replace;
    // The search resumes after the match, so replaced text and overlapping matches are never
    // searched again.
    from = at + find.size();
  }
  out.append(s, from, std::string::npos);
  return out;
}

int CountStr(const std::string& subStr, const std::string& s) {
  if (subStr.empty()) return 0;
  int count = 0;
  // Each search resumes after the whole match, so "aa" occurs once in "aaa".
  for (size_t at = s.find(subStr); at != std::string::npos; at = s.find(subStr, at + subStr.size())) ++count;
  return count;
}

std::string RepeatStr(const std::string& s, int count) {
  std::string out;
  // A zero or negative count returns "" before the reserve would see a negative size.
  if (count <= 0) return out;
  out.reserve(s.size() * static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) out += s;
  return out;
}

std::string IfThenStr(bool cond, const std::string& a, const std::string& b) { return cond ? a : b; }

std::string GetField(const std::string& line, int index, const std::string& delimiter, bool noQuotes, bool toEnd) {
  std::string s = line;
  // Closing the line with a delimiter lets the last field end at a delimiter like the others.
  // Field n lies between delimiter n-1 (or the start) and delimiter n. "a,b,c" becomes "a,b,c,",
  // and field 2 runs from offset 2 to the delimiter at 3, giving "b".
  if (!EndsWith(s, delimiter)) s += delimiter;
  bool inQuotes = false;
  int counter = 0;
  size_t fieldStart = 0;
  for (size_t p = 0; p < s.size(); p = NextChar(s, p)) {
    // A quote toggles the quoted state wherever it appears. The quote itself stays in the field
    // until the ends are stripped below.
    if (!noQuotes && s[p] == '"') inQuotes = !inQuotes;
    if (inQuotes || s.compare(p, delimiter.size(), delimiter) != 0) continue;
    ++counter;
    if (counter != index) {
      // The next field starts right after this delimiter. An index below 1 never matches, so the
      // loop runs out and returns "".
      fieldStart = p + delimiter.size();
      continue;
    }
    // ToEnd drops the last character of the line: the delimiter that closes it.
    size_t fieldEnd = toEnd ? CharStartDown(s, s.size() - 1) : p;
    std::string field = fieldEnd > fieldStart ? s.substr(fieldStart, fieldEnd - fieldStart) : std::string();
    if (noQuotes) return field;
    if (!field.empty() && field.front() == '"') field.erase(0, 1);
    if (!field.empty() && field.back() == '"') field.pop_back();
    return field;
  }
  return std::string();
}

// ---- Numbers -------------------------------------------------------------------------------

std::string IntToStrSign(int value, bool showPlus) {
  if (value == 0) return "0";
  // The magnitude is taken as long long so that INT_MIN can be negated without overflow.
  const long long magnitude = value < 0 ? -static_cast<long long>(value) : value;
  if (value < 0) return "\xE2\x88\x92" + std::to_string(magnitude);  // U+2212 MINUS SIGN
  return (showPlus ? "+" : "") + std::to_string(magnitude);
}

// ---- Files, shell and registry -------------------------------------------------------------

std::string CleanFileName(const std::string& s) {
  std::string out = s;
  // Each listed character is replaced by one underscore in turn; none of them has a case, so a
  // case-sensitive ReplaceAll is enough.
  for (const char* bad : {"\\", "/", ":", "*", "?", "\"", "<", ">", "|"}) out = ReplaceAll(out, bad, "_", false);
  return out;
}

std::string ExtractFileTitle(const std::string& path) {
  size_t nameStart = path.size();
  while (nameStart > 0 && !IsNameSeparator(path[nameStart - 1])) --nameStart;
  std::string name = path.substr(nameStart);
  // Only the last dot starts the extension: "a.b.c" gives "a.b".
  size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

bool IsDriveReady(const std::string& path) { return os::VolumeReady(path); }

bool FileExistsSafe(const std::string& fileName) {
  std::string name = fileName;
  // A leading quote is removed, and a trailing one only when a leading one was. Blanks are trimmed
  // only after that.
  if (!name.empty() && name.front() == '"') {
    name.erase(0, 1);
    if (!name.empty() && name.back() == '"') name.pop_back();
  }
  auto isTrimmed = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  while (!name.empty() && isTrimmed(name.back())) name.pop_back();
  size_t first = 0;
  while (first < name.size() && isTrimmed(name[first])) ++first;
  name.erase(0, first);
  // Only a path starting like "X:\" is first checked for a ready volume, and only its first three
  // characters are passed.
  if (name.size() >= 3 && name.compare(1, 2, ":\\") == 0 && !IsDriveReady(name.substr(0, 3))) return false;
  return os::FileExists(name);
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int millisecond) {
  // Moves the Unix-based day count onto TDateTime's day 0: 1 January 1970 becomes 25569.
  const long long days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kUnixEpochDay;
  // The time of day as a fraction of 86400000 ms. 12:00:00.000 gives 0.5, so 1970-01-01 12:00
  // encodes as 25569.5.
  const double fraction = (((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + millisecond) / 86400000.0;
  // Before day 0 the time of day still counts forward from the date's midnight.
  return days >= 0 ? static_cast<double>(days) + fraction : static_cast<double>(days) - fraction;
}

void DecodeDate(TDateTime dateTime, int& year, int& month, int& day) {
  // trunc drops the time of day toward zero, which matches EncodeDateTime's negative values, where
  // the fraction was subtracted.
  double whole = std::trunc(dateTime);
  if (!std::isfinite(whole) || std::fabs(whole) > 3.0e6) whole = 0;  // beyond year 9999 either way
  CivilFromDays(static_cast<long long>(whole) - kUnixEpochDay, year, month, day);
}

TDateTime GetFileDateTime(const std::string& fileName) {
  auto t = os::FileWriteTime(fileName);
  if (!t) return 0;
  return EncodeDateTime(t->year, t->month, t->day, t->hour, t->minute, t->second, t->millisecond);
}

std::string GetFileDateStr(const std::string& fileName) {
  int year, month, day;
  DecodeDate(GetFileDateTime(fileName), year, month, day);
  return os::FormatShortDate(year, month, day);
}

std::string GetModuleDateStr() { return GetFileDateStr(os::ModulePath()); }

bool ListFiles(const std::string& pathMasks, int attr, std::vector<std::string>& list) {
  // The masks start after the last path separator, and the folder is everything before it, without
  // the separator; "." is used when there is no separator. A single leading separator leaves an
  // empty folder, which is listed as the separator alone.
  size_t split = pathMasks.size();
  while (split > 0 && !os::IsPathSeparator(pathMasks[split - 1])) --split;
  const std::string folder = split > 0 ? pathMasks.substr(0, split - 1) : std::string(".");
  const std::string maskText = pathMasks.substr(split);
  // An entry is left out when it has any of these attributes that attr does not ask for.
  const int excluded = ~attr & (faHidden | faSysFile | faDirectory);

  bool lastMatched = false;
  size_t begin = 0;
  for (;;) {
    size_t end = maskText.find(';', begin);
    std::string mask = maskText.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    while (!mask.empty() && mask.back() == ' ') mask.pop_back();
    while (!mask.empty() && mask.front() == ' ') mask.erase(0, 1);

    // Reset for each mask, so only the last mask's outcome reaches the result. An empty mask, as
    // after a trailing ";", counts as no match.
    lastMatched = false;
    if (!mask.empty()) {
      if (auto entries = os::ListFolder(folder.empty() ? std::string(1, os::PathSeparator) : folder, mask)) {
        for (const auto& e : *entries) {
          int attributes = (e.isHidden ? faHidden : 0) | (e.isSystem ? faSysFile : 0) | (e.isFolder ? faDirectory : 0);
          if (attributes & excluded) continue;
          // A folder that passes the filter counts as a match, though it is never added to list.
          lastMatched = true;
          if (!e.isFolder) list.push_back(e.name);
        }
      }
    }
    if (end == std::string::npos) break;
    begin = end + 1;
  }
  // The whole list is sorted, including names it held before the call.
  SortNames(list);
  return lastMatched;
}

void SortNames(std::vector<std::string>& names) {
  std::vector<std::string> keys;
  // System keys must line up one to one with names; they are compared in plain string order.
  if (auto userKeys = os::UserOrderKeys(names)) {
    keys = std::move(*userKeys);
  } else {
    keys.reserve(names.size());
    for (const std::string& name : names) keys.push_back(PlainOrderKey(name));
  }
  std::vector<size_t> order(names.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // Sorting an index permutation with a stable sort keeps names with equal keys in their original
  // order. The names are then moved into the new order.
  std::stable_sort(order.begin(), order.end(), [&keys](size_t a, size_t b) { return keys[a] < keys[b]; });
  std::vector<std::string> sorted;
  sorted.reserve(names.size());
  for (size_t i : order) sorted.push_back(std::move(names[i]));
  names = std::move(sorted);
}

int FindFileTitle(const std::vector<std::string>& fileNames, const std::string& title) {
  // The exact pass covers the whole list before any folded comparison, so an exact match later in
  // the list beats a case-insensitive match earlier in it.
  for (size_t i = 0; i < fileNames.size(); ++i)
    if (ExtractFileTitle(fileNames[i]) == title) return static_cast<int>(i);
  const std::string folded = FoldCase(title);
  for (size_t i = 0; i < fileNames.size(); ++i)
    if (FoldCase(ExtractFileTitle(fileNames[i])) == folded) return static_cast<int>(i);
  return -1;
}

bool ExploreFolder(const std::string& path) { return os::ShowFolder(path); }

int ShellOpen(const std::string& fileName, const std::string& params, const std::string& dir, int showCmd) {
  return os::ShellOpen(fileName, params, dir, showCmd);
}

bool RegKeyExists(const std::string& key) { return os::RegistryKeyExists(key); }
