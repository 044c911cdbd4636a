// Copying catalog data files into the catalog (import, command 40044) and
// out of it (export, 40045) with the open and save dialogs; the last files
// are kept under KESTRELIO as INFILENAME and OUTFILENAME.
#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>

#include <cstring>
#include <string>

#include "browser_services.h"
#include "bxrbase/strings.h"
#include "catalog_edit_internal.h"
#include "catalog_tree.h"
#include "main_dialog.h"
#include "cmd_panel_internal.h"
#include "bxrcode/bxrcode.h"
#include "core_api.h"
#include "layer_settings.h"
#include "layer_utils.h"
#include "system_calls.h"

namespace {

// kFileSize is both the size of every path buffer in this file and the nMaxFile the dialog is
// given, so the dialog writes no more than these buffers hold.
constexpr int kFileSize = 260;
constexpr char kSection[] = "KESTRELIO";
// The filter is a sequence of NUL-terminated pairs, each a display text and then a pattern; the
// literal's own terminator adds the second NUL that ends the list.
constexpr char kFilter[] = "dat files(*.dat)\0*.dat\0";

// Runs the open or save dialog on `path` (kFileSize bytes); false when it
// was cancelled or gave a blank name.
bool file_dialog(bool save, HINSTANCE module, HWND owner, char* path, const char* folder) {
  OPENFILENAMEA ofn = {};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.hInstance = module;
  ofn.lpstrFilter = kFilter;
  ofn.lpstrFile = path;
  ofn.nMaxFile = kFileSize;
  // A null or empty folder leaves the starting directory to the dialog's default.
  ofn.lpstrInitialDir = folder && *folder ? folder : nullptr;
  ofn.lpstrDefExt = "dat";
  ofn.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
  // A name made only of blanks counts as a cancel, so callers never store or copy an empty path.
  return krlayer::FileNameDialog(&ofn, save) && !bxrIsStrNullSpace(path);
}

// The chooser that choose_file runs; it starts as file_dialog and SetFileChooser replaces it.
krbrowser::FileChooser g_chooser = file_dialog;

bool choose_file(bool save, HINSTANCE module, HWND owner, char* path, const char* folder) {
  // The blank-name check is repeated because a chooser installed through SetFileChooser need not
  // make it.
  return g_chooser(save, module, owner, path, folder) && !bxrIsStrNullSpace(path);
}

}  // namespace

namespace krbrowser {

// Returns the chooser in use before the call, so a caller can restore it later.
FileChooser SetFileChooser(FileChooser chooser) {
  FileChooser old = g_chooser;
  // A null chooser puts back the built-in dialog rather than leaving g_chooser null.
  g_chooser = chooser ? chooser : file_dialog;
  return old;
}

}  // namespace krbrowser

extern "C" {

int bxrImportCatalogDataFile(HINSTANCE module, HWND owner) {
  // Import is refused while online and returns 0.
  if (krbrowser::OnlineNow()) return 0;
  HWND dialog = krbrowser::CatalogDialog().GetHandle();
  const CatInfo* selected = BxrGetCurCatInfoByItem(dialog);
  if (!selected) return 0;
  char path[kFileSize] = {};
  // The last imported file seeds the dialog; it is written back only after a choice is made, so a
  // cancel keeps the stored name.
  bxrReadSettingofStr(kSection, "INFILENAME", path, sizeof path);
  if (!choose_file(false, module, owner, path, nullptr)) return 0;
  bxrWriteSettingofStr(kSection, "INFILENAME", path);
  char title[BXRCAT_TITLE_SIZE] = {};
  // The title read from the file's header becomes the title of a newly inserted item.
  bxrGetComPressFileTitle(path, title, sizeof title);

  // Which paste modes are offered depends on the target of the selected record; the replace answer
  // overwrites the selected item, and every other answer is turned into a placement for a new
  // item.
  const int answer = bxrPasteModeBox(
      module, owner, krbrowser::ImportDisabledButtons(krbrowser::TargetOfRecord(selected)));
  CatInfo target = {};
  bool inserted = false;
  if (answer == krbrowser::kPasteReplace) {
    target = *selected;
  } else {
    const int placement = krbrowser::PlacementOfAnswer(answer);
    // A placement of 0 means no new item is wanted, and the import stops before anything is
    // copied.
    if (placement == 0) return 0;
    const int id = BxrInsertNewCatInfo(dialog, title, placement);
    // The new item's record is read back by its ID so `target` holds the stored values, including
    // the ID the header is given.
    if (!id || !bxrGetCatInfoByCatID(id, &target)) return 0;
    inserted = true;
  }
  const std::string dest = krbrowser::LocalDataFile(target);
  if (!krbrowser::CopyDataFileChecked(owner, path, dest, FOF_NOCONFIRMMKDIR)) {
    // When the copy fails, an item inserted for this import is removed with its children and the
    // tree redrawn, so it is not left behind without data.
    if (inserted) {
      BxrCatInfo_DelAllChildByCatID(target.ID);
      BxrRefreshTreeView(dialog);
    }
    return 0;
  }
  // An overwritten item keeps its own title and ID in the file's header.
  bxrSetComPressFileTitle(dest.c_str(), target.TITLE);
  bxrSetComPressFileID(dest.c_str(), target.ID);
  HWND tree = krbrowser::TreeOfDialog(dialog);
  // The selected item's data is shown again so the data list reflects the imported file.
  bxrShowCatItemData(tree, krbrowser::DataListWindow(), TreeView_GetSelection(tree));
  return 1;
}

int bxrExportCatalogDataFile(HINSTANCE module, HWND owner) {
  if (krbrowser::OnlineNow()) return 0;
  const CatInfo* selected = BxrGetCurCatInfoByItem(krbrowser::CatalogDialog().GetHandle());
  if (!selected) return 0;
  // The record is copied before the modal dialog, so what is used afterwards does not depend on
  // the tree item's record.
  const CatInfo record = *selected;
  char last[kFileSize] = {}, folder[kFileSize] = {}, name[kFileSize] = {};
  bxrReadSettingofStr(kSection, "OUTFILENAME", last, sizeof last);
  // Only the folder of the last export is reused; the proposed file name comes from the record's
  // ID.
  if (last[0]) bxrgetDirName(last, folder, sizeof folder, name, sizeof name);
  char path[kFileSize] = {};
  bxr_strncpy(path, krbrowser::ExportFileName(record.ID).c_str(), sizeof path);
  if (!choose_file(true, module, owner, path, folder)) return 0;
  bxrWriteSettingofStr(kSection, "OUTFILENAME", path);
  const std::string source = krbrowser::LocalDataFile(record);
  // Returns 1 only when the copy succeeded; the chosen path is stored even if the copy then fails.
  return krbrowser::CopyDataFileChecked(owner, source, path, FOF_NOCONFIRMMKDIR) ? 1 : 0;
}

}  // extern "C"
