// The browser's answers to the services' call-backs.
#include "browser_hooks.h"

#include "browser_services.h"
#include "cmd_panel_internal.h"
#include "cmd_toolbar_internal.h"

namespace {

// The command panel fills its online call-backs first, then the toolbar fills its own.
void fill_online_host(krlayer::OnlineHost* host) {
  krbrowser::CmdPanelOnlineHooks(host);
  krbrowser::CmdToolBarOnlineHooks(host);
}

}  // namespace

namespace krsvc {

// The table is built on the first call and the same one is returned after; its groups are set by
// position, so their order must follow BrowserHooks' members.
const BrowserHooks& Browser() {
  static const BrowserHooks hooks = {
      {bxrOpenBusyPopup, bxrCloseBusyPopup},
      {krbrowser::OpenCtlToolTip, bxrDestroyCtlToolTip, bxrTrackCtlToolTip, bxrGetCtlToolTipText},
      {bxrGetMainDrawViewWnd, bxrSetCurDrawView, bxrSyncViewModeCtls, bxrClearViewMessageCtl,
       bxrSetViewPartsNameText, bxrGethViewDlg, bxrGethViewOptionDlg, bxrSetDrawViewCtlStatus,
       bxrShowViewMessage, bxrdrawele},
      {bxrShowCatItemData, bxrGetDataListGridWnd, bxrUpdateCmdStates, bxrSwitchDataBasePath},
      {bxrGetMakerID, bxrGetMakerName, bxrGetMakerPartsNameEx, bxrGetCurPartsFolderID,
       bxrGetCurPartsID, bxrFormatCurPartsID, bxrGetCurCatDataFileName, bxrGetCurrentCatURL,
       bxrIsCatIDOnSelectedPath, bxrGetCurPartsOptionDataStr},
      {bxrListView_GetItemlParam, bxrListView_EnsureSelectVisible},
      {bxrRebuildDataListGrid, bxrFreeGridWinDataLists, bxrResetDataListGrid},
      {bxrSearchCatToCombo, bxrFillCatSearchCombo, bxrFreeSearchResultItemData,
       bxrReadCatSearchResultFile, bxrReadPartsSearchResultFile, bxrEnablePartsSearchCtls},
      {krbrowser::RefreshCmdPanelAfterSwitch, fill_online_host},
  };
  return hooks;
}

// The control subclass's tool tips, those of the browser's table.
const ToolTipHooks& ToolTips() { return Browser().tips; }

}  // namespace krsvc
