// The command panel (template 116): output, spreadsheet, parts table, maker
// link, import and exit buttons with the CAD type selector, its layout and
// command states, the two list programs and the shared parts publisher.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "browser_links.h"
#include "browser_parts.h"
#include "browser_services.h"
#include "bxrbase/facade.h"
#include "cad_link.h"
#include "bxrbase/catalog_records.h"
#include "catalog_queries.h"
#include "cmd_panel_internal.h"
#include "core_api.h"
#include "draw_view.h"
#include "krres_ids.h"
#include "layer_edition.h"
#include "layer_resources.h"
#include "layer_settings.h"
#include "layer_window_utils.h"
#include "main_dialog.h"
#include "online_edit.h"
#include "online_session.h"
#include "online_transport.h"
#include "pane_rules.h"
#include "proc_guard.h"
#include "shared_parts.h"
#include "view_container_internal.h"

namespace {

// Runs the command panel dialog. bxrCmdDlgProc passes each message through GuardProc to
// panel_message, which sets the panel up on WM_INITDIALOG, lays it out on WM_INITDIALOG and
// WM_SIZE, dispatches button and combo commands, and tears it down on WM_DESTROY. The module-wide
// g_panel keeps what init_panel and bxrUpdateMakerLinkButton decide, so bxrLayoutCmdPanel can
// place rows without asking again; it also keeps the parts publisher made at init and freed at
// destroy. bxrUpdateCmdStates enables buttons and menu items, and the extern C functions let other
// modules relayout and refresh the panel through the handle stored in CommandPanel().
struct PanelState {
  // Set once in init_panel: 1 only when both the CAD-data-in and edit functions are on. The host
  // can still hide the button, so show and layout also check HostHidesImportCmd.
  int import_available = 0;
  // 1 when bxrUpdateMakerLinkButton last found a non-empty link. bxrLayoutCmdPanel reads it to
  // decide whether the maker-link row gets a slot.
  int maker_link_shown = 0;
  // Comes from KR_CommPartsData_Publish in init_panel, which receives the previous value.
  // destroy_panel destroys and deletes it, then resets it to null.
  KRShareDataMapMem* publisher = nullptr;
};
PanelState g_panel;

// Combo entries whose status follows the single FUNC/EXCAD ini value; set_ex_cad_entries applies
// that one value to each of them.
constexpr int kExCadTypes[] = {2, 6, 101, 203};
// The IGES and STEP entries; bxrUpdate3DOutEntries gives both of them the same status from the
// current 3D-data checks.
constexpr int kIgesType = 301, kStepType = 302;

// A null panel yields a null control, so the helpers below can be called before a panel handle
// exists.
HWND item(HWND panel, int id) { return panel ? krlayer::DlgItem(panel, id) : nullptr; }

void show(HWND panel, int id, bool shown) {
  HWND control = item(panel, id);
  // SW_SHOWNA shows the control without activating it, so revealing a button does not take the
  // focus.
  if (control) ShowWindow(control, shown ? SW_SHOWNA : SW_HIDE);
}

// Reads the value as text into a zeroed 32-byte buffer and converts it with bxratoi.
int ini_int(const char* section, const char* key) {
  char text[32] = {};
  bxrGetPrivateInifileString(section, key, text, sizeof text);
  return bxratoi(text);
}

HWND combo_of(HWND panel) { return item(panel, KRRES_C_CMD_CAD_COMBO); }

void set_ex_cad_entries(HWND panel, int value) {
  for (int id : kExCadTypes) KRCADLink_ResetCADTypeStatus(combo_of(panel), value, id);
}

// Host-supplied captions take priority. Otherwise the output button takes the application's
// command title when BxrGetCmdTitle returns a positive length, and it keeps its template text when
// neither applies. Exit and import change only when the host gives text.
void set_captions(HWND panel) {
  char text[krbrowser::kCmdTextSize] = {};
  if (krbrowser::HostExportCmdText()[0]) {
    SetDlgItemTextA(panel, KRRES_C_CMD_OUTPUT, krbrowser::HostExportCmdText());
  } else if (BxrGetCmdTitle(BxrgAppCode(nullptr), text, sizeof text) > 0) {
    SetDlgItemTextA(panel, KRRES_C_CMD_OUTPUT, text);
  }
  if (krbrowser::HostExitCmdText()[0]) SetDlgItemTextA(panel, KRRES_C_CMD_EXIT, krbrowser::HostExitCmdText());
  if (krbrowser::HostImportCmdText()[0])
    SetDlgItemTextA(panel, KRRES_C_CMD_IMPORT, krbrowser::HostImportCmdText());
}

// Order matters. The combo is filled by KRCADLink_AddCADType before set_ex_cad_entries adjusts its
// entries. import_available is set before bxrUpdateMakerLinkButton, because that call relays out
// through bxrLayoutCmdPanel, which reads the flag.
void init_panel(HWND panel) {
  set_captions(panel);
  krbrowser::CommandPanel().SetHandle(panel);
  const bool info = bxrIsFuncKestrelInfo() != 0;
  show(panel, KRRES_C_CMD_SHEET, info);
  show(panel, KRRES_C_CMD_PARTS_LIST, info);
  show(panel, KRRES_C_CMD_OUTPUT, !krbrowser::HostHidesExportCmd());
  // && binds tighter than ?:, so import needs both the CAD-data-in and the edit functions.
  g_panel.import_available = bxrIsFuncCadDataIn() && bxrIsFuncEdit() ? 1 : 0;
  show(panel, KRRES_C_CMD_IMPORT, g_panel.import_available && !krbrowser::HostHidesImportCmd());
  HWND combo = combo_of(panel);
  KRCADLink_AddCADType(combo);
  set_ex_cad_entries(panel, ini_int("FUNC", "EXCAD"));
  // Subclasses the combo with the panel as its owner; destroy_panel removes the subclass again.
  if (combo) BxrLoadSubClass(combo, reinterpret_cast<LONG_PTR>(combo), panel, 0);
  bxrShowCadTypeCombo(panel);
  bxrUpdateMakerLinkButton(panel);
  g_panel.publisher = KR_CommPartsData_Publish(g_panel.publisher);
}

// Before the combo goes, stores the selected CAD type id under KRCAD/CADTYPEID. It stores the item
// data, not the list index. With no selection (CB_ERR) or no combo, the stored setting is left
// unchanged.
void destroy_panel(HWND panel) {
  HWND combo = combo_of(panel);
  const LRESULT selected = combo ? SendMessageA(combo, CB_GETCURSEL, 0, 0) : CB_ERR;
  if (selected != CB_ERR) {
    const int id = static_cast<int>(SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(selected), 0));
    bxrWriteSettingofBinary("KRCAD", "CADTYPEID", &id, sizeof id);
  }
  if (combo) BxrUnLoadSubClass(combo);
  if (g_panel.publisher) {
    KRShareDataMapMem_Destroy(g_panel.publisher);
    delete g_panel.publisher;
    g_panel.publisher = nullptr;
  }
  // Clears the shared handle only if it still names this panel, so the handle of a different panel
  // stays in place.
  if (krbrowser::CommandPanel().GetHandle() == panel) krbrowser::CommandPanel().SetHandle(nullptr);
}

void place(HWND panel, int id, int x, int y, int w, int h) {
  HWND control = item(panel, id);
  if (control) krlayer::PlaceWindow(control, x, y, w, h);
}

// Creation mode 1 means the host is a dialog to be ended; mode 0 drives the CAD link; other modes
// do neither.
bool host_mode_shell() { return krbrowser::CreationMode().GetValue() == 1; }

// Without a host window nothing happens, not even the recent-parts update. In shell mode the host
// dialog ends with 2 (import uses 3), so the host can tell the two commands apart. In mode 0,
// elements go to the CAD database and the main draw view becomes current.
void output() {
  HWND host = krbrowser::HostWindow().GetHandle();
  if (!host) return;
  HWND main = krbrowser::MainDialog().GetHandle();
  if (host_mode_shell()) {
    EndDialog(host, 2);
  } else if (krbrowser::CreationMode().GetValue() == 0) {
    KRCADLink_SetEleToCadDB(host);
    bxrSetCurDrawView(bxrGetMainDrawViewWnd(main));
  }
  bxrAddRecentParts(main);
  KRWriteCurPartsCodePartsID();
}

void import_parts() {
  // Unlike output, the current parts id is saved first, and it is saved even when no host window
  // exists.
  bxrSaveCurPartsID();
  HWND host = krbrowser::HostWindow().GetHandle();
  if (host_mode_shell()) {
    if (host) EndDialog(host, 3);
    return;
  }
  if (krbrowser::CreationMode().GetValue() == 0) KRCADLink_GetEleFromCadDB(host);
}

// Passes the main dialog handle to the program as decimal text after converting it to int. For
// example, handle 0x1A2B becomes the argument "6699". KRRunKRApp gets the failure string id for
// reporting.
void run_list_program(const char* class_name, const char* program) {
  HWND main = krbrowser::MainDialog().GetHandle();
  char argument[32];
  std::snprintf(argument, sizeof argument, "%d",
                static_cast<int>(reinterpret_cast<intptr_t>(main)));
  KRRunKRApp(main, class_name, program, KRRES_S_RUN_LIST_FAILED, argument);
}

void panel_command(HWND panel, WPARAM wparam) {
  // Only the low word (the control id) picks the action; the combo case also reads the
  // notification code in the high word.
  const int id = LOWORD(wparam);
  switch (id) {
    case KRRES_C_CMD_OUTPUT:
      output();
      break;
    case KRRES_C_CMD_EXIT:
      BxrExitCmd();
      break;
    case KRRES_C_CMD_IMPORT:
      import_parts();
      break;
    case KRRES_C_CMD_MAKER_LINK:
      bxrOpenCurrentCatURL(krbrowser::MainDialog().GetHandle());
      KRWriteCurPartsCodePartsID();
      break;
    case KRRES_C_CMD_CAD_SETTINGS:
      KRCADLink_OutSetting(panel);
      break;
    case KRRES_C_CMD_CAD_COMBO:
      // A selection change stores the chosen type. Opening the list first refreshes the IGES and
      // STEP entries, so the list matches the current 3D data.
      if (HIWORD(wparam) == CBN_SELCHANGE) KRCADLink_SetCADTypeID(combo_of(panel));
      if (HIWORD(wparam) == CBN_DROPDOWN) bxrUpdate3DOutEntries(panel);
      break;
    case KRRES_C_CMD_SHEET:
      bxrRunSheetFill();
      break;
    case KRRES_C_CMD_PARTS_LIST:
      bxrRunPartsList();
      break;
    default:
      break;
  }
}

// Every branch returns FALSE. For WM_INITDIALOG this means the dialog manager sets no default
// focus; for the other messages it leaves the default dialog handling in place.
INT_PTR panel_message(HWND panel, UINT msg, WPARAM wparam, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG:
      init_panel(panel);
      bxrLayoutCmdPanel(panel);
      return FALSE;
    case WM_SIZE:
      bxrLayoutCmdPanel(panel);
      return FALSE;
    case WM_COMMAND:
      panel_command(panel, wparam);
      return FALSE;
    case WM_DESTROY:
      destroy_panel(panel);
      return FALSE;
    default:
      return FALSE;
  }
}

// Installed as the online client's hook by CmdPanelOnlineHooks; does nothing while no panel handle
// is stored.
void uncheck_maker_link() {
  HWND panel = krbrowser::CommandPanel().GetHandle();
  if (panel) CheckDlgButton(panel, KRRES_C_CMD_MAKER_LINK, BST_UNCHECKED);
}

}  // namespace

namespace krbrowser {

void CmdPanelOnlineHooks(krlayer::OnlineHost* host) {
  host->toolbar.uncheck_maker_link_button = uncheck_maker_link;
}

// Does nothing without a panel. bxrUpdateMakerLinkButton also relays out the panel, which picks up
// the selector's new visibility.
void RefreshCmdPanelAfterSwitch() {
  HWND panel = CommandPanel().GetHandle();
  if (!panel) return;
  bxrShowCadTypeCombo(panel);
  bxrUpdateMakerLinkButton(panel);
}

}  // namespace krbrowser

extern "C" {

INT_PTR CALLBACK bxrCmdDlgProc(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam) {
  HWND owner = krbrowser::MainDialog().GetHandle();
  // GuardProc gets the main dialog as its window when one exists, otherwise the panel itself, and
  // runs panel_message through the lambda with the message unchanged.
  return krbrowser::GuardProc("CMDDLG", 0, owner ? owner : dialog, msg, wparam, lparam,
                              [&] { return panel_message(dialog, msg, wparam, lparam); });
}

// Returns at once for a null panel. Row visibility uses the same rules init_panel applied to show
// and hide the controls, and LayoutCmdPanelRows turns it into slots with a vertical offset and
// height. Each control is stretched to the client width less 2 pixels on each side: a 200-pixel
// client gives x = 2 and width 196. std::abs keeps the width non-negative on very narrow clients.
void bxrLayoutCmdPanel(HWND panel) {
  if (!panel) return;
  RECT c;
  GetClientRect(panel, &c);
  krbrowser::CmdPanelRows rows{};
  rows.output_shown = !krbrowser::HostHidesExportCmd();
  rows.kestrel_info = bxrIsFuncKestrelInfo() != 0;
  rows.maker_link = g_panel.maker_link_shown != 0;
  rows.import_shown = g_panel.import_available && !krbrowser::HostHidesImportCmd();
  rows.cad_selector = bxrIsCadTypeComboShown() != 0;
  rows.cad_types = static_cast<int>(SendMessageA(combo_of(panel), CB_GETCOUNT, 0, 0));
  // LayoutCmdPanelRows fills this array and returns how many slots it used.
  krbrowser::CmdPanelSlot slots[9];
  const int n = krbrowser::LayoutCmdPanelRows(rows, slots);
  const int width = std::abs(static_cast<int>(c.right - c.left) - 4);
  for (int i = 0; i < n; ++i)
    place(panel, slots[i].id, c.left + 2, c.top + slots[i].y, width, slots[i].height);
}

// Returns the element count. Button states depend on the current catalog item, the online status
// and the edit right. A menu item is changed only when a menu exists and CmdStatesFor gives it a
// non-negative value; a negative value leaves the item as it is.
int bxrUpdateCmdStates(void) {
  const int count = bxr_geteledata_count();
  HWND main = krbrowser::MainDialog().GetHandle();
  const bool edit_right = bxrOnLineEdit_CheckEditRight(main, 0, 0) != 0;
  HMENU menu = GetMenu(krbrowser::MenuHost().GetHandle());
  bxrUpdate3DOutMenuStates(menu);
  HWND panel = krbrowser::CommandPanel().GetHandle();
  // The maker link is enabled only while the current category has at least one link.
  EnableWindow(item(panel, KRRES_C_CMD_MAKER_LINK), bxrGetCurCatLinkCount() > 0);
  const bool data_item = bxrCurCatItemIsEditableData(1) != 0;
  EnableWindow(item(panel, KRRES_C_CMD_IMPORT),
               krbrowser::ImportButtonEnabled(bxrCatInfoIsExist() != 0, bxrCatEditAllowed() != 0,
                                              data_item, BxrCheckOnLineStatus() == 1, edit_right));
  const krbrowser::CmdStates s =
      krbrowser::CmdStatesFor(count, bxrIsFuncDxfEx() != 0, bxrIsFuncKestrelEx() != 0);
  EnableWindow(item(panel, KRRES_C_CMD_OUTPUT), s.output);
  EnableWindow(item(panel, KRRES_C_CMD_SHEET), s.sheet);
  EnableWindow(item(panel, KRRES_C_CMD_PARTS_LIST), s.parts_list);
  if (menu) {
    if (s.dxf_menu >= 0) bxrSetMenuStatus(menu, KRRES_CMD_DXF_OUT, s.dxf_menu);
    if (s.export_menu >= 0) bxrSetMenuStatus(menu, KRRES_CMD_CAT_EXPORT, s.export_menu);
  }
  return count;
}

// Online, the button needs a non-empty link URL and the OLP-info function; offline, it needs a
// non-empty link DBM entry. A positive length with an empty first character still counts as not
// shown. The flag is stored before the relayout because the layout reads it. With a null panel,
// only the flag changes.
int bxrUpdateMakerLinkButton(HWND panel) {
  char text[1024] = {};
  bool shown;
  if (BxrCheckOnLineStatus() == 1)
    shown = bxrGetOnLineInfoLinkDBURL(text, sizeof text) > 0 && text[0] && bxrGetFuncOLPInfo() != 0;
  else
    shown = bxrGetPartsInfoLinkDBM(text, sizeof text) > 0 && text[0];
  g_panel.maker_link_shown = shown ? 1 : 0;
  if (panel) {
    show(panel, KRRES_C_CMD_MAKER_LINK, shown);
    bxrLayoutCmdPanel(panel);
  }
  return g_panel.maker_link_shown;
}

int bxrGetMakerLinkShown(void) { return g_panel.maker_link_shown; }

int bxrIsGeneralCadEdition(void) {
  return krbrowser::IsGeneralCadEditionOf(bxrGetProductType()) ? 1 : 0;
}

int bxrIsCadTypeComboShown(void) {
  return krbrowser::CadTypeComboShownFor(KRCAD_IsCADVar8FromOnlineProductType() != 0,
                                         bxrIsGeneralCadEdition() != 0,
                                         krbrowser::CreationMode().GetValue())
             ? 1
             : 0;
}

// The label, the combo and the settings button always share one visibility.
void bxrShowCadTypeCombo(HWND panel) {
  const bool shown = bxrIsCadTypeComboShown() != 0;
  for (int id : {KRRES_C_CMD_CAD_LABEL, KRRES_C_CMD_CAD_COMBO, KRRES_C_CMD_CAD_SETTINGS})
    show(panel, id, shown);
}

// Returns early without a panel. A missing option dialog gives a null box, which counts as not
// visible.
void bxrUpdate3DOutEntries(HWND panel) {
  if (!panel) return;
  HWND options = bxrGethViewOptionDlg(krbrowser::ViewContainer().GetHandle());
  HWND box = item(options, KRRES_C_OPT_3D);
  const bool visible = box && IsWindowVisible(box);
  HWND catalog = krbrowser::CatalogDialog().GetHandle();
  // Attribute bits: 0x4 for 3D parametric data and 0x8 for 3D data. Offers3DOutEntries combines
  // them with the box's visibility, the product code and the 3D data count into a single status
  // for both entries.
  unsigned attr = 0;
  if (bxrCurCatIs3DParaData(catalog)) attr |= 0x4;
  if (bxrCurCatIs3DData(catalog)) attr |= 0x8;
  const int status = krbrowser::Offers3DOutEntries(attr, visible, bxrGetCurProductCode(),
                                                   bxr_get3DDataCount())
                         ? 1
                         : 0;
  KRCADLink_ResetCADTypeStatus(combo_of(panel), status, kIgesType);
  KRCADLink_ResetCADTypeStatus(combo_of(panel), status, kStepType);
}

// Always reports 1, whatever the launch does.
int bxrRunSheetFill(void) {
  run_list_program("KestrelInfoOutToExcelClass", "sheetfill.exe");
  return 1;
}

// Returns 0 without launching when SET/PARTSLISTEXENAME is empty; the buffer holds up to 256
// characters plus the terminator.
int bxrRunPartsList(void) {
  char name[257] = {};
  bxrGetPrivateInifileString("SET", "PARTSLISTEXENAME", name, sizeof name);
  if (!name[0]) return 0;
  run_list_program("KestrelTableClass", name);
  return 1;
}

}  // extern "C"
