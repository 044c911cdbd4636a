// Catalog edits of the tree: insert, rename by label edit, delete, clear
// data, move up and down and the 3D flag after the editors, each local
// through the core or online through one edit request; and the commands and
// tree notifications that start them.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <cstring>
#include <string>

#include "browser_links.h"
#include "browser_services.h"
#include "catalog_edit_internal.h"
#include "catalog_queries.h"
#include "catalog_tree.h"
#include "bxrcode/bxrcode.h"
#include "draw_view.h"
#include "bxrbase/settings.h"
#include "core_api.h"
#include "krres_ids.h"
#include "layer_resources.h"
#include "layer_utils.h"
#include "layer_window_utils.h"
#include "lib_links.h"
#include "main_dialog.h"
#include "online_edit.h"
#include "online_session.h"
#include "read_drawing.h"

namespace {

// Turns catalog tree commands and tree notifications into edits of the catalog, each done locally
// through the core calls and data files or online through one edit request of the service.
// RunCatalogEditCommand maps menu commands to the extern C entry points, and OnCatalogEditNotify
// finishes label edits, starts renames on F2 and resets drags. Insert, delete, clear data and move
// hold an EditLock for their whole run, and most end by refreshing the tree with
// BxrRefreshTreeView. After an insert or delete, neighbouring items re-read their records so the
// tree data matches the database. Renames run in two steps: bxrBeginRenameCurCatItem opens the
// label editor, and the end notification stores the text through bxrRenameCatItem.
constexpr int kPathSize = 1024;
constexpr int kSectionNameSize = 64;
constexpr int kTitleTextSize = 1024;

// A null item yields null without asking the tree, so callers can chain lookups on a possibly
// empty selection or sibling.
CatInfo* record_of(HWND tree, HTREEITEM item) {
  return item ? bxrGetTreeItemCatInfo(tree, item) : nullptr;
}

// Long edits lock the main window; nested steps keep it locked until the
// edit ends.
class EditLock {
 public:
  // The constructor asks for the window lock to be kept and the destructor calls
  // BxrSetWindowLockStatus, so every return path of an edit, early ones included, ends the lock.
  explicit EditLock(HWND owner) : busy_(owner) { bxrSetWindowLockKeep(1); }
  ~EditLock() { BxrSetWindowLockStatus(1); }
  EditLock(const EditLock&) = delete;
  EditLock& operator=(const EditLock&) = delete;

 private:
  // As a member it is built before the constructor body's lock call and destroyed after the
  // destructor body, so the busy cursor spans the whole lock.
  krbrowser::BusyCursor busy_;
};

// Inserts a tree item for `record` below `parent` after `after` (TVI_FIRST,
// TVI_LAST or a sibling).
HTREEITEM insert_item(HWND tree, HTREEITEM parent, HTREEITEM after, const CatInfo& record) {
  // The tree item takes ownership of its own copy, so the caller's record, often a stack local,
  // may go out of scope afterwards.
  auto copy = std::make_unique<CatInfo>(record);
  return krbrowser::InsertCatItemAfter(tree, parent, after, std::move(copy), false);
}

// Whether a data file has a section of a 3D drawing program.
bool has_3d_program(const std::string& path) {
  // A blank path means there is no data file, so nothing is opened.
  if (path.empty()) return false;
  char name[kSectionNameSize] = {};
  int index = -1;
  // Walks the file's section names until one is a 3D program section; an index of -1 from either
  // the first or the next call ends the walk.
  bxrsectioniter* it = bxrgetfirstsectionname(path.c_str(), name, &index);
  bool found = false;
  while (index != -1 && !found) {
    found = krbrowser::Is3DProgramSection(name);
    if (!found) index = bxrgetnextsectionname(it, name, index);
  }
  bxrclosecompressfile(it);
  return found;
}

// Sends a file to the recycle bin without asking.
void recycle(HWND owner, const std::string& path) {
  // Only an existing path is deleted; FOF_ALLOWUNDO sends it to the recycle bin, and the other
  // flags suppress confirmation and progress UI.
  if (!path.empty() && bxrFileDirIsExist(path.c_str()))
    bxrFileDelete(owner, path.c_str(), FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_SILENT);
}

// Swaps the selected item with its neighbour (direction 1 the previous sibling, 2 the next); with
// no sibling that way, e.g. the first child moving up, it returns 0 before any lock or request.
int move_item(HWND dialog, int direction) {
  if (!bxrIsEditEnabled(0)) return 0;
  HWND tree = krbrowser::TreeOfDialog(dialog);
  HTREEITEM item = tree ? TreeView_GetSelection(tree) : nullptr;
  const CatInfo* selected = record_of(tree, item);
  const CatInfo* sibling = record_of(tree, bxrGetCurCatSibling(dialog, direction));
  if (!selected || !sibling) return 0;
  EditLock lock(krbrowser::HostWindow().GetHandle());
  // Both paths take the selected and sibling IDs plus the direction; the tree items are not moved
  // here, so a full tree refresh follows only a successful move.
  const int ok = krbrowser::OnlineNow()
                     ? bxrOnlineEdit_MoveCatItem(dialog, selected->ID, sibling->ID, direction)
                     : BxrMoveCatInfo_ByCatID(direction, selected->ID, sibling->ID);
  if (!ok) return 0;
  BxrRefreshTreeView(dialog);
  return 1;
}

// Opens one of the editors; its own loop returns when it closes.
void run_editor(HWND main, int id) {
  // Every editor is parented to the host window; only the drawing editor also receives the main
  // dialog.
  HWND host = krbrowser::HostWindow().GetHandle();
  switch (id) {
    case KRRES_CMD_DATA_EDIT:
      BxrEditLink_DataEdit(host);
      return;
    case KRRES_CMD_DRAW_EDIT:
      BxrEditLink_DrawEdit(host, main, nullptr);
      return;
    case KRRES_CMD_DRAW_MANAGE:
      BxrEditLink_DrawManage(host);
      return;
    default: {
      // The 3D edit runs the drawing editor with an extra command while a section key is set, and
      // the key is put back as soon as the editor returns.
      char key[] = "23";
      BxrgSectionExKey(key, 0);
      BxrEditLink_DrawEdit(host, main, "EXCMD_3D");
      char none[] = "";
      BxrgSectionExKey(none, 0);
      return;
    }
  }
}

}  // namespace

namespace krbrowser {

// Online only when the status check returns exactly 1; any other value counts as local.
bool OnlineNow() { return BxrCheckOnLineStatus() == 1; }

HWND TreeOfDialog(HWND dialog) { return dialog ? GetDlgItem(dialog, KRRES_C_CAT_TREE) : nullptr; }

// The core writes the path into a 1024-byte buffer; a non-positive result gives an empty string,
// which callers treat as no file.
std::string LocalDataFile(const CatInfo& record) {
  char path[kPathSize] = {};
  return bxrGetDatFileName(1, &record, path, sizeof path) > 0 ? std::string(path) : std::string();
}

// Folders (nonzero FCID) are their own target whatever their data; for data records the existence
// check picks between the two data targets.
PasteTarget TargetOfRecord(const CatInfo* record) {
  if (!record) return PasteTarget::kNone;
  if (record->FCID != 0) return PasteTarget::kFolder;
  // Online the service's data-exists flag tells; locally the file itself.
  const bool exists = OnlineNow() ? (record->ATTR & BXRCAT_ATTR_DATAEXIST) != 0
                                  : bxrCheckDataExist(record) != 0;
  return exists ? PasteTarget::kDataWithFile : PasteTarget::kDataWithoutFile;
}

// Success needs both the copy call and the destination existing afterwards; otherwise the error
// box shows the source, a line break and an arrow to the destination.
bool CopyDataFileChecked(HWND owner, const std::string& from, const std::string& to, int flags) {
  if (bxrFileCopy(owner, from.c_str(), to.c_str(), flags) && bxrFileDirIsExist(to.c_str()))
    return true;
  const std::string text = from + "\r\n-> " + to;
  KRBoxMessageByCaptionResID(owner, text.c_str(), KRRES_S_APP_ERROR_CAPTION, MB_OK | MB_ICONERROR);
  return false;
}

// Any answer other than Yes returns false.
bool AskYesNo(HWND owner, int text_id, const char* arg1, const char* arg2) {
  return KRResBoxMessageByID(owner, text_id, KRRES_S_CAT_QUESTION_CAPTION,
                             MB_YESNO | MB_ICONQUESTION, arg1, arg2) == IDYES;
}

void ShowEditError(HWND owner, int text_id) {
  KRResBoxMessageByID(owner, text_id, KRRES_S_APP_ERROR_CAPTION, MB_OK | MB_ICONERROR);
}

// Copies the database record over the tree's record but restores HITEM, so the record still
// belongs to its tree item; a null item, an online session or a failed lookup leaves the record
// untouched.
void ReloadTreeItemCatInfo(HWND tree, HTREEITEM item) {
  CatInfo* record = record_of(tree, item);
  if (!record || OnlineNow()) return;  // online the refresh reads the tree anew
  CatInfo fresh;
  if (!bxrGetCatInfoByCatID(record->ID, &fresh)) return;
  void* handle = record->HITEM;
  *record = fresh;
  record->HITEM = handle;
}

bool RunCatalogEditCommand(HWND main, int id) {
  HWND dialog = CatalogDialog().GetHandle();
  char title[kTitleTextSize] = {};
  switch (id) {
    case KRRES_CMD_CAT_COPY:
      bxrCopyCurCatItem(dialog);
      return true;
    case KRRES_CMD_CAT_CUT:
      bxrCutCurCatItem(dialog);
      return true;
    case KRRES_CMD_CAT_PASTE:
      bxrPasteCatItem(dialog);
      return true;
    case KRRES_CMD_CAT_DELETE:
      bxrDeleteCurCatItem(dialog);
      return true;
    case KRRES_CMD_CAT_NEW_CHILD:
    case KRRES_CMD_CAT_NEW_AFTER:
      // The default title for new items is loaded here; placement 3 makes the new record a child
      // of the selection, 2 puts it right after the selection.
      KRResLoadString(KRRES_S_CAT_NEW_TITLE, title, sizeof title);
      BxrInsertNewCatInfo(dialog, title, id == KRRES_CMD_CAT_NEW_CHILD ? 3 : 2);
      return true;
    case KRRES_CMD_CAT_RENAME:
      bxrBeginRenameCurCatItem(dialog);
      return true;
    case KRRES_CMD_CAT_CLEAR_DATA:
      bxrClearCurCatItemData(dialog);
      return true;
    case KRRES_CMD_CAT_UP:
      bxrMoveCurCatItemUp(dialog);
      return true;
    case KRRES_CMD_CAT_DOWN:
      bxrMoveCurCatItemDown(dialog);
      return true;
    case KRRES_CMD_CAT_IMPORT:
      bxrImportCatalogDataFile(ModuleInstance().GetHandle(), main);
      return true;
    case KRRES_CMD_CAT_EXPORT:
      bxrExportCatalogDataFile(ModuleInstance().GetHandle(), main);
      return true;
    // After any editor closes, the selected record's 3D flag is recomputed so it follows what the
    // editor left in the data file.
    case KRRES_CMD_DATA_EDIT:
    case KRRES_CMD_DRAW_EDIT:
    case KRRES_CMD_DRAW_MANAGE:
    case KRRES_CMD_DRAW3D_EDIT:
      run_editor(main, id);
      bxrUpdateCurCat3DAttr(dialog);
      return true;
    // False tells the caller the id was not an edit command.
    default:
      return false;
  }
}

bool OnCatalogEditNotify(HWND dialog, NMHDR* header, LRESULT* result) {
  HWND tree = header->hwndFrom;
  switch (header->code) {
    // pszText is null when the user cancelled, so only committed text is renamed; label editing is
    // then switched off again so only bxrBeginRenameCurCatItem can start one.
    case TVN_ENDLABELEDITA: {
      const auto* info = reinterpret_cast<const NMTVDISPINFOA*>(header);
      if (info->item.pszText) bxrRenameCatItem(tree, info->item.hItem, info->item.pszText);
      SetWindowLongA(tree, GWL_STYLE, GetWindowLongA(tree, GWL_STYLE) & ~TVS_EDITLABELS);
      bxrSetTreeLabelEdit(nullptr);
      *result = FALSE;  // the rename sets the text when it was stored
      return true;
    }
    case TVN_KEYDOWN:
      // Only F2 is consumed; other keys go back unhandled. F2 starts a rename only when a catalog
      // exists and edits are allowed.
      if (reinterpret_cast<NMTVKEYDOWN*>(header)->wVKey != VK_F2) return false;
      if (bxrCatInfoIsExist() && bxrCatEditAllowed()) bxrBeginRenameCurCatItem(dialog);
      *result = 0;
      return true;
    // Both ANSI and wide drags are consumed; online or without an editable catalog the drag is
    // simply ignored instead of reset.
    case TVN_BEGINDRAGA:
    case TVN_BEGINDRAGW:
      if (!OnlineNow() && bxrCatInfoIsExist() && bxrCatEditAllowed()) bxrResetCatTreeDrag();
      *result = 0;
      return true;
    default:
      return false;
  }
}

}  // namespace krbrowser

extern "C" {

// Placement 1 inserts before the selection, 2 after it and 3 as its last child; no tree, a blank
// title or disabled editing returns 0 before the lock.
int BxrInsertNewCatInfo(HWND dialog, const char* title, int placement) {
  HWND tree = krbrowser::TreeOfDialog(dialog);
  if (!tree || bxrIsStrNullSpace(title) || !bxrIsEditEnabled(0)) return 0;
  const bool online = krbrowser::OnlineNow();
  const std::string text = krbrowser::FitTitle(title);
  EditLock lock(krbrowser::HostWindow().GetHandle());
  CatInfo record = {};
  HTREEITEM parent = TVI_ROOT, after = TVI_FIRST;
  HTREEITEM reference = TreeView_GetSelection(tree);
  // With items in the tree the selection is the reference; an empty tree takes the else branch and
  // creates the first top-level item.
  if (TreeView_GetRoot(tree)) {
    if (placement == 3 && !reference) return 0;
    const CatInfo* ref = record_of(tree, reference);
    if (!ref) return 0;
    if (placement == 3) {
      parent = reference;
    } else {
      HTREEITEM up = TreeView_GetParent(tree, reference);
      parent = up ? up : TVI_ROOT;
    }
    const CatInfo* parent_record = parent == TVI_ROOT ? nullptr : record_of(tree, parent);
    const int parent_id = parent_record ? parent_record->ID : 0;
    // below_top is true only when the parent is itself a top-level item, e.g. inserting under a
    // root-level folder; the new record's attributes depend on it.
    const bool below_top = parent != TVI_ROOT && TreeView_GetParent(tree, parent) == nullptr;
    const uint32_t attr = krbrowser::NewRecordAttr(below_top);
    int id = 0;
    // Online the service fills record; locally the core returns the new ID and the record is read
    // back, and a failed read-back counts as a failed add.
    if (online) {
      id = bxrOnlineEdit_AddCatItem(dialog, ref->ID, text.c_str(), static_cast<int>(attr),
                                    parent_id, placement, &record);
    } else {
      id = BxrAddCatInfo_ByCatID(placement, ref->ID, text.c_str(), attr,
                                 bxrGetNewChildCatInfoSubDirID(parent_id));
      if (id && !bxrGetCatInfoByCatID(id, &record)) id = 0;
    }
    if (!id) return 0;
    // The tree position mirrors the catalog position: before the reference means after its
    // previous sibling, or first when it has none.
    if (placement == 1) {
      HTREEITEM previous = TreeView_GetPrevSibling(tree, reference);
      after = previous ? previous : TVI_FIRST;
    } else {
      after = placement == 2 ? reference : TVI_LAST;
    }
  } else {
    // Online the add uses reference 0; locally a missing catalog file is created first, then the
    // item goes after the existing root record, or with placement 3 and reference 1 when there is
    // none.
    int id = 0;
    if (online) {
      id = bxrOnlineEdit_AddCatItem(dialog, 0, text.c_str(), 0x03, 0, placement, &record);
    } else {
      const bool existed = bxrCatInfoIsExist() != 0;
      if (!existed) BxrCreateNewCatInfoFile(nullptr, KRGetCodePageByLangID(KRGetCurLangID()));
      const int root = existed ? bxrGetRootCatInfoCatID() : 0;
      const int sub = bxrGetNewChildCatInfoSubDirID(0);
      id = root > 0 ? BxrAddCatInfo_ByCatID(2, root, text.c_str(), 0x03, sub)
                    : BxrAddCatInfo_ByCatID(3, 1, text.c_str(), 0x03, sub);
      if (id && !bxrGetCatInfoByCatID(id, &record)) id = 0;
    }
    if (!id) return 0;
  }
  // Both branches join here: the new item is selected, and its parent and both neighbours re-read
  // their records since the add may have changed them in the database.
  HTREEITEM item = insert_item(tree, parent, after, record);
  if (!item) return 0;
  TreeView_SelectItem(tree, item);
  HTREEITEM previous = TreeView_GetPrevSibling(tree, item);
  HTREEITEM next = TreeView_GetNextSibling(tree, item);
  if (parent != TVI_ROOT) krbrowser::ReloadTreeItemCatInfo(tree, parent);
  krbrowser::ReloadTreeItemCatInfo(tree, previous);
  krbrowser::ReloadTreeItemCatInfo(tree, next);
  BxrRefreshTreeView(dialog);
  bxrUpdateCmdStates();
  // The insert ends in label editing so the default title can be replaced at once; the return
  // value is the new catalog ID, not 1.
  bxrBeginRenameCurCatItem(dialog);
  return record.ID;
}

// Label editing is enabled only for this edit and the end notification clears the style again; the
// edit control, or null, is recorded, and 0 returns when none opened.
int bxrBeginRenameCurCatItem(HWND dialog) {
  HWND tree = krbrowser::TreeOfDialog(dialog);
  HTREEITEM item = tree ? TreeView_GetSelection(tree) : nullptr;
  if (!item || !bxrIsEditEnabled(0)) return 0;
  SetWindowLongA(tree, GWL_STYLE, GetWindowLongA(tree, GWL_STYLE) | TVS_EDITLABELS);
  SetFocus(tree);
  HWND edit = TreeView_EditLabel(tree, item);
  bxrSetTreeLabelEdit(edit);
  return edit ? 1 : 0;
}

int bxrRenameCatItem(HWND tree, HTREEITEM item, const char* text) {
  CatInfo* record = record_of(tree, item);
  if (!record || bxrIsStrNullSpace(text)) return 0;
  // The record changes only once the write succeeded.
  CatInfo renamed = *record;
  const std::string title = krbrowser::FitTitle(text);
  renamed.ATTR = krbrowser::RenamedAttr(renamed.ATTR, title, BxrgAppType(nullptr));
  // TITLE is zeroed first so no bytes of an older, longer title remain after the copy.
  std::memset(renamed.TITLE, 0, sizeof renamed.TITLE);
  std::memcpy(renamed.TITLE, title.data(), title.size());
  const int ok = krbrowser::OnlineNow()
                     ? bxrOnlineEdit_WriteCatItemTitle(GetParent(tree), renamed.ID, renamed.TITLE,
                                                       static_cast<int>(renamed.ATTR))
                     : BxrCatInfo_UpdateNew(&renamed, 1);
  if (!ok) return 0;
  *record = renamed;
  // The label is set only after the store succeeded; on failure record and label stay as they
  // were, and the end notification's FALSE keeps the old text.
  TVITEMA tv = {};
  tv.mask = TVIF_TEXT;
  tv.hItem = item;
  tv.pszText = renamed.TITLE;
  TreeView_SetItem(tree, &tv);
  return 1;
}

// Asks first, with a folder-specific question that receives the title twice; No returns 0 before
// anything changes.
int bxrDeleteCurCatItem(HWND dialog) {
  HWND tree = krbrowser::TreeOfDialog(dialog);
  HTREEITEM item = tree ? TreeView_GetSelection(tree) : nullptr;
  const CatInfo* selected = record_of(tree, item);
  if (!selected || !bxrIsEditEnabled(0)) return 0;
  const std::string title = krbrowser::CatalogTitle(*selected);
  const bool folder = selected->FCID != 0;
  if (!krbrowser::AskYesNo(dialog, folder ? KRRES_S_CAT_DELETE_FOLDER_ASK : KRRES_S_CAT_DELETE_ASK,
                           title.c_str(), title.c_str()))
    return 0;
  bxrClearCatClipboard(0);
  EditLock lock(krbrowser::HostWindow().GetHandle());
  // Copied so the ID and data file path stay at hand while the tree item is later removed.
  const CatInfo record = *selected;
  if (krbrowser::OnlineNow()) {
    if (!bxrOnlineEdit_DelCatItem(dialog, record.ID)) return 0;
  } else {
    if (!BxrCatInfo_DelAllChildByCatID(record.ID)) return 0;
    // Only the item's own data file goes; its subtree's files stay.
    recycle(dialog, krbrowser::LocalDataFile(record));
  }
  // Neighbours are taken before the item goes; selection moves to the next sibling, else the
  // previous, else the parent, and the data list then shows that new selection.
  HTREEITEM previous = TreeView_GetPrevSibling(tree, item);
  HTREEITEM next = TreeView_GetNextSibling(tree, item);
  HTREEITEM parent = TreeView_GetParent(tree, item);
  krbrowser::ReloadTreeItemCatInfo(tree, previous ? previous : parent);
  if (next) krbrowser::ReloadTreeItemCatInfo(tree, next);
  SetFocus(tree);
  HTREEITEM chosen = next ? next : previous ? previous : parent;
  TreeView_SelectItem(tree, chosen);
  bxrDeleteCatTreeItem(tree, item);
  bxrShowCatItemData(tree, krbrowser::DataListWindow(), chosen);
  BxrRefreshTreeView(dialog);
  return 1;
}

// Only data records: folders (nonzero FCID) or disabled editing return 0. Locally clearing means
// recycling the data file while the record itself stays.
int bxrClearCurCatItemData(HWND dialog) {
  const CatInfo* selected = BxrGetCurCatInfoByItem(dialog);
  if (!selected || selected->FCID != 0 || !bxrIsEditEnabled(0)) return 0;
  const CatInfo record = *selected;
  const std::string title = krbrowser::CatalogTitle(record);
  if (!krbrowser::AskYesNo(dialog, KRRES_S_CAT_CLEAR_DATA_ASK, title.c_str())) return 0;
  bxrClearCatClipboard(0);
  EditLock lock(krbrowser::HostWindow().GetHandle());
  if (krbrowser::OnlineNow()) {
    if (!bxrOnlineEdit_ClearCatItemData(dialog, record.ID)) return 0;
  } else {
    recycle(dialog, krbrowser::LocalDataFile(record));
  }
  BxrRefreshTreeView(dialog);
  return 1;
}

// Direction 1 gives the previous sibling and any other value the next; null without a selection or
// a sibling that way.
HTREEITEM bxrGetCurCatSibling(HWND dialog, int direction) {
  HWND tree = krbrowser::TreeOfDialog(dialog);
  HTREEITEM item = tree ? TreeView_GetSelection(tree) : nullptr;
  if (!item) return nullptr;
  return direction == 1 ? TreeView_GetPrevSibling(tree, item) : TreeView_GetNextSibling(tree, item);
}

int bxrMoveCurCatItemUp(HWND dialog) { return move_item(dialog, 1); }
int bxrMoveCurCatItemDown(HWND dialog) { return move_item(dialog, 2); }

// Online the record's current attributes are written back unchanged; locally the flag is set only
// for a data record whose file has a 3D program section, and the tree record takes it only after
// the store succeeded.
int bxrUpdateCurCat3DAttr(HWND dialog) {
  CatInfo* selected = BxrGetCurCatInfoByItem(dialog);
  if (!selected || !bxrIsEditEnabled(0)) return 0;
  if (krbrowser::OnlineNow())
    return bxrOnlineEdit_WriteCatItemAttr(dialog, selected->ID, static_cast<int>(selected->ATTR), 1)
               ? 1
               : 0;
  CatInfo record = *selected;
  const bool is3d = record.FCID == 0 && has_3d_program(krbrowser::LocalDataFile(record));
  if (is3d)
    record.ATTR |= BXRCAT_ATTR_3DPARA;
  else
    record.ATTR &= ~static_cast<uint32_t>(BXRCAT_ATTR_3DPARA);
  if (!BxrCatInfo_UpdateNew(&record, 0)) return 0;
  selected->ATTR = record.ATTR;
  bxrSetCatInfoExist3DPartsParaDataState(record.ID);
  return 1;
}

}  // extern "C"
