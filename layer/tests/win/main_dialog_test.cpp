// The catalog browser's main command window in a host window as the
// standalone program hosts it: panes, splitters, close, reset and re-attach.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include "catalog_panes.h"
#include "hotkeys.h"
#include "main_window_fixture.h"

using namespace mainwintest;

TEST_F(MainWindow, PanesWhereTheLayoutPutsThem) {
  krtest::HostWindow host(kClientW, kClientH, move_main);
  HWND main = Create(host);
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(GetParent(main), host.hwnd());
  EXPECT_TRUE(IsWindowVisible(host.hwnd()));
  EXPECT_EQ(krbrowser::MainDialog().GetHandle(), main);
  // Without saved splitters both start at a third of the client area; the
  // bars are as thick as the system frame gives.
  const int bar = krbrowser::SplitterBarSize(GetSystemMetrics(SM_CXFRAME));
  const Panes type0 = panes_of(main);
  // The command toolbar's rebar sits above them.
  const int top = panes_top(main);
  EXPECT_GT(top, 20);
  EXPECT_EQ(type0.p.catalog, (krbrowser::Place{0, top, 333, 700 - top}));
  EXPECT_EQ(type0.p.bar_v, (krbrowser::Place{333, top, bar, 700 - top}));
  EXPECT_EQ(type0.p.command_panel, (krbrowser::Place{920, top, 80, 700 - top}));
  EXPECT_EQ(type0, expected(0, kClientW, kClientH, 333, 233));
  // Every stored layout type places them on the next size change; a type
  // outside 0..5 as type 0.
  for (int type : {1, 2, 3, 4, 5, 9, 0}) {
    write_int("WINPOS", "STATUS", type);
    SendMessageA(main, WM_SIZE, SIZE_RESTORED, MAKELPARAM(kClientW, kClientH));
    EXPECT_EQ(panes_of(main), expected(type == 9 ? 0 : type, kClientW, kClientH, 333, 233))
        << "type " << type;
  }
  // The panes are the children the record names, in their holders.
  const bxrMainDialogRecord* rec = krbrowser::MainRecord(main);
  EXPECT_EQ(krbrowser::CatalogDialog().GetHandle(), rec->catalog_dialog);
  EXPECT_EQ(krbrowser::CommandPanel().GetHandle(), rec->command_panel);
  EXPECT_EQ(krbrowser::DataList().GetHandle(), rec->data_list);
  EXPECT_EQ(krbrowser::ViewContainer().GetHandle(), rec->view_container);
  // The command toolbar sits in the rebar at the top of the main dialog.
  ASSERT_NE(bxrGetCmdToolBarWnd(main), nullptr);
  EXPECT_EQ(GetParent(bxrGetCmdToolBarWnd(main)), GetDlgItem(main, KRRES_C_MAIN_REBAR));
  // The draw view is the view container's.
  ASSERT_NE(bxrGetMainDrawViewWnd(main), nullptr);
  EXPECT_EQ(GetParent(bxrGetMainDrawViewWnd(main)), rec->view_container);
  EXPECT_EQ(bxrGetMainDrawViewWnd(host.hwnd()), nullptr);  // not a main dialog

  // The host carries menu 131 and forwards its commands.
  HMENU menu = GetMenu(host.hwnd());
  ASSERT_NE(menu, nullptr);
  EXPECT_NE(GetMenuState(menu, KRRES_CMD_CLOSE, MF_BYCOMMAND), static_cast<UINT>(-1));
  EXPECT_EQ(krbrowser::MenuHost().GetHandle(), host.hwnd());

  UpdateWindow(host.hwnd());
  krtest::PixelProbe probe(host.hwnd());
  ASSERT_TRUE(probe.ok());
  EXPECT_FALSE(probe.SaveArtifact("layer_main_window_jp").empty());
}

TEST_F(MainWindow, CreationSetsTheEditionAndTheHandOverWindow) {
  krtest::HostWindow host(kClientW, kClientH, move_main);
  write_int("SELSET", "DRAWVIEW", 2);
  write_int("SELSET", "DATAINDEX", 4);
  bxrWriteSelPartsIDCat("CATID=9\t");
  // One stored hot key: the combo above the tree lists it once created.
  char hotkeys[256] = {};
  ASSERT_GT(bxrGetHotKeyIniFileName(hotkeys, sizeof hotkeys), 0);
  CreateDirectoryA(std::string(hotkeys).substr(0, std::string(hotkeys).rfind('\\')).c_str(), nullptr);
  WritePrivateProfileStringA("KESTRELINFO", "PartsHotKey1", "M8", hotkeys);
  WritePrivateProfileStringA("M8", "PARTSFOLDERNAME", "Bolts", hotkeys);
  WritePrivateProfileStringA("M8", "PARTSID", "CATID=9\t", hotkeys);
  HWND main = Create(host);
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(BxrgAppCode(nullptr), kStandaloneCode);
  EXPECT_EQ(BxrgEditRight(nullptr), 0x1);
  EXPECT_EQ(BxrgOutDataRight(nullptr), 1);
  EXPECT_EQ(krbrowser::CreationMode().GetValue(), 0);
  EXPECT_EQ(krbrowser::HostWindow().GetHandle(), host.hwnd());
  EXPECT_EQ(krbrowser::OwnerWindow().GetHandle(), owner_.hwnd());
  EXPECT_EQ(krlayer::SharedCmdWnd().hCurCmdWnd, host.hwnd());
  EXPECT_NE(KRGetKRListMsgID(nullptr), 0u);
  EXPECT_EQ(bxrSysCurrentDrawView(1, 0), 2);
  EXPECT_EQ(bxrSysCurrentDataIndex(1, 0), 4);
  EXPECT_EQ(bxrGetBrowserReady(), 1);
  // Without a parts ID the saved one is selected.
  EXPECT_EQ(read_str("SELSET", "PARTSID_CAT"), "CATID=9\t");
  HWND combo = GetDlgItem(krbrowser::CatalogDialog().GetHandle(), KRRES_C_CAT_HOTKEY_COMBO);
  ASSERT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 1);
  char line[64] = {};
  SendMessageA(combo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(line));
  EXPECT_STREQ(line, "M8:Bolts");
  EXPECT_TRUE(IsWindowVisible(combo));
  // The menu was trimmed: without a 3D library there is no information box.
  EXPECT_EQ(GetMenuState(GetMenu(host.hwnd()), KRRES_CMD_INFO, MF_BYCOMMAND),
            static_cast<UINT>(-1));
  // The registered hand-over message with wParam 4 sends the current part:
  // wParam 1 with the main dialog comes back to the window in lParam.
  const UINT list_msg = KRGetKRListMsgID(nullptr);
  owner_.clear();
  SendMessageA(main, list_msg, 4, reinterpret_cast<LPARAM>(owner_.hwnd()));
  krtest::PumpMessages();
  ASSERT_EQ(owner_.count(list_msg), 1);
  EXPECT_EQ(owner_.messages().back().wparam, 1u);
  EXPECT_EQ(owner_.messages().back().lparam, reinterpret_cast<LPARAM>(main));
  // A null host makes nothing.
  EXPECT_EQ(BxrCreateCmdEx(nullptr, owner_.hwnd(), kStandaloneCode, 0, nullptr, nullptr), nullptr);
  EXPECT_EQ(BxrResetCmd(nullptr), 0);
  EXPECT_EQ(BxrMoveMainDialog(nullptr), 0);
}

TEST_F(MainWindow, SavedSplittersAreUsedWhenTheyFit) {
  struct Case {
    int saved_x, saved_y, not_write, x, y;
  } cases[] = {
      {500, 300, 0, 500, 300},
      {1400, 300, 1, 333, 233},  // rectangles switched off: not restored
  };
  for (const Case& c : cases) {
    write_int("WINPOS", "FRAMEX1", c.saved_x);
    write_int("WINPOS", "FRAMEY", c.saved_y);
    KRSetNotWriteRectStatus(c.not_write);
    krtest::HostWindow host(kClientW, kClientH, move_main);
    HWND main = Create(host);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(panes_of(main), expected(0, kClientW, kClientH, c.x, c.y)) << c.saved_x;
    DestroyWindow(main);
    EXPECT_FALSE(IsWindow(host.hwnd()));
  }
}

TEST_F(MainWindow, SplitterDragStopsAtItsLimits) {
  krtest::HostWindow host(kClientW, kClientH, move_main);
  HWND main = Create(host);
  ASSERT_NE(main, nullptr);
  // Over a bar the cursor shows the direction it moves.
  click(main, 334, 400, WM_MOUSEMOVE);
  EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_SIZEWE));
  click(main, 600, 234, WM_MOUSEMOVE);
  EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_SIZENS));

  // The vertical bar dragged to x = 50 stops 90 from the left edge.
  click(main, 334, 400, WM_LBUTTONDOWN);
  EXPECT_EQ(GetCapture(), main);
  EXPECT_EQ(krbrowser::MainRecord(main)->drag.GetTag(), KRRES_C_MAIN_BAR_V);
  click(main, 50, 400, WM_MOUSEMOVE);
  click(main, 50, 400, WM_LBUTTONUP);
  EXPECT_NE(GetCapture(), main);
  EXPECT_EQ(krbrowser::MainRecord(main)->drag.GetTag(), 0);
  EXPECT_EQ(panes_of(main), expected(0, kClientW, kClientH, 90, 233));
  // The horizontal bar dragged below the bottom limit stops on it
  // (700 - 90); dragged above the top one, 60 below the top.
  drag(main, 600, 234, 600, 690);
  EXPECT_EQ(panes_of(main), expected(0, kClientW, kClientH, 90, 610));
  drag(main, 600, 611, 600, 5);
  EXPECT_EQ(panes_of(main), expected(0, kClientW, kClientH, 90, 60));
  // Past the right limit (1000 - 140) the bar's left edge lies on it.
  drag(main, 91, 400, 990, 400);
  EXPECT_EQ(panes_of(main), expected(0, kClientW, kClientH, 860, 60));
  // A press beside the bars starts nothing.
  click(main, 5, 5, WM_LBUTTONDOWN);
  EXPECT_NE(GetCapture(), main);
}

TEST_F(MainWindow, DragObjectEndsWithItsTagCleared) {
  HWND main = owner_.hwnd();
  bxrDrag d;
  EXPECT_EQ(d.GetTag(), 0);
  const RECT bar = {10, 0, 13, 700}, limit = {90, 60, 860, 610};
  d.BeginDrag(main, 1, 1061, &bar, &limit);
  EXPECT_EQ(d.GetTag(), 1061);
  EXPECT_EQ(GetCapture(), main);
  d.MoveTo(400, 0);
  const RECT end = d.EndDrag();
  EXPECT_EQ(end.left, 398);
  EXPECT_EQ(end.right, 402);
  EXPECT_EQ(d.GetTag(), 0);
  EXPECT_NE(GetCapture(), main);
  // Started on a bar whose centre lies outside the limit, it starts on it.
  d.BeginDrag(main, 1, 1061, &bar, &limit);
  const RECT start = d.EndDrag();
  EXPECT_EQ(start.left, 90);
  EXPECT_EQ(start.right, 94);
}

TEST_F(MainWindow, ResizingFollowsFlipsMirrorAndAMinimisedClientChangesNothing) {
  krtest::HostWindow host(kClientW, kClientH, move_main);
  HWND main = Create(host);
  ASSERT_NE(main, nullptr);
  const Panes before = panes_of(main);
  MoveWindow(main, 0, 0, 0, 0, TRUE);
  MoveWindow(main, 0, 0, kClientW, kClientH, TRUE);
  EXPECT_EQ(panes_of(main), before);
  // The host's size: the splitters follow in proportion, never closer to
  // the edges than their margins.
  resize_client(host.hwnd(), 500, 350);
  EXPECT_EQ(panes_of(main), expected(0, 500, 350, 166, 116));
  resize_client(host.hwnd(), kClientW, kClientH);
  EXPECT_EQ(panes_of(main), before);
  resize_client(host.hwnd(), 200, 700);
  EXPECT_EQ(panes_of(main).p.bar_v.x, 90);
  // While the layout is locked nothing follows.
  bxrSetMainLayoutLock(main, 1);
  EXPECT_EQ(bxrRelayoutMainDialog(main), 0);
  bxrSetMainLayoutLock(main, 0);
  EXPECT_EQ(bxrRelayoutMainDialog(main), 1);
  EXPECT_EQ(bxrRelayoutMainDialog(host.hwnd()), 0);

  // The flips mirror the splitters in the record.
  resize_client(host.hwnd(), kClientW, kClientH);
  bxrLayoutMainDialog(0, main, 333, 233);
  bxrFlipMainSplitterX(main);
  bxrFlipMainSplitterY(main);
  const bxrMainDialogRecord* rec = krbrowser::MainRecord(main);
  EXPECT_EQ(rec->splitter_x, 920 - 333);
  EXPECT_EQ(rec->splitter_y, 700 - 233);
}

TEST_F(MainWindow, CloseHidesThenTheTimerEndsDialogAndHostOnce) {
  krtest::HostWindow host(kClientW, kClientH, move_main);
  HWND main = Create(host);
  ASSERT_NE(main, nullptr);
  layertest::CatalogPath path({{7, "ACME", 0x40, ""}, {42, "Bolts", 0, ""}});
  bxrSysCurrentDrawView(0, 3);
  bxrSysCurrentDataIndex(0, 5);
  bxrSetDataBaseStatus(1);
  SendMessageA(main, WM_COMMAND, KRRES_CMD_SINGLE_EXPAND, 0);
  drag(main, 334, 400, 501, 400);

  SendMessageA(main, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindowVisible(host.hwnd()));
  EXPECT_TRUE(IsWindow(main));
  SendMessageA(main, WM_CLOSE, 0, 0);  // only starts the timer again
  EXPECT_TRUE(IsWindow(main));
  EXPECT_EQ(read_int("ONLINESET", "STATUS"), 0);
  EXPECT_EQ(read_str("SELSET", "PARTSID_CAT"), "DBS=1\tOLS=0\tCATID=42\tDTID=0\tVIEWID=3\tMAKERID=7\t");

  SendMessageA(main, WM_TIMER, 101, 0);
  EXPECT_FALSE(IsWindow(main));
  EXPECT_FALSE(IsWindow(host.hwnd()));
  EXPECT_EQ(host.count(WM_DESTROY), 1);
  EXPECT_EQ(krbrowser::MainDialog().GetHandle(), nullptr);
  EXPECT_EQ(krbrowser::HostWindow().GetHandle(), nullptr);
  // What the release stored.
  EXPECT_EQ(read_int("WINPOS", "FRAMEX1"), 499);
  EXPECT_EQ(read_int("WINPOS", "FRAMEY"), 233);
  EXPECT_EQ(read_int("SELSET", "MTVS"), 1);
  EXPECT_EQ(read_int("SELSET", "DRAWVIEW"), 3);
  EXPECT_EQ(read_int("SELSET", "DATAINDEX"), 5);
  EXPECT_EQ(read_int("FILE", "DBSTATUS"), 1);
  bxrSetDataBaseStatus(0);
}

TEST_F(MainWindow, RectanglesAreSavedOnlyOnAMonitorAndWhenAllowed) {
  struct Case {
    bool off_monitor;
    int not_write;
  } cases[] = {{true, 0}, {false, 1}};
  for (const Case& c : cases) {
    krtest::HostWindow host(kClientW, kClientH, move_main);
    HWND main = Create(host);
    ASSERT_NE(main, nullptr);
    if (c.off_monitor)
      SetWindowPos(host.hwnd(), nullptr, -30000, -30000, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    KRSetNotWriteRectStatus(c.not_write);
    SendMessageA(main, WM_CLOSE, 0, 0);
    SendMessageA(main, WM_TIMER, 101, 0);
    EXPECT_FALSE(IsWindow(main));
    EXPECT_EQ(read_int("WINPOS", "FRAMEX1"), -12345) << c.off_monitor;
    EXPECT_EQ(read_int("WINPOS", "FRAMEY"), -12345) << c.off_monitor;
    EXPECT_EQ(read_int("SELSET", "MTVS"), 0) << c.off_monitor;
    KRSetNotWriteRectStatus(0);
  }
}

TEST_F(MainWindow, DatabaseStatusIsSavedOnlyOffline) {
  krtest::HostWindow host(kClientW, kClientH, move_main);
  HWND main = Create(host);
  ASSERT_NE(main, nullptr);
  write_int("FILE", "DBSTATUS", -12345);  // settled and saved at the start
  bxrSetDataBaseStatus(1);
  krlayer::Session().online = 1;
  DestroyWindow(main);
  krlayer::Session().online = 0;
  bxrSetDataBaseStatus(0);
  EXPECT_FALSE(IsWindow(host.hwnd()));
  EXPECT_EQ(read_int("FILE", "DBSTATUS"), -12345);
}

TEST_F(MainWindow, CloseWhileBusyFlashesThePopupAndSavesNothing) {
  krtest::HostWindow host(kClientW, kClientH, move_main);
  HWND main = Create(host);
  ASSERT_NE(main, nullptr);
  HWND popup = bxrOpenBusyPopup(nullptr);
  ASSERT_NE(popup, nullptr);
  krbrowser::Busy().SetValue(1);
  SendMessageA(main, WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindowVisible(host.hwnd()));
  EXPECT_TRUE(IsWindow(main));
  EXPECT_TRUE(IsWindow(popup));
  EXPECT_EQ(read_int("ONLINESET", "STATUS"), -12345);
  bxrCloseBusyPopup();
  krbrowser::Busy().SetValue(0);
}

TEST_F(MainWindow, ResetKeepsTheDialogAndItsPartForTheNextHost) {
  krtest::HostWindow first(kClientW, kClientH, move_main);
  HWND main = Create(first);
  ASSERT_NE(main, nullptr);
  load_sample_part();
  const int rows = bxr_getdata_count();
  ASSERT_GT(rows, 0);
  // The catalog combos, made when their panes are first shown.
  krbrowser::MakeCatPaneControls(krbrowser::MainRecord(main)->catalog_dialog);

  EXPECT_EQ(BxrResetCmd(first.hwnd()), 1);
  EXPECT_FALSE(IsWindowVisible(main));
  EXPECT_NE(GetParent(main), first.hwnd());
  EXPECT_EQ(GetMenu(first.hwnd()), nullptr);
  EXPECT_EQ(krbrowser::HostWindow().GetHandle(), nullptr);
  EXPECT_EQ(krbrowser::MenuHost().GetHandle(), nullptr);
  EXPECT_EQ(krbrowser::UserMenuPopupCount(), 0u);

  // The next command re-parents the same dialog with its menu; without a
  // parts ID the part it showed stays.
  krtest::HostWindow second(kClientW, kClientH, move_main);
  EXPECT_EQ(BxrCreateCmd(second.hwnd(), owner_.hwnd(), kStandaloneCode, 0, nullptr), main);
  krtest::PumpMessages();
  EXPECT_EQ(GetParent(main), second.hwnd());
  EXPECT_TRUE(GetWindowLongA(main, GWL_STYLE) & WS_VISIBLE);
  HMENU menu = GetMenu(second.hwnd());
  ASSERT_NE(menu, nullptr);
  EXPECT_NE(GetMenuState(menu, KRRES_CMD_SINGLE_EXPAND, MF_BYCOMMAND), static_cast<UINT>(-1));
  EXPECT_EQ(krbrowser::MenuHost().GetHandle(), second.hwnd());
  EXPECT_EQ(bxr_getdata_count(), rows);
  // Tool tips renewed: the catalog combos' edit boxes are subclassed again
  // and the tree's no-tool-tips style is off.
  HWND catalog = krbrowser::MainRecord(main)->catalog_dialog;
  for (int id : {KRRES_C_CAT_SEARCH_COMBO, KRRES_C_CAT_LIST_COMBO}) {
    HWND edit = BxrGethWndFromClass(GetDlgItem(catalog, id), "Edit");
    ASSERT_NE(edit, nullptr) << id;
    EXPECT_EQ(GetWindowLongPtrA(edit, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&BxrSubClassProc))
        << id;
  }
  EXPECT_EQ(GetWindowLongA(tree_of(main), GWL_STYLE) & 0x80, 0);
  // The second host forwards its menu commands to the dialog.
  SendMessageA(second.hwnd(), WM_COMMAND, KRRES_CMD_SINGLE_EXPAND, 0);
  EXPECT_TRUE(single_expand_style(main));
  // The first host no longer does.
  SendMessageA(first.hwnd(), WM_COMMAND, KRRES_CMD_SINGLE_EXPAND, 0);
  EXPECT_TRUE(single_expand_style(main));

  // With a parts ID it selects that part.
  EXPECT_EQ(BxrResetCmd(second.hwnd()), 1);
  EXPECT_EQ(BxrCreateCmd(first.hwnd(), owner_.hwnd(), kStandaloneCode, 0, "CATID=4\t"), main);
  EXPECT_EQ(read_str("SELSET", "PARTSID_CAT"), "CATID=4\t");
  // Moved over the new host's client area.
  EXPECT_EQ(BxrMoveMainDialog(first.hwnd()), TRUE);
  RECT r;
  GetClientRect(main, &r);
  EXPECT_EQ(r.right, kClientW);
  EXPECT_EQ(r.bottom, kClientH);

  // Ended at once: no timer, and the host goes with it.
  EXPECT_NE(BxrExitCmd(), 0);
  EXPECT_FALSE(IsWindow(main));
  EXPECT_FALSE(IsWindow(first.hwnd()));
  EXPECT_EQ(BxrExitCmd(), 0);
}

TEST_F(MainWindow, QuestionsMarkedFromThePartsID) {
  // The data context as the main dialog makes it, with the sample bolt.
  bxr_currentdb_ini(0);
  load_sample_part();
  ASSERT_GE(bxr_GetVarCount(), 2);
  const int answered = bxr_GetVarID(0), blank = bxr_GetVarID(1);
  char partsid[256];
  std::snprintf(partsid, sizeof partsid, "DBS=0\tOLS=0\tCATID=4\tDTID=1\tVAR%d=8\tVAR%d=\t",
                answered, blank);
  EXPECT_EQ(bxrMarkQuestionsFromPartsID(partsid), 1);
  EXPECT_EQ(bxrGetCurrentQData_NoResetStatus(0), 1);
  EXPECT_EQ(bxrGetCurrentQData_NoResetStatus(1), 0);
  EXPECT_EQ(bxrMarkQuestionsFromPartsID(""), 0);
  EXPECT_EQ(bxrMarkQuestionsFromPartsID(nullptr), 0);
  bxr_currentdb_free();
}
