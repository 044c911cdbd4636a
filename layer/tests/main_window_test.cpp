// The catalog browser's main command window in a host window as the
// standalone program hosts it: panes, splitters, close, reset and re-attach,
// the modal shell and the guard of its procedures.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "bxrfacade.h"
#include "bxrsettings.h"
#include "catalog/bxrcatinfo.h"
#include "browser_services.h"
#include "browser_standin.h"
#include "core_api.h"
#include "kr_test_util.h"
#include "kr_win_harness.h"
#include "krres_ids.h"
#include "layer_settings.h"
#include "layer_utils.h"
#include "layer_window_utils.h"
#include "main_dialog.h"
#include "main_geometry.h"
#include "online_session.h"
#include "online_transport.h"
#include "proc_guard.h"
#include "splitter_drag.h"
#include "settings_store.h"
#include "edition_rights.h"
#include "shared_parts.h"

namespace {

// This app code is passed to every creation. The creation test shows that it sets edit right 0x1
// and data output right 1.
constexpr int kStandaloneCode = 0x21080033;
// The expected splitter positions derive from this client size: 333 is a third of 1000 and 233 a
// third of 700.
constexpr int kClientW = 1000;
constexpr int kClientH = 700;

// The read leaves value untouched when the key is missing, so the tests compare against -12345 to
// tell an unwritten key from a stored 0.
int read_int(const char* section, const char* key, int missing = -12345) {
  int value = missing;
  bxrReadSettingofBinary(section, key, &value, sizeof value);
  return value;
}

void write_int(const char* section, const char* key, int value) {
  bxrWriteSettingofBinary(section, key, &value, sizeof value);
}

// The rectangle is taken in the parent's client coordinates and turned into x, y, width and
// height. A null window gives an all-zero Place.
krbrowser::Place place_in(HWND window, HWND parent) {
  RECT r = {};
  if (window) bxrGetWindowRectInParent(window, parent, &r);
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

// Wraps MainPanes so that EXPECT_EQ can compare all six places at once and print them when they
// differ.
struct Panes {
  krbrowser::MainPanes p;
  bool operator==(const Panes& o) const {
    return p.catalog == o.p.catalog && p.data_list == o.p.data_list &&
           p.view_container == o.p.view_container && p.command_panel == o.p.command_panel &&
           p.bar_v == o.p.bar_v && p.bar_h == o.p.bar_h;
  }
};

std::ostream& operator<<(std::ostream& os, const krbrowser::Place& p) {
  return os << "(" << p.x << "," << p.y << "," << p.w << "," << p.h << ")";
}
std::ostream& operator<<(std::ostream& os, const Panes& panes) {
  const krbrowser::MainPanes& p = panes.p;
  return os << "catalog " << p.catalog << " list " << p.data_list << " view " << p.view_container
            << " panel " << p.command_panel << " 1061 " << p.bar_v << " 1059 " << p.bar_h;
}

// Where the panes of a main dialog are.
Panes panes_of(HWND main) {
  const bxrMainDialogRecord* rec = krbrowser::MainRecord(main);
  Panes out;
  if (!rec) return out;
  out.p.catalog = place_in(rec->catalog_dialog, main);
  out.p.data_list = place_in(rec->data_list, main);
  out.p.view_container = place_in(rec->view_container, main);
  out.p.command_panel = place_in(rec->command_panel, main);
  out.p.bar_v = place_in(GetDlgItem(main, KRRES_C_MAIN_BAR_V), main);
  out.p.bar_h = place_in(GetDlgItem(main, KRRES_C_MAIN_BAR_H), main);
  return out;
}

// Where the panes belong for a layout type, bars from the system metrics.
Panes expected(int type, int w, int h, int x, int y) {
  const int bx = krbrowser::SplitterBarSize(GetSystemMetrics(SM_CXFRAME));
  const int by = krbrowser::SplitterBarSize(GetSystemMetrics(SM_CYFRAME));
  return {krbrowser::LayoutMainPanes(type, {0, 0, w, h}, x, y, bx, by)};
}

// Each test has its own settings (main ini and registry keyword) and leaves
// no main dialog behind.
class MainWindow : public ::testing::Test {
 protected:
  // Each test gets its own settings folder and a registry keyword named after the test, so stored
  // splitters and selections cannot leak between tests. The edition globals are read here, with
  // nullptr, so TearDown can put them back.
  void SetUp() override {
    krlayer::SetTestPlatform(nullptr, nullptr, nullptr, dir_.path() + "\\", 0);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string keyword = std::string("krtest_main_") + info->name();
    bxrWritePrivateInifileString("SET", "KEYNAME", keyword.c_str());
    key_ = std::string(krlayer::kProductKey) + "\\" + keyword;
    krbrowser::standin::Reset();
    KRSetNotWriteRectStatus(0);
    app_code_ = BxrgAppCode(nullptr);
    edit_ = BxrgEditRight(nullptr);
    out_ = BxrgOutDataRight(nullptr);
    access_ = BxrgPartsAccessRight(nullptr);
    product_ = bxrGetProductType();
  }
  void TearDown() override {
    // The main dialog is destroyed first, then every holder and global is cleared. Pumping lets
    // pending posted messages run before the registry keys and the test platform go.
    HWND main = krbrowser::MainDialog().GetHandle();
    if (main && IsWindow(main)) DestroyWindow(main);
    krbrowser::MainDialog().SetHandle(nullptr);
    krbrowser::HostWindow().SetHandle(nullptr);
    krbrowser::MenuHost().SetHandle(nullptr);
    krbrowser::Busy().SetValue(0);
    krbrowser::SetProcTestHook(nullptr);
    KRSetNotWriteRectStatus(0);
    krtest::PumpMessages();
    RegDeleteTreeA(HKEY_CURRENT_USER, key_.c_str());
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, key_.c_str());
    krlayer::SetTestPlatform(nullptr, nullptr, nullptr, {}, 0);
    krbrowser::standin::Reset();
    // The browser set the edition for the whole process: the other tests
    // get theirs back.
    BxrgAppCode(&app_code_);
    BxrgEditRight(&edit_);
    BxrgOutDataRight(&out_);
    BxrgPartsAccessRight(&access_);
    bxrSetProductType(product_);
    krbrowser::CreationMode().SetValue(0);
  }

  // The browser in a host of 1000 x 700 client pixels, as the standalone
  // program creates it.
  HWND Create(krtest::HostWindow& host, const char* partsid = nullptr) {
    // The trailing 0 and nullptr are passed unchanged to every creation. Pumping afterwards lets
    // the messages the creation posts run before the caller checks anything.
    HWND main = BxrCreateCmdEx(host.hwnd(), owner_.hwnd(), kStandaloneCode, 0, partsid, nullptr);
    krtest::PumpMessages();
    return main;
  }

  // dir_ holds the settings, key_ is the registry path TearDown deletes, owner_ is the owner
  // window that records messages, and the ints keep the edition that was in force before the test.
  krtest::TempDir dir_;
  std::string key_;
  krtest::ParentRecorder owner_;
  int app_code_ = 0, edit_ = 0, out_ = 0, access_ = 0, product_ = 0;
};

// Passed to each host window so that a change of the host's size moves the dialog over its client
// area.
void move_main(HWND host) { BxrMoveMainDialog(host); }

}  // namespace


namespace {

void click(HWND main, int x, int y, UINT msg) {
  // Only the button press carries MK_LBUTTON. Coordinates are in the main dialog's client area.
  SendMessageA(main, msg, msg == WM_LBUTTONDOWN ? MK_LBUTTON : 0, MAKELPARAM(x, y));
}

// Sent messages run at once, so the drag is finished when this returns.
void drag(HWND main, int from_x, int from_y, int to_x, int to_y) {
  click(main, from_x, from_y, WM_LBUTTONDOWN);
  click(main, to_x, to_y, WM_MOUSEMOVE);
  click(main, to_x, to_y, WM_LBUTTONUP);
}

void resize_client(HWND host, int w, int h) {
  RECT r = {0, 0, w, h};
  // The outer size is computed from the host's style and whether it has a menu bar, so the client
  // ends up exactly w by h.
  AdjustWindowRect(&r, static_cast<DWORD>(GetWindowLongA(host, GWL_STYLE)), GetMenu(host) != nullptr);
  SetWindowPos(host, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER);
}

HWND tree_of(HWND main) {
  const bxrMainDialogRecord* rec = krbrowser::MainRecord(main);
  return rec ? GetDlgItem(rec->catalog_dialog, KRRES_C_CAT_TREE) : nullptr;
}

bool single_expand_style(HWND main) {
  // 0x400 is the tree view's TVS_SINGLEEXPAND style.
  return (GetWindowLongA(tree_of(main), GWL_STYLE) & 0x400) != 0;
}

std::string read_str(const char* section, const char* key) {
  // The buffer starts zeroed, so a missing key reads as an empty string.
  char buf[1024] = {};
  bxrReadSettingofStr(section, key, buf, sizeof buf);
  return buf;
}

// Loads the sample hexagon bolt into the core's current data context.
void load_sample_part() {
  // data_path ends in a separator, which the database path must not have, so it is cut off.
  std::string catalog = krtest::data_path(KR_SAMPLE_CATALOG_DIR, "");
  catalog.pop_back();
  bxrSetDataBasePath(catalog.c_str());
  bxrSetDataBaseCatfileName("kestrel.tdm");
  CatInfo info;
  // ASSERT inside a void helper returns only from the helper, so callers check the loaded rows
  // again themselves.
  ASSERT_NE(bxrGetCatInfoByCatID(4, &info), nullptr) << "the sample catalog is not packed";
  char path[1024] = {};
  ASSERT_GT(bxrGetDatFileName(1, &info, path, sizeof path), 0);
  ASSERT_EQ(bxr_getdatafromfile(path, "BXRDATA", 4), 1);
}

}  // namespace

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
  // Without saved splitters the vertical bar stands at 333 and the horizontal one at 233. The
  // command panel is 80 pixels wide at the right edge, from 920.
  EXPECT_EQ(type0.p.catalog, (krbrowser::Place{0, 0, 333, 700}));
  EXPECT_EQ(type0.p.bar_v, (krbrowser::Place{333, 0, bar, 700}));
  EXPECT_EQ(type0.p.command_panel, (krbrowser::Place{920, 0, 80, 700}));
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
  // None of these windows exist in this creation mode, and a window that is not a main dialog also
  // gives nullptr.
  EXPECT_EQ(bxrGetCmdToolBarWnd(main), nullptr);
  EXPECT_EQ(bxrGetMainDrawViewWnd(main), nullptr);
  EXPECT_EQ(bxrGetMainDrawViewWnd(host.hwnd()), nullptr);  // not a main dialog

  // The host carries menu 131 and forwards its commands.
  HMENU menu = GetMenu(host.hwnd());
  ASSERT_NE(menu, nullptr);
  EXPECT_NE(GetMenuState(menu, KRRES_CMD_CLOSE, MF_BYCOMMAND), static_cast<UINT>(-1));
  EXPECT_EQ(krbrowser::MenuHost().GetHandle(), host.hwnd());

  UpdateWindow(host.hwnd());
  krtest::PixelProbe probe(host.hwnd());
  ASSERT_TRUE(probe.ok());
  // The pixel probe saves the painted host window as an artifact and must return a non-empty path.
  EXPECT_FALSE(probe.SaveArtifact("layer_main_window_jp").empty());
}

TEST_F(MainWindow, CreationSetsTheEditionAndTheHandOverWindow) {
  krtest::HostWindow host(kClientW, kClientH, move_main);
  // The settings written before creation must reach the core: the draw view and data index come
  // back as 2 and 4, and the saved parts ID is the one selected.
  write_int("SELSET", "DRAWVIEW", 2);
  write_int("SELSET", "DATAINDEX", 4);
  bxrWriteSelPartsIDCat("CATID=9\t");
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
  const auto& calls = krbrowser::standin::Record();
  EXPECT_EQ(calls.set_parts, 1);
  EXPECT_EQ(calls.set_parts_id, "CATID=9\t");
  EXPECT_EQ(calls.hotkey_fills, 1);
  EXPECT_GE(calls.menu_setups, 1);
  // The registered hand-over message with wParam 4 sends the current part.
  SendMessageA(main, KRGetKRListMsgID(nullptr), 4, reinterpret_cast<LPARAM>(owner_.hwnd()));
  EXPECT_EQ(calls.parts_sent, 1);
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
    // Destroying the main dialog takes the host window with it.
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
  // The bar is 3 pixels wide, at 10..13. The limit keeps the bar between 90..860 horizontally and
  // 60..610 vertically, the same numbers the dialog uses for a 1000 by 700 client.
  const RECT bar = {10, 0, 13, 700}, limit = {90, 60, 860, 610};
  d.BeginDrag(main, 1, 1061, &bar, &limit);
  EXPECT_EQ(d.GetTag(), 1061);
  EXPECT_EQ(GetCapture(), main);
  // After MoveTo(400) the end rectangle is 398..402: its left edge is two pixels left of the
  // point.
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
  // A zero-size client, as in a minimised window, must not relayout; the later full size restores
  // the same panes.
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
  // At a width of 200 the proportional x would be 66, but the left margin holds the bar at 90.
  EXPECT_EQ(panes_of(main).p.bar_v.x, 90);
  // While the layout is locked nothing follows.
  bxrSetMainLayoutLock(main, 1);
  // Relayout returns 0 while the lock is set or for a window that is not a main dialog, and 1 when
  // it did lay out.
  EXPECT_EQ(bxrRelayoutMainDialog(main), 0);
  bxrSetMainLayoutLock(main, 0);
  EXPECT_EQ(bxrRelayoutMainDialog(main), 1);
  EXPECT_EQ(bxrRelayoutMainDialog(host.hwnd()), 0);

  // The flips mirror the splitters in the record.
  resize_client(host.hwnd(), kClientW, kClientH);
  bxrLayoutMainDialog(0, main, 333, 233);
  // X is mirrored about the command panel's left edge at 920, so 333 becomes 587. Y is mirrored
  // about the client height, so 233 becomes 467.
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
  krbrowser::standin::Selection sel;
  // The first path entry supplies MAKERID 7 and the last one CATID 42. With dtid 3 these make up
  // the stored parts ID checked after the close.
  sel.path = {{7, "ACME", 0x40, ""}, {42, "Bolts", 0, ""}};
  sel.part = true;
  sel.dtid = 3;
  krbrowser::standin::SetSelection(sel);
  bxrSysCurrentDrawView(0, 3);
  bxrSysCurrentDataIndex(0, 5);
  bxrSetDataBaseStatus(1);
  SendMessageA(main, WM_COMMAND, KRRES_CMD_SINGLE_EXPAND, 0);
  // The drag ends at 501, whose end rectangle starts two pixels left at 499, and that is what
  // FRAMEX1 holds after release.
  drag(main, 334, 400, 501, 400);

  // The first WM_CLOSE hides the host and at once saves the online status and the parts ID; the
  // dialog itself is destroyed only when timer 101 fires.
  SendMessageA(main, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindowVisible(host.hwnd()));
  EXPECT_TRUE(IsWindow(main));
  SendMessageA(main, WM_CLOSE, 0, 0);  // only starts the timer again
  EXPECT_TRUE(IsWindow(main));
  EXPECT_EQ(read_int("ONLINESET", "STATUS"), 0);
  EXPECT_EQ(read_str("SELSET", "PARTSID_CAT"), "DBS=0\tOLS=0\tCATID=42\tDTID=3\tVIEWID=0\tMAKERID=7\t");

  // The timer destroys the dialog and the host exactly once, clears both holders and frees the two
  // libraries. The other settings are stored only at this point.
  SendMessageA(main, WM_TIMER, 101, 0);
  EXPECT_FALSE(IsWindow(main));
  EXPECT_FALSE(IsWindow(host.hwnd()));
  EXPECT_EQ(host.count(WM_DESTROY), 1);
  EXPECT_EQ(krbrowser::MainDialog().GetHandle(), nullptr);
  EXPECT_EQ(krbrowser::HostWindow().GetHandle(), nullptr);
  EXPECT_EQ(krbrowser::standin::Record().library_frees, 2);
  // What the release stored.
  EXPECT_EQ(read_int("WINPOS", "FRAMEX1"), 499);
  EXPECT_EQ(read_int("WINPOS", "FRAMEY"), 233);
  EXPECT_EQ(read_int("SELSET", "MTVS"), 1);
  EXPECT_EQ(read_int("SELSET", "DRAWVIEW"), 3);
  EXPECT_EQ(read_int("SELSET", "DATAINDEX"), 5);
  EXPECT_EQ(read_int("FILE", "DBSTATUS"), 1);
  // The database status is process-wide and is set back so later tests start offline with status
  // 0.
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
  bxrSetDataBaseStatus(1);
  // While online, destroying the dialog does not store the database status.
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
  // While busy, WM_CLOSE only flashes the popup: the host stays visible, the dialog and popup
  // remain, and nothing is written.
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
  const int selections = krbrowser::standin::Record().set_parts;

  // The reset detaches the dialog from its host and hides it, takes its menu off the host, clears
  // the holders and frees the user menu once, but keeps the loaded data.
  EXPECT_EQ(BxrResetCmd(first.hwnd()), 1);
  EXPECT_FALSE(IsWindowVisible(main));
  EXPECT_NE(GetParent(main), first.hwnd());
  EXPECT_EQ(GetMenu(first.hwnd()), nullptr);
  EXPECT_EQ(krbrowser::HostWindow().GetHandle(), nullptr);
  EXPECT_EQ(krbrowser::MenuHost().GetHandle(), nullptr);
  EXPECT_EQ(krbrowser::standin::Record().user_menu_frees, 1);

  // The next command re-parents the same dialog with its menu; without a
  // parts ID the part it showed stays.
  krtest::HostWindow second(kClientW, kClientH, move_main);
  // Without a parts ID the same dialog is re-parented with the same rows and no new selection.
  EXPECT_EQ(BxrCreateCmd(second.hwnd(), owner_.hwnd(), kStandaloneCode, 0, nullptr), main);
  krtest::PumpMessages();
  EXPECT_EQ(GetParent(main), second.hwnd());
  EXPECT_TRUE(GetWindowLongA(main, GWL_STYLE) & WS_VISIBLE);
  HMENU menu = GetMenu(second.hwnd());
  ASSERT_NE(menu, nullptr);
  EXPECT_NE(GetMenuState(menu, KRRES_CMD_SINGLE_EXPAND, MF_BYCOMMAND), static_cast<UINT>(-1));
  EXPECT_EQ(krbrowser::MenuHost().GetHandle(), second.hwnd());
  EXPECT_EQ(bxr_getdata_count(), rows);
  EXPECT_EQ(krbrowser::standin::Record().set_parts, selections);
  // Tool tips renewed: the catalog combos' edit boxes are subclassed again
  // and the tree's no-tool-tips style is off.
  HWND catalog = krbrowser::MainRecord(main)->catalog_dialog;
  for (int id : {KRRES_C_CAT_SEARCH_COMBO, KRRES_C_CAT_LIST_COMBO}) {
    HWND edit = BxrGethWndFromClass(GetDlgItem(catalog, id), "Edit");
    ASSERT_NE(edit, nullptr) << id;
    EXPECT_EQ(GetWindowLongPtrA(edit, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&BxrSubClassProc))
        << id;
  }
  // 0x80 is TVS_NOTOOLTIPS, which must now be off.
  EXPECT_EQ(GetWindowLongA(tree_of(main), GWL_STYLE) & 0x80, 0);
  // The second host forwards its menu commands to the dialog.
  SendMessageA(second.hwnd(), WM_COMMAND, KRRES_CMD_SINGLE_EXPAND, 0);
  EXPECT_TRUE(single_expand_style(main));
  // The first host no longer does.
  SendMessageA(first.hwnd(), WM_COMMAND, KRRES_CMD_SINGLE_EXPAND, 0);
  EXPECT_TRUE(single_expand_style(main));

  // With a parts ID it selects that part.
  EXPECT_EQ(BxrResetCmd(second.hwnd()), 1);
  // With a parts ID the dialog selects that part and stores it as the saved selection.
  EXPECT_EQ(BxrCreateCmd(first.hwnd(), owner_.hwnd(), kStandaloneCode, 0, "CATID=4\t"), main);
  EXPECT_EQ(krbrowser::standin::Record().set_parts, selections + 1);
  EXPECT_EQ(krbrowser::standin::Record().set_parts_id, "CATID=4\t");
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
  // The first variable gets the answer 8 and the second an empty answer, so only the first is
  // marked as answered.
  std::snprintf(partsid, sizeof partsid, "DBS=0\tOLS=0\tCATID=4\tDTID=1\tVAR%d=8\tVAR%d=\t",
                answered, blank);
  EXPECT_EQ(bxrMarkQuestionsFromPartsID(partsid), 1);
  EXPECT_EQ(bxrGetCurrentQData_NoResetStatus(0), 1);
  EXPECT_EQ(bxrGetCurrentQData_NoResetStatus(1), 0);
  // An empty or null parts ID marks nothing and returns 0.
  EXPECT_EQ(bxrMarkQuestionsFromPartsID(""), 0);
  EXPECT_EQ(bxrMarkQuestionsFromPartsID(nullptr), 0);
  bxr_currentdb_free();
}

namespace {

// The catalog dialog's own procedure, restored when the test ends. The vector keeps what the
// recorder saw.
WNDPROC g_catalog_proc = nullptr;
std::vector<krtest::ParentRecorder::Message> g_catalog_messages;

LRESULT CALLBACK catalog_recorder(HWND window, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_LBUTTONDBLCLK) g_catalog_messages.push_back({msg, wparam, lparam});
  if (msg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lparam)->code == TVN_ENDLABELEDITA) {
    const auto* info = reinterpret_cast<NMTVDISPINFOA*>(lparam);
    // For the end of a label edit, wparam records whether pszText is non-null; the tree view sends
    // null when the edit is discarded.
    g_catalog_messages.push_back({msg, info->item.pszText != nullptr, 0});
  }
  return CallWindowProcA(g_catalog_proc, window, msg, wparam, lparam);
}

}  // namespace

TEST_F(MainWindow, DoubleClickAndLabelEditReachTheCatalogDialog) {
  krtest::HostWindow host(kClientW, kClientH, move_main);
  HWND main = Create(host);
  ASSERT_NE(main, nullptr);
  HWND catalog = krbrowser::MainRecord(main)->catalog_dialog;
  g_catalog_messages.clear();
  g_catalog_proc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(catalog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(catalog_recorder)));
  // A double click forwarded by a subclassed control (1130).
  SendMessageA(main, 1130, 7, MAKELPARAM(5, 6));
  krtest::PumpMessages();
  ASSERT_EQ(g_catalog_messages.size(), 1u);
  EXPECT_EQ(g_catalog_messages[0].msg, static_cast<UINT>(WM_LBUTTONDBLCLK));
  EXPECT_EQ(g_catalog_messages[0].wparam, 7u);
  EXPECT_EQ(g_catalog_messages[0].lparam, MAKELPARAM(5, 6));

  // A tree label edit: Escape (2) discards the text, the default button
  // (1156) keeps it.
  HWND tree = tree_of(main);
  // Without TVS_EDITLABELS the tree would not start an edit.
  SetWindowLongA(tree, GWL_STYLE, GetWindowLongA(tree, GWL_STYLE) | TVS_EDITLABELS);
  TVINSERTSTRUCTA ins = {};
  ins.hInsertAfter = TVI_LAST;
  ins.item.mask = TVIF_TEXT;
  char text[] = "item";
  ins.item.pszText = text;
  HTREEITEM item = reinterpret_cast<HTREEITEM>(
      SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&ins)));
  for (int command : {IDCANCEL, KRRES_C_MAIN_LABEL_END}) {
    g_catalog_messages.clear();
    SetFocus(tree);
    HWND edit = reinterpret_cast<HWND>(
        SendMessageA(tree, TVM_EDITLABELA, 0, reinterpret_cast<LPARAM>(item)));
    ASSERT_NE(edit, nullptr);
    // The edit box is registered so that the main dialog's WM_COMMAND handler can end that edit.
    // It is cleared again before the next round.
    bxrSetTreeLabelEdit(edit);
    SendMessageA(main, WM_COMMAND, MAKEWPARAM(command, 0), 0);
    bxrSetTreeLabelEdit(nullptr);
    // The first end of the edit tells whether the text was kept.
    ASSERT_GE(g_catalog_messages.size(), 1u) << command;
    EXPECT_EQ(g_catalog_messages[0].wparam, command == IDCANCEL ? 0u : 1u) << command;
  }
  SetWindowLongPtrA(catalog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_catalog_proc));
}

TEST_F(MainWindow, SingleExpandCommandFlipsTheTreeStyleAndIsStored) {
  // The stored MTVS of 1 makes the tree start in single-expand mode.
  write_int("SELSET", "MTVS", 1);
  krtest::HostWindow host(kClientW, kClientH, move_main);
  HWND main = Create(host);
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(single_expand_style(main));
  EXPECT_EQ(bxrGetTreeSingleExpand(main), 1);
  SendMessageA(main, WM_COMMAND, KRRES_CMD_SINGLE_EXPAND, 0);
  EXPECT_FALSE(single_expand_style(main));
  // An odd number of flips from on ends off, and the off state is what BxrExitCmd stores.
  SendMessageA(main, WM_COMMAND, KRRES_CMD_SINGLE_EXPAND, 0);
  SendMessageA(main, WM_COMMAND, KRRES_CMD_SINGLE_EXPAND, 0);
  EXPECT_FALSE(single_expand_style(main));
  EXPECT_EQ(bxrGetTreeSingleExpand(main), 0);
  EXPECT_EQ(bxrGetTreeSingleExpand(nullptr), 0);
  // A command the dialog does not know goes to the user menu.
  SendMessageA(main, WM_COMMAND, MAKEWPARAM(33000, 0), 0);
  EXPECT_EQ(krbrowser::standin::Record().user_menu_commands, 1);
  SendMessageA(main, WM_HELP, 0, 0);
  EXPECT_EQ(krbrowser::standin::Record().documents, 1);
  EXPECT_EQ(BxrRefreshTreeView(krbrowser::MainRecord(main)->catalog_dialog), 1);
  EXPECT_EQ(krbrowser::standin::Record().reselects, 1);
  EXPECT_EQ(BxrRefreshTreeView(nullptr), 0);
  // The main dialog has no tree, so nothing is refreshed.
  EXPECT_EQ(BxrRefreshTreeView(main), 0);  // no tree
  BxrExitCmd();
  EXPECT_EQ(read_int("SELSET", "MTVS"), 0);
}

TEST_F(MainWindow, ShowUpBringsBackTheCommandWindow) {
  krtest::HostWindow host(kClientW, kClientH, move_main);
  ASSERT_NE(Create(host), nullptr);
  ShowWindow(host.hwnd(), SW_MINIMIZE);
  // The minimised host is restored and shown, and its handle returned.
  EXPECT_EQ(BxrShowUpCmd(), host.hwnd());
  EXPECT_FALSE(IsIconic(host.hwnd()));
  EXPECT_TRUE(IsWindowVisible(host.hwnd()));
  // A stale window is forgotten.
  HWND gone = CreateWindowA("STATIC", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  DestroyWindow(gone);
  // The current window has been destroyed, so ShowUp returns nullptr rather than use it.
  BxrSetCurhWnd(gone);
  EXPECT_EQ(BxrShowUpCmd(), nullptr);
  EXPECT_EQ(BxrSetCurhWnd(nullptr), nullptr);
  EXPECT_EQ(BxrShowUpCmd(), nullptr);
}

namespace {

// A private message that nothing else sends, so the hook throws only when the test asks it to.
constexpr UINT kThrowMessage = WM_APP + 5;

// The hook gets the caption of the procedure being guarded and throws only for the main dialog
// procedure and this message.
void throw_on_message(const char* caption, HWND, UINT msg, WPARAM, LPARAM) {
  if (msg == kThrowMessage && std::strcmp(caption, "MainDlg") == 0)
    throw std::runtime_error("test");
}

// Throws during creation, where the guard's caption is "initialize".
void throw_on_initialize(const char* caption, HWND, UINT, WPARAM, LPARAM) {
  if (std::strcmp(caption, "initialize") == 0) throw std::runtime_error("test");
}

}  // namespace

TEST_F(MainWindow, ModalShellRunsTheBrowserUntilItIsClosed) {
  char partsid[1024] = "CATID=5\t";
  HWND seen_main = nullptr, seen_parent = nullptr, seen_shell = nullptr;
  bool shell_menu = false;
  krtest::MessageBoxCatcher boxes;
  // The driver runs this callback while the modal shell is up. The sent message and the direct
  // procedure call each throw once, giving two error boxes, and the direct call returns 1. Posting
  // WM_CLOSE and then timer 101 ends the modal loop.
  krtest::DialogDriver driver([&](HWND shell) {
    seen_shell = shell;
    seen_main = krbrowser::MainDialog().GetHandle();
    seen_parent = GetParent(seen_main);
    shell_menu = GetMenu(shell) != nullptr;
    // An exception inside the dialog procedure: the error box, and the
    // procedure answers 1.
    krbrowser::SetProcTestHook(throw_on_message);
    SendMessageA(seen_main, kThrowMessage, 0, 0);
    EXPECT_EQ(bxrMainDlgProc(seen_main, kThrowMessage, 0, 0), 1);
    krbrowser::SetProcTestHook(nullptr);
    PostMessageA(shell, WM_CLOSE, 0, 0);
    PostMessageA(seen_main, WM_TIMER, 101, 0);
  });
  // The modal creation returns 1 after the shell closes and leaves creation mode 1. TearDown sets
  // it back to 0.
  EXPECT_EQ(BxrCreateKestrel(owner_.hwnd(), kStandaloneCode, partsid), 1);
  EXPECT_EQ(driver.seen(), 1);
  ASSERT_NE(seen_main, nullptr);
  EXPECT_EQ(seen_parent, seen_shell);
  EXPECT_TRUE(shell_menu);
  EXPECT_FALSE(IsWindow(seen_main));
  EXPECT_FALSE(IsWindow(seen_shell));
  EXPECT_EQ(krbrowser::CreationMode().GetValue(), 1);
  EXPECT_EQ(krbrowser::standin::Record().set_parts_id, "CATID=5\t");
  ASSERT_EQ(boxes.boxes().size(), 2u);
  EXPECT_EQ(boxes.boxes()[0].caption, "MainDlg");
  EXPECT_EQ(boxes.boxes()[1].caption, "MainDlg");
}

TEST_F(MainWindow, FailureWhileCreatingShowsInitializeAndGivesTheDialog) {
  krtest::HostWindow host(kClientW, kClientH, move_main);
  krtest::MessageBoxCatcher boxes;
  krbrowser::SetProcTestHook(throw_on_initialize);
  HWND main = Create(host);
  krbrowser::SetProcTestHook(nullptr);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].caption, "initialize");
  // Even after the failure the dialog is created, returned and kept in its holder.
  EXPECT_NE(main, nullptr);
  EXPECT_EQ(main, krbrowser::MainDialog().GetHandle());
}

TEST(MainWindowResources, MenuHoldsTheCommandsInBothLanguages) {
  const int ids[] = {KRRES_CMD_RECENT_DB1, KRRES_CMD_RECENT_DB2, KRRES_CMD_RECENT_DB3,
                     KRRES_CMD_RECENT_DB4, KRRES_CMD_RECENT_DB5, KRRES_CMD_OPEN_DB,
                     KRRES_CMD_CLOSE, KRRES_CMD_PROPERTY, KRRES_CMD_CAT_PAGE, KRRES_CMD_VERSION,
                     KRRES_CMD_ONLINE, KRRES_CMD_ONLINE_PROPERTY, KRRES_CMD_DATA_EDIT,
                     KRRES_CMD_DRAW_EDIT, KRRES_CMD_DXF_OUT, KRRES_CMD_MANUAL,
                     KRRES_CMD_DOCUMENTS, KRRES_CMD_CAT_COPY, KRRES_CMD_CAT_CUT,
                     KRRES_CMD_CAT_PASTE, KRRES_CMD_CAT_DELETE, KRRES_CMD_LT_COLOR,
                     KRRES_CMD_DRAW_MANAGE, KRRES_CMD_CALCULATOR, KRRES_CMD_CAT_NEW_CHILD,
                     KRRES_CMD_CAT_RENAME, KRRES_CMD_CAT_REFRESH, KRRES_CMD_CAT_NEW_AFTER,
                     KRRES_CMD_CAT_CLEAR_DATA, KRRES_CMD_CAT_IMPORT, KRRES_CMD_CAT_EXPORT,
                     KRRES_CMD_CAD_CAPTURE, KRRES_CMD_DB_SWITCH, KRRES_CMD_CAT_UP,
                     KRRES_CMD_CAT_DOWN, KRRES_CMD_FAVORITES, KRRES_CMD_FAVORITE_ADD,
                     KRRES_CMD_HOTKEYS, KRRES_CMD_SINGLE_EXPAND, KRRES_CMD_DRAW3D_EDIT,
                     KRRES_CMD_INFO, KRRES_CMD_IGES_OUT, KRRES_CMD_STEP_OUT};
  for (const char* file : {"krresjp.dll", "krrescn.dll"}) {
    // Loading the libraries as data files gives their resources without running code in them.
    HMODULE lib = LoadLibraryExA(file, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(lib, nullptr) << file;
    HMENU menu = LoadMenuA(lib, MAKEINTRESOURCEA(KRRES_M_MAIN));
    ASSERT_NE(menu, nullptr) << file;
    // The recent database entries go before the close command of the first
    // menu.
    EXPECT_NE(GetMenuState(GetSubMenu(menu, 0), KRRES_CMD_CLOSE, MF_BYCOMMAND),
              static_cast<UINT>(-1))
        << file;
    for (int id : ids)
      EXPECT_NE(GetMenuState(menu, static_cast<UINT>(id), MF_BYCOMMAND), static_cast<UINT>(-1))
          << file << " lacks command " << id;
    DestroyMenu(menu);
    FreeLibrary(lib);
  }
}

TEST(WebAddress, BrowserProgramGetsTheAddressAsOneArgument) {
  krtest::TempDir dir;
  const std::string record = dir.path() + "\\args.bin";
  char exe[MAX_PATH] = {};
  GetFullPathNameA("layer_shared_peer.exe", sizeof exe, exe, nullptr);
  // The peer program writes its argument count and its arguments, each ended by a zero byte, to
  // the file named in KR_PEER_ARGS, and then signals this event.
  HANDLE done = CreateEventA(nullptr, TRUE, FALSE, "KrPeerArgsRecorded");
  ASSERT_NE(done, nullptr);
  SetEnvironmentVariableA("KR_PEER_ARGS", record.c_str());
  // An address from catalog data that tries to add arguments of its own.
  const std::string url = "http://parts.example/page?a=1 b\" --kiosk \"c:\\x\\\\";
  krtest::ParentRecorder owner;
  EXPECT_EQ(bxrOpenHTTPURLEx(owner.hwnd(), url.c_str(), exe), 1);
  const DWORD waited = WaitForSingleObject(done, 60000);
  SetEnvironmentVariableA("KR_PEER_ARGS", nullptr);
  CloseHandle(done);
  ASSERT_EQ(waited, WAIT_OBJECT_0);
  std::ifstream in(record, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // Expected: one argument, exactly the address, each ended by a zero byte.
  EXPECT_EQ(text.str(), std::string("1") + '\0' + url + '\0');
}
