// Minimal forms of the core functions the application services call, used
// only while the parts data core is not part of the build.
#include <cstdlib>
#include <cstring>

#include "kr_port.h"

extern "C" {

int bxr_strncpy(char* dst, const char* src, int size) {
  if (!dst || !src || size <= 0) return 0;
  std::memset(dst, 0, static_cast<size_t>(size));
  const size_t len = std::strlen(src);
  if (len < static_cast<size_t>(size)) {
    std::memcpy(dst, src, len);
    return static_cast<int>(len);
  }
  size_t i = 0;
  while (i < static_cast<size_t>(size) - 1) {
    const size_t step = kr_is_lead_byte(src[i]) && src[i + 1] ? 2 : 1;
    if (i + step > static_cast<size_t>(size) - 1) break;
    i += step;
  }
  std::memcpy(dst, src, i);
  return static_cast<int>(i);
}

int bxrIsStrNullSpace(const char* text) {
  if (!text) return 1;
  for (; *text; ++text)
    if (*text != ' ') return 0;
  return 1;
}

int bxratoi(const char* text) { return text ? std::atoi(text) : 0; }

static int g_app_code = 0;
static int g_edit_right = 0;

int BxrgAppCode(int* value) {
  const int old = g_app_code;
  if (value) g_app_code = *value;
  return old;
}

int BxrgEditRight(int* value) {
  const int old = g_edit_right;
  if (value) g_edit_right = *value;
  return old;
}

int bxrbase_setmbcp(int codepage) {
  kr_set_mbcp(codepage);
  return codepage;
}

}  // extern "C"
