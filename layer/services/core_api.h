// The functions of the parts data core that the application services use.
#pragma once

#include "bxrbase/settings.h"
#include "bxrbase/strings.h"

#ifdef __cplusplus
#include <string>

// True for no text, an empty text or blanks only.
inline bool IsBlankText(const char* text) { return bxrIsStrNullSpace(text) != 0; }
inline bool IsBlankText(const std::string& text) { return IsBlankText(text.c_str()); }
#endif
