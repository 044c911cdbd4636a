// The DXF import preview panel. One panel exists at a time: the DXF browser
// window holds it, and deletes the preview's draw data when it ends.
#include "dxf_import_preview.h"

#include <cstdint>

#include "bxrlayer/drawview.h"
#include "bxrlayer/getcad.h"
#include "bxrbase/facade.h"
#include "bxrbase/strings.h"
#include "dxf_module.h"
#include "dxf_preview.h"
#include "krres_ids.h"
#include "bxrlayer/resources.h"

namespace krdxf {
namespace {

constexpr int kPreviewMode = 191;
constexpr int kPickBits = 0xA0;  // rectangle selection and picking by click
constexpr int kButtonHeight = 25;
constexpr int kViewTop = 30;     // below the buttons in the get-from-CAD mode
constexpr int kViewShorter = 27;

struct ButtonPlace {
  int id, x, width;
};
constexpr ButtonPlace kButtons[] = {
    {KRRES_C_DXFPV_PICK, 0, 95},       {KRRES_C_DXFPV_LOOK, 100, 125},
    {KRRES_C_DXFPV_SELECT, 230, 95},   {KRRES_C_DXFPV_DESELECT, 330, 95},
    {KRRES_C_DXFPV_CLEAR, 430, 95},    {KRRES_C_DXFPV_TAKE, 530, 95}};

// The panel's draw view, shared by every function here; its window handle is also the key of its
// draw data through DrawDataId. WM_DESTROY sets it back to null, so DxfImportPreviewView and
// clear_selection see that no panel exists.
HWND g_view = nullptr;
// Set by OpenDxfImportPreview before the dialog is created, because init reads it while handling
// WM_INITDIALOG.
int g_mode = 0;

bool viewer_mode() { return g_mode != 0; }
bool ticked(HWND panel, int id) { return IsDlgButtonChecked(panel, id) == BST_CHECKED; }

void apply_pick(HWND panel) {
  if (ticked(panel, KRRES_C_DXFPV_PICK))
    bxrOrDrawFunction(g_view, kPickBits);
  else
    bxrRemoveDrawFunction(g_view, kPickBits);
}

void apply_select(HWND panel) {
  bxrSetViewSelEleStatus(g_view, ticked(panel, KRRES_C_DXFPV_SELECT) ? 1 : 0);
}

// Creates the view and its draw data, then ticks the radio buttons before apply_pick and
// apply_select run, so the view's pick and selection state matches the buttons from the start. In
// the viewer mode LOOK is ticked, so apply_pick removes the pick bits, and every button is hidden.
void init(HWND panel) {
  ClearPreviewedFile();
  g_view = BxrCreatDrawDlgByMode(panel, kPreviewMode);
  bxr_NewDrawView(DrawDataId(g_view));
  if (viewer_mode()) {
    CheckRadioButton(panel, KRRES_C_DXFPV_PICK, KRRES_C_DXFPV_LOOK, KRRES_C_DXFPV_LOOK);
    for (const ButtonPlace& b : kButtons) ShowWindow(GetDlgItem(panel, b.id), SW_HIDE);
  } else {
    CheckRadioButton(panel, KRRES_C_DXFPV_PICK, KRRES_C_DXFPV_LOOK, KRRES_C_DXFPV_PICK);
  }
  CheckRadioButton(panel, KRRES_C_DXFPV_SELECT, KRRES_C_DXFPV_DESELECT, KRRES_C_DXFPV_SELECT);
  apply_pick(panel);
  apply_select(panel);
}

// Buttons keep fixed places in the top row. In the get-from-CAD mode the view starts 30 pixels
// down, and its height is 27 pixels less than the client's: a 600-pixel client gives a view 573
// pixels high.
void layout(HWND panel) {
  for (const ButtonPlace& b : kButtons)
    MoveWindow(GetDlgItem(panel, b.id), b.x, 0, b.width, kButtonHeight, TRUE);
  RECT client = {};
  GetClientRect(panel, &client);
  if (viewer_mode())
    MoveWindow(g_view, 0, 0, client.right, client.bottom, TRUE);
  else
    MoveWindow(g_view, 0, kViewTop, client.right, client.bottom - kViewShorter, TRUE);
}

// Sets the status of every element to 0, then redraws the range 0..count so the cleared selection
// shows.
void clear_selection() {
  if (!g_view) return;
  const int count = bxr_geteledata_count();
  for (int i = 0; i < count; ++i) bxr_seteledata_status(i, 0);
  bxrReDrawPartialEle(g_view, 0, count, 0);
}

void command(HWND panel, int id) {
  switch (id) {
    case KRRES_C_DXFPV_PICK:
    case KRRES_C_DXFPV_LOOK:
      apply_pick(panel);
      break;
    case KRRES_C_DXFPV_SELECT:
    case KRRES_C_DXFPV_DESELECT:
      apply_select(panel);
      break;
    case KRRES_C_DXFPV_CLEAR:
      clear_selection();
      break;
    case KRRES_C_DXFPV_TAKE:
      // Copies the selected elements into a new draw view's data; the lambda gives that data's id,
      // or 0 when no view could be created.
      CopySelectedPreviewElements(DrawDataId(g_view), [] {
        return bxrCreateNewDrawView() ? bxrgGetCurrentDrawDataID() : uint64_t{0};
      });
      HandOverPreviewSelection(GetParent(panel));
      break;
    default:
      break;
  }
}

// Exceptions are caught here, so none leave the dialog procedure; they are reported in a message
// box.
INT_PTR CALLBACK PreviewPanelProc(HWND panel, UINT msg, WPARAM wparam, LPARAM) {
  try {
    switch (msg) {
      case WM_INITDIALOG:
        init(panel);
        return TRUE;
      case WM_SIZE:
        layout(panel);
        return TRUE;
      case WM_COMMAND:
        command(panel, LOWORD(wparam));
        return TRUE;
      case WM_DESTROY:
        g_view = nullptr;
        return FALSE;
      default:
        return FALSE;
    }
  } catch (...) {
    bxrErrMsgBox(panel, "DxfPreview");
    return FALSE;
  }
}

}  // namespace

HWND DxfImportPreviewView() { return g_view; }

HWND OpenDxfImportPreview(HWND browser, HINSTANCE module, int mode) {
  g_mode = mode;
  return bxrDialogCreateWithParam(module, KRRES_D_DXF_PREVIEW, browser, PreviewPanelProc, 0);
}

int HandOverPreviewSelection(HWND browser) {
  if (bxrCreateGetCadDataWindowEx(browser, PreviewedName()) == 4) {
    // More elements are wanted: the browser stays, with a fresh selection.
    bxrgSetCurrentDrawDataByID(DrawDataId(g_view));
    clear_selection();
  } else {
    DestroyWindow(browser);
  }
  return 1;
}

int PreviewDxfFile(HWND, const char* path) {
  if (bxrIsStrNullSpace(path)) return 0;
  // The preview's data is made current before the file is read into the view.
  bxrgSetCurrentDrawDataByID(DrawDataId(g_view));
  bxrDxfInByView(g_view, path);
  SplitPreviewFileName(path);
  return 1;
}

}  // namespace krdxf
