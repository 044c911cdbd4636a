// The current parts data context.
#pragma once

struct bxrcurrentdb;

extern "C" {

bxrcurrentdb* bxrGetCurrentDB(void);
bxrcurrentdb* bxrGetDefaultCurrentDB(void);

}  // extern "C"
