// The parts view for outside hosts: the view container created alone as a
// child of a host window. Creating it replaces the process's data context by
// one keyed by the container, so a full browser and a parts view do not run
// side by side in one process.
#include "parts_view_internal.h"

#include <cstdint>

#include "browser_parts.h"
#include "browser_services.h"
#include "bxrbase/facade.h"
#include "bxrbase/partsid.h"
#include "bxrbase/strings.h"
#include "bxrbase/catalog_records.h"
#include "catalog_tree.h"
#include "core_api.h"
#include "krres_ids.h"
#include "layer_resources.h"
#include "layer_settings.h"
#include "layer_utils.h"
#include "edition_rights.h"
#include "read_drawing.h"

namespace {

constexpr int kPathSize = 256;
char* g_partsid_buffer = nullptr;

// Reads the catalog item of a parsed parts-ID string into the core and draws
// its part into the current draw view: the view alone has no catalog tree
// and no parts list to choose through.
void show_parsed_part(const char* partsid) {
  int cat_id = bxrPartsIDAnalysis_GetCatID();
  if (cat_id == 0) cat_id = bxratoi(partsid);
  CatInfo record;
  if (!bxrGetCatInfoByCatID(cat_id, &record)) return;
  char data_file[kPathSize] = {};
  if (bxrGetDatFileNameByStatus(1, data_file, sizeof data_file, &record) <= 0) return;
  bxrReadCatItemPartsList(nullptr, data_file, record.ID);
}

}  // namespace

namespace krbrowser {
char* PartsViewBuffer() { return g_partsid_buffer; }
}  // namespace krbrowser

extern "C" {

HWND bxrCreatPartsView(HWND parent) {
  if (!BxrWinInternet_Load()) return nullptr;
  if (!krbrowser::ModuleInstance().GetHandle())
    krbrowser::ModuleInstance().SetHandle(static_cast<HINSTANCE>(KRGetMainModuleHandle()));
  HWND container = bxrDialogCreateWithParam(krbrowser::ModuleInstance().GetHandle(),
                                            KRRES_D_VIEW_CONTAINER, parent, bxrViewDlgProc, 0);
  if (!container) return nullptr;
  bxr_currentdb_free();
  bxr_currentdb_ini(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(container)));
  // Without a browser nothing else tells the core where the catalog lies.
  char folder[kPathSize] = {};
  bxrInitDataBasePath(folder, sizeof folder);
  bxrLoadLtColorSettings();
  bxrSetKestrelRightByProductType(krbrowser::kPartsViewAppCode);
  return container;
}

int bxrCreateKestrelForView(HWND host, char* partsid) {
  int code = krbrowser::kPartsViewAppCode;
  BxrgAppCode(&code);
  krbrowser::OwnerWindow().SetHandle(nullptr);
  krbrowser::HostWindow().SetHandle(host);
  g_partsid_buffer = partsid;
  return 0;
}

int bxrLoadPartsData(HWND, const char* partsid) {
  if (krbrowser::CatalogTreeWindow()) {
    bxrSelectPartsByIDString(partsid);
    return 1;
  }
  if (!partsid || !*partsid) return 1;
  bxrPartsIDAnalysis(partsid);
  show_parsed_part(partsid);
  bxrPartsIDAnalysis_UnLoad();
  return 1;
}

void bxrUnLoadPartsData(HWND view) {
  bxr_currentdb_free();
  if (view && IsWindow(view)) DestroyWindow(view);
}

int bxrSetCurOrigPos(double x, double y) {
  bxrPartsIDAnalysis_SetOrigCoordinates(x, y);
  return 1;
}

}  // extern "C"
