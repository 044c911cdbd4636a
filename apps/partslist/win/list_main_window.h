// The parts list program's main window (class "KestrelTableClass"): the list
// dialog above a status bar, the File menu, one running copy per desktop, and
// the parts that other programs hand over through the registered message
// "KESTREL_MESSAGE_TABLE".
#pragma once

#include <windows.h>

namespace krpartslist {

constexpr char kListMainClass[] = "KestrelTableClass";
constexpr char kListRunningProperty[] = "KestrelList_2_001_doubleRun";
constexpr int kListMenu = 105;
constexpr int kListIcon = 108;
constexpr int kListStatusBar = 10000;
constexpr int kListAppCode = 0x21080033;

// The File menu's commands.
enum ListMenuCommand {
  kCmdNew = 32771,
  kCmdOpen = 32772,
  kCmdSaveAs = 32773,
  kCmdSave = 32774,
  kCmdExitProgram = 32775,
  kCmdRecentFirst = 32777,
  kCmdRecentLast = 32781,
  kCmdCsvOutput = 32782,
  kCmdCsvInput = 32784,
};

// What the registered message's wParam asks.
enum ListMessageRequest {
  kListAddCommData = 1,
  kListShowInCatalog = 2,
  kListAddSharedMemory = 3,
  kListReady = 4,
  kListOpenHandedFile = 5,
};

int ListProgramMain(HINSTANCE instance, const char* command_line, int show);
// Registers the class (menu and icon from `instance`) and creates the main
// window with its list dialog; the program's start, and the tests', use it.
HWND CreateListMainWindow(HINSTANCE instance);
// Gives the list dialog's buttons and toolbar their commands (catalog
// program, online requests, spreadsheet input, CSV output, price output).
void InstallListCommandHooks();
// The list dialog of the main window.
HWND GetListMainDialog();
LRESULT CALLBACK ListMainWndProc(HWND window, UINT msg, WPARAM wparam, LPARAM lparam);

// Every command of the main window, from its menu or from elsewhere, goes
// through here. True when the command was one of the main window's.
bool RunListCommand(HWND main, int command);

// The part waiting in KR_CommPartsData added (its count added to a row of the
// same maker and model): the row index.
int AddPartsFromCommData(HWND dialog);
// The parts waiting in KR_SHAREDATA_MAPMEM added (their counts replacing
// those of rows of the same maker and model): the number of parts read.
int AddPartsFromSharedMemory(HWND dialog);
// Shows the part in the catalog program: 1 when a running one was only told,
// 0 when it was started, -1 when starting failed.
int StartCatalogProgram(HWND dialog, const char* parts_id);

}  // namespace krpartslist
