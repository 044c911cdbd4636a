// The view container: the browser's drawing pane with the part's name in an
// owner-drawn caption (context menu to copy names, double click to flip the
// main dialog's layout), the main draw view and the option panel at its right
// edge with the eight view buttons, the colour-by-line-type box and the 3D
// box.
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "browser_links.h"
#include "browser_services.h"
#include "bxrbase/facade.h"
#include "bxrbase/modelname.h"
#include "bxrbase/settings.h"
#include "catalog_queries.h"
#include "catalog_tree.h"
#include "draw_view.h"
#include "kr_port.h"
#include "krres_ids.h"
#include "layer_edition.h"
#include "layer_resources.h"
#include "layer_settings.h"
#include "layer_utils.h"
#include "layer_window_utils.h"
#include "main_dialog.h"
#include "online_session.h"
#include "pane_rules.h"
#include "proc_guard.h"
#include "kr_handle_table.h"
#include "view_container_internal.h"

namespace krbrowser {

// A single holder for the option panel's handle, shared by this file's handlers and the exported
// functions. init_panel sets it, and destroy_panel clears it only if it still names that panel.
BXR_DIALOG_PROPERTY& OptionPanel() {
  static BXR_DIALOG_PROPERTY holder;
  return holder;
}

// True when bit 0x1000 or 0x8000 of the product code is set and bit 0x2000 is clear. For example,
// 0x1000 gives true, 0x3000 gives false and 0x0000 gives false.
bool IsThreeDEdition() {
  const int code = bxrGetCurProductCode();
  return (code & 0x1000 || code & 0x8000) && !(code & 0x2000);
}

}  // namespace krbrowser

namespace {

// Each state is published under this property name as well as kept in g_container_states; lookups
// in this file use only the table.
constexpr const char* kStateProp = "bxrViewContainerState";
constexpr int kViewButtonSize = 22;
constexpr int kOptionPanelWidth = 25;
constexpr int kMenuModelName = 100;
constexpr int kMenuMakerParts = 101;
// What the caption's subclass forwards: right button up and double click.
constexpr UINT kMsgCtlRightButtonUp = 1129;
constexpr UINT kMsgCtlDoubleClick = 1130;

// The two children made in init_container. The state is allocated there and deleted in
// destroy_container, which also destroys both windows.
struct ContainerState {
  HWND view = nullptr;
  HWND panel = nullptr;
};

// The states of this process's view containers, published as a property
// and looked up here on every message.
kr::HandleTable<ContainerState> g_container_states;

// Null for a null handle, or for a container that was never registered or has already been
// destroyed.
ContainerState* state_of(HWND container) { return container ? g_container_states.Get(container) : nullptr; }

// A setting is stored as four little-endian bytes. A read that returns any other length, a missing
// key included, gives the fallback.
int read_int(const char* section, const char* key, int fallback) {
  uint8_t b[4] = {};
  if (bxrReadSettingofBinary(section, key, b, sizeof b) != 4) return fallback;
  return kr_get_le32s(b);
}

void write_int(const char* section, const char* key, int value) {
  uint8_t b[4];
  kr_put_le32(b, static_cast<uint32_t>(value));
  bxrWriteSettingofBinary(section, key, b, sizeof b);
}

bool checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

// Copies box 1111 into bit 0x40 of the current draw view.
int copy_line_type_box(HWND panel) {
  // Returns 0 without reading the box when there is no current draw view; otherwise it returns the
  // result of setting or clearing the bit.
  HWND view = krbrowser::CurrentDrawView().GetHandle();
  if (!view) return 0;
  return checked(panel, KRRES_C_OPT_COLOR_BY_LT) ? bxrOrDrawFunction(view, 0x40)
                                                : bxrRemoveDrawFunction(view, 0x40);
}

// Container ---------------------------------------------------------------

void copy_to_clipboard(HWND container, const char* text) {
  // A failure is reported to the user with an error box.
  if (!bxrSetClipboardData(container, text))
    KRResBoxMessageByID(container, KRRES_S_LINK_URL_FAILED, KRRES_S_LINK_URL_CAPTION, MB_ICONERROR);
}

// Each item is greyed and disabled when its name comes back empty. The maker-parts check reads at
// most 300 bytes with an empty separator; only a chosen item reads the full text, with " / "
// between names. TPM_RETURNCMD returns the chosen ID, or 0 when the menu is dismissed, so no
// WM_COMMAND arrives.
void caption_menu(HWND container) {
  HMENU menu = CreatePopupMenu();
  if (!menu) return;
  char text[256], model[300] = {}, names[2400] = {};
  const bool has_model = bxrGetPartsModelName(model, sizeof model) > 0;
  const bool has_names = bxrGetMakerPartsName(names, 300, "") > 0;
  KRResSprintfByID(text, sizeof text, KRRES_S_VIEW_COPY_MODEL);
  AppendMenuA(menu, MF_STRING | (has_model ? 0 : MF_GRAYED | MF_DISABLED), kMenuModelName, text);
  KRResSprintfByID(text, sizeof text, KRRES_S_VIEW_COPY_NAMES);
  AppendMenuA(menu, MF_STRING | (has_names ? 0 : MF_GRAYED | MF_DISABLED), kMenuMakerParts, text);
  POINT at;
  GetCursorPos(&at);
  const int chosen = TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, at.x,
                                      at.y, container, nullptr);
  DestroyMenu(menu);
  if (chosen == kMenuModelName) {
    std::memset(model, 0, sizeof model);
    bxrGetPartsModelName(model, sizeof model);
    copy_to_clipboard(container, model);
  } else if (chosen == kMenuMakerParts) {
    bxrGetMakerPartsName(names, sizeof names, " / ");
    copy_to_clipboard(container, names);
  }
}

// The main dialog's splitter is flipped only when LayoutFlipMirrors accepts the stored status and
// the main dialog exists. The flipped status is stored in either case, so the next layout follows
// it.
void caption_double_click() {
  HWND main = krbrowser::MainDialog().GetHandle();
  const int status = bxrReadWinPosStatus();
  if (krbrowser::LayoutFlipMirrors(status) && main) bxrFlipMainSplitterY(main);
  write_int("WINPOS", "STATUS", krbrowser::FlipLayoutStatus(status));
  if (main) bxrRelayoutMainDialog(main);
}

// The caption spans the top, with a height of frame plus caption metrics. The panel takes the
// right kOptionPanelWidth pixels and the view takes the rest below the caption. For a
// 600-pixel-wide client, the panel starts at x = 575 and the view is 575 wide. std::abs keeps the
// sizes non-negative on a client narrower than the panel or shorter than the caption.
void layout_container(HWND container) {
  ContainerState* s = state_of(container);
  RECT c;
  GetClientRect(container, &c);
  const int h = GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CYCAPTION);
  const int side = std::abs(c.right - kOptionPanelWidth);
  const int below = std::abs(c.bottom - h);
  HWND caption = krlayer::DlgItem(container, KRRES_C_VIEW_CAPTION);
  if (caption) krlayer::PlaceWindow(caption, 0, 0, c.right, h);
  // The caption is placed even before the state exists.
  if (!s) return;
  if (s->panel) krlayer::PlaceWindow(s->panel, side, h, kOptionPanelWidth, below);
  if (s->view) krlayer::PlaceWindow(s->view, 0, h, side, below);
}

// The state is registered before the children are created, so state_of already finds it when
// layout runs at the end. In 3D editions the new view loses draw bit 0x01. SW_SHOWNA shows the
// panel without activating it.
void init_container(HWND container) {
  krbrowser::ViewContainer().SetHandle(container);
  auto* s = new ContainerState();
  SetPropA(container, kStateProp, s);
  g_container_states.Set(container, s);
  s->view = BxrCreatDrawDlg(container);
  if (s->view) {
    SetParent(s->view, container);
    ShowWindow(s->view, SW_SHOW);
    if (krbrowser::IsThreeDEdition()) bxrRemoveDrawFunction(s->view, 0x01);
  }
  s->panel = bxrDialogCreateWithParam(krbrowser::ModuleInstance().GetHandle(),
                                      KRRES_D_VIEW_OPTIONS, container, bxrViewOptionDlgProc, 0);
  if (s->panel) {
    SetParent(s->panel, container);
    ShowWindow(s->panel, SW_SHOWNA);
  }
  HWND caption = krlayer::DlgItem(container, KRRES_C_VIEW_CAPTION);
  if (caption) {
    // The subclass forwards right-button-up and double clicks to the container as
    // kMsgCtlRightButtonUp and kMsgCtlDoubleClick.
    BxrLoadSubClass(caption, reinterpret_cast<LONG_PTR>(caption), container, 0);
    LONG_PTR style = GetWindowLongPtrA(caption, GWL_STYLE);
    // Static control types form an enumerated field, not flags, so the old type bits are cleared
    // before SS_OWNERDRAW is added. The caption is then painted through WM_DRAWITEM.
    style = (style & ~static_cast<LONG_PTR>(SS_TYPEMASK)) | SS_OWNERDRAW;
    SetWindowLongPtrA(caption, GWL_STYLE, style);
  }
  layout_container(container);
}

// The subclass is removed first. The property and the table entry go before the children are
// destroyed, so no later lookup reaches a state that is being deleted. The shared handle is
// cleared only if it still names this container.
void destroy_container(HWND container) {
  HWND caption = krlayer::DlgItem(container, KRRES_C_VIEW_CAPTION);
  if (caption) BxrUnLoadSubClass(caption);
  ContainerState* s = state_of(container);
  RemovePropA(container, kStateProp);
  g_container_states.Take(container);
  if (s) {
    if (s->view && IsWindow(s->view)) DestroyWindow(s->view);
    if (s->panel && IsWindow(s->panel)) DestroyWindow(s->panel);
    delete s;
  }
  if (krbrowser::ViewContainer().GetHandle() == container)
    krbrowser::ViewContainer().SetHandle(nullptr);
}

// Returns FALSE for every message except WM_CTLCOLORSTATIC. WM_INITDIALOG returns FALSE as well,
// so the dialog manager sets no focus.
INT_PTR container_proc(HWND container, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_INITDIALOG:
      init_container(container);
      return FALSE;
    case WM_SIZE:
      layout_container(container);
      return FALSE;
    case WM_DRAWITEM:
      if (wparam == KRRES_C_VIEW_CAPTION)
        DrawStaticCtlText(reinterpret_cast<const DRAWITEMSTRUCT*>(lparam));
      return FALSE;
    case WM_CTLCOLORSTATIC: {
      HDC dc = reinterpret_cast<HDC>(wparam);
      SetTextColor(dc, GetSysColor(COLOR_CAPTIONTEXT));
      SetBkColor(dc, GetSysColor(COLOR_ACTIVECAPTION));
      // Statics in the container are painted in the active-caption colours, and the brush returned
      // here paints their background.
      return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_ACTIVECAPTION));
    }
    case kMsgCtlRightButtonUp:
      caption_menu(container);
      return FALSE;
    case kMsgCtlDoubleClick:
      caption_double_click();
      return FALSE;
    case WM_DESTROY:
      destroy_container(container);
      return FALSE;
    default:
      return FALSE;
  }
}

// Option panel ------------------------------------------------------------

constexpr int kPanelButtons[] = {
    KRRES_C_OPT_VIEW_0,     KRRES_C_OPT_VIEW_0 + 1, KRRES_C_OPT_VIEW_0 + 2, KRRES_C_OPT_VIEW_0 + 3,
    KRRES_C_OPT_VIEW_0 + 4, KRRES_C_OPT_VIEW_0 + 5, KRRES_C_OPT_VIEW_0 + 6, KRRES_C_OPT_VIEW_0 + 7,
    KRRES_C_OPT_COLOR_BY_LT, KRRES_C_OPT_3D};

// A stored SETCBYLT_STATUS of 1 means unticked; anything else, including a missing value (fallback
// 0), ticks the box. In 3D editions the box is hidden and left unticked, so copy_line_type_box
// then clears bit 0x40. The box is copied into the current view once, at start.
void init_panel(HWND panel) {
  krbrowser::OptionPanel().SetHandle(panel);
  bxrSetDrawViewCtlStatus(panel);
  HWND box = krlayer::DlgItem(panel, KRRES_C_OPT_COLOR_BY_LT);
  if (krbrowser::IsThreeDEdition()) {
    ShowWindow(box, SW_HIDE);
  } else {
    const int status = read_int("SELSET", "SETCBYLT_STATUS", 0);
    CheckDlgButton(panel, KRRES_C_OPT_COLOR_BY_LT, status == 1 ? BST_UNCHECKED : BST_CHECKED);
  }
  KR3DLink_SetCheck(panel, bxrReadSelView3DStatus());
  copy_line_type_box(panel);
  for (int id : kPanelButtons) {
    HWND button = krlayer::DlgItem(panel, id);
    if (button) BxrLoadSubClassEx(button, reinterpret_cast<LONG_PTR>(button), button, 1, 1);
  }
}

// View button n goes at y = 22n, so y = 176 is just below an eighth button. The line-type box and
// the 3D box follow there, one button apart.
void layout_panel(HWND panel) {
  for (int n = 0; n < krbrowser::kViewCount; ++n) {
    HWND button = krlayer::DlgItem(panel, KRRES_C_OPT_VIEW_0 + n);
    if (button)
      krlayer::PlaceWindow(button, 0, kViewButtonSize * n, kViewButtonSize, kViewButtonSize);
  }
  HWND box = krlayer::DlgItem(panel, KRRES_C_OPT_COLOR_BY_LT);
  if (box) krlayer::PlaceWindow(box, 0, 176, kViewButtonSize, kViewButtonSize);
  box = krlayer::DlgItem(panel, KRRES_C_OPT_3D);
  if (box) krlayer::PlaceWindow(box, 0, 198, kViewButtonSize, kViewButtonSize);
}

// A line-type box click copies the bit and redraws the current view. A view button gives its index
// as the offset from KRRES_C_OPT_VIEW_0; choosing a view turns the 3D state off and unticks the 3D
// box on the panel held by OptionPanel before showing the view.
void panel_command(HWND panel, int id) {
  if (id == KRRES_C_OPT_COLOR_BY_LT) {
    copy_line_type_box(panel);
    bxrReDrawEle(krbrowser::CurrentDrawView().GetHandle());
  } else if (id == KRRES_C_OPT_3D) {
    // The remembered state follows the box, so that re-enabling the box
    // later ticks it exactly when the user left it ticked.
    KR3DLink_Set3DState(KR3DLink_IsChecked(panel));
    KR3DLink_ShowView(krbrowser::CurrentDrawView().GetHandle());
  } else if (id >= KRRES_C_OPT_VIEW_0 && id < KRRES_C_OPT_VIEW_0 + krbrowser::kViewCount) {
    bxrSelectPartView(id - KRRES_C_OPT_VIEW_0);
    KR3DLink_Set3DState(0);
    HWND holder = krbrowser::OptionPanel().GetHandle();
    if (holder) CheckDlgButton(holder, KRRES_C_OPT_3D, BST_UNCHECKED);
    KR3DLink_ShowView(krbrowser::CurrentDrawView().GetHandle());
  }
}

// Stores 0 for ticked and 1 for unticked, the inverse of init_panel's reading. 3D editions store
// nothing for this box. The 3D box's state is stored in every edition.
void destroy_panel(HWND panel) {
  if (!krbrowser::IsThreeDEdition())
    write_int("SELSET", "SETCBYLT_STATUS", checked(panel, KRRES_C_OPT_COLOR_BY_LT) ? 0 : 1);
  bxrWriteSelView3DStatus(KR3DLink_IsChecked(panel) ? 1 : 0);
  for (int id : kPanelButtons) {
    HWND button = krlayer::DlgItem(panel, id);
    if (button) BxrUnLoadSubClass(button);
  }
  if (krbrowser::OptionPanel().GetHandle() == panel) krbrowser::OptionPanel().SetHandle(nullptr);
}

// Returns FALSE for every message. WM_INITDIALOG also lays the buttons out, because the panel may
// get no WM_SIZE before it is shown.
INT_PTR panel_proc(HWND panel, UINT msg, WPARAM wparam, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG:
      init_panel(panel);
      layout_panel(panel);
      break;
    case WM_SIZE:
      layout_panel(panel);
      break;
    case WM_COMMAND:
      panel_command(panel, LOWORD(wparam));
      break;
    case WM_DESTROY:
      destroy_panel(panel);
      break;
    default:
      break;
  }
  return FALSE;
}

}  // namespace

extern "C" {

INT_PTR CALLBACK bxrViewDlgProc(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam) {
  return krbrowser::GuardProc("ViewDlg", 0, dialog, msg, wparam, lparam,
                              [&] { return container_proc(dialog, msg, wparam, lparam); });
}

INT_PTR CALLBACK bxrViewOptionDlgProc(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam) {
  return krbrowser::GuardProc("ViewOptionDlg", 0, dialog, msg, wparam, lparam,
                              [&] { return panel_proc(dialog, msg, wparam, lparam); });
}

// Null for a container with no registered state.
HWND bxrGethViewDlg(HWND container) {
  ContainerState* s = state_of(container);
  return s ? s->view : nullptr;
}

HWND bxrGethViewOptionDlg(HWND container) {
  ContainerState* s = state_of(container);
  return s ? s->panel : nullptr;
}

// Combines whether the current part has view n with whether n is the current view.
// bxrSetDrawViewCtlStatus treats 0 as disabled and 2 as ticked.
int bxrGetDrawViewStatus(int n) {
  const int row = bxr_CurrentPartsIndex(1, 0);
  return krbrowser::ViewButtonStatus(bxr_getdata_ViewStatus(n, row) != 0,
                                     bxrSysCurrentDrawView(1, 0) == n);
}

int bxrSetDrawViewCtlStatus(HWND panel) {
  // The eighth view button serves as the sign that the handle is an option panel; any other window
  // returns 0.
  if (!panel || !krlayer::DlgItem(panel, KRRES_C_OPT_VIEW_0 + 7)) return 0;
  const int row = bxr_CurrentPartsIndex(1, 0);
  bool has[krbrowser::kViewCount];
  for (int n = 0; n < krbrowser::kViewCount; ++n) has[n] = bxr_getdata_ViewStatus(n, row) != 0;
  const int current = bxrSysCurrentDrawView(1, 0);
  // When SettleCurrentView returns another valid view, it is stored as the current view before the
  // buttons are set. This keeps the ticked button and the current view in step.
  const int settled = krbrowser::SettleCurrentView(has, current);
  if (settled >= 0 && settled != current) bxrSysCurrentDrawView(0, settled);
  for (int n = 0; n < krbrowser::kViewCount; ++n) {
    const int status = bxrGetDrawViewStatus(n);
    HWND button = krlayer::DlgItem(panel, KRRES_C_OPT_VIEW_0 + n);
    EnableWindow(button, status != 0);
    if (button)
      SendMessageA(button, BM_SETCHECK, status == 2 ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  return 1;
}

// Sets view n for the current part row, reloads the elements into the current draw view and
// updates command states, inside the two window-lock calls. Always returns 0 and leaves the
// panel's buttons as they were.
int bxrSelectPartView(int n) {
  const int row = bxr_CurrentPartsIndex(1, 0);
  bxrSetWindowLockKeep(1);
  bxr_CurrentDrawView(0, row, n);
  bxrReadEleAndNotifyHost(krbrowser::CurrentDrawView().GetHandle(), 1, 1, 0, 0.0, 0);
  bxrUpdateCmdStates();
  BxrSetWindowLockStatus(1);
  return 0;
}

int bxrDrawViewProcEx(int n) {
  bxrSelectPartView(n);
  // The panel is refreshed after the selection so that its ticks follow the new current view.
  bxrSetDrawViewCtlStatus(krbrowser::OptionPanel().GetHandle());
  return 0;
}

HWND bxrDrawView3D(void) {
  // The 3D state and the panel's box are set before the view is shown. The result of
  // KR3DLink_ShowView is returned.
  KR3DLink_Set3DState(1);
  HWND panel = krbrowser::OptionPanel().GetHandle();
  if (panel) CheckDlgButton(panel, KRRES_C_OPT_3D, BST_CHECKED);
  return KR3DLink_ShowView(krbrowser::CurrentDrawView().GetHandle());
}

int bxrgGetDrawColorByLineTypeSet(void) {
  HWND panel = krbrowser::OptionPanel().GetHandle();
  // With a panel, the box decides and its result is returned.
  if (panel) return copy_line_type_box(panel);
  // Without a browser (a DXF dialog of another host) the stored choice
  // stands for the box, as the option panel would start with it.
  HWND view = krbrowser::CurrentDrawView().GetHandle();
  const bool on = !krbrowser::IsThreeDEdition() && read_int("SELSET", "SETCBYLT_STATUS", 0) != 1;
  return on ? bxrOrDrawFunction(view, 0x40) : bxrRemoveDrawFunction(view, 0x40);
}

// Given text is cut to fit the caption. Null text builds the caption from the model name, and
// leaves it empty when there is none. A null container only computes the text. Returns 1 when the
// caption is not empty.
int bxrSetViewPartsNameText(HWND container, const char* text) {
  char caption[300] = {};
  if (text) {
    krbrowser::CutCaptionText(text, caption, sizeof caption);
  } else {
    char model[300] = {};
    if (bxrGetPartsModelName(model, sizeof model) > 0 && model[0])
      KRResSprintfByID(caption, sizeof caption, KRRES_S_VIEW_CAPTION, model);
  }
  if (container) SetDlgItemTextA(container, KRRES_C_VIEW_CAPTION, caption);
  return caption[0] ? 1 : 0;
}

void bxrClearViewMessageCtl(HWND container) {
  if (container) SetDlgItemTextA(container, KRRES_C_VIEW_CAPTION, "");
}

// Both export items are first set to state 3. Each is switched to 0 only when the current catalog
// has ready-made 3D data with a non-zero count, or parametric 3D data with elements, and that
// export function is available.
void bxrUpdate3DOutMenuStates(HMENU menu) {
  if (!menu) return;
  bxrSetMenuStatus(menu, KRRES_CMD_IGES_OUT, 3);
  bxrSetMenuStatus(menu, KRRES_CMD_STEP_OUT, 3);
  HWND catalog = krbrowser::CatalogDialog().GetHandle();
  const bool ready_made = bxrCurCatIs3DData(catalog) && bxr_get3DDataCount() > 0;
  const bool parametric = bxrCurCatIs3DParaData(catalog) && bxr_geteledata_count() > 0;
  if (!ready_made && !parametric) return;
  if (bxrIsFuncIgesEx()) bxrSetMenuStatus(menu, KRRES_CMD_IGES_OUT, 0);
  if (bxrIsFuncStepEx()) bxrSetMenuStatus(menu, KRRES_CMD_STEP_OUT, 0);
}

}  // extern "C"
