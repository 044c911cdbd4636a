// Pasting the catalog clipboard with a placement chosen in the paste-mode
// box: a copy locally (downloading a copy taken online first) by a new item
// or the selected one and its data file, a cut locally by moving the record
// and its subtree's data files, and both online by one paste request.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <cstring>
#include <string>
#include <vector>

#include "browser_services.h"
#include "catalog_edit_internal.h"
#include "catalog_queries.h"
#include "catalog_tree.h"
#include "cmd_panel_internal.h"
#include "bxrcode/bxrcode.h"
#include "core_api.h"
#include "krres_ids.h"
#include "layer_resources.h"
#include "layer_window_utils.h"
#include "main_dialog.h"
#include "online_edit.h"

namespace {

constexpr int kPastePathSize = 1024;

// Data files of a cut-paste that could not be moved.
std::vector<std::string> g_unmoved;

// Moves one data file of a moved subtree into its new sub-folder; a file
// that does not exist is left alone, one that does but cannot be moved is
// remembered.
void move_data_file(const char* old_path, const char* new_path) {
  if (bxrIsStrNullSpace(old_path) || bxrIsStrNullSpace(new_path)) return;
  // Within one maker the sub-folder stays: the file is where it belongs.
  if (lstrcmpiA(old_path, new_path) == 0) return;
  FILE* f = std::fopen(old_path, "rb");
  if (!f) return;
  std::fclose(f);
  if (!bxrMoveDataFileCallback(old_path, new_path)) g_unmoved.push_back(old_path);
}

int ask_placement(HWND dialog, int disabled) {
  return bxrPasteModeBox(krbrowser::ModuleInstance().GetHandle(), dialog, disabled);
}

// The placement of a cut: refused with message 16 (answer 0) when the
// selection is the cut item or lies below it, else the box's answer.
int ask_cut_placement(HWND dialog, const krbrowser::CatClipboard& clip, const CatInfo* selected) {
  if (!bxrIsPasteTargetOutsideCut(dialog, clip.record.ID)) {
    krbrowser::ShowEditError(dialog, KRRES_S_CAT_CUT_INSIDE);
    return 0;
  }
  return ask_placement(dialog,
                       krbrowser::CutPasteDisabledButtons(krbrowser::TargetOfRecord(selected)));
}

void show_selection(HWND dialog) {
  HWND tree = krbrowser::TreeOfDialog(dialog);
  bxrShowCatItemData(tree, krbrowser::DataListWindow(), TreeView_GetSelection(tree));
}

// Takes an item that was just inserted for a paste or an import out again.
void remove_inserted(HWND dialog, int cat_id) {
  BxrCatInfo_DelAllChildByCatID(cat_id);
  BxrRefreshTreeView(dialog);
}

// Deletes the online temp files of a download when the paste ends, however
// it ends.
struct DownloadedFile {
  bool active = false;
  ~DownloadedFile() {
    if (active) BxrDeleteTempFile();
  }
};

int paste_copy_local(HWND dialog) {
  const krbrowser::CatClipboard clip = krbrowser::Clipboard();
  CatInfo* selected = BxrGetCurCatInfoByItem(dialog);
  const int answer =
      ask_placement(dialog, krbrowser::CopyPasteDisabledButtons(krbrowser::TargetOfRecord(selected)));
  if (answer != krbrowser::kPasteReplace && krbrowser::PlacementOfAnswer(answer) == 0) return 0;
  if (answer == krbrowser::kPasteReplace && !selected) return 0;
  // A copy taken online is downloaded first; the clipboard keeps its online
  // name, the download lives in a temp file deleted when the paste ends.
  std::string source = clip.data_file;
  DownloadedFile download;
  if (clip.online) {
    char path[kPastePathSize] = {};
    bxr_strncpy(path, clip.data_file.c_str(), sizeof path);
    download.active = true;
    const INT_PTR result =
        bxrRunDownloadProgress(krbrowser::ModuleInstance().GetHandle(), dialog, path, sizeof path);
    if (result != 0) {
      krbrowser::ShowEditError(dialog, result == 1 ? KRRES_S_CAT_DOWNLOAD_CANCELLED
                                                   : KRRES_S_CAT_DOWNLOAD_FAILED);
      return 0;
    }
    source = path;
  }
  CatInfo target = {};
  bool inserted = false;
  if (answer == krbrowser::kPasteReplace) {
    target = *selected;
  } else {
    char title[BXRCAT_TITLE_SIZE + 1] = {};
    std::memcpy(title, clip.record.TITLE, BXRCAT_TITLE_SIZE);
    const int id = BxrInsertNewCatInfo(dialog, title, krbrowser::PlacementOfAnswer(answer));
    if (!id || !bxrGetCatInfoByCatID(id, &target)) return 0;
    inserted = true;
  }
  const std::string dest = krbrowser::LocalDataFile(target);
  int flags = FOF_NOCONFIRMMKDIR;
  if (download.active) {
    if (bxrFileDirIsExist(dest.c_str()))
      bxrFileDelete(dialog, dest.c_str(), FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_SILENT);
    flags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOCONFIRMMKDIR | FOF_ALLOWUNDO;
  }
  if (!krbrowser::CopyDataFileChecked(dialog, source, dest, flags)) {
    if (inserted) remove_inserted(dialog, target.ID);
    return 0;
  }
  bxrSetComPressFileTitle(dest.c_str(), target.TITLE);
  bxrSetComPressFileID(dest.c_str(), target.ID);
  show_selection(dialog);
  return 1;
}

int paste_cut_local(HWND dialog) {
  const krbrowser::CatClipboard clip = krbrowser::Clipboard();
  const CatInfo* selected = BxrGetCurCatInfoByItem(dialog);
  if (BxrgAppType(nullptr) != 1 || !selected) return 0;
  const int placement = krbrowser::PlacementOfAnswer(ask_cut_placement(dialog, clip, selected));
  if (placement == 0) return 0;
  if (!BxrMoveCatInfo_ByCatID(placement, clip.record.ID, selected->ID)) return 0;
  BxrRefreshTreeView(dialog);
  CatInfo moved;
  if (bxrGetCatInfoByCatID(clip.record.ID, &moved) && !(clip.record.PID == 0 && moved.PID == 0)) {
    const int parent_id = moved.PID ? bxrGetCatIDByBaseID(moved.PID) : 0;
    g_unmoved.clear();
    const bool walked = BxrCatInfo_MoveDataFileByCatID(moved.ID, move_data_file,
                                                       bxrGetNewChildCatInfoSubDirID(parent_id)) != 0;
    BxrRefreshTreeView(dialog);
    // The box names the files that stayed behind and, when a record of the
    // subtree could not be written, the catalog database.
    if (!walked || !g_unmoved.empty()) {
      std::string text;
      for (const std::string& path : g_unmoved) text += path + "\r\n";
      if (!walked) text += clip.catalog_file + "\r\n";
      KRBoxMessageByCaptionResID(dialog, text.c_str(), KRRES_S_APP_ERROR_CAPTION,
                                 MB_OK | MB_ICONERROR);
      g_unmoved.clear();
    }
    // A failed write ends the paste with 0; the cut stays in the clipboard,
    // so pasting it again finishes the move.
    if (!walked) return 0;
  }
  bxrClearCatClipboard(1);
  return 1;
}

}  // namespace

extern "C" {

int bxrPasteCatItem(HWND dialog) {
  if (krbrowser::OnlineNow()) return bxrPasteCatItemOnline(dialog);
  if (!bxrGetCatClipboardPasteID() || !bxrIsEditEnabled(0)) return 0;
  return krbrowser::Clipboard().kind == krbrowser::ClipKind::kCopy ? paste_copy_local(dialog)
                                                                    : paste_cut_local(dialog);
}

int bxrPasteCatItemOnline(HWND dialog) {
  const krbrowser::CatClipboard clip = krbrowser::Clipboard();
  if (!krbrowser::OnlineNow() || !bxrIsEditEnabled(0) || !clip.online) return 0;
  const CatInfo* selected = BxrGetCurCatInfoByItem(dialog);
  if (clip.kind == krbrowser::ClipKind::kCopy) {
    const int mode = krbrowser::OnlineCopyPasteMode(
        ask_placement(dialog, krbrowser::CopyPasteDisabledButtons(krbrowser::TargetOfRecord(selected))));
    // Without a selection there is no item to paste at: nothing is sent.
    if (mode == 0 || !selected) return 0;
    if (!bxrOnlineEdit_PasteCatItemCopy(dialog, clip.record.ID, selected->ID, mode)) return 0;
    BxrRefreshTreeView(dialog);
    bxrUpdateCmdStates();
    show_selection(dialog);
    return 1;
  }
  if (clip.kind != krbrowser::ClipKind::kCut || !selected) return 0;
  const int mode = krbrowser::OnlineCutPasteMode(ask_cut_placement(dialog, clip, selected));
  if (mode == 0) return 0;
  if (!bxrOnlineEdit_PasteCatItemCut(dialog, clip.record.ID, selected->ID, clip.record.PID, mode))
    return 0;
  BxrRefreshTreeView(dialog);
  bxrClearCatClipboard(1);
  return 1;
}

}  // extern "C"
