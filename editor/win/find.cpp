// The modeless Find dialog over the grid body, shared by the editor windows
// of the process.
#include <cstring>

#include "bxrgrid/bxrgrid.h"
#include "editor_win.h"
#include "helpers.h"
#include "krres_ids.h"
#include "bxrlayer/resources.h"

namespace {

// Shared by every editor window of the process. `text` is the buffer the common Find dialog writes
// into through `record.lpstrFindWhat`, so it lives here rather than on a stack. `running` tells
// FindNextInGrid to continue after the current cell instead of starting from the top.
struct FindState {
  HWND dialog = nullptr;
  bool running = false;
  bool used = false;  // the record has been set up since the last reset
  char text[1024] = {};
  FINDREPLACEA record = {};
};
FindState g_find;

void activate_dialog() {
  if (g_find.dialog && IsWindow(g_find.dialog)) SetActiveWindow(g_find.dialog);
}

}  // namespace

namespace kredit {

HWND FindDialogWindow() { return g_find.dialog; }

void OpenFindDialog(HWND owner) {
  if (g_find.dialog && IsWindow(g_find.dialog)) {
    ShowWindow(g_find.dialog, SW_SHOW);
    SetActiveWindow(g_find.dialog);
    return;
  }
  // The memset below wipes the record, so earlier flags are saved first. A first open starts from
  // FR_HIDEUPDOWN only.
  const DWORD flags = g_find.used ? g_find.record.Flags : FR_HIDEUPDOWN;
  std::memset(&g_find.record, 0, sizeof g_find.record);
  g_find.record.lStructSize = sizeof g_find.record;
  g_find.record.hwndOwner = owner;
  g_find.record.lpstrFindWhat = g_find.text;
  g_find.record.wFindWhatLen = sizeof g_find.text;
  // Only the options the dialog offers carry over from earlier searches.
  g_find.record.Flags = (flags & (FR_WHOLEWORD | FR_MATCHCASE)) | FR_HIDEUPDOWN;
  g_find.used = true;
  g_find.dialog = FindTextA(&g_find.record);
}

void FindNextInGrid(HWND owner, HWND grid) {
  const int lines = bxrGetCellColCount(grid), positions = bxrGetCellRowCount(grid);
  if (lines <= 0 || positions <= 0) return;
  if (!g_find.text[0]) {
    OpenFindDialog(owner);
    return;
  }
  const bool whole = (g_find.record.Flags & FR_WHOLEWORD) != 0;
  const bool match_case = (g_find.record.Flags & FR_MATCHCASE) != 0;
  int line = 0, pos = -1;
  if (g_find.running) {
    line = bxrGetCurrentCellColIndex(grid);
    pos = bxrGetCurrentCellRowIndex(grid);
  }
  g_find.running = true;
  char cell[1024];
  // Walks the cells of a line, then wraps to cell 0 of the next line. Passing the last line ends
  // the loop: the not-found box is shown and `running` is cleared, so the next search restarts at
  // the top.
  for (;;) {
    if (++pos >= positions) {
      pos = 0;
      ++line;
    }
    if (line >= lines || line < 0) break;
    cell[0] = 0;
    bxrGetCellCellText(grid, line, pos, cell);
    if (CellMatches(cell, g_find.text, whole, match_case)) {
      bxrSetCurrentCellIndex(grid, line, pos);
      bxrShowCurrentCell(grid);
      activate_dialog();
      return;
    }
  }
  KRResBoxMessageByID(grid, KRRES_S_ED_NOT_FOUND, KRRES_S_ED_FIND_CAPTION, MB_ICONINFORMATION);
  activate_dialog();
  g_find.running = false;
}

bool AnswerFindMessage(UINT msg, HWND grid, LPARAM lparam) {
  // Registered once per process. A zero result means registration failed, and then no message is
  // matched.
  static const UINT find_message = RegisterWindowMessageA(FINDMSGSTRINGA);
  if (msg != find_message || !find_message) return false;
  OnFindMessage(grid, reinterpret_cast<const FINDREPLACEA*>(lparam));
  return true;
}

void OnFindMessage(HWND grid, const FINDREPLACEA* record) {
  if (!record) return;
  // The dialog sends FR_DIALOGTERM as it closes. The handle is dropped so the next OpenFindDialog
  // creates a new dialog.
  if (record->Flags & FR_DIALOGTERM) {
    g_find.dialog = nullptr;
    return;
  }
  if (record->Flags & FR_FINDNEXT) FindNextInGrid(record->hwndOwner, grid);
}

void CloseFindDialog() {
  if (g_find.dialog && IsWindow(g_find.dialog)) DestroyWindow(g_find.dialog);
  // Resets `used` as well, so the next open starts again from FR_HIDEUPDOWN alone.
  g_find = FindState();
}

}  // namespace kredit
