// The catalog database: items, their records, searches and data files.
#pragma once

#include <cstdint>

struct BxrCatInfoList;
struct CatInfo;

extern "C" {

// Visitor of the search walk: called with the walker's own copy of the record
// (valid during the call only) and the record's depth (number of ancestors);
// returns nonzero to continue, 0 to end the whole walk.
typedef int (*BxrSearchCatInfoProc)(void* user, CatInfo* info, int depth);

// ---- Files, records and index ------------------------------------------
BxrCatInfoList* BxrCatInfoList_Init(BxrCatInfoList* list);
void BxrCatInfoList_Free(BxrCatInfoList* list);
int bxrGetCatInfoFileName(int withFolder, char* buf, int size);
char* bxrGetCatInfoExFileNameByNewExpand(char* buf, int size, const char* ext);
int64_t bxrGetCatFileMTime();
int bxrCatInfoIsExist();
// What kept a catalog file from being read since the last call (a
// BXRCAT_FAULT_* value, 0 for nothing), with that file's path in buf; the
// fault is cleared. The readers go on with what they could read and never
// write because of it.
int krGetCatInfoFileFault(char* buf, int size);
int BxrCreateNewCatInfoFile(const char* title, int codepage);
int bxrIsUserCatInfo();
int bxrgetDataBaseLangIDByCodePage(int codepage);
int bxrGetCodePageByDataBaseLangID();
CatInfo* bxrGetCatInfoByCatID(int catid, CatInfo* info);
int BxrCatInfo_UpdateNew(CatInfo* info, int force);
int bxrGetCatIDByBaseID(int pos);
int bxrGetRootCatInfoCatID();

// ---- Transfer form ------------------------------------------------------
int BxrSetMemToCatInfoBuf(BxrCatInfoList* list, const char* buf, int len);

// ---- Tree navigation, lists and search ---------------------------------
int bxrGetCatInfoShowStatus(const CatInfo* info, int apptype, int rights);
int bxrCatInfo_NextIsExistByCatID(int catid, int apptype, int rights);
int bxrCatInfo_PreviousIsExistByCatID(int catid, int apptype, int rights);
int bxrCatInfo_ChildIsExistByCatID(int catid, int apptype, int rights);
int bxrCatInfo_GetSiblingCountByCatID(int catid, int apptype, int rights);
int bxrCatInfo_GetChildCountByCatID(int catid, int apptype, int rights);
int bxrGetParentCatInfoListByCatID(int stoppos, int catid, BxrCatInfoList* list);
int krGetCatInfoListByCatIDForSpecifiedMaker(int stoppos, int catid, BxrCatInfoList* list,
                                             const char* makerfile);
int bxrGetCatInfoListByCatID(int stoppos, int catid, BxrCatInfoList* list);
int BxrSearchReadCatInfo(int online, int startcatid, const char* text, int apptype, int rights,
                         int product, BxrSearchCatInfoProc visitor, void* user);
int krSearchReadCatInfoForSpecifiedMaker(int online, int startcatid, const char* text,
                                         int apptype, int rights, int product,
                                         BxrSearchCatInfoProc visitor, void* user,
                                         const char* makerfile);
int krGetCatInfoListByCatTitleForSpecifiedMaker(int online, int startcatid, const char* title,
                                                int apptype, int rights, int product,
                                                BxrCatInfoList* list, const char* makerfile);

// ---- Data file names ----------------------------------------------------
int bxrGetSubDirName(int plain, const CatInfo* info, char* buf, int size);
int bxrGetDatFileNameEx(int plain, int withFolder, const CatInfo* info, char* buf, int size);
int bxrGetDatFileName(int withFolder, const CatInfo* info, char* buf, int size);
int bxrGetNewChildCatInfoSubDirID(int parentcatid);
int bxrCheckDataExist(const CatInfo* info);
int bxrreCheckCurPartsDataExist(CatInfo* info);
int bxrCatInfo_ChildIsExist(int catid);

}  // extern "C"
