// The catalog tree control: its items and their records, the fill over the
// catalog list provider, expanding on demand, the image lists and the
// selected item's record and path.
#include "catalog_tree.h"

#include <shellapi.h>

#include <cstring>
#include <memory>
#include <string>

#include "browser_services.h"
#include "catalog_fill.h"
#include "core_api.h"
#include "krres_ids.h"
#include "layer_resources.h"
#include "layer_window_utils.h"
#include "online_requests.h"
#include "online_session.h"

namespace {

using krbrowser::CatalogTree;

// The tree control as the fill sees it.
class TreeControl : public CatalogTree {
 public:
  // Tree items are passed through the fill as Item values that are HTREEITEM handles cast to the
  // Item type.
  explicit TreeControl(HWND tree) : tree_(tree) {}
  Item Root() const override { return reinterpret_cast<Item>(TVI_ROOT); }
  Item Parent(Item item) const override {
    // The root and a null item have no parent and give 0.
    if (item == Root() || !item) return 0;
    HTREEITEM parent = TreeView_GetParent(tree_, handle(item));
    // A top-level item reports Root rather than null, so the fill can tell the top level apart
    // from having no parent.
    return parent ? reinterpret_cast<Item>(parent) : Root();
  }
  std::vector<Item> Children(Item item) const override {
    std::vector<Item> out;
    // The root's children are the tree's top-level items, which start at TreeView_GetRoot rather
    // than at a child of TVI_ROOT.
    HTREEITEM child = item == Root() ? TreeView_GetRoot(tree_) : TreeView_GetChild(tree_, handle(item));
    for (; child; child = TreeView_GetNextSibling(tree_, child))
      out.push_back(reinterpret_cast<Item>(child));
    return out;
  }
  const CatInfo* Record(Item item) const override {
    return bxrGetTreeItemCatInfo(tree_, handle(item));
  }
  Item Insert(Item parent, std::unique_ptr<CatInfo> record, bool mark) override {
    // New items are always appended as the last child of `parent`.
    return reinterpret_cast<Item>(krbrowser::InsertCatItem(tree_, handle(parent), std::move(record), mark));
  }

 private:
  static HTREEITEM handle(Item item) { return reinterpret_cast<HTREEITEM>(item); }
  HWND tree_;
};

// The catalog list provider of the application services, local or online.
class ServiceSource : public krbrowser::CatalogSource {
 public:
  // Copies the C list into `out`, frees the list and the last record buffer, and returns the size
  // of `out`.
  int List(int base, int* cat_id, const char* title, std::vector<CatInfo>* out) override {
    BxrCatInfoList list;
    BxrCatInfoList_Init(&list);
    const int n = bxrGetCatInfoListByCatIDOrTitle(base, cat_id, title, &list);
    // Records are copied only when the call reported some and the list holds an array; otherwise
    // `out` is left unchanged.
    if (n > 0 && list.info) out->assign(list.info, list.info + list.count);
    BxrCatInfoList_Free(&list);
    bxrClearLastCatInfoBuf();
    return static_cast<int>(out->size());
  }
  bool Shown(const CatInfo& record) override {
    // Whether a record is shown depends on the application type and the parts access right.
    return bxrGetCatInfoShowStatus(&record, BxrgAppType(nullptr), BxrgPartsAccessRight(nullptr)) != 0;
  }
  int ProductCode() override { return bxrGetCurProductCode(); }
  // Only a status of exactly 1 counts as online.
  bool Online() override { return BxrCheckOnLineStatus() == 1; }
};

// Frees every record below `item` and its siblings, children before parents, and clears each
// lParam so a later read of that item gets null instead of a freed record.
void free_records(HWND tree, HTREEITEM item) {
  for (; item; item = TreeView_GetNextSibling(tree, item)) {
    free_records(tree, TreeView_GetChild(tree, item));
    TVITEMA tv = {};
    tv.mask = TVIF_PARAM;
    tv.hItem = item;
    // Items that hold no record are skipped.
    if (TreeView_GetItem(tree, &tv) && tv.lParam) {
      delete reinterpret_cast<CatInfo*>(tv.lParam);
      tv.lParam = 0;
      TreeView_SetItem(tree, &tv);
    }
  }
}

// A null icon adds nothing, so any later icons shift down one index; the image list keeps its own
// copy, which is why the icon is destroyed here.
void add_icon(HIMAGELIST list, HICON icon) {
  if (!icon) return;
  ImageList_AddIcon(list, icon);
  DestroyIcon(icon);
}

// The shell's folder icon, closed or open. The shell library keeps them as its
// own icon resources 4 and 5; reading them from the loaded library costs a
// resource lookup, where asking the shell about a folder first builds its
// whole icon cache (a large part of the start-up under Wine). The shell is
// asked only when the library lacks them.
HICON folder_icon(bool open) {
  constexpr int kShellFolderIcon = 4, kShellOpenFolderIcon = 5;
  if (HMODULE shell = GetModuleHandleA("shell32.dll")) {
    HANDLE icon = LoadImageA(shell, MAKEINTRESOURCEA(open ? kShellOpenFolderIcon : kShellFolderIcon),
                             IMAGE_ICON, GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON),
                             0);
    // When the resource lookup fails, the code falls through to asking the shell.
    if (icon) return static_cast<HICON>(icon);
  }
  char folder[MAX_PATH] = {};
  // The Windows directory is a folder that exists on every system, so it serves for asking the
  // shell for a folder's icon.
  GetWindowsDirectoryA(folder, sizeof folder);
  SHFILEINFOA info = {};
  const UINT flags = SHGFI_ICON | SHGFI_SMALLICON | (open ? SHGFI_OPENICON : 0);
  // A zero return means no icon could be had, and null is returned.
  if (!SHGetFileInfoA(folder, 0, &info, sizeof info, flags)) return nullptr;
  return info.hIcon;
}

HICON library_icon(int id) {
  return static_cast<HICON>(LoadImageA(KRResGetLibrary(), MAKEINTRESOURCEA(id), IMAGE_ICON, 16, 16, 0));
}

}  // namespace

namespace krbrowser {

HTREEITEM InsertCatItem(HWND tree, HTREEITEM parent, std::unique_ptr<CatInfo> record, bool mark) {
  return InsertCatItemAfter(tree, parent, TVI_LAST, std::move(record), mark);
}

HTREEITEM InsertCatItemAfter(HWND tree, HTREEITEM parent, HTREEITEM after,
                             std::unique_ptr<CatInfo> record, bool mark) {
  char text[BXRCAT_TITLE_SIZE + 1] = {};
  // The buffer is one byte longer than the field and zeroed, so the text stays terminated even
  // when the title fills the whole field.
  std::memcpy(text, record->TITLE, BXRCAT_TITLE_SIZE);  // a title may fill its field
  TVINSERTSTRUCTA insert = {};
  insert.hParent = parent;
  insert.hInsertAfter = after;
  TVITEMA& item = insert.item;
  item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN | TVIF_STATE;
  item.pszText = text;
  item.iImage = 0;
  // Image 0 is drawn normally and image 1 when selected; see bxrCreateCatImageList for what those
  // images are.
  item.iSelectedImage = 1;
  // A nonzero FCID shows the expand button before any children exist; bxrExpandCatItemChildren
  // then loads them.
  item.cChildren = record->FCID != 0 ? 1 : 0;
  // Overlay 1 is tied to image 2, the 3D mark, by ImageList_SetOverlayImage in
  // bxrCreateCatImageList.
  item.state = mark ? INDEXTOOVERLAYMASK(1) : 0;
  item.stateMask = TVIS_OVERLAYMASK;
  item.lParam = reinterpret_cast<LPARAM>(record.get());
  HTREEITEM inserted = TreeView_InsertItem(tree, &insert);
  // The record passes to the item only when the insert succeeds; otherwise the unique_ptr still
  // owns it and deletes it on return.
  if (inserted) record.release()->HITEM = inserted;
  return inserted;
}

HWND CatalogTreeWindow() {
  HWND dialog = CatalogDialog().GetHandle();
  return dialog ? krlayer::DlgItem(dialog, KRRES_C_CAT_TREE) : nullptr;
}

std::vector<PathItem> SelectedPath() {
  std::vector<PathItem> path;
  HWND tree = CatalogTreeWindow();
  if (!tree) return path;
  // The walk goes from the selection up through its parents, so the first entry is the selected
  // item and the last is its top-level ancestor.
  for (HTREEITEM item = TreeView_GetSelection(tree); item; item = TreeView_GetParent(tree, item)) {
    const CatInfo* record = bxrGetTreeItemCatInfo(tree, item);
    PathItem p;
    // Items without a record still get an entry, with has_record false and the other fields at
    // their defaults.
    p.has_record = record != nullptr;
    if (record) {
      char title[BXRCAT_TITLE_SIZE + 1] = {};
      std::memcpy(title, record->TITLE, BXRCAT_TITLE_SIZE);
      p.title = title;
      p.maker = (record->ATTR & BXRCAT_ATTR_MAKER) != 0;
      p.id = record->ID;
    }
    path.push_back(p);
  }
  return path;
}

CatInfo* SelectedRecord() {
  HWND tree = CatalogTreeWindow();
  return tree ? bxrGetTreeItemCatInfo(tree, TreeView_GetSelection(tree)) : nullptr;
}

}  // namespace krbrowser

extern "C" {

CatInfo* BxrGetCurCatInfoByItem(HWND catalog_dialog) {
  HWND tree = catalog_dialog ? krlayer::DlgItem(catalog_dialog, KRRES_C_CAT_TREE) : nullptr;
  return tree ? bxrGetTreeItemCatInfo(tree, TreeView_GetSelection(tree)) : nullptr;
}

CatInfo* bxrGetTreeItemCatInfo(HWND tree, HTREEITEM item) {
  // TVI_ROOT and null carry no record, so no item query is made for them.
  if (!tree || !item || item == TVI_ROOT) return nullptr;
  TVITEMA tv = {};
  tv.mask = TVIF_PARAM;
  tv.hItem = item;
  if (!TreeView_GetItem(tree, &tv)) return nullptr;
  return reinterpret_cast<CatInfo*>(tv.lParam);
}

HTREEITEM bxrFillCatTree(HWND tree, HTREEITEM parent, int cat_id, const char* title) {
  if (!tree) return nullptr;
  TreeControl control(tree);
  ServiceSource source;
  // Clears faults left by earlier reads, so ReportCatalogFault below reports only what this fill
  // met.
  krGetCatInfoFileFault(nullptr, 0);  // what earlier readers met is not this fill's
  const CatalogTree::Item item = krbrowser::FillCatalogTree(
      control, source, reinterpret_cast<CatalogTree::Item>(parent), cat_id, title);
  krbrowser::ReportCatalogFault();
  return reinterpret_cast<HTREEITEM>(item);
}

void bxrExpandCatItemChildren(HWND tree, HTREEITEM item) {
  const CatInfo* record = bxrGetTreeItemCatInfo(tree, item);
  // Children are loaded only on the first expansion, while the item still has none and its record
  // says it has children; later expansions find children and skip the fill.
  if (record && !TreeView_GetChild(tree, item) && record->FCID != 0)
    bxrFillCatTree(tree, item, record->ID, nullptr);
  if (!bxrGetWindowLockKeep()) BxrSetWindowLockStatus(1);
}

void bxrSelectTreeItem(HWND tree, HTREEITEM item) {
  // TVGN_CARET makes the item the selected one.
  if (tree && item && item != TVI_ROOT) TreeView_Select(tree, item, TVGN_CARET);
}

int bxrTreeItemIsExpanded(HWND tree, HTREEITEM item) {
  if (!tree || !item) return 0;
  return (TreeView_GetItemState(tree, item, TVIS_EXPANDED) & TVIS_EXPANDED) ? 1 : 0;
}

int bxrSetCatTreeSingleExpand(HWND tree, int flag) {
  if (!tree) return 0;
  LONG_PTR style = GetWindowLongPtrA(tree, GWL_STYLE);
  style = flag ? (style | TVS_SINGLEEXPAND) : (style & ~static_cast<LONG_PTR>(TVS_SINGLEEXPAND));
  SetWindowLongPtrA(tree, GWL_STYLE, style);
  return 1;
}

void bxrDeleteCatTreeItem(HWND tree, HTREEITEM item) {
  if (!tree || !item) return;
  // The records must be freed before the items go away because the tree does not delete what
  // lParam points to; the children are freed first, then the item's own record.
  free_records(tree, TreeView_GetChild(tree, item));
  TVITEMA tv = {};
  tv.mask = TVIF_PARAM;
  tv.hItem = item;
  if (TreeView_GetItem(tree, &tv) && tv.lParam) delete reinterpret_cast<CatInfo*>(tv.lParam);
  TreeView_DeleteItem(tree, item);
}

void bxrDeleteAllCatTreeItems(HWND tree) {
  if (!tree) return;
  // Every record is freed before the items are removed, for the same reason as in
  // bxrDeleteCatTreeItem.
  free_records(tree, TreeView_GetRoot(tree));
  TreeView_DeleteAllItems(tree);
}

int bxrCurCatItemHasNoChildItem(HWND tree) {
  if (!tree) return 1;
  HTREEITEM item = TreeView_GetSelection(tree);
  // Returns 1 both when nothing is selected and when the selection has no child items.
  return item && TreeView_GetChild(tree, item) ? 0 : 1;
}

HIMAGELIST bxrCreateCatImageList(int open_variant) {
  // 16 by 16 images with a mask, growing three at a time.
  HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR16 | ILC_MASK, 0, 3);
  if (!list) return nullptr;
  ImageList_SetBkColor(list, RGB(255, 255, 255));
  // Index 0 is the closed folder; index 1 is the open folder when `open_variant` is set, otherwise
  // the parts row icon; index 2 is the 3D mark.
  add_icon(list, folder_icon(false));
  add_icon(list, open_variant ? folder_icon(true) : library_icon(KRRES_I_PARTS_ROW));
  add_icon(list, library_icon(KRRES_I_3D_MARK));
  // Image 2 becomes overlay 1, the overlay that InsertCatItemAfter sets for marked items.
  ImageList_SetOverlayImage(list, 2, 1);
  return list;
}

void bxrDestroyImageList(HIMAGELIST list) {
  if (!list) return;
  const int count = ImageList_GetImageCount(list);
  for (int i = 0; i < count; ++i) {
    HICON icon = ImageList_GetIcon(list, i, ILD_NORMAL);
    if (icon) DestroyIcon(icon);
  }
  ImageList_RemoveAll(list);
  ImageList_Destroy(list);
}

}  // extern "C"
