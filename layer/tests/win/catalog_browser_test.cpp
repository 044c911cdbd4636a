// The catalog tree, the parts data list and the part selection in the main
// command window on the packed sample catalog: where a parts-ID string opens
// the tree, branches read when opened, rows listed and chosen with the word
// to the host, the splitter kept, parts-ID strings that select their part
// again, and the user database.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bxrbase/facade.h"
#include "catalog_browser_fixture.h"
#include "catalog_dialog_rules.h"
#include "catalog_panes.h"
#include "catalog_queries.h"
#include "sample_catalog_ids.h"

namespace {

using layertest::CatalogBrowser;
using layertest::PartsIDField;


TEST_F(CatalogBrowser, PartsIDOpensTheTreeOnItsCatalogAndItsRow) {
  struct Case {
    const char* partsid;
    int row;  // selected row of the data list
  } cases[] = {
      {"4", 0},
      {"CATID=4\t", 0},
      {"CATID=4\tDTID=3\t", 2},
      {"DBS=0\tOLS=0\tCATID=4\tDTID=10\tVIEWID=1\tMAKERID=2\t", 9},
      {"CATID=4\tDTID=77\t", 0},  // an unknown parts ID: the first row
  };
  for (const Case& c : cases) {
    krtest::HostWindow host(1000, 700, [](HWND h) { BxrMoveMainDialog(h); });
    ASSERT_NE(Create(host, c.partsid), nullptr) << c.partsid;
    EXPECT_EQ(SelectedPathIDs(), (std::vector<int>{kHexBolt, kBolts, kStandard, kMechanical}))
        << c.partsid;
    EXPECT_EQ(ListCount(), 10) << c.partsid;
    EXPECT_EQ(SelectedRow(), c.row) << c.partsid;
    EXPECT_EQ(bxr_CurrentPartsIndex(1, 0), c.row) << c.partsid;
    EXPECT_GT(bxr_geteledata_count(), 0) << c.partsid;
    DestroyWindow(krbrowser::MainDialog().GetHandle());
    krtest::PumpMessages();
  }
}

// Every paint (frame, background or client area) of a window of the main
// dialog while a browser was made, with the rows its data list held then.
struct PanePaint {
  HWND window;
  UINT message;
  int rows;
};
std::vector<PanePaint> g_pane_paints;

LRESULT CALLBACK record_pane_paints(int code, WPARAM wparam, LPARAM lparam) {
  const auto* m = reinterpret_cast<const CWPSTRUCT*>(lparam);
  HWND main = krbrowser::MainDialog().GetHandle();
  if (code == HC_ACTION && m && main &&
      (m->message == WM_PAINT || m->message == WM_NCPAINT || m->message == WM_ERASEBKGND) &&
      (m->hwnd == main || IsChild(main, m->hwnd))) {
    HWND list = krbrowser::DataListWindow();
    g_pane_paints.push_back(
        {m->hwnd, m->message,
         list ? static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0)) : -1});
  }
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

// Makes a browser with `create`, recording its paints.
template <class Create>
HWND RecordingPaints(Create create) {
  g_pane_paints.clear();
  HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, record_pane_paints, nullptr, GetCurrentThreadId());
  if (!hook) return nullptr;
  HWND main = create();
  UnhookWindowsHookEx(hook);
  return main;
}

TEST_F(CatalogBrowser, PanesArePaintedOnceThePartIsInPlaceAndTheDrawingStaysOnTop) {
  // A host low enough that the rows overflow the list, as in the program's
  // first window.
  krtest::HostWindow host(1000, 450, [](HWND h) { BxrMoveMainDialog(h); });
  HWND main = RecordingPaints([&] { return Create(host, "4"); });
  ASSERT_NE(main, nullptr);
  ASSERT_EQ(ListCount(), 10);
  // Showing the host lays the list's frame and background; its rows are
  // painted once they are all in, never empty or half filled.
  int full_paints = 0;
  for (const PanePaint& p : g_pane_paints) {
    if (p.window != krbrowser::DataListWindow()) continue;
    EXPECT_TRUE(p.rows == 10 || (p.rows == 0 && p.message != WM_PAINT))
        << "message 0x" << std::hex << p.message << std::dec << " with " << p.rows << " rows";
    full_paints += p.rows == 10 && p.message == WM_PAINT;
  }
  EXPECT_GE(full_paints, 1);
  // The drawing is on the draw view's canvas as the screen shows it, not
  // painted over by the canvas's own background.
  HWND canvas = GetDlgItem(bxrGetMainDrawViewWnd(main), KRRES_C_DRAWVIEW_CANVAS);
  ASSERT_NE(canvas, nullptr);
  krtest::PixelProbe probe(canvas, krtest::PixelProbe::Take::AsShown);
  ASSERT_TRUE(probe.ok());
  RECT all = {0, 0, probe.width(), probe.height()};
  EXPECT_GT(probe.CountOtherThan(all, probe.at(1, 1)), 500);
}

// The one paint of a new browser leaves on the screen what a repaint of
// every window, frames, borders and scroll bars included, leaves: nothing of
// it is skipped or left unpainted.
TEST_F(CatalogBrowser, TheFirstPaintShowsEveryFrameAndClientArea) {
  krtest::HostWindow host(1000, 450, [](HWND h) { BxrMoveMainDialog(h); });
  HWND main = Create(host, "4");
  ASSERT_NE(main, nullptr);
  const krtest::PixelProbe first(main, krtest::PixelProbe::Take::AsShown);
  RedrawWindow(main, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  const krtest::PixelProbe again(main, krtest::PixelProbe::Take::AsShown);
  ASSERT_TRUE(first.ok());
  ASSERT_EQ(first.width(), again.width());
  ASSERT_EQ(first.height(), again.height());
  // The window with the focus is left out: its caret blinks on its own.
  RECT dialog = {}, focus = {};
  GetWindowRect(main, &dialog);
  if (HWND f = GetFocus()) GetWindowRect(f, &focus);
  OffsetRect(&focus, -dialog.left, -dialog.top);
  const int differ = first.CountDifferentFrom(again, focus);
  EXPECT_EQ(differ, 0) << (differ ? first.SaveArtifact("first-paint") + " " +
                                        again.SaveArtifact("repainted")
                                  : "");
}

TEST_F(CatalogBrowser, NoPaneIsDrawnOnTheScreenBeforeItsPartIsListed) {
  krtest::HostWindow host(1000, 450, [](HWND h) { BxrMoveMainDialog(h); });
  HWND main = RecordingPaints([&] { return Create(host, "4"); });
  ASSERT_NE(main, nullptr);
  ASSERT_EQ(ListCount(), 10);
  // The panes are built, laid out, shown and hidden and filled out of
  // sight: whatever is drawn is drawn once the part's rows are in.
  for (const PanePaint& p : g_pane_paints) {
    char name[64] = {};
    GetClassNameA(p.window, name, sizeof name);
    EXPECT_EQ(p.rows, 10) << "message 0x" << std::hex << p.message << std::dec << " to "
                          << name << " " << GetDlgCtrlID(p.window);
  }
  EXPECT_FALSE(g_pane_paints.empty());
}

// The catalog pane lays out what it shows, whether or not the main dialog
// can be seen: a dialog that holds its redraw (or is hidden) while it is
// built gets the same places as one on the screen.
TEST_F(CatalogBrowser, CatalogPaneLaysOutWhatItShowsWhileTheWindowIsHeld) {
  krtest::HostWindow host(1000, 700, [](HWND h) { BxrMoveMainDialog(h); });
  HWND main = Create(host, "4");
  ASSERT_NE(main, nullptr);
  HWND dialog = krbrowser::CatalogDialog().GetHandle();
  HWND tree = GetDlgItem(dialog, KRRES_C_CAT_TREE);
  HWND hotkey = GetDlgItem(dialog, KRRES_C_CAT_HOTKEY_COMBO);
  ASSERT_NE(tree, nullptr);
  ASSERT_NE(hotkey, nullptr);
  auto place = [dialog](HWND w) {
    RECT r = {};
    GetWindowRect(w, &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
  };
  struct Case {
    int hot_key_shown;  // the host's show status of the hot-key combo
    bool tree_below_combo;
  } cases[] = {{1, true}, {0, false}};
  for (const Case& c : cases) {
    KRSetHotKeyComboShowStatus(c.hot_key_shown);
    bxrSetCatDlgPane(dialog, krbrowser::kPaneCmdTree, 0, nullptr);
    const RECT seen = place(tree);
    const RECT combo = place(hotkey);
    EXPECT_EQ(seen.top > combo.bottom, c.tree_below_combo) << c.hot_key_shown;
    for (UINT hold : {static_cast<UINT>(WM_SETREDRAW), static_cast<UINT>(WM_SHOWWINDOW)}) {
      if (hold == WM_SETREDRAW)
        SendMessageA(main, WM_SETREDRAW, FALSE, 0);
      else
        ShowWindow(main, SW_HIDE);
      ASSERT_FALSE(IsWindowVisible(tree));
      // Somewhere else first, so that the layout has to place it again.
      MoveWindow(tree, 0, 0, 10, 10, FALSE);
      bxrLayoutCatDlg(dialog);
      const RECT held = place(tree);
      if (hold == WM_SETREDRAW)
        SendMessageA(main, WM_SETREDRAW, TRUE, 0);
      else
        ShowWindow(main, SW_SHOW);
      EXPECT_TRUE(EqualRect(&held, &seen))
          << c.hot_key_shown << (hold == WM_SETREDRAW ? " held" : " hidden") << ": tree at "
          << held.left << "," << held.top << " not " << seen.left << "," << seen.top;
    }
  }
  KRSetHotKeyComboShowStatus(1);
}

// Windows of this thread that were moved or sized.
std::vector<HWND> g_moved_windows;
LRESULT CALLBACK record_moves(int code, WPARAM wp, LPARAM lp) {
  const auto* m = reinterpret_cast<const CWPSTRUCT*>(lp);
  if (code == HC_ACTION && m->message == WM_WINDOWPOSCHANGED) g_moved_windows.push_back(m->hwnd);
  return CallNextHookEx(nullptr, code, wp, lp);
}

// Laying out a pane again with nothing changed moves no window: neither the
// combos, whose window is lower than the drop-down height they are placed
// with, nor any other control.
TEST_F(CatalogBrowser, LayingOutAPaneAgainMovesNoWindow) {
  krtest::HostWindow host(1000, 700, [](HWND h) { BxrMoveMainDialog(h); });
  HWND main = Create(host, "4");
  ASSERT_NE(main, nullptr);
  HWND dialog = krbrowser::CatalogDialog().GetHandle();
  const int panes[] = {krbrowser::kPaneCmdTree, krbrowser::kPaneCmdList,
                       krbrowser::kPaneCmdSearch, krbrowser::kPaneCmdFavorites,
                       krbrowser::kPaneCmdPartsSearch};
  for (int pane : panes) {
    bxrSetCatDlgPane(dialog, pane, 0, nullptr);
    g_moved_windows.clear();
    HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, record_moves, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    bxrLayoutCatDlg(dialog);
    UnhookWindowsHookEx(hook);
    for (HWND w : g_moved_windows) {
      char name[64] = {};
      GetClassNameA(w, name, sizeof name);
      ADD_FAILURE() << "pane " << pane << " moved " << name << " " << GetDlgCtrlID(w);
    }
  }
  bxrSetCatDlgPane(dialog, krbrowser::kPaneCmdTree, 0, nullptr);
}

// Windows of this thread that were moved or sized, not only shown or hidden.
std::vector<HWND> g_placed_windows;
LRESULT CALLBACK record_places(int code, WPARAM wp, LPARAM lp) {
  const auto* m = reinterpret_cast<const CWPSTRUCT*>(lp);
  if (code == HC_ACTION && m->message == WM_WINDOWPOSCHANGED &&
      (reinterpret_cast<const WINDOWPOS*>(m->lParam)->flags & (SWP_NOMOVE | SWP_NOSIZE)) !=
          (SWP_NOMOVE | SWP_NOSIZE))
    g_placed_windows.push_back(m->hwnd);
  return CallNextHookEx(nullptr, code, wp, lp);
}

// Showing the tree pane again (as every part chosen by its ID does) moves no
// window: the tree is laid out once, below its hot-key combo, not first
// without it.
TEST_F(CatalogBrowser, ShowingTheTreePaneAgainMovesNoWindow) {
  krtest::HostWindow host(1000, 700, [](HWND h) { BxrMoveMainDialog(h); });
  ASSERT_NE(Create(host, "4"), nullptr);
  HWND dialog = krbrowser::CatalogDialog().GetHandle();
  ASSERT_EQ(bxrGetHotKeyComboShowStatus(), 1);
  ASSERT_TRUE(IsWindowVisible(GetDlgItem(dialog, krbrowser::kCatHotKeyCombo)));
  g_placed_windows.clear();
  HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, record_places, nullptr, GetCurrentThreadId());
  ASSERT_NE(hook, nullptr);
  bxrSetCatDlgPane(dialog, krbrowser::kPaneCmdTree, 0, nullptr);
  UnhookWindowsHookEx(hook);
  for (HWND w : g_placed_windows) {
    char name[64] = {};
    GetClassNameA(w, name, sizeof name);
    ADD_FAILURE() << "moved " << name << " " << GetDlgCtrlID(w);
  }
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, krbrowser::kCatHotKeyCombo)));
}

TEST_F(CatalogBrowser, BranchesAreReadWhenOpened) {
  krtest::HostWindow host(1000, 700, [](HWND h) { BxrMoveMainDialog(h); });
  ASSERT_NE(Create(host, "4"), nullptr);
  // The path and its siblings are read, the other folders' children not.
  const HTREEITEM nuts = Find(kNuts);
  ASSERT_NE(nuts, nullptr);
  EXPECT_EQ(TreeView_GetChild(Tree(), nuts), nullptr);
  EXPECT_EQ(Find(kHexNut), nullptr);
  // Moving to "Nuts" with the keyboard chooses it: its child is read and
  // listed, and the host hears of the choice.
  host.clear();
  SetFocus(Tree());
  Key(VK_DOWN);
  EXPECT_EQ(SelectedID(), kNuts);
  ASSERT_NE(Find(kHexNut), nullptr);
  EXPECT_EQ(ListCount(), 1);
  EXPECT_EQ(reinterpret_cast<HTREEITEM>(bxrListView_GetItemlParam(List(), 0, 0)), Find(kHexNut));
  EXPECT_EQ(host.count(BXRM_PARTS_DRAWN), 1);
  // Reading the branch again adds nothing.
  Key(VK_UP);
  Key(VK_DOWN);
  HWND tree = Tree();
  int children = 0;
  for (HTREEITEM c = TreeView_GetChild(tree, nuts); c; c = TreeView_GetNextSibling(tree, c))
    ++children;
  EXPECT_EQ(children, 1);
}

TEST_F(CatalogBrowser, UnknownCatalogOpensTheFirstPathWithNothingSelected) {
  krtest::HostWindow host(1000, 700, [](HWND h) { BxrMoveMainDialog(h); });
  ASSERT_NE(Create(host, "CATID=77\t"), nullptr);
  EXPECT_EQ(TreeView_GetSelection(Tree()), nullptr);
  EXPECT_EQ(ListCount(), 0);
  // Every first child is open down to a leaf.
  HWND tree = Tree();
  std::vector<int> path;
  for (HTREEITEM item = TreeView_GetRoot(tree); item; item = TreeView_GetChild(tree, item)) {
    path.push_back(bxrGetTreeItemCatInfo(tree, item)->ID);
    if (TreeView_GetChild(tree, item)) {
      EXPECT_TRUE(bxrTreeItemIsExpanded(tree, item));
    }
  }
  EXPECT_EQ(path, (std::vector<int>{kMechanical, kStandard, kBolts, kHexBolt}));
  EXPECT_EQ(CurPartsID(), "");
}

TEST_F(CatalogBrowser, ChoosingAnItemAndARowTellsTheHost) {
  krtest::HostWindow host(1000, 700, [](HWND h) { BxrMoveMainDialog(h); });
  ASSERT_NE(Create(host, "9"), nullptr);
  // To the bolt with the keyboard: "Bolts" is read when chosen, then opened.
  SetFocus(Tree());
  Key(VK_UP);  // "Nuts"
  Key(VK_UP);  // "Bolts"
  ASSERT_EQ(SelectedID(), kBolts);
  EXPECT_EQ(ListCount(), 1);
  Key(VK_RIGHT);
  host.clear();
  Key(VK_DOWN);
  ASSERT_EQ(SelectedID(), kHexBolt);
  EXPECT_EQ(ListCount(), 10);
  // Choosing a data item reads and draws it (one word) and chooses it (one more).
  EXPECT_EQ(host.count(BXRM_PARTS_DRAWN), 2);

  // A row click makes its row current with its values, once.
  ASSERT_EQ(bxrGetBrowserReady(), 1);
  bxrSetCurrentQData_NoResetStatus(0, 1);
  host.clear();
  ClickRow(5);
  EXPECT_EQ(host.count(BXRM_PARTS_DRAWN), 1);
  ClickRow(5);  // the row it is already on
  EXPECT_EQ(host.count(BXRM_PARTS_DRAWN), 1);
  EXPECT_EQ(bxr_CurrentPartsIndex(1, 0), 5);
  EXPECT_DOUBLE_EQ(std::atof(bxr_GetCurrentDataValue(0)), 10.0);  // M10
  EXPECT_GT(bxr_geteledata_count(), 0);
  // The first row change after the start clears the answers that came with
  // it; later ones keep what was answered since.
  EXPECT_EQ(bxrGetBrowserReady(), 0);
  EXPECT_EQ(bxrGetCurrentQData_NoResetStatus(0), 0);
  bxrSetCurrentQData_NoResetStatus(0, 1);
  ClickRow(7);
  EXPECT_DOUBLE_EQ(std::atof(bxr_GetCurrentDataValue(0)), 16.0);
  EXPECT_EQ(bxrGetCurrentQData_NoResetStatus(0), 1);
  EXPECT_EQ(PartsIDField(CurPartsID(), "DTID"), "8");
}

TEST_F(CatalogBrowser, DataListKeepsItsSplitterAndTakesTheWholeWidthWithoutVariables) {
  const int saved = 140;
  bxrWriteSettingofBinary("WINPOS", "DATADLG", &saved, sizeof saved);
  {
    krtest::HostWindow host(1000, 700, [](HWND h) { BxrMoveMainDialog(h); });
    ASSERT_NE(Create(host, "4"), nullptr);
    RECT dialog, list, grid;
    HWND grid_window = bxrGetDataListGridWnd(krbrowser::DataList().GetHandle());
    GetClientRect(krbrowser::DataList().GetHandle(), &dialog);
    // The bolt's variables: the grid window right of the list.
    GetWindowRect(List(), &list);
    GetWindowRect(grid_window, &grid);
    EXPECT_TRUE(IsWindowVisible(grid_window));
    EXPECT_LT(list.right - list.left, dialog.right - dialog.left);
    EXPECT_GE(grid.left, list.right);
    // A folder has none: the list takes the whole width.
    KRSetPartsToCtl("3", nullptr);
    GetWindowRect(List(), &list);
    EXPECT_EQ(list.right - list.left, dialog.right - dialog.left);
    EXPECT_FALSE(IsWindowVisible(grid_window));
    DestroyWindow(krbrowser::MainDialog().GetHandle());
    krtest::PumpMessages();
  }
  int kept = 0;
  bxrReadWinPosValue("DATADLG", &kept);
  EXPECT_EQ(kept, saved);
}

TEST_F(CatalogBrowser, PartsIDSelectsItsPartAgainForEveryFamily) {
  krtest::HostWindow host(1000, 700, [](HWND h) { BxrMoveMainDialog(h); });
  ASSERT_NE(Create(host, "4"), nullptr);
  for (int family : {4, 9, 10, 11, 12}) {
    KRSetPartsToCtl(std::to_string(family).c_str(), nullptr);
    ASSERT_EQ(SelectedID(), family);
    ClickRow(2);
    bxrSysCurrentDrawView(0, 1);
    const std::string first = CurPartsID();
    EXPECT_EQ(PartsIDField(first, "CATID"), std::to_string(family));
    EXPECT_EQ(PartsIDField(first, "MAKERID"), "2");
    EXPECT_EQ(PartsIDField(first, "VIEWID"), "1");
    // Elsewhere first, then back by the string.
    KRSetPartsToCtl(family == 4 ? "9" : "4", nullptr);
    KRSetPartsToCtl(first.c_str(), nullptr);
    const std::string again = CurPartsID();
    for (const char* key : {"CATID", "DTID", "VIEWID"})
      EXPECT_EQ(PartsIDField(again, key), PartsIDField(first, key)) << family << " " << key;
    EXPECT_EQ(SelectedRow(), 2) << family;
  }
}

TEST_F(CatalogBrowser, QueriesOfTheSelectedPart) {
  krtest::HostWindow host(1000, 700, [](HWND h) { BxrMoveMainDialog(h); });
  ASSERT_NE(Create(host, "4"), nullptr);
  HWND dialog = bxrGetCatDlgWindowHandle();
  ASSERT_NE(dialog, nullptr);
  struct Case {
    const char* partsid;
    int id, maker;
    const char* name;
    const char* maker_name;
    const char* class_name;  // the item directly above the maker
    const char* hinnmeis;    // from the parent down to the maker, the maker left out
    const char* full;        // from the selection up to the maker
    int para_3d;
  } cases[] = {
      {"4", kHexBolt, kStandard, "Hexagon head screws ISO 4017 (JIS B 1180)",
       "JIS/ISO standard parts", "Mechanical parts", "Bolts",
       "JIS/ISO standard parts / Bolts / Hexagon head screws ISO 4017 (JIS B 1180)", 1},
      {"9", kHexNut, kStandard, "Hexagon nuts ISO 4032 (JIS B 1181)", "JIS/ISO standard parts",
       "Mechanical parts", "Nuts",
       "JIS/ISO standard parts / Nuts / Hexagon nuts ISO 4032 (JIS B 1181)", 0},
  };
  for (const Case& c : cases) {
    KRSetPartsToCtl(c.partsid, nullptr);
    ASSERT_EQ(SelectedID(), c.id) << c.partsid;
    char text[256];
    EXPECT_EQ(bxrGetCurSelectedCatID(), c.id);
    EXPECT_EQ(bxrGetCurPartsFolderID(), c.id);
    EXPECT_EQ(bxrGetMakerID(), c.maker);
    EXPECT_EQ(bxrGetPartsName(text, sizeof text), 1);
    EXPECT_STREQ(text, c.name);
    EXPECT_EQ(bxrGetMakerName(text, sizeof text), 1);
    EXPECT_STREQ(text, c.maker_name);
    EXPECT_EQ(bxrGetClassName(text, sizeof text), 1);
    EXPECT_STREQ(text, c.class_name);
    EXPECT_EQ(bxrGetHinnMeis(text, sizeof text, " / "), 1);
    EXPECT_STREQ(text, c.hinnmeis);
    EXPECT_EQ(bxrGetMakerPartsName(text, sizeof text, " / "), 1);
    EXPECT_STREQ(text, c.full);
    EXPECT_EQ(BxrCurCatInfoIs3DParaDataParts(), c.para_3d);
    EXPECT_EQ(bxrGetCurCatIDText(dialog, text, sizeof text), 8);
    EXPECT_EQ(std::atoi(text), c.id);
    // The sample records have no catalog page.
    EXPECT_EQ(bxrGetCurCatLinkCount(), 0);
    EXPECT_EQ(bxrGetCurrentCatURL(text, sizeof text, nullptr, 0), 0);
    EXPECT_STREQ(text, "");
  }
  // A title cut to the caller's buffer.
  KRSetPartsToCtl("4", nullptr);
  char small[8];
  EXPECT_EQ(bxrGetPartsName(small, sizeof small), 1);
  EXPECT_STREQ(small, "Hexagon");
  char file[1024];
  ASSERT_GT(bxrGetCurCatDataFileName(dialog, file, sizeof file, 0), 0);
  const std::string plain = file;
  ASSERT_GT(bxrGetCurCatDataFileName(dialog, file, sizeof file, 1), 0);
  EXPECT_EQ(std::string(file).rfind(db_.path(), 0), 0u) << file;
  EXPECT_EQ(std::string(file).substr(std::string(file).size() - plain.size()), plain);

  // With page links, offline the page is the link database file beside the
  // catalog with the record's query.
  bxrWritePrivateInifileString("SET", "PARTSINFOLINKDBM", "links.htm");
  CatInfo* selected = krbrowser::SelectedRecord();
  selected->LSUM = 2;
  EXPECT_EQ(bxrGetCurCatLinkCount(), 2);
  char url[1024];
  ASSERT_GT(bxrGetCurrentCatURL(url, sizeof url, nullptr, 0), 0);
  std::string folder = db_.path();
  for (char& ch : folder)
    if (ch == '\\') ch = '/';
  const std::string got = url;
  EXPECT_EQ(got.rfind("file:///" + folder + "/links.htm?CurID=4&CADType=", 0), 0u) << got;
  EXPECT_NE(got.find("&CurTitle=Hexagon head screws ISO 4017 (JIS B 1180)&CurXMLFile=kestrel.xml"
                     "&PODBPATHM="),
            std::string::npos)
      << got;
  selected->LSUM = -1;
  EXPECT_EQ(bxrGetCurCatLinkCount(), 0);
  EXPECT_EQ(bxrGetCurrentCatURL(url, sizeof url, nullptr, 0), 0);

  // Nothing selected: nothing found, the name buffers untouched.
  KRSetPartsToCtl("CATID=77\t", nullptr);
  ASSERT_EQ(SelectedID(), 0);
  std::strcpy(small, "kept");
  EXPECT_EQ(bxrGetCurSelectedCatID(), 0);
  EXPECT_EQ(bxrGetMakerID(), 0);
  EXPECT_EQ(bxrGetPartsName(small, sizeof small), 0);
  EXPECT_EQ(bxrGetMakerName(small, sizeof small), 0);
  EXPECT_STREQ(small, "kept");
  EXPECT_EQ(bxrGetCurCatIDText(dialog, small, sizeof small), 0);
  EXPECT_EQ(bxrGetCurPartsID(file, sizeof file), 0);
}

TEST_F(CatalogBrowser, DataBaseStatusOneReadsTheUserDatabase) {
  // A user database beside the system one whose bolt item has another title.
  namespace fs = std::filesystem;
  fs::copy(fs::path(db_.path()) / "kestrel.tdm", fs::path(db_.path()) / "kestrel_u.tdm");
  fs::copy(fs::path(db_.path()) / "kestrel.tdi", fs::path(db_.path()) / "kestrel_u.tdi");
  krtest::HostWindow host(1000, 700, [](HWND h) { BxrMoveMainDialog(h); });
  ASSERT_NE(Create(host, "4"), nullptr);
  bxrSetDataBaseStatus(1);
  CatInfo info;
  ASSERT_NE(bxrGetCatInfoByCatID(kHexBolt, &info), nullptr);
  std::snprintf(info.TITLE, sizeof info.TITLE, "User bolts");
  ASSERT_EQ(BxrCatInfo_UpdateNew(&info, 1), 1);
  bxrSetDataBaseStatus(0);

  char title[256];
  ASSERT_EQ(bxrGetCurrentCatTitle(title, sizeof title), 1);
  EXPECT_STRNE(title, "User bolts");
  EXPECT_EQ(KRSetPartsToCtlWithSetDataBaseStatus("DBS=1\tOLS=0\tCATID=4\tDTID=2\t", nullptr), 1);
  EXPECT_EQ(bxrGetDataBaseStatus(), 1);
  ASSERT_EQ(bxrGetCurrentCatTitle(title, sizeof title), 1);
  EXPECT_STREQ(title, "User bolts");
  EXPECT_EQ(ListCount(), 10);
  EXPECT_EQ(SelectedRow(), 1);
  EXPECT_EQ(PartsIDField(CurPartsID(), "DBS"), "1");
  // Nothing to select: nothing is done.
  EXPECT_EQ(KRSetPartsToCtlWithSetDataBaseStatus("", nullptr), 0);
  EXPECT_EQ(KRSetPartsToCtlWithSetDataBaseStatus(nullptr, "  "), 0);
}


// The browser on a damaged copy of the sample catalog, as the standalone
// program starts on it: every catalog or data file that cannot be read is
// named in a message that says what is wrong with it, the browser shows what
// it could read, and no file is written.
std::string DamageText(int id, const std::string& arg) {
  char text[2048] = {};
  std::snprintf(text, sizeof text, layertest::ResText(id).c_str(), arg.c_str());
  return text;
}

// Every file of a folder, by name below it, with its bytes.
std::map<std::string, std::vector<unsigned char>> DatabaseFiles(const std::string& folder) {
  std::map<std::string, std::vector<unsigned char>> out;
  if (!std::filesystem::exists(folder)) return out;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (entry.is_regular_file())
      out[std::filesystem::relative(entry.path(), folder).string()] = krtest::read_file(entry.path().string());
  return out;
}

class CatalogDamage : public layertest::CatalogBrowser {
 protected:
  std::string DbFile(const char* name) const { return db_.path() + "\\" + name; }
  // The hexagon bolt's data file.
  std::string DataFile() const { return db_.path() + "\\00010001\\00000004.dat"; }
  void Overwrite(const std::string& path, size_t at, std::vector<unsigned char> bytes) {
    std::vector<unsigned char> file = krtest::read_file(path);
    ASSERT_LE(at + bytes.size(), file.size());
    std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(at));
    ASSERT_TRUE(krtest::write_file(path, file));
  }
  void Cut(const std::string& path, size_t size) {
    std::vector<unsigned char> file = krtest::read_file(path);
    file.resize(std::min(size, file.size()));
    ASSERT_TRUE(krtest::write_file(path, file));
  }
};

TEST_F(CatalogDamage, EachDamagedFileIsNamedAndTheRestIsShown) {
  const std::string data_file = DataFile();
  ASSERT_FALSE(data_file.empty());
  const std::string tdm = DbFile("kestrel.tdm"), tdi = DbFile("kestrel.tdi");
  struct Case {
    const char* what;
    std::function<void()> damage;
    int message;       // 0: none
    std::string file;  // the file or folder named
    bool tree;         // the tree shows items all the same
  } cases[] = {
      {"whole", [] {}, 0, "", true},
      {"database file missing", [&] { std::filesystem::remove(tdm); }, KRRES_S_CAT_FILE_MISSING, tdm, false},
      {"index file missing", [&] { std::filesystem::remove(tdi); }, KRRES_S_CAT_FILE_MISSING, tdi, false},
      {"database folder missing", [&] { std::filesystem::remove_all(db_.path()); }, KRRES_S_CAT_FOLDER_MISSING,
       db_.path(), false},
      // The magic "BXR1" of the database header with one bit flipped.
      {"database header flipped", [&] { Overwrite(tdm, 20, {'B' ^ 4}); },
       KRRES_S_CAT_FILE_NOT_CATALOG, tdm, false},
      // Cut inside the bolts' record: the path to the part leads past the end.
      {"database cut short", [&] { Cut(tdm, 248 * 4 + 100); }, KRRES_S_CAT_FILE_CUT, tdm, true},
      // "Nuts" (record 5) names "Bolts" (record 3) as its next sibling.
      {"siblings in a circle", [&] { Overwrite(tdm, 248 * 5 + 12, {0xE8, 0x02, 0, 0}); },
       KRRES_S_CAT_FILE_CYCLE, tdm, true},
      {"data file missing", [&] { std::filesystem::remove(data_file); }, KRRES_S_DATA_FILE_MISSING, data_file,
       true},
      {"data file damaged", [&] { Cut(data_file, 40); }, KRRES_S_DATA_FILE_DAMAGED, data_file,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy of the sample catalog for each case.
    std::filesystem::remove_all(db_.path());
    std::filesystem::create_directories(db_.path());
    std::filesystem::copy(krtest::data_path(KR_SAMPLE_CATALOG_DIR, "kestrel.tdm"), db_.path());
    std::filesystem::copy(krtest::data_path(KR_SAMPLE_CATALOG_DIR, "kestrel.tdi"), db_.path());
    std::filesystem::copy(krtest::data_path(KR_SAMPLE_CATALOG_DIR, "00010001"),
             std::filesystem::path(db_.path()) / "00010001");
    c.damage();
    const auto before = DatabaseFiles(db_.path());
    {
      krtest::MessageBoxCatcher boxes;
      krtest::HostWindow host(1000, 700, [](HWND h) { BxrMoveMainDialog(h); });
      ASSERT_NE(Create(host, "CATID=4\tDTID=3"), nullptr);
      if (c.message == 0) {
        EXPECT_TRUE(boxes.boxes().empty()) << boxes.boxes()[0].text;
        EXPECT_GT(bxr_geteledata_count(), 0);
      } else {
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].text, DamageText(c.message, c.file));
        EXPECT_EQ(boxes.boxes()[0].caption, layertest::ResText(KRRES_S_APP_ERROR_CAPTION));
      }
      EXPECT_EQ(TreeView_GetRoot(Tree()) != nullptr, c.tree);
      DestroyWindow(krbrowser::MainDialog().GetHandle());
      krtest::PumpMessages();
    }
    EXPECT_TRUE(DatabaseFiles(db_.path()) == before) << "a file of the database changed";
  }
}

}  // namespace
