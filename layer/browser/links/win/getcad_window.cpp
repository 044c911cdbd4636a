// The get-CAD-data window: a modal box holding a lasting panel with eight
// draw views (views 0 to 7 of a part, one per view button), in which a CAD
// host collects drawings and saves them as the views of the current parts
// row or of a new row through the editor library. The box ends with 4 when
// the caller is to fetch elements into the ticked view (the panel is hidden
// and kept), 5 after saving, 6 when cancelled and 0 when the panel could not
// be made.
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "browser_services.h"
#include "bxrbase/facade.h"
#include "core_api.h"
#include "draw_view.h"
#include "getcad_window.h"
#include "krres_ids.h"
#include "layer_resources.h"
#include "layer_settings.h"
#include "layer_utils.h"
#include "layer_window_utils.h"
#include "lib_links.h"
#include "proc_guard.h"
#include "view_container_internal.h"

namespace {

constexpr int kViews = 8;
constexpr int kFirstButton = KRRES_C_GETCAD_VIEW_0;
constexpr int kGetCadMode = 30;  // measuring, pan, zoom window, refit
constexpr int kMessageLine = 1012;
constexpr char kViewProp[] = "DrawViewhWnd";
constexpr char kGetCadSection[] = "GETCADDT";
constexpr char kInsertKey[] = "CADDATA_INSERT";
constexpr char kCaption[] = "GETCADDATA";

HWND g_box = nullptr;
HWND g_panel = nullptr;
char g_name[1024] = {};

HINSTANCE module() { return static_cast<HINSTANCE>(KRGetMainModuleHandle()); }

HWND button(HWND panel, int n) { return GetDlgItem(panel, kFirstButton + n); }
HWND view_of(HWND panel, int n) { return static_cast<HWND>(GetPropA(button(panel, n), kViewProp)); }
// The ticked view button's number, -1 when none is ticked.
int ticked(HWND panel) {
  for (int n = 0; n < kViews; ++n)
    if (IsDlgButtonChecked(panel, kFirstButton + n) == BST_CHECKED) return n;
  return -1;
}

// The view of the ticked button, null when none is ticked or it has none.
HWND ticked_view(HWND panel) {
  const int n = ticked(panel);
  return n < 0 ? nullptr : view_of(panel, n);
}

void size_to_client(HWND panel, HWND box) {
  RECT r = {};
  GetClientRect(box, &r);
  MoveWindow(panel, 0, 0, r.right - r.left, r.bottom - r.top, TRUE);
}

// The view's message line sends its tool-tip events to the view.
void resubclass_line(HWND view) {
  HWND line = GetDlgItem(view, kMessageLine);
  if (!line) return;
  BxrUnLoadSubClass(line);
  BxrLoadSubClass(line, reinterpret_cast<LONG_PTR>(line), view, 0);
}

void place_view(HWND panel, HWND view) {
  RECT r = {};
  GetClientRect(panel, &r);
  MoveWindow(view, 0, 0, r.right - 22, std::abs(r.bottom - 90), TRUE);
}

// Shows the view of button n, making it on first use; the other views are
// hidden and the shown one becomes the current draw view.
void show_view(HWND panel, int n) {
  HWND view = view_of(panel, n);
  if (view) {
    ShowWindow(view, SW_SHOWNA);
    resubclass_line(view);
  } else {
    view = BxrCreatDrawDlgByMode(panel, kGetCadMode);
    if (!view) return;
    SetParent(view, panel);
    place_view(panel, view);
    SetPropA(button(panel, n), kViewProp, view);
    bxr_NewDrawView(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(view)));
  }
  for (int other = 0; other < kViews; ++other) {
    HWND v = view_of(panel, other);
    if (v && IsDlgButtonChecked(panel, kFirstButton + other) != BST_CHECKED) ShowWindow(v, SW_HIDE);
  }
  bxrSetCurDrawView(view);
}

void tick_only(HWND panel, int n) {
  for (int i = 0; i < kViews; ++i) CheckDlgButton(panel, kFirstButton + i, i == n ? BST_CHECKED : BST_UNCHECKED);
}

void layout(HWND panel) {
  RECT r = {};
  GetClientRect(panel, &r);
  const int w = r.right - r.left, h = r.bottom - r.top;
  const int x = std::abs(w - 320) / 5;
  for (int n = 0; n < kViews; ++n) {
    if (HWND v = view_of(panel, n)) MoveWindow(v, 0, 0, w - 22, std::abs(h - 90), TRUE);
    MoveWindow(button(panel, n), std::abs(w - 22), 22 * n, 22, 22, TRUE);
  }
  struct Place {
    int id, x, y, w;
  };
  const Place places[] = {{KRRES_C_GETCAD_NAME_LABEL, x, h - 78, 60},
                          {KRRES_C_GETCAD_NAME, x + 60, h - 80, 235},
                          {KRRES_C_GETCAD_INSERT, x + 300, h - 80, 80},
                          {KRRES_C_GETCAD_FETCH, x, h - 43, 80},
                          {KRRES_C_GETCAD_CLEAR, 2 * x + 80, h - 43, 80},
                          {IDOK, 3 * x + 160, h - 43, 80},
                          {IDCANCEL, 4 * x + 240, h - 43, 80}};
  for (const Place& p : places) MoveWindow(GetDlgItem(panel, p.id), p.x, p.y, p.w, 23, TRUE);
}

// The name edit: the typed name while inserting a new row, else the current
// row's name, disabled (with `save`, the typed name is kept first).
void update_name(HWND panel, bool save) {
  HWND edit = GetDlgItem(panel, KRRES_C_GETCAD_NAME);
  if (IsDlgButtonChecked(panel, KRRES_C_GETCAD_INSERT) == BST_CHECKED) {
    SetWindowTextA(edit, g_name);
    EnableWindow(edit, TRUE);
    return;
  }
  if (save) GetWindowTextA(edit, g_name, sizeof g_name);
  EnableWindow(edit, FALSE);
  const char* row_name = bxr_getPartsName(bxr_CurrentPartsIndex(1, 0));
  SetWindowTextA(edit, row_name ? row_name : g_name);
}

// The button of the view ticked in the browser's option panel, 0 without one.
int option_panel_view() {
  HWND options = bxrGethViewOptionDlg(krbrowser::ViewContainer().GetHandle());
  if (!options) return 0;
  for (int n = 0; n < kViews; ++n)
    if (IsDlgButtonChecked(options, KRRES_C_OPT_VIEW_0 + n) == BST_CHECKED) return n;
  return 0;
}

void init_panel(HWND panel) {
  g_panel = panel;
  for (int n = 0; n < kViews; ++n) {
    HWND b = button(panel, n);
    RemovePropA(b, kViewProp);
    BxrLoadSubClassEx(b, reinterpret_cast<LONG_PTR>(b), b, 1, 1);
  }
  const int first = option_panel_view();
  tick_only(panel, first);
  show_view(panel, first);
  layout(panel);
  int insert = 0;
  bxrReadSettingofBinary(kGetCadSection, kInsertKey, &insert, sizeof insert);
  const bool has_rows = bxr_getdata_count() > 0;
  if (!has_rows) insert = 1;
  EnableWindow(GetDlgItem(panel, KRRES_C_GETCAD_INSERT), has_rows ? TRUE : FALSE);
  CheckDlgButton(panel, KRRES_C_GETCAD_INSERT, insert == 1 ? BST_CHECKED : BST_UNCHECKED);
  update_name(panel, false);
}

void destroy_panel(HWND panel) {
  for (int n = 0; n < kViews; ++n) {
    HWND b = button(panel, n);
    HWND view = static_cast<HWND>(RemovePropA(b, kViewProp));
    BxrUnLoadSubClass(b);
    if (view) {
      bxrgDelDrawDataByID(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(view)));
      DestroyWindow(view);
    }
  }
  const int insert = IsDlgButtonChecked(panel, KRRES_C_GETCAD_INSERT) == BST_CHECKED ? 1 : 0;
  bxrWriteSettingofBinary(kGetCadSection, kInsertKey, &insert, sizeof insert);
  if (g_panel == panel) g_panel = nullptr;
}

// Writes every view through the editor and re-saves the data file; asks to
// try again when that fails. The box ends with 5 only after a re-save that
// did not fail.
void save(HWND panel) {
  for (;;) {
    // Without the editor's save functions one message is enough, and the
    // panel stays open with its views.
    if (!BxrEditLink_HasSaves(panel)) return;
    const int insert = IsDlgButtonChecked(panel, KRRES_C_GETCAD_INSERT) == BST_CHECKED ? 1 : 0;
    char name[1024] = {};
    GetDlgItemTextA(panel, KRRES_C_GETCAD_NAME, name, sizeof name);
    std::string views;
    char section[56] = {};
    int error = 0, r = 0;
    const int row = bxr_CurrentPartsIndex(1, 0);
    for (int n = 0; n < kViews; ++n) {
      const int saved = BxrEditLink_SavePrgEleFile(panel, view_of(panel, n), row, n, r, insert, section, &error);
      if (saved != 0) {
        r = saved;
        views += static_cast<char>('0' + n);
      } else if (!insert && bxr_getdata_ViewStatus(n, row) != 0) {
        views += static_cast<char>('0' + n);
      }
    }
    const int result = BxrEditReSaveData(panel, views.c_str(), name, r, section, nullptr, insert);
    // A re-save that wrote nothing after views were saved is a failure too.
    if (result == -1 || error != 0 || (r > 0 && result == 0)) {
      if (KRResBoxMessageByID(panel, KRRES_S_GETCAD_SAVE_FAILED, KRRES_S_APP_ERROR_CAPTION,
                              MB_ICONQUESTION | MB_RETRYCANCEL) == IDRETRY)
        continue;
      return;
    }
    const int shown = ticked(panel);
    if (g_box) EndDialog(g_box, 5);
    if (r > 0) bxrReLoadCurDrawData(r, row + insert, shown < 0 ? 0 : shown, 1);
    return;
  }
}

void command(HWND panel, int id) {
  switch (id) {
    case IDOK:
      save(panel);
      return;
    case IDCANCEL:
      if (g_box) EndDialog(g_box, 6);
      return;
    case KRRES_C_GETCAD_FETCH: {
      HWND box = g_box;
      ShowWindow(panel, SW_HIDE);
      SetParent(panel, nullptr);
      if (box) EndDialog(box, 4);
      return;
    }
    case KRRES_C_GETCAD_CLEAR: {
      HWND view = ticked_view(panel);
      if (!view) return;
      bxrCreateNewDrawView();
      InvalidateRect(view, nullptr, TRUE);
      UpdateWindow(view);
      return;
    }
    case KRRES_C_GETCAD_INSERT:
      update_name(panel, true);
      return;
    default:
      if (id >= kFirstButton && id < kFirstButton + kViews) {
        tick_only(panel, id - kFirstButton);
        show_view(panel, id - kFirstButton);
      }
  }
}

INT_PTR CALLBACK panel_proc(HWND panel, UINT msg, WPARAM wparam, LPARAM lparam) {
  return krbrowser::GuardProc(kCaption, 0, panel, msg, wparam, lparam, [&]() -> INT_PTR {
    switch (msg) {
      case WM_INITDIALOG:
        init_panel(panel);
        return 1;
      case WM_DESTROY:
        destroy_panel(panel);
        return 1;
      case WM_SIZE:
        layout(panel);
        return 1;
      case WM_COMMAND:
        command(panel, LOWORD(wparam));
        return 1;
    }
    return 0;
  });
}

void init_box(HWND box) {
  g_box = box;
  SetWindowLongPtrA(box, GWL_STYLE, GetWindowLongPtrA(box, GWL_STYLE) & ~static_cast<LONG_PTR>(WS_THICKFRAME));
  char title[1024] = {};
  KRResLoadString(KRRES_S_GETCAD_TITLE, title, sizeof title);
  SetWindowTextA(box, title);
  SetWindowPos(box, nullptr, 0, 0, 430, 370, SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
  if (g_panel) {
    size_to_client(g_panel, box);
    SetParent(g_panel, box);
    ShowWindow(g_panel, SW_SHOWNA);
    if (HWND view = ticked_view(g_panel)) {
      bxrdrawele(1, view);
      resubclass_line(view);
    }
    return;
  }
  HWND panel = bxrDialogCreateWithParam(module(), KRRES_D_GETCAD_PANEL, box, panel_proc, 0);
  if (!panel) {
    EndDialog(box, 0);
    return;
  }
  g_panel = panel;
  size_to_client(panel, box);
}

INT_PTR CALLBACK box_proc(HWND box, UINT msg, WPARAM wparam, LPARAM lparam) {
  return krbrowser::GuardProc(kCaption, 0, box, msg, wparam, lparam, [&]() -> INT_PTR {
    switch (msg) {
      case WM_INITDIALOG:
        init_box(box);
        return 1;
      case WM_SIZE:
        if (g_panel) size_to_client(g_panel, box);
        return 1;
      case WM_CLOSE:
        EndDialog(box, 6);
        return 1;
      case WM_DESTROY:
        if (g_box == box) g_box = nullptr;
        return 1;
    }
    return 0;
  });
}

int run_box(HWND owner, const char* name, bool ex) {
  if (!g_panel) {
    if (name)
      bxr_strncpy(g_name, name, sizeof g_name);
    else
      g_name[0] = '\0';
  } else if (ex && g_name[0] == '\0' && name && *name) {
    bxr_strncpy(g_name, name, sizeof g_name);
    update_name(g_panel, false);
  }
  if (!owner) owner = krbrowser::OwnerWindow().GetHandle();
  const INT_PTR result = bxrBoxDialogWithParam(module(), KRRES_D_KESTREL_SHELL, owner, box_proc, 0);
  return result < 0 ? 0 : static_cast<int>(result);
}

}  // namespace

extern "C" {

int bxrCreateGetCadDataWindow(const char* name) { return run_box(nullptr, name, false); }

int bxrCreateGetCadDataWindowEx(HWND owner, const char* name) { return run_box(owner, name, true); }

int bxrCreateNewDrawView(void) {
  HWND view = g_panel ? ticked_view(g_panel) : nullptr;
  return view ? bxr_NewDrawView(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(view))) : 0;
}

void bxrDestroyGetCadDataWindow(void) {
  g_box = nullptr;
  if (g_panel) DestroyWindow(g_panel);
  g_panel = nullptr;
}

}  // extern "C"
