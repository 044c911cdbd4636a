// The variable grid window's texts: the parts information on the clipboard and
// the option data of the current part.
#pragma once

extern "C" {

int krGetPartsInfoFromGridWin(void);
int bxrGetCurPartsOptionDataStr(char* buf, int size, const char* separator, int editable_only);

}  // extern "C"
