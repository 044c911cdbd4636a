// Selecting a part from a parts-ID string: the tree is rebuilt along the
// path to its catalog, the catalog item is chosen and its parts data read
// with the string's row, view, 3D state and variable values, and drawn.
#include <windows.h>
#include <commctrl.h>

#include "browser_links.h"
#include "browser_services.h"
#include "bxrbase/facade.h"
#include "bxrbase/partsid.h"
#include "catalog_queries.h"
#include "catalog_tree.h"
#include "core_api.h"
#include "layer_resources.h"
#include "layer_settings.h"
#include "layer_utils.h"
#include "layer_window_utils.h"

namespace {

constexpr int kSelectedIDSize = 1024;

// Empties the tree, hidden meanwhile, with the records of its items.
void empty_tree() {
  HWND tree = krbrowser::CatalogTreeWindow();
  if (!tree) return;
  ShowWindow(tree, SW_HIDE);
  bxrDeleteAllCatTreeItems(tree);
}

// The catalog of a parts-ID string: its CATID, else its leading number.
int catalog_of(const char* partsid) {
  const int cat_id = bxrPartsIDAnalysis_GetCatID();
  return cat_id != 0 ? cat_id : bxratoi(partsid);
}

}  // namespace

extern "C" {

int KRSetPartsToCtl(const char* partsid, const char* search) {
  bxrPartsIDAnalysis(partsid);
  const int cat_id = partsid ? catalog_of(partsid) : bxrPartsIDAnalysis_GetCatID();
  bxrSetWindowLockKeep(1);
  empty_tree();
  bxrResetSearchCtls();
  bxrDataEleCtlReset();
  bxrSetMainCtlFontByLangID(KRGetCurLangID());
  HWND main = krbrowser::MainDialog().GetHandle();
  const int pane = bxrGetCatPaneButton(main);
  bxrSetCatDlgPane(krbrowser::CatalogDialog().GetHandle(), pane ? pane : krbrowser::kPaneTree,
                   cat_id, search);
  bxrCheckUserDataBaseButton(main, bxrGetDataBaseStatus());
  BxrSetWindowLockStatus(1);
  bxrPartsIDAnalysis_UnLoad();
  return bxrResetAllVarNoResetStatus();
}

int KRSetPartsToCtlWithSetDataBaseStatus(const char* partsid, const char* search) {
  if ((!partsid || !*partsid) && bxrIsStrNullSpace(search)) return 0;
  bxrSetStatusByPartsIDString(partsid);
  KRSetPartsToCtl(partsid, search);
  return 1;
}

int bxrSelectSavedParts(void) {
  char saved[kSelectedIDSize] = {};
  bxrReadSelPartsIDCat(saved, sizeof saved);
  return KRSetPartsToCtl(saved, nullptr);
}

int bxrReselectCurParts(void) {
  char partsid[kSelectedIDSize] = {};
  if (bxrGetCurPartsID(partsid, sizeof partsid) <= 0) return bxrSelectSavedParts();
  return KRSetPartsToCtl(partsid, nullptr);
}

int bxrSelectPartsByIDString(const char* partsid) {
  if (!partsid || !*partsid) return 0;
  bxrPartsIDAnalysis(partsid);
  bxrSetWindowLockKeep(1);
  empty_tree();
  bxrDataEleCtlReset();
  bxrFillCatTreeIfEmpty(0, nullptr);
  BxrSetWindowLockStatus(1);
  bxrPartsIDAnalysis_UnLoad();
  return 1;
}

int bxrResetAllVarNoResetStatus(void) {
  int cleared = 0;
  const int count = bxr_GetVarCount();
  for (int i = 0; i < count; ++i)
    if (bxrSetCurrentQData_NoResetStatus(i, 0)) cleared = 1;
  return cleared;
}

}  // extern "C"
