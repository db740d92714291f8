// The user's locale on Linux: the short date format and the order of names, each from the
// category's locale in the environment. The plug-in shares its process with the host, so
// it never calls setlocale: it opens its own locale object for each use.
#include "platform/os/Os.h"

#include <locale.h>
#include <string.h>
#include <time.h>
#include <wctype.h>

#include <cstdio>

namespace os {
namespace {

// The locale name the environment gives a category, as setlocale(category, "") reads it.
std::string EnvironmentLocaleName(const char* categoryVariable) {
  for (const char* variable : {"LC_ALL", categoryVariable, "LANG"}) {
    if (auto value = GetEnv(variable); value && !value->empty()) return *value;
  }
  return "";
}

bool IsPlainLocaleName(const std::string& name) {
  return name.empty() || name == "C" || name == "POSIX" || name.compare(0, 2, "C.") == 0 ||
         name.compare(0, 2, "C@") == 0;
}

// "de_DE.UTF-8", "sv_SE.utf8@euro": the code set is what lies between the dot and the
// modifier; without one, glibc's default for the language is a legacy single-byte set.
bool NamesUtf8CodeSet(const std::string& name) {
  const size_t dot = name.find('.');
  if (dot == std::string::npos) return false;
  std::string codeSet;
  for (size_t i = dot + 1; i < name.size() && name[i] != '@'; ++i) {
    const char c = name[i];
    if (c == '-' || c == '_') continue;
    codeSet += (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
  }
  return codeSet == "utf8";
}

// The environment's locale for the categories of mask, named by categoryVariable; empty
// where there is none to use.
class EnvironmentLocale {
 public:
  EnvironmentLocale(int mask, const char* categoryVariable) {
    const std::string name = EnvironmentLocaleName(categoryVariable);
    if (!IsPlainLocaleName(name) && NamesUtf8CodeSet(name)) locale_ = newlocale(mask, name.c_str(), locale_t{});
  }
  ~EnvironmentLocale() {
    if (locale_) freelocale(locale_);
  }
  EnvironmentLocale(const EnvironmentLocale&) = delete;
  EnvironmentLocale& operator=(const EnvironmentLocale&) = delete;

  explicit operator bool() const { return locale_ != locale_t{}; }
  locale_t Get() const { return locale_; }

 private:
  locale_t locale_{};
};

void AppendUtf8(std::string& out, uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The code point of the well-formed UTF-8 sequence at text[i], with its length; length 0
// for a byte that does not start one.
uint32_t DecodeUtf8(const std::string& text, size_t i, size_t& length) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) length = 1;
  else if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF) length = 3;
  else if (lead >= 0xF0 && lead <= 0xF4) length = 4;
  else length = 0;
  if (length == 0 || i + length > text.size()) {
    length = 0;
    return 0;
  }
  uint32_t c = length == 1 ? lead : lead & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) {
      length = 0;
      return 0;
    }
    c = (c << 6) | (byte(i + k) & 0x3F);
  }
  const uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) length = 0;
  return c;
}

// Lower case by the locale's own rules; bytes that are not UTF-8 stay as they are.
std::string LowerCase(const std::string& text, locale_t locale) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    size_t length = 0;
    const uint32_t c = DecodeUtf8(text, i, length);
    if (length == 0) {
      out += text[i++];
      continue;
    }
    AppendUtf8(out, static_cast<uint32_t>(towlower_l(static_cast<wint_t>(c), locale)));
    i += length;
  }
  return out;
}

std::string CollationKey(const std::string& text, locale_t locale) {
  const size_t length = strxfrm_l(nullptr, text.c_str(), 0, locale);
  std::string key(length + 1, '\0');
  strxfrm_l(key.data(), text.c_str(), key.size(), locale);
  key.resize(length);
  return key;
}

}  // namespace

std::string FormatShortDate(int year, int month, int day) {
  if (EnvironmentLocale locale(LC_TIME_MASK, "LC_TIME"); locale) {
    struct tm parts {};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = 12;
    timegm(&parts);  // fills in the weekday and the day of the year, which some formats show
    char text[128];
    const size_t length = strftime_l(text, sizeof text, "%x", &parts, locale.Get());
    if (length > 0) return std::string(text, length);
  }
  // The C locale's %x, "03/09/24", is nobody's choice and reads two ways; ISO 8601 does not.
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
  return text;
}

std::optional<std::vector<std::string>> UserOrderKeys(const std::vector<std::string>& texts) {
  // The character type of the same locale decides what lower case is.
  EnvironmentLocale locale(LC_COLLATE_MASK | LC_CTYPE_MASK, "LC_COLLATE");
  if (!locale) return std::nullopt;
  std::vector<std::string> keys;
  keys.reserve(texts.size());
  // Case is the last thing a collation weighs; lower-casing first leaves it out entirely.
  for (const std::string& text : texts) keys.push_back(CollationKey(LowerCase(text, locale.Get()), locale.Get()));
  return keys;
}

}  // namespace os
