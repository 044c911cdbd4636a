// Exported services of the layer that need no window: URL encoding, the
// colour table, parts-code files, database folders, view and window-position
// settings, file-name and filter texts and time values.
#pragma once

#include "bxrlayer/colors.h"
#include "bxrlayer/url.h"
#include "bxrlayer/view_settings.h"
#include "bxrlayer/window_utils.h"

extern "C" {

// Parts-code files.
int bxrGetPartsCodeFileName(const char* code, char* buf, int size);
int bxrGetPartsCodeValue(const char* model, const char* code, const char* key, char* buf,
                         int size);

}

#ifdef __cplusplus
#include <string>
#include <vector>

namespace krlayer {

constexpr int kColorCount = 16;
constexpr unsigned kOutOfRangeColor = 0x00FF00;

// The number shown in a line type's title and the string id of its name.
int LineTypeShown(int line_type, int* string_id);

// One-line recent database folders, entries 1..4 of FILE/BXRDBPATHn.
constexpr int kRecentCount = 4;
std::string ReadRecentDataBasePath(int n);
// The items of the recent database menu for the current folder C: ids
// 24833.. with their texts, the first one (C itself) checked.
struct MenuItem {
  int id;
  std::string text;
};
constexpr int kRecentMenuSeparator = 24832;
constexpr int kRecentMenuFirst = 24833;
constexpr int kRecentMenuBefore = 40021;
std::vector<MenuItem> RecentMenuItems(const std::string& current,
                                      const std::vector<std::string>& entries);

// Text ends with a backslash that is not the trail byte of a double-byte
// character.
bool EndsWithBackslash(const std::string& text);
// Upper-cases ASCII letters outside double-byte characters.
std::string UpperSingleBytes(const std::string& text);

// The default extension of a filter list: its first group.
std::string FirstFilterGroup(const char* list);

// A day (day flag set) or hour count with 30-day months and 365-day years.
long TimeLongData(int year, int month, int day, int hour, int day_flag);

// True when point (x, y) of a client area W x H lies on a text w x h drawn
// centred (else left-aligned).
bool PointOnText(int x, int y, int text_w, int text_h, int client_w, int client_h, bool centred);

// True for an address that the shell may open: http:// or https://,
// compared without regard to case, with no control characters.
bool IsWebAddress(const char* text);

// The link URL of a part: with a parts-ID string, base?mifid=key&PARTSID=
// and the URL-encoded string; without one, base?mifid=key&CATID=folder.
// False (nothing built) when the encoded string does not fit 1024 bytes or
// the URL would pass `limit` bytes.
bool MakeLinkUrl(const std::string& base, const std::string& key, const std::string& partsid,
                 int folder_id, size_t limit, std::string* url);

// The program start: false when the program name is not a plain relative
// ".exe" name inside the application folder (absolute, drive, "..", or
// another kind of file), or the full name would pass 255 characters.
bool ProgramPath(const std::string& app_folder, const std::string& program, std::string* full);
// One argument quoted for the platform's command-line splitting, so that it
// arrives as exactly one argument whatever it holds.
std::string QuoteArgument(const std::string& arg);
// The command line of a program: its quoted full name, then the argument
// tail the caller made.
std::string CommandLine(const std::string& full, const std::string& tail);

// Sets the text of the fixed tool tip (at most 1023 characters kept).
int CutTipText(const char* text, char* out, int size);

}  // namespace krlayer
#endif
