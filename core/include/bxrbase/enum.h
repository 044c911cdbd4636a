// Enumeration and counting of the parts of a catalog.
#pragma once

#include <cstdint>

struct BxrPartsCountInfo;
struct BxrPartsEnumInfo;
struct CatInfo;
struct bxrcurrentdb;

extern "C" {

// Report callback. Size lines: (catalog ID, enumeration record, 0). Section
// reports: (address of the catalog record, section name, position of the
// section in the data file or -1).
typedef void (*BxrPartsReportProc)(int64_t a, void* b, int64_t c);

int bxrGetPartsIndexList(CatInfo* info, const char* path, BxrPartsEnumInfo* e,
                         BxrPartsReportProc report, int combine);
int bxrGetChildCatInfo_PartsIndexList(CatInfo* info, BxrPartsEnumInfo* e,
                                      BxrPartsReportProc report);
int bxrGetAllChildCatInfoPartsIndexList(int catid, BxrPartsEnumInfo* e,
                                        BxrPartsReportProc report, int apptype, int rights);
int bxrWriteCurPartsFolderInfo(CatInfo* info, BxrPartsReportProc report, BxrPartsEnumInfo* e);
int bxrGetPartsCount(CatInfo* info, const char* path, BxrPartsCountInfo* count,
                     BxrPartsReportProc report);
int bxrGetAllChildCatInfoPartsCount(int catid, BxrPartsCountInfo* count,
                                    BxrPartsReportProc report, int apptype, int rights);
int bxrgetdata_count(bxrcurrentdb* db);

}  // extern "C"
