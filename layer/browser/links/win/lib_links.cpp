// The run-time links to the parts data editor (bxredit.dll) and the DXF
// library (bxrdxf.dll). Each is loaded from the application folder at its
// first use and freed with the main dialog; around the editor windows the
// links hand over the selected item's title and data file and read the
// current drawing again afterwards.
#include <windows.h>

#include <cstdint>

#include "browser_services.h"
#include "bxrbase/facade.h"
#include "bxrbase/settings.h"
#include "catalog_queries.h"
#include "cmd_panel_internal.h"
#include "draw_view.h"
#include "krres_ids.h"
#include "layer_resources.h"
#include "layer_window_utils.h"
#include "lib_links.h"
#include "runtime_link.h"
#include "bxrlayer/readdraw.h"

namespace {

// The editor's entry points, in the order of the names below.
enum EditProc { kDataEdit, kDrawEdit, kDrawManage, kSavePrgEle, kReSaveData, kSave3D };
krbrowser::RuntimeLink& edit_link() {
  static krbrowser::RuntimeLink link({"bxrCreateDataEditWindow", "bxrCreateDrawEditWindow",
                                      "bxrCreateDrawManageWindow", "bxrSavePrgEleFile",
                                      "bxrReSaveDataFile", "bxrSave3DDataFile"});
  return link;
}
enum DxfProc { kDxfIn, kDxfOutByDlg, kGetEleFromCadDB };
krbrowser::RuntimeLink& dxf_link() {
  static krbrowser::RuntimeLink link({"bxrDxfIn", "bxrDxfOutbyDlg", "bxrGetEleFromCadDB"});
  return link;
}

constexpr char kEditFile[] = "bxredit.dll";
constexpr char kDxfFile[] = "bxrdxf.dll";

// The entry point, loading the library first when needed; a missing library
// or name shows the link's message, owned by `owner`, and gives null.
template <typename F>
F bound_proc(krbrowser::RuntimeLink& link, const char* file, int message, HWND owner, int index) {
  if (!link.Loaded()) link.Load(file);
  F proc = link.Proc<F>(static_cast<size_t>(index));
  if (!proc) KRResBoxMessageByID(owner, message, KRRES_S_APP_ERROR_CAPTION, MB_ICONERROR);
  return proc;
}
template <typename F>
F edit_proc(HWND owner, EditProc index) {
  return bound_proc<F>(edit_link(), kEditFile, KRRES_S_EDIT_LIB_MISSING, owner, index);
}
template <typename F>
F dxf_proc(HWND owner, DxfProc index) {
  return bound_proc<F>(dxf_link(), kDxfFile, KRRES_S_DXF_LIB_MISSING, owner, index);
}

// The selected catalog item's title (180 bytes) and data file (256 bytes).
struct SelectedItem {
  char title[180] = {};
  char data_file[256] = {};
};
SelectedItem selected_item() {
  SelectedItem item;
  bxrGetCurrentCatTitle(item.title, sizeof item.title);
  bxrGetCurCatDataFileName(krbrowser::CatalogDialog().GetHandle(), item.data_file,
                           sizeof item.data_file, 1);
  return item;
}

// The current parts row, its current view and its parts ID.
struct CurrentRow {
  int row = 0, view = 0, parts_id = 0;
};
CurrentRow current_row() {
  CurrentRow c;
  c.row = bxr_CurrentPartsIndex(1, 0);
  c.view = bxr_CurrentDrawView(1, c.row, 0);
  c.parts_id = bxr_GetPartsID(c.row);
  return c;
}

using DataEditFn = int (*)(HWND, const char*, const char*, const char*);
using DrawEditFn = int (*)(HWND, const char*, const char*, const char*, const char*);
using DrawManageFn = int (*)(HWND, const char*);
using SavePrgEleFn = int (*)(HWND, const char*, int, int, int, int, uint64_t, char*, int*);
using ReSaveFn = int (*)(HWND, const char*, int, const char*, const char*, int, const char*,
                         const char*, int);
using Save3DFn = int (*)(HWND, const char*, const char*, const char*, int, int, int, char*, int*);
using DxfInFn = int (*)(const char*);
using DxfOutByDlgFn = int (*)(HWND, int);
using GetEleFn = int (*)(HWND);

}  // namespace

extern "C" {

int BxrEditLink_Load(void) { return edit_link().Load(kEditFile); }
int BxrEditLink_Free(void) {
  edit_link().Free();
  return 0;
}
int BxrDxfLink_Load(void) { return dxf_link().Load(kDxfFile); }
int BxrDxfLink_Free(void) {
  dxf_link().Free();
  return 0;
}

int BxrEditLink_DataEdit(HWND owner) {
  auto proc = edit_proc<DataEditFn>(owner, kDataEdit);
  if (!proc) return 0;
  const SelectedItem item = selected_item();
  bxrSaveCurPartsID();
  const CurrentRow c = current_row();
  bxrReLoadCurDrawData(c.parts_id, c.row, c.view, 0);
  const int result = proc(owner, item.title, item.data_file, "BXRDATA");
  bxrReLoadCurDrawData(c.parts_id, c.row, c.view, 1);
  return result;
}

int BxrEditLink_DrawEdit(HWND owner, HWND main_dialog, const char* extra_key) {
  auto proc = edit_proc<DrawEditFn>(owner, kDrawEdit);
  if (!proc) return 0;
  const int row = bxr_getPartsIndexFromDrawData();
  const int view = bxr_getDrawViewIDFromDrawData();
  char start[1024] = {}, end[1024] = {}, section[1024] = {};
  bxr_GetSectionNamePair(row, view, start, end);
  bxr_getSectionName(section, start);
  const SelectedItem item = selected_item();
  const int result = proc(owner, item.title, item.data_file, section, extra_key);
  char none[1] = {};
  BxrgSectionExKey(none, 0);
  HWND draw_view = bxrGetMainDrawViewWnd(main_dialog);
  bxrSetCurDrawView(draw_view);
  BxrReadEleFromDataBase(draw_view, 1, 0, 1, 0.0, 0);
  bxrUpdateCmdStates();
  return result;
}

int BxrEditLink_DrawManage(HWND owner) {
  auto proc = edit_proc<DrawManageFn>(owner, kDrawManage);
  if (!proc) return 0;
  bxrSaveCurPartsID();
  const CurrentRow c = current_row();
  const SelectedItem item = selected_item();
  const int result = proc(owner, item.data_file);
  bxrReLoadCurDrawData(c.parts_id, c.row, c.view, 1);
  return result;
}

int BxrEditLink_HasSaves(HWND owner) {
  return edit_proc<SavePrgEleFn>(owner, kSavePrgEle) && edit_proc<ReSaveFn>(owner, kReSaveData) ? 1 : 0;
}

int BxrEditLink_SavePrgEleFile(HWND owner, HWND draw_view, int row, int view, int a, int b,
                               char* name, int* error) {
  auto proc = edit_proc<SavePrgEleFn>(owner, kSavePrgEle);
  if (!proc) return 0;
  const SelectedItem item = selected_item();
  return proc(owner, item.data_file, row, view, a, b,
              static_cast<uint64_t>(reinterpret_cast<uintptr_t>(draw_view)), name, error);
}

int BxrEditReSaveData(HWND owner, const char* view_list, const char* parts_text, int parts_id,
                      const char* section, const char* section_3d, int append) {
  auto proc = edit_proc<ReSaveFn>(owner, kReSaveData);
  if (!proc) return 0;
  const SelectedItem item = selected_item();
  return proc(owner, item.data_file, bxr_CurrentPartsIndex(1, 0), view_list, parts_text, parts_id,
              section, section_3d, append);
}

int BxrEditSave3DData(HWND owner, const char* data_file, const char* file_3d, const char* suffix,
                      int row, int new_part, int parts_id, char* name, int* error) {
  auto proc = edit_proc<Save3DFn>(owner, kSave3D);
  if (!proc) return 0;
  return proc(owner, data_file, file_3d, suffix, row, new_part, parts_id, name, error);
}

int BxrDxfLink_DxfIn(HWND owner, const char* path) {
  auto proc = dxf_proc<DxfInFn>(owner, kDxfIn);
  return proc ? proc(path) : 0;
}

int BxrDxfLink_GetEleFromCadDB(HWND owner) {
  auto proc = dxf_proc<GetEleFn>(owner, kGetEleFromCadDB);
  if (!proc) return 0;
  bxrSaveCurPartsID();
  return proc(owner);
}

int BxrDxfLink_OutByDlg(HWND owner) {
  auto proc = dxf_proc<DxfOutByDlgFn>(owner, kDxfOutByDlg);
  return proc ? proc(owner, 1) : 0;
}

}  // extern "C"
