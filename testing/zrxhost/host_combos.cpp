// The stand-in host's pickers: plain combo boxes whose items carry the
// colour number, line type record id or line weight as item data.
#include <windows.h>

#include <string>

#include "host_model.h"
#include "host_state.h"

namespace {

// The seven colour numbers offered by zcuiColorComboInit, listed in this order; each item's data
// is the number itself.
constexpr int kStandardColors[] = {1, 2, 3, 4, 5, 6, 7};
// Line weights in hundredths of a millimetre, listed in this order: 25 is shown as "0.25 mm" and
// 211 as "2.11 mm".
constexpr int kWeights[] = {0,  5,  9,  13, 15, 18, 20,  25,  30,  35,  40,  50,
                            53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};

HWND h(void* combo) { return static_cast<HWND>(combo); }

// Puts the data on the index that CB_ADDSTRING reports, so it lands on the right item even if the
// combo sorts. Returns -1, with no data set, when the add fails.
int add_item(void* combo, const std::wstring& text, LPARAM data) {
  const LRESULT i = SendMessageW(h(combo), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  if (i < 0) return -1;
  SendMessageW(h(combo), CB_SETITEMDATA, static_cast<WPARAM>(i), data);
  return static_cast<int>(i);
}

// Linear scan by item data: the first item whose data matches wins, and -1 means no match.
int find_data(void* combo, LPARAM data) {
  const LRESULT n = SendMessageW(h(combo), CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < n; ++i)
    if (SendMessageW(h(combo), CB_GETITEMDATA, static_cast<WPARAM>(i), 0) == data)
      return static_cast<int>(i);
  return -1;
}

// When no item carries the data, the current selection stays as it was and -1 is returned.
int select_data(void* combo, LPARAM data) {
  const int i = find_data(combo, data);
  if (i >= 0) SendMessageW(h(combo), CB_SETCURSEL, static_cast<WPARAM>(i), 0);
  return i;
}

// Gives `none` when nothing is selected, otherwise the selected item's data.
LRESULT selected_data(void* combo, LRESULT none) {
  const LRESULT i = SendMessageW(h(combo), CB_GETCURSEL, 0, 0);
  return i < 0 ? none : SendMessageW(h(combo), CB_GETITEMDATA, static_cast<WPARAM>(i), 0);
}

std::wstring color_text(int color) { return L"色 " + std::to_wstring(color); }

}  // namespace

extern "C" {

int zcuiColorComboInit(void* combo) {
  SendMessageW(h(combo), CB_RESETCONTENT, 0, 0);
  for (int c : kStandardColors) add_item(combo, color_text(c), c);
  return static_cast<int>(SendMessageW(h(combo), CB_GETCOUNT, 0, 0));
}

int zcuiColorComboFind(void* combo, int color) { return find_data(combo, color); }

// Only colour numbers 0 to 256 are added; any other number returns -1 and leaves the combo alone.
int zcuiColorComboAdd(void* combo, int color) {
  if (color < 0 || color > 256) return -1;
  return add_item(combo, color_text(color), color);
}

int zcuiColorComboSelect(void* combo, int color) { return select_data(combo, color); }
int zcuiColorComboSelected(void* combo) { return static_cast<int>(selected_data(combo, -1)); }

// Lists the linetype table's records in table order, skipping erased or missing ones, and uses
// each record id as its item data. A null database leaves the combo empty and returns 0.
int zcuiLinetypeComboInit(void* combo, ZcDbDatabase* db) {
  SendMessageW(h(combo), CB_RESETCONTENT, 0, 0);
  if (!db) return 0;
  ZcDbObject* table = zrxhost::Lookup(db->linetype_table);
  for (const auto& e : table->entries) {
    const ZcDbObject* rec = zrxhost::Lookup(e.second);
    if (!rec || rec->erased) continue;
    add_item(combo, reinterpret_cast<const wchar_t*>(rec->name.c_str()), static_cast<LPARAM>(e.second));
  }
  return static_cast<int>(SendMessageW(h(combo), CB_GETCOUNT, 0, 0));
}

int zcuiLinetypeComboSelect(void* combo, ZcDbObjectId linetype) {
  return select_data(combo, static_cast<LPARAM>(linetype));
}

// A combo with no selection gives 0, and so does a failed item-data read.
ZcDbObjectId zcuiLinetypeComboSelected(void* combo) {
  const LRESULT id = selected_data(combo, 0);
  return id == CB_ERR ? 0 : static_cast<ZcDbObjectId>(id);
}

// Each weight is split into whole millimetres and hundredths, so 5 shows as "0.05 mm" and 100 as
// "1.00 mm".
int zcuiLineWeightComboInit(void* combo) {
  SendMessageW(h(combo), CB_RESETCONTENT, 0, 0);
  for (int w : kWeights) {
    wchar_t text[32];
    swprintf(text, 32, L"%d.%02d mm", w / 100, w % 100);
    add_item(combo, text, w);
  }
  return static_cast<int>(SendMessageW(h(combo), CB_GETCOUNT, 0, 0));
}

int zcuiLineWeightComboSelect(void* combo, int weight) { return select_data(combo, weight); }
int zcuiLineWeightComboSelected(void* combo) { return static_cast<int>(selected_data(combo, -1)); }

}  // extern "C"
