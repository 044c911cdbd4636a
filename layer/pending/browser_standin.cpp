// Stand-in of the catalog browser's getters and refreshes and of the online
// client's switches, keeping their contract for the application services.
// The browser and the online client replace it as they are built.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "../browser/browser_parts.h"
#include "../browser/browser_services.h"
#include "../browser/draw_view.h"
#include "browser_standin.h"
#include "core_api.h"
#include "kr_port.h"
#include "layer_settings.h"
#include "layer_utils.h"
#include "layer_window_utils.h"
#include "online_session.h"

namespace krbrowser::standin {
namespace {
Selection g_selection;
Calls g_calls;
}  // namespace

void SetSelection(const Selection& selection) { g_selection = selection; }
Calls& Record() { return g_calls; }
void Reset() {
  g_selection = Selection();
  g_calls = Calls();
}

}  // namespace krbrowser::standin

using krbrowser::standin::g_selection;

namespace {

const krbrowser::standin::CatalogRecord* maker_record() {
  const auto& path = krbrowser::standin::g_selection.path;
  for (auto it = path.rbegin(); it != path.rend(); ++it)
    if (it->flags & 0x40) return &*it;
  return nullptr;
}

}  // namespace

extern "C" {

int bxrGetMakerID(void) {
  const auto* maker = maker_record();
  return maker ? maker->id : 0;
}

int bxrGetMakerName(char* buf, int size) {
  const auto* maker = maker_record();
  if (!maker || !buf || size <= 0) return 0;
  bxr_strncpy(buf, maker->title.c_str(), size);
  return 1;
}

int bxrFormatCurPartsID(int url_encode, char separator, char* buf, int size) {
  if (!buf || size <= 0) return 0;
  std::memset(buf, 0, static_cast<size_t>(size));
  const auto& sel = krbrowser::standin::g_selection;
  if (sel.path.empty() || !sel.part) return 0;
  const std::string sep(1, separator);
  char item[64];
  std::string text;
  const auto add = [&](const char* name, int value) {
    std::snprintf(item, sizeof item, "%s=%d", name, value);
    text += item + sep;
  };
  add("DBS", sel.dbs);
  add("OLS", sel.ols);
  add("CATID", sel.path.back().id);
  add("DTID", sel.dtid);
  add("VIEWID", sel.viewid);
  if (sel.view3dss >= 0) add("VIEW3DSS", sel.view3dss);
  add("MAKERID", bxrGetMakerID());
  for (const std::string& value : sel.values) {
    if (url_encode) {
      std::string encoded(3 * value.size() + 2, '\0');
      if (bxrUrlEncode(value.c_str(), encoded.data(), static_cast<int>(encoded.size())) > 0) {
        text += encoded.c_str() + sep;
        continue;
      }
    }
    text += value + sep;
  }
  if (text.size() >= static_cast<size_t>(size)) return 0;
  return bxr_strncpy(buf, text.c_str(), size);
}

int bxrGetCurPartsID(char* buf, int size) { return bxrFormatCurPartsID(0, '\t', buf, size); }

int bxrGetCurPartsFolderID(void) {
  const auto& sel = krbrowser::standin::g_selection;
  return sel.path.empty() ? 0 : sel.path.back().id;
}

int bxrGetCurrentCatURL(char* buf, int size, char* program, int program_size) {
  if (program && program_size > 0) program[0] = '\0';
  if (!buf || size <= 0) return 0;
  buf[0] = '\0';
  const auto& sel = krbrowser::standin::g_selection;
  if (sel.path.empty()) return 0;
  return bxr_strncpy(buf, sel.path.back().url.c_str(), size);
}

int bxrSwitchDataBasePath(int entry, const char* folder) {
  std::string target;
  if (entry >= 1 && entry <= krlayer::kRecentCount)
    target = krlayer::ReadRecentDataBasePath(entry);
  else if (folder)
    target = folder;
  if (bxrIsStrNullSpace(target.c_str())) return 0;
  char previous[1024] = {};
  bxrGetDataBasePath(previous);
  if (!bxrIsStrNullSpace(previous)) bxrPushRecentDataBasePath(previous);
  bxrWriteDataBasePathSetting(target.c_str());
  bxrSetDataBasePath(target.c_str());
  bxrSetRecentDataBaseMenu(target.c_str());
  return 1;
}

LPARAM bxrListView_GetItemlParam(HWND list, int item, int sub_item) {
  if (!list || item < 0) return 0;
  LVITEMA lv = {};
  lv.mask = LVIF_PARAM;
  lv.iItem = item;
  lv.iSubItem = sub_item;
  if (!SendMessageA(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&lv))) return 0;
  return lv.lParam;
}

void bxrListView_EnsureSelectVisible(HWND list) {
  if (!list) return;
  const LRESULT item = SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED);
  if (item >= 0) SendMessageA(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(item), FALSE);
}

int bxrShowCatItemData(HWND, HWND, void*) { return ++krbrowser::standin::Record().show_cat_item; }
HWND bxrGetDataListGridWnd(HWND) { return nullptr; }
void bxrFreeGridWinDataLists(HWND) {}
void bxrSetDrawViewCtlStatus(HWND) {}
void bxrSyncViewModeCtls(HWND) {}
int bxrUpdateCmdStates(void) { return 1; }
void bxrResetDataListGrid(HWND, int) {}
void bxrClearViewMessageCtl(HWND view_container) {
  HWND parent = view_container ? GetParent(view_container) : nullptr;
  if (parent) SetDlgItemTextA(parent, 1090, "");
}

// The online switches and requests are the online client's own.
int bxrIsOnLine(void) { return BxrCheckOnLineStatus(); }

int bxrIsCatIDOnSelectedPath(int cat_id, int from_parent) {
  const auto& path = krbrowser::standin::g_selection.path;
  const size_t n = path.size() - (from_parent && !path.empty() ? 1 : 0);
  for (size_t i = 0; i < n && i < path.size(); ++i)
    if (path[i].id == cat_id) return 1;
  return 0;
}

int bxrGetMakerPartsNameEx(char* buf, int size, const char* separator, int exclude_maker,
                           int from_parent) {
  if (!buf || size <= 0) return 0;
  std::memset(buf, 0, static_cast<size_t>(size));
  const auto& path = krbrowser::standin::g_selection.path;
  size_t end = path.size() - (from_parent && !path.empty() ? 1 : 0);
  size_t begin = 0;
  for (size_t i = end; i-- > 0;)
    if (path[i].flags & 0x40) {
      begin = exclude_maker ? i + 1 : i;
      break;
    }
  std::string text;
  for (size_t i = begin; i < end; ++i) {
    const std::string next = text.empty() ? path[i].title : text + separator + path[i].title;
    if (next.size() >= static_cast<size_t>(size)) break;
    text = next;
  }
  if (text.empty()) return 0;
  std::memcpy(buf, text.data(), text.size());
  return 1;
}

int bxrGetMakerPartsName(char* buf, int size, const char* separator) {
  return bxrGetMakerPartsNameEx(buf, size, separator ? separator : "", 0, 0);
}

// Neutral answer until the toolbar is built: no embedding host.
int KRGetActiveXStatus(void) { return 0; }

int bxrGetCurPartsOptionDataStr(char* buf, int size, const char* separator, int editable_only) {
  (void)editable_only;
  if (!buf || !separator || size <= 0) return 0;
  std::memset(buf, 0, static_cast<size_t>(size));
  std::string text;
  for (const auto& option : krbrowser::standin::g_selection.options) {
    const std::string entry = option + separator;
    if (text.size() + entry.size() < static_cast<size_t>(size)) text += entry;
  }
  std::memcpy(buf, text.data(), text.size());
  return static_cast<int>(text.size());
}

// Combo fill of the search result file: 4-byte lead, then records of a
// 4-byte length, the title and a 4-byte catalog ID; the file ends with
// "bxrikrok".
int bxrReadCatSearchResultFile(HWND combo, const char* path) {
  FILE* f = path ? std::fopen(path, "rb") : nullptr;
  if (!f) return 0;
  std::string data;
  char chunk[4096];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0 && data.size() < (1u << 24))
    data.append(chunk, n);
  std::fclose(f);
  if (data.size() < 12 || data.compare(data.size() - 8, 8, "bxrikrok") != 0) return 0;
  auto le32 = [&](size_t at) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(data.data()) + at;
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
  };
  const size_t end = data.size() - 8;
  for (size_t at = 4; at + 4 <= end;) {
    const uint32_t len = le32(at);
    if (len > end - at - 4 || end - at - 4 - len < 4) break;
    const std::string title = data.substr(at + 4, len);
    const uint32_t id = le32(at + 4 + len);
    const LRESULT item = SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(title.c_str()));
    if (item >= 0) SendMessageA(combo, CB_SETITEMDATA, static_cast<WPARAM>(item), id);
    at += 8 + len;
  }
  return 1;
}

int bxrReadPartsSearchResultFile(HWND panel, int sum, int page, const char* path) {
  (void)panel;
  FILE* f = path ? std::fopen(path, "rb") : nullptr;
  if (!f) return 0;
  std::fclose(f);
  auto& calls = krbrowser::standin::Record();
  calls.parts_search_sum = sum;
  calls.parts_search_page = page;
  return 1;
}

int bxrEnablePartsSearchCtls(HWND panel, int enable) {
  if (!panel) return 0;
  static const int kIds[] = {1133, 1134, 1135, 1137, 1142, 1143, 1146};
  for (int id : kIds) EnableWindow(GetDlgItem(panel, id), enable ? TRUE : FALSE);
  return 1;
}

int bxrSearchCatToCombo(HWND combo, const char* text, const char* maker) {
  (void)maker;
  if (!text) return 0;
  SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  SetWindowTextA(combo, text);
  ++krbrowser::standin::Record().local_searches;
  return 1;
}

int bxrFillCatSearchCombo(HWND combo, const char* maker) {
  (void)maker;
  if (SendMessageA(combo, CB_GETCOUNT, 0, 0) > 0) return 0;
  ++krbrowser::standin::Record().local_searches;
  return 1;
}

int bxrRebuildDataListGrid(HWND data_list, int value) {
  (void)data_list;
  (void)value;
  return ++krbrowser::standin::Record().grid_rebuilds;
}

int bxrSetViewPartsNameText(HWND view_container, const char* text) {
  (void)view_container;
  (void)text;
  return 1;
}

int bxrGetCurCatDataFileName(HWND catalog_dialog, char* buf, int size, int online_form) {
  (void)catalog_dialog;
  (void)online_form;
  if (!buf || size <= 0) return 0;
  std::memset(buf, 0, static_cast<size_t>(size));
  return bxr_strncpy(buf, krbrowser::standin::g_selection.data_file.c_str(), size);
}
void bxrFreeSearchResultItemData(LPARAM data) { std::free(reinterpret_cast<void*>(data)); }

// Without the variable grid window the default data base is shown.
int bxrGridWin_GetCurDB(HWND) { return 0; }
int BxrDxfLink_DxfIn(HWND, const char* path) {
  auto& calls = krbrowser::standin::Record();
  calls.dxf_in_paths.push_back(path ? path : "");
  return calls.dxf_in_result;
}
// Without the view container's option panel, the stored choice stands for
// its colour-by-line-type box: 1 is off, any other value or none is on.
int bxrgGetDrawColorByLineTypeSet(void) {
  HWND view = krbrowser::CurrentDrawView().GetHandle();
  unsigned char status[4] = {};
  const bool off = bxrReadSettingofBinary("SELSET", "SETCBYLT_STATUS", status, sizeof status) == 4 &&
                   kr_get_le32s(status) == 1;
  return off ? bxrRemoveDrawFunction(view, 0x40) : bxrOrDrawFunction(view, 0x40);
}
int KR3DLink_Free(void) {
  ++krbrowser::standin::Record().link3d_frees;
  return 0;
}


}  // extern "C"

// The main command window's panes, bare until their windows are built: each
// keeps its holder while it lives.
namespace {

INT_PTR pane_proc(BXR_DIALOG_PROPERTY& holder, HWND dialog, UINT msg) {
  // A pane takes no focus when it is made: that would activate the host
  // before the main dialog is ready.
  if (msg == WM_INITDIALOG) {
    holder.SetHandle(dialog);
    return FALSE;
  }
  if (msg == WM_DESTROY && holder.GetHandle() == dialog) holder.SetHandle(nullptr);
  return FALSE;
}

}  // namespace

extern "C" {

INT_PTR CALLBACK bxrViewDlgProc(HWND dialog, UINT msg, WPARAM, LPARAM) {
  return pane_proc(krbrowser::ViewContainer(), dialog, msg);
}
INT_PTR CALLBACK bxrDataDlgProc(HWND dialog, UINT msg, WPARAM, LPARAM) {
  if (msg == WM_INITDIALOG) krbrowser::DataListGrid().SetHandle(dialog);
  if (msg == WM_DESTROY && krbrowser::DataListGrid().GetHandle() == dialog)
    krbrowser::DataListGrid().SetHandle(nullptr);
  return pane_proc(krbrowser::DataList(), dialog, msg);
}
INT_PTR CALLBACK bxrCmdDlgProc(HWND dialog, UINT msg, WPARAM, LPARAM) {
  return pane_proc(krbrowser::CommandPanel(), dialog, msg);
}
INT_PTR CALLBACK bxrCatDlgProc(HWND dialog, UINT msg, WPARAM, LPARAM) {
  return pane_proc(krbrowser::CatalogDialog(), dialog, msg);
}

// No toolbar yet: every toolbar operation finds none.
HWND bxrCreateCmdReBar(HWND) { return nullptr; }
void bxrDestroyToolBarWnd(HWND toolbar) {
  if (toolbar) DestroyWindow(toolbar);
}
int bxrOnCmdToolBarCommand(HWND, WPARAM, LPARAM) { return 0; }
LRESULT bxrOnCmdToolBarNotify(HWND, WPARAM, NMHDR*) { return 0; }

int bxrInitMainMenu(HWND host) {
  if (!host) return 0;
  ++krbrowser::standin::Record().menu_setups;
  return 1;
}
int bxrSetMainMenuStatus(HMENU, int) { return 1; }
int bxrFreeUserMenuCmdTable(void) { return ++krbrowser::standin::Record().user_menu_frees; }
int bxrDoUserMenuCmd(WPARAM) {
  ++krbrowser::standin::Record().user_menu_commands;
  return 0;
}
int bxrMeasureRecentPartsItem(HWND, MEASUREITEMSTRUCT*) { return 0; }
int bxrDrawRecentPartsItem(DRAWITEMSTRUCT*) { return 0; }

int KRSetPartsToCtl(const char* partsid, const char*) {
  auto& calls = krbrowser::standin::Record();
  ++calls.set_parts;
  calls.set_parts_id = partsid ? partsid : "";
  return 1;
}
int KRSetPartsToCtlWithSetDataBaseStatus(const char* partsid, const char* search) {
  return KRSetPartsToCtl(partsid, search);
}
int bxrReselectCurParts(void) { return ++krbrowser::standin::Record().reselects; }
int bxrSettleDataBaseStatus(void) { return 1; }
int bxrToggleDataBaseStatus(void) { return 1; }
int bxrSaveSearchType(HWND) { return 0; }
int bxrSaveCurPartsID(void) {
  char partsid[1024] = {};
  if (bxrGetCurPartsID(partsid, sizeof partsid) <= 0) return 0;
  return bxrWriteSelPartsIDCat(partsid);
}
int bxrSendCurPartToWindow(HWND) { return ++krbrowser::standin::Record().parts_sent; }

int bxrFillHotKeyCombo(HWND catalog_dialog) {
  if (!catalog_dialog) return 0;
  ++krbrowser::standin::Record().hotkey_fills;
  return 1;
}
void bxrFocusHotKeyCombo(void) {}
int bxrRefreshFavoriteTree(HWND) { return 1; }

int bxrOpenSiryou(HWND) {
  ++krbrowser::standin::Record().documents;
  return 0;
}
void bxrDestroyGetCadDataWindow(void) {}

int BxrEditLink_Free(void) {
  ++krbrowser::standin::Record().library_frees;
  return 0;
}
int BxrDxfLink_Free(void) {
  ++krbrowser::standin::Record().library_frees;
  return 0;
}

}  // extern "C"
