// The catalog dialog's two catalog combos: the catalog list (every catalog
// title with its catalog ID as item data) and the catalog search (titles
// holding a typed text), filled from the catalog database; choosing an entry
// selects its catalog.
#include <windows.h>

#include "browser_services.h"
#include "bxrbase/catalog_records.h"
#include "catalog_dialog_rules.h"
#include "catalog_panes.h"
#include "catalog_tree.h"
#include "core_api.h"
#include "layer_window_utils.h"
#include "main_dialog.h"
#include "online_requests.h"
#include "online_session.h"

namespace {

constexpr int kComboTextSize = 256;
constexpr int kMakerFileSize = 1024;

int add_catalog(void* user, CatInfo* info, int) {
  HWND combo = static_cast<HWND>(user);
  const LRESULT item =
      SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(info->TITLE));
  if (item >= 0) SendMessageA(combo, CB_SETITEMDATA, static_cast<WPARAM>(item), info->ID);
  return 1;
}

// Walks the catalog records, all of them or those whose titles hold `text`,
// restricted to the specified makers when a maker text is set, adding each
// to the combo; under the wait cursor with the mouse on the combo.
void walk_into(HWND combo, const char* text, const char* maker) {
  SetCapture(combo);
  HCURSOR old = SetCursor(LoadCursorA(nullptr, IDC_APPSTARTING));
  const int online = BxrCheckOnLineStatus();
  const int apptype = BxrgAppType(nullptr);
  const int rights = BxrgPartsAccessRight(nullptr);
  const int product = bxrGetProductType();
  if (maker && !bxrIsStrNullSpace(maker)) {
    char file[kMakerFileSize] = {};
    bxrGetSpecifiedMakerCatFileName(file, sizeof file);
    krSearchReadCatInfoForSpecifiedMaker(online, 0, text, apptype, rights, product, add_catalog,
                                         combo, file);
  } else {
    BxrSearchReadCatInfo(online, 0, text, apptype, rights, product, add_catalog, combo);
  }
  SetCursor(old);
  ReleaseCapture();
}

// Selects the catalog of a combo entry, with the main window kept locked
// over the nested steps.
void select_entry(HWND dialog, int id, int index) {
  HWND combo = GetDlgItem(dialog, id);
  if (!combo || index < 0) return;
  const LRESULT cat_id = SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(index), 0);
  if (cat_id == CB_ERR) return;
  bxrSetWindowLockKeep(1);
  bxrSelectCatItemByCatID(static_cast<int>(cat_id), 0);
  BxrSetWindowLockStatus(1);
  SetFocus(combo);
}

}  // namespace

namespace krbrowser {

void OnCatComboEnter(HWND dialog, int id) {
  HWND combo = GetDlgItem(dialog, id);
  if (!combo) return;
  if (id == kCatSearchCombo) {
    char text[kComboTextSize] = {};
    GetWindowTextA(combo, text, sizeof text);
    bxrSetWindowLockKeep(1);
    bxrSearchCatToComboEx(combo, text);
    BxrSetWindowLockStatus(1);
    return;
  }
  // The catalog list: the top visible entry.
  const LRESULT top = SendMessageA(combo, CB_GETTOPINDEX, 0, 0);
  if (top == CB_ERR) return;
  SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(top), 0);
  select_entry(dialog, id, static_cast<int>(top));
}

void OnCatComboCommand(HWND dialog, int id, int code) {
  HWND combo = GetDlgItem(dialog, id);
  if (code == CBN_SELCHANGE) {
    select_entry(dialog, id, static_cast<int>(SendMessageA(combo, CB_GETCURSEL, 0, 0)));
  } else if (code == CBN_DBLCLK) {
    bxrReturnToTreePane(dialog);
  }
}

}  // namespace krbrowser

extern "C" {

int bxrFillCatSearchCombo(HWND combo, const char* maker) {
  if (!combo || SendMessageA(combo, CB_GETCOUNT, 0, 0) > 0) return 0;
  walk_into(combo, nullptr, maker);
  return 1;
}

int bxrSearchCatToCombo(HWND combo, const char* text, const char* maker) {
  if (!text || !combo) return 0;
  SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  SetWindowTextA(combo, text);
  SendMessageA(combo, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
  walk_into(combo, text, maker);
  return 1;
}

}  // extern "C"
