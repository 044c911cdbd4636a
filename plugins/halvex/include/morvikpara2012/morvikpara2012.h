/* The one export of the Halvex parameter editor morvikpara2012.dll (Windows
   only), which the host calls by name: runs the parameter editor in the host
   window. */
#pragma once

#include <windows.h>

extern "C" int StartExtrCmd(HWND host_window, int value);
