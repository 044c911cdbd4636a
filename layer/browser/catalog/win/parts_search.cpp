// The parts search panel of the catalog dialog: a search puts its text at
// the top of the history and goes to the online service, whose reply file
// fills the result list, the count text and the page combo; a page repeats
// the search with the last total, a header click sorts, a chosen row selects
// its part, and a row's URL attribute opens as a web page. Also the catalog
// search reply that fills a catalog combo. The panel's controls are made
// when the panel is first shown.
#include "parts_search_internal.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "catalog_dialog_rules.h"
#include "catalog_panes.h"
#include "catalog_tree.h"
#include "core_api.h"
#include "draw_view.h"
#include "krres_ids.h"
#include "layer_edition.h"
#include "layer_resources.h"
#include "layer_utils.h"
#include "layer_window_utils.h"
#include "list_view_internal.h"
#include "online_transport.h"
#include "parts_search_reply.h"
#include "parts_search_rules.h"

extern "C" int bxrOnLinePartsCodeSearch(HWND panel, const char* text, int mode, int page,
                                        int sort_id, int sort_mode, int sum, int option);

namespace {

using krbrowser::kSearchTextSize;

// The record each result row owns, freed with bxrFreeSearchResultItemData.
struct SearchResultItem {
  int32_t number;
  char parts_id[kSearchTextSize];
  char url[kSearchTextSize];
};

constexpr int kDefaultColumnWidth = 150;
constexpr int kLinkTextSize = 256;
constexpr UINT kOpenUrlItem = 1000;

// Process-wide search state.
krbrowser::SearchSort g_sort;
int g_total = 0;              // of the last reply, for paging
bool g_just_selected = false;  // a row was just selected: the next click only clears this

// The settings read when the dialog started, kept until the panel's controls
// are made to show them.
struct HeldSettings {
  HWND dialog = nullptr;
  krbrowser::PartsSearchSettings settings;
};
HeldSettings g_held;

// The panel's controls, made when the panel is first shown: most sessions
// never search, and eleven hidden controls with a list view are a good part
// of the catalog dialog's making. Each is made as the dialog's template would
// make it, with its class, caption, style and rectangle in dialog units, in
// this order after the template's controls (a window made later comes after
// its siblings).
struct PanelControl {
  int id;
  const char* window_class;
  UINT caption_id;  // a string of the language resources, 0 for `caption`
  const char* caption;
  DWORD style;
  DWORD ex_style;
  RECT units;  // left, top, width and height
};

// Dialog controls do not notify their parent of their making; the dialog
// manager draws a template's border as a sunken edge.
constexpr DWORD kExStyle = WS_EX_NOPARENTNOTIFY;
constexpr DWORD kBorderedExStyle = kExStyle | WS_EX_CLIENTEDGE;

constexpr DWORD kComboStyle = WS_CHILD | WS_VSCROLL | WS_TABSTOP;
constexpr DWORD kPushStyle = WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kRadioStyle = WS_CHILD | BS_AUTORADIOBUTTON;

const PanelControl kPanelControls[] = {
    {krbrowser::kPsText, WC_COMBOBOXA, 0, "", kComboStyle | CBS_DROPDOWN | CBS_AUTOHSCROLL, kExStyle,
     {2, 2, 110, 120}},
    {krbrowser::kPsButton, WC_BUTTONA, KRRES_S_PS_SEARCH, "", kPushStyle, kExStyle, {114, 2, 44, 14}},
    {krbrowser::kPsMode0, WC_BUTTONA, KRRES_S_PS_MODE_ALL, "", kRadioStyle | WS_GROUP, kExStyle,
     {2, 20, 50, 10}},
    {krbrowser::kPsMode1, WC_BUTTONA, KRRES_S_PS_MODE_START, "", kRadioStyle, kExStyle, {54, 20, 32, 10}},
    {krbrowser::kPsMode2, WC_BUTTONA, KRRES_S_PS_MODE_PART, "", kRadioStyle, kExStyle, {88, 20, 30, 10}},
    {krbrowser::kPsCount, WC_STATICA, 0, "", WS_CHILD | SS_LEFT, kExStyle, {2, 34, 90, 10}},
    {krbrowser::kPsAreaLeft, WC_BUTTONA, 0, "<", kPushStyle, kExStyle, {94, 34, 12, 12}},
    {krbrowser::kPsPage, WC_COMBOBOXA, 0, "", kComboStyle | CBS_DROPDOWNLIST, kExStyle, {106, 34, 40, 100}},
    {krbrowser::kPsAreaRight, WC_BUTTONA, 0, ">", kPushStyle, kExStyle, {146, 34, 12, 12}},
    {krbrowser::kPsList, WC_LISTVIEWA, 0, "",
     WS_CHILD | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL, kBorderedExStyle,
     {2, 48, 156, 232}},
    {krbrowser::kPsLink, WC_BUTTONA, KRRES_S_PS_LINK, "", kPushStyle, kExStyle, {2, 284, 60, 14}},
};

// A caption in the program's code page, as the dialog manager hands a
// template's caption to a control of a dialog made by the ANSI calls.
std::string caption_of(const PanelControl& c) {
  if (!c.caption_id) return c.caption;
  const wchar_t* text = nullptr;
  const int len = LoadStringW(KRResGetLibrary(), c.caption_id, reinterpret_cast<LPWSTR>(&text), 0);
  if (len <= 0 || !text) return "";
  const int size = WideCharToMultiByte(CP_ACP, 0, text, len, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return "";
  std::string out(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_ACP, 0, text, len, out.data(), size, nullptr, nullptr);
  return out;
}

void make_panel_controls(HWND dialog) {
  const auto font = static_cast<WPARAM>(SendMessageA(dialog, WM_GETFONT, 0, 0));
  for (const PanelControl& c : kPanelControls)
    krbrowser::MakeTemplateControl(dialog, c.id, c.window_class, caption_of(c).c_str(), c.style,
                                   c.ex_style, c.units, font);
}

HWND ctl(HWND dialog, int id) { return GetDlgItem(dialog, id); }

std::string window_text(HWND window) {
  char text[kSearchTextSize] = {};
  if (window) GetWindowTextA(window, text, sizeof text);
  return text;
}

// A combo entry, empty when it is missing or does not fit 1024 bytes.
std::string combo_entry(HWND combo, int index) {
  const LRESULT len = SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  if (index < 0 || len < 0 || len >= kSearchTextSize) return "";
  char text[kSearchTextSize] = {};
  SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
  return text;
}

int combo_count(HWND combo) { return static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0)); }
int combo_selection(HWND combo) { return static_cast<int>(SendMessageA(combo, CB_GETCURSEL, 0, 0)); }

bool search_allowed(HWND dialog) {
  HWND text = ctl(dialog, krbrowser::kPsText);
  return !bxrIsStrNullSpace(window_text(text).c_str()) || combo_selection(text) >= 0;
}

// The radio buttons' mode: 1 for 1143, 2 for 1142, else 0.
int checked_mode(HWND dialog) {
  if (IsDlgButtonChecked(dialog, krbrowser::kPsMode1) == BST_CHECKED) return 1;
  if (IsDlgButtonChecked(dialog, krbrowser::kPsMode2) == BST_CHECKED) return 2;
  return 0;
}

void check_mode(HWND dialog, int mode) {
  CheckDlgButton(dialog, krbrowser::kPsMode0, mode != 1 && mode != 2 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(dialog, krbrowser::kPsMode1, mode == 1 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(dialog, krbrowser::kPsMode2, mode == 2 ? BST_CHECKED : BST_UNCHECKED);
}

// Puts a text at the top of the history (an equal entry moves up) and
// selects it.
void put_history(HWND dialog, const std::string& text) {
  HWND combo = ctl(dialog, krbrowser::kPsText);
  if (!combo || text.empty()) return;
  for (int i = combo_count(combo) - 1; i >= 0; --i)
    if (combo_entry(combo, i) == text) SendMessageA(combo, CB_DELETESTRING, static_cast<WPARAM>(i), 0);
  SendMessageA(combo, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  SendMessageA(combo, CB_SETCURSEL, 0, 0);
}

// The page chosen in the page combo, 1 when none or not positive.
int chosen_page(HWND dialog) {
  HWND combo = ctl(dialog, krbrowser::kPsPage);
  const int page = combo ? bxratoi(combo_entry(combo, combo_selection(combo)).c_str()) : 0;
  return page > 0 ? page : 1;
}

void sort_results(HWND dialog) {
  krbrowser::SortListByColumnText(ctl(dialog, krbrowser::kPsList), g_sort.column, g_sort.Direction());
}

const SearchResultItem* selected_item(HWND dialog) {
  HWND list = ctl(dialog, krbrowser::kPsList);
  const int index = bxrListView_GetSelectItem(list);
  return index < 0 ? nullptr
                   : reinterpret_cast<const SearchResultItem*>(bxrListView_GetItemlParam(list, index, 0));
}

// Selects the part of the selected row and puts the focus on the list.
bool select_row_part(HWND dialog) {
  char partsid[kSearchTextSize] = {};
  if (bxrGetSelSearchResultPartsID(dialog, partsid, sizeof partsid) <= 0) return false;
  bxrSelectPartsByIDString(partsid);
  SetFocus(ctl(dialog, krbrowser::kPsList));
  return true;
}

// Opens the selected row's URL attribute as a web page; the opener takes
// http and https addresses only.
void open_row_url(HWND dialog) {
  char url[kSearchTextSize] = {};
  if (bxrGetSelSearchResultURL(dialog, url, sizeof url) > 0 && !bxrIsStrNullSpace(url))
    bxrOpenHTTPURLEx(dialog, url, nullptr);
}

void on_click(HWND dialog) {
  if (g_just_selected)
    g_just_selected = false;
  else
    select_row_part(dialog);
}

// The popup menu of a right click on a row with a URL attribute.
void url_menu(HWND dialog) {
  const SearchResultItem* item = selected_item(dialog);
  if (!item || bxrIsStrNullSpace(item->url)) return;
  char text[kLinkTextSize] = {};
  GetDlgItemTextA(dialog, krbrowser::kPsLink, text, sizeof text);
  HMENU menu = CreatePopupMenu();
  if (!menu) return;
  AppendMenuA(menu, MF_STRING, kOpenUrlItem, text);
  POINT at;
  GetCursorPos(&at);
  const UINT chosen = static_cast<UINT>(
      TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, dialog, nullptr));
  DestroyMenu(menu);
  if (chosen == kOpenUrlItem) open_row_url(dialog);
}

// Reads the settings: the sort is taken at once, the rest returned.
krbrowser::PartsSearchSettings read_settings() {
  g_total = 0;
  krbrowser::PartsSearchSettings s = krbrowser::LoadPartsSearchSettings();
  if (s.has_sort_id) g_sort.column = krbrowser::ClampSortColumn(s.sort_id);
  if (s.has_sort_mode) g_sort.directions[g_sort.column] = s.sort_mode;
  return s;
}

void show_settings(HWND dialog, const krbrowser::PartsSearchSettings& s) {
  HWND text = ctl(dialog, krbrowser::kPsText);
  if (!s.text.empty()) SetWindowTextA(text, s.text.c_str());
  for (const std::string& entry : s.history)
    SendMessageA(text, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
  check_mode(dialog, s.mode);
}

// Saves the settings held for a dialog whose panel was never made as the
// panel would have saved them after showing them: nothing without a history.
void save_held_settings() {
  krbrowser::PartsSearchSettings s = g_held.settings;
  if (s.history.empty()) return;
  s.sort_id = g_sort.column;
  s.sort_mode = g_sort.Direction();
  krbrowser::SavePartsSearchSettings(s);
}

void new_search(HWND dialog) { bxrRunPartsSearch(dialog, 1, 0, g_sort.column, g_sort.directions); }

// The result list's columns and rows from a reply.
void fill_list(HWND list, const krbrowser::PartsSearchReply& reply) {
  RECT client;
  const bool sized = list && GetClientRect(list, &client);
  const int width = sized ? std::abs(client.right - client.left) : 0;
  for (size_t i = 0; i < reply.columns.size(); ++i) {
    const krbrowser::SearchColumn& c = reply.columns[i];
    bxrListView_InsertColumn(list, c.title.c_str(),
                             sized && c.divisor > 0 ? width / c.divisor : kDefaultColumnWidth,
                             static_cast<int>(i));
  }
  for (const krbrowser::SearchRow& row : reply.rows) {
    auto* item = static_cast<SearchResultItem*>(std::calloc(1, sizeof(SearchResultItem)));
    if (!item) break;
    item->number = row.number;
    bxr_strncpy(item->parts_id, row.parts_id.c_str(), sizeof item->parts_id);
    bxr_strncpy(item->url, row.url.c_str(), sizeof item->url);
    const int index = bxrListView_InsertItem(list, row.cells[0].c_str(), row.number, 0,
                                             reinterpret_cast<LPARAM>(item), 0, 0, 0);
    if (index < 0) {
      std::free(item);
      continue;
    }
    for (size_t cell = 1; cell < row.cells.size(); ++cell) {
      LVITEMA text = {};
      text.iSubItem = static_cast<int>(cell);
      text.pszText = const_cast<char*>(row.cells[cell].c_str());
      SendMessageA(list, LVM_SETITEMTEXTA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&text));
    }
  }
}

}  // namespace

namespace krbrowser {

void InitPartsSearch(HWND dialog) { g_held = {dialog, read_settings()}; }

bool MakePartsSearchPanel(HWND dialog) {
  if (!dialog || ctl(dialog, kPsList)) return false;
  make_panel_controls(dialog);
  bxrListView_SetOneLineSelectType(ctl(dialog, kPsList));
  ReportComboEnter(dialog, kPsText);
  if (g_held.dialog == dialog) {
    show_settings(dialog, g_held.settings);
    g_held = {};
  } else {
    bxrLoadPartsSearchSettings(dialog);
  }
  if (RemovePropA(dialog, krlayer::kSearchPanelResetProp)) bxrResetPartsCodeSearchPanel(dialog, 0);
  return true;
}

void EndPartsSearch(HWND dialog) {
  if (ctl(dialog, kPsText))
    bxrSavePartsSearchSettings(dialog);
  else if (g_held.dialog == dialog)
    save_held_settings();
  if (g_held.dialog == dialog) g_held = {};
  bxrResetPartsCodeSearchPanel(dialog, 0);
  RemovePropA(dialog, krlayer::kSearchPanelResetProp);
}

void OnPartsSearchEnter(HWND dialog) { new_search(dialog); }

bool OnPartsSearchCommand(HWND dialog, int id, int code) {
  switch (id) {
    case kPsButton:
      if (code == BN_CLICKED) new_search(dialog);
      return true;
    case kPsText:
      if (code == CBN_EDITCHANGE || code == CBN_SELCHANGE) UpdatePartsSearchButton(dialog);
      return true;
    case kPsPage:
      if (code == CBN_SELCHANGE) bxrRunPartsSearch(dialog, 1, g_total, g_sort.column, g_sort.directions);
      return true;
    case kPsLink:
      if (code == BN_CLICKED) open_row_url(dialog);
      return true;
    default:
      return false;
  }
}

void OnPartsSearchListNotify(HWND dialog, NMHDR* header) {
  switch (header->code) {
    case LVN_COLUMNCLICK:
      g_sort.Click(reinterpret_cast<const NMLISTVIEW*>(header)->iSubItem);
      sort_results(dialog);
      return;
    case LVN_ITEMCHANGED: {
      const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
      if ((change->uNewState & LVIS_SELECTED) && !(change->uOldState & LVIS_SELECTED) &&
          select_row_part(dialog))
        g_just_selected = true;
      return;
    }
    case NM_CLICK:
      on_click(dialog);
      return;
    case NM_RCLICK:
      on_click(dialog);
      url_menu(dialog);
      return;
    default:
      return;
  }
}

void UpdatePartsSearchButton(HWND dialog) {
  EnableWindow(ctl(dialog, kPsButton), search_allowed(dialog) ? TRUE : FALSE);
}

void ResetPartsSearchState() {
  g_sort = SearchSort();
  g_total = 0;
  g_just_selected = false;
  g_held = {};
}

}  // namespace krbrowser

extern "C" {

int bxrReadPartsSearchResultFile(HWND dialog, int sum, int page, const char* path) {
  if (!dialog || !path) return 0;
  bxrResetPartsCodeSearchPanel(dialog, sum);
  if (page < 0) page = 0;
  HWND list = ctl(dialog, krbrowser::kPsList);
  krbrowser::PartsSearchReply reply;
  {
    krbrowser::BusyCursor busy(list);
    if (!krbrowser::ReadPartsSearchReply(path, &reply)) return 0;
    fill_list(list, reply);
  }
  for (const std::string& message : reply.messages)
    KRBoxMessageByCaptionResID(dialog, message.c_str(), KRRES_S_PS_MESSAGE_CAPTION, MB_OK);
  const int total = krbrowser::SearchReplyTotal(reply);
  const int page_size = krbrowser::SearchReplyPageSize(reply);
  const int rows = static_cast<int>(reply.rows.size());
  g_total = total;
  char count[256] = {};
  if (bxrGetFuncSPWS()) {
    const krbrowser::SearchRowRange shown = krbrowser::SearchRowsShown(page, page_size, rows);
    KRResSprintfByID(count, sizeof count, KRRES_S_PS_COUNT_PAGE, total, shown.first, shown.last);
  } else {
    KRResSprintfByID(count, sizeof count, KRRES_S_PS_COUNT, total);
  }
  SetDlgItemTextA(dialog, krbrowser::kPsCount, count);
  bxrFillSearchPageCombo(dialog, total, page + 1, page_size);
  return 1;
}

int bxrFillSearchPageCombo(HWND dialog, int total, int page, int page_size) {
  HWND combo = ctl(dialog, krbrowser::kPsPage);
  if (!combo) return 0;
  if (combo_count(combo) > 0) return combo_count(combo);
  const int pages = krbrowser::SearchPageCount(total, page_size);
  for (int n = 1; n <= pages; ++n) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", n);
    SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  }
  // The page list is a drop-down list: its text is the chosen entry.
  SendMessageA(combo, CB_SETCURSEL, page >= 1 && page <= pages ? static_cast<WPARAM>(page - 1)
                                                               : static_cast<WPARAM>(-1), 0);
  return pages;
}

int bxrReadCatSearchResultFile(HWND combo, const char* path) {
  if (!combo || !path) return 0;
  std::vector<krbrowser::CatSearchEntry> entries;
  {
    krbrowser::BusyCursor busy(combo);
    if (!krbrowser::ReadCatSearchReply(path, &entries)) return 0;
    for (const auto& e : entries) {
      const LRESULT at = SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(e.title.c_str()));
      if (at >= 0) SendMessageA(combo, CB_SETITEMDATA, static_cast<WPARAM>(at), e.cat_id);
    }
  }
  return 1;
}

void bxrRunPartsSearch(HWND dialog, int take_typed, int sum, int sort_id, int* directions) {
  if (!dialog) return;
  if (!search_allowed(dialog)) {
    MessageBeep(MB_ICONWARNING);
    return;
  }
  sort_id = krbrowser::ClampSortColumn(sort_id);
  HWND text = ctl(dialog, krbrowser::kPsText);
  put_history(dialog, take_typed ? window_text(text) : combo_entry(text, combo_selection(text)));
  // A new search starts again from the first page.
  if (sum == 0) SendDlgItemMessageA(dialog, krbrowser::kPsPage, CB_RESETCONTENT, 0, 0);
  const int mode = bxrGetFuncSPWS() ? checked_mode(dialog) : 1;
  bxrSetWindowLockKeep(1);
  bxrOnLinePartsCodeSearch(dialog, window_text(text).c_str(), mode, chosen_page(dialog), sort_id,
                           directions ? directions[sort_id] : 1, sum, 1);
  krbrowser::SortListByColumnText(ctl(dialog, krbrowser::kPsList), sort_id,
                                  directions ? directions[sort_id] : 1);
}

int bxrEnablePartsSearchCtls(HWND dialog, int enable) {
  if (!dialog) return 0;
  for (int id : {krbrowser::kPsText, krbrowser::kPsButton, krbrowser::kPsList, krbrowser::kPsMode0,
                 krbrowser::kPsMode1, krbrowser::kPsMode2, krbrowser::kPsPage})
    EnableWindow(ctl(dialog, id), enable ? TRUE : FALSE);
  return 1;
}

int bxrLoadPartsSearchSettings(HWND dialog) {
  HWND text = dialog ? ctl(dialog, krbrowser::kPsText) : nullptr;
  if (!text || combo_count(text) > 0) return 0;
  show_settings(dialog, read_settings());
  return 1;
}

int bxrSavePartsSearchSettings(HWND dialog) {
  HWND text = dialog ? ctl(dialog, krbrowser::kPsText) : nullptr;
  const int count = text ? combo_count(text) : 0;
  if (count <= 0) return 0;
  krbrowser::PartsSearchSettings s;
  s.text = window_text(text);
  for (int i = 0; i < count && i < krbrowser::kSearchHistorySize; ++i) s.history.push_back(combo_entry(text, i));
  s.mode = checked_mode(dialog);
  s.sort_id = g_sort.column;
  s.sort_mode = g_sort.Direction();
  krbrowser::SavePartsSearchSettings(s);
  return 1;
}

int bxrGetSelSearchResultPartsID(HWND dialog, char* buf, int size) {
  if (buf && size > 0) buf[0] = '\0';
  if (!dialog) return 0;
  const SearchResultItem* item = selected_item(dialog);
  EnableWindow(ctl(dialog, krbrowser::kPsLink), item && !bxrIsStrNullSpace(item->url) ? TRUE : FALSE);
  if (!item || !buf || size <= 0) return 0;
  return bxr_strncpy(buf, item->parts_id, size);
}

int bxrGetSelSearchResultURL(HWND dialog, char* buf, int size) {
  if (buf && size > 0) buf[0] = '\0';
  const SearchResultItem* item = dialog ? selected_item(dialog) : nullptr;
  if (!item || !buf || size <= 0) return 0;
  return bxr_strncpy(buf, item->url, size);
}

void bxrFreeSearchResultItemData(LPARAM data) { std::free(reinterpret_cast<void*>(data)); }

}  // extern "C"
