// The list-view helpers the application layer exports: items with an image
// and the 3D overlay, columns, the selected item and its data; cell texts
// and sorting by a column's texts.
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <unordered_map>

#include "catalog_dialog_rules.h"
#include "catalog_tree.h"
#include "layer_resources.h"

namespace krbrowser {
namespace {

// The texts are read before the sort: while it runs the items move, so a
// comparison must not look them up in the list.
struct SortContext {
  // Keyed by each item's data. Two items with the same lParam keep only the text read last and
  // sort as equals.
  std::unordered_map<LPARAM, std::string> texts;
  // Passed unchanged to CompareListTexts.
  int direction;
};

// The list passes the two items' lParam values. Data missing from the map compares as an empty
// text.
int CALLBACK compare_items(LPARAM a, LPARAM b, LPARAM context) {
  const auto* c = reinterpret_cast<const SortContext*>(context);
  const auto text = [c](LPARAM item) {
    const auto at = c->texts.find(item);
    // The map is not changed during the sort, so the returned pointer stays valid for the
    // comparison.
    return at == c->texts.end() ? "" : at->second.c_str();
  };
  return CompareListTexts(text(a), text(b), c->direction);
}

}  // namespace

// Each text is read once, before LVM_SORTITEMS moves the items. For example, with 3 items there
// are 3 reads, and every comparison is then a lookup in the map. An empty list sorts nothing.
void SortListByColumnText(HWND list, int column, int direction) {
  SortContext c = {{}, direction};
  const int count = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < count; ++i)
    c.texts[bxrListView_GetItemlParam(list, i, 0)] = ListItemText(list, i, column);
  SendMessageA(list, LVM_SORTITEMS, reinterpret_cast<WPARAM>(&c),
               reinterpret_cast<LPARAM>(&compare_items));
}

// A null list is neither held nor released.
ListFillHold::ListFillHold(HWND list) : list_(list) {
  if (list_) SendMessageA(list_, WM_SETREDRAW, FALSE, 0);
}

ListFillHold::~ListFillHold() {
  // The list may be destroyed while the hold lasts; then nothing is sent.
  if (!list_ || !IsWindow(list_)) return;
  SendMessageA(list_, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list_, nullptr, TRUE);
}

// Other items keep their state. An index of -1 applies the state to every item.
void SelectListItem(HWND list, int index) {
  LVITEMA state = {};
  state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  state.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&state));
}

}  // namespace krbrowser

extern "C" {

// Returns -1 for a null list or text, else the index the list gives the new item (-1 on failure).
// The overlay is added only together with an image, and it uses overlay image 1.
int bxrListView_InsertItem(HWND list, const char* text, int position, int sub_item, LPARAM data,
                           int image_flag, int image, int overlay_flag) {
  if (!list || !text) return -1;
  LVITEMA item = {};
  item.mask = LVIF_TEXT | LVIF_PARAM;
  item.iItem = position;
  item.iSubItem = sub_item;
  item.pszText = const_cast<char*>(text);
  item.lParam = data;
  if (image_flag) {
    item.mask |= LVIF_IMAGE;
    item.iImage = image;
    if (overlay_flag) {
      item.mask |= LVIF_STATE;
      item.state = INDEXTOOVERLAYMASK(1);
      item.stateMask = LVIS_OVERLAYMASK;
    }
  }
  return static_cast<int>(SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
}

void bxrListView_SetOneLineSelectType(HWND list) {
  if (!list) return;
  // The same bits as mask and style turn these three on and leave the other extended styles as
  // they are.
  const DWORD style = LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP | LVS_EX_HEADERDRAGDROP;
  SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, style, style);
}

// Returns 0 for a null list or title, else the list's answer: the new column's index, or -1. The
// sub-item number equals the position.
int bxrListView_InsertColumn(HWND list, const char* title, int width, int index) {
  if (!list || !title) return 0;
  LVCOLUMNA column = {};
  column.mask = LVCF_FMT | LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
  column.fmt = LVCFMT_LEFT;
  column.cx = width;
  column.pszText = const_cast<char*>(title);
  column.iSubItem = index;
  return static_cast<int>(
      SendMessageA(list, LVM_INSERTCOLUMNA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column)));
}

int bxrListView_InsertColumnByResID(HWND list, int string_id, int width, int index) {
  // A missing string gives an empty title.
  char title[1024] = {};
  KRResLoadString(string_id, title, sizeof title);
  return bxrListView_InsertColumn(list, title, width, index);
}

int bxrListView_GetSelectItem(HWND list) {
  if (!list) return -1;
  // A search that starts at -1 finds the first selected item, or -1 when none is selected.
  return static_cast<int>(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

LPARAM bxrListView_GetItemlParam(HWND list, int item, int sub_item) {
  // A null list, a negative item or a failed read all give 0, the same as an item whose data is 0.
  if (!list || item < 0) return 0;
  LVITEMA lv = {};
  lv.mask = LVIF_PARAM;
  lv.iItem = item;
  lv.iSubItem = sub_item;
  if (!SendMessageA(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&lv))) return 0;
  return lv.lParam;
}

void bxrListView_EnsureSelectVisible(HWND list) {
  const int item = bxrListView_GetSelectItem(list);
  // TRUE accepts an item that is only partly visible. With no selection, nothing scrolls.
  if (item >= 0) SendMessageA(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(item), TRUE);
}

}  // extern "C"
