// Enumeration and counting over the catalog: the folder fields of a catalog
// item, the sizes of one data catalog, and the walks that visit every shown
// data catalog below a catalog ID.
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>

#include "bxrenum.h"
#include "bxrstr.h"
#include "catalog/catdb_internal.h"

namespace {

// Copies are cut to kBxrEnumTextSize.
void copy_field(char* field, const char* text) { bxr_strncpy(field, text, kBxrEnumTextSize); }

// The joined text is cut to kBxrEnumTextSize like a copy.
void append_field(char* field, const char* text) {
  std::string s = std::string(field) + text;
  bxr_strncpy(field, s.c_str(), kBxrEnumTextSize);
}

struct IndexWalk {
  BxrPartsEnumInfo* e;
  BxrPartsReportProc report;
};

// Reports the index list of each visited item and returns 0 for every item.
int visit_index(CatDbFile&, CatInfo* info, void* arg, void*) {
  auto* w = static_cast<IndexWalk*>(arg);
  bxrGetChildCatInfo_PartsIndexList(info, w->e, w->report);
  return 0;
}

// Adds without passing the largest int32 (counters of huge families saturate).
void add_to(int32_t& sum, int32_t n) {
  // Example: INT32_MAX - 1 plus 5 gives INT32_MAX. A negative n is not held at any lower bound.
  int64_t v = int64_t{sum} + n;
  sum = v > INT32_MAX ? INT32_MAX : static_cast<int32_t>(v);
}

struct CountWalk {
  BxrPartsCountInfo* count;
  BxrPartsReportProc report;
};

// Only items whose FCID is 0 are counted. Each one is counted into a fresh record that carries the
// caller's sections and combine settings, and then its eight view counts and total are added to
// the sums.
int visit_count(CatDbFile&, CatInfo* info, void* arg, void*) {
  auto* w = static_cast<CountWalk*>(arg);
  if (info->FCID != 0) return 0;
  char path[BXRCAT_PATH_SIZE];
  bxrGetDatFileName(1, info, path, sizeof path);
  BxrPartsCountInfo part{};
  part.sections = w->count->sections;
  part.combine = w->count->combine;
  bxrGetPartsCount(info, path, &part, w->report);
  for (int v = 0; v < 8; ++v) add_to(w->count->viewCount[v], part.viewCount[v]);
  add_to(w->count->total, part.total);
  return 0;
}

// Opens the catalog database and walks the shown tree from the catalog ID.
int walk(int catid, BxrCatWalkProc visitor, void* arg, int apptype, int rights) {
  // Returns 0 for catalog ID 0, for a base ID <= 0, or when the database does not open. It returns
  // 1 only when the walk returns 1.
  if (catid == 0) return 0;
  int32_t pos = bxrCatIndexGetBaseID(catid);
  if (pos <= 0) return 0;
  CatDbFile db;
  if (!db.open()) return 0;
  return bxrCatInfoWalkShownTree(db, pos, visitor, arg, nullptr, 0, apptype, rights) == 1 ? 1 : 0;
}

}  // namespace

extern "C" {

// Needs mode 1. An item whose FCID is not 0 returns 1 with the fields unchanged.
int bxrWriteCurPartsFolderInfo(CatInfo* info, BxrPartsReportProc /*report*/,
                               BxrPartsEnumInfo* e) {
  if (!info || !e || e->mode != 1) return 0;
  if (info->FCID != 0) return 1;
  e->makerID = 0;
  std::memset(e->className, 0, sizeof e->className);
  std::memset(e->makerName, 0, sizeof e->makerName);
  std::memset(e->folderPath, 0, sizeof e->folderPath);
  copy_field(e->itemTitle, info->TITLE);
  BxrCatInfoList list;
  BxrCatInfoList_Init(&list);
  bxrGetParentCatInfoListByCatID(0, info->ID, &list);
  // The parents are read from the last to the first. The item whose PID is 0 gives the class name,
  // and a maker item gives the maker name and ID. Any other item except index 0 is joined with " /
  // ", with none after index 1: folders A, B, C at indexes 3, 2, 1 give "A / B / C".
  for (int i = list.count - 1; i >= 0; --i) {
    const CatInfo& a = list.info[i];
    if (a.PID == 0) {
      copy_field(e->className, a.TITLE);
    } else if (a.ATTR & BXRCAT_ATTR_MAKER) {
      copy_field(e->makerName, a.TITLE);
      e->makerID = a.ID;
    } else if (i > 0) {
      append_field(e->folderPath, a.TITLE);
      if (i != 1) append_field(e->folderPath, " / ");
    }
  }
  BxrCatInfoList_Free(&list);
  return 1;
}

// The folder fields are always written, but an index list is read only for items whose FCID is 0.
int bxrGetChildCatInfo_PartsIndexList(CatInfo* info, BxrPartsEnumInfo* e,
                                      BxrPartsReportProc report) {
  if (!info || !e) return 0;
  bxrWriteCurPartsFolderInfo(info, report, e);
  if (info->FCID != 0) return 0;
  char path[BXRCAT_PATH_SIZE];
  bxrGetDatFileName(1, info, path, sizeof path);
  return bxrGetPartsIndexList(info, path, e, report, 1);
}

// Visits the shown tree from the catalog ID and gives each visited item's index list to the
// report.
int bxrGetAllChildCatInfoPartsIndexList(int catid, BxrPartsEnumInfo* e,
                                        BxrPartsReportProc report, int apptype, int rights) {
  if (!e) return 0;
  IndexWalk w{e, report};
  return walk(catid, visit_index, &w, apptype, rights);
}

// Adds the counts of every counted item below the catalog ID onto the caller's record.
int bxrGetAllChildCatInfoPartsCount(int catid, BxrPartsCountInfo* count,
                                    BxrPartsReportProc report, int apptype, int rights) {
  if (!count) return 0;
  CountWalk w{count, report};
  return walk(catid, visit_count, &w, apptype, rights);
}

}  // extern "C"
