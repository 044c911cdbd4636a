// Copy marks, the popup menu, paste enabling, menu texts, tool tips and
// copying the grid to the clipboard.
#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "bxrgrid/bxrgrid.h"
#include "bxrbase/strings.h"
#include "editor_win.h"
#include "helpers.h"
#include "krres_ids.h"
#include "bxrlayer/resources.h"
#include "bxrlayer/window_utils.h"
#include "bxrlayer/shared.h"

namespace kredit {

// Helpers for the editor windows' menus, toolbar, tool tips, clipboard and message loop. Tool tip
// text is a command's menu text behind an optional resource prefix chosen by ToolTipPrefixID, and
// AnswerToolTip hands it back in ANSI or wide form from caller-owned buffers. RunEditorWindow
// registers the class, creates the window and attaches its EditorState. It then makes the window
// current, runs RunEditorLoop, and afterwards restores and frees everything, calling finish on
// each exit once prepare has run. GuardedWindowCall turns an exception from a window procedure
// into an error box.
void ResetCopySource(HWND grid, CopySource* source) {
  if (source) *source = CopySource();
  if (grid) {
    bxrSetCurrentCopyCellIndex(grid, 2, -1);
    bxrSetCurrentCopyCellIndex(grid, 1, -1);
  }
}

void ShowEditPopupMenu(HWND window) {
  HMENU bar = window ? GetMenu(window) : nullptr;
  // The popup is the second submenu of the window's menu bar, shown at the cursor; without a menu
  // bar or that submenu nothing is shown.
  HMENU popup = bar ? GetSubMenu(bar, 1) : nullptr;
  if (!popup) return;
  POINT at;
  GetCursorPos(&at);
  TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, window, nullptr);
}

// Enables or grays both paste commands in the menu and on the toolbar together, skipping whichever
// one the window lacks. Returns 1 for enable and 0 otherwise.
int EnablePasteCommands(HWND window, bool enable) {
  if (HMENU menu = window ? GetMenu(window) : nullptr) {
    const UINT state = MF_BYCOMMAND | (enable ? MF_ENABLED : MF_GRAYED);
    EnableMenuItem(menu, KRRES_CMD_ED_PASTE, state);
    EnableMenuItem(menu, KRRES_CMD_ED_INSERT_PASTE, state);
  }
  if (HWND toolbar = window ? GetDlgItem(window, KRRES_C_ED_TOOLBAR) : nullptr) {
    SendMessageA(toolbar, TB_ENABLEBUTTON, KRRES_CMD_ED_PASTE, MAKELPARAM(enable ? TRUE : FALSE, 0));
    SendMessageA(toolbar, TB_ENABLEBUTTON, KRRES_CMD_ED_INSERT_PASTE,
                 MAKELPARAM(enable ? TRUE : FALSE, 0));
  }
  return enable ? 1 : 0;
}

HWND CreateEditorToolbar(HWND window, DWORD style, int images, TBBUTTON* buttons, int count) {
  HWND tb = CreateWindowExA(0, TOOLBARCLASSNAMEA, "", WS_CHILD | WS_VISIBLE | TBSTYLE_TOOLTIPS | style, 0, 0,
                            0, 0, window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(KRRES_C_ED_TOOLBAR)),
                            EditorModule(), nullptr);
  if (!tb) return nullptr;
  // TB_BUTTONSTRUCTSIZE must be sent before any buttons are added. The images come from
  // KRRES_B_EDITOR_TOOLBAR in KRResGetLibrary's module, while the window belongs to EditorModule.
  SendMessageA(tb, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  TBADDBITMAP bitmap = {KRResGetLibrary(), KRRES_B_EDITOR_TOOLBAR};
  SendMessageA(tb, TB_ADDBITMAP, static_cast<WPARAM>(images), reinterpret_cast<LPARAM>(&bitmap));
  SendMessageA(tb, TB_ADDBUTTONSA, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(buttons));
  SendMessageA(tb, TB_AUTOSIZE, 0, 0);
  return tb;
}

int GetMenuItemTextByID(HMENU menu, int command, char* buf, int size) {
  if (!buf || size <= 0) return 0;
  // buf is cleared before the null-menu check, so a failed lookup still leaves an empty string.
  // The result is the copied length, or 0.
  std::memset(buf, 0, static_cast<size_t>(size));
  if (!menu) return 0;
  const int n = GetMenuStringA(menu, static_cast<UINT>(command), buf, size, MF_BYCOMMAND);
  return n > 0 ? n : 0;
}

int GetMenuItemTextByID(HWND window, int command, char* buf, int size) {
  return GetMenuItemTextByID(window ? GetMenu(window) : nullptr, command, buf, size);
}

int SetCellTextFromResource(HWND grid, int line, int cell, int string_id) {
  char text[1024] = {};
  KRResLoadString(string_id, text, sizeof text);
  return bxrSetCellText(grid, line, cell, text);
}

int GetToolTipText(HWND window, HWND grid, int command, char* buf, int size, int force) {
  if (!buf || size <= 0) return 0;
  std::memset(buf, 0, static_cast<size_t>(size));
  char menu_text[1024];
  // A command with no menu text gets no tool tip and returns 0.
  if (!GetMenuItemTextByID(window, command, menu_text, sizeof menu_text)) return 0;
  // The prefix string depends on the command, the current cell block type and force, and it is
  // placed before the menu text.
  const int prefix = ToolTipPrefixID(command, bxrGetCurrentCellBlockType(grid), force != 0);
  char head[100] = {};
  if (prefix) KRResLoadString(prefix, head, sizeof head);
  bxr_strncpy(buf, (std::string(head) + menu_text).c_str(), size);
  return 1;
}

int CopyTextToClipboard(HWND window, const char* text) {
  return bxrSetClipboardData(window, text);
}

int CopyGridToClipboard(HWND grid) {
  if (!grid) return 0;
  std::string text;
  char cell[1024];
  // Lines run up to the grid's column count and positions up to its row count, both starting at 1
  // to skip the numbering. Every cell, the last one included, is followed by a tab, and each line
  // ends with CRLF.
  for (int line = 1; line < bxrGetColCount(grid); ++line) {
    for (int pos = 1; pos < bxrGetRowCount(grid); ++pos) {
      cell[0] = 0;
      bxrGetCellText(grid, line, pos, cell);
      text += cell;
      text += '\t';
    }
    text += "\r\n";
  }
  // The grid's parent owns the clipboard when there is one, otherwise the grid itself.
  return CopyTextToClipboard(GetParent(grid) ? GetParent(grid) : grid, text.c_str());
}

void RunEditorLoop(HWND window) {
  HACCEL accel = LoadAcceleratorsA(KRResGetLibrary(), MAKEINTRESOURCEA(KRRES_A_DATA_EDIT));
  MSG m;
  // GetMessageA answers 0 for WM_QUIT and -1 on error, and both end the loop.
  while (GetMessageA(&m, nullptr, 0, 0) > 0) {
    HWND find = FindDialogWindow();
    // The open Find dialog takes its keyboard messages before the accelerators see them.
    if (find && IsDialogMessageA(find, &m)) continue;
    // Accelerators apply only while the window still exists.
    if (accel && IsWindow(window) && TranslateAcceleratorA(window, accel, &m)) continue;
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
}

int RunEditorWindow(const EditorWindowRun& run, HWND owner, const char* title, const char* data_file,
                    const char* section) {
  HINSTANCE module = EditorModule();
  // If the class cannot be registered, the function fails before prepare runs, so finish is not
  // called.
  if (!bxrRegisterClass(module, run.className, run.menuID, run.proc)) return 0;
  EditorState* state = nullptr;
  void* previous = nullptr;
  bool made_current = false;
  bool prepared = false;
  // finish runs only after prepare has returned; if prepare throws, prepared stays false.
  const auto finish = [&] {
    if (prepared && run.finish) run.finish();
  };
  try {
    if (run.prepare) run.prepare();
    prepared = true;
    HWND window = bxrWindowCreate(module, owner, run.className, run.titleID, run.menuID);
    if (!window) {
      UnregisterClassA(run.className, module);
      finish();
      return 0;
    }
    state = CreateEditorState(window, title, data_file, section);
    previous = BxrSetCurhWnd(window);
    made_current = true;
    if (run.opened) run.opened(window);
    RunEditorLoop(window);
    UnregisterClassA(run.className, module);
    // The previous current window is restored before the state is freed.
    BxrSetCurhWnd(previous);
    DestroyEditorState(state);
    finish();
    return 1;
  } catch (...) {
    bxrErrMsgBox(owner, run.faultCaption);
    // The current window is restored only if it had been changed; state may still be null here,
    // and deleting null does nothing.
    if (made_current) BxrSetCurhWnd(previous);
    DestroyEditorState(state);
    finish();
    return 0;
  }
}

LRESULT GuardedWindowCall(HWND window, UINT msg, const char* caption, bool* fault_next,
                          const std::function<LRESULT()>& handle) {
  try {
    // A fault requested by a test is raised once, at the next WM_COMMAND, and then cleared so
    // later commands run normally.
    if (fault_next && *fault_next && msg == WM_COMMAND) {
      *fault_next = false;
      throw std::runtime_error("fault");
    }
    return handle();
  } catch (...) {
    bxrErrMsgBox(window, caption);
    return 0;
  }
}

bool AnswerToolTip(HWND window, HWND grid, LPARAM lparam, int force, ToolTipBuffers* buffers) {
  auto* header = reinterpret_cast<NMHDR*>(lparam);
  if (!header || !buffers) return false;
  const int command = static_cast<int>(header->idFrom);
  // Both forms fill buffers->tip, and the wide form converts it with the ANSI code page into
  // buffers->wide (256 characters). The returned pointers point into buffers, so the buffers must
  // stay alive after the call.
  if (header->code == TTN_GETDISPINFOA) {
    GetToolTipText(window, grid, command, buffers->tip, sizeof buffers->tip, force);
    reinterpret_cast<NMTTDISPINFOA*>(lparam)->lpszText = buffers->tip;
    return true;
  }
  if (header->code == TTN_GETDISPINFOW) {
    GetToolTipText(window, grid, command, buffers->tip, sizeof buffers->tip, force);
    MultiByteToWideChar(CP_ACP, 0, buffers->tip, -1, buffers->wide, 256);
    reinterpret_cast<NMTTDISPINFOW*>(lparam)->lpszText = buffers->wide;
    return true;
  }
  return false;
}

void DestroyWindowMenu(HWND window) {
  if (HMENU menu = GetMenu(window)) {
    // The menu is detached from the window before it is destroyed, so the window no longer refers
    // to it.
    SetMenu(window, nullptr);
    DestroyMenu(menu);
  }
}

}  // namespace kredit
