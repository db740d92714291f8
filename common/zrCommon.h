// Free-standing helper routines shared by every part of the plug-in: strings, numbers,
// files, shell and registry.
//
// Text is std::string holding UTF-8. Positions are 1-based and positions and counts are in
// bytes. No routine ever returns part of a UTF-8 character: when a position or count falls
// inside a multi-byte character, that whole character is left out of the text taken
// (LeftStr and RightStr return fewer bytes, CopyFrom starts at the next character, and
// ReplaceAt replaces the whole character).
//
// The string and number routines hold no state and take no locks. LimitInt and RoundToInt
// never allocate and may be called from the audio thread; the other string routines
// allocate their results and belong to the user-interface thread.
#pragma once

#include <climits>
#include <string>
#include <vector>

// A point in time as a day count since 30 December 1899, local time; the fraction is the
// time of day. 0 means "no date".
using TDateTime = double;

// Attributes for ListFiles. Plain files always match; hidden, system and folder entries
// match only when their attribute is asked for.
inline constexpr int faReadOnly = 0x01;
inline constexpr int faHidden = 0x02;
inline constexpr int faSysFile = 0x04;
inline constexpr int faDirectory = 0x10;
inline constexpr int faArchive = 0x20;
inline constexpr int faAnyFile = 0x1FF;

// The kinds of message dialog; each has its own icon.
enum class TMsgDlgType { Warning, Error, Information, Confirmation, Custom };

// The show command for a window in its normal size and place.
inline constexpr int SwShowNormal = 1;

// ---- Strings -------------------------------------------------------------------------------

std::string LeftStr(const std::string& s, int count);
std::string RightStr(const std::string& s, int count);
std::string CopyFrom(const std::string& s, int index);
// The part of s before the first occurrence of subStr; all of s when it does not occur.
std::string TextBefore(const std::string& subStr, const std::string& s);
// LeftStr(s, index - 1) + text + CopyFrom(s, index + count).
std::string ReplaceAt(const std::string& s, int index, int count, const std::string& text);
// Replaces every occurrence of find, left to right; replaced text is never searched again.
// ignoreCase folds ASCII and the Latin, Greek and Cyrillic letters of two-byte UTF-8.
std::string ReplaceAll(const std::string& s, const std::string& find, const std::string& replace, bool ignoreCase = false);
// Non-overlapping occurrences; 0 for an empty subStr.
int CountStr(const std::string& subStr, const std::string& s);
std::string RepeatStr(const std::string& s, int count);
std::string IfThenStr(bool cond, const std::string& a, const std::string& b);
// The index-th (1-based) field of a delimited line. A double quote opens or closes a quoted
// part in which the delimiter does not count (unless noQuotes); one leading and one trailing
// quote are taken off the field. toEnd returns everything from the field's start on, less
// the closing delimiter. "" for an index below 1 or beyond the last field.
std::string GetField(const std::string& s, int index, const std::string& delimiter, bool noQuotes = false, bool toEnd = false);

// ---- Numbers -------------------------------------------------------------------------------

// min when value < min, else max when value > max, else value.
constexpr int LimitInt(int value, int min, int max) noexcept {
  return value < min ? min : (value > max ? max : value);
}

// Rounds half away from zero. NaN gives 0; values beyond the int range give its ends.
constexpr int RoundToInt(double x) noexcept {
  if (!(x == x)) return 0;
  if (x >= 0) {
    double r = x + 0.5;
    return r >= 2147483648.0 ? INT_MAX : static_cast<int>(r);
  }
  double r = x - 0.5;
  return r <= -2147483649.0 ? INT_MIN : static_cast<int>(r);
}

// "0", or the digits with "+" (only when showPlus) or the minus sign U+2212 in front.
std::string IntToStrSign(int value, bool showPlus);

// ---- Files, shell and registry -------------------------------------------------------------

// s with \ / : * ? " < > | each replaced by "_".
std::string CleanFileName(const std::string& s);
// The file name of path without its extension (from the last "."); ".name" gives "".
std::string ExtractFileTitle(const std::string& path);
// Whether the volume that holds path answers, without a system prompt.
bool IsDriveReady(const std::string& path);
// Whether fileName (quotes and surrounding blanks allowed) is an existing file, not a
// folder; false without a prompt when its drive has no medium.
bool FileExistsSafe(const std::string& fileName);
// The last-write time of the first entry that matches fileName (wildcards allowed); 0 when
// nothing matches.
TDateTime GetFileDateTime(const std::string& fileName);
// GetFileDateTime in the user's short date format (os::FormatShortDate). A missing file gives
// the date of day 0, 30 December 1899.
std::string GetFileDateStr(const std::string& fileName);
// GetFileDateStr of the plug-in's own library file.
std::string GetModuleDateStr();
// Adds to list the names of the plain files of one folder that match the masks after the
// folder ("C:\\x\\*.a;*.b"), then sorts list with SortNames. True when the last mask matched.
bool ListFiles(const std::string& pathMasks, int attr, std::vector<std::string>& list);
// The index in fileNames of the name whose title (ExtractFileTitle) is `title`: an exact
// match first, else the first that equals it ignoring case (as ReplaceAll folds it); -1
// when there is none. One rule for every place that finds a file by its title, so that
// "bass" and "Bass" side by side are told apart where the system tells them apart.
int FindFileTitle(const std::vector<std::string>& fileNames, const std::string& title);
// Sorts names ignoring case, in the order of the user's locale (os::UserOrderKeys). Where the
// system offers none, the accented Latin letters of Latin-1 and Latin Extended-A count as
// their base letters ("École" between "Delta" and "Fox"), other characters by their bytes,
// and accents decide only between names equal without them. Names equal but for case keep
// their order.
void SortNames(std::vector<std::string>& names);
// Shows the folder in the system's file manager.
bool ExploreFolder(const std::string& path);
// Opens fileName with its associated program; a result of 32 or less is a failure. The
// parameters are never read by a command shell.
int ShellOpen(const std::string& fileName, const std::string& params = "", const std::string& dir = "", int showCmd = SwShowNormal);
// Whether key exists under HKEY_CURRENT_USER (always false where there is no registry).
bool RegKeyExists(const std::string& key);

// ---- Date helpers --------------------------------------------------------------------------

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int millisecond);
// The calendar date of a day count.
void DecodeDate(TDateTime dateTime, int& year, int& month, int& day);
