// Text, path and tag-reader helpers; the code page setter.
#pragma once

#include <cstddef>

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
