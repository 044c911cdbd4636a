// The placement dialog: the collected parts, the sheet columns per field,
// the hand-over messages, the spreadsheet's events and the placing.
#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

#include "bxrlayer/resources.h"
#include "bxrlayer/view_settings.h"
#include "bxrlayer/window_utils.h"
#include "placement_rules.h"
#include "bxrlayer/shared.h"
#include "shared_parts_memory.h"
#include "sheet_cells.h"
#include "sheet_dialogs.h"
#include "sheetfill.h"
#include "sheetfill_ids.h"

namespace krpartslist {

namespace {

// The dialog's own state, alive from initialisation to destruction.
struct Placement {
  // columns holds the list-view columns in display order, each naming its model column. present is
  // filled by PlacementColumns and then passed to the model.
  std::vector<PlacementColumn> columns;
  bool present[kColumnCount] = {};
  std::unique_ptr<PartsList> list;
  std::unique_ptr<CXlsSetting> setting;
};
// The dialog's state exists only between Initialise and Destroy, so each handler checks for null.
Placement* g_placement = nullptr;
// While the view is rebuilt, deleting and inserting items sends LVN_ITEMCHANGED, which would
// otherwise clear or move the model's selection.
bool g_refreshing = false;  // the list view is being refilled from the model

// The edits and the settings key of each, in Enter order.
const struct {
  // MoveFocusOnEnter cycles through this order; EditsToSetting and SettingToEdits pair each edit
  // with its key.
  int control;
  const char* key;
} kEdits[] = {{SF_C_HINNMEI, "HINNMEI"},
              {SF_C_MODEL, "MAKERPARTSCODE"},
              {SF_C_MAKER, "MAKERNAME"},
              {SF_C_COUNT, "COUNT"},
              {SF_C_BIKOU, "BIKOU"}};

std::string LoadText(int id) {
  char buf[1024] = {};
  // The buffer is zeroed, so a missing resource gives an empty text.
  KRResLoadString(id, buf, sizeof buf);
  return buf;
}

std::string EditText(HWND dialog, int control) {
  char buf[1024] = {};
  GetDlgItemTextA(dialog, control, buf, sizeof buf);
  return buf;
}

void EditsToSetting(HWND dialog) {
  if (!g_placement) return;
  // The setting changes only in memory until Save is called.
  for (const auto& e : kEdits)
    g_placement->setting->SetColumnSpec(e.key, EditText(dialog, e.control).c_str());
}

void SettingToEdits(HWND dialog) {
  if (!g_placement) return;
  for (const auto& e : kEdits)
    SetDlgItemTextA(dialog, e.control, g_placement->setting->GetColumnSpec(e.key).c_str());
  LimitPlacementOutput(g_placement->setting.get());
}

// Shows the model's rows in the list view, the model's selection included.
void RefreshList(HWND dialog) {
  if (!g_placement) return;
  HWND list = GetDlgItem(dialog, SF_C_LIST);
  const PartsList& model = *g_placement->list;
  g_refreshing = true;
  // Redraw is turned off for the rebuild and turned back on, with a full repaint, at the end.
  SendMessageA(list, WM_SETREDRAW, FALSE, 0);
  ListView_DeleteAllItems(list);
  for (int row = 0; row < model.RowCount(); ++row) {
    LVITEMA item = {};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = row;
    // The first column becomes the item text and the others become subitems. lParam holds the
    // model's record, so the view must be emptied before the model is freed.
    item.pszText = const_cast<char*>(
        g_placement->columns.empty() ? "" : model.Cell(row, g_placement->columns[0].list_column));
    item.lParam = reinterpret_cast<LPARAM>(model.Record(row));
    const int index = static_cast<int>(SendMessageA(list, LVM_INSERTITEMA, 0,
                                                    reinterpret_cast<LPARAM>(&item)));
    // A failed insert gets no subitems.
    if (index < 0) continue;
    for (size_t c = 1; c < g_placement->columns.size(); ++c) {
      LVITEMA sub = {};
      sub.iSubItem = static_cast<int>(c);
      sub.pszText = const_cast<char*>(model.Cell(row, g_placement->columns[c].list_column));
      SendMessageA(list, LVM_SETITEMTEXTA, index, reinterpret_cast<LPARAM>(&sub));
    }
  }
  if (model.Selected() >= 0) {
    // The model's selection is put back into the view while g_refreshing is still set, so it does
    // not echo into the model.
    ListView_SetItemState(list, model.Selected(), LVIS_SELECTED | LVIS_FOCUSED,
                          LVIS_SELECTED | LVIS_FOCUSED);
    ListView_EnsureVisible(list, model.Selected(), FALSE);
  }
  SendMessageA(list, WM_SETREDRAW, TRUE, 0);
  g_refreshing = false;
  InvalidateRect(list, nullptr, TRUE);
  // Place is enabled only when there are rows to place.
  EnableWindow(GetDlgItem(dialog, SF_C_PLACE), model.RowCount() > 0);
}

void PrepareList(HWND dialog) {
  HWND list = GetDlgItem(dialog, SF_C_LIST);
  ListView_SetExtendedListViewStyle(
      list, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_INFOTIP);
  // PlacementColumns fills present, and the model is built from it afterwards, so this order is
  // needed.
  g_placement->columns = PlacementColumns(LoadText, g_placement->present);
  for (size_t c = 0; c < g_placement->columns.size(); ++c) {
    LVCOLUMNA column = {};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    column.pszText = const_cast<char*>(g_placement->columns[c].caption.c_str());
    column.cx = g_placement->columns[c].width;
    column.iSubItem = static_cast<int>(c);
    SendMessageA(list, LVM_INSERTCOLUMNA, c, reinterpret_cast<LPARAM>(&column));
  }
  g_placement->list = std::make_unique<PartsList>(g_placement->present);
}

void Initialise(HWND dialog) {
  SheetFillState& s = SheetFill();
  SetPropA(dialog, kSheetFillRunProp, dialog);
  g_placement = new Placement();
  PrepareList(dialog);
  // Each edit accepts at most four characters.
  for (const auto& e : kEdits) SendDlgItemMessageA(dialog, e.control, EM_LIMITTEXT, 4, 0);
  g_placement->setting = std::make_unique<CXlsSetting>();
  SetFocus(GetDlgItem(dialog, SF_C_HINNMEI));
  EnableWindow(GetDlgItem(dialog, SF_C_PLACE), FALSE);
  ShowPlacementStatus(dialog, nullptr);
  // The workbook name is set before Load, so the settings loaded are the ones for the active
  // workbook.
  g_placement->setting->SetWorkbookName(GetWorkbookName(s.wrapper).c_str());
  g_placement->setting->Load();
  SettingToEdits(dialog);
  // The window's position is restored from the "EXCELOUT" section; Destroy saves it back.
  BxrGetWindowRectFromSectionEx("EXCELOUT", dialog, GetWindow(dialog, GW_OWNER), 0);
}

void Destroy(HWND dialog) {
  BxrSetWindowRectToSection("EXCELOUT", dialog);
  RemovePropA(dialog, kSheetFillRunProp);
  // The list view's item data are the model's records: empty the view first.
  ListView_DeleteAllItems(GetDlgItem(dialog, SF_C_LIST));
  delete g_placement;
  g_placement = nullptr;
  // The global handle is cleared only when it still names this dialog. PostQuitMessage ends the
  // thread's message loop when the dialog goes.
  if (SheetFill().dialog == dialog) SheetFill().dialog = nullptr;
  PostQuitMessage(0);
}

void MoveFocusOnEnter(HWND dialog) {
  HWND focus = GetFocus();
  if (!focus) return;
  const int id = GetDlgCtrlID(focus);
  int next = SF_C_HINNMEI;
  // When the focus is on one of the edits, it moves to the next one, wrapping from the last back
  // to the first; from any other control it goes to the first edit.
  for (size_t i = 0; i < 5; ++i)
    if (kEdits[i].control == id) next = kEdits[(i + 1) % 5].control;
  SetFocus(GetDlgItem(dialog, next));
}

void AddFromCommData(HWND dialog) {
  // The part goes on the heap rather than the stack. Its option data becomes the remarks, and its
  // count is "1".
  auto part = std::make_unique<CommPart>();
  ReadCommPart(part.get());
  AddPlacementRowToDialog(dialog, part->maker_id, part->maker, part->hinnmei, part->model,
                          part->parts_id, part->option, part->link, "1", kPlaceAddCount);
}

void AddFromSharedMemory(HWND dialog) {
  KRCommPartsRowMap* map = RowMapNew();
  if (!map) return;
  // Each map row is added in replace-count mode, and each add refreshes the whole view; the map is
  // freed afterwards.
  ReadSharedPartsMemory(map);
  for (int i = 0; i < RowMapCount(map); ++i) {
    const int key = RowMapKeyAt(map, i);
    AddPlacementRowToDialog(dialog, ParseNumber(RowMapGetText(map, key, kKrMakerId)),
                            RowMapGetText(map, key, kMakerName), RowMapGetText(map, key, kHinnmei),
                            RowMapGetText(map, key, kMakerPartsCode),
                            RowMapGetText(map, key, kPartsId), RowMapGetText(map, key, kBikou),
                            RowMapGetText(map, key, kMakerInfoLink),
                            RowMapGetText(map, key, kCount), kPlaceReplaceCount);
  }
  RowMapDelete(map);
}

// Writes into the active sheet through the wrapper.
class WrapperSheet : public PlacementSheet {
 public:
  // The wrapper and sheet are borrowed, so the sheet must stay alive while the object is used.
  WrapperSheet(CExcelApp* wrapper, IDispatch* sheet) : wrapper_(wrapper), sheet_(sheet) {}
  void WriteCell(const std::string& address, const std::string& text) override {
    wrapper_->WriteCell(sheet_, address.c_str(), text.c_str());
  }
  std::string MergeAreaAddress(const std::string& address) override {
    return wrapper_->GetMergeAreaAddress(sheet_, address.c_str());
  }

 private:
  CExcelApp* wrapper_;
  IDispatch* sheet_;
};

void OnSelectionChange(HWND dialog, IDispatch* range) {
  CExcelApp* wrapper = SheetFill().wrapper;
  ShowPlacementStatus(dialog, range);
  std::string first, second;
  int row1 = 0, row2 = 0;
  SplitRangeAddress(wrapper->GetTextProperty(range, "Address"), &first, &second, &row1, &row2);
  // The dialog is activated so its focus can be read; the sheet's window is then brought back to
  // the foreground.
  SetActiveWindow(dialog);
  HWND focus = GetFocus();
  // Only controls that are direct children of the dialog count.
  const int id = focus && GetParent(focus) == dialog ? GetDlgCtrlID(focus) : 0;
  bool edit = false;
  for (const auto& e : kEdits) edit = edit || e.control == id;
  // A focused edit takes the column text only when the selected address carries no row number.
  if (edit && !first.empty() && row1 == 0 && row2 == 0) SetWindowTextA(focus, first.c_str());
  HWND sheet_window = wrapper->GetApplicationWindow(range);
  if (sheet_window) SetForegroundWindow(sheet_window);
}

void OnWorkbookChange(HWND dialog) {
  CExcelApp* wrapper = SheetFill().wrapper;
  if (IDispatch* cell = wrapper->GetObjectProperty(wrapper->application(), "ActiveCell")) {
    ShowPlacementStatus(dialog, cell);
    cell->Release();
  }
  if (!g_placement) return;
  // The edits are saved under the old workbook before the name changes and the new workbook's
  // settings are loaded; swapping these steps would mix the two workbooks.
  EditsToSetting(dialog);
  g_placement->setting->Save();
  g_placement->setting->SetWorkbookName(GetWorkbookName(wrapper).c_str());
  g_placement->setting->Load();
  SettingToEdits(dialog);
}

}  // namespace

int AddPlacementRowToDialog(HWND dialog, int maker_id, const char* maker_name,
                            const char* hinnmei, const char* model, const char* parts_id,
                            const char* bikou, const char* maker_link, const char* count,
                            int mode) {
  // -1 before Initialise or after Destroy.
  if (!g_placement) return -1;
  const int row = AddPlacementRow(g_placement->list.get(), maker_id, maker_name, hinnmei, model,
                                  parts_id, bikou, maker_link, count, mode);
  RefreshList(dialog);
  return row;
}

void ShowPlacementStatus(HWND dialog, IDispatch* object) {
  std::string book, sheet, address, first, second;
  if (!ReadSheetStatus(SheetFill().wrapper, object, &book, &sheet, &address)) return;
  int row1 = 0, row2 = 0;
  SplitRangeAddress(address, &first, &second, &row1, &row2);
  // An address without a row leaves the status unchanged.
  if (row1 <= 0) return;
  char text[1024];
  // The resource text is given the workbook name, the sheet name and the first row.
  KRResSprintfByID(text, sizeof text, 24622, book.c_str(), sheet.c_str(), row1);
  SetDlgItemTextA(dialog, SF_C_STATUS, text);
}

void PlaceListIntoSheet(HWND) {
  CExcelApp* wrapper = SheetFill().wrapper;
  if (!wrapper || !g_placement) return;
  IDispatch* cell = wrapper->GetObjectProperty(wrapper->application(), "ActiveCell");
  IDispatch* sheet = wrapper->GetObjectProperty(wrapper->application(), "ActiveSheet");
  // The active cell and sheet are both required, and placing starts at the active row.
  if (cell && sheet) {
    WrapperSheet target(wrapper, sheet);
    PlaceRows(*g_placement->list, *g_placement->setting, &target, wrapper->GetActiveRow());
  }
  // The sheet is released only after PlaceRows, since target borrows it.
  if (sheet) sheet->Release();
  if (cell) cell->Release();
}

int PlacementEvent(void* user, int event, IDispatch* object, int) {
  // Called from the event sink, which catches whatever is thrown here.
  HWND dialog = static_cast<HWND>(user);
  // Events arriving after the window is gone, or without a wrapper, are ignored; the result is
  // always 0.
  if (!SheetFill().wrapper || !IsWindow(dialog)) return 0;
  switch (event) {
    case kEventSheetSelectionChange:
      if (object) OnSelectionChange(dialog, object);
      break;
    case kEventSheetActivate:
      ShowPlacementStatus(dialog, nullptr);
      break;
    case kEventNewWorkbook:
    case kEventWorkbookActivate:
      OnWorkbookChange(dialog);
      break;
    case kEventWorkbookBeforeClose:
      // Closing the workbook closes the dialog, and through Destroy ends the program.
      DestroyWindow(dialog);
      break;
    default:
      break;
  }
  return 0;
}

namespace {

INT_PTR HandleDialogMessage(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam) {
  SheetFillState& s = SheetFill();
  // The registered message is checked first, and 0 means it was never registered. wparam 1 reads
  // the shared record and 3 the shared memory; any other value is still consumed.
  if (msg == s.message && s.message != 0) {
    if (wparam == 1)
      AddFromCommData(dialog);
    else if (wparam == 3)
      AddFromSharedMemory(dialog);
    return TRUE;
  }
  switch (msg) {
    case WM_INITDIALOG:
      Initialise(dialog);
      // FALSE keeps the dialog manager from moving the focus away from the edit Initialise chose.
      return FALSE;  // the focus is set
    case WM_COMMAND:
      switch (LOWORD(wparam)) {
        case IDOK:
          // Enter moves between the edits instead of closing the dialog.
          MoveFocusOnEnter(dialog);
          return TRUE;
        case SF_C_PLACE:
          // The edits go into the setting and are saved before placing, so placement uses the
          // columns as typed.
          EditsToSetting(dialog);
          if (g_placement) g_placement->setting->Save();
          PlaceListIntoSheet(dialog);
          DestroyWindow(dialog);
          return TRUE;
        case IDCANCEL:
          DestroyWindow(dialog);
          return TRUE;
      }
      break;
    case WM_CLOSE:
      DestroyWindow(dialog);
      return TRUE;
    case WM_DESTROY:
      Destroy(dialog);
      return TRUE;
    case WM_DRAWITEM:
      if (wparam == SF_C_LIST) {
        DrawListViewItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lparam));
        return TRUE;
      }
      break;
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lparam);
      if (header->idFrom != SF_C_LIST || !g_placement) break;
      if (header->code == LVN_GETINFOTIPA) {
        KRListViewSetToolTip(header->hwndFrom, reinterpret_cast<NMLVGETINFOTIPA*>(lparam));
        return TRUE;
      }
      // Selection changes in the view are mirrored into the model. A deselect clears the model
      // only when it names that row, so moving the selection ends on the new row whichever notice
      // comes first.
      if (header->code == LVN_ITEMCHANGED && !g_refreshing) {
        auto* change = reinterpret_cast<NMLISTVIEW*>(lparam);
        if (change->uChanged & LVIF_STATE) {
          if (change->uNewState & LVIS_SELECTED)
            g_placement->list->Select(change->iItem);
          else if ((change->uOldState & LVIS_SELECTED) &&
                   g_placement->list->Selected() == change->iItem)
            g_placement->list->Select(-1);
        }
      }
      break;
    }
  }
  return FALSE;
}

}  // namespace

INT_PTR CALLBACK PlacementDlgProc(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam) {
  // Nothing thrown may pass through the window manager's frames.
  try {
    // A thrown exception becomes FALSE, the answer for a message that was not handled.
    return HandleDialogMessage(dialog, msg, wparam, lparam);
  } catch (...) {
    return FALSE;
  }
}

}  // namespace krpartslist
