// The parts list program's entry and main window.
#include "list_main_window.h"

#include <commctrl.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bxrlayer/browser_holders.h"
#include "bxrbase/strings.h"
#include "bxrbase/settings.h"
#include "bxrlayer/main_window.h"
#include "krres_ids.h"
#include "bxrlayer/resources.h"
#include "bxrlayer/settings.h"
#include "bxrlayer/window_utils.h"
#include "list_dialog.h"
#include "list_file.h"
#include "list_file_commands.h"
#include "list_online_requests.h"
#include "parts_list.h"
#include "price_output_dialog.h"
#include "program_args.h"
#include "bxrlayer/shared.h"
#include "shared_parts_memory.h"
#include "sheet_input_dialog.h"

namespace krpartslist {

namespace {

// The process-wide values of the program.
struct ListProgram {
  // The module handle, kept for creating the list dialog and the status bar, and for the instance
  // the layer is given in CreateListMainWindow.
  HINSTANCE instance = nullptr;
  // The registered message all programs of the family share; zero until RegisterWindowMessageA has
  // run, and the window procedure treats zero as "no hand-over message yet".
  UINT message = 0;
  std::string file;     // the list file named on the command line
  // When set, the program does not open a file at start; it tells this window that it is ready and
  // passes its own main window handle.
  HWND caller = nullptr;  // the window that started the program
  HWND main = nullptr;
  HWND dialog = nullptr;
  HWND status = nullptr;
};
// The single process-wide instance; ListProgramMain resets it to defaults before parsing the
// command line.
ListProgram g;

// The command line after the program name: the list to open or the caller.
void ParseArgument(const char* command_line) {
  // The callback lets the parser check whether a path names an existing file or folder.
  const ListArgument a = ParseListArgument(command_line, [](const char* path) {
    return bxrFileDirIsExist(path) != 0;
  });
  g.file = a.file;
  // The caller arrives as a number on the command line and is used as a window handle as it
  // stands.
  g.caller = reinterpret_cast<HWND>(static_cast<intptr_t>(a.caller));
}

// Making the window topmost and then not topmost lifts it above other programs' windows without
// leaving it topmost; the last call brings it to the top and shows it.
void Raise(HWND window) {
  const UINT keep = SWP_NOMOVE | SWP_NOSIZE;
  SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, keep);
  SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, keep);
  SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, keep | SWP_SHOWWINDOW);
}

// A running copy: a window of the class that marks itself as one.
HWND FindRunningCopy() {
  // Only a window that carries its own handle in the running property counts; OnCreate sets that
  // property and WM_DESTROY removes it, so a copy that is closing is not chosen.
  HWND window = FindWindowA(kListMainClass, nullptr);
  if (!window || !IsWindow(window)) return nullptr;
  return GetPropA(window, kListRunningProperty) == window ? window : nullptr;
}

// Hands the start over to the running copy and waits while it takes a file.
void HandOver(HWND running) {
  // A visible window is restored without waiting for its thread; a hidden one is hidden and shown
  // again so that it comes up normally.
  if (IsWindowVisible(running)) {
    ShowWindowAsync(running, SW_SHOWNORMAL);
  } else {
    ShowWindow(running, SW_HIDE);
    ShowWindow(running, SW_SHOWNORMAL);
  }
  SetForegroundWindow(running);
  // With a caller, only the caller is told about the running copy, and no file is handed over.
  if (g.caller) {
    PostMessageA(g.caller, g.message, kListReady, reinterpret_cast<LPARAM>(running));
    return;
  }
  if (g.file.empty()) return;
  // A named mapping backed by the page file, of kKROpenFileNameMemSize bytes; a longer path is cut
  // to that size by bxr_strncpy.
  HANDLE memory = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                     kKROpenFileNameMemSize, KR_SHAREDATA_OPENFILENAME);
  if (!memory) return;
  if (char* view = static_cast<char*>(MapViewOfFile(memory, FILE_MAP_ALL_ACCESS, 0, 0, 0))) {
    bxr_strncpy(view, g.file.c_str(), kKROpenFileNameMemSize);
    UnmapViewOfFile(view);
    // The running copy answers this in OnRegisteredMessage, where TakeHandedFile reads the path
    // from the mapping.
    PostMessageA(running, g.message, kListOpenHandedFile, 0);
    // The running copy opens the memory by name while this one holds it.
    Sleep(5000);
  }
  // Closing here can release the last handle to the mapping, which is why the wait comes first.
  CloseHandle(memory);
}

// The path a second copy handed over, emptied once read.
std::string TakeHandedFile() {
  HANDLE memory = OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, KR_SHAREDATA_OPENFILENAME);
  // No mapping by that name means nothing was handed over, so the result is an empty path.
  if (!memory) return "";
  std::string path;
  if (char* view = static_cast<char*>(MapViewOfFile(memory, FILE_MAP_ALL_ACCESS, 0, 0, 0))) {
    path = ReadHandedFilePath(view, kKROpenFileNameMemSize);
    // Emptying the first byte makes a repeated message read an empty path instead of opening the
    // same file again.
    view[0] = 0;
    UnmapViewOfFile(view);
  }
  CloseHandle(memory);
  return path;
}

// The main ini's title for the window; without one, the program's name (its
// file name without folder and extension), so that the window is never
// untitled.
std::string ListWindowTitle() {
  char title[256] = {};
  bxrGetPrivateInifileString("SET", "KRLISTTITLE", title, sizeof title);
  if (!bxrIsStrNullSpace(title)) return title;
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  std::string name = path;
  // Worked example: a module path ending in "\\tools\\krlist.exe" keeps "krlist.exe" after the
  // last slash, then "krlist" after the last dot.
  const size_t slash = name.find_last_of("\\/");
  if (slash != std::string::npos) name.erase(0, slash + 1);
  const size_t dot = name.find_last_of('.');
  // A dot at position 0 is kept, so a name such as ".exe" is not cut down to nothing.
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}

void OnCreate(HWND window) {
  SetWindowTextA(window, ListWindowTitle().c_str());
  int type = 0, code = kListAppCode;
  BxrgAppType(&type);
  BxrgAppCode(&code);
  bxrSetKestrelRightByProductType(kListAppCode);
  // The mark that FindRunningCopy looks for, so later starts hand over to this window.
  SetPropA(window, kListRunningProperty, window);
  g.main = window;
  // OnCreate runs inside CreateWindowExA, so g.dialog is already set when CreateListMainWindow
  // returns.
  g.dialog = bxrDialogCreateWithParam(g.instance, KRRES_D_PL_LIST, window, PartsListDlgProc, 0);
  if (g.dialog) ShowWindow(g.dialog, SW_SHOW);
  g.status = CreateWindowExA(
      0, STATUSCLASSNAMEA, "",
      WS_CHILD | WS_VISIBLE | WS_BORDER | SBARS_SIZEGRIP | SBARS_TOOLTIPS | CCS_BOTTOM, 0, 0, 0, 0,
      window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kListStatusBar)), g.instance, nullptr);
  // No file is current yet, so no recent entry is checked.
  RebuildRecentFileMenu(window, "");
}

void OnSize(HWND window, WPARAM wparam, LPARAM lparam) {
  RECT client = {};
  GetClientRect(window, &client);
  int status_height = 0;
  if (g.status) {
    // The second part is the last 200 pixels and the first takes the rest; a client width of 1000
    // gives the right edges 800 and 1000.
    int parts[2] = {client.right - 200, client.right};
    SendMessageA(g.status, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(parts));
    // The status bar repositions itself at the bottom when passed WM_SIZE, so its height can be
    // read afterwards.
    SendMessageA(g.status, WM_SIZE, wparam, lparam);
    RECT r = {};
    GetWindowRect(g.status, &r);
    status_height = r.bottom - r.top;
  }
  // The dialog fills the client area above the status bar.
  if (g.dialog) MoveWindow(g.dialog, 0, 0, client.right, client.bottom - status_height, TRUE);
}

void OnRegisteredMessage(HWND window, WPARAM request) {
  switch (request) {
    case kListAddCommData:
      AddPartsFromCommData(g.dialog);
      Raise(window);
      break;
    case kListAddSharedMemory:
      AddPartsFromSharedMemory(g.dialog);
      Raise(window);
      break;
    case kListOpenHandedFile: {
      const std::string path = TakeHandedFile();
      // The handed path is opened only if it exists and the save question was not cancelled.
      if (bxrFileDirIsExist(path.c_str()) && ConfirmSaveChanges(g.dialog))
        OpenPartsList(g.dialog, path.c_str());
      break;
    }
    default:
      break;
  }
}

void OnStartCatalog(HWND dialog, const char* parts_id) { StartCatalogProgram(dialog, parts_id); }
void OnCsvOutput(HWND dialog) { ExportPartsListCsv(dialog); }
void OnSheetInput(HWND dialog) { OpenSpreadsheetInput(dialog); }

// The price output starts with the choice of a project.
void OnPriceOutput(HWND dialog) {
  std::string number;
  // A project number is asked for first; only the answer 1 opens the window, and it is parented to
  // the main window rather than to the dialog.
  if (ChooseProject(dialog, &number) == 1) OpenPriceOutput(GetParent(dialog), number.c_str());
}

}  // namespace

// True when the command is handled here; false lets the window procedure pass it on to
// DefWindowProcA.
bool RunListCommand(HWND main, int command) {
  HWND dialog = g.dialog;
  switch (command) {
    case kCmdNew:
      NewPartsList(dialog);
      return true;
    case kCmdOpen:
      OpenPartsListByDialog(dialog);
      return true;
    case kCmdSaveAs:
      SavePartsList(dialog, true);
      return true;
    case kCmdSave:
      SavePartsList(dialog, false);
      return true;
    case kCmdCsvOutput:
      ExportPartsListCsv(dialog);
      return true;
    case kCmdCsvInput:
      ImportPartsListCsv(dialog);
      return true;
    case kCmdExitProgram:
      SendMessageA(main, WM_CLOSE, 0, 0);
      return true;
    default:
      if (command >= kCmdRecentFirst && command <= kCmdRecentLast) {
        // The recent commands map to indexes from 1, so kCmdRecentFirst opens entry 1 and
        // kCmdRecentFirst + 2 opens entry 3.
        OpenRecentPartsList(dialog, command - (kCmdRecentFirst - 1));
        return true;
      }
      return false;
  }
}

LRESULT CALLBACK ListMainWndProc(HWND window, UINT msg, WPARAM wparam, LPARAM lparam) {
  // A command, closing or a hand-over that another process sends while a CSV
  // file is read in runs after the import.
  const bool handover = msg == g.message && g.message != 0;
  // During a CSV import's paint checks these messages are posted again and run once the import has
  // finished.
  if ((handover || msg == WM_COMMAND || msg == WM_CLOSE) &&
      PostAgainAfterImport(window, msg, wparam, lparam))
    return 0;
  if (handover) {
    OnRegisteredMessage(window, wparam);
    return 0;
  }
  switch (msg) {
    case WM_CREATE:
      OnCreate(window);
      return 0;
    case WM_SIZE:
      OnSize(window, wparam, lparam);
      return 0;
    case WM_COMMAND:
      if (RunListCommand(window, LOWORD(wparam))) return 0;
      break;
    case WM_CLOSE:
      // A cancelled or failed save question leaves the window open.
      if (ConfirmSaveChanges(g.dialog)) DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      RemovePropA(window, kListRunningProperty);
      // Clearing the handles keeps later calls from using the dialog and status bar after they
      // have been destroyed.
      g.dialog = nullptr;
      g.status = nullptr;
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcA(window, msg, wparam, lparam);
}

int AddPartsFromCommData(HWND dialog) {
  PartsList* list = GetPartsList(dialog);
  // -1 when the dialog has no row model; otherwise the result of AddPartsRow.
  if (!list) return -1;
  auto part = std::make_unique<CommPart>();
  ReadCommPart(part.get());
  // One part is added with a count of 1, using the adding merge mode.
  const int row = AddPartsRow(list, 0, part->maker_id, part->maker, part->hinnmei, part->model,
                              part->parts_id, part->option, part->link, "1", "", "",
                              kMergeAddCount, 1);
  ShowListRows(dialog);
  return row;
}

int AddPartsFromSharedMemory(HWND dialog) {
  PartsList* list = GetPartsList(dialog);
  KRCommPartsRowMap* map = RowMapNew();
  // Both failure paths go through RowMapDelete so that a created map is freed, and 0 rows are
  // reported.
  if (!list || !map) {
    RowMapDelete(map);
    return 0;
  }
  const int rows = ReadSharedPartsMemory(map);
  // Keys 0 to rows - 1; these rows use the replacing merge mode.
  for (int key = 0; key < rows; ++key)
    AddPartsRow(list, 0, ParseNumber(RowMapGetText(map, key, kKrMakerId)),
                RowMapGetText(map, key, kMakerName), RowMapGetText(map, key, kHinnmei),
                RowMapGetText(map, key, kMakerPartsCode), RowMapGetText(map, key, kPartsId),
                RowMapGetText(map, key, kBikou), RowMapGetText(map, key, kMakerInfoLink),
                RowMapGetText(map, key, kCount), RowMapGetText(map, key, kCPartsCode),
                RowMapGetText(map, key, kZuban), kMergeReplaceCount, 1);
  RowMapDelete(map);
  ShowListRows(dialog);
  return rows;
}

int StartCatalogProgram(HWND dialog, const char* parts_id) {
  // The parts ID is stored in the shared comm data before the catalog program starts.
  KR_CommPartsData_SetPartsID(parts_id ? parts_id : "");
  char program[256] = {};
  bxrGetPrivateInifileString("SET", "RUNKRNAME", program, sizeof program);
  // With no program configured the result stays 1, so the broadcast below is still sent.
  int result = 1;
  // The parts ID is the catalog program's whole command line, unquoted: it
  // takes the line as it stands, and the layer starts it without a shell.
  if (!bxrIsStrNullSpace(program))
    result = KRRunKRApp(dialog, "Kestrel", program, KRRES_S_RUN_LIST_FAILED,
                        parts_id ? parts_id : "");
  // Unless starting failed with -1, every top-level window is asked to show the part and is given
  // this program's main window handle.
  if (result != -1)
    PostMessageA(HWND_BROADCAST, g.message, kListShowInCatalog, reinterpret_cast<LPARAM>(g.main));
  return result;
}

void InstallListCommandHooks() {
  // With online ordering off, the estimate, direct order and price output hooks stay empty, so
  // those commands do nothing.
  if (kOnlineOrdering) {
    SetListDialogHooks({OnStartCatalog, SendEstimateRequest, SendDirectOrder, OnSheetInput,
                        OnCsvOutput, OnPriceOutput});
    SetOpenPriceOutputWindow(GetPriceOutputWindow);
  } else {
    SetListDialogHooks({OnStartCatalog, nullptr, nullptr, OnSheetInput, OnCsvOutput, nullptr});
  }
}

HWND CreateListMainWindow(HINSTANCE instance) {
  g.instance = instance;
  if (!g.message) g.message = RegisterWindowMessageA(KESTREL_MESSAGE_TABLE);
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES | ICC_BAR_CLASSES};
  InitCommonControlsEx(&controls);
  WNDCLASSEXA wc = {};
  wc.cbSize = sizeof wc;
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = ListMainWndProc;
  wc.hInstance = instance;
  wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(kListIcon));
  wc.hIconSm = wc.hIcon;
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszMenuName = MAKEINTRESOURCEA(kListMenu);
  wc.lpszClassName = kListMainClass;
  // An existing class is accepted, so a later call can still create the window.
  if (!RegisterClassExA(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return nullptr;

  InstallListCommandHooks();
  setBxrhInstance(instance);
  RECT desktop = {};
  // The window covers the desktop except 22 pixels at the bottom; a 1920 by 1080 desktop gives a
  // window 1920 by 1058.
  const bool sized = GetWindowRect(GetDesktopWindow(), &desktop) != 0;
  return CreateWindowExA(0, kListMainClass, "", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                         sized ? desktop.left : CW_USEDEFAULT, sized ? desktop.top : CW_USEDEFAULT,
                         sized ? desktop.right - desktop.left : CW_USEDEFAULT,
                         sized ? desktop.bottom - desktop.top - 22 : CW_USEDEFAULT, nullptr,
                         nullptr, instance, nullptr);
}

HWND GetListMainDialog() { return g.dialog; }

int ListProgramMain(HINSTANCE instance, const char* command_line, int show) {
  g = ListProgram{};
  g.instance = instance;
  ParseArgument(command_line);
  g.message = RegisterWindowMessageA(KESTREL_MESSAGE_TABLE);

  // A second start hands its file or caller over to the running copy and exits with 0.
  if (HWND running = FindRunningCopy()) {
    HandOver(running);
    return 0;
  }

  HWND window = CreateListMainWindow(instance);
  if (!window) return 0;
  // The caller receives the new main window handle; otherwise a file named on the command line is
  // opened into the dialog created during OnCreate.
  if (g.caller)
    PostMessageA(g.caller, g.message, kListReady, reinterpret_cast<LPARAM>(window));
  else if (!g.file.empty())
    OpenPartsList(g.dialog, g.file.c_str());
  ShowWindow(window, show);
  UpdateWindow(window);

  // The accelerator table is found under the same name as the window class, and its keys are sent
  // to the main window.
  HACCEL accelerators = LoadAcceleratorsA(instance, kListMainClass);
  MSG msg = {};
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (accelerators && TranslateAcceleratorA(window, accelerators, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  // The exit code comes from WM_QUIT, which WM_DESTROY posts with 0.
  return static_cast<int>(msg.wParam);
}

}  // namespace krpartslist
