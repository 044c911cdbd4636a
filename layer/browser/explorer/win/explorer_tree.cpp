// The explorer folder tree: a tree control over the shell namespace whose
// items are read when first expanded. Its data is a property of the host
// window; each item owns a record from the shell's task allocator, freed when
// the item is deleted.
#include "explorer_internal.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "explorer_rules.h"
#include "krres_ids.h"
#include "layer_resources.h"

namespace {

using krbrowser::explorer::Allocator;
using krbrowser::explorer::DisplayName;
using krbrowser::explorer::PathOf;

// Property name under which the tree data is stored on the tree's parent.
const char kTreeProperty[] = "EXPLORER_TREEVIEW_DATA";
// Timer on the tree that toggles the clicked item; set by NM_CLICK, killed by NM_DBLCLK and by
// tree_timer_proc.
constexpr UINT_PTR kToggleTimer = 100;
constexpr UINT_PTR kTimerSubclass = 0x4B45;  // the tree's timer handler

// Per-host tree state, allocated zeroed in ExplorerTreeView_Setup and freed in
// ExplorerTreeViewFreeData.
struct ExplorerTreeViewData {
  HWND tree;
  int flags;
  // Root text as given to Setup, up to 259 characters, kept for Refresh and GetRootPath.
  char root[260];
  char extension[260];
  // Icons from the Windows directory, owned here and destroyed in ExplorerTreeViewFreeData.
  HICON closed_icon;
  HICON open_icon;
  HIMAGELIST own_images;  // with flag 4
};

// Attributes requested for every tree item except the desktop root, which insert_item sets itself.
constexpr ULONG kTreeAttributes = SFGAO_HASSUBFOLDER | SFGAO_FILESYSTEM | SFGAO_FOLDER | SFGAO_SHARE |
                                  SFGAO_DROPTARGET | SFGAO_HASPROPSHEET | SFGAO_CANDELETE |
                                  SFGAO_CANRENAME | SFGAO_CANLINK | SFGAO_CANMOVE | SFGAO_CANCOPY;
constexpr DWORD kEnumAll = SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN;

ExplorerTreeViewData* tree_data_of_parent(HWND parent) {
  return parent ? static_cast<ExplorerTreeViewData*>(GetPropA(parent, kTreeProperty)) : nullptr;
}
// The data lives on the tree's parent, so the tree must still have that parent.
ExplorerTreeViewData* data_of_tree(HWND tree) { return tree ? tree_data_of_parent(GetParent(tree)) : nullptr; }

// The record stored as the item's lParam, or null for a null tree or item or a failed lookup.
ExplorerItemData* record_of(HWND tree, HTREEITEM item) {
  if (!tree || !item) return nullptr;
  TVITEMA tv = {};
  tv.mask = TVIF_PARAM | TVIF_HANDLE;
  tv.hItem = item;
  if (!SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv))) return nullptr;
  return reinterpret_cast<ExplorerItemData*>(tv.lParam);
}

HTREEITEM next_item(HWND tree, HTREEITEM item, UINT how) {
  return reinterpret_cast<HTREEITEM>(
      SendMessageA(tree, TVM_GETNEXTITEM, how, reinterpret_cast<LPARAM>(item)));
}
HTREEITEM first_child(HWND tree, HTREEITEM item) {
  // Both TVI_ROOT and null mean the top of the tree, whose first item is the first root.
  if (item == TVI_ROOT || !item) return next_item(tree, nullptr, TVGN_ROOT);
  return next_item(tree, item, TVGN_CHILD);
}

// The mouse captured for the tree's top-level window with the wait cursor,
// for as long as a shell enumeration runs.
class Busy {
 public:
  // Capture goes to the top-level window, the same window the enumerations name as owner.
  explicit Busy(HWND window) {
    SetCapture(krbrowser::explorer::TopWindow(window));
    SetCursor(LoadCursor(nullptr, IDC_WAIT));
  }
  ~Busy() {
    ReleaseCapture();
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
  }
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;
};

// Index in the system small image list; extra can add SHGFI_OPENICON for the open form.
int small_icon_index(LPCITEMIDLIST absolute, UINT extra) {
  SHFILEINFOA info = {};
  SHGetFileInfoA(reinterpret_cast<const char*>(absolute), 0, &info, sizeof info,
                 SHGFI_SYSICONINDEX | SHGFI_PIDL | SHGFI_SMALLICON | extra);
  return info.iIcon;
}

std::string windows_folder() {
  char folder[MAX_PATH] = {};
  GetWindowsDirectoryA(folder, sizeof folder);
  return folder;
}

// True when the folder's path holds at least one file matching "*." plus the extension; false for
// an empty extension or an item without a path.
bool folder_has_matching_file(LPCITEMIDLIST absolute, const char* extension) {
  if (!extension || !*extension) return false;
  const std::string folder = PathOf(absolute);
  if (folder.empty()) return false;
  const std::string pattern = krbrowser::ExplorerWithBackslash(folder) + "*." + extension;
  WIN32_FIND_DATAA found;
  HANDLE h = FindFirstFileA(pattern.c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return false;
  FindClose(h);
  return true;
}

// Inserts one shell item of `parent_folder` under `parent` after `after`;
// null when the item is skipped. `own_folder` is the desktop folder for the
// desktop root item, null otherwise.
HTREEITEM insert_item(HWND tree, const ExplorerTreeViewData* d, IShellFolder* parent_folder,
                      LPCITEMIDLIST parent_absolute, LPCITEMIDLIST relative, HTREEITEM parent,
                      HTREEITEM after, IShellFolder* own_folder = nullptr) {
  // The requested attributes go in as the mask that GetAttributesOf fills in.
  ULONG attributes = kTreeAttributes;
  std::string text;
  if (own_folder) {
    SHFILEINFOA info = {};
    SHGetFileInfoA(reinterpret_cast<const char*>(relative), 0, &info, sizeof info,
                   SHGFI_PIDL | SHGFI_DISPLAYNAME);
    text = info.szDisplayName;
    // The desktop root is always shown as a folder with subfolders, so it gets an expand button.
    attributes = SFGAO_FOLDER | SFGAO_HASSUBFOLDER;
  } else {
    LPCITEMIDLIST one = relative;
    if (FAILED(parent_folder->GetAttributesOf(1, &one, &attributes))) attributes = 0;
    text = DisplayName(parent_folder, relative, SHGDN_NORMAL);
  }
  const bool folder = (attributes & SFGAO_FOLDER) != 0;
  // Non-folders are shown only with kExplorerTreeFiles.
  if (!folder && !(d->flags & kExplorerTreeFiles)) return nullptr;
  if (text.empty()) return nullptr;

  // The desktop root's ID list is already absolute and is only copied; other items are joined onto
  // the parent's ID list.
  LPITEMIDLIST absolute = own_folder ? ILClone(relative) : ILCombine(parent_absolute, relative);
  if (!absolute) return nullptr;
  IShellFolder* item_folder = nullptr;
  if (own_folder) {
    item_folder = own_folder;
    item_folder->AddRef();
  } else if (folder) {
    // A folder that cannot be bound is not shown, since its children could never be read.
    if (FAILED(parent_folder->BindToObject(relative, nullptr, IID_IShellFolder,
                                           reinterpret_cast<void**>(&item_folder))) ||
        !item_folder) {
      ILFree(absolute);
      return nullptr;
    }
  } else {
    // A file is kept when either its normal name or its in-folder parsing name ends with the
    // extension, as normal names may hide it.
    if (!krbrowser::ExplorerEndsWith(text.c_str(), d->extension) &&
        !krbrowser::ExplorerEndsWith(DisplayName(parent_folder, relative, SHGDN_INFOLDER |
                                                                        SHGDN_FORPARSING)
                                         .c_str(),
                                     d->extension)) {
      ILFree(absolute);
      return nullptr;
    }
    text = krbrowser::ExplorerFileTitle(text.c_str());
  }
  // The record is made without a folder so NewItem takes no extra reference; the one from
  // BindToObject or AddRef above passes to the record.
  ExplorerItemData* rec = krbrowser::explorer::NewItem(
      attributes, nullptr, own_folder ? nullptr : relative, nullptr);
  if (!rec) {
    if (item_folder) item_folder->Release();
    ILFree(absolute);
    return nullptr;
  }
  rec->folder = item_folder;
  rec->absolute = absolute;
  // The desktop root gets its relative ID list copied here since NewItem was given none.
  if (!rec->relative) rec->relative = ILClone(relative);

  TVINSERTSTRUCTA ins = {};
  ins.hParent = parent;
  ins.hInsertAfter = after;
  TVITEMA& tv = ins.item;
  tv.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN;
  tv.pszText = const_cast<char*>(text.c_str());
  tv.lParam = reinterpret_cast<LPARAM>(rec);
  if (folder) {
    // A folder gets an expand button before its children are read when the shell reports
    // subfolders or a matching file exists.
    tv.cChildren = ((attributes & SFGAO_HASSUBFOLDER) ||
                    folder_has_matching_file(absolute, d->extension))
                       ? 1
                       : 0;
    if (d->flags & kExplorerTreeOwnImages) {
      // Own-image indexes follow setup_images: 0 closed folder, 1 open folder, 2 the file icon.
      tv.iImage = 0;
      tv.iSelectedImage = 1;
    } else {
      tv.iImage = small_icon_index(absolute, 0);
      tv.iSelectedImage = small_icon_index(absolute, SHGFI_OPENICON);
    }
  } else {
    tv.iImage = tv.iSelectedImage =
        (d->flags & kExplorerTreeOwnImages) ? 2 : small_icon_index(absolute, 0);
  }
  if (attributes & SFGAO_SHARE) {
    tv.mask |= TVIF_STATE;
    tv.state = INDEXTOOVERLAYMASK(1);
    tv.stateMask = TVIS_OVERLAYMASK;
  }
  HTREEITEM item = reinterpret_cast<HTREEITEM>(
      SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&ins)));
  // A failed insert raises no delete notice, so the record, its folder reference and its ID lists
  // are freed here.
  if (!item) krbrowser::explorer::FreeItem(rec);
  return item;
}

// TVM_SORTCHILDRENCB comparer; the lparam is the parent's folder, so children sort in the shell's
// order.
int CALLBACK compare_children(LPARAM a, LPARAM b, LPARAM folder) {
  const auto* x = reinterpret_cast<const ExplorerItemData*>(a);
  const auto* y = reinterpret_cast<const ExplorerItemData*>(b);
  if (!x || !y) return 0;
  return krbrowser::explorer::CompareIDs(reinterpret_cast<IShellFolder*>(folder), x->relative,
                                         y->relative);
}

// A count of 0 removes the item's expand button; TVI_ROOT is not an item and is skipped.
void set_children_count(HWND tree, HTREEITEM item, int count) {
  if (!item || item == TVI_ROOT) return;
  TVITEMA tv = {};
  tv.mask = TVIF_CHILDREN | TVIF_HANDLE;
  tv.hItem = item;
  tv.cChildren = count;
  SendMessageA(tree, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
}

void expand(HWND tree, HTREEITEM item, UINT how = TVE_EXPAND) {
  SendMessageA(tree, TVM_EXPAND, how, reinterpret_cast<LPARAM>(item));
}

// Makes sure an item's children were read, whether or not the host
// forwarded the expansion's notification.
void fill_item(HWND tree, HTREEITEM item) {
  ExplorerItemData* rec = record_of(tree, item);
  // FillChildren returns at once when the item already has children, so repeated calls add no
  // duplicates.
  if (rec && rec->folder) ExplorerTreeView_FillChildren(tree, rec->absolute, rec->folder, item);
}

// Searches the folder for the root path (drive search, or network search
// with the description IDs); on success *parent holds a reference to the
// folder that contains it and *relative, *parent_absolute its ID lists.
bool find_root(IShellFolder* folder, LPCITEMIDLIST folder_absolute, const std::string& root,
               bool network, HWND owner, IShellFolder** parent, LPITEMIDLIST* relative,
               LPITEMIDLIST* parent_absolute, int depth = 0) {
  // Deeper searches are cut off at 32 levels.
  if (depth > 32) return false;
  IEnumIDList* items = nullptr;
  if (folder->EnumObjects(owner, kEnumAll, &items) != S_OK || !items) return false;
  bool found = false;
  LPITEMIDLIST child = nullptr;
  ULONG fetched = 0;
  while (!found && items->Next(1, &child, &fetched) == S_OK && fetched == 1) {
    IShellFolder* sub = nullptr;
    // Children that do not bind as folders are skipped, so the root found is always a folder.
    if (FAILED(folder->BindToObject(child, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&sub))) ||
        !sub) {
      ILFree(child);
      continue;
    }
    LPITEMIDLIST absolute = ILCombine(folder_absolute, child);
    std::string text;
    if (network) {
      // Only a file system item has a path; the others go by their names.
      ULONG attributes = SFGAO_FILESYSTEM;
      LPCITEMIDLIST one = child;
      if (FAILED(folder->GetAttributesOf(1, &one, &attributes))) attributes = 0;
      if (absolute && (attributes & SFGAO_FILESYSTEM)) text = PathOf(absolute);
      if (text.empty()) text = DisplayName(folder, child, SHGDN_NORMAL);
      const int id = krbrowser::explorer::DescriptionID(folder, child);
      // Only children with these description IDs are searched in depth on the network path.
      if ((id == 13 || id == 16 || id == 17) && absolute &&
          find_root(sub, absolute, root, network, owner, parent, relative, parent_absolute,
                    depth + 1)) {
        found = true;
      }
    }
    if (!network && absolute) text = PathOf(absolute);
    if (!found && !text.empty()) {
      // A match passes ownership of a folder reference and two cloned ID lists to the caller;
      // found stays false if a clone failed.
      if (krbrowser::ExplorerSamePath(text, root)) {
        folder->AddRef();
        *parent = folder;
        *relative = ILClone(child);
        *parent_absolute = ILClone(folder_absolute);
        found = *relative && *parent_absolute;
      } else if (absolute && krbrowser::ExplorerPathBegins(root, text)) {
        found = find_root(sub, absolute, root, network, owner, parent, relative, parent_absolute,
                          depth + 1);
      }
    }
    if (absolute) ILFree(absolute);
    sub->Release();
    ILFree(child);
  }
  items->Release();
  return found;
}

// Adds the single root item: the desktop for an empty root, otherwise the root path found by
// searching from the network or drives folder.
void build_namespace_root(HWND tree, ExplorerTreeViewData* d, const char* root) {
  IShellFolder* desktop = nullptr;
  if (FAILED(SHGetDesktopFolder(&desktop)) || !desktop) return;
  if (!root || !*root) {
    LPITEMIDLIST pidl = nullptr;
    if (SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &pidl)) && pidl) {
      insert_item(tree, d, desktop, nullptr, pidl, TVI_ROOT, TVI_LAST, desktop);
      ILFree(pidl);
    }
    desktop->Release();
    return;
  }
  // A root starting with two backslashes is searched from the network folder, any other from the
  // drives folder.
  const bool network = root[0] == '\\' && root[1] == '\\';
  IShellFolder* start = nullptr;
  LPITEMIDLIST start_absolute = nullptr;
  if (network) {
    krbrowser::explorer::OpenNetwork(&start, &start_absolute);
  } else if (SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &start_absolute)) &&
             start_absolute) {
    if (FAILED(desktop->BindToObject(start_absolute, nullptr, IID_IShellFolder,
                                     reinterpret_cast<void**>(&start)))) {
      start = nullptr;
    }
  }
  if (start && start_absolute) {
    Busy busy(tree);
    IShellFolder* parent = nullptr;
    LPITEMIDLIST relative = nullptr, parent_absolute = nullptr;
    // The parent folder and both ID lists filled here are released below whether or not the root
    // is inserted.
    if (find_root(start, start_absolute, root, network, krbrowser::explorer::TopWindow(tree), &parent,
                  &relative, &parent_absolute)) {
      insert_item(tree, d, parent, parent_absolute, relative, TVI_ROOT, TVI_LAST);
    }
    if (parent) parent->Release();
    if (relative) ILFree(relative);
    if (parent_absolute) ILFree(parent_absolute);
  }
  if (start) start->Release();
  if (start_absolute) ILFree(start_absolute);
  desktop->Release();
}

// An absolute ID list of a file system path; null when it cannot be parsed.
LPITEMIDLIST parse_path(IShellFolder* desktop, const char* path) {
  // Paths longer than MAX_PATH wide characters fail the conversion and give null.
  if (!path || !*path) return nullptr;
  wchar_t wide[MAX_PATH] = {};
  if (!MultiByteToWideChar(CP_ACP, 0, path, -1, wide, MAX_PATH)) return nullptr;
  LPITEMIDLIST absolute = nullptr;
  ULONG eaten = 0;
  if (FAILED(desktop->ParseDisplayName(nullptr, nullptr, wide, &eaten, &absolute, nullptr))) {
    return nullptr;
  }
  return absolute;
}

// The root folder's children become the top-level items; the folder itself gets no item.
void build_file_system_root(HWND tree, const char* root) {
  IShellFolder* desktop = nullptr;
  if (FAILED(SHGetDesktopFolder(&desktop)) || !desktop) return;
  LPITEMIDLIST absolute = parse_path(desktop, root);
  if (absolute) {
    IShellFolder* folder = nullptr;
    if (SUCCEEDED(desktop->BindToObject(absolute, nullptr, IID_IShellFolder,
                                        reinterpret_cast<void**>(&folder))) &&
        folder) {
      // ExplorerTreeView_FillChildren finds the tree data through the parent, so the property must
      // be set before this runs.
      ExplorerTreeView_FillChildren(tree, absolute, folder, TVI_ROOT);
      folder->Release();
    }
    ILFree(absolute);
  }
  desktop->Release();
}

void setup_images(HWND tree, ExplorerTreeViewData* d) {
  const std::string windows = windows_folder();
  // Without own images the tree shares the system small image list, whose indexes insert_item
  // reads from the shell.
  if (!(d->flags & kExplorerTreeOwnImages)) {
    SHFILEINFOA info = {};
    HIMAGELIST system = reinterpret_cast<HIMAGELIST>(SHGetFileInfoA(
        windows.c_str(), 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
    SendMessageA(tree, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(system));
    return;
  }
  // Room for three 16x16 icons, added in the order insert_item's indexes expect.
  d->own_images = ImageList_Create(16, 16, ILC_COLOR4 | ILC_MASK, 3, 0);
  SHFILEINFOA closed = {}, open = {};
  SHGetFileInfoA(windows.c_str(), 0, &closed, sizeof closed, SHGFI_ICON | SHGFI_SMALLICON);
  SHGetFileInfoA(windows.c_str(), 0, &open, sizeof open, SHGFI_ICON | SHGFI_SMALLICON | SHGFI_OPENICON);
  d->closed_icon = closed.hIcon;
  d->open_icon = open.hIcon;
  HICON link = static_cast<HICON>(
      LoadImageA(KRResGetLibrary(), MAKEINTRESOURCEA(KRRES_I_PARTS_ROW), IMAGE_ICON, 16, 16, 0));
  if (d->own_images) {
    ImageList_AddIcon(d->own_images, d->closed_icon);
    ImageList_AddIcon(d->own_images, d->open_icon);
    // The list keeps its own copies, so the loaded icon is destroyed after adding.
    ImageList_AddIcon(d->own_images, link);
  }
  if (link) DestroyIcon(link);
  // Set even when creating the list failed, leaving a null image list.
  SendMessageA(tree, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(d->own_images));
}

// Timer 100 toggles the selected item half a double-click time after a
// click on an item; a double click kills it first.
LRESULT CALLBACK tree_timer_proc(HWND tree, UINT msg, WPARAM wparam, LPARAM lparam, UINT_PTR id,
                                 DWORD_PTR) {
  // Toggles the caret item between collapsed and expanded; the timer is one-shot and killed first.
  if (msg == WM_TIMER && wparam == kToggleTimer) {
    KillTimer(tree, kToggleTimer);
    HTREEITEM item = next_item(tree, nullptr, TVGN_CARET);
    if (item) {
      const UINT state = static_cast<UINT>(
          SendMessageA(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), TVIS_EXPANDED));
      expand(tree, item, (state & TVIS_EXPANDED) ? TVE_COLLAPSE : TVE_EXPAND);
    }
    return 0;
  }
  // The subclass removes itself as the window is destroyed.
  if (msg == WM_NCDESTROY) RemoveWindowSubclass(tree, tree_timer_proc, id);
  return DefSubclassProc(tree, msg, wparam, lparam);
}

// At most 259 characters so the copy and its terminator fit the 260-byte fields.
std::string copy_text(const char* text) {
  std::string s = text ? text : "";
  if (s.size() > 259) s.resize(259);
  return s;
}

// Zero-fills out and copies at most size - 1 bytes of text, returning the count copied; text must
// not be null.
int copy_out(const char* text, char* out, int size) {
  if (!out || size <= 0) return 0;
  std::memset(out, 0, static_cast<size_t>(size));
  const size_t n = std::min(std::strlen(text), static_cast<size_t>(size) - 1);
  std::memcpy(out, text, n);
  return static_cast<int>(n);
}

}  // namespace

extern "C" {

// Creates a tree filling the parent's client area and sets it up with no root, which always gives
// the desktop namespace view.
HWND ExplorerTreeViewCreate(HWND parent, int id, int flags) {
  INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_TREEVIEW_CLASSES};
  InitCommonControlsEx(&icc);
  RECT r = {};
  GetClientRect(parent, &r);
  HWND tree = CreateWindowExA(WS_EX_CLIENTEDGE, WC_TREEVIEWA, "",
                              WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_SHOWSELALWAYS,
                              r.left, r.top, std::abs(r.right - r.left), std::abs(r.bottom - r.top),
                              parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                              GetModuleHandleA(nullptr), nullptr);
  if (!tree) return nullptr;
  ExplorerTreeView_Setup(tree, nullptr, nullptr, nullptr, flags);
  return tree;
}

int ExplorerTreeView_Setup(HWND tree, const char* root, const char* select, const char* extension,
                           int flags) {
  HWND parent = tree ? GetParent(tree) : nullptr;
  // Refuses a tree that already has items or a host that already holds tree data.
  if (!parent || first_child(tree, TVI_ROOT)) return 0;
  if (tree_data_of_parent(parent)) return 0;  // one tree per host
  // An empty root always means the namespace view.
  if (!root || !*root) flags |= kExplorerTreeNamespace;
  auto* d = static_cast<ExplorerTreeViewData*>(std::calloc(1, sizeof(ExplorerTreeViewData)));
  if (!d || !Allocator()) {
    std::free(d);
    return 0;
  }
  // Matched by the Release in ExplorerTreeViewFreeData.
  Allocator()->AddRef();
  d->tree = tree;
  d->flags = flags;
  const std::string ext = copy_text(extension);
  std::memcpy(d->extension, ext.c_str(), ext.size() + 1);
  // Stored before the roots are built, since FillChildren looks the data up through the tree's
  // parent.
  SetPropA(parent, kTreeProperty, d);
  SetWindowSubclass(tree, tree_timer_proc, kTimerSubclass, 0);
  setup_images(tree, d);
  if (flags & kExplorerTreeNamespace) {
    build_namespace_root(tree, d, root);
  } else {
    build_file_system_root(tree, root);
  }
  // The root is stored only after building, as it was given, not the path that was found.
  const std::string kept_root = copy_text(root);
  std::memcpy(d->root, kept_root.c_str(), kept_root.size() + 1);
  // The path is selected after the roots exist, since SelectPath walks the tree's items.
  if (select && *select) ExplorerTreeView_SelectPath(tree, select);
  return 1;
}

int ExplorerTreeViewFreeData(HWND parent) {
  ExplorerTreeViewData* d = tree_data_of_parent(parent);
  if (!d) return 1;
  HWND tree = d->tree;
  if (IsWindow(tree)) {
    // Clearing the selection first keeps deletion from moving it through items as they go.
    SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, 0);
    // Deleting the root raises TVN_DELETEITEM for every item, which frees their records when the
    // host forwards it.
    SendMessageA(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    // The own image list is detached before it is destroyed below.
    if (d->flags & kExplorerTreeOwnImages) SendMessageA(tree, TVM_SETIMAGELIST, TVSIL_NORMAL, 0);
    KillTimer(tree, kToggleTimer);
    RemoveWindowSubclass(tree, tree_timer_proc, kTimerSubclass);
  }
  if (d->own_images) {
    ImageList_RemoveAll(d->own_images);
    ImageList_Destroy(d->own_images);
  }
  if (d->closed_icon) DestroyIcon(d->closed_icon);
  if (d->open_icon) DestroyIcon(d->open_icon);
  RemovePropA(parent, kTreeProperty);
  std::free(d);
  if (Allocator()) Allocator()->Release();
  return 1;
}

int ExplorerTreeView_Refresh(HWND tree) {
  ExplorerTreeViewData* d = data_of_tree(tree);
  if (!d) return 0;
  const int flags = d->flags;
  // Settings are copied out before FreeData frees the data they live in.
  const std::string root = d->root, extension = d->extension;
  char selected[MAX_PATH] = {};
  ExplorerTreeView_GetSelectedPath(tree, selected);
  ExplorerTreeViewFreeData(GetParent(tree));
  // The tree is rebuilt with the same settings and reselects the path selected before.
  return ExplorerTreeView_Setup(tree, root.c_str(), selected, extension.c_str(), flags);
}

// Reads folder's children under item, or as roots for TVI_ROOT; returns 0 when the item already
// has children or the input or data is missing.
int ExplorerTreeView_FillChildren(HWND tree, LPCITEMIDLIST absolute, IShellFolder* folder,
                                  HTREEITEM item) {
  ExplorerTreeViewData* d = data_of_tree(tree);
  if (!tree || !folder || !Allocator() || !d) return 0;
  if (item != TVI_ROOT && first_child(tree, item)) return 0;
  if (item == TVI_ROOT && first_child(tree, TVI_ROOT)) return 0;
  Busy busy(tree);
  IEnumIDList* items = nullptr;
  int inserted = 0;
  if (folder->EnumObjects(krbrowser::explorer::TopWindow(tree), kEnumAll, &items) == S_OK && items) {
    // Children are appended in enumeration order, each after the last one added, then sorted
    // below.
    HTREEITEM after = TVI_FIRST;
    LPITEMIDLIST child = nullptr;
    ULONG fetched = 0;
    while (items->Next(1, &child, &fetched) == S_OK && fetched == 1) {
      HTREEITEM added = insert_item(tree, d, folder, absolute, child, item, after);
      if (added) {
        after = added;
        ++inserted;
      }
      ILFree(child);
    }
    items->Release();
  }
  // A folder with no shown children loses its expand button.
  if (inserted == 0) set_children_count(tree, item, 0);
  TVSORTCB sort = {};
  sort.hParent = item;
  sort.lpfnCompare = compare_children;
  sort.lParam = reinterpret_cast<LPARAM>(folder);
  SendMessageA(tree, TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(&sort));
  return 1;
}

// Handles the tree's notifications for the host; tree may be null, and then the sender is used.
int ExplorerTreeViewNotify(HWND parent, HWND tree, HWND list, WPARAM, NMHDR* hdr) {
  if (!hdr) return 0;
  if (!tree) tree = hdr->hwndFrom;
  auto* nm = reinterpret_cast<NMTREEVIEWA*>(hdr);
  switch (hdr->code) {
    case TVN_KEYDOWN: {
      if (reinterpret_cast<NMTVKEYDOWN*>(hdr)->wVKey == VK_F5) ExplorerTreeView_Refresh(tree);
      break;
    }
    case TVN_DELETEITEMA:
    case TVN_DELETEITEMW:
      krbrowser::explorer::FreeItem(reinterpret_cast<ExplorerItemData*>(nm->itemOld.lParam));
      break;
    case TVN_ITEMEXPANDINGA:
    case TVN_ITEMEXPANDINGW:
      // Children are read only the first time an item expands.
      if (!(nm->itemNew.state & TVIS_EXPANDEDONCE)) fill_item(tree, nm->itemNew.hItem);
      break;
    case TVN_SELCHANGEDA:
    case TVN_SELCHANGEDW: {
      // Only user selections fill the list; selections made by code, such as SelectPath, do not.
      if (nm->action != TVC_BYMOUSE && nm->action != TVC_BYKEYBOARD) break;
      ExplorerItemData* rec = record_of(tree, nm->itemNew.hItem);
      if (!rec || !(rec->attributes & SFGAO_FOLDER)) break;
      // The list always shows the folder the user selected.
      if (list) ExplorerListView_FillFolder(list, rec->absolute, rec->folder);
      ExplorerTreeViewData* d = tree_data_of_parent(parent);
      // With files shown, selecting a folder reads its children so its files appear.
      if (d && (d->flags & kExplorerTreeFiles)) fill_item(tree, nm->itemNew.hItem);
      break;
    }
    case NM_CLICK:
      if (krbrowser::explorer::ItemAtCursor(tree)) {
        // Half the double-click time leaves room for a double click to cancel the toggle.
        SetTimer(tree, kToggleTimer, GetDoubleClickTime() / 2, nullptr);
      }
      break;
    case NM_DBLCLK:
      KillTimer(tree, kToggleTimer);
      break;
    default:
      break;
  }
  return 0;
}

// Selects the item whose path equals path, descending along items whose paths begin it; when no
// item matches exactly the deepest ancestor reached is selected.
int ExplorerTreeView_SelectPath(HWND tree, const char* path) {
  ExplorerTreeViewData* d = data_of_tree(tree);
  if (!d || !path || !*path) return 0;
  const std::string sought = krbrowser::ExplorerWithBackslash(path);
  // The walk starts at the selected item, or at the first root when none is selected.
  HTREEITEM start = next_item(tree, nullptr, TVGN_CARET);
  if (!start) start = first_child(tree, TVI_ROOT);
  if (!start) return 0;
  HTREEITEM pass_start = start;
  // In the namespace view the start is the single root, so the walk begins among its children.
  if (d->flags & kExplorerTreeNamespace) {
    expand(tree, start);
    fill_item(tree, start);
    pass_start = first_child(tree, start);
  }
  HTREEITEM result = nullptr;
  HTREEITEM cur = pass_start;
  while (!result) {
    if (!cur) {
      // Siblings ran out: the parent of the level searched is the deepest ancestor reached, or
      // null at the top level.
      result = pass_start ? next_item(tree, pass_start, TVGN_PARENT) : nullptr;
      break;
    }
    ExplorerItemData* rec = record_of(tree, cur);
    const std::string own = rec ? PathOf(rec->absolute) : std::string();
    if (!own.empty() && krbrowser::ExplorerSamePath(own, sought)) {
      result = cur;
      break;
    }
    // E.g. with sought "C:\A\B" and an item at "C:\A", the item is expanded and its children
    // searched next; if it has none, it is selected.
    if (!own.empty() && krbrowser::ExplorerPathBegins(sought, krbrowser::ExplorerWithBackslash(own))) {
      expand(tree, cur);
      fill_item(tree, cur);
      HTREEITEM child = first_child(tree, cur);
      if (!child) {
        result = cur;
        break;
      }
      cur = pass_start = child;
      continue;
    }
    cur = next_item(tree, cur, TVGN_NEXT);
  }
  if (!result) return 0;
  SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(result));
  return 1;
}

// Selects the item reached by following absolute one element at a time from the first root, then
// shows it in the list; 0 when any element has no matching child.
int ExplorerTreeView_SelectIDList(HWND tree, HWND list, LPCITEMIDLIST absolute) {
  if (!tree || !absolute) return 0;
  HTREEITEM cur = first_child(tree, TVI_ROOT);
  ExplorerItemData* rec = record_of(tree, cur);
  if (!rec) return 0;
  // Each pass advances by the element's cb; a cb of 0 ends the list.
  for (LPCITEMIDLIST element = absolute; element->mkid.cb;
       element = reinterpret_cast<LPCITEMIDLIST>(reinterpret_cast<const BYTE*>(element) +
                                                 element->mkid.cb)) {
    // An item with no folder cannot hold the next element.
    if (!rec->folder) return 0;
    expand(tree, cur);
    fill_item(tree, cur);
    // This one element as an ID list of its own.
    std::vector<BYTE> one(element->mkid.cb + sizeof(USHORT), 0);
    std::memcpy(one.data(), element, element->mkid.cb);
    const auto* single = reinterpret_cast<LPCITEMIDLIST>(one.data());
    HTREEITEM match = nullptr;
    for (HTREEITEM child = first_child(tree, cur); child && !match;
         child = next_item(tree, child, TVGN_NEXT)) {
      ExplorerItemData* c = record_of(tree, child);
      if (!c) continue;
      LPCITEMIDLIST pair[2] = {c->relative, single};
      // Children are compared in the current item's folder, where both IDs are relative.
      const HRESULT hr = rec->folder->CompareIDs(0, pair[0], pair[1]);
      if (FAILED(hr)) return 0;
      if (krbrowser::ExplorerShellOrder(hr) == 0) match = child;
    }
    if (!match) return 0;
    cur = match;
    rec = record_of(tree, cur);
    if (!rec) return 0;
  }
  SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(cur));
  if (list && rec->folder) ExplorerListView_FillFolder(list, rec->absolute, rec->folder);
  return 1;
}

// Parses the path to an absolute ID list and selects it; nothing happens when it cannot be parsed.
void SetFolderPathToExplorerTreeViewByIDL(HWND tree, HWND list, const char* path) {
  IShellFolder* desktop = nullptr;
  if (FAILED(SHGetDesktopFolder(&desktop)) || !desktop) return;
  LPITEMIDLIST absolute = parse_path(desktop, path);
  if (absolute) {
    ExplorerTreeView_SelectIDList(tree, list, absolute);
    ILFree(absolute);
  }
  desktop->Release();
}

int ExplorerTreeView_GetItemPath(HWND tree, HTREEITEM item, char* out) {
  if (!out) return 0;
  // out must hold MAX_PATH bytes; it is zeroed even when no item is found.
  std::memset(out, 0, MAX_PATH);
  ExplorerItemData* rec = record_of(tree, item);
  if (!rec) return 0;
  // Items without a file system path give an empty string and 0.
  return copy_out(PathOf(rec->absolute).c_str(), out, MAX_PATH);
}

int ExplorerTreeView_GetSelectedPath(HWND tree, char* out) {
  return ExplorerTreeView_GetItemPath(tree, tree ? next_item(tree, nullptr, TVGN_CARET) : nullptr, out);
}

int ExplorerTreeView_SelectedIsFolder(HWND tree) {
  ExplorerItemData* rec = record_of(tree, tree ? next_item(tree, nullptr, TVGN_CARET) : nullptr);
  return rec && (rec->attributes & SFGAO_FOLDER) ? 1 : 0;
}

int ExplorerTreeView_GetRootPath(HWND parent, char* out, int size) {
  ExplorerTreeViewData* d = tree_data_of_parent(parent);
  // out is zeroed even when the parent has no tree data.
  if (out && size > 0) std::memset(out, 0, static_cast<size_t>(size));
  return d ? copy_out(d->root, out, size) : 0;
}

int ExplorerTreeView_GetExtension(HWND parent, char* out, int size) {
  ExplorerTreeViewData* d = tree_data_of_parent(parent);
  if (out && size > 0) std::memset(out, 0, static_cast<size_t>(size));
  return d ? copy_out(d->extension, out, size) : 0;
}

int ExplorerTreeView_GetFlags(HWND parent) {
  ExplorerTreeViewData* d = tree_data_of_parent(parent);
  return d ? d->flags : 0;
}

int ExplorerTreeView_AddExtension(HWND parent, char* name) {
  ExplorerTreeViewData* d = tree_data_of_parent(parent);
  if (!name) return 0;
  // The caller's buffer holds a path: 260 bytes.
  return krbrowser::ExplorerAddExtension(d ? d->extension : "", name, MAX_PATH);
}

}  // extern "C"

namespace krbrowser::explorer {

// The item under the current cursor position, or null when the cursor is not over an item's label
// or icon.
HTREEITEM ItemAtCursor(HWND tree) {
  TVHITTESTINFO hit = {};
  GetCursorPos(&hit.pt);
  ScreenToClient(tree, &hit.pt);
  SendMessageA(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
  return (hit.flags & TVHT_ONITEM) ? hit.hItem : nullptr;
}

}  // namespace krbrowser::explorer
