// The DXF browser window: a shell folder tree on the left, the ".dxf" files
// of the chosen folder at the top right and the import preview below them,
// parted by two splitter bars. It runs its own message loop inside the call
// that opens it, with its owner hidden meanwhile. In the get-from-CAD mode
// the get-CAD-data window opens first, and the user takes elements of DXF
// files into its views. One browser exists at a time: its window class is
// registered only while it runs.
#include <windows.h>

#include <cstdint>

#include "krlayer_splitter/splitter_drag.h"
#include "bxrlayer/explorer.h"
#include "bxrlayer/getcad.h"
#include "bxrbase/facade.h"
#include "dxf_browser_layout.h"
#include "dxf_browser_window.h"
#include "dxf_guard.h"
#include "dxf_import_preview.h"
#include "dxf_module.h"
#include "dxf_preview.h"
#include "krres_ids.h"
#include "bxrlayer/resources.h"
#include "bxrlayer/shared.h"

namespace krdxf {
namespace {

constexpr char kClassName[] = "bxrkrDxfViewWinClass";
constexpr char kCaption[] = "DxfBrowser";
constexpr int kListId = 1002;
constexpr int kTreeId = 1003;
constexpr int kBarTree = 1000;  // vertical bar between the tree and the right side
constexpr int kBarList = 1001;  // horizontal bar between the file list and the preview
constexpr int kTreeNamespace = 2;
constexpr int kGetFromCad = 0;

struct Browser {
  int mode = 0;
  HWND tree = nullptr, list = nullptr, preview = nullptr;
  HWND bar_tree = nullptr, bar_list = nullptr;
  int stored_tree = 0, stored_list = 0;  // the sizes in the settings store
  bool started = false;                  // the first layout is done
  BrowserLayout layout;
};
Browser g_browser;

bxrDrag& tracker() {
  static bxrDrag drag;
  return drag;
}

void move(HWND window, const BrowserPlace& p) { MoveWindow(window, p.x, p.y, p.w, p.h, TRUE); }

void place_panes(const BrowserPanes& p) {
  move(g_browser.tree, p.tree);
  move(g_browser.list, p.list);
  move(g_browser.preview, p.preview);
  move(g_browser.bar_tree, p.bar_v);
  move(g_browser.bar_list, p.bar_h);
}

RECT client_of(HWND window) {
  RECT r = {};
  GetClientRect(window, &r);
  return r;
}

// A child's rectangle in its parent's client coordinates.
RECT place_in_parent(HWND child) {
  RECT r = {};
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// The splitter bar under a point of the client area, 0 when none.
int bar_at(HWND window, LPARAM lparam) {
  const POINT pt = {static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
  HWND child = ChildWindowFromPoint(window, pt);
  if (child && child == g_browser.bar_tree) return kBarTree;
  if (child && child == g_browser.bar_list) return kBarList;
  return 0;
}

// The file list hands a chosen file to the preview.
void file_chosen(HWND list, char* path) { PreviewDxfFile(list, path); }

HWND make_bar(HWND window, int id) {
  return CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_ETCHEDFRAME, 0, 0, 0, 0, window,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), DxfModule(), nullptr);
}

void create(HWND window) {
  g_browser.tree = ExplorerTreeViewCreate(window, kTreeId, kTreeNamespace);
  g_browser.list = ExplorerListViewCreate(window, kListId);
  ExplorerListView_SetShowExtensionName(window, ".dxf");
  ExplorerListView_SetFolderlistViewProc(window, file_chosen);
  const BrowserSettings stored = LoadBrowserSettings();
  g_browser.stored_tree = stored.tree_width;
  g_browser.stored_list = stored.list_height;
  g_browser.started = false;
  CentreWindowInParent(window);
  g_browser.preview = OpenDxfImportPreview(window, DxfModule(), g_browser.mode);
  g_browser.bar_tree = make_bar(window, kBarTree);
  g_browser.bar_list = make_bar(window, kBarList);
  SetFolderPathToExplorerTreeViewByIDL(g_browser.tree, g_browser.list, stored.view_path);
}

void paint_bars(HWND window) {
  HWND bars[] = {g_browser.bar_tree, g_browser.bar_list};
  RECT places[2] = {};
  for (int i = 0; i < 2; ++i) {
    if (!bars[i]) continue;
    places[i] = place_in_parent(bars[i]);
    InvalidateRect(window, &places[i], FALSE);
  }
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  for (int i = 0; i < 2; ++i)
    if (bars[i]) DrawFrameControl(dc, &places[i], DFC_BUTTON, DFCS_BUTTONPUSH);
  EndPaint(window, &ps);
}

void begin_drag(HWND window, int bar) {
  HWND bar_window = bar == kBarTree ? g_browser.bar_tree : g_browser.bar_list;
  const RECT place = place_in_parent(bar_window);
  const RECT client = client_of(window);
  const BrowserEdges l = BrowserDragLimit(client.right, client.bottom);
  const RECT limit = {l.left, l.top, l.right, l.bottom};
  tracker().BeginDrag(window, bar == kBarTree ? 1 : 2, bar, &place, &limit);
}

// The tree ends at the vertical bar's left edge and the list at the
// horizontal bar's top edge; the dragged bar's place is the tracker's.
void end_drag(HWND window) {
  const int tag = tracker().GetTag();
  const RECT dropped = tracker().EndDrag();
  const int left = tag == kBarTree ? dropped.left : place_in_parent(g_browser.bar_tree).left;
  const int top = tag == kBarList ? dropped.top : place_in_parent(g_browser.bar_list).top;
  const RECT client = client_of(window);
  place_panes(g_browser.layout.AfterDrag(left, top, client.right, client.bottom,
                                         GetSystemMetrics(SM_CXFRAME), GetSystemMetrics(SM_CYFRAME)));
}

void destroy(HWND window) {
  ExplorerTreeViewFreeData(window);
  ExplorerListViewFreeData(window);
  StoreBrowserSettings(PreviewedFolder(), g_browser.layout.tree_width(), g_browser.layout.list_height());
  bxrDestroyGetCadDataWindow();
  if (HMENU menu = GetMenu(window)) {
    SetMenu(window, nullptr);
    DestroyMenu(menu);
  }
  g_browser.tree = g_browser.list = g_browser.preview = nullptr;
  g_browser.bar_tree = g_browser.bar_list = nullptr;
  PostQuitMessage(0);
}

LRESULT handle(HWND window, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_CREATE:
      create(window);
      return 0;
    case WM_SIZE: {
      const int width = LOWORD(lparam), height = HIWORD(lparam);
      if (width == 0 || height == 0 || !g_browser.preview) break;
      // The window is created at a default size and maximised after its
      // creation: the third and the quarter of a first run are taken from
      // the client area of the first layout.
      if (!g_browser.started)
        g_browser.layout.Start(g_browser.stored_tree, g_browser.stored_list, width, height);
      g_browser.started = true;
      place_panes(g_browser.layout.Resize(width, height));
      break;
    }
    case WM_PAINT:
      paint_bars(window);
      return 0;
    case WM_NOTIFY: {
      auto* hdr = reinterpret_cast<NMHDR*>(lparam);
      if (hdr && hdr->idFrom == kListId)
        return ExplorerListViewNotify(window, g_browser.tree, g_browser.list, g_browser.preview, wparam,
                                      hdr);
      if (hdr && hdr->idFrom == kTreeId)
        return ExplorerTreeViewNotify(window, g_browser.tree, g_browser.list, wparam, hdr);
      break;
    }
    case WM_MOUSEMOVE:
      if (tracker().IsDragging()) {
        tracker().MoveTo(static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam)));
      } else if (const int bar = bar_at(window, lparam)) {
        SetCursor(LoadCursorA(nullptr, bar == kBarTree ? IDC_SIZEWE : IDC_SIZENS));
      }
      break;
    case WM_LBUTTONDOWN:
      if (const int bar = bar_at(window, lparam)) begin_drag(window, bar);
      break;
    case WM_LBUTTONUP:
      if (tracker().IsDragging()) end_drag(window);
      break;
    case WM_DESTROY:
      destroy(window);
      return 0;
    default:
      break;
  }
  return DefWindowProcA(window, msg, wparam, lparam);
}

LRESULT CALLBACK DxfBrowserWindowProc(HWND window, UINT msg, WPARAM wparam, LPARAM lparam) {
  tracker();
  try {
    return handle(window, msg, wparam, lparam);
  } catch (...) {
    bxrErrMsgBox(window, kCaption);
    return 0;
  }
}


int run(HWND owner, int mode) {
  HINSTANCE module = DxfModule();
  // A browser already open holds the class: a second one is refused.
  if (!bxrRegisterClass(module, kClassName, 0, DxfBrowserWindowProc)) return 0;
  g_browser.mode = mode;
  // The caller's draw data, taken before the preview makes a draw data of its
  // own current, is current again at the end.
  const uint64_t previous_draw = bxrgGetCurrentDrawDataID();
  HWND window = bxrWindowCreate(module, owner, kClassName,
                                mode == kGetFromCad ? KRRES_S_DXF_BROWSER_GET_TITLE
                                                    : KRRES_S_DXF_BROWSER_VIEW_TITLE,
                                0);
  if (!window) {
    UnregisterClassA(kClassName, module);
    return 0;
  }
  // The preview's draw data outlives the panel's window until the loop ends.
  const uint64_t preview = DrawDataId(DxfImportPreviewView());
  bxrInitCommonControls();
  void* previous_window = BxrSetCurhWnd(window);
  if (owner) ShowWindow(owner, SW_HIDE);
  if (mode == kGetFromCad) HandOverPreviewSelection(window);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  UnregisterClassA(kClassName, module);
  BxrSetCurhWnd(previous_window);
  if (owner) ShowWindow(owner, SW_SHOWNORMAL);
  if (preview) bxrgDelDrawDataByID(preview);
  if (previous_draw) bxrgSetCurrentDrawDataByID(previous_draw);
  return 1;
}

}  // namespace

void CentreWindowInParent(HWND window) {
  if (!window) return;
  RECT area = {};
  HWND parent = GetParent(window);
  if (parent) {
    GetClientRect(parent, &area);
    if (!(GetWindowLongPtrA(window, GWL_STYLE) & WS_CHILD))
      MapWindowPoints(parent, nullptr, reinterpret_cast<POINT*>(&area), 2);
  } else {
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
  }
  RECT r = {};
  GetWindowRect(window, &r);
  const BrowserPlace p =
      CentredInArea({area.left, area.top, area.right, area.bottom}, r.right - r.left, r.bottom - r.top);
  SetWindowPos(window, nullptr, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace krdxf

extern "C" {

int bxrCreateFolderTreeWindow(HWND owner, int mode) {
  return krdxf::Guarded([&] { return krdxf::run(owner, mode); });
}

int bxrGetEleFromCadDB(HWND owner) { return bxrCreateFolderTreeWindow(owner, 0); }

}  // extern "C"
