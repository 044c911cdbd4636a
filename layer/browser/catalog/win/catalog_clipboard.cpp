// The process-wide catalog clipboard: copy and cut of the selected catalog
// item, whether and what can be pasted now, clearing, the test that a cut is
// not pasted into itself, and the tree's drag state that a begin-drag resets.
#include <windows.h>
#include <commctrl.h>

#include <cstring>

#include "catalog_edit_internal.h"
#include "catalog_queries.h"
#include "catalog_tree.h"
#include "core_api.h"
#include "online_edit.h"
#include "read_drawing.h"

namespace {

constexpr int kClipboardPathSize = 1024;

// The drag state of the tree: dragging starts nothing, a begin-drag only
// empties it.
struct DragState {
  HTREEITEM item = nullptr;
  bool dragging = false;
} g_drag;

// Fills the clipboard from the selected record; false without one or
// without a known catalog database.
bool take(HWND dialog, krbrowser::ClipKind kind, bool online_name) {
  const CatInfo* selected = BxrGetCurCatInfoByItem(dialog);
  if (!selected) return false;
  const bool online = krbrowser::OnlineNow();
  char catalog[kClipboardPathSize] = {};
  if (!online || kind == krbrowser::ClipKind::kCut) {
    if (bxrGetCatInfoFileName(1, catalog, sizeof catalog) <= 0 || !catalog[0]) return false;
  }
  char data[kClipboardPathSize] = {};
  if (online_name)
    bxrGetDatFileNameByStatus(1, data, sizeof data, selected);
  else
    bxrGetDatFileName(1, selected, data, sizeof data);
  krbrowser::CatClipboard& clip = krbrowser::Clipboard();
  clip.kind = kind;
  clip.online = online;
  clip.record = *selected;
  clip.catalog_file = catalog;
  clip.data_file = data;
  clip.item = static_cast<HTREEITEM>(selected->HITEM);
  return true;
}

}  // namespace

namespace krbrowser {

CatClipboard& Clipboard() {
  static CatClipboard clipboard;
  return clipboard;
}

}  // namespace krbrowser

extern "C" {

int bxrCopyCurCatItem(HWND dialog) {
  return take(dialog, krbrowser::ClipKind::kCopy, true) ? 1 : 0;
}

int bxrCutCurCatItem(HWND dialog) {
  if (BxrgAppType(nullptr) != 1 || !bxrIsEditEnabled(0)) return 0;
  return take(dialog, krbrowser::ClipKind::kCut, false) ? 1 : 0;
}

int bxrGetCatClipboardPasteID(void) {
  const krbrowser::CatClipboard& clip = krbrowser::Clipboard();
  return krbrowser::ClipboardPasteable(clip.kind, clip.online, krbrowser::OnlineNow())
             ? clip.record.ID
             : 0;
}

void bxrClearCatClipboard(int all) {
  krbrowser::CatClipboard& clip = krbrowser::Clipboard();
  if (krbrowser::ClipboardCleared(clip.kind, all)) clip = krbrowser::CatClipboard();
}

int bxrIsPasteTargetOutsideCut(HWND dialog, int cut_cat_id) {
  HWND tree = krbrowser::TreeOfDialog(dialog);
  HTREEITEM item = tree ? TreeView_GetSelection(tree) : nullptr;
  if (!item) return 0;
  // The tree is built anew at every refresh, so the cut item is known by its
  // catalog ID rather than by a tree handle.
  for (; item; item = TreeView_GetParent(tree, item)) {
    const CatInfo* record = bxrGetTreeItemCatInfo(tree, item);
    if (record && record->ID == cut_cat_id) return 0;
  }
  return 1;
}

void bxrResetCatTreeDrag(void) { g_drag = DragState(); }

}  // extern "C"
