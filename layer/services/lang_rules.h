// Language, code page and placement rules of the user interface, as pure
// functions so that they can be checked without a window system.
#pragma once

#include <string>

namespace krlayer {

constexpr int kLangJapanese = 1041;
constexpr int kLangChinese = 2052;

inline int PrimaryLang(int lang_id) { return lang_id & 0x3FF; }

// 936 for Chinese, 932 for Japanese, else `current`.
int CodePageByLangId(int lang_id, int current);
// Font character set: 134 for Chinese, else 128.
int CharSetByLangId(int lang_id);
// "krres" + key + ".dll"; an empty key gives "jp".
std::string ResLibName(const char* key);

// The user interface language: Japanese while online (or switching to
// online), else the catalog database's language when it exists, else the
// system default.
int ChooseLangId(bool online, bool switching_online, bool database_exists, int database_code_page,
                 int system_lang_id);

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// Whether a window rectangle is usable on a monitor's work area.
bool IsRectUsable(const Rect& rect, const Rect& work_area);
// The rectangle moved (size kept) into the work area; the left and top edges
// win when it is larger than the area.
Rect KeepRectInArea(const Rect& rect, const Rect& work_area);
// Whether a point lies on a monitor (right and bottom edges excluded).
bool PointInRect(int x, int y, const Rect& rect);

}  // namespace krlayer
