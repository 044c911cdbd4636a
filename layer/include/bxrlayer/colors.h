// The colour table and the line-type titles.
#pragma once

extern "C" {

// Colours.
int BxrLoadSysColorTable(void);
int BxrGetSysColor(int number);
int bxrGetDefaultSysColor(int number);

#ifdef _WIN32
// Line types.
int bxrGetLineTypeTitle(int line_type, char* buf);
#endif

}  // extern "C"
