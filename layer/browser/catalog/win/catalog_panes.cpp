// The catalog dialog's five panes: showing one of them (catalog tree with the
// hot-key combo, catalog list, catalog search, favourites, parts search),
// placing the controls, the background double click that switches the main
// window's layout, and saving the pane shown.
#include <windows.h>
#include <commctrl.h>

#include "browser_links.h"
#include "browser_parts.h"
#include "browser_services.h"
#include "catalog_dialog_rules.h"
#include "catalog_panes.h"
#include "catalog_tree.h"
#include "cmd_toolbar_internal.h"
#include "core_api.h"
#include "favorites.h"
#include "layer_edition.h"
#include "layer_settings.h"
#include "layer_utils.h"
#include "layer_window_utils.h"
#include "main_dialog.h"
#include "online_session.h"
#include "parts_search_internal.h"

namespace {

constexpr int kComboFieldHeight = 18;

// Every control a pane may show.
constexpr int kPaneControls[] = {
    krbrowser::kCatListCombo, krbrowser::kCatSearchCombo, krbrowser::kCatTree,
    krbrowser::kCatHotKeyCombo, krbrowser::kCatFavorites, krbrowser::kPsButton,
    krbrowser::kPsText, krbrowser::kPsPage, krbrowser::kPsList, krbrowser::kPsCount,
    krbrowser::kPsLink, krbrowser::kPsAreaLeft, krbrowser::kPsAreaRight, krbrowser::kPsMode2,
    krbrowser::kPsMode1, krbrowser::kPsMode0};

bool spws() { return bxrGetFuncSPWS() != 0; }

// Sets a combo's field height only when it is not the one set before: a combo
// given its field height places its window and list again, on every layout.
// The height it reports after the change is kept on it to compare with, as
// it need not report the height it was given.
constexpr char kFieldHeightProp[] = "KrFieldHeight";

void set_field_height(HWND dialog, int id) {
  HWND combo = krlayer::DlgItem(dialog, id);
  if (!combo) return;
  const auto field = [combo] {
    return SendMessageA(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
  };
  const HANDLE set_before = GetPropA(combo, kFieldHeightProp);
  if (set_before && reinterpret_cast<LRESULT>(set_before) == field()) return;
  SendMessageA(combo, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), kComboFieldHeight);
  SetPropA(combo, kFieldHeightProp, reinterpret_cast<HANDLE>(field()));
}

// The count text is right-aligned when the panel has no page controls.
void align_count_text(HWND dialog, bool right) {
  HWND count = krlayer::DlgItem(dialog, krbrowser::kPsCount);
  if (!count) return;
  LONG_PTR style = GetWindowLongPtrA(count, GWL_STYLE) & ~static_cast<LONG_PTR>(SS_TYPEMASK);
  SetWindowLongPtrA(count, GWL_STYLE, style | (right ? SS_RIGHT : SS_LEFT));
}

// The controls of the list, search and favourites panes, made when one of
// those panes is first shown: most sessions stay on the tree pane, and a
// tree view and two combo boxes (each with its list window) are a good part
// of the catalog dialog's making. Each is made as the template made it: its
// class, style, extended style (a dialog control does not notify its parent
// of its making; the dialog manager draws a template's border as a sunken
// edge) and rectangle in dialog units, in the template's order.
struct PaneControl {
  int id;
  const char* window_class;
  DWORD style;
  DWORD ex_style;
  RECT units;  // left, top, width and height
};

constexpr DWORD kComboStyle =
    WS_CHILD | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWN | CBS_AUTOHSCROLL;

const PaneControl kLaterPaneControls[] = {
    {krbrowser::kCatFavorites, WC_TREEVIEWA,
     WS_CHILD | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
     WS_EX_NOPARENTNOTIFY | WS_EX_CLIENTEDGE, {2, 20, 156, 278}},
    {krbrowser::kCatListCombo, WC_COMBOBOXA, kComboStyle, WS_EX_NOPARENTNOTIFY, {2, 2, 156, 200}},
    {krbrowser::kCatSearchCombo, WC_COMBOBOXA, kComboStyle, WS_EX_NOPARENTNOTIFY, {2, 2, 156, 200}},
};

bool shows_later_controls(int pane) {
  return pane == krbrowser::kPaneCmdList || pane == krbrowser::kPaneCmdSearch ||
         pane == krbrowser::kPaneCmdFavorites;
}

}  // namespace

namespace krbrowser {

HWND MakeTemplateControl(HWND dialog, int id, const char* window_class, const char* caption,
                         DWORD style, DWORD ex_style, RECT units, WPARAM font) {
  const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(dialog, GWLP_HINSTANCE));
  MapDialogRect(dialog, &units);
  HWND control = CreateWindowExA(ex_style, window_class, caption, style, units.left, units.top,
                                 units.right, units.bottom, dialog,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
  if (control && font) SendMessageA(control, WM_SETFONT, font, 0);
  return control;
}

bool MakeCatPaneControls(HWND dialog) {
  if (!dialog || krlayer::DlgItem(dialog, kCatListCombo)) return false;
  // The tree's font: the dialog's, or the language font every catalog
  // control was given since.
  HWND tree = krlayer::DlgItem(dialog, kCatTree);
  WPARAM font = tree ? static_cast<WPARAM>(SendMessageA(tree, WM_GETFONT, 0, 0)) : 0;
  if (!font) font = static_cast<WPARAM>(SendMessageA(dialog, WM_GETFONT, 0, 0));
  HWND after = tree;
  for (const PaneControl& c : kLaterPaneControls) {
    HWND control =
        MakeTemplateControl(dialog, c.id, c.window_class, "", c.style, c.ex_style, c.units, font);
    if (!control) continue;
    if (after)
      SetWindowPos(control, after, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
    after = control;
  }
  // Their field height before the first layout places them, as every
  // layout since the dialog's start would have set it.
  for (int id : {kCatListCombo, kCatSearchCombo}) {
    set_field_height(dialog, id);
    ReportComboEnter(dialog, id);
  }
  return true;
}

}  // namespace krbrowser

extern "C" {

void bxrShowFavoritesPane(HWND dialog) {
  krbrowser::MakeCatPaneControls(dialog);
  HWND tree = krlayer::DlgItem(dialog, krbrowser::kCatFavorites);
  if (!tree) return;
  ShowWindow(tree, SW_SHOW);
  bxrFillFavoriteTree(tree);
}

int bxrSetCatDlgPane(HWND dialog, int pane, int cat_id, const char* title) {
  if (!dialog) return 0;
  if (shows_later_controls(pane)) krbrowser::MakeCatPaneControls(dialog);
  for (int id : kPaneControls) ShowWindow(krlayer::DlgItem(dialog, id), SW_HIDE);
  const bool offline_only = BxrCheckOnLineStatus() != 1 && (BxrgAppCode(nullptr) & 0x10);
  if (offline_only)
    bxrLayoutDataListDlg(krbrowser::DataList().GetHandle());
  else
    bxrFillCatTreeIfEmpty(cat_id, title);
  const bool with_modes = spws();
  const std::vector<int> shown = krbrowser::PaneControls(pane, with_modes);
  switch (pane) {
    case krbrowser::kPaneCmdList:
      ShowWindow(krlayer::DlgItem(dialog, krbrowser::kCatListCombo), SW_SHOW);
      if (!offline_only) bxrFillCatSearchComboEx(krlayer::DlgItem(dialog, krbrowser::kCatListCombo));
      break;
    case krbrowser::kPaneCmdFavorites:
      bxrShowFavoritesPane(dialog);
      break;
    case krbrowser::kPaneCmdPartsSearch:
      krbrowser::MakePartsSearchPanel(dialog);
      for (int id : shown) ShowWindow(krlayer::DlgItem(dialog, id), SW_SHOW);
      align_count_text(dialog, !with_modes);
      krbrowser::UpdatePartsSearchButton(dialog);
      break;
    default:
      for (int id : shown) ShowWindow(krlayer::DlgItem(dialog, id), SW_SHOW);
      break;
  }
  // The tree pane's hot-key combo is shown before the layout, which places
  // the tree below it at once.
  const bool tree_pane = shown.front() == krbrowser::kCatTree;
  if (tree_pane) bxrShowHotKeyCombo();
  bxrLayoutCatDlg(dialog);
  if (!tree_pane) SetFocus(krlayer::DlgItem(dialog, shown.back()));
  return 1;
}

void bxrLayoutCatDlg(HWND dialog) {
  if (!dialog) return;
  RECT c;
  GetClientRect(dialog, &c);
  HWND hotkey = krlayer::DlgItem(dialog, krbrowser::kCatHotKeyCombo);
  set_field_height(dialog, krbrowser::kCatHotKeyCombo);
  RECT field = {};
  if (hotkey) GetClientRect(hotkey, &field);
  const bool with_modes = spws();
  const auto places = krbrowser::LayoutCatDialog({c.left, c.top, c.right, c.bottom},
                                                 field.bottom - field.top,
                                                 krlayer::ShownByProgram(hotkey), with_modes);
  for (const auto& p : places) {
    HWND control = krlayer::DlgItem(dialog, p.id);
    if (!control) continue;
    krlayer::PlaceWindow(control, p.place.x, p.place.y, p.place.w, p.place.h);
    if (p.id == krbrowser::kPsCount) InvalidateRect(control, nullptr, TRUE);
  }
  set_field_height(dialog, krbrowser::kCatListCombo);
  set_field_height(dialog, krbrowser::kCatSearchCombo);
}

int bxrToggleCatLayout(HWND dialog) {
  (void)dialog;
  HWND main = krbrowser::MainDialog().GetHandle();
  const int type = krbrowser::ToggleCatLayoutType(bxrReadWinPosStatus());
  bxrWriteSettingofBinary("WINPOS", "STATUS", &type, sizeof type);
  bxrMainDialogRecord* rec = krbrowser::MainRecord(main);
  if (!rec) return type;
  bxrLayoutMainDialog(type, main, static_cast<int>(rec->splitter_x),
                      static_cast<int>(rec->splitter_y));
  return type;
}

void bxrReturnToTreePane(HWND dialog) {
  bxrSelectCatPaneButton(krbrowser::MainDialog().GetHandle(), krbrowser::kPaneCmdTree);
  bxrSetCatDlgPane(dialog, krbrowser::kPaneCmdTree, 0, nullptr);
  BxrSetWindowLockStatus(1);
}

int bxrSaveSearchType(HWND main_dialog) {
  const int pane = bxrGetCatPaneButton(main_dialog);
  if (pane <= 0) return 0;
  bxrWriteSettingofBinary("SELSET", "SearchType", &pane, sizeof pane);
  return 1;
}

}  // extern "C"
