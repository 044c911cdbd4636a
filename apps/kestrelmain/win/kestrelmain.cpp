// kestrelmain: the standalone catalog program. Its one window hosts the
// catalog browser; a second start hands its request to the running copy and
// ends; a shortcut request writes the desktop shortcut and opens no window.
#include <windows.h>
#include <shlobj.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "bxrlayer/browser_queries.h"
#include "bxrlayer/parts_select.h"
#include "command_line.h"
#include "bxrbase/strings.h"
#include "bxrbase/settings.h"
#include "bxrlayer/dll_search.h"
#include "bxrlayer/edition.h"
#include "bxrlayer/settings.h"
#include "bxrlayer/main_window.h"
#include "bxrlayer/shared.h"
#include "bxrlayer/help.h"
#include "bxrlayer/requests.h"

namespace {

// Starts the catalog program from its parsed command line. A shortcut request only writes the
// shortcut and returns that result as the exit code. Otherwise, if a window of the resource class
// carries the marker property holding its own handle, the request is handed to it and the process
// ends with 0. Failing that, the program registers the class and creates the window, whose
// WM_CREATE sets the marker and creates the browser dialog, then runs the message loop. g_request
// is filled once in WinMain and is read when handing over, when creating the browser and in
// show_request, which also overwrites its maker list.
constexpr int kTitleString = 101;
constexpr int kClassString = 102;
constexpr int kIcon = 106;
constexpr char kMarker[] = "QV_Parts_2_001_doubleRun";
constexpr int kAppCode = 0x21080033;
// The wParam that marks a posted list message as a handed-over request; window_proc calls
// show_request only for this value.
constexpr WPARAM kShowRequest = 2;

krmain::StartRequest g_request;
HWND g_main_dialog = nullptr;

// The application code given to the browser: the online edition's, unless
// the main ini names another edition in SET/APPCODE.
int app_code() {
  char text[64] = {};
  // strtol with base 0 reads "0x..." as hex, so an ini value such as 0x21080023 is taken as
  // written; a missing or empty value, or text with no leading number such as "abc" (end stays at
  // text), falls back to kAppCode.
  if (bxrGetPrivateInifileString("SET", "APPCODE", text, sizeof text) <= 0) return kAppCode;
  char* end = nullptr;
  const long code = std::strtol(text, &end, 0);
  return end != text ? static_cast<int>(code) : kAppCode;
}

std::string load_string(HINSTANCE module, int id) {
  char text[krmain::kTextSize] = {};
  // A missing string resource leaves the buffer empty, and a longer string is cut to fit 1024
  // bytes with its terminator.
  LoadStringA(module, static_cast<UINT>(id), text, sizeof text);
  return text;
}

// Deletes the link from the user's desktop and writes the shortcut anew;
// 0 when it was written.
int make_shortcut(const std::string& link_name) {
  // ShortcutLinkName leaves an unusable name empty, so such a request ends here with exit code 1
  // and nothing is deleted or written.
  if (link_name.empty()) return 1;
  char desktop[MAX_PATH] = {};
  if (SUCCEEDED(SHGetFolderPathA(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, 0, desktop)) &&
      desktop[0] != '\0') {
    const std::string path = std::string(desktop) + "\\" + link_name;
    // The old link is deleted only when the full path fits MAX_PATH; the return value depends on
    // the shortcut writer alone.
    if (path.size() < MAX_PATH) DeleteFileA(path.c_str());
  }
  return bxrCreateShortCutForKestrel(link_name.c_str()) ? 0 : 1;
}

// Raises a running copy and hands it the request; false when none runs.
bool hand_to_running_copy(const std::string& class_name) {
  HWND running = FindWindowA(class_name.c_str(), nullptr);
  if (!running) return false;
  // Only a window whose marker property holds its own handle counts; a same-class window of
  // another program, or one marked with another handle, leads to a new copy being started.
  if (GetPropA(running, kMarker) != running || !IsWindow(running)) return false;
  if (IsWindowVisible(running)) {
    ShowWindowAsync(running, SW_SHOWNORMAL);
    SetForegroundWindow(running);
  } else {
    BxrShowUpCmd();
  }
  // Only the "q=" and "?" forms are passed on, a search winning over a parts ID; a plain parts ID
  // or an empty line only raises the running copy, yet true is still returned so this copy ends
  // with 0.
  bool stored = false;
  if (g_request.hand_over) {
    if (!g_request.search.empty()) {
      KR_CommPartsData_SetSearchStr(g_request.search.c_str());
      stored = true;
    } else if (!g_request.partsid.empty()) {
      KR_CommPartsData_SetPartsID(g_request.partsid.c_str());
      stored = true;
    }
  }
  if (stored) {
    KR_CommPartsData_SetSpMakerListInfoID(g_request.maker_list.c_str());
    PostMessageA(running, KRGetKRListMsgID(nullptr), kShowRequest, 0);
  }
  return true;
}

void create_browser(HWND window) {
  KRsetSpecifiedMakerFileName(g_request.maker_list.c_str());
  SetPropA(window, kMarker, window);
  int type = 0;
  BxrgAppType(&type);
  KRSetDataVerNo(30000, 0);
  const int code = app_code();
  // A search is preferred over a parts ID; with neither, the browser is created without a start
  // part.
  if (!g_request.search.empty())
    g_main_dialog = BxrCreateCmdEx(window, nullptr, code, 0, nullptr, g_request.search.c_str());
  else if (!g_request.partsid.empty())
    g_main_dialog = BxrCreateCmdEx(window, nullptr, code, 0, g_request.partsid.c_str(), nullptr);
  else
    g_main_dialog = BxrCreateCmd(window, nullptr, code, 0, nullptr);
  if (!g_main_dialog) {
    MessageBeep(MB_ICONEXCLAMATION);
    DestroyWindow(window);
  }
}

// The part or search a second copy or the parts list program handed over.
void show_request(HWND window) {
  char partsid[krmain::kTextSize] = {}, search[krmain::kTextSize] = {};
  char maker[krmain::kTextSize] = {};
  KR_CommPartsData_GetSpMakerListInfoID(maker, sizeof maker);
  if (maker[0]) {
    g_request.maker_list = maker;
    KRsetSpecifiedMakerFileName(maker);
    KRGetSpecifiedMakerNameFromServer();
    KRSetSpecifiedMakerNameToWindowTitlebar(window);
  }
  KR_CommPartsData_GetPartsID(partsid, sizeof partsid);
  KR_CommPartsData_GetSearchStr(search, sizeof search);
  ShowWindow(window, SW_SHOWNORMAL);
  const UINT keep = SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW;
  // Making the window topmost and then not topmost lifts it above other windows without leaving it
  // pinned on top.
  SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, keep);
  SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, keep);
  SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, keep);
  if (search[0]) {
    KRSetPartsToCtlWithSetDataBaseStatus(partsid, search);
    // Clearing the shared search stops a later request that carries only a parts ID from being
    // shown as this search again.
    KR_CommPartsData_SetSearchStr("");
    return;
  }
  // A text that names no catalog shows the current part again.
  if (!partsid[0] || !std::strstr(partsid, "CATID=")) bxrGetCurPartsID(partsid, sizeof partsid);
  KRSetPartsToCtlWithSetDataBaseStatus(partsid, nullptr);
}

LRESULT CALLBACK window_proc(HWND window, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_CREATE:
      create_browser(window);
      return 0;
    case WM_SIZE:
      BxrMoveMainDialog(window);
      return 0;
    case WM_CLOSE:
      // The frame is not destroyed here; WM_CLOSE goes only to the browser dialog, and nothing
      // happens when there is none.
      if (g_main_dialog) SendMessageA(g_main_dialog, WM_CLOSE, 0, 0);
      return 0;
    case WM_DESTROY:
      // The marker is removed first, so a later start no longer takes this closing window for a
      // running copy.
      RemovePropA(window, kMarker);
      BxrResetCmd(window);
      PostQuitMessage(0);
      return 0;
    default: {
      const UINT request = KRGetKRListMsgID(nullptr);
      // A zero message ID never matches, so every other message goes to DefWindowProcA when no ID
      // is available.
      if (request != 0 && msg == request && wparam == kShowRequest) {
        show_request(window);
        return 0;
      }
      return DefWindowProcA(window, msg, wparam, lparam);
    }
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR command_line, int show) {
  KrNarrowLibrarySearch();
  g_request = krmain::ParseCommandLine(command_line);
  // A shortcut request returns before any running-copy check or window is made, with exit code 0
  // or 1 from make_shortcut.
  if (g_request.shortcut) return make_shortcut(g_request.link_name);

  const std::string title = load_string(instance, kTitleString);
  const std::string class_name = load_string(instance, kClassString);
  if (hand_to_running_copy(class_name)) return 0;

  WNDCLASSEXA wc = {};
  wc.cbSize = sizeof wc;
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = window_proc;
  wc.hInstance = instance;
  wc.hIcon = static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(kIcon), IMAGE_ICON, 0, 0,
                                           LR_DEFAULTSIZE));
  wc.hIconSm = static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(kIcon), IMAGE_ICON,
                                             GetSystemMetrics(SM_CXSMICON),
                                             GetSystemMetrics(SM_CYSMICON), 0));
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  // hand_to_running_copy looks for this same resource class name in a later start.
  wc.lpszClassName = class_name.c_str();
  RegisterClassExA(&wc);

  HWND window = CreateWindowExA(0, class_name.c_str(), title.c_str(), WS_OVERLAPPEDWINDOW,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                nullptr, nullptr, instance, nullptr);
  if (!window) return 0;
  ShowWindow(window, show);
  UpdateWindow(window);

  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  // The wParam of WM_QUIT, which is 0 from PostQuitMessage in WM_DESTROY.
  return static_cast<int>(message.wParam);
}
