// The host menu: its trimming once per attachment, the item states each time
// a menu opens, the help items and the user-database item. The rules are in
// portable/main_menu_rules; this file reads the browser's state into their
// input records and applies them to the Windows menu bar.
#include <windows.h>
#include <commctrl.h>

#include <cstdlib>
#include <string>

#include "browser_links.h"
#include "browser_parts.h"
#include "browser_services.h"
#include "bxrbase/facade.h"
#include "bxrbase/catalog_records.h"
#include "catalog_queries.h"
#include "catalog_tree.h"
#include "core_api.h"
#include "layer_edition.h"
#include "layer_resources.h"
#include "layer_settings.h"
#include "layer_utils.h"
#include "main_dialog.h"
#include "menus_internal.h"
#include "online_edit.h"
#include "online_session.h"

namespace krbrowser {
namespace {

// Size of the buffer HostMenuBar::Text reads a menu string into; GetMenuStringA cuts longer
// captions to 255 characters plus the terminator.
constexpr int kTextSize = 256;
constexpr int kIniSize = 1024;

// One caption record shared by every call of bxrSetHelpMenuItems; SetHelpItems gets its address,
// so whatever it stores there stays from one call to the next.
menu::HelpCaptions g_help_captions;

// The buffer is zero-filled first, so a key the reader leaves untouched comes back as an empty
// string.
std::string main_ini(const char* section, const char* key) {
  char buf[kIniSize] = {};
  bxrGetPrivateInifileString(section, key, buf, sizeof buf);
  return buf;
}

// True when the reader put anything but blanks into the buffer; the reader's own return value is
// ignored.
bool named(int (*reader)(char*, int)) {
  char buf[kIniSize] = {};
  reader(buf, sizeof buf);
  return !bxrIsStrNullSpace(buf);
}

// SET/DLL_3D names a file that exists in the application folder.
bool lib3d_present() {
  // A blank or missing SET/DLL_3D answers false without touching the disk.
  const std::string name = main_ini("SET", "DLL_3D");
  if (bxrIsStrNullSpace(name.c_str())) return false;
  char path[MAX_PATH] = {};
  if (!bxrMakeAppPathFileName(path, sizeof path, name.c_str())) return false;
  const DWORD attributes = GetFileAttributesA(path);
  // A folder with that name does not count as the library.
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Gathers the switches TrimMainMenu decides on; bxrInitMainMenu builds it once per call.
menu::TrimInput trim_input() {
  menu::TrimInput in;
  in.dxf_import = bxrIsFuncDxfIm() != 0;
  in.dxf_export = bxrIsFuncDxfEx() != 0;
  in.catalog_import = bxrIsFuncKestrelIm() != 0;
  in.catalog_export = bxrIsFuncKestrelEx() != 0;
  in.editing = bxrIsFuncEdit() != 0;
  in.lib3d_present = lib3d_present();
  // atoi turns a missing or non-numeric FUNC/VIEW3D into 0, which means off.
  in.view3d_switch = std::atoi(main_ini("FUNC", "VIEW3D").c_str()) != 0;
  in.app_code = BxrgAppCode(nullptr);
  // The edition test depends on the online status: when BxrCheckOnLineStatus returns 1, only bit
  // 0x4000 of the online product type counts; otherwise any of the three app-code bits does. For
  // example, VIEW3D=1 offline with app code 0x2000 gives view3d_allowed true, while VIEW3D=0 gives
  // false whatever the edition.
  const bool edition_3d = BxrCheckOnLineStatus() == 1
                              ? (bxrGetOnLineProductType() & 0x4000) != 0
                              : (in.app_code & (0x1000 | 0x2000 | 0x8000)) != 0;
  in.view3d_allowed = in.view3d_switch && edition_3d;
  in.iges_export = bxrIsFuncIgesEx() != 0;
  in.step_export = bxrIsFuncStepEx() != 0;
  in.online_switch = bxrIsFuncOnLine() != 0;
  in.internet_bound = BxrWinInternet_IsLoaded() != 0;
  in.product_type = bxrGetProductType();
  in.app_type = BxrgAppType(nullptr);
  in.product_code = bxrGetCurProductCode();
  in.excmd3d_named = named(KRGetExCmd3DDllFileName);
  return in;
}

// Takes a snapshot of the browser for MainMenuStates; online is the status handed to
// bxrSetMainMenuStatus and is stored unchanged.
menu::StateInput state_input(int online) {
  menu::StateInput in;
  HWND main = MainDialog().GetHandle();
  HWND catalog = CatalogDialog().GetHandle();
  in.status = online;
  in.single_expand = bxrGetTreeSingleExpand(main) != 0;
  in.app_code = BxrgAppCode(nullptr);
  in.app_type = BxrgAppType(nullptr);
  in.product_type = bxrGetProductType();
  in.db_status = bxrGetDataBaseStatus();
  // The edit rights are asked for only when online is 1; in any other status they keep
  // StateInput's defaults.
  if (online == 1) {
    in.online_edit_right = bxrOnLineEdit_CheckEditRight(main, 0, 0) != 0;
    in.online_new_right = bxrOnLineEdit_CheckEditRight(main, 0, 1) != 0;
  }
  in.catalog_exists = bxrCatInfoIsExist() != 0;
  in.catalog_edit = bxrCatEditAllowed() != 0;
  // Without a catalog dialog handle nothing is looked up, so selected, data_file_exists and both
  // sibling flags stay false.
  const CatInfo* record = catalog ? BxrGetCurCatInfoByItem(catalog) : nullptr;
  in.selected = record != nullptr;
  in.selected_data = bxrCurCatItemIsEditableData(1) != 0;
  in.data_file_exists = record && bxrCheckDataExist(record);
  in.pasteable = bxrGetCatClipboardPasteID() != 0;
  in.has_rows = bxr_getdata_count() > 0;
  in.prev_sibling = catalog && bxrGetCurCatSibling(catalog, 1) != nullptr;
  in.next_sibling = catalog && bxrGetCurCatSibling(catalog, 2) != nullptr;
  return in;
}

// Null for a null bar or a negative position, so TopOf's -1 can be passed on without a check.
HMENU submenu(HMENU bar, int pos) { return bar && pos >= 0 ? GetSubMenu(bar, pos) : nullptr; }

}  // namespace

int HostMenuBar::TopCount() const { return bar_ ? GetMenuItemCount(bar_) : 0; }

// Scans the top-level popups in order and returns the first whose popup answers GetMenuState for
// the id, or -1 when none does; TopCount is 0 for a null bar, so the loop never runs then.
int HostMenuBar::TopOf(int id) const {
  for (int pos = 0; pos < TopCount(); ++pos) {
    HMENU sub = submenu(bar_, pos);
    if (sub && GetMenuState(sub, static_cast<UINT>(id), MF_BYCOMMAND) != static_cast<UINT>(-1))
      return pos;
  }
  return -1;
}

// False when there is no bar or no item with that id.
bool HostMenuBar::Remove(int id) {
  return bar_ && DeleteMenu(bar_, static_cast<UINT>(id), MF_BYCOMMAND) != FALSE;
}

// By position: the items after it move one place forward.
void HostMenuBar::RemoveTop(int pos) {
  if (bar_) DeleteMenu(bar_, static_cast<UINT>(pos), MF_BYPOSITION);
}

int HostMenuBar::ItemCount(int pos) const {
  HMENU sub = submenu(bar_, pos);
  return sub ? GetMenuItemCount(sub) : 0;
}

// Only the item type is requested; a missing popup or an index past its end gives false.
bool HostMenuBar::IsSeparator(int pos, int index) const {
  HMENU sub = submenu(bar_, pos);
  MENUITEMINFOA info = {};
  info.cbSize = sizeof info;
  info.fMask = MIIM_FTYPE;
  return sub && GetMenuItemInfoA(sub, static_cast<UINT>(index), TRUE, &info) &&
         (info.fType & MFT_SEPARATOR);
}

// Indexes after the removed item move one place forward.
void HostMenuBar::RemoveAt(int pos, int index) {
  HMENU sub = submenu(bar_, pos);
  if (sub) DeleteMenu(sub, static_cast<UINT>(index), MF_BYPOSITION);
}

// The id is checked first, so a missing item returns false and leaves *text untouched.
bool HostMenuBar::Text(int id, std::string* text) const {
  if (!bar_ || GetMenuState(bar_, static_cast<UINT>(id), MF_BYCOMMAND) == static_cast<UINT>(-1))
    return false;
  char buf[kTextSize] = {};
  GetMenuStringA(bar_, static_cast<UINT>(id), buf, sizeof buf, MF_BYCOMMAND);
  *text = buf;
  return true;
}

// before is a command id, not a position; the new item is a plain string.
bool HostMenuBar::InsertBefore(int before, int id, const std::string& text) {
  return bar_ && InsertMenuA(bar_, static_cast<UINT>(before), MF_BYCOMMAND | MF_STRING,
                             static_cast<UINT_PTR>(id), text.c_str()) != FALSE;
}

// Creates an empty popup and inserts it at the position; if insertion fails the popup is destroyed
// here, otherwise the bar owns it and on_popup gets the chance to fill it.
void HostMenuBar::InsertTop(int pos, int id, unsigned type, const std::string& title) {
  if (!bar_) return;
  HMENU popup = CreatePopupMenu();
  if (!popup) return;
  MENUITEMINFOA info = {};
  info.cbSize = sizeof info;
  info.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_FTYPE | MIIM_STRING;
  info.fType = type;
  info.wID = static_cast<UINT>(id);
  info.hSubMenu = popup;
  std::string text = title;
  // dwTypeData needs a writable pointer, hence the local copy of the const title.
  info.dwTypeData = text.data();
  if (!InsertMenuItemA(bar_, static_cast<UINT>(pos), TRUE, &info)) {
    DestroyMenu(popup);
    return;
  }
  if (on_popup) on_popup(popup);
}

// New items start grayed and stay that way until a later SetState gives them a state.
bool HostMenuBar::InsertItem(int pos, int index, int id, unsigned type, const std::string& title) {
  HMENU sub = submenu(bar_, pos);
  if (!sub) return false;
  MENUITEMINFOA info = {};
  info.cbSize = sizeof info;
  info.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STRING | MIIM_STATE;
  info.fType = type;
  info.fState = MFS_GRAYED;
  info.wID = static_cast<UINT>(id);
  std::string text = title;
  info.dwTypeData = text.data();
  return InsertMenuItemA(sub, static_cast<UINT>(index), TRUE, &info) != FALSE;
}

void HostMenuBar::SetState(int id, int state) { bxrSetMenuStatus(bar_, id, state); }

}  // namespace krbrowser

extern "C" {

// MIIM_STATE replaces every state flag of the item at once, so state must carry all flags wanted
// (checked, grayed and the rest); FALSE means command is an id, not a position.
int bxrSetMenuStatus(HMENU menu, int command, int state) {
  if (!menu) return 0;
  MENUITEMINFOA info = {};
  info.cbSize = sizeof info;
  info.fMask = MIIM_STATE;
  info.fState = static_cast<UINT>(state);
  return SetMenuItemInfoA(menu, static_cast<UINT>(command), FALSE, &info) ? 1 : 0;
}

// The user command table is loaded even when the host has no menu; only a null host returns 0.
int bxrInitMainMenu(HWND host) {
  if (!host) return 0;
  bxrLoadUserMenuCmdTable();
  HMENU bar = GetMenu(host);
  if (!bar) return 1;
  krbrowser::HostMenuBar menu(bar);
  // The user-database button, the database item and the double-separator sweep from position 0
  // happen only when TrimMainMenu reports true; the bar is redrawn in every case.
  if (krbrowser::menu::TrimMainMenu(menu, krbrowser::trim_input())) {
    bxrShowUserDataBaseButton(krbrowser::MainDialog().GetHandle());
    bxrSetUserDataBaseMenu(host);
    krbrowser::menu::DeleteDoubleSeparators(menu, 0);
  }
  DrawMenuBar(host);
  return 1;
}

// The rules return a list of item states plus optional steps; a negative value skips its step.
int bxrSetMainMenuStatus(HMENU menu, int online) {
  if (!menu) return 0;
  const krbrowser::menu::StateResult r =
      krbrowser::menu::MainMenuStates(krbrowser::state_input(online));
  for (const auto& [id, state] : r.states) bxrSetMenuStatus(menu, id, state);
  if (r.edit_a >= 0) bxrSetEditMenuStatus(menu, r.edit_a, r.edit_b);
  if (r.user_state >= 0) bxrSetUserMenuCmdStatus(r.user_state, r.user_online ? 1 : 0);
  if (r.help >= 0) bxrSetHelpMenuItems(menu, r.help);
  return 1;
}

// state and import_state are the rules' edit_a and edit_b when called from bxrSetMainMenuStatus.
int bxrSetEditMenuStatus(HMENU menu, int state, int import_state) {
  if (!menu) return 0;
  krbrowser::menu::EditInput in;
  in.editable_data = bxrCurCatItemIsEditableData(0) != 0;
  in.data_loaded = bxrDataIsExist() != 0;
  // A draw view counts as present when bxr_CurrentDrawView returns a non-negative value for the
  // current part index.
  in.has_draw_view = bxr_CurrentDrawView(1, bxr_CurrentPartsIndex(1, 0), 0) >= 0;
  in.excmd3d_named = krbrowser::named(KRGetExCmd3DDllFileName);
  for (const auto& [id, s] : krbrowser::menu::EditMenuStates(in, state, import_state))
    bxrSetMenuStatus(menu, id, s);
  return 1;
}

int bxrSetHelpMenuItems(HMENU menu, int online) {
  if (!menu) return 0;
  krbrowser::HostMenuBar bar(menu);
  krbrowser::menu::SetHelpItems(bar, &krbrowser::g_help_captions,
                                bxrIsHelpAvailable(online) != 0,
                                bxrIsSiryouAvailable(online) != 0);
  return 1;
}

// With editing on, nothing changes and 0 is returned; otherwise the database switch is removed
// only from the first top popup, and the status is reset to 0 both in memory and in the written
// setting.
int bxrSetUserDataBaseMenu(HWND host) {
  if (bxrIsFuncEdit()) return 0;
  HMENU first = host && GetMenu(host) ? GetSubMenu(GetMenu(host), 0) : nullptr;
  if (first) DeleteMenu(first, krbrowser::menu::kDbSwitch, MF_BYCOMMAND);
  bxrSetDataBaseStatus(0);
  bxrWriteDataBaseStatus(0);
  return 1;
}

int bxrDeleteDoubleSeparators(HMENU menu, int position) {
  if (!menu) return 0;
  krbrowser::HostMenuBar bar(menu);
  krbrowser::menu::DeleteDoubleSeparators(bar, position);
  return 1;
}

}  // extern "C"
