// Owner drawing of combo boxes, list boxes, static captions and report list
// views in the language font, list-view info tips, and small window queries.
#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <functional>
#include <mutex>
#include <unordered_map>

#include "../core_api.h"
#include "../layer_resources.h"
#include "../layer_utils.h"
#include "../layer_window_utils.h"

namespace {

constexpr int kItemTextSize = 1024;  // an item's text, 1023 characters
constexpr int kCellSize = 256;   // a list-view cell's text
constexpr UINT kTextFlags = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_EXTERNALLEADING;

bool has_class(HWND window, const char* name) {
  char cls[64] = {};
  return window && GetClassNameA(window, cls, sizeof cls) && lstrcmpiA(cls, name) == 0;
}

// Draws one list item of a combo or list box with its text.
void draw_item_text(const DRAWITEMSTRUCT* item, const char* text) {
  const bool selected = (item->itemState & ODS_SELECTED) != 0;
  HDC dc = item->hDC;
  const COLORREF back = GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
  const COLORREF fore = GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
  HBRUSH brush = CreateSolidBrush(back);
  FillRect(dc, &item->rcItem, brush);
  DeleteObject(brush);
  HFONT font = bxrCreateFontByLangID(item->hwndItem, KRGetCurLangID());
  HGDIOBJ old_font = font ? SelectObject(dc, font) : nullptr;
  const COLORREF old_back = SetBkColor(dc, back);
  const COLORREF old_fore = SetTextColor(dc, fore);
  RECT r = item->rcItem;
  DrawTextA(dc, text, -1, &r, DT_LEFT | kTextFlags);
  SetBkColor(dc, old_back);
  SetTextColor(dc, old_fore);
  if (old_font) SelectObject(dc, old_font);
  if (font) DeleteObject(font);
}

void draw_list_item(const DRAWITEMSTRUCT* item, UINT get_len, UINT get_text, UINT get_sel) {
  if (!item || !item->hwndItem) return;
  int index = static_cast<int>(item->itemID);
  if (index < 0) index = static_cast<int>(SendMessageA(item->hwndItem, get_sel, 0, 0));
  char text[kItemTextSize] = {};
  if (index >= 0) {
    const LRESULT len = SendMessageA(item->hwndItem, get_len, static_cast<WPARAM>(index), 0);
    if (len >= 0 && len < kItemTextSize)
      SendMessageA(item->hwndItem, get_text, static_cast<WPARAM>(index),
                   reinterpret_cast<LPARAM>(text));
  }
  draw_item_text(item, text);
}

// One cell of a report list view, aligned as its column says.
void draw_cell_text(HDC dc, const char* text, RECT r, int format) {
  UINT align = DT_LEFT;
  r.left += 2;
  if ((format & LVCFMT_JUSTIFYMASK) == LVCFMT_RIGHT) {
    align = DT_RIGHT;
    r.right -= 6;
  } else if ((format & LVCFMT_JUSTIFYMASK) == LVCFMT_CENTER) {
    align = DT_CENTER;
  }
  DrawTextA(dc, text, -1, &r, align | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
}

}  // namespace

extern "C" {

void DrawComboList(const DRAWITEMSTRUCT* item) {
  if (!item || item->CtlType != ODT_COMBOBOX) return;
  draw_list_item(item, CB_GETLBTEXTLEN, CB_GETLBTEXT, CB_GETCURSEL);
}

void DrawListList(const DRAWITEMSTRUCT* item) {
  if (!item || item->CtlType != ODT_LISTBOX) return;
  draw_list_item(item, LB_GETTEXTLEN, LB_GETTEXT, LB_GETCURSEL);
}

void DrawStaticCtlText(const DRAWITEMSTRUCT* item) {
  if (!item || !item->hwndItem) return;
  char text[kItemTextSize] = {};
  GetWindowTextA(item->hwndItem, text, sizeof text);
  HDC dc = item->hDC;
  FillRect(dc, &item->rcItem, GetSysColorBrush(COLOR_ACTIVECAPTION));
  HFONT font = bxrCreateFontByLangID(item->hwndItem, KRGetCurLangID());
  HGDIOBJ old_font = font ? SelectObject(dc, font) : nullptr;
  const COLORREF old_back = SetBkColor(dc, GetSysColor(COLOR_ACTIVECAPTION));
  const COLORREF old_fore = SetTextColor(dc, GetSysColor(COLOR_CAPTIONTEXT));
  RECT r = item->rcItem;
  DrawTextA(dc, text, -1, &r, DT_CENTER | kTextFlags);
  SetBkColor(dc, old_back);
  SetTextColor(dc, old_fore);
  if (old_font) SelectObject(dc, old_font);
  if (font) DeleteObject(font);
}

void DrawListViewItemWithTextColor(const DRAWITEMSTRUCT* item, COLORREF text_colour) {
  if (!item || !item->hwndItem) return;
  HWND list = item->hwndItem;
  HDC dc = item->hDC;
  const int index = static_cast<int>(item->itemID);
  const int saved = SaveDC(dc);
  SetBkMode(dc, OPAQUE);
  const bool selected = (item->itemState & ODS_SELECTED) != 0;
  HBRUSH brush;
  if (selected) {
    brush = CreateSolidBrush(GetSysColor(COLOR_HIGHLIGHT));
    SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
  } else {
    brush = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    SetTextColor(dc, text_colour);
  }
  FillRect(dc, &item->rcItem, brush);
  HFONT font = bxrCreateFontByLangID(list, KRGetCurLangID());
  if (font) SelectObject(dc, font);

  char text[kCellSize] = {};
  LVITEMA lv = {};
  lv.mask = LVIF_TEXT | LVIF_IMAGE;
  lv.iItem = index;
  lv.pszText = text;
  lv.cchTextMax = sizeof text;
  SendMessageA(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&lv));

  HIMAGELIST images =
      reinterpret_cast<HIMAGELIST>(SendMessageA(list, LVM_GETIMAGELIST, LVSIL_SMALL, 0));
  if (images) {
    RECT icon = {LVIR_ICON, 0, 0, 0};
    SendMessageA(list, LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&icon));
    ImageList_Draw(images, lv.iImage, dc, icon.left, icon.top,
                   selected ? ILD_BLEND25 : ILD_TRANSPARENT);
  }
  LVCOLUMNA column = {};
  column.mask = LVCF_FMT;
  RECT label = {LVIR_LABEL, 0, 0, 0};
  SendMessageA(list, LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&label));
  SendMessageA(list, LVM_GETCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
  draw_cell_text(dc, text, label, column.fmt);

  HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
  const int columns = header ? static_cast<int>(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0)) : 1;
  for (int c = 1; c < columns; ++c) {
    RECT cell = {LVIR_BOUNDS, c, 0, 0};  // left: the part, top: the column
    SendMessageA(list, LVM_GETSUBITEMRECT, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(&cell));
    FillRect(dc, &cell, brush);
    char cell_text[kCellSize] = {};
    LVITEMA sub = {};
    sub.iSubItem = c;
    sub.pszText = cell_text;
    sub.cchTextMax = sizeof cell_text;
    SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&sub));
    column.fmt = 0;
    SendMessageA(list, LVM_GETCOLUMNA, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&column));
    draw_cell_text(dc, cell_text, cell, column.fmt);
  }
  if (item->itemState & ODS_FOCUS) DrawFocusRect(dc, &item->rcItem);
  DeleteObject(brush);
  RestoreDC(dc, saved);
  if (font) DeleteObject(font);
}

void DrawListViewItem(const DRAWITEMSTRUCT* item) {
  DrawListViewItemWithTextColor(item, GetSysColor(COLOR_WINDOWTEXT));
}

int KRListViewSetToolTip(HWND, NMLVGETINFOTIPA* tip) {
  if (!tip || !tip->hdr.hwndFrom) return 0;
  HWND list = tip->hdr.hwndFrom;
  LVHITTESTINFO hit = {};
  GetCursorPos(&hit.pt);
  ScreenToClient(list, &hit.pt);
  SendMessageA(list, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit));
  if (hit.iItem < 0 || !(hit.flags & LVHT_ONITEM) || !tip->pszText || tip->cchTextMax <= 0) {
    tip->pszText = nullptr;
    tip->cchTextMax = 0;
    return 0;
  }
  LVITEMA lv = {};
  lv.iSubItem = hit.iSubItem;
  lv.pszText = tip->pszText;
  lv.cchTextMax = tip->cchTextMax;
  SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(tip->iItem), reinterpret_cast<LPARAM>(&lv));
  tip->pszText[tip->cchTextMax - 1] = '\0';
  return 1;
}

LPARAM bxrGetCurSelItemData(HWND control) {
  if (has_class(control, "ComboBox") && SendMessageA(control, CB_GETCOUNT, 0, 0) > 0) {
    const LRESULT sel = SendMessageA(control, CB_GETCURSEL, 0, 0);
    return sel < 0 ? 0 : SendMessageA(control, CB_GETITEMDATA, static_cast<WPARAM>(sel), 0);
  }
  if (has_class(control, "ListBox") && SendMessageA(control, LB_GETCOUNT, 0, 0) > 0) {
    const LRESULT sel = SendMessageA(control, LB_GETCURSEL, 0, 0);
    return sel < 0 ? 0 : SendMessageA(control, LB_GETITEMDATA, static_cast<WPARAM>(sel), 0);
  }
  return 0;
}

int bxrGetWindowRectInParent(HWND window, HWND other, RECT* rect) {
  if (!rect || !GetWindowRect(window, rect)) return 0;
  MapWindowPoints(nullptr, other, reinterpret_cast<POINT*>(rect), 2);
  return 1;
}

HWND bxrSetActiveWindow(HWND window) { return window ? SetActiveWindow(window) : nullptr; }

int bxrIsTextRect(HWND control, POINT point, const char* text, int alignment) {
  if (!control) return 0;
  char own[kItemTextSize] = {};
  if (!text) {
    GetWindowTextA(control, own, sizeof own);
    text = own;
  }
  const int count = static_cast<int>(strnlen(text, kItemTextSize - 1));
  SIZE extent = {};
  RECT client;
  if (!bxrGetTextExtentPoint(control, text, count, &extent) || !GetClientRect(control, &client))
    return 0;
  return krlayer::PointOnText(point.x, point.y, extent.cx, extent.cy, client.right - client.left,
                              client.bottom - client.top, alignment == 0)
             ? 1
             : 0;
}

}  // extern "C"

namespace krlayer {

namespace {

// A combo box with a drop-down list is placed with the height of its field
// and opened list, while its window keeps the height of its field alone; the
// height asked for and the field height it gave are kept on the window to
// tell whether it is placed as asked.
constexpr char kPlacedHeightProp[] = "KrPlacedHeight";

bool has_drop_down(HWND window) {
  const LONG_PTR kind = GetWindowLongPtrA(window, GWL_STYLE) & 3;
  return (kind == CBS_DROPDOWN || kind == CBS_DROPDOWNLIST) && has_class(window, "ComboBox");
}

LONG_PTR placed_heights(int asked, int field) {
  return (static_cast<LONG_PTR>(asked & 0xFFFF) << 16) | (field & 0xFFFF);
}

}  // namespace

bool PlaceWindow(HWND window, int x, int y, int width, int height) {
  if (!window) return false;
  const bool combo = has_drop_down(window);
  RECT now;
  if (GetWindowRect(window, &now)) {
    MapWindowPoints(nullptr, GetAncestor(window, GA_PARENT), reinterpret_cast<POINT*>(&now), 2);
    const int seen = now.bottom - now.top;
    const bool same_height =
        combo ? reinterpret_cast<LONG_PTR>(GetPropA(window, kPlacedHeightProp)) ==
                    placed_heights(height, seen)
              : seen == height;
    if (now.left == x && now.top == y && now.right - now.left == width && same_height)
      return true;
  }
  if (!MoveWindow(window, x, y, width, height, TRUE)) return false;
  if (combo && GetWindowRect(window, &now))
    SetPropA(window, kPlacedHeightProp,
             reinterpret_cast<HANDLE>(placed_heights(height, now.bottom - now.top)));
  return true;
}

namespace {

struct ItemKey {
  HWND dialog;
  int id;
  bool operator==(const ItemKey& o) const { return dialog == o.dialog && id == o.id; }
};
struct ItemKeyHash {
  size_t operator()(const ItemKey& k) const {
    return std::hash<const void*>()(k.dialog) ^ (static_cast<size_t>(k.id) * 0x9E3779B97F4A7C15ull);
  }
};
std::mutex g_items_mutex;
std::unordered_map<ItemKey, HWND, ItemKeyHash> g_items;
// Dialogs come and go; their entries are dropped all at once past this.
constexpr size_t kMaxItems = 4096;

}  // namespace

HWND DlgItem(HWND dialog, int id) {
  if (!dialog) return nullptr;
  const ItemKey key{dialog, id};
  HWND kept = nullptr;
  {
    std::lock_guard<std::mutex> lock(g_items_mutex);
    auto it = g_items.find(key);
    if (it != g_items.end()) kept = it->second;
  }
  if (kept && IsWindow(kept) && GetAncestor(kept, GA_PARENT) == dialog &&
      GetDlgCtrlID(kept) == id)
    return kept;
  HWND found = GetDlgItem(dialog, id);
  std::lock_guard<std::mutex> lock(g_items_mutex);
  if (g_items.size() >= kMaxItems) g_items.clear();
  if (found)
    g_items[key] = found;
  else
    g_items.erase(key);
  return found;
}

bool ShownByProgram(HWND window) {
  return window && (GetWindowLongPtrA(window, GWL_STYLE) & WS_VISIBLE) != 0;
}

}  // namespace krlayer
