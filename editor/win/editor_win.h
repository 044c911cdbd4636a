// Window-side services shared by the editor windows: the library's module
// instance, the per-window state, copy marks, menu and toolbar helpers, tool
// tips, Find over a grid, copying a grid, the save host over the
// application services, and the parts of the data edit window that other
// files of the window use.
#pragma once

#include <windows.h>
#include <commdlg.h>
#include <commctrl.h>

#include <functional>
#include <string>

#include "edit_table.h"

namespace kredit {

// The editor library's module (the program's when it is linked in).
HINSTANCE EditorModule();

// ---- Per-window state -------------------------------------------------------
// Catalog title, data file path and section name of an editor window, kept
// in its user data from creation until its loop has ended.
// The state is destroyed through the handle returned, after the window.
struct EditorState;
EditorState* CreateEditorState(HWND window, const char* title, const char* data_file,
                               const char* section);
void DestroyEditorState(EditorState* state);
std::string EditorTitle(HWND window);
std::string EditorDataFile(HWND window);
std::string EditorSection(HWND window);

// ---- Copy marks ------------------------------------------------------------------
struct CopySource {
  int mode = 0;    // 0 none, 1 copy, 2 cut
  int index = -1;  // whole-grid index of the marked line or position
};
// Clears the mark; with a grid also both of the grid's copy highlights.
void ResetCopySource(HWND grid, CopySource* source);

// ---- Menus, toolbar, dialogs -----------------------------------------------------
void ShowEditPopupMenu(HWND window);
int EnablePasteCommands(HWND window, bool enable);
// The editor toolbar (child KRRES_C_ED_TOOLBAR with tool tips) over the
// editor bitmap's first `images` images, holding `count` buttons.
HWND CreateEditorToolbar(HWND window, DWORD style, int images, TBBUTTON* buttons, int count);
void SetDlgItemTextSafe(HWND dialog, int id, const char* text);
void GetDlgItemTextSafe(HWND dialog, int id, char* buf, int size);
int GetMenuItemTextByID(HMENU menu, int command, char* buf, int size);
int GetMenuItemTextByID(HWND window, int command, char* buf, int size);
int SetCellTextFromResource(HWND grid, int line, int cell, int string_id);
int GetToolTipText(HWND window, HWND grid, int command, char* buf, int size, int force);
// Formats a resource string with the current drawing's parts row name and
// view title; 0 without size, string, data context or loaded parts data.
int FormatPartsViewText(char* buf, int size, int string_id);

// ---- Window loop and tool tips -------------------------------------------------------
// Runs an editor window's message loop until its quit message: the open Find
// dialog and the editors' accelerator table take their messages first.
void RunEditorLoop(HWND window);
// Runs an editor window from its creation to the end of its loop: registers
// its class, creates it (maximized, with its menu and title string), keeps
// the window's state and makes it the current command window, runs the loop
// and restores everything. `prepare` runs before the window is created,
// `opened` once it is the current command window, `finish` at every end
// after `prepare`. 1 after the window closed; 0 when the class or the window
// could not be made or an exception ended it (an error box with
// `fault_caption` then tells so).
struct EditorWindowRun {
  const char* className = nullptr;
  int menuID = 0;
  int titleID = 0;
  WNDPROC proc = nullptr;
  const char* faultCaption = "";
  std::function<void()> prepare;
  std::function<void(HWND)> opened;
  std::function<void()> finish;
};
int RunEditorWindow(const EditorWindowRun& run, HWND owner, const char* title, const char* data_file,
                    const char* section);
// The body of an editor window's procedure: `handle` runs, and any
// exception it throws becomes the error box with `caption`. A fault the
// tests ask for (`*fault_next`) is raised at the next WM_COMMAND.
LRESULT GuardedWindowCall(HWND window, UINT msg, const char* caption, bool* fault_next,
                          const std::function<LRESULT()>& handle);
// Answers a toolbar tool tip request (TTN_GETDISPINFOA/W) from the menu
// text; false for any other notification.
struct ToolTipBuffers {
  char tip[256] = {};
  wchar_t wide[256] = {};
};
bool AnswerToolTip(HWND window, HWND grid, LPARAM lparam, int force, ToolTipBuffers* buffers);
// Takes the menu from a window being destroyed and destroys it.
void DestroyWindowMenu(HWND window);

// ---- Find over the grid body -------------------------------------------------------
void OpenFindDialog(HWND owner);
void FindNextInGrid(HWND owner, HWND grid);
void OnFindMessage(HWND grid, const FINDREPLACEA* record);
// Passes the Find dialog's registered message on to OnFindMessage; false for
// any other message.
bool AnswerFindMessage(UINT msg, HWND grid, LPARAM lparam);
void CloseFindDialog();
HWND FindDialogWindow();

// ---- Clipboard ---------------------------------------------------------------------
int CopyGridToClipboard(HWND grid);
int CopyTextToClipboard(HWND window, const char* text);

// ---- The data edit window's grid ---------------------------------------------------
// Grid layout: line 0 and cell 0 are the grid's numbering, line 1 holds the
// variable names, cell 1 the parts row names; body cells start at (2, 2).
constexpr int kHeaderLines = 2;
constexpr int kHeaderCells = 2;
constexpr COLORREF kReferHeaderColour = RGB(135, 206, 250);
constexpr COLORREF kReferTextColour = RGB(112, 112, 112);

// Builds the grid from a table: `empty` for the table that stands for no
// data (no records or blocks are attached then).
void FillGrid(HWND grid, const EditTable& table, int lang_id);
// Reads the grid back into a table.
EditTable GridToTable(HWND grid);
// Stores in the grid what the writer gave the table: records made for
// columns, variable IDs and attribute blocks with their parts IDs.
void StoreIdentities(HWND grid, const EditTable& table);
// Recomputes one variable's cells from its reference (join modes 0 to 3).
int DataEditRefreshReference(HWND grid, int join_mode, int var_whole, int changed);
// Gives a variable with ID -1 the smallest free ID; returns its ID.
int DataEditFreeVarID(HWND grid, int var_whole);

// ---- Saves of the data edit window -------------------------------------------------
int DataSectionSave(HWND window, HWND grid);
int DataSaveWithRetry(HWND window, HWND grid);
int DataSaveCommand(HWND window, HWND grid);
int DataQuerySaveOnClose(HWND window, HWND grid);
// The view buttons of the window's toolbar as pressed (false without one).
bool DataEditViewButtons(HWND window, bool views[8]);

}  // namespace kredit
