// The online client's transport.
#pragma once

#include <windows.h>

extern "C" {

int bxrOpenHTTPURLEx(HWND owner, const char* url, const char* browser);

}  // extern "C"
