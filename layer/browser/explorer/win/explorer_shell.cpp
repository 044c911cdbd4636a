// Shell helpers shared by the explorer tree and the explorer file list: the
// task allocator, item records, display names and paths, and the folder where
// a network root is searched.
#include <cstring>

#include "explorer_internal.h"
#include "explorer_rules.h"

namespace krbrowser::explorer {
namespace {

// Set through SetNetworkSource; when non-null it replaces the shell's network folder and
// description lookup.
const NetworkSource* g_network = nullptr;

// A shell string in the ANSI code page; frees the shell's wide text.
std::string from_strret(STRRET* ret, LPCITEMIDLIST relative) {
  // The text is cut to kExplorerPathSize - 1 bytes in every case.
  char text[kExplorerPathSize] = {};
  switch (ret->uType) {
    case STRRET_WSTR:
      if (ret->pOleStr) {
        WideCharToMultiByte(CP_ACP, 0, ret->pOleStr, -1, text, sizeof text - 1, nullptr, nullptr);
        // STRRET_WSTR text is owned by the receiver and comes from the task allocator, so it is
        // freed once converted.
        if (IMalloc* m = Allocator()) m->Free(ret->pOleStr);
      }
      break;
    case STRRET_OFFSET:
      // STRRET_OFFSET text lies inside the item's own ID list, uOffset bytes from its start.
      lstrcpynA(text, reinterpret_cast<const char*>(relative) + ret->uOffset, sizeof text);
      break;
    case STRRET_CSTR:
      lstrcpynA(text, ret->cStr, sizeof text);
      break;
    default:
      break;
  }
  text[sizeof text - 1] = '\0';
  return text;
}

}  // namespace

// The shell task allocator, fetched once on the first call; it stays null for all later calls if
// that fetch failed.
IMalloc* Allocator() {
  static IMalloc* malloc = [] {
    IMalloc* m = nullptr;
    return SUCCEEDED(SHGetMalloc(&m)) ? m : nullptr;
  }();
  return malloc;
}

// Releases the folder reference and frees both ID lists and the record, all through the task
// allocator.
void FreeItem(ExplorerItemData* item) {
  IMalloc* m = Allocator();
  if (!item || !m) return;
  if (item->folder) item->folder->Release();
  if (item->relative) m->Free(item->relative);
  if (item->absolute) m->Free(item->absolute);
  m->Free(item);
}

ExplorerItemData* NewItem(ULONG attributes, IShellFolder* folder, LPCITEMIDLIST relative,
                          LPCITEMIDLIST absolute) {
  IMalloc* m = Allocator();
  if (!m) return nullptr;
  // The record comes from the task allocator so FreeItem can free it with the same allocator as
  // its ID lists.
  auto* item = static_cast<ExplorerItemData*>(m->Alloc(sizeof(ExplorerItemData)));
  if (!item) return nullptr;
  // Zeroing lets FreeItem run on a half-built record below.
  std::memset(item, 0, sizeof *item);
  item->attributes = attributes;
  item->relative = relative ? ILClone(relative) : nullptr;
  item->absolute = absolute ? ILClone(absolute) : nullptr;
  // A requested clone that failed gives no record at all.
  if ((relative && !item->relative) || (absolute && !item->absolute)) {
    FreeItem(item);
    return nullptr;
  }
  // The folder is stored only after the clone check, so the FreeItem above never releases a
  // reference that was not taken.
  item->folder = folder;
  if (folder) folder->AddRef();
  return item;
}

// The item's display name in the given SHGDN form; empty for null input or a failed lookup.
std::string DisplayName(IShellFolder* folder, LPCITEMIDLIST relative, DWORD flags) {
  if (!folder || !relative) return std::string();
  STRRET ret = {};
  if (FAILED(folder->GetDisplayNameOf(relative, flags, &ret))) return std::string();
  return from_strret(&ret, relative);
}

std::string PathOf(LPCITEMIDLIST absolute) {
  char path[MAX_PATH] = {};
  // Empty for items without a file system path, such as virtual folders.
  if (!absolute || !SHGetPathFromIDListA(absolute, path)) return std::string();
  return path;
}

int CompareIDs(IShellFolder* folder, LPCITEMIDLIST a, LPCITEMIDLIST b) {
  if (!folder) return 0;
  const HRESULT hr = folder->CompareIDs(0, a, b);
  // A failed comparison counts as equal.
  return FAILED(hr) ? 0 : ExplorerShellOrder(hr);
}

HWND TopWindow(HWND window) {
  HWND top = window ? GetAncestor(window, GA_ROOT) : nullptr;
  // Falls back to the window itself when it has no root ancestor.
  return top ? top : window;
}

void SetNetworkSource(const NetworkSource* source) { g_network = source; }

bool OpenNetwork(IShellFolder** folder, LPITEMIDLIST* absolute) {
  *folder = nullptr;
  *absolute = nullptr;
  // Outputs are nulled first; with a source set its open decides alone. *absolute may be set even
  // when false is returned, and the caller frees it.
  if (g_network) return g_network->open(folder, absolute);
  if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_NETWORK, absolute)) || !*absolute) return false;
  IShellFolder* desktop = nullptr;
  if (SUCCEEDED(SHGetDesktopFolder(&desktop)) && desktop) {
    if (FAILED(desktop->BindToObject(*absolute, nullptr, IID_IShellFolder,
                                     reinterpret_cast<void**>(folder)))) {
      *folder = nullptr;
    }
    desktop->Release();
  }
  return *folder != nullptr;
}

int DescriptionID(IShellFolder* folder, LPCITEMIDLIST relative) {
  if (g_network) return g_network->description(folder, relative);
  SHDESCRIPTIONID id = {};
  // 0 when the description cannot be read.
  if (FAILED(SHGetDataFromIDListA(folder, relative, SHGDFIL_DESCRIPTIONID, &id, sizeof id))) return 0;
  return static_cast<int>(id.dwDescriptionId);
}

}  // namespace krbrowser::explorer
