// The process-wide data context: a default context inside the library and
// the pointer to the context that the current-context functions act on. The
// pointer designates the default context at load and never designates
// nothing. No locks (UI thread).
#pragma once

#include "bxrdata.h"

extern "C" {

bxrcurrentdb* bxrGetCurrentDB(void);
bxrcurrentdb* bxrGetDefaultCurrentDB(void);

}  // extern "C"

namespace bxr {

// Makes a context current; null makes the default context current.
void set_current_db(bxrcurrentdb* db);

}  // namespace bxr

extern "C" {
int bxr_CurrentPartsIndex(int flag, int row);
int bxr_GetPartsID(int row);
int bxr_get3ddatainfolistfromfile(const char* path);
}
