// The records of the size enumeration and of the size and section counts:
// owned by the caller and read by it inside its callbacks, so field order
// and widths are fixed (checked below for x64 and x86).
#pragma once

#include <cstddef>
#include <cstdint>

#include "bxrbase/data_records.h"
#include "bxrbase/list_records.h"
#include "bxrbase/catalog_records.h"
#include "bxrbase/enum.h"

extern "C" {
// Called for every visible variable the walk reaches: type, index, title.
typedef void (*BxrPartsEnumVarProc)(int type, int var, const char* title);
// Called for every value the walk gives a variable: index, value text.
typedef void (*BxrPartsEnumValueProc)(int var, const char* value);

constexpr int kBxrEnumTextSize = 1024;

// Enumeration record; the caller sets mode and step flag.
struct BxrPartsEnumInfo {
  int32_t mode;                         // 1: the folder fields are filled
  int32_t stepFlag;                     // nonzero: unit-step numbers are walked
  int32_t makerID;                      // catalog ID of the nearest maker folder
  char className[kBxrEnumTextSize];     // title of the top ancestor
  char makerName[kBxrEnumTextSize];     // title of the nearest maker folder
  char folderPath[kBxrEnumTextSize];    // other ancestors, " / " between them
  char itemTitle[kBxrEnumTextSize];     // title of the catalog record
  char modelName[kBxrEnumTextSize];     // model name of the current size
  char partsID[kBxrEnumTextSize];       // parts-ID line of the current size
  char optionText[kBxrEnumTextSize];    // "title=value " pairs
  BxrPartsEnumVarProc varProc;          // may be null
  BxrPartsEnumValueProc valueProc;      // may be null
};

// Count record; the caller zeroes the counters of a subtree count.
struct BxrPartsCountInfo {
  int32_t viewCount[8];  // per view 0 to 7
  int32_t total;         // sum over rows of the row's greatest view count
  bxrlist* sections;     // null, or receives a 258-byte copy of every looked-up name
  int32_t combine;       // nonzero: count size combinations; 0: drawing sections found
};

}  // extern "C"

// Size of one entry of the count record's section list.
constexpr int kBxrSectionEntrySize = 258;

#if defined(_WIN64) || !defined(_WIN32)
static_assert(offsetof(BxrPartsEnumInfo, stepFlag) == 4);
static_assert(offsetof(BxrPartsEnumInfo, makerID) == 8);
static_assert(offsetof(BxrPartsEnumInfo, className) == 12);
static_assert(offsetof(BxrPartsEnumInfo, makerName) == 1036);
static_assert(offsetof(BxrPartsEnumInfo, folderPath) == 2060);
static_assert(offsetof(BxrPartsEnumInfo, itemTitle) == 3084);
static_assert(offsetof(BxrPartsEnumInfo, modelName) == 4108);
static_assert(offsetof(BxrPartsEnumInfo, partsID) == 5132);
static_assert(offsetof(BxrPartsEnumInfo, optionText) == 6156);
static_assert(offsetof(BxrPartsEnumInfo, varProc) == 7184);
static_assert(offsetof(BxrPartsEnumInfo, valueProc) == 7192);
static_assert(sizeof(BxrPartsEnumInfo) == 7200);
static_assert(offsetof(BxrPartsCountInfo, total) == 32);
static_assert(offsetof(BxrPartsCountInfo, sections) == 40);
static_assert(offsetof(BxrPartsCountInfo, combine) == 48);
static_assert(sizeof(BxrPartsCountInfo) == 56);
#else
static_assert(offsetof(BxrPartsEnumInfo, stepFlag) == 4);
static_assert(offsetof(BxrPartsEnumInfo, makerID) == 8);
static_assert(offsetof(BxrPartsEnumInfo, className) == 12);
static_assert(offsetof(BxrPartsEnumInfo, makerName) == 1036);
static_assert(offsetof(BxrPartsEnumInfo, folderPath) == 2060);
static_assert(offsetof(BxrPartsEnumInfo, itemTitle) == 3084);
static_assert(offsetof(BxrPartsEnumInfo, modelName) == 4108);
static_assert(offsetof(BxrPartsEnumInfo, partsID) == 5132);
static_assert(offsetof(BxrPartsEnumInfo, optionText) == 6156);
static_assert(offsetof(BxrPartsEnumInfo, varProc) == 7180);
static_assert(offsetof(BxrPartsEnumInfo, valueProc) == 7184);
static_assert(sizeof(BxrPartsEnumInfo) == 7188);
static_assert(offsetof(BxrPartsCountInfo, total) == 32);
static_assert(offsetof(BxrPartsCountInfo, sections) == 36);
static_assert(offsetof(BxrPartsCountInfo, combine) == 40);
static_assert(sizeof(BxrPartsCountInfo) == 44);
#endif
