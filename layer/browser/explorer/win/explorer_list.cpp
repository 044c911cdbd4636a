// The explorer file list: a report list of one shell folder's sub-folders and
// the files that end with the list's extension, with name, size, type and
// date columns computed when the list asks for them. Its data is a property
// of the host window; each item owns a record from the shell's task
// allocator, freed when the item is deleted.
#include <cstdlib>
#include <cstring>
#include <string>

#include "explorer_internal.h"
#include "explorer_rules.h"
#include "krres_ids.h"
#include "layer_resources.h"

namespace {

using krbrowser::explorer::Allocator;

const char kListProperty[] = "EXPLORER_LISTVIEW_DATA";

// Per-host list state, allocated zeroed with calloc in ExplorerListViewCreate and freed in
// ExplorerListViewFreeData; compare_items receives it as the sort parameter.
struct ExplorerListViewData {
  HWND list;
  HWND parent;
  int direction[4];  // 0 not sorted yet, 1 ascending, 2 descending
  // Column last clicked, 0 to 3; ExplorerListViewNotify clamps it so it always indexes direction.
  int column;
  // Only items whose parsing name ends with this text are listed; an empty string lists every
  // item.
  char extension[260];
  // Called with the list and a file path when a file is selected or double-clicked; null means no
  // call.
  ExplorerListViewProc proc;
};

// Attributes requested from the shell for each listed item; only these bits are later tested by
// the column, icon and sort code.
constexpr ULONG kListAttributes = SFGAO_FILESYSTEM | SFGAO_FOLDER | SFGAO_SHARE | SFGAO_LINK |
                                  SFGAO_GHOSTED | SFGAO_DROPTARGET | SFGAO_HASPROPSHEET |
                                  SFGAO_CANDELETE | SFGAO_CANRENAME | SFGAO_CANLINK | SFGAO_CANMOVE |
                                  SFGAO_CANCOPY;
// The file system fallback in find_data is taken only when every one of these bits is set on the
// item.
constexpr ULONG kFindFallback = SFGAO_FILESYSTEM | SFGAO_DROPTARGET | SFGAO_HASPROPSHEET |
                                SFGAO_CANDELETE | SFGAO_CANRENAME | SFGAO_CANLINK | SFGAO_CANMOVE |
                                SFGAO_CANCOPY;

ExplorerListViewData* list_data_of_parent(HWND parent) {
  // Null when the parent is null or has no list data, so every public entry point can simply test
  // for null.
  return parent ? static_cast<ExplorerListViewData*>(GetPropA(parent, kListProperty)) : nullptr;
}

// The record stored as the item's lParam, or null for a null list, a negative index (such as no
// selection mark) or an index with no item.
ExplorerItemData* record_at(HWND list, int index) {
  if (!list || index < 0) return nullptr;
  LVITEMA item = {};
  item.mask = LVIF_PARAM;
  item.iItem = index;
  if (!SendMessageA(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item))) return nullptr;
  return reinterpret_cast<ExplorerItemData*>(item.lParam);
}

// The item's find data: from the shell, or for an ordinary file system item
// from the file system by its parsing name.
bool find_data(const ExplorerItemData* rec, WIN32_FIND_DATAA* found) {
  // Zeroed first so callers that ignore the result still read size and time as 0.
  std::memset(found, 0, sizeof *found);
  if (!rec || !rec->folder) return false;
  if (SUCCEEDED(SHGetDataFromIDListA(rec->folder, rec->relative, SHGDFIL_FINDDATA, found,
                                     sizeof *found))) {
    return true;
  }
  // Items that lack any fallback attribute, such as virtual shell items, get no find data at all.
  if ((rec->attributes & kFindFallback) != kFindFallback) return false;
  const std::string path = krbrowser::explorer::DisplayName(rec->folder, rec->relative, SHGDN_FORPARSING);
  if (path.empty()) return false;
  // FindFirstFileA on the exact parsing path fills the find data of that one item; the handle is
  // only needed to close it.
  HANDLE h = FindFirstFileA(path.c_str(), found);
  if (h == INVALID_HANDLE_VALUE) return false;
  FindClose(h);
  return true;
}

// Joins the two 32-bit halves, e.g. high 1 and low 5 give 4294967301.
uint64_t size_of(const WIN32_FIND_DATAA& f) {
  return (static_cast<uint64_t>(f.nFileSizeHigh) << 32) | f.nFileSizeLow;
}
// The same join for FILETIME ticks, cast to signed so ExplorerCompareTimes can compare it.
int64_t time_of(const FILETIME& t) {
  return static_cast<int64_t>((static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime);
}

std::string type_name(const ExplorerItemData* rec) {
  // Non-file-system items have no type text, and the column stays empty.
  if (!rec || !(rec->attributes & SFGAO_FILESYSTEM)) return std::string();
  SHFILEINFOA info = {};
  SHGetFileInfoA(reinterpret_cast<const char*>(rec->absolute), 0, &info, sizeof info,
                 SHGFI_TYPENAME | SHGFI_PIDL);
  return info.szTypeName;
}

// The text for column 0 name, 1 size, 2 type or 3 local modification date; any other column is
// empty.
std::string column_text(const ExplorerItemData* rec, int column) {
  WIN32_FIND_DATAA found;
  switch (column) {
    case 0:
      return krbrowser::explorer::DisplayName(rec->folder, rec->relative, SHGDN_NORMAL);
    case 1: {
      const bool known = find_data(rec, &found);
      // Folders and items without find data still go to ExplorerSizeText, with the flags saying so
      // and a size of 0.
      return krbrowser::ExplorerSizeText((rec->attributes & SFGAO_FOLDER) != 0, known, size_of(found));
    }
    case 2:
      return type_name(rec);
    case 3: {
      if (!find_data(rec, &found)) return std::string();
      FILETIME local;
      SYSTEMTIME when;
      // The stored time is UTC; it is converted to local time before being split into date and
      // time fields.
      if (!FileTimeToLocalFileTime(&found.ftLastWriteTime, &local) ||
          !FileTimeToSystemTime(&local, &when)) {
        return std::string();
      }
      char date[64] = {}, time[64] = {};
      GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &when, nullptr, date, sizeof date);
      GetTimeFormatA(LOCALE_USER_DEFAULT, LOCALE_NOUSEROVERRIDE, &when, nullptr, time, sizeof time);
      // Short date, a space, then the time, e.g. a date and a time joined as "date time".
      return std::string(date) + " " + time;
    }
    default:
      return std::string();
  }
}

// Answers the list's callback request for an image or text; wide is true when the item really is
// an LVITEMW, whose text buffer then holds wchar_t.
void display_info(LVITEMA* item, bool wide) {
  const auto* rec = reinterpret_cast<const ExplorerItemData*>(item->lParam);
  if (!rec) return;
  if (item->mask & LVIF_IMAGE) {
    SHFILEINFOA info = {};
    SHGetFileInfoA(reinterpret_cast<const char*>(rec->absolute), 0, &info, sizeof info,
                   SHGFI_SYSICONINDEX | SHGFI_PIDL | SHGFI_SMALLICON);
    item->iImage = info.iIcon;
    // State is cleared before the overlay checks so an earlier request's value is not returned.
    item->state = 0;
    item->stateMask = 0;
    if (rec->attributes & SFGAO_LINK) {
      item->mask |= LVIF_STATE;
      item->state = INDEXTOOVERLAYMASK(2);
      item->stateMask = LVIS_OVERLAYMASK;
    }
    // Set after the link check and with plain assignment, so a shared item shows overlay 1 even
    // when it is also a link.
    if (rec->attributes & SFGAO_SHARE) {
      item->mask |= LVIF_STATE;
      item->state = INDEXTOOVERLAYMASK(1);
      item->stateMask = LVIS_OVERLAYMASK;
    }
    // Or-ed in, so the cut look combines with whichever overlay was set above.
    if (rec->attributes & SFGAO_GHOSTED) {
      item->mask |= LVIF_STATE;
      item->state |= LVIS_CUT;
      item->stateMask |= LVIS_CUT;
    }
  }
  // The control may ask for the image only, or give no buffer; then no text is written.
  if ((item->mask & LVIF_TEXT) && item->pszText && item->cchTextMax > 0) {
    const std::string text = column_text(rec, item->iSubItem);
    if (wide) {
      auto* out = reinterpret_cast<wchar_t*>(item->pszText);
      out[0] = 0;
      // CP_ACP matches the ANSI names the shell helpers return; cchTextMax counts wide characters
      // here.
      MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, out, item->cchTextMax);
      // Ends the buffer even when the text was cut short at cchTextMax.
      out[item->cchTextMax - 1] = 0;
    } else {
      lstrcpynA(item->pszText, text.c_str(), item->cchTextMax);
    }
  }
}

// LVM_SORTITEMS comparer: a and b are the item records and param is the list data; ExplorerCompare
// combines rank, column result, tie and the descending flag.
int CALLBACK compare_items(LPARAM a, LPARAM b, LPARAM param) {
  const auto* x = reinterpret_cast<const ExplorerItemData*>(a);
  const auto* y = reinterpret_cast<const ExplorerItemData*>(b);
  const auto* d = reinterpret_cast<const ExplorerListViewData*>(param);
  if (!x || !y || !d) return 0;
  // Ranks from the attributes keep groups apart; column values are compared only within one rank.
  const int rank_x = krbrowser::ExplorerRank(x->attributes), rank_y = krbrowser::ExplorerRank(y->attributes);
  int column_result = 0;
  // Column 0 has no case, so name order comes solely from the shell tie below.
  if (rank_x == rank_y) {
    WIN32_FIND_DATAA fx, fy;
    switch (d->column) {
      case 1: {
        const bool kx = find_data(x, &fx), ky = find_data(y, &fy);
        column_result = krbrowser::ExplorerCompareSizes(kx, size_of(fx), ky, size_of(fy));
        break;
      }
      case 2:
        column_result = lstrcmpA(type_name(x).c_str(), type_name(y).c_str());
        break;
      case 3: {
        const bool kx = find_data(x, &fx), ky = find_data(y, &fy);
        column_result = krbrowser::ExplorerCompareTimes(kx, time_of(fx.ftLastWriteTime), ky,
                                                        time_of(fy.ftLastWriteTime));
        break;
      }
      default:
        break;
    }
  }
  // The shell's own order of the two IDs breaks ties; x's folder is used, as both items come from
  // the one folder the list was filled from.
  const int tie = (rank_x == rank_y && column_result == 0)
                      ? krbrowser::explorer::CompareIDs(x->folder, x->relative, y->relative)
                      : 0;
  // direction 2 marks descending, as the field comment says.
  return krbrowser::ExplorerCompare(rank_x, rank_y, column_result, tie, d->direction[d->column] == 2);
}

std::string path_of(const ExplorerItemData* rec) {
  return rec ? krbrowser::explorer::PathOf(rec->absolute) : std::string();
}

// Hands a selected file's path to the host's callback; folders and a missing callback are skipped.
void hand_file(const ExplorerListViewData* d, HWND list, const ExplorerItemData* rec) {
  if (!d || !d->proc || !rec || (rec->attributes & SFGAO_FOLDER)) return;
  char path[MAX_PATH] = {};
  // The path is cut to MAX_PATH - 1 characters; an item with no file system path yields an empty
  // string.
  lstrcpynA(path, path_of(rec).c_str(), sizeof path);
  d->proc(list, path);
}

}  // namespace

extern "C" {

// Creates the report list filling the parent's client area, stores its data on the parent, and
// adds the four columns; null when the window or data cannot be made.
HWND ExplorerListViewCreate(HWND parent, int id) {
  INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&icc);
  RECT r = {};
  GetClientRect(parent, &r);
  HWND list = CreateWindowExA(WS_EX_CLIENTEDGE, WC_LISTVIEWA, "",
                              WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS |
                                  LVS_SHAREIMAGELISTS | LVS_AUTOARRANGE,
                              r.left, r.top, std::abs(r.right - r.left), std::abs(r.bottom - r.top),
                              parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                              GetModuleHandleA(nullptr), nullptr);
  // Nothing was stored on the parent yet, so a failed creation leaves no property behind.
  if (!list) return nullptr;
  const DWORD ex = LVS_EX_GRIDLINES | LVS_EX_HEADERDRAGDROP | LVS_EX_FULLROWSELECT;
  SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, ex, ex);
  auto* d = static_cast<ExplorerListViewData*>(std::calloc(1, sizeof(ExplorerListViewData)));
  if (!d) {
    // The window is destroyed so a failed allocation leaves neither window nor data.
    DestroyWindow(list);
    return nullptr;
  }
  d->list = list;
  d->parent = parent;
  // Matched by the Release in ExplorerListViewFreeData.
  if (Allocator()) Allocator()->AddRef();
  // The data is keyed on the parent, so a host holds at most one list's data; a second create
  // replaces the property.
  SetPropA(parent, kListProperty, d);

  // Any file system path returns the system image list; the Windows directory serves as that path.
  char windows[MAX_PATH] = {};
  GetWindowsDirectoryA(windows, sizeof windows);
  SHFILEINFOA info = {};
  auto small = reinterpret_cast<HIMAGELIST>(
      SHGetFileInfoA(windows, 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
  auto large = reinterpret_cast<HIMAGELIST>(
      SHGetFileInfoA(windows, 0, &info, sizeof info, SHGFI_SYSICONINDEX));
  // LVS_SHAREIMAGELISTS keeps the list from destroying these system image lists when it is
  // destroyed.
  if (small && large) {
    SendMessageA(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(small));
    SendMessageA(list, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(large));
  }
  // Column order and subitem indexes match the cases in column_text and compare_items.
  struct Column {
    int text;
    int format;
    int width;
  } const columns[] = {{KRRES_S_EXPLORER_NAME, LVCFMT_LEFT, 200},
                       {KRRES_S_EXPLORER_SIZE, LVCFMT_RIGHT, 100},
                       {KRRES_S_EXPLORER_TYPE, LVCFMT_LEFT, 200},
                       {KRRES_S_EXPLORER_DATE, LVCFMT_LEFT, 200}};
  for (int i = 0; i < 4; ++i) {
    char title[256] = {};
    KRResLoadString(columns[i].text, title, sizeof title);
    LVCOLUMNA column = {};
    column.mask = LVCF_FMT | LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    column.fmt = columns[i].format;
    column.cx = columns[i].width;
    column.pszText = title;
    column.iSubItem = i;
    SendMessageA(list, LVM_INSERTCOLUMNA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column));
  }
  return list;
}

int ExplorerListViewFreeData(HWND parent) {
  ExplorerListViewData* d = list_data_of_parent(parent);
  if (!d) return 1;
  // Deleting all items raises LVN_DELETEITEM for each one, which frees their records when the host
  // forwards it to ExplorerListViewNotify.
  if (IsWindow(d->list)) SendMessageA(d->list, LVM_DELETEALLITEMS, 0, 0);
  RemovePropA(parent, kListProperty);
  std::free(d);
  if (Allocator()) Allocator()->Release();
  // Returns 1 also when the parent had no data.
  return 1;
}

int ExplorerListView_SetShowExtensionName(HWND parent, const char* extension) {
  ExplorerListViewData* d = list_data_of_parent(parent);
  if (!d || !extension) return 0;
  lstrcpynA(d->extension, extension, sizeof d->extension);
  // Returns the stored length, at most 259 after truncation, or 0 when the parent has no data or
  // extension is null.
  return static_cast<int>(std::strlen(d->extension));
}

void* ExplorerListView_SetFolderlistViewProc(HWND parent, ExplorerListViewProc proc) {
  ExplorerListViewData* d = list_data_of_parent(parent);
  if (d) d->proc = proc;
  // The data pointer serves as the result: null means the parent has no list and the callback was
  // not stored.
  return d;
}

// Replaces the list's items with the children of folder, whose absolute ID list is absolute;
// returns 0 on bad input or the first record or insert failure, which stops the walk.
int ExplorerListView_FillFolder(HWND list, LPCITEMIDLIST absolute, IShellFolder* folder) {
  if (!list || !absolute || !folder || !Allocator()) return 0;
  ExplorerListViewData* d = list_data_of_parent(GetParent(list));
  // A list without stored data shows every item.
  const char* extension = d ? d->extension : "";
  SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
  HWND top = krbrowser::explorer::TopWindow(list);
  // The mouse is captured and the wait cursor shown while the shell enumerates, which may be slow
  // for network folders.
  SetCapture(top);
  SetCursor(LoadCursor(nullptr, IDC_WAIT));
  int result = 1;
  IEnumIDList* items = nullptr;
  if (folder->EnumObjects(top, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN, &items) ==
          S_OK &&
      items) {
    LPITEMIDLIST child = nullptr;
    ULONG fetched = 0;
    // Enumeration ends on the first non-S_OK result, after any failure, or when fewer than one
    // item is fetched.
    while (result && items->Next(1, &child, &fetched) == S_OK && fetched == 1) {
      ULONG attributes = kListAttributes;
      LPCITEMIDLIST one = child;
      // On failure the item is treated as a non-folder with no attributes, so it is listed only
      // when the extension matches.
      if (FAILED(folder->GetAttributesOf(1, &one, &attributes))) attributes = 0;
      // Folders are always listed so the user can descend into them.
      bool listed = (attributes & SFGAO_FOLDER) || !*extension;
      if (!listed) {
        const std::string name = krbrowser::explorer::DisplayName(folder, child, SHGDN_FORPARSING);
        listed = !name.empty() && krbrowser::ExplorerEndsWith(name.c_str(), extension);
      }
      if (listed) {
        // The record keeps the full ID list so icons, types and paths can be read without the
        // folder.
        LPITEMIDLIST full = ILCombine(absolute, child);
        ExplorerItemData* rec = full ? krbrowser::explorer::NewItem(attributes, folder, child, nullptr)
                                     : nullptr;
        if (!rec) {
          if (full) ILFree(full);
          result = 0;
        } else {
          // Ownership of full passes to the record; FreeItem frees it with the rest.
          rec->absolute = full;
          LVITEMA item = {};
          item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
          // INT_MAX appends after the last item.
          item.iItem = INT_MAX;
          // Text and image are callbacks, so the list asks for them through LVN_GETDISPINFO,
          // answered by display_info.
          item.pszText = LPSTR_TEXTCALLBACKA;
          item.cchTextMax = MAX_PATH;
          item.iImage = I_IMAGECALLBACK;
          item.lParam = reinterpret_cast<LPARAM>(rec);
          // A failed insert raises no delete notice, so the record is freed here.
          if (SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)) < 0) {
            krbrowser::explorer::FreeItem(rec);
            result = 0;
          }
        }
      }
      // NewItem keeps its own clone, so the enumerated ID is freed on every path.
      ILFree(child);
    }
    items->Release();
  }
  ReleaseCapture();
  SetCursor(LoadCursor(nullptr, IDC_ARROW));
  return result;
}

// Handles the list's notifications for the host; list may be null, and then the sender is used.
int ExplorerListViewNotify(HWND parent, HWND tree, HWND list, void*, WPARAM, NMHDR* hdr) {
  if (!hdr) return 0;
  if (!list) list = hdr->hwndFrom;
  ExplorerListViewData* d = list_data_of_parent(parent);
  auto* nm = reinterpret_cast<NMLISTVIEW*>(hdr);
  switch (hdr->code) {
    // The only place list records are freed; it runs for each item cleared by FillFolder or
    // FreeData.
    case LVN_DELETEITEM:
      krbrowser::explorer::FreeItem(reinterpret_cast<ExplorerItemData*>(nm->lParam));
      break;
    case LVN_GETDISPINFOA:
      display_info(&reinterpret_cast<NMLVDISPINFOA*>(hdr)->item, false);
      break;
    case LVN_GETDISPINFOW:
      // The wide structure is passed as LVITEMA only to reach its shared fields; display_info
      // writes wide text for it.
      display_info(reinterpret_cast<LVITEMA*>(&reinterpret_cast<NMLVDISPINFOW*>(hdr)->item), true);
      break;
    case LVN_COLUMNCLICK: {
      if (!d) break;
      // Out-of-range subitems fall back to column 0 so direction is never indexed past its four
      // entries.
      d->column = (nm->iSubItem >= 0 && nm->iSubItem <= 3) ? nm->iSubItem : 0;
      d->direction[d->column] = krbrowser::ExplorerNextDirection(d->direction[d->column]);
      // For LVM_SORTITEMS the wparam is the value passed to the comparer and the lparam is the
      // comparer itself.
      SendMessageA(list, LVM_SORTITEMS, reinterpret_cast<WPARAM>(d), reinterpret_cast<LPARAM>(compare_items));
      break;
    }
    case LVN_ITEMCHANGED:
      // Only a change that newly selects an item passes its file to the callback.
      if ((nm->uChanged & LVIF_STATE) && (nm->uNewState & LVIS_SELECTED)) {
        hand_file(d, list, record_at(list, nm->iItem));
      }
      break;
    case NM_DBLCLK: {
      // The selection mark is -1 without a selection, and record_at then yields null.
      const int mark = static_cast<int>(SendMessageA(list, LVM_GETSELECTIONMARK, 0, 0));
      const ExplorerItemData* rec = record_at(list, mark);
      if (!rec) break;
      // A folder is opened by selecting it in the tree, which refills this list through
      // ExplorerTreeView_SelectIDList.
      if (rec->attributes & SFGAO_FOLDER) {
        ExplorerTreeView_SelectIDList(tree, list, rec->absolute);
      } else {
        hand_file(d, list, rec);
      }
      break;
    }
    default:
      break;
  }
  return 0;
}

}  // extern "C"
