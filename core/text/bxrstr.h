// Text, path and tag-reader helpers of bxrbase.
//
// Texts are bytes in the current multibyte code page (932 or 936, set with
// bxrbase_setmbcp). Helpers that cut or scan texts step over double-byte
// characters whole, so the trail byte 0x5C of a character such as 0x95 0x5C
// is never taken for a backslash. A blank is the space character only.
// Texts this library allocates for a caller are released with bxr_free.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include "bxrbase/strings.h"

// ---- Inside the library ---------------------------------------------------
namespace bxr {

// True when p starts a double-byte character (a lead byte followed by a
// byte that is not the terminator).
bool is_dbcs_at(const char* p);
// Length in bytes of the character at p (0 at the terminator).
inline int char_len(const char* p) { return *p == 0 ? 0 : (is_dbcs_at(p) ? 2 : 1); }
// A new text of n bytes of src and a terminator (malloc; release with bxr_free).
char* new_text(const char* src, size_t n);
inline char* new_text(const char* src) {
  return new_text(src ? src : "", src ? std::strlen(src) : 0);
}
// The text a getter returns for a missing one.
inline constexpr char kEmpty[] = "";
// True when both texts are present and equal byte for byte.
inline bool same_text(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }
// Index of the last byte c that stands outside double-byte characters, -1
// when there is none.
int last_single(const char* text, char c);

}  // namespace bxr
