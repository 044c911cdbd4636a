// The main dialog's rebar and command toolbar: creating them with their
// buttons, separators, widths and image lists, the main ini's hidden
// buttons, the button helpers by command id and the embedded-host switch.
#include <windows.h>
#include <commctrl.h>

#include <vector>

#include "browser_services.h"
#include "catalog_dialog_rules.h"
#include "catalog_queries.h"
#include "cmd_toolbar_internal.h"
#include "core_api.h"
#include "krres_ids.h"
#include "layer_edition.h"
#include "layer_resources.h"
#include "layer_settings.h"
#include "layer_utils.h"
#include "main_dialog.h"
#include "online_edit.h"
#include "online_session.h"
#include "toolbar_buttons_internal.h"

namespace {

// Builds the main dialog's command toolbar inside a rebar band and keeps its buttons and
// separators consistent as buttons are shown and hidden. bxrCreateCmdReBar creates the rebar, then
// bxrCreateCmdToolBar fills the toolbar from CmdToolBarButtons, sets widths, inserts separators,
// hides buttons listed in the INVISIBLE ini section and subclasses it; the band is then sized from
// the finished toolbar. Each show or hide helper ends with hide_lone_separators, which marks the
// separators it hides itself with kLoneSeparator so it can tell them from those hidden on purpose.
// The pane helpers make the chosen pane button the only checked one, and KRSetToolBarForActiveX
// removes the toolbar and rebar for an embedded host.
constexpr int kToolBarId = 16897;
constexpr int kButtonBitmap = 179;
// Each image in the bitmap strip is 16 pixels wide.
constexpr int kImageWidth = 16;
// The number of images by which each list may grow when images are added.
constexpr int kImageGrow = 10;
// The five pane buttons. They are the only commands bxrSelectCatPaneButton accepts, and all of
// them are unchecked before one is checked.
constexpr int kPaneButtons[] = {16898, 16899, 16900, 16901, 16906};
// Window property that holds the hot image list so bxrDestroyToolBarWnd can destroy it.
constexpr char kHotImagesProp[] = "KrCmdToolBarHot";

// Set to 1 by KRSetToolBarForActiveX and never reset in this module; read through
// KRGetActiveXStatus.
int g_activex_status = 0;

// The image of each command in bitmap 179.
int image_of(int command) {
  switch (command) {
    case 16907:
      return 6;
    case 16902:
      return 4;
    case 16909:
      return 9;
    case 16903:
      return 5;
    case 16898:
      return 0;
    case 16899:
      return 1;
    case 16900:
    case 16906:
      return 2;
    case 16901:
      return 3;
    // Any command not listed above, including 16910, uses image 8.
    default:
      return 8;  // 16910
  }
}

BYTE style_of(int command) {
  // A drop-down for 16907, plain check buttons for 16902, 16909 and 16903, a push button for
  // 16910, and check-group style for every other command.
  switch (command) {
    case 16907:
      return BTNS_DROPDOWN;
    case 16902:
    case 16909:
    case 16903:
      return BTNS_CHECK;
    case 16910:
      return BTNS_BUTTON;
    default:
      return BTNS_CHECKGROUP;
  }
}

// The online pair needs FUNC/ONLINE, the internet library and product bit
// 0x20.
bool with_online_pair() {
  return bxrIsFuncOnLine() != 0 && BxrWinInternet_IsLoaded() != 0 &&
         (bxrGetProductType() & 0x20) != 0;
}

HIMAGELIST load_images(UINT flags) {
  // Called twice: with LR_MONOCHROME for the normal list and with LR_CREATEDIBSECTION for the hot
  // list. Both are loaded from the resource library's bitmap with CLR_DEFAULT.
  return ImageList_LoadImageA(KRResGetLibrary(), MAKEINTRESOURCEA(kButtonBitmap), kImageWidth,
                              kImageGrow, CLR_DEFAULT, IMAGE_BITMAP, flags);
}

// The toolbar class's procedure, which every toolbar this module makes had
// before it was subclassed. The subclass replaces the window procedure
// itself: the common controls' subclass chain reads a window property on
// every message, a round trip to the window server under Wine.
WNDPROC g_toolbar_proc = nullptr;

// The recent-parts menu is owned by the toolbar: its item requests go to
// the main dialog's handlers.
LRESULT CALLBACK toolbar_subclass(HWND toolbar, UINT msg, WPARAM wparam, LPARAM lparam) {
  // Owner-draw measuring and drawing for the menu go to the main dialog. With no main dialog, they
  // fall through to the original procedure.
  if (msg == WM_MEASUREITEM || msg == WM_DRAWITEM) {
    HWND main = krbrowser::MainDialog().GetHandle();
    if (main) return SendMessageA(main, msg, wparam, lparam);
  }
  return CallWindowProcA(g_toolbar_proc, toolbar, msg, wparam, lparam);
}

void subclass_toolbar(HWND toolbar) {
  const auto previous = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(toolbar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(toolbar_subclass)));
  // Only the first call records the previous procedure. A second call on an already subclassed
  // toolbar would otherwise store toolbar_subclass as the original, and CallWindowProcA would then
  // recurse.
  if (!g_toolbar_proc) g_toolbar_proc = previous;
}

void apply_invisible(HWND toolbar) {
  // Checks every command id from 16898 to 16910. An INVISIBLE entry equal to 1 hides an existing
  // button, and the separator before it is hidden on purpose (mark 0).
  for (int command = 16898; command <= 16910; ++command) {
    char text[64] = {};
    bxrGetPrivateInifileStringByIntKey("INVISIBLE", command, text, sizeof text);
    if (bxratoi(text) != 1 || !bxrIsToolBarButton(toolbar, command)) continue;
    bxrHideToolBarButton(toolbar, command);
    bxrShowToolBarSeparator(toolbar, command, 1);
  }
}

HWND main_toolbar(HWND main_dialog) { return bxrGetCmdToolBarWnd(main_dialog); }

// A separator hidden only because nothing visible stands beside it carries
// this mark in its data, so that it shows again once a button beside it does.
constexpr DWORD_PTR kLoneSeparator = 1;

// Shows or hides a separator and sets its mark; the result of the showing.
int set_separator(HWND toolbar, int command, bool hidden, DWORD_PTR mark) {
  // The TB_HIDEBUTTON result is returned. The mark is written into the item's data whether or not
  // the hide succeeded.
  const LRESULT result = SendMessageA(toolbar, TB_HIDEBUTTON, static_cast<WPARAM>(command),
                                      MAKELPARAM(hidden ? TRUE : FALSE, 0));
  TBBUTTONINFOA info = {};
  info.cbSize = sizeof info;
  info.dwMask = TBIF_LPARAM;
  info.lParam = mark;
  SendMessageA(toolbar, TB_SETBUTTONINFOA, static_cast<WPARAM>(command),
               reinterpret_cast<LPARAM>(&info));
  return static_cast<int>(result);
}

// The fixed separator positions put some separators side by side, and hidden
// buttons leave more so: hides every separator with nothing visible between
// it and the previous one or with no visible button after it, and shows
// again those it hid before that are needed now. A separator hidden on
// purpose (with its button or by the layout) stays hidden.
void hide_lone_separators(HWND toolbar) {
  if (!toolbar) return;
  const int count = static_cast<int>(SendMessageA(toolbar, TB_BUTTONCOUNT, 0, 0));
  // A non-positive count gives empty lists, so nothing is changed.
  std::vector<TBBUTTON> items(static_cast<size_t>(count > 0 ? count : 0));
  std::vector<krbrowser::ToolBarEntry> bar;
  for (int i = 0; i < count; ++i) {
    TBBUTTON& b = items[static_cast<size_t>(i)];
    SendMessageA(toolbar, TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&b));
    const bool separator = (b.fsStyle & BTNS_SEP) != 0;
    // A hidden separator carrying the lone mark counts as not meant hidden, so it can come back
    // when it stops being lone. Any other hidden item keeps its state.
    const bool meant_hidden =
        (b.fsState & TBSTATE_HIDDEN) != 0 && !(separator && b.dwData == kLoneSeparator);
    bar.push_back({b.idCommand, separator, meant_hidden});
  }
  const std::vector<bool> lone = krbrowser::CmdToolBarLoneSeparators(bar);
  for (size_t i = 0; i < bar.size(); ++i) {
    if (!bar[i].separator) continue;
    const bool hidden = bar[i].hidden || lone[i];
    // The mark goes only on separators hidden for being lone; a separator hidden on purpose keeps
    // mark 0 even when it is also lone.
    const DWORD_PTR mark = lone[i] && !bar[i].hidden ? kLoneSeparator : 0;
    // Sends messages only where the state or the mark differs. Example: a shown separator that
    // becomes lone is hidden with mark 1. On a later pass, that mark makes it count as not meant
    // hidden, so once it is no longer lone it is shown again and its mark is reset to 0.
    if (hidden != ((items[i].fsState & TBSTATE_HIDDEN) != 0) || mark != items[i].dwData)
      set_separator(toolbar, bar[i].command, hidden, mark);
  }
}

}  // namespace

extern "C" {

// Returns null if the window cannot be created. Each button starts enabled, and 16906 also starts
// hidden. All buttons are added in one TB_ADDBUTTONS call before widths are set. Separators are
// inserted after TB_AUTOSIZE at the positions from CmdToolBarSeparatorPositions, and the last of
// them starts hidden.
HWND bxrCreateCmdToolBar(HWND rebar) {
  HWND toolbar = CreateWindowExA(
      0, TOOLBARCLASSNAMEA, "",
      WS_CHILD | WS_VISIBLE | TBSTYLE_LIST | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NORESIZE, 0, 0,
      0, 0, rebar, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kToolBarId)),
      krbrowser::ModuleInstance().GetHandle(), nullptr);
  if (!toolbar) return nullptr;
  SendMessageA(toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  SendMessageA(toolbar, TB_SETIMAGELIST, 0,
               reinterpret_cast<LPARAM>(load_images(LR_MONOCHROME)));
  HIMAGELIST hot = load_images(LR_CREATEDIBSECTION);
  SendMessageA(toolbar, TB_SETHOTIMAGELIST, 0, reinterpret_cast<LPARAM>(hot));
  // The hot list is kept as a property for bxrDestroyToolBarWnd.
  SetPropA(toolbar, kHotImagesProp, hot);

  const bool online_pair = with_online_pair();
  const auto buttons = krbrowser::CmdToolBarButtons(online_pair);
  // Holds 16 entries, so the list from CmdToolBarButtons must not be longer than that.
  TBBUTTON list[16] = {};
  int count = 0;
  for (const auto& b : buttons) {
    const BYTE state = static_cast<BYTE>(TBSTATE_ENABLED | (b.command == 16906 ? TBSTATE_HIDDEN : 0));
    KRSetToolBarCmdInfo(toolbar, count, &list[count], image_of(b.command), b.command, state,
                        style_of(b.command));
    ++count;
  }
  SendMessageA(toolbar, TB_ADDBUTTONSA, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(list));
  for (const auto& b : buttons) {
    const int width = krbrowser::CmdToolBarDefaultWidth(b.command);
    // A width of 0 or less keeps the button's automatic width.
    if (width > 0) KRSetToolBarCmdBtnWidth(toolbar, b.command, width);
  }
  SendMessageA(toolbar, TB_AUTOSIZE, 0, 0);
  SendMessageA(toolbar, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
  const auto at = krbrowser::CmdToolBarSeparatorPositions(online_pair);
  for (size_t i = 0; i < at.size(); ++i)
    KRInsertSeparateToolBar(toolbar, at[i], 0, i + 1 == at.size() ? TBSTATE_HIDDEN : 0);
  // The recent-parts button is enabled only when building the recent-parts menu without a menu
  // handle gives a positive count.
  KRSetToolBarEnableStatus(toolbar, 16907, bxrMakeRecentPartsMenu(nullptr) > 0);
  apply_invisible(toolbar);
  // 16909 starts hidden whatever the INVISIBLE section says.
  bxrHideToolBarButton(toolbar, 16909);
  // Runs once all hiding is done, and the subclass is installed only after the toolbar is fully
  // built.
  hide_lone_separators(toolbar);
  subclass_toolbar(toolbar);
  return toolbar;
}

// Returns the toolbar, not the rebar; if the toolbar cannot be made, the rebar is destroyed and
// null is returned. The band's size and ideal size are both the toolbar's full width, and its
// minimum width is 0, so RBBS_USECHEVRON can show a chevron when the band is narrower. The minimum
// height comes from the frame metric and the button height, which is the high word of
// TB_GETBUTTONSIZE.
HWND bxrCreateCmdReBar(HWND main_dialog) {
  INITCOMMONCONTROLSEX init = {sizeof init, ICC_COOL_CLASSES | ICC_BAR_CLASSES};
  InitCommonControlsEx(&init);
  HWND rebar = CreateWindowExA(
      WS_EX_TOOLWINDOW, REBARCLASSNAMEA, "",
      WS_CHILD | WS_VISIBLE | WS_DLGFRAME | RBS_VARHEIGHT | RBS_BANDBORDERS, 0, 0, 0, 0,
      main_dialog, reinterpret_cast<HMENU>(static_cast<INT_PTR>(KRRES_C_MAIN_REBAR)),
      krbrowser::ModuleInstance().GetHandle(), nullptr);
  if (!rebar) return nullptr;
  HWND toolbar = bxrCreateCmdToolBar(rebar);
  if (!toolbar) {
    DestroyWindow(rebar);
    return nullptr;
  }
  REBARINFO info = {sizeof info, 0, nullptr};
  SendMessageA(rebar, RB_SETBARINFO, 0, reinterpret_cast<LPARAM>(&info));
  SIZE max = {};
  SendMessageA(toolbar, TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&max));
  const DWORD button = static_cast<DWORD>(SendMessageA(toolbar, TB_GETBUTTONSIZE, 0, 0));
  REBARBANDINFOA band = {};
  band.cbSize = sizeof band;
  band.fMask = RBBIM_STYLE | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE | RBBIM_IDEALSIZE;
  band.fStyle = RBBS_BREAK | RBBS_CHILDEDGE | RBBS_USECHEVRON;
  band.hwndChild = toolbar;
  band.cxMinChild = 0;
  band.cyMinChild = static_cast<UINT>(
      krbrowser::CmdBandMinHeight(GetSystemMetrics(SM_CYFRAME), HIWORD(button)));
  band.cx = static_cast<UINT>(max.cx);
  band.cxIdeal = static_cast<UINT>(max.cx);
  SendMessageA(rebar, RB_INSERTBANDA, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&band));
  return toolbar;
}

void bxrDestroyToolBarWnd(HWND toolbar) {
  if (!toolbar) return;
  // TB_SETIMAGELIST with 0 detaches the normal list and returns it.
  HIMAGELIST normal =
      reinterpret_cast<HIMAGELIST>(SendMessageA(toolbar, TB_SETIMAGELIST, 0, 0));
  SendMessageA(toolbar, TB_SETHOTIMAGELIST, 0, 0);
  // The hot list is detached and taken back from the window property; both lists are destroyed
  // before the window.
  HIMAGELIST hot = static_cast<HIMAGELIST>(RemovePropA(toolbar, kHotImagesProp));
  if (normal) ImageList_Destroy(normal);
  if (hot) ImageList_Destroy(hot);
  DestroyWindow(toolbar);
}

// Destroys the command toolbar and the rebar and relays out the main dialog. When a main dialog
// record exists, it reapplies the saved window position with the stored splitter positions.
// Returns the result of bxrRelayoutMainDialog.
int KRSetToolBarForActiveX(void) {
  HWND main = krbrowser::MainDialog().GetHandle();
  bxrDestroyCmdToolBar(main);
  HWND rebar = main ? GetDlgItem(main, KRRES_C_MAIN_REBAR) : nullptr;
  if (rebar) DestroyWindow(rebar);
  const int result = bxrRelayoutMainDialog(main);
  bxrMainDialogRecord* rec = krbrowser::MainRecord(main);
  if (rec)
    bxrLayoutMainDialog(bxrReadWinPosStatus(), main, static_cast<int>(rec->splitter_x),
                        static_cast<int>(rec->splitter_y));
  g_activex_status = 1;
  return result;
}

int KRGetActiveXStatus(void) { return g_activex_status; }

int bxrGetToolBarButtonIndex(HWND toolbar, int command) {
  if (!toolbar) return -1;
  // TB_COMMANDTOINDEX gives -1 for a command that is not on the toolbar.
  return static_cast<int>(SendMessageA(toolbar, TB_COMMANDTOINDEX, static_cast<WPARAM>(command), 0));
}

int bxrIsToolBarButton(HWND toolbar, int command) {
  if (!toolbar) return 0;
  TBBUTTONINFOA info = {};
  info.cbSize = sizeof info;
  info.dwMask = TBIF_STATE;
  // TB_GETBUTTONINFO returns the button's index, or -1 for an unknown command, so any non-negative
  // result means the button exists.
  return SendMessageA(toolbar, TB_GETBUTTONINFOA, static_cast<WPARAM>(command),
                      reinterpret_cast<LPARAM>(&info)) >= 0
             ? 1
             : 0;
}

int bxrIsToolBarButtonChecked(HWND toolbar, int command) {
  if (!toolbar) return 0;
  return SendMessageA(toolbar, TB_ISBUTTONCHECKED, static_cast<WPARAM>(command), 0) ? 1 : 0;
}

int bxrShowToolBarButton(HWND toolbar, int command) {
  if (!toolbar) return 0;
  const int result = static_cast<int>(
      SendMessageA(toolbar, TB_HIDEBUTTON, static_cast<WPARAM>(command), MAKELPARAM(FALSE, 0)));
  // Every show or hide reruns the lone-separator pass, so neighbouring separators follow.
  hide_lone_separators(toolbar);
  return result;
}

int bxrHideToolBarButton(HWND toolbar, int command) {
  if (!toolbar) return 0;
  const int result = static_cast<int>(
      SendMessageA(toolbar, TB_HIDEBUTTON, static_cast<WPARAM>(command), MAKELPARAM(TRUE, 0)));
  hide_lone_separators(toolbar);
  return result;
}

int bxrShowToolBarSeparator(HWND toolbar, int command, int hide) {
  // Touches only the item just before the button, and only if that item is a separator. An unknown
  // command (-1) or a button at index 0 returns 0.
  const int index = bxrGetToolBarButtonIndex(toolbar, command);
  if (index <= 0) return 0;
  TBBUTTON before = {};
  if (!SendMessageA(toolbar, TB_GETBUTTON, static_cast<WPARAM>(index - 1),
                    reinterpret_cast<LPARAM>(&before)) ||
      !(before.fsStyle & BTNS_SEP))
    return 0;
  // Shown or hidden on purpose: no longer one hidden for standing alone.
  const int result = set_separator(toolbar, before.idCommand, hide != 0, 0);
  hide_lone_separators(toolbar);
  return result;
}

int bxrCheckToolBarButton(HWND toolbar, int command, int check) {
  return krbrowser::SetToolBarStateBit(toolbar, command, TBSTATE_CHECKED, check);
}

// Returns 0 for any command that is not a pane button. Otherwise it unchecks all five and checks
// the chosen one, returning that call's result.
int bxrSelectCatPaneButton(HWND main_dialog, int command) {
  HWND toolbar = main_toolbar(main_dialog);
  if (!toolbar) return 0;
  bool pane = false;
  for (int id : kPaneButtons) pane = pane || id == command;
  if (!pane) return 0;
  for (int id : kPaneButtons) bxrCheckToolBarButton(toolbar, id, 0);
  return bxrCheckToolBarButton(toolbar, command, 1);
}

// Returns the first checked pane button. If none is checked, it checks the tree button and returns
// it, so callers get a pane whenever a toolbar exists.
int bxrGetCatPaneButton(HWND main_dialog) {
  HWND toolbar = main_toolbar(main_dialog);
  if (!toolbar) return 0;
  for (int id : kPaneButtons)
    if (bxrIsToolBarButtonChecked(toolbar, id)) return id;
  bxrCheckToolBarButton(toolbar, krbrowser::kPaneCmdTree, 1);
  return krbrowser::kPaneCmdTree;
}

void bxrShowUserDataBaseButton(HWND main_dialog) {
  HWND toolbar = main_toolbar(main_dialog);
  if (!toolbar) return;
  // The user-database button is shown only when editing is enabled and the edit function is on.
  if (bxrIsEditEnabled(0) && bxrIsFuncEdit())
    bxrShowToolBarButton(toolbar, 16903);
  else
    bxrHideToolBarButton(toolbar, 16903);
}

void bxrCheckUserDataBaseButton(HWND main_dialog, int status) {
  // Only status 1 checks the button; any other value unchecks it.
  bxrCheckToolBarButton(main_toolbar(main_dialog), 16903, status == 1);
}

void bxrCheckOnLineToolBarButton(HWND main_dialog, int status) {
  bxrCheckToolBarButton(main_toolbar(main_dialog), 16902, status == 1);
}

// A stored non-zero ONLINESET/EDITMODE checks 16909; zero leaves the button as it is. Returns the
// stored value.
int bxrLoadOnLineEditModeButton(HWND main_dialog) {
  int value = 0;
  bxrReadSettingofBinary("ONLINESET", "EDITMODE", &value, sizeof value);
  if (value != 0) bxrCheckToolBarButton(main_toolbar(main_dialog), 16909, 1);
  return value;
}

int bxrSaveOnLineEditModeButton(HWND main_dialog) {
  // Stores 1 or 0 from the button's check state.
  const int value = bxrIsToolBarButtonChecked(main_toolbar(main_dialog), 16909) ? 1 : 0;
  return bxrWriteSettingofBinary("ONLINESET", "EDITMODE", &value, sizeof value);
}

// Shows or hides the button and its preceding separator together. When a hide succeeds while the
// parts-search pane is checked, the tree pane is selected instead.
int bxrShowOnLineToolBarButton(HWND main_dialog, int show, int command) {
  HWND toolbar = main_toolbar(main_dialog);
  if (!toolbar) return 0;
  const int result =
      show ? bxrShowToolBarButton(toolbar, command) : bxrHideToolBarButton(toolbar, command);
  bxrShowToolBarSeparator(toolbar, command, show ? 0 : 1);
  if (!show && result && bxrGetCatPaneButton(main_dialog) == krbrowser::kPaneCmdPartsSearch)
    bxrSelectCatPaneButton(main_dialog, krbrowser::kPaneCmdTree);
  return result;
}

}  // extern "C"
