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

extern "C" {

// ---- Code page ------------------------------------------------------------
// Sets the multibyte code page of every lead-byte test of the library (and
// of the C runtime on Windows). 0 on success, -1 when it is refused.
int bxrbase_setmbcp(int codepage);

// ---- Tests and conversions ------------------------------------------------
int bxrIsStrNull(const char* text);
int bxrIsStrNullSpace(const char* text);
int bxrIsNum(const char* text);
int bxrIsTwoByteChar(unsigned char c);
int bxrGetFractionWidth(const char* text);
int bxrgetstrlength(const char* text);
double bxratof(const char* text);
int bxratoi(const char* text);
// As bxratof / bxratoi, then the text (allocated by this library) is freed.
double bxr_atof(char* text);
int bxr_atoi(char* text);
int bxr_str_cmp(const char* a, const char* b);
int bxr_str_icmp(const char* a, const char* b);
int bxrchrcnt(const char* text, char c);

// ---- Copies and edits in place --------------------------------------------
char* bxr_strcpy(char* dest, const char* src);
char* bxr_strcat(char* dest, const char* src);
// Clears size bytes of dest and copies at most size - 1 bytes of src without
// splitting a double-byte character; returns the copied length.
int bxr_strncpy(char* dest, const char* src, int size);
int bxrStrDelLSpace(char* buf, int size);
int bxrStrDelRSpace(char* buf, int size);
int bxrDelChar(char* text, char c);
char* bxrreplacechar(char* text, char from, char to);
int bxrSPrintf(char* text);
int bxrEcapeSpecialChar(const char* src, char c, char* out, int size, const char* escape);
int bxrEcapeSpecialChars(const char* src, char* out, int size);
// Writes "%0.<d>f" (d = fraction digits of the unit text) or "%0.0f"; the
// buffer needs room for 16 bytes.
int bxrSetUnitWidth(char* format, const char* unit);

// ---- New texts (release with bxr_free) ------------------------------------
char* bxrsetstr(void* ignored, const char* text);
char* bxrgetstrplus(const char* a, const char* b, void* ignored);
char* bxrStrReset(char* old_text, const char* new_text);
int bxrgetstrindex(int start, const char* text, const char* sub);
char* bxrgetstrstr(const char* text, int start, int count, void* ignored);
char* bxrgetchar(int n, const char* text, char sep, char* fallback);
char* bxrgetcharindex(int n, const char* text, char sep, char* fallback);
char* bxrStrstr(const char* text, const char* sub);
void bxr_free(void* block);
void* bxr_realloc(void* block, size_t size);

// ---- Paths (folder mark: backslash) ---------------------------------------
int bxrgetDirName(const char* path, char* dir, int dir_size, char* name, int name_size);
int bxrAddDirMark(char* path, int size);
int bxrDelDirMark(char* path);
int bxrChangeDirMarkToSlash(char* path);
int bxrAddInternetSlash(char* url, int size);
int bxrDelInternetSlash(char* url);
// Part of path below the base folder, or null when path does not start with
// the base folder.
char* bxrGetRelativeFileName(const char* path, const char* base);
char* bxrGetNewFileNameByNewExpand(const char* file, char* out, int size, const char* ext);
int bxrGetBaseFileName(const char* path, char* out, int size);

// ---- Tag reader -----------------------------------------------------------
// Called for every element whose opening tag has a matching closing tag:
// (tag, inner text, context). The result is not used.
typedef int (*BxrXMLCallback)(const char* tag, const char* text, void* context);
int bxrReadXMLMem(const char* text, int length, BxrXMLCallback callback, void* context);
int bxrReadXMLFile(const char* path, BxrXMLCallback callback, void* context);

}  // extern "C"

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
