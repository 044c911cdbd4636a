// Shared steps of the parts list's spreadsheet dialogs.
#include "sheet_dialog_common.h"

#include <cstring>

#include "krres_ids.h"
#include "bxrlayer/view_settings.h"
#include "sheet_cells.h"
#include "sheet_dialogs.h"

namespace krpartslist {

// Deletes the wrapper at once, or, while HandleSheetEvent is running (in_event above 0), parks it
// in released_later so the object delivering the current event stays alive until the outermost
// event call returns. A wrapper parked earlier is deleted first, so at most one waits.
void SheetDialogState::ReleaseWrapper() {
  if (!wrapper) return;
  if (in_event) {
    delete released_later;
    released_later = wrapper;
  } else {
    delete wrapper;
  }
  wrapper = nullptr;
}

// The text is read into a 1024-byte buffer, so longer control text comes back cut to 1023 bytes. A
// control without text gives an empty string.
std::string DialogText(HWND dialog, int control) {
  char text[1024] = {};
  GetDlgItemTextA(dialog, control, text, sizeof text);
  return text;
}

namespace {

void ShowNotTopmost(HWND window) {
  SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE);
}

// The common exit of OpenSheetDialog when it stops: it drops the wrapper, shows the caller again
// and yields 0, the "not shown" result.
int GiveUp(HWND caller, SheetDialogState* state) {
  state->ReleaseWrapper();
  if (caller) ShowWindow(caller, SW_SHOW);
  return 0;
}

// True only for a listed control that has a settings key, so the row ranges edit (key null) never
// counts as a column edit.
bool IsColumnEdit(const SheetDialogKind& kind, int id) {
  for (int i = 0; i < kind.edit_count; ++i)
    if (kind.edits[i].control == id && kind.edits[i].key) return true;
  return false;
}

}  // namespace

int OpenSheetDialog(HWND caller, SheetDialogState* state, const SheetDialogKind& kind,
                    DLGPROC proc, ExcelEventCallback events,
                    const std::function<bool(CExcelApp*)>& find_workbook) {
  // Opening again while the dialog exists only brings it forward and reports 0, so one state never
  // drives two windows.
  if (state->dialog && IsWindow(state->dialog)) {
    ShowNotTopmost(state->dialog);
    return 0;
  }
  // A wrapper still held from an earlier open is dropped before the new one replaces it.
  state->ReleaseWrapper();
  state->caller = caller;
  state->wrapper = new CExcelApp(kConnectStart | kConnectAttach);
  if (!CheckWrapper(caller, state->wrapper)) return GiveUp(caller, state);
  if (!find_workbook(state->wrapper)) return GiveUp(caller, state);
  // Checked after find_workbook, so a workbook that it has just opened counts; no active cell
  // means there is no sheet to work on.
  HWND sheet_window = state->wrapper->GetActiveCellWindow();
  if (!sheet_window) {
    ShowResourceMessage(nullptr, KRRES_S_SH_NOT_RUNNING);
    return GiveUp(caller, state);
  }
  state->wrapper->SetVisible(1);
  ShowWindow(sheet_window, SW_SHOW);
  // The dialog is owned by the spreadsheet's window, not by caller, so it stays over the sheet the
  // user selects in.
  HWND dialog = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kind.template_id),
                                   sheet_window, proc, 0);
  if (!dialog) return GiveUp(caller, state);
  // The dialog handle is the events' user data, which the event callbacks cast back to an HWND.
  // The wrapper is released before DestroyWindow, so the WM_DESTROY path then finds nothing left
  // to release.
  if (!state->wrapper->AdviseEvents(events, dialog)) {
    ShowResourceMessage(dialog, KRRES_S_SH_NO_EVENTS);
    state->ReleaseWrapper();
    DestroyWindow(dialog);
    if (caller) ShowWindow(caller, SW_SHOW);
    return 0;
  }
  ShowWindow(dialog, SW_SHOW);
  ShowNotTopmost(dialog);
  return 1;
}

// Keyed edits become column references, and the keyless edit becomes the row ranges text, which
// SetRowRanges parses again. A null setting changes nothing.
void EditsToSetting(HWND dialog, const SheetDialogKind& kind, CXlsSetting* setting) {
  if (!setting) return;
  for (int i = 0; i < kind.edit_count; ++i) {
    const std::string text = DialogText(dialog, kind.edits[i].control);
    if (kind.edits[i].key)
      setting->SetColumnSpec(kind.edits[i].key, text.c_str());
    else
      setting->SetRowRanges(text.c_str());
  }
}

void SettingToEdits(HWND dialog, const SheetDialogKind& kind, const CXlsSetting& setting) {
  for (int i = 0; i < kind.edit_count; ++i) {
    const std::string text = kind.edits[i].key ? setting.GetColumnSpec(kind.edits[i].key)
                                               : setting.GetRowRanges();
    SetDlgItemTextA(dialog, kind.edits[i].control, text.c_str());
  }
}

// Must run from WM_INITDIALOG after OpenSheetDialog has set state->wrapper. Only column edits get
// the limit; the row ranges edit keeps its default. The workbook name is set before Load so that
// the workbook's own section is preferred.
void InitSheetDialog(HWND dialog, SheetDialogState* state, const SheetDialogKind& kind) {
  state->dialog = dialog;
  for (int i = 0; i < kind.edit_count; ++i)
    if (kind.edits[i].key)
      SendDlgItemMessageA(dialog, kind.edits[i].control, EM_LIMITTEXT, kind.edit_limit, 0);
  state->setting = std::make_unique<CXlsSetting>();
  SetFocus(GetDlgItem(dialog, 1244));
  ShowSheetStatus(dialog, state->wrapper, nullptr, kind.status_id, kSheetStatusControl);
  state->setting->SetWorkbookName(GetWorkbookName(state->wrapper).c_str());
  state->setting->Load();
  SettingToEdits(dialog, kind, *state->setting);
  BxrGetWindowRectFromSectionEx(kind.rect_section, dialog, GetWindow(dialog, GW_OWNER), 0);
}

// Runs from WM_DESTROY. The handle is cleared only when it is this dialog's, so a handle stored
// for another dialog in the same state is kept.
void EndSheetDialog(HWND dialog, SheetDialogState* state, const SheetDialogKind& kind) {
  BxrSetWindowRectToSection(kind.rect_section, dialog);
  state->setting.reset();
  state->ReleaseWrapper();
  if (state->dialog == dialog) state->dialog = nullptr;
}

// Example with the input ring: the focus on 1248 matches index 3, so 1247 gets the focus. A focus
// outside the ring, or outside the dialog (id 0), goes to ring[0]. If an id appears twice, the
// last match wins.
void MoveFocusAlong(HWND dialog, const int* ring, const int* next, int count) {
  HWND focus = GetFocus();
  const int id = focus && GetParent(focus) == dialog ? GetDlgCtrlID(focus) : 0;
  int target = ring[0];
  for (int i = 0; i < count; ++i)
    if (ring[i] == id) target = next[i];
  HWND control = GetDlgItem(dialog, target);
  SetFocus(control);
}

namespace {

int HandleEvent(HWND dialog, SheetDialogState* state, const SheetDialogKind& kind, int event,
                IDispatch* object, const std::function<void(const std::string&)>& workbook_changed) {
  CExcelApp* wrapper = state->wrapper;
  if (!wrapper || !IsWindow(dialog)) return 0;
  switch (event) {
    // The status is refreshed before the address is read. A selection with both rows 0, which the
    // condition below takes for whole columns, writes its first column name into the focused
    // column edit.
    case kEventSheetSelectionChange: {
      if (!object) return 0;
      ShowSheetStatus(dialog, wrapper, object, kind.status_id, kSheetStatusControl);
      std::string first, second;
      int row1 = 0, row2 = 0;
      const std::string address = wrapper->GetTextProperty(object, "Address");
      if (!address.empty()) SplitRangeAddress(address, &first, &second, &row1, &row2);
      // The dialog is activated so its focused control can be read, then the foreground goes back
      // to the spreadsheet's window so the user keeps selecting there.
      SetActiveWindow(dialog);
      HWND focus = GetFocus();
      const int id = focus && GetParent(focus) == dialog ? GetDlgCtrlID(focus) : 0;
      // Whole columns selected while a column edit has the focus name that column.
      if (IsColumnEdit(kind, id) && !first.empty() && row1 == 0 && row2 == 0)
        SetWindowTextA(focus, first.c_str());
      if (HWND sheet_window = wrapper->GetApplicationWindow(object))
        SetForegroundWindow(sheet_window);
      return 1;
    }
    case kEventSheetActivate:
      ShowSheetStatus(dialog, wrapper, nullptr, kind.status_id, kSheetStatusControl);
      return 1;
    case kEventNewWorkbook:
    case kEventWorkbookActivate: {
      IDispatch* cell = wrapper->GetObjectProperty(wrapper->application(), "ActiveCell");
      // With no active cell the event reports 0 and the settings stay as they are.
      if (!cell) return 0;
      ShowSheetStatus(dialog, wrapper, cell, kind.status_id, kSheetStatusControl);
      cell->Release();
      if (!state->setting) return 1;
      // The old workbook's edits are saved before the name changes and the new workbook's section
      // is loaded. In the other order the edits would be stored under the new workbook.
      EditsToSetting(dialog, kind, state->setting.get());
      state->setting->Save();
      const std::string name = GetWorkbookName(wrapper);
      state->setting->SetWorkbookName(name.c_str());
      if (workbook_changed) workbook_changed(name);
      state->setting->Load();
      SettingToEdits(dialog, kind, *state->setting);
      return 1;
    }
    // Closing a workbook closes the dialog. Its WM_DESTROY handler releases the wrapper, which is
    // parked because in_event is still set.
    case kEventWorkbookBeforeClose:
      DestroyWindow(dialog);
      return 1;
    default:
      return 0;
  }
}

}  // namespace

// The counter nests, so a release during any nested event is deferred. The parked wrapper is
// deleted only when the outermost call returns, after HandleEvent has finished using it.
int HandleSheetEvent(HWND dialog, SheetDialogState* state, const SheetDialogKind& kind, int event,
                     IDispatch* object,
                     const std::function<void(const std::string&)>& workbook_changed) {
  ++state->in_event;
  const int result = HandleEvent(dialog, state, kind, event, object, workbook_changed);
  if (--state->in_event == 0 && state->released_later) {
    delete state->released_later;
    state->released_later = nullptr;
  }
  return result;
}

}  // namespace krpartslist
