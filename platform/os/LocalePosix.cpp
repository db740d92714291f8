// The user's locale on Linux: the short date format and the order of names, each from the
// category's locale in the environment. The plug-in shares its process with the host, so
// it never calls setlocale: it opens its own locale object for each use.
#include "platform/os/Os.h"

#include <locale.h>
#include <string.h>
#include <time.h>
#include <wctype.h>

#include <cstdio>
#include <string_view>

#include "platform/text/Utf8.h"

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

// Lower case by the locale's own rules; bytes that are not UTF-8 stay as they are.
std::string LowerCase(const std::string& text, locale_t locale) {
  static constexpr std::string_view kReplacementBytes = "\xEF\xBF\xBD";
  std::string out;
  out.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) {
    const size_t start = pos;
    const char32_t c = text::Utf8Decode(text, pos);
    const std::string_view bytes(text.data() + start, pos - start);
    if (c == text::kReplacementCharacter && bytes != kReplacementBytes) {
      out += bytes;  // not UTF-8: kept as it is
      continue;
    }
    text::Utf8Append(out, static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), locale)));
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
