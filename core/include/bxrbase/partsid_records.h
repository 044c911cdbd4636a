// The process-wide record of a parsed parts-ID string and its "VAR" items.
#pragma once

#include <cstddef>
#include <cstdint>
#include "bxrbase/partsid.h"

extern "C" {
// One "VAR" item of a parsed parts ID; both texts are owned by the record.
struct PartsIDVarItem {
  int32_t varid;
  char* value;  // text between the item's first and second "="
  char* item;   // the whole item, such as VAR12=5
};

struct PartsIDAnalysis {
  int32_t loaded;  // 1 when the last parse found a nonzero CATID
  int32_t dbs;
  int32_t ols;     // -1 after a reset
  int32_t makerid;
  int32_t catid;
  int32_t dtid;
  int32_t viewid;
  int32_t view3dss;
  int32_t varcount;
  char* text;      // copy of the parsed string with its final tab; owned
  double origx;
  double origy;
  int32_t origflag;  // 1 once coordinates were stored
  PartsIDVarItem* vars;
};

#if defined(_WIN64) || !defined(_WIN32)
static_assert(sizeof(PartsIDVarItem) == 24 && offsetof(PartsIDVarItem, value) == 8 &&
              offsetof(PartsIDVarItem, item) == 16);
static_assert(sizeof(PartsIDAnalysis) == 80 && offsetof(PartsIDAnalysis, varcount) == 32 &&
              offsetof(PartsIDAnalysis, text) == 40 && offsetof(PartsIDAnalysis, origx) == 48 &&
              offsetof(PartsIDAnalysis, origy) == 56 && offsetof(PartsIDAnalysis, origflag) == 64 &&
              offsetof(PartsIDAnalysis, vars) == 72);
#else
static_assert(sizeof(PartsIDVarItem) == 12 && offsetof(PartsIDVarItem, value) == 4 &&
              offsetof(PartsIDVarItem, item) == 8);
static_assert(sizeof(PartsIDAnalysis) == 64 && offsetof(PartsIDAnalysis, varcount) == 32 &&
              offsetof(PartsIDAnalysis, text) == 36 && offsetof(PartsIDAnalysis, origx) == 40 &&
              offsetof(PartsIDAnalysis, origy) == 48 && offsetof(PartsIDAnalysis, origflag) == 56 &&
              offsetof(PartsIDAnalysis, vars) == 60);
#endif

}  // extern "C"
