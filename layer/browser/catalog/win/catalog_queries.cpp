// Queries on the selected item of the catalog tree: catalog ID, titles,
// maker and class, the 3D attributes, times, data file, editing, and the
// parts-ID string of the chosen part.
#include "catalog_queries.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "browser_links.h"
#include "browser_services.h"
#include "bxrbase/facade.h"
#include "bxrbase/settings.h"
#include "catalog_rules.h"
#include "catalog_tree.h"
#include "core_api.h"
#include "layer_settings.h"
#include "layer_utils.h"
#include "layer_window_utils.h"
#include "online_session.h"
#include "parts_id_text.h"
#include "read_drawing.h"

namespace {

// Caps the parts-ID text that bxrSaveCurPartsID asks for.
constexpr int kPartsIDSize = 1024;
constexpr size_t kSeparatorLimit = 95;  // the join pattern has 100 bytes

// Copies a whole text into a caller's buffer; 0 (nothing written) when it
// does not fit.
int copy_whole(char* buf, int size, const std::string& text) {
  // The text must fit with its terminating zero. With size 10, a text of 9 characters is copied
  // and 9 returned, while one of 10 characters gives 0 and leaves the buffer untouched.
  if (!buf || size <= 0 || text.size() >= static_cast<size_t>(size)) return 0;
  std::memcpy(buf, text.c_str(), text.size() + 1);
  return static_cast<int>(text.size());
}

// The buffer is zeroed first, and 1 is returned whenever the buffer is usable, even for an empty
// title.
int copy_title(char* buf, int size, const std::string& title) {
  if (!buf || size <= 0) return 0;
  std::memset(buf, 0, static_cast<size_t>(size));
  bxr_strncpy(buf, title.c_str(), size);
  return 1;
}

// 0 when nothing is selected, so every attribute test below reads as not set.
uint32_t selected_attr(HWND catalog_dialog) {
  const CatInfo* record = BxrGetCurCatInfoByItem(catalog_dialog);
  return record ? record->ATTR : 0;
}

HWND catalog_dialog() { return krbrowser::CatalogDialog().GetHandle(); }

}  // namespace

extern "C" {

// 0 means no selected record. bxrGetCurPartsFolderID gives the same value.
int bxrGetCurSelectedCatID(void) {
  const CatInfo* record = krbrowser::SelectedRecord();
  return record ? record->ID : 0;
}

int bxrGetCurPartsFolderID(void) { return bxrGetCurSelectedCatID(); }

// path[0] is the selected item itself. A path whose first entry has no record gives 0 without
// touching the buffer.
int bxrGetCurrentCatTitle(char* buf, int size) {
  const auto path = krbrowser::SelectedPath();
  if (path.empty() || !path[0].has_record) return 0;
  return copy_title(buf, size, path[0].title);
}

int bxrGetPartsName(char* buf, int size) { return bxrGetCurrentCatTitle(buf, size); }

// MakerIndex finds the maker's entry on the selected path. A negative index means there is none,
// and 0 is returned.
int bxrGetMakerID(void) {
  const auto path = krbrowser::SelectedPath();
  const int maker = krbrowser::MakerIndex(path);
  return maker < 0 ? 0 : path[static_cast<size_t>(maker)].id;
}

int bxrGetMakerName(char* buf, int size) {
  const auto path = krbrowser::SelectedPath();
  const int maker = krbrowser::MakerIndex(path);
  if (maker < 0) return 0;
  return copy_title(buf, size, path[static_cast<size_t>(maker)].title);
}

// The buffer is emptied even when the path has no class title, so a caller always gets a
// terminated string or 0.
int bxrGetClassName(char* buf, int size) {
  std::string title;
  const bool found = krbrowser::ClassTitle(krbrowser::SelectedPath(), &title);
  if (!buf || size <= 0) return 0;
  std::memset(buf, 0, static_cast<size_t>(size));
  if (!found) return 0;
  bxr_strncpy(buf, title.c_str(), size);
  return 1;
}

// exclude_maker and from_parent are passed to JoinPathTitles as flags. bxrGetMakerPartsName uses
// neither, and bxrGetHinnMeis uses both. An empty joined text gives 0 with the buffer zeroed.
int bxrGetMakerPartsNameEx(char* buf, int size, const char* separator, int exclude_maker,
                           int from_parent) {
  if (!buf || size <= 0) return 0;
  std::memset(buf, 0, static_cast<size_t>(size));
  std::string sep = separator ? separator : "";
  if (sep.size() > kSeparatorLimit) sep.resize(kSeparatorLimit);
  const std::string text = krbrowser::JoinPathTitles(krbrowser::SelectedPath(), sep.c_str(),
                                                     exclude_maker != 0, from_parent != 0, size);
  if (text.empty()) return 0;
  std::memcpy(buf, text.c_str(), text.size());
  return 1;
}

int bxrGetMakerPartsName(char* buf, int size, const char* separator) {
  return bxrGetMakerPartsNameEx(buf, size, separator, 0, 0);
}

int bxrGetHinnMeis(char* buf, int size, const char* separator) {
  return bxrGetMakerPartsNameEx(buf, size, separator, 1, 1);
}

int BxrCurCatInfoIs3DParaDataParts(void) {
  return (selected_attr(catalog_dialog()) & BXRCAT_ATTR_3DPARA) ? 1 : 0;
}

int bxrCurCatIs3DParaData(HWND dialog) {
  return (selected_attr(dialog) & BXRCAT_ATTR_3DPARA) ? 1 : 0;
}

int bxrCurCatIs3DData(HWND dialog) {
  return (selected_attr(dialog) & BXRCAT_ATTR_3DNOPARA) ? 1 : 0;
}

// The record keeps each time as two 32-bit halves. For example, high 1 and low 5 give 4294967301.
// creation picks CTIME/HICTIME, otherwise UTIME/HIUTIME.
int64_t bxrGetCurCatInfoTime(HWND dialog, int creation) {
  const CatInfo* r = BxrGetCurCatInfoByItem(dialog);
  if (!r) return 0;
  const uint32_t low = creation ? r->CTIME : r->UTIME;
  const uint32_t high = creation ? r->HICTIME : r->HIUTIME;
  return static_cast<int64_t>((static_cast<uint64_t>(high) << 32) | low);
}

// A negative link count is reported as 0.
int bxrGetCurCatLinkCount(void) {
  const CatInfo* r = krbrowser::SelectedRecord();
  return r && r->LSUM > 0 ? r->LSUM : 0;
}

// The ID is zero-padded to eight digits: ID 42 gives "00000042".
int bxrGetCurCatIDText(HWND dialog, char* buf, int size) {
  if (!buf || size <= 0) return 0;
  std::memset(buf, 0, static_cast<size_t>(size));
  const CatInfo* r = BxrGetCurCatInfoByItem(dialog);
  if (!r) return 0;
  char text[32];
  std::snprintf(text, sizeof text, "%08d", r->ID);
  return bxr_strncpy(buf, text, size);
}

int bxrGetCurCatDataFileName(HWND dialog, char* buf, int size, int with_folder) {
  if (!buf || size <= 0) return 0;
  std::memset(buf, 0, static_cast<size_t>(size));
  const CatInfo* r = BxrGetCurCatInfoByItem(dialog);
  return r ? bxrGetDatFileNameByStatus(with_folder, buf, size, r) : 0;
}

// With from_parent set, index 0 (the selected item) is skipped, so only its ancestors are
// compared. Entries without a record never match.
int bxrIsCatIDOnSelectedPath(int cat_id, int from_parent) {
  const auto path = krbrowser::SelectedPath();
  for (size_t i = from_parent ? 1 : 0; i < path.size(); ++i)
    if (path[i].has_record && path[i].id == cat_id) return 1;
  return 0;
}

// Online every record counts as present. A data item (FCID 0) is checked through its data. A
// folder is checked by its sub-folder under the database path.
int bxrCatInfoDataExists(const CatInfo* record) {
  if (!record) return 0;
  if (BxrCheckOnLineStatus() == 1) return 1;
  if (record->FCID == 0) return bxrCheckDataExist(record) ? 1 : 0;
  char folder[1024] = {};
  bxrGetDataBasePath(folder);
  std::string path = folder;
  if (!path.empty() && path.back() != '\\' && path.back() != '/') path += '\\';
  char sub[64] = {};
  if (record->PID != 0) {
    bxrGetSubDirName(0, record, sub, sizeof sub);
  } else {
    // A top-level record's sub-folder is built from SDID. With database status 0 and SDID 7, for
    // example, this gives "*0007\".
    std::snprintf(sub, sizeof sub, bxrGetDataBaseStatus() ? "U***%04d\\" : "*%04d\\",
                  record->SDID);
  }
  path += sub;
  if (!path.empty()) path.pop_back();  // the folder itself, without its backslash
  return bxrFileDirIsExist(path.c_str()) ? 1 : 0;
}

int bxrCatEditAllowed(void) {
  return krbrowser::CatEditAllowed(BxrgEditRight(nullptr), BxrgAppType(nullptr),
                                   bxrIsUserCatInfo() == 1)
             ? 1
             : 0;
}

// Only data items (FCID 0) are editable. force skips the edit-right check.
int bxrCurCatItemIsEditableData(int force) {
  const CatInfo* r = krbrowser::SelectedRecord();
  if (!r || r->FCID != 0) return 0;
  return force || bxrCatEditAllowed() ? 1 : 0;
}

int bxrGetCatDlgCatFileName(int with_folder, int unused, char* buf, int size) {
  (void)unused;
  if (!buf || size <= 0) return 0;
  return bxrGetCatInfoFileName(with_folder, buf, size);
}

// The fields come from the selected record, the current part and view, the 3D link and the maker.
// Nothing is written when the formatted text does not fit, and otherwise its length is returned.
int bxrFormatCurPartsID(int url_encode, char separator, char* buf, int size) {
  if (!buf || size <= 0) return 0;
  std::memset(buf, 0, static_cast<size_t>(size));
  const CatInfo* selected = krbrowser::SelectedRecord();
  if (!selected) return 0;
  krbrowser::PartsIDFields f;
  f.dbs = bxrGetDataBaseStatus();
  f.ols = BxrCheckOnLineStatus();
  f.catid = selected->ID;
  f.dtid = bxr_GetPartsID(bxr_CurrentPartsIndex(1, 0));
  f.viewid = bxrSysCurrentDrawView(1, 0);
  f.view3d_offered = KR3DLink_IsAvailable() != 0;
  f.view3dss = KR3DLink_IsOn() ? 1 : 0;
  f.makerid = bxrGetMakerID();
  char vars[krbrowser::kPartsIDVarSize] = {};
  bxrGetCurPartsVarIDValueStr(url_encode, separator, vars, sizeof vars);
  return copy_whole(buf, size, krbrowser::FormatPartsID(f, separator, vars, size));
}

// Tab-separated, without URL encoding.
int bxrGetCurPartsID(char* buf, int size) { return bxrFormatCurPartsID(0, '\t', buf, size); }

// Nothing is saved when no parts ID could be formed.
int bxrSaveCurPartsID(void) {
  char partsid[kPartsIDSize] = {};
  if (bxrGetCurPartsID(partsid, sizeof partsid) <= 0) return 0;
  return bxrWriteSelPartsIDCat(partsid);
}

}  // extern "C"
