// Catalog records and the exported functions of the local catalog database:
// the record file (.tdm), its index (.tdi), the transfer form of record lists,
// tree navigation and search, and the data file names of catalog items.
//
// CatInfo and BxrCatInfoList cross module boundaries: the application layer,
// the maintenance tool and the plug-ins read and write their fields directly,
// so field order and widths are fixed (checked below for x64 and x86).
#pragma once

#include <cstddef>
#include <cstdint>
#include "bxrbase/catalog.h"
#include "bxrbase/catalog_edit.h"

// Attribute bits of CatInfo::ATTR.
enum : uint32_t {
  BXRCAT_ATTR_LIVE = 0x01,       // cleared when the record is deleted
  BXRCAT_ATTR_DISPLAY = 0x02,    // shown to users whose rights match ACR
  BXRCAT_ATTR_3DPARA = 0x04,     // parametric 3D data in or below the record
  BXRCAT_ATTR_3DNOPARA = 0x08,   // ready-made 3D data in or below the record
  BXRCAT_ATTR_JIS = 0x10,        // catalog follows the Japanese Industrial Standards
  BXRCAT_ATTR_MAKER = 0x40,      // the record stands for one maker
  BXRCAT_ATTR_DATAEXIST = 0x80,  // the record's data file exists
};

// Size of one record in the catalog database file.
constexpr int BXRCAT_FILE_RECORD_SIZE = 248;
// Size of the title field, terminating zero included.
constexpr int BXRCAT_TITLE_SIZE = 180;

// One catalog record as callers hold it: the 248 bytes of the file record
// followed by a slot of the caller, the path mark and alignment. The caller
// slot and TSEL are never written to the file and are zero after every read.
struct CatInfo {
  int32_t BID;       // own position in the catalog database file
  int32_t FCID;      // position of the first child, 0 for none
  int32_t PID;       // position of the parent, 0 for a top-level record
  int32_t NID;       // position of the next sibling, 0 for the last
  int32_t PREID;     // position of the previous sibling, 0 for the first
  uint32_t ATTR;     // BXRCAT_ATTR_* bits
  uint32_t CTIME;    // creation time, low 32 bits (seconds since 1970 UTC)
  uint32_t UTIME;    // update time, low 32 bits
  uint32_t HICTIME;  // creation time, high 32 bits
  uint32_t HIUTIME;  // update time, high 32 bits
  int32_t DL;        // carried unchanged (language ID << 24 in the header)
  int32_t ID;        // catalog ID, 1 or more
  uint32_t ACR;      // access-right bits, 0 = open to everybody
  int32_t LSUM;      // carried unchanged
  int32_t RSV1;      // carried unchanged
  int32_t RSV2;      // carried unchanged
  int32_t SDID;      // data sub-folder number (system flag in the header)
  char TITLE[BXRCAT_TITLE_SIZE];
  union {            // belongs to the caller (the browser's tree item)
    void* HITEM;
    int64_t HSLOT;
  };
  int32_t TSEL;      // 1 on list records that lie on a requested path
  int32_t ALIGNPAD;
};

// A counted list of catalog records. The record array is allocated by this
// library and released only by BxrCatInfoList_Free.
struct BxrCatInfoList {
  int32_t count;
  int64_t cfmtime;   // catalog file time when the list was filled, or 0
  CatInfo* info;
};

static_assert(offsetof(CatInfo, BID) == 0);
static_assert(offsetof(CatInfo, ATTR) == 20);
static_assert(offsetof(CatInfo, CTIME) == 24);
static_assert(offsetof(CatInfo, HIUTIME) == 36);
static_assert(offsetof(CatInfo, DL) == 40);
static_assert(offsetof(CatInfo, ID) == 44);
static_assert(offsetof(CatInfo, ACR) == 48);
static_assert(offsetof(CatInfo, LSUM) == 52);
static_assert(offsetof(CatInfo, SDID) == 64);
static_assert(offsetof(CatInfo, TITLE) == 68);
static_assert(offsetof(CatInfo, HITEM) == 248);
static_assert(offsetof(CatInfo, TSEL) == 256);
static_assert(sizeof(CatInfo) == 264);
#if defined(_WIN64) || !defined(_WIN32)
static_assert(offsetof(BxrCatInfoList, count) == 0);
static_assert(offsetof(BxrCatInfoList, cfmtime) == 8);
static_assert(offsetof(BxrCatInfoList, info) == 16);
static_assert(sizeof(BxrCatInfoList) == 24);
#else
static_assert(offsetof(BxrCatInfoList, count) == 0);
static_assert(offsetof(BxrCatInfoList, cfmtime) == 8);
static_assert(offsetof(BxrCatInfoList, info) == 16);
static_assert(sizeof(BxrCatInfoList) == 24);
#endif

// Placement modes of the tree edits: before or after the reference record in
// its sibling chain; any other value places as the reference's last child.
enum : int {
  BXRCAT_PLACE_BEFORE = 1,
  BXRCAT_PLACE_AFTER = 2,
  BXRCAT_PLACE_LASTCHILD = 3,
};

