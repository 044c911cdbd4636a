// The DXF save dialog. The preview is a draw view of the browser (creation
// mode 95) placed beside the narrowed file list; its window handle keys the
// draw data it shows, which the dialog reads again whenever the mirror boxes
// or the angle change and writes to the chosen file at file-OK. The mirror
// flags and the angle are stored whenever the dialog closes.
#include "dxf_save_dialog.h"

#include <commdlg.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "bxrlayer/browser_dxf.h"
#include "bxrlayer/drawview.h"
#include "bxrbase/facade.h"
#include "bxrbase/strings.h"
#include "dxf_host.h"
#include "dxf_module.h"
#include "dxf_output.h"
#include "dxf_presets.h"
#include "dxf_settings.h"
#include "dxf_writer.h"
#include "krres_ids.h"
#include "bxrlayer/resources.h"

extern "C" int bxrDxfOutSetting(HWND owner, int cad_type);

namespace krdxf {
namespace {

constexpr int kSavePreviewMode = 95;
constexpr int kDialogNameSize = 260;  // the file name and title buffers of the dialog
constexpr int kListWidth = 350;
constexpr int kOptionWidth = 64, kOptionHeight = 25;

// The dialog is modal and one at a time: its preview and what file-OK wrote.
HWND g_preview = nullptr;
bool g_written = false;


DxfSaveOptions read_options(HWND dialog) {
  char text[kAngleTextSize] = {};
  GetDlgItemTextA(dialog, KRRES_C_DXF_ANGLE, text, sizeof text);
  return MakeDxfSaveOptions(IsDlgButtonChecked(dialog, KRRES_C_DXF_MIRROR_X) == BST_CHECKED,
                            IsDlgButtonChecked(dialog, KRRES_C_DXF_MIRROR_Y) == BST_CHECKED, text);
}

void draw_preview(HWND dialog) {
  const DxfSaveOptions options = read_options(dialog);
  Host().read_row(DrawDataId(g_preview), bxr_CurrentPartsIndex(1, 0), options.angle, options.mirror);
}

void show_save_options(HWND dialog) {
  g_written = false;
  // The general preset, whatever CAD type the output was called with.
  LoadDxfPreset(1);
  const DxfSaveOptions options = LoadDxfSaveOptions();
  CheckDlgButton(dialog, KRRES_C_DXF_MIRROR_X, (options.mirror & 1) ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(dialog, KRRES_C_DXF_MIRROR_Y, (options.mirror & 2) ? BST_CHECKED : BST_UNCHECKED);
  SetDlgItemTextA(dialog, KRRES_C_DXF_ANGLE, options.angle_text.c_str());
}

void file_ok(HWND dialog, const OPENFILENAMEA* ofn) {
  const DxfSaveOptions options = read_options(dialog);
  g_written = ofn && ofn->lpstrFile &&
              WriteDxfWithReferencedParts(DrawDataId(g_preview), ofn->lpstrFile, 1,
                                          bxr_CurrentPartsIndex(1, 0), options.angle,
                                          options.mirror) == 1;
}

void save_dialog_command(HWND dialog, int id, int code) {
  switch (id) {
    case KRRES_C_DXF_SAVE_SETTINGS:
      bxrDxfOutSetting(dialog, 1);
      break;
    case KRRES_C_DXF_ANGLE:
      if (code == EN_CHANGE && g_preview) draw_preview(dialog);
      break;
    case KRRES_C_DXF_MIRROR_X:
    case KRRES_C_DXF_MIRROR_Y:
      if (g_preview) draw_preview(dialog);
      break;
    default:
      break;
  }
}

void destroy(HWND dialog) {
  StoreDxfSaveOptions(read_options(dialog));
  if (!g_preview) return;
  bxrgDelDrawDataByID(DrawDataId(g_preview));
  DestroyWindow(g_preview);
  g_preview = nullptr;
}

// The common dialog's file list: its shell view when that holds a list view,
// else its list box.
HWND file_list(HWND common) {
  HWND view = FindWindowExA(common, nullptr, "SHELLDLL_DefView", nullptr);
  if (view && FindWindowExA(view, nullptr, "SysListView32", nullptr)) return view;
  return FindWindowExA(common, nullptr, "ListBox", nullptr);
}

void place(HWND dialog, int id, int x, int y, int width) {
  MoveWindow(GetDlgItem(dialog, id), x, y, width, kOptionHeight, TRUE);
}

// The width a control's one-line text takes in the control's font.
int text_width(HWND control) {
  char text[256] = {};
  GetWindowTextA(control, text, sizeof text);
  HDC dc = GetDC(control);
  if (!dc) return 0;
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)));
  RECT r = {0, 0, 0, 0};
  DrawTextA(dc, text, -1, &r, DT_CALCRECT | DT_SINGLELINE);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return r.right - r.left;
}

// The common dialog's label of the folder box may be narrower than its text
// in the language at hand: it is widened to the text, and the folder box
// beside it gives up that room on its left.
void fit_folder_label(HWND common) {
  constexpr int kFolderLabel = 1091, kFolderBox = 1137;
  HWND label = GetDlgItem(common, kFolderLabel), box = GetDlgItem(common, kFolderBox);
  if (!label || !box) return;
  RECT l, b;
  GetWindowRect(label, &l);
  GetWindowRect(box, &b);
  MapWindowPoints(nullptr, common, reinterpret_cast<POINT*>(&l), 2);
  MapWindowPoints(nullptr, common, reinterpret_cast<POINT*>(&b), 2);
  // The box may overlap the label's rectangle: the label shows up to the box.
  const int grow = text_width(label) - (std::min(l.right, b.left) - l.left);
  if (grow <= 0 || b.right - b.left - grow < kOptionWidth) return;
  MoveWindow(label, l.left, l.top, l.right - l.left + grow, l.bottom - l.top, TRUE);
  // A combo box's window height is that of the box with its dropped list.
  RECT dropped = {};
  SendMessageA(box, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
  const int height = dropped.bottom > dropped.top ? dropped.bottom - dropped.top : b.bottom - b.top;
  MoveWindow(box, b.left + grow, b.top, b.right - b.left - grow, height, TRUE);
}

// The option column is 64 pixels wide, wider where a text with its check box
// or button frame needs more in the language and font at hand.
int option_width(HWND dialog) {
  const int box = GetSystemMetrics(SM_CXMENUCHECK) + 4, frame = 6;
  int width = kOptionWidth;
  for (const auto& [id, extra] : {std::pair{KRRES_C_DXF_MIRROR_X, box},
                                  std::pair{KRRES_C_DXF_MIRROR_Y, box},
                                  std::pair{KRRES_C_DXF_ANGLE_LABEL, 0},
                                  std::pair{KRRES_C_DXF_SAVE_SETTINGS, frame}})
    if (HWND control = GetDlgItem(dialog, id))
      width = std::max(width, text_width(control) + extra);
  return width;
}

}  // namespace

HWND DxfSavePreview() { return g_preview; }
bool DxfTargetWritten() { return g_written; }

void LayoutDxfSaveDialog(HWND dialog) {
  HWND common = GetParent(dialog);
  HWND list = common ? file_list(common) : nullptr;
  if (!list) return;
  RECT r;
  GetWindowRect(list, &r);
  MapWindowPoints(nullptr, common, reinterpret_cast<POINT*>(&r), 2);
  MoveWindow(list, r.left, r.top, kListWidth, r.bottom - r.top, TRUE);
  fit_folder_label(common);
  if (g_preview) return;

  g_preview = BxrCreatDrawDlgByMode(dialog, kSavePreviewMode);
  if (!g_preview) return;
  bxrgGetDrawColorByLineTypeSet();
  SetParent(g_preview, GetDlgItem(dialog, KRRES_C_DXF_SAVE_PLACE));
  MoveWindow(g_preview, r.left + kListWidth + 2, r.top - 10,
             std::abs(r.right - r.left - (kListWidth + 3)), std::abs(r.bottom - r.top), TRUE);
  const int x = r.right + 2, w = option_width(dialog);
  place(dialog, KRRES_C_DXF_MIRROR_X, x, r.top, w);
  place(dialog, KRRES_C_DXF_MIRROR_Y, x, r.top + 25, w);
  place(dialog, KRRES_C_DXF_ANGLE_LABEL, x, r.top + 55, w);
  place(dialog, KRRES_C_DXF_ANGLE, x, r.top + 80, w);
  place(dialog, KRRES_C_DXF_SAVE_SETTINGS, x, r.top + 105, w);
  draw_preview(dialog);
}

UINT_PTR CALLBACK DxfSaveDialogHook(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam) {
  try {
    switch (msg) {
      case WM_INITDIALOG:
        show_save_options(dialog);
        return TRUE;
      case WM_SIZE:
      case WM_SETREDRAW:
        LayoutDxfSaveDialog(dialog);
        return FALSE;
      case WM_NOTIFY: {
        const auto* notify = reinterpret_cast<const OFNOTIFYA*>(lparam);
        if (notify && notify->hdr.code == CDN_FILEOK) {
          file_ok(dialog, notify->lpOFN);
          // The dialog closes whatever the write gave.
          SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 0);
          return TRUE;
        }
        return FALSE;
      }
      case WM_COMMAND:
        save_dialog_command(dialog, LOWORD(wparam), HIWORD(wparam));
        return FALSE;
      case WM_CONTEXTMENU:
        return TRUE;
      case WM_DESTROY:
        destroy(dialog);
        return FALSE;
      default:
        return FALSE;
    }
  } catch (...) {
    bxrErrMsgBox(dialog, "DxfSaveDlg");
    return FALSE;
  }
}

int AskDxfTargetFile(HWND owner, char* target) {
  // The dialog takes the first 260 bytes of the target buffer: a longer
  // proposal is shortened there, never split inside a double-byte character.
  char title[kDialogNameSize] = {};
  bxr_strncpy(title, target, sizeof title);
  std::memcpy(target, title, sizeof title);
  OPENFILENAMEA ofn = {};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.hInstance = KRResGetLibrary();
  ofn.lpstrFilter = "dxf files(*.dxf)\0*.dxf\0All files(*.*)\0*.*\0";
  ofn.lpstrFile = target;
  ofn.nMaxFile = kDialogNameSize;
  ofn.lpstrFileTitle = title;
  ofn.nMaxFileTitle = kDialogNameSize;
  ofn.lpstrDefExt = "dxf";
  ofn.Flags = OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_ENABLETEMPLATE |
              OFN_ENABLEHOOK | OFN_EXPLORER;
  ofn.lpTemplateName = MAKEINTRESOURCEA(KRRES_D_DXF_SAVE);
  ofn.lpfnHook = DxfSaveDialogHook;
  g_written = false;
  return GetSaveFileNameA(&ofn) ? 1 : 0;
}

}  // namespace krdxf
