// The catalog attribute, access-right and optimise dialogs.
#include "catalog_dialogs.h"

#include <cstring>

#include "bxrtool_res.h"
#include "catalog_rights.h"
#include "bxrlayer/browser_queries.h"
#include "bxrlayer/parts_select.h"
#include "dialog_util.h"
#include "bxrlayer/subclass.h"
#include "bxrlayer/window_utils.h"
#include "bxrlayer/main_window.h"
#include "bxrlayer/edit.h"
#include "bxrlayer/session.h"
#include "tool_text.h"
#include "tool_texts.h"

namespace krtool {

namespace {

// Reloads the browser's catalog tree through the catalog dialog's window handle.
void RefreshTree() { BxrRefreshTreeView(bxrGetCatDlgWindowHandle()); }

// A failed write: the error box, and the tree read again from the
// database so it no longer shows what was not stored.
void ReportFailure(HWND owner) {
  ErrorBox(owner, kErrorOccurred);
  RefreshTree();
}

}  // namespace

CatalogSettingDialog::CatalogSettingDialog(HINSTANCE module)
    : Dialog(module, IDD_CATSETTING, "CCatinfoSetting") {
  // OK applies the ticks and ends with 0 whatever Apply did. Only the error box shows a failure.
  OnCommand(IDOK, BN_CLICKED, [this] {
    Apply();
    End(0);
  });
}

BOOL CatalogSettingDialog::OnInitDialog() {
  CatInfo rec{};
  // Without a selected catalog, attr is 0 and every box starts unticked.
  const uint32_t attr = SelectedCatalog(&rec) ? rec.ATTR : 0;
  CheckDlgButton(hwnd(), IDC_SET_MAKER, (attr & BXRCAT_ATTR_MAKER) ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(hwnd(), IDC_SET_JIS, (attr & BXRCAT_ATTR_JIS) ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(hwnd(), IDC_SET_3DPARA, (attr & BXRCAT_ATTR_3DPARA) ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(hwnd(), IDC_SET_3DRAW, (attr & BXRCAT_ATTR_3DNOPARA) ? BST_CHECKED : BST_UNCHECKED);
  return TRUE;
}

void CatalogSettingDialog::Apply() {
  CatInfo rec{};
  // Nothing is written when editing is disabled or no catalog is selected, but the dialog still
  // closes.
  if (!bxrIsEditEnabled(0) || !SelectedCatalog(&rec)) return;
  AttrChoice choice;
  choice.maker = IsDlgButtonChecked(hwnd(), IDC_SET_MAKER) == BST_CHECKED;
  choice.jis = IsDlgButtonChecked(hwnd(), IDC_SET_JIS) == BST_CHECKED;
  choice.raw3d = IsDlgButtonChecked(hwnd(), IDC_SET_3DRAW) == BST_CHECKED;
  OnlineAttrWrite online;
  if (BxrCheckOnLineStatus() == 1) {
    HWND owner = hwnd();
    // Only when the browser is online does the callable use the online edit call, with this dialog
    // as owner. Offline, online stays empty.
    online = [owner](int id, uint32_t attr, int kind) {
      return bxrOnlineEdit_WriteCatItemAttr(owner, id, static_cast<int>(attr), kind);
    };
  }
  const AttrResult r = ApplyCatalogAttributes(rec, choice, online);
  // After a failure the tree is reloaded inside ReportFailure. After a success it is reloaded only
  // if something was written.
  if (!r.ok) ReportFailure(hwnd());
  else if (r.writes) RefreshTree();
}

AccessRightDialog::AccessRightDialog(HINSTANCE module)
    : Dialog(module, IDD_CATRIGHTS, "CBxrEditCatInfoDlg") {
  // A selection change in either list re-evaluates which arrow button is enabled.
  OnCommand(IDC_RIGHTS_ALL, LBN_SELCHANGE, [this] { UpdateArrows(); });
  OnCommand(IDC_RIGHTS_HELD, LBN_SELCHANGE, [this] { UpdateArrows(); });
  OnCommand(IDC_RIGHTS_GRANT, BN_CLICKED, [this] { Grant(); });
  OnCommand(IDC_RIGHTS_WITHDRAW, BN_CLICKED, [this] { Withdraw(); });
  // OK ends with Apply's 1 or 0 and Cancel with -1. bxrCreateBxrEditCatInfoDlg returns these
  // values as they are.
  OnCommand(IDOK, BN_CLICKED, [this] { End(Apply()); });
  OnCommand(IDCANCEL, BN_CLICKED, [this] { End(-1); });
  // The subclasses set in OnInitDialog are removed on WM_DESTROY, while both list controls still
  // exist.
  OnMessage(WM_DESTROY, [this](WPARAM, LPARAM) -> INT_PTR {
    BxrUnLoadSubClass(Item(IDC_RIGHTS_ALL));
    BxrUnLoadSubClass(Item(IDC_RIGHTS_HELD));
    return 0;
  });
}

namespace {

void AddEdition(HWND list, const Edition& e) {
  const LRESULT at = SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(e.name));
  // The edition's bit is kept as item data, so Apply can OR the bits back together without reading
  // any names.
  SendMessageA(list, LB_SETITEMDATA, static_cast<WPARAM>(at), e.bit);
}

}  // namespace

BOOL AccessRightDialog::OnInitDialog() {
  HWND all = Item(IDC_RIGHTS_ALL), held = Item(IDC_RIGHTS_HELD);
  BxrLoadSubClass(all, reinterpret_cast<LONG_PTR>(all), hwnd(), 0);
  BxrLoadSubClass(held, reinterpret_cast<LONG_PTR>(held), hwnd(), 0);
  for (const Edition& e : Editions())
    if (e.offered) AddEdition(all, e);
  CatInfo rec{};
  if (SelectedCatalog(&rec)) {
    for (const Edition& e : GrantedEditions(rec.ACR)) AddEdition(held, e);
    // The radio group starts on replace when the catalog has the maker attribute, and on record
    // otherwise. Without a selected catalog no radio button is set and the held list stays empty.
    CheckRadioButton(hwnd(), IDC_RIGHTS_RECORD, IDC_RIGHTS_CHANGE,
                     (rec.ATTR & BXRCAT_ATTR_MAKER) ? IDC_RIGHTS_REPLACE : IDC_RIGHTS_RECORD);
  }
  UpdateArrows();
  return TRUE;
}

void AccessRightDialog::UpdateArrows() {
  EnableWindow(Item(IDC_RIGHTS_GRANT), SendMessageA(Item(IDC_RIGHTS_ALL), LB_GETCURSEL, 0, 0) != LB_ERR);
  EnableWindow(Item(IDC_RIGHTS_WITHDRAW),
               SendMessageA(Item(IDC_RIGHTS_HELD), LB_GETCURSEL, 0, 0) != LB_ERR);
}

void AccessRightDialog::Grant() {
  HWND all = Item(IDC_RIGHTS_ALL), held = Item(IDC_RIGHTS_HELD);
  const LRESULT sel = SendMessageA(all, LB_GETCURSEL, 0, 0);
  if (sel == LB_ERR) return;
  char text[256] = {};
  // A name of 256 bytes or more is refused rather than cut, so the duplicate check below always
  // compares whole names.
  if (SendMessageA(all, LB_GETTEXTLEN, static_cast<WPARAM>(sel), 0) >= static_cast<LRESULT>(sizeof text)) return;
  SendMessageA(all, LB_GETTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(text));
  const LRESULT bit = SendMessageA(all, LB_GETITEMDATA, static_cast<WPARAM>(sel), 0);
  const int count = static_cast<int>(SendMessageA(held, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    char other[256] = {};
    if (SendMessageA(held, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0) >= static_cast<LRESULT>(sizeof other)) continue;
    SendMessageA(held, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(other));
    // An edition that is already held under the same name is not added a second time.
    if (std::strcmp(text, other) == 0) return;
  }
  const LRESULT at = SendMessageA(held, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  SendMessageA(held, LB_SETITEMDATA, static_cast<WPARAM>(at), bit);
}

void AccessRightDialog::Withdraw() {
  HWND held = Item(IDC_RIGHTS_HELD);
  const LRESULT sel = SendMessageA(held, LB_GETCURSEL, 0, 0);
  if (sel != LB_ERR) {
    SendMessageA(held, LB_DELETESTRING, static_cast<WPARAM>(sel), 0);
    const LRESULT count = SendMessageA(held, LB_GETCOUNT, 0, 0);
    // The selection stays at the same index, or moves to the last item when the last item was
    // deleted. For example, deleting index 2 of 3 items selects index 1.
    if (count > 0) SendMessageA(held, LB_SETCURSEL, static_cast<WPARAM>(sel < count ? sel : count - 1), 0);
  }
  UpdateArrows();
}

int AccessRightDialog::Apply() {
  CatInfo rec{};
  if (!SelectedCatalog(&rec)) return 0;
  HWND held = Item(IDC_RIGHTS_HELD);
  uint32_t rights = 0;
  const int count = static_cast<int>(SendMessageA(held, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i)
    rights |= static_cast<uint32_t>(SendMessageA(held, LB_GETITEMDATA, static_cast<WPARAM>(i), 0));
  RightsScope scope = RightsScope::kRecord;
  if (IsDlgButtonChecked(hwnd(), IDC_RIGHTS_REPLACE) == BST_CHECKED) scope = RightsScope::kReplaceSubtree;
  // Change is checked last, so it wins over replace. With neither checked, only the record is
  // changed.
  if (IsDlgButtonChecked(hwnd(), IDC_RIGHTS_CHANGE) == BST_CHECKED) scope = RightsScope::kChangeSubtree;
  if (!ApplyAccessRights(rec.ID, rights, scope)) {
    ReportFailure(hwnd());
    return 0;
  }
  RefreshTree();
  return 1;
}

CatalogOptimizeDialog::CatalogOptimizeDialog(HINSTANCE module)
    : Dialog(module, IDD_CATOPTIMIZE, "CCatOptimizeDlg") {
  // "開始" only lets the user pick a folder, which is not used further.
  OnCommand(IDOK, BN_CLICKED, [this] {
    char chosen[MAX_PATH + 1] = {};
    KRGetBrowseForFolder(hwnd(), nullptr, kChooseFolder, chosen, sizeof chosen);
  });
}

}  // namespace krtool
