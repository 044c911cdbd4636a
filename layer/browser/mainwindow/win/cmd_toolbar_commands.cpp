// What the command toolbar's buttons do (panes, online, user database,
// recent parts, online edit mode, parts information) and its notifications:
// the rebar's chevron menu of clipped buttons, the recent-parts drop-down
// and the buttons' tool tips.
#include <windows.h>
#include <commctrl.h>

#include <vector>

#include "browser_links.h"
#include "browser_services.h"
#include "catalog_dialog_rules.h"
#include "catalog_panes.h"
#include "catalog_queries.h"
#include "catalog_tree.h"
#include "cmd_toolbar_internal.h"
#include "krres_ids.h"
#include "layer_settings.h"
#include "layer_window_utils.h"
#include "main_dialog.h"
#include "online_host.h"
#include "online_session.h"

namespace {

// Carries out what the command toolbar sends to the main dialog. bxrOnCmdToolBarCommand acts on
// button clicks and on the same ids chosen from the chevron menu. bxrOnCmdToolBarNotify answers
// the rebar's chevron push, the recent-parts drop-down arrow and tool-tip text requests. The
// chevron menu lists the buttons that follow an index found from each button's screen span, and
// its choices reach the main dialog as commands with no control handle, so check buttons are
// toggled by hand in that case. CmdToolBarOnlineHooks gives the online client functions that
// check, show, save and load toolbar buttons through the main dialog.
constexpr int kTipSize = 256;
// The menu opens this many pixels left of the band's right edge, just below the band.
constexpr int kChevronMenuOffset = 10;

HWND main_of(HWND toolbar) {
  (void)toolbar;
  return krbrowser::MainDialog().GetHandle();
}

void toggle_check(HWND toolbar, int command) {
  bxrCheckToolBarButton(toolbar, command, bxrIsToolBarButtonChecked(toolbar, command) ? 0 : 1);
}

void write_setting(const char* section, const char* key, int value) {
  bxrWriteSettingofBinary(section, key, &value, sizeof value);
}

// The band's rectangle on the screen and the start of the menu of the
// buttons it clips.
int chevron_start(HWND toolbar, const RECT& band) {
  // Each button's rectangle is mapped to screen coordinates to match the band. Hidden buttons, and
  // buttons without a rectangle, get an empty span at band.left, so ChevronMenuStart still sees
  // one span per button index.
  const int count = static_cast<int>(SendMessageA(toolbar, TB_BUTTONCOUNT, 0, 0));
  std::vector<krbrowser::Span> spans;
  for (int i = 0; i < count; ++i) {
    TBBUTTON button = {};
    SendMessageA(toolbar, TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&button));
    RECT r = {};
    if ((button.fsState & TBSTATE_HIDDEN) ||
        !SendMessageA(toolbar, TB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r))) {
      spans.push_back({band.left, band.left});  // takes no room
      continue;
    }
    MapWindowPoints(toolbar, nullptr, reinterpret_cast<POINT*>(&r), 2);
    spans.push_back({r.left, r.right});
  }
  return krbrowser::ChevronMenuStart(spans, band.left, band.right);
}

void show_chevron_menu(HWND toolbar, const NMREBARCHEVRON& chevron) {
  RECT band = chevron.rc;
  // rc is in the rebar's client coordinates, so it is mapped to the screen before being compared
  // with button spans and used to place the menu.
  MapWindowPoints(chevron.hdr.hwndFrom, nullptr, reinterpret_cast<POINT*>(&band), 2);
  const int start = chevron_start(toolbar, band);
  HMENU menu = CreatePopupMenu();
  if (!menu) return;
  bxrAddToolBarButtonsToMenu(menu, toolbar, start);
  // Without TPM_RETURNCMD, a chosen item is sent as WM_COMMAND to the main dialog.
  TrackPopupMenu(menu, TPM_LEFTBUTTON, band.right - kChevronMenuOffset, band.bottom, 0,
                 main_of(toolbar), nullptr);
  DestroyMenu(menu);
}

void supply_tip(HWND toolbar, NMTTDISPINFOA* request) {
  // Static, so the pointer left in lpszText stays valid after the return. Text of 256 characters
  // or more leaves an empty tip. idFrom is the button's command id.
  static char text[kTipSize];
  text[0] = '\0';
  const LRESULT len = SendMessageA(toolbar, TB_GETBUTTONTEXTA, request->hdr.idFrom, 0);
  if (len > 0 && len < kTipSize)
    SendMessageA(toolbar, TB_GETBUTTONTEXTA, request->hdr.idFrom, reinterpret_cast<LPARAM>(text));
  request->lpszText = text;
}

void check_button(int id, int checked) {
  HWND main = krbrowser::MainDialog().GetHandle();
  // The online button goes through bxrCheckOnLineToolBarButton, which checks only for status 1;
  // other ids are set directly.
  if (id == 16902)
    bxrCheckOnLineToolBarButton(main, checked);
  else
    bxrCheckToolBarButton(bxrGetCmdToolBarWnd(main), id, checked);
}
void show_button(int id, int shown) {
  bxrShowOnLineToolBarButton(krbrowser::MainDialog().GetHandle(), shown, id);
}
void save_edit_mode() { bxrSaveOnLineEditModeButton(krbrowser::MainDialog().GetHandle()); }
void load_edit_mode() { bxrLoadOnLineEditModeButton(krbrowser::MainDialog().GetHandle()); }

}  // namespace

namespace krbrowser {

void CmdToolBarOnlineHooks(krlayer::OnlineHost* host) {
  host->toolbar.check_button = check_button;
  host->toolbar.show_button = show_button;
  host->toolbar.save_edit_mode_button = save_edit_mode;
  host->toolbar.load_edit_mode_button = load_edit_mode;
}

}  // namespace krbrowser

extern "C" {

int bxrAddToolBarButtonsToMenu(HMENU menu, HWND toolbar, int start) {
  if (!menu || !toolbar) return 0;
  const int count = static_cast<int>(SendMessageA(toolbar, TB_BUTTONCOUNT, 0, 0));
  int added = 0;
  // Starts after start, so -1 includes the first button. Separators, buttons without text and
  // buttons with text of 256 characters or more are skipped. Checked buttons are appended checked,
  // and the count of appended items is returned.
  for (int i = start + 1; i < count; ++i) {
    if (i < 0) continue;
    TBBUTTON button = {};
    if (!SendMessageA(toolbar, TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&button)) ||
        (button.fsStyle & BTNS_SEP))
      continue;
    char text[kTipSize] = {};
    const LRESULT len = SendMessageA(toolbar, TB_GETBUTTONTEXTA, static_cast<WPARAM>(button.idCommand), 0);
    if (len <= 0 || len >= kTipSize) continue;
    SendMessageA(toolbar, TB_GETBUTTONTEXTA, static_cast<WPARAM>(button.idCommand),
                 reinterpret_cast<LPARAM>(text));
    const UINT checked = (button.fsState & TBSTATE_CHECKED) ? MF_CHECKED : 0;
    if (AppendMenuA(menu, MF_STRING | checked, static_cast<UINT_PTR>(button.idCommand), text)) ++added;
  }
  return added;
}

int bxrOnCmdToolBarCommand(HWND toolbar, WPARAM command, LPARAM control) {
  const int id = LOWORD(command);
  // A zero control handle means the id came from a menu. The click there did not toggle the
  // button's check, so the check buttons toggle it themselves first.
  const bool from_menu = control == 0;
  HWND main = main_of(toolbar);
  switch (id) {
    case krbrowser::kPaneCmdTree:
    case krbrowser::kPaneCmdList:
    case krbrowser::kPaneCmdSearch:
    case krbrowser::kPaneCmdFavorites:
    case krbrowser::kPaneCmdPartsSearch:
      // The separators between the pane buttons part their check groups, so
      // a click checks its button without unchecking the others: the chosen
      // one is made the only checked pane button either way.
      bxrSelectCatPaneButton(main, id);
      bxrSetWindowLockKeep(1);
      bxrSetCatDlgPane(krbrowser::CatalogDialog().GetHandle(), bxrGetCatPaneButton(main), 0,
                       nullptr);
      BxrSetWindowLockStatus(1);
      break;
    case 16902:
      if (from_menu) toggle_check(toolbar, 16902);
      // Once the check is settled, it drives the online status and the current parts are selected
      // again. The setting written is read back from BxrCheckOnLineStatus rather than taken from
      // the button.
      bxrSetOnLineStatusByStatus(bxrIsToolBarButtonChecked(toolbar, 16902));
      bxrReselectCurParts();
      bxrWriteOnLineStatusSetting(BxrCheckOnLineStatus());
      break;
    case 16903:
      if (from_menu) toggle_check(toolbar, 16903);
      bxrSetDataBaseStatusEx(bxrIsToolBarButtonChecked(toolbar, 16903));
      break;
    case 16907:
      // A click and the drop-down arrow both open the recent-parts menu.
      bxrTrackRecentPartsMenu(toolbar, 16907);
      break;
    case 16909:
      // Clears the catalog clipboard, stores the button's check state as ONLINESET/EDITMODE, and
      // turns online status on before selecting the current parts again.
      bxrClearCatClipboard(1);
      write_setting("ONLINESET", "EDITMODE", bxrIsToolBarButtonChecked(toolbar, 16909));
      bxrSetOnLineStatusByStatus(1);
      bxrReselectCurParts();
      break;
    case 16910:
      krGetPartsInfoFromGridWin();
      break;
    default:
      break;
  }
  return 0;
}

LRESULT bxrOnCmdToolBarNotify(HWND toolbar, WPARAM control_id, NMHDR* header) {
  if (!toolbar || !header) return 0;
  // Chevron pushes are recognised by the rebar's control id. Drop-downs count only from this
  // toolbar's recent-parts button, and TBDDRET_DEFAULT reports them as handled.
  if (control_id == KRRES_C_MAIN_REBAR && header->code == RBN_CHEVRONPUSHED) {
    show_chevron_menu(toolbar, *reinterpret_cast<NMREBARCHEVRON*>(header));
    return 0;
  }
  if (header->code == TBN_DROPDOWN && header->hwndFrom == toolbar &&
      reinterpret_cast<NMTOOLBARA*>(header)->iItem == 16907) {
    bxrTrackRecentPartsMenu(toolbar, 16907);
    return TBDDRET_DEFAULT;
  }
  if (header->code == TTN_GETDISPINFOA)
    supply_tip(toolbar, reinterpret_cast<NMTTDISPINFOA*>(header));
  // Every other notification returns 0.
  return 0;
}

}  // extern "C"
