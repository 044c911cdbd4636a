// The placement program's entry: single instance, the hand-over to the
// caller, connecting to the spreadsheet and the message loop.
#include <windows.h>
#include <commctrl.h>

#include <cstdlib>
#include <cstring>
#include <new>

#include "bxrlayer/dll_search.h"
#include "bxrlayer/resources.h"
#include "program_args.h"
#include "sheet_dialogs.h"
#include "sheetfill.h"
#include "sheetfill_ids.h"
#include "bxrlayer/shared.h"

namespace krpartslist {

namespace {

// A minimised or hidden window is shown normally, then made the foreground.
void BringForward(HWND window) {
  // Null or destroyed handles are ignored, so callers may pass the caller handle even when the
  // command line gave none.
  if (!window || !IsWindow(window)) return;
  if (IsIconic(window) || !IsWindowVisible(window)) ShowWindow(window, SW_SHOWNORMAL);
  SetForegroundWindow(window);
}

HWND ParseCaller(const char* command_line) {
  // The caller's window handle arrives as a number in the command line; the integer is widened to
  // pointer size before it becomes a handle.
  return reinterpret_cast<HWND>(static_cast<uintptr_t>(ParsePlacementCaller(command_line)));
}

// Deleting null does nothing, so every exit path may call this; clearing the field keeps a second
// call from deleting the same wrapper twice.
void ReleaseWrapper() {
  delete SheetFill().wrapper;
  SheetFill().wrapper = nullptr;
}

}  // namespace

// A function-local static gives one shared state, built on the first call, so the entry code and
// the dialog code reach the same instance, wrapper and dialog handle.
SheetFillState& SheetFill() {
  static SheetFillState state;
  return state;
}

int PlacementProgramMain(HINSTANCE instance, const char* command_line, int show) {
  SheetFillState& s = SheetFill();
  s.instance = instance;
  s.caller = ParseCaller(command_line);
  s.message = RegisterWindowMessageA(KESTREL_MESSAGE_TABLE);

  // A running instance takes over.
  char title[1024] = {};
  // The dialog's title doubles as the key for finding a running instance; if the string cannot be
  // loaded the title stays empty and no search is made.
  LoadStringA(instance, SF_S_TITLE, title, sizeof title);
  HWND running = title[0] ? FindWindowA(nullptr, title) : nullptr;
  // A window with that title is taken over only when its kSheetFillRunProp property holds its own
  // handle, so a foreign window with the same title is left alone.
  if (running && IsWindow(running) &&
      reinterpret_cast<HWND>(GetPropA(running, kSheetFillRunProp)) == running) {
    if (IsWindowVisible(running)) {
      ShowWindowAsync(running, SW_SHOWNORMAL);
      SetForegroundWindow(running);
    } else {
      // A hidden dialog is not shown itself; its owner window, if it has one, is brought forward
      // instead.
      HWND owner = GetWindow(running, GW_OWNER);
      BringForward(owner ? owner : running);
    }
    // The caller gets the same notice, with wParam 4 and the dialog handle, that a fresh instance
    // posts once its dialog exists.
    if (s.caller) PostMessageA(s.caller, s.message, 4, reinterpret_cast<LPARAM>(running));
    return 0;
  }

  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&controls);
  // With std::nothrow a failed allocation yields null and the program ends quietly.
  s.wrapper = new (std::nothrow) CExcelApp(kConnectAttach | kConnectStart);
  if (!s.wrapper) return 0;
  if (!CheckWrapper(nullptr, s.wrapper)) {
    ReleaseWrapper();
    BringForward(s.caller);
    return 0;
  }
  // With no active cell window a workbook is added and the query repeated; the returned workbook
  // reference is not kept, so it is released at once.
  HWND sheet_window = s.wrapper->GetActiveCellWindow();
  if (!sheet_window) {
    IDispatch* book = s.wrapper->AddWorkbook("", "");
    if (book) book->Release();
    sheet_window = s.wrapper->GetActiveCellWindow();
  }
  if (!sheet_window) {
    ShowResourceMessage(nullptr, 24621);
    ReleaseWrapper();
    BringForward(s.caller);
    return 0;
  }
  s.wrapper->SetVisible(1);
  BringForward(sheet_window);

  // The dialog is modeless and owned by the sheet window.
  s.dialog = CreateDialogParamA(instance, MAKEINTRESOURCEA(SF_D_PLACEMENT), sheet_window,
                                PlacementDlgProc, 0);
  // Either a missing dialog or a failed event hookup ends the program, with the dialog destroyed
  // if it was made.
  if (!s.dialog || !s.wrapper->AdviseEvents(PlacementEvent, s.dialog)) {
    ShowResourceMessage(s.dialog, 24624);
    if (s.dialog) DestroyWindow(s.dialog);
    ReleaseWrapper();
    BringForward(s.caller);
    return 0;
  }
  if (s.caller) PostMessageA(s.caller, s.message, 4, reinterpret_cast<LPARAM>(s.dialog));
  ShowWindow(s.dialog, show);
  UpdateWindow(s.dialog);
  // Only the z-order changes: NOMOVE and NOSIZE keep position and size.
  SetWindowPos(s.dialog, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);

  MSG msg;
  int code = 0;
  // GetMessage returns 0 on WM_QUIT and -1 on error; both end the loop, and IsDialogMessage gives
  // the modeless dialog its keyboard navigation.
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (s.dialog && IsDialogMessageA(s.dialog, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  // After WM_QUIT, wParam holds the exit code given to PostQuitMessage.
  code = static_cast<int>(msg.wParam);
  ReleaseWrapper();
  return code;
}

}  // namespace krpartslist

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR command_line, int show) {
  KrNarrowLibrarySearch();
  return krpartslist::PlacementProgramMain(instance, command_line, show);
}
