// Resets of the catalog browser's search and data controls and the reload of
// the current drawing.
#include <windows.h>
#include <commctrl.h>

#include "../browser_hooks.h"
#include "../window_holders.h"
#include "bxrlayer/drawview.h"
#include "bxrlayer/list_view.h"
#include "bxrlayer/view_container.h"
#include "../core_api.h"
#include "../layer_resources.h"
#include "../layer_utils.h"
#include "../layer_window_utils.h"
#include "bxrbase/facade.h"
#include "bxrbase/partsid.h"
#include "bxrbase/settings.h"
#include "krres_ids.h"

namespace {

// Control ids of the browser's dialogs.
constexpr int kCatalogTree = 1003;
constexpr int kDataList = 1004;
constexpr int kViewMessage = 1012;
constexpr int kSearchCombo1 = 1065;
constexpr int kSearchCombo2 = 1067;
constexpr int kCodeCombo = 1135;
constexpr int kCodeResults = 1137;
constexpr int kCodeStatus = 1138;
constexpr int kCodeNext = 1139;

void empty_combo(HWND dialog, int id) {
  HWND combo = GetDlgItem(dialog, id);
  if (!combo) return;
  SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  SetWindowTextA(combo, "");
}

}  // namespace

extern "C" {

int bxrResetPartsCodeSearchPanel(HWND panel, int keep_combo) {
  if (!panel) return 0;
  if (!keep_combo) empty_combo(panel, kCodeCombo);
  HWND list = GetDlgItem(panel, kCodeResults);
  // The catalog dialog makes the panel's controls when the panel is first
  // shown, and resets them then when they were reset before.
  if (!list) SetPropA(panel, krlayer::kSearchPanelResetProp, reinterpret_cast<HANDLE>(1));
  if (list) {
    const int count = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      const LPARAM data = krsvc::Browser().lists.item_data(list, i, 0);
      if (data) krsvc::Browser().search.free_result_item(data);
    }
    SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
    while (SendMessageA(list, LVM_DELETECOLUMN, 0, 0)) {
    }
  }
  bxrSetDlgItemTextByResID(panel, kCodeStatus, KRRES_S_SEARCH_EMPTY);
  HWND next = GetDlgItem(panel, kCodeNext);
  if (next) EnableWindow(next, FALSE);
  return 1;
}

int bxrResetSearchCtls(void) {
  HWND catalog = krbrowser::CatalogDialog().GetHandle();
  if (catalog) {
    empty_combo(catalog, kSearchCombo1);
    empty_combo(catalog, kSearchCombo2);
    bxrResetPartsCodeSearchPanel(catalog, 0);
  }
  HWND data_list = krbrowser::DataList().GetHandle();
  HWND list = data_list ? GetDlgItem(data_list, kDataList) : nullptr;
  if (list) SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
  return 1;
}

int bxrDataEleCtlReset(void) {
  HWND data_list = krbrowser::DataList().GetHandle();
  HWND list = data_list ? GetDlgItem(data_list, kDataList) : nullptr;
  if (list) SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
  bxr_currentdb_free();
  HWND view = krbrowser::CurrentDrawView().GetHandle();
  if (view) {
    InvalidateRect(view, nullptr, TRUE);
    HWND message = GetDlgItem(view, kViewMessage);
    if (message) InvalidateRect(message, nullptr, TRUE);
  }
  HWND grid = data_list ? krsvc::Browser().catalog.data_list_grid(data_list) : nullptr;
  if (grid) {
    ShowWindow(grid, SW_HIDE);
    krsvc::Browser().grid.free_rows(grid);
    krsvc::Browser().grid.reset(grid, KRGetCurLangID());
    InvalidateRect(grid, nullptr, TRUE);
  }
  HWND container = krbrowser::ViewContainer().GetHandle();
  const auto& views = krsvc::Browser().views;
  views.set_option_states(views.option_panel(container));
  views.clear_message(container);
  views.show_message(view, "", 0);
  views.sync_mode(views.container_view(container));
  return krsvc::Browser().catalog.update_cmd_states();
}

int bxrReLoadCurDrawData(int parts_row_id, int data_index, int view, int from_saved) {
  if (from_saved) {
    char saved[1024] = {};
    bxrReadSelPartsIDCat(saved, sizeof saved);
    bxrPartsIDAnalysis(saved);
    bxrPartsIDAnalysis_SetPartsID(parts_row_id);
    bxrPartsIDAnalysis_SetDrawViewID(view);
  }
  const auto& views = krsvc::Browser().views;
  views.set_current(views.main_draw_view(krbrowser::MainDialog().GetHandle()));
  bxrSysCurrentDataIndex(0, data_index);
  int result = 0;
  HWND catalog = krbrowser::CatalogDialog().GetHandle();
  HWND data_list = krbrowser::DataList().GetHandle();
  HWND tree = catalog ? GetDlgItem(catalog, kCatalogTree) : nullptr;
  HWND list = data_list ? GetDlgItem(data_list, kDataList) : nullptr;
  if (tree) {
    HTREEITEM item = reinterpret_cast<HTREEITEM>(
        SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
    result = krsvc::Browser().catalog.show_item_data(tree, list, item);
  }
  if (list) krsvc::Browser().lists.ensure_selection_visible(list);
  if (from_saved) bxrPartsIDAnalysis_UnLoad();
  return result;
}

}  // extern "C"
