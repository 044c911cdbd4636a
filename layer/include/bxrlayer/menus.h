// The host menu's item states.
#pragma once

#include <windows.h>

extern "C" {

// Menu item states: 0 enabled, 3 greyed, 8 checked, 11 checked and greyed.
int bxrSetMenuStatus(HMENU menu, int command, int state);

}  // extern "C"
