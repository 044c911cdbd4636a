// The functions of the parts data core that the application services use.
#pragma once

extern "C" {
int bxr_strncpy(char* dst, const char* src, int size);
int bxrIsStrNullSpace(const char* text);
int bxratoi(const char* text);
int BxrgAppCode(int* value);
int BxrgEditRight(int* value);
int bxrbase_setmbcp(int codepage);
}

extern "C" {
int bxrIsTwoByteChar(unsigned char c);
int bxrSPrintf(char* text);
int bxrGetDefaultDataBasePath(char* buffer);
int bxrSetDataBasePath(const char* path);
int bxrGetDataBasePath(char* buffer);
int bxrSetDataBaseCatfileName(const char* name);
int bxrSetDataBaseStatus(int status);
int bxrGetDataBaseStatus(void);
}

extern "C" {
int BxrgAppType(int* value);
int BxrgPartsAccessRight(int* value);
int BxrgOutDataRight(int* value);
}

#ifdef __cplusplus
#include <string>

// True for no text, an empty text or blanks only.
inline bool IsBlankText(const char* text) { return bxrIsStrNullSpace(text) != 0; }
inline bool IsBlankText(const std::string& text) { return IsBlankText(text.c_str()); }
#endif
