// The hot-key dialog (template 184): lists the stored hot keys, adds the
// current part under a typed name, deletes, sorts by column and saves the
// list to krhotkey.ini, which the hot-key combo is then filled from.
#include <windows.h>
#include <commctrl.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "browser_services.h"
#include "bxrbase/modelname.h"
#include "catalog_dialog_rules.h"
#include "catalog_panes.h"
#include "catalog_queries.h"
#include "core_api.h"
#include "hotkeys.h"
#include "krres_ids.h"
#include "layer_resources.h"
#include "layer_settings.h"
#include "layer_window_utils.h"
#include "list_view_internal.h"
#include "proc_guard.h"

namespace {

using krbrowser::ListItemText;

// Number of list columns (name, title and model), which is also the size of the per-column sort
// directions.
constexpr int kColumns = 3;

// Per-dialog state kept in DWLP_USER from WM_INITDIALOG until WM_DESTROY. directions holds each
// column's current sort direction, and fonts holds the fonts made for the name edit and the list,
// which are deleted on destroy.
struct DialogState {
  int directions[kColumns] = {1, 1, 1};
  HFONT fonts[2] = {};
  int lang_id = 0;
};

// Null before init_dialog and after destroy_dialog, so every caller checks it.
DialogState* state_of(HWND dialog) {
  return reinterpret_cast<DialogState*>(GetWindowLongPtrA(dialog, DWLP_USER));
}

HWND list_of(HWND dialog) { return GetDlgItem(dialog, KRRES_C_HK_LIST); }

int item_count(HWND list) { return static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0)); }

void set_text(HWND list, int item, int column, const std::string& text) {
  LVITEMA li = {};
  li.iSubItem = column;
  li.pszText = const_cast<char*>(text.c_str());
  SendMessageA(list, LVM_SETITEMTEXTA, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&li));
}

// Each list item's lParam owns a calloc'd copy of its parts id, which is freed in delete_hot_key
// or free_items.
char* partsid_of(HWND list, int item) {
  return reinterpret_cast<char*>(bxrListView_GetItemlParam(list, item, 0));
}

// Always allocates a full kHotKeyPartsIDSize block, so add_hot_key can later overwrite it in
// place; returns null when allocation fails.
char* copy_partsid(const std::string& partsid) {
  char* copy = static_cast<char*>(std::calloc(kHotKeyPartsIDSize, 1));
  if (copy) bxr_strncpy(copy, partsid.c_str(), kHotKeyPartsIDSize);
  return copy;
}

// Adds the item at the end with its own parts id copy. The sub-item texts are set only when the
// insertion succeeds, and a negative index is returned unchanged.
int append(HWND list, const krbrowser::HotKey& k) {
  const int item = bxrListView_InsertItem(list, k.name.c_str(), item_count(list), 0,
                                          reinterpret_cast<LPARAM>(copy_partsid(k.partsid)), 0, 0, 0);
  if (item < 0) return item;
  set_text(list, item, 1, k.title);
  set_text(list, item, 2, k.model);
  return item;
}

// Each lParam is set back to 0 after freeing, so a later read sees null instead of freed memory.
void free_items(HWND list) {
  for (int i = 0; i < item_count(list); ++i) {
    std::free(partsid_of(list, i));
    LVITEMA li = {};
    li.mask = LVIF_PARAM;
    li.iItem = i;
    li.lParam = 0;
    SendMessageA(list, LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&li));
  }
}

void sort_list(HWND dialog, int column) {
  const DialogState* s = state_of(dialog);
  // Without state, direction 1 is used, which is also every column's starting value.
  krbrowser::SortListByColumnText(list_of(dialog), column, s ? s->directions[column] : 1);
}

// Add needs a non-blank name, and Delete needs a selected index that lies inside the list.
void update_buttons(HWND dialog) {
  char name[kHotKeyNameSize] = {};
  GetDlgItemTextA(dialog, KRRES_C_HK_NAME, name, sizeof name);
  EnableWindow(GetDlgItem(dialog, KRRES_C_HK_ADD), !bxrIsStrNullSpace(name));
  const int selected = bxrListView_GetSelectItem(list_of(dialog));
  EnableWindow(GetDlgItem(dialog, KRRES_C_HK_DELETE),
               selected >= 0 && selected < item_count(list_of(dialog)));
}

int add_hot_key(HWND dialog) {
  char name[kHotKeyNameSize] = {};
  GetDlgItemTextA(dialog, KRRES_C_HK_NAME, name, sizeof name);
  // A name that HotKeyNameAccepted refuses gets an error box and leaves the list unchanged.
  if (!krbrowser::HotKeyNameAccepted(name)) {
    KRResBoxMessageByID(dialog, KRRES_S_HOTKEY_BAD_NAME, KRRES_S_APP_ERROR_CAPTION,
                        MB_OK | MB_ICONERROR);
    return -1;
  }
  krbrowser::HotKey k;
  k.name = name;
  char text[kHotKeyTextSize] = {}, model[kHotKeyTextSize] = {}, partsid[kHotKeyPartsIDSize] = {};
  bxrGetPartsName(text, sizeof text);
  bxrGetPartsModelName(model, sizeof model);
  bxrGetCurPartsID(partsid, sizeof partsid);
  k.title = text;
  k.model = model;
  k.partsid = partsid;
  // Without a current part (a blank part name or an empty id), nothing is added and no message is
  // shown.
  if (bxrIsStrNullSpace(name) || bxrIsStrNullSpace(text) || k.partsid.empty()) return -1;
  HWND list = list_of(dialog);
  // A name that CompareListTexts finds equal to an existing entry leads to a replace question
  // instead of a second entry.
  for (int i = 0; i < item_count(list); ++i) {
    if (krbrowser::CompareListTexts(ListItemText(list, i, 0).c_str(), name, 1) != 0) continue;
    const std::string old_name = ListItemText(list, i, 0), old_title = ListItemText(list, i, 1),
                      old_model = ListItemText(list, i, 2);
    // The message without the model is used when the old entry's model is blank.
    const int answer =
        bxrIsStrNullSpace(old_model.c_str())
            ? KRResBoxMessageByID(dialog, KRRES_S_HOTKEY_REPLACE_NM, KRRES_S_ED_QUESTION,
                                  MB_YESNO | MB_ICONQUESTION, old_name.c_str(), old_title.c_str())
            : KRResBoxMessageByID(dialog, KRRES_S_HOTKEY_REPLACE, KRRES_S_ED_QUESTION,
                                  MB_YESNO | MB_ICONQUESTION, old_name.c_str(), old_title.c_str(),
                                  old_model.c_str());
    // Any answer other than Yes leaves the entry as it was.
    if (answer != IDYES) return -1;
    set_text(list, i, 0, k.name);
    set_text(list, i, 1, k.title);
    set_text(list, i, 2, k.model);
    // The existing parts id block is reused in place, so this path neither allocates nor frees.
    char* copy = partsid_of(list, i);
    if (copy) bxr_strncpy(copy, k.partsid.c_str(), kHotKeyPartsIDSize);
    return i;
  }
  // A new name goes to the end of the list; the list is not sorted again.
  const int item = append(list, k);
  update_buttons(dialog);
  return item;
}

void delete_hot_key(HWND dialog) {
  HWND list = list_of(dialog);
  const int item = bxrListView_GetSelectItem(list);
  // With no valid selection nothing happens, and the Save button stays as it was.
  if (item < 0 || item >= item_count(list)) return;
  std::free(partsid_of(list, item));
  SendMessageA(list, LVM_DELETEITEM, static_cast<WPARAM>(item), 0);
  const int count = item_count(list);
  // Keeps the selection at the same index, or on the new last item when the last one was deleted.
  // For example, deleting index 4 of 5 items leaves 4 items, and since 4 is not below 4, index 3
  // is selected.
  if (count > 0) krbrowser::SelectListItem(list, item < count ? item : count - 1);
  update_buttons(dialog);
  EnableWindow(GetDlgItem(dialog, KRRES_C_HK_SAVE), TRUE);
}

// Writes the list in display order into a new file beside the old one and
// renames it over it, so a failed save never leaves the old file cut.
bool save_hot_keys(HWND dialog) {
  char file[kHotKeyNameSize] = {};
  if (bxrGetHotKeyIniFileName(file, sizeof file) <= 0) return false;
  const std::string path = file;
  // Makes sure the folder exists; a failure here, such as when the folder already exists, is not
  // checked.
  CreateDirectoryA(path.substr(0, path.rfind('\\')).c_str(), nullptr);
  const std::string temp = path + ".new";
  // A leftover .new file from an earlier failed save is removed, so the writes below start from an
  // empty file.
  DeleteFileA(temp.c_str());
  HWND list = list_of(dialog);
  bool ok = true;
  int n = 0;
  for (int i = 0; i < item_count(list); ++i) {
    const char* partsid = partsid_of(list, i);
    const std::string name = ListItemText(list, i, 0), title = ListItemText(list, i, 1),
                      model = ListItemText(list, i, 2);
    // Items with no parts id, a blank name or a blank title are not written and do not advance n,
    // so the PartsHotKey keys are numbered from 1 without gaps.
    if (!partsid || bxrIsStrNullSpace(partsid) || bxrIsStrNullSpace(name.c_str()) ||
        bxrIsStrNullSpace(title.c_str()))
      continue;
    ++n;
    // Each write runs before it is ANDed into ok, so later items are still written after a
    // failure, but the save as a whole fails.
    ok = WritePrivateProfileStringA("KESTRELINFO", ("PartsHotKey" + std::to_string(n)).c_str(),
                                    name.c_str(), temp.c_str()) &&
         ok;
    // One section per hot key, named after it, holds three key=value strings. Each string ends
    // with a null and the block ends with a second null, as WritePrivateProfileSectionA requires.
    std::string section = "PARTSFOLDERNAME=" + title;
    section.push_back('\0');
    section += "PARTSNAME=" + model;
    section.push_back('\0');
    section += std::string("PARTSID=") + partsid;
    section.push_back('\0');
    section.push_back('\0');
    ok = WritePrivateProfileSectionA(name.c_str(), section.c_str(), temp.c_str()) && ok;
  }
  // Null arguments make the profile API flush its cached writes to the temporary file before the
  // rename.
  WritePrivateProfileStringA(nullptr, nullptr, nullptr, temp.c_str());  // flush
  // When nothing was written no temporary file exists, so an empty one is created for the rename
  // to put over the old list.
  if (n == 0) {
    // An empty list: an empty file.
    HANDLE h = CreateFileA(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    ok = h != INVALID_HANDLE_VALUE;
    if (ok) CloseHandle(h);
  }
  // On any failure the temporary file is removed and the old file stays as it was.
  if (!ok || !MoveFileExA(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    DeleteFileA(temp.c_str());
    return false;
  }
  return true;
}

void init_dialog(HWND dialog, int lang_id) {
  // Deleted in destroy_dialog after DWLP_USER is cleared.
  auto* s = new DialogState();
  s->lang_id = lang_id;
  SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(s));
  s->fonts[0] = bxrSetDlgItemFontByLangID(dialog, KRRES_C_HK_NAME, lang_id);
  s->fonts[1] = bxrSetDlgItemFontByLangID(dialog, KRRES_C_HK_LIST, lang_id);
  HWND list = list_of(dialog);
  bxrListView_InsertColumnByResID(list, KRRES_S_HOTKEY_COL_NAME, 80, 0);
  bxrListView_InsertColumnByResID(list, KRRES_S_HOTKEY_COL_TITLE, 178, 1);
  bxrListView_InsertColumnByResID(list, KRRES_S_HOTKEY_COL_MODEL, 178, 2);
  bxrListView_SetOneLineSelectType(list);
  for (const auto& k : krbrowser::ReadHotKeys())
    if (!bxrIsStrNullSpace(k.title.c_str()) && !bxrIsStrNullSpace(k.partsid.c_str()))
      append(list, k);
  // The first sort is on the name column in its starting direction.
  sort_list(dialog, 0);
  update_buttons(dialog);
  // Save starts disabled; a successful add or any delete enables it.
  EnableWindow(GetDlgItem(dialog, KRRES_C_HK_SAVE), FALSE);
}

void destroy_dialog(HWND dialog) {
  // The parts id copies are freed while the list still holds its items.
  free_items(list_of(dialog));
  BxrSetWindowRectToSection("PHOTKEYSET", dialog);
  DialogState* s = state_of(dialog);
  // DWLP_USER is cleared before the state is deleted, so later messages find null instead of freed
  // state.
  SetWindowLongPtrA(dialog, DWLP_USER, 0);
  if (!s) return;
  for (HFONT f : s->fonts)
    if (f) DeleteObject(f);
  delete s;
}

INT_PTR on_notify(HWND dialog, NMHDR* header) {
  if (!header || header->idFrom != KRRES_C_HK_LIST) return FALSE;
  if (header->code == LVN_ITEMCHANGED) {
    update_buttons(dialog);
  } else if (header->code == LVN_COLUMNCLICK) {
    const int column = reinterpret_cast<NMLISTVIEW*>(header)->iSubItem;
    DialogState* s = state_of(dialog);
    // Each click flips only that column's direction, so two clicks on the same column sort it one
    // way and then the other.
    if (s && column >= 0 && column < kColumns) {
      s->directions[column] = krbrowser::FlipSortDirection(s->directions[column]);
      sort_list(dialog, column);
    }
  }
  // Returns FALSE, so notifications are not marked as handled.
  return FALSE;
}

INT_PTR dialog_message(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_INITDIALOG:
      // The lang_id that bxrShowHotKeyDlg passes arrives here as lparam.
      init_dialog(dialog, static_cast<int>(lparam));
      return TRUE;
    case WM_DESTROY:
      destroy_dialog(dialog);
      return FALSE;
    case WM_NOTIFY:
      return on_notify(dialog, reinterpret_cast<NMHDR*>(lparam));
    case WM_COMMAND:
      switch (LOWORD(wparam)) {
        case KRRES_C_HK_NAME:
          if (HIWORD(wparam) == EN_CHANGE) update_buttons(dialog);
          return TRUE;
        case KRRES_C_HK_ADD:
          if (add_hot_key(dialog) >= 0) EnableWindow(GetDlgItem(dialog, KRRES_C_HK_SAVE), TRUE);
          return TRUE;
        case KRRES_C_HK_DELETE:
          delete_hot_key(dialog);
          return TRUE;
        case KRRES_C_HK_SAVE:
          // After a successful save, the catalog dialog's combo is refilled from the new file and
          // the dialog closes with 1.
          if (save_hot_keys(dialog)) {
            bxrFillHotKeyCombo(krbrowser::CatalogDialog().GetHandle());
            EndDialog(dialog, 1);
          } else {
            // The old file is kept and the dialog stays open, so the list
            // is not lost and can be saved again.
            char file[kHotKeyNameSize] = {};
            bxrGetHotKeyIniFileName(file, sizeof file);
            KRResBoxMessageByID(dialog, KRRES_S_PL_WRITE_FAILED, KRRES_S_APP_ERROR_CAPTION,
                                MB_OK | MB_ICONERROR, file);
          }
          return TRUE;
        case IDCANCEL:
          // Cancel closes with 0 and writes nothing, so unsaved changes are dropped.
          EndDialog(dialog, 0);
          return TRUE;
        default:
          return FALSE;
      }
    default:
      return FALSE;
  }
}

INT_PTR CALLBACK hotkey_proc(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam) {
  // Every message runs inside GuardProc under the name PHotKeySet.
  return krbrowser::GuardProc("PHotKeySet", 0, dialog, msg, wparam, lparam,
                              [&] { return dialog_message(dialog, msg, wparam, lparam); });
}

}  // namespace

extern "C" {

// The dialog ends through EndDialog with 1 after a save and with 0 on cancel.
INT_PTR bxrShowHotKeyDlg(HWND owner, int lang_id) {
  return bxrBoxDialogWithParam(static_cast<HINSTANCE>(KRGetMainModuleHandle()), KRRES_D_HOTKEYS,
                               owner, hotkey_proc, static_cast<LPARAM>(lang_id));
}

}  // extern "C"
