/* The one export of the Halvex parts command bxrmorvik2012.dll (Windows
   only), which the host calls by name: runs the parts command in the host
   window; 0 when the host refuses it. */
#pragma once

#include <windows.h>

extern "C" int StartExtrCmd(HWND host_window, int value);
