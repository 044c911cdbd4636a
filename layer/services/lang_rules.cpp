// Language, code page and placement rules.
#include "lang_rules.h"

#include <cstdlib>

namespace krlayer {

int CodePageByLangId(int lang_id, int current) {
  if (PrimaryLang(lang_id) == 0x04) return 936;
  if (PrimaryLang(lang_id) == 0x11) return 932;
  return current;
}

int CharSetByLangId(int lang_id) { return PrimaryLang(lang_id) == 0x04 ? 134 : 128; }

std::string ResLibName(const char* key) {
  std::string k = key && *key ? key : "jp";
  return "krres" + k + ".dll";
}

int ChooseLangId(bool online, bool switching_online, bool database_exists, int database_code_page,
                 int system_lang_id) {
  if (online || switching_online) return kLangJapanese;
  if (database_exists) return database_code_page == 936 ? kLangChinese : kLangJapanese;
  return system_lang_id;
}

bool IsRectUsable(const Rect& r, const Rect& a) {
  const int w = std::abs(r.right - r.left);
  const int h = std::abs(r.bottom - r.top);
  return r.left + w > 0 && r.top + h > 0 && r.left + 150 < a.right && r.top + 150 < a.bottom &&
         h < std::abs(a.bottom - a.top) && w < std::abs(a.right - a.left) && (w > 150 || h > 150);
}

Rect KeepRectInArea(const Rect& rect, const Rect& a) {
  Rect r = rect;
  auto shift_x = [&r](int d) { r.left += d; r.right += d; };
  auto shift_y = [&r](int d) { r.top += d; r.bottom += d; };
  if (r.right > a.right) shift_x(a.right - r.right);
  if (r.left < a.left) shift_x(a.left - r.left);
  if (r.bottom > a.bottom) shift_y(a.bottom - r.bottom);
  if (r.top < a.top) shift_y(a.top - r.top);
  return r;
}

bool PointInRect(int x, int y, const Rect& r) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

}  // namespace krlayer
