// The variable grid window beside the parts data list on the packed sample
// catalog: values entered as the grid sends them, the parts-ID string that
// carries them, the levels of a referred part, the emphasis, the buttons,
// the parts information on the clipboard and a failing handler.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bxrcode/bxrcode.h"
#include "bxrbase/facade.h"
#include "bxrgrid/bxrgrid.h"
#include "catalog_browser_fixture.h"
#include "draw_view.h"
#include "grid_window_internal.h"
#include "kr_test_util.h"
#include "layer_resources.h"
#include "sample_catalog_ids.h"

namespace {

using layertest::CatalogBrowser;
using layertest::PartsIDField;

// Lines of the bolt: nominal length, its computed overall length, and the
// nut that the test catalog's bolt refers to.
constexpr int kLength = 5, kTotal = 7, kNutLine = 8;

std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Chooses the first item of the popup menu being tracked, from the menu's
// own message loop; gives up (closing the menu) after 200 ticks.
std::string g_menu_item;
int g_menu_ticks = 0;
void CALLBACK choose_menu_item(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND menu = FindWindowA("#32768", nullptr);
  if (menu && IsWindowVisible(menu)) {
    HMENU handle = reinterpret_cast<HMENU>(SendMessageA(menu, MN_GETHMENU, 0, 0));
    char text[256] = {};
    if (handle) GetMenuStringA(handle, 0, text, sizeof text, MF_BYPOSITION);
    g_menu_item = text;
    KillTimer(nullptr, timer);
    PostMessageA(menu, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageA(menu, WM_KEYDOWN, VK_RETURN, 0);
  } else if (++g_menu_ticks > 200) {
    KillTimer(nullptr, timer);
    EndMenu();
  }
}

class VarGrid : public CatalogBrowser {
 protected:
  HWND Window() const { return bxrGetDataListGridWnd(krbrowser::DataList().GetHandle()); }
  HWND Grid() const { return bxrGridWin_GetGridCtl(Window()); }
  std::string Cell(int line, int cell) const {
    char text[1024] = {};
    bxrGetCellText(Grid(), line, cell, text);
    return text;
  }
  int Lines() const { return bxrGetCellColCount(Grid()); }
  // Enter in a value cell as the grid reports it: (position << 16) | line.
  void Enter(int line, const char* text) {
    bxrSetCellText(Grid(), line, 1, text);
    SendMessageA(Window(), GRIDN_ENTER, reinterpret_cast<WPARAM>(Grid()), static_cast<LPARAM>(line));
    krtest::PumpMessages();
  }
  void Current(int line) { bxrSetCurrentCellIndex(Grid(), line, 0); }
  void Command(int id) {
    SendMessageA(Window(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(Window(), id)));
    krtest::PumpMessages();
  }
  bool Shown(int id) const {
    return (GetWindowLongPtrA(GetDlgItem(Window(), id), GWL_STYLE) & WS_VISIBLE) != 0;
  }
  bool Enabled(int id) const { return IsWindowEnabled(GetDlgItem(Window(), id)) != 0; }
  HWND View() const { return bxrGetMainDrawViewWnd(krbrowser::MainDialog().GetHandle()); }

  // The bolt of the copied catalog refers to a whole nut of the same row.
  void BoltWithNut() {
    std::string text = read_text(krtest::data_path(KR_SAMPLE_SOURCE_DIR, "iso4017_hexbolt/BXRDATA.txt"));
    auto replace = [&](const std::string& from, const std::string& to) {
      const size_t at = text.find(from);
      ASSERT_NE(at, std::string::npos) << from;
      text.replace(at, from.size(), to);
    };
    replace("V=8", "V=9");
    replace("[VAR_END]", "9=N,0,1,0,,,0,,,,1,9,-1,0,'Nut'\n[VAR_END]");
    std::string rows, refer = "[REFERDATAID_TAB]\nID,9,\n";
    size_t begin = text.find("[PARTS_DATA]\n") + 13, end = text.find("[PARTS_DATA_END]");
    std::string data = text.substr(begin, end - begin);
    int id = 1;
    for (size_t at = 0; at < data.size();) {
      size_t nl = data.find('\n', at);
      rows += data.substr(at, nl - at) + "nut\t\n";
      refer += std::to_string(id) + "," + std::to_string(id) + ",\n";
      ++id;
      at = nl + 1;
    }
    text.replace(begin, end - begin, rows);
    replace("[DATA_END]", refer + "[REFERDATAID_TAB_END]\n[DATA_END]");
    std::string crlf;
    for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const std::string source = app_.file("bolt_with_nut.txt");
    ASSERT_TRUE(krtest::write_file(source, crlf));
    const std::string container = (std::filesystem::path(db_.path()) / "00010001" / "00000004.dat").string();
    ASSERT_EQ(ReWriteBxrCpmpressFile(1, source.c_str(), container.c_str(), "BXRDATA"), 1);
  }
};

TEST_F(VarGrid, EnteredLengthRedrawsOnceAndTravelsInThePartsID) {
  krtest::HostWindow host(1000, 700, [](HWND h) { BxrMoveMainDialog(h); });
  ASSERT_NE(Create(host, "CATID=4\tDTID=1\t"), nullptr);
  ASSERT_NE(Grid(), nullptr);
  EXPECT_TRUE(IsWindowVisible(Window()));
  ASSERT_EQ(Lines(), 8);
  EXPECT_EQ(Cell(kLength, 0), "Nominal length l");
  EXPECT_EQ(Cell(kLength, 1), "10");
  EXPECT_EQ(bxrCellGetCurListCount(Grid(), kLength, 1), 8);  // M3: 6 .. 30
  EXPECT_EQ(bxrGetCellEditMode(Grid(), kLength, 1), 2);
  EXPECT_EQ(bxrGetCellTextColor(Grid(), kLength, 1), static_cast<COLORREF>(0xff0000));
  EXPECT_EQ(Cell(kTotal, 1), "12.0");
  // No reference variable: no buttons, the grid fills the window.
  EXPECT_FALSE(Shown(KRRES_C_VARGRID_OPEN));
  RECT client, grid;
  GetClientRect(Window(), &client);
  GetClientRect(Grid(), &grid);
  EXPECT_EQ(grid.right, client.right);
  EXPECT_EQ(grid.bottom, client.bottom);
  krtest::PixelProbe probe(krbrowser::DataList().GetHandle());
  EXPECT_FALSE(probe.SaveArtifact("data_list_grid").empty());

  double max_x0 = 0, max_y0 = 0, min_x0 = 0, min_y0 = 0;
  bxr_GetCurrentDrawLimit(&max_x0, &max_y0, &min_x0, &min_y0);
  host.clear();
  Enter(kLength, "25");
  EXPECT_EQ(host.count(BXRM_PARTS_DRAWN), 1);
  EXPECT_EQ(Cell(kLength, 1), "25");
  EXPECT_EQ(Cell(kTotal, 1), "27.0");
  double max_x = 0, max_y = 0, min_x = 0, min_y = 0;
  bxr_GetCurrentDrawLimit(&max_x, &max_y, &min_x, &min_y);
  EXPECT_NE(max_x - min_x, max_x0 - min_x0);  // the drawing is 15 longer

  // A read-only cell: nothing happens.
  host.clear();
  Enter(kTotal, "99");
  EXPECT_EQ(host.count(BXRM_PARTS_DRAWN), 0);
  EXPECT_EQ(bxr_GetCurrentQData(kTotal), nullptr);

  // The parts-ID string carries the value and selects it again.
  const std::string partsid = CurPartsID();
  EXPECT_EQ(PartsIDField(partsid, "VAR6"), "25") << partsid;
  KRSetPartsToCtl("9", nullptr);
  ASSERT_EQ(SelectedID(), kHexNut);
  KRSetPartsToCtl(partsid.c_str(), nullptr);
  ASSERT_EQ(SelectedID(), kHexBolt);
  EXPECT_EQ(Cell(kLength, 1), "25");
  EXPECT_EQ(Cell(kTotal, 1), "27.0");

  // After Enter, a row change keeps the answer where the row lists it.
  Enter(kLength, "30");
  ClickRow(3);  // M6: 12 .. 60
  EXPECT_EQ(Cell(kLength, 1), "30");
  EXPECT_EQ(PartsIDField(CurPartsID(), "VAR6"), "30");
}

// After the host is resized, what its own painting leaves on the screen is
// the whole grid: the same pixels as a grid painted anew.
TEST_F(VarGrid, TheGridIsPaintedAfterTheHostIsResized) {
  krtest::HostWindow host(1000, 700, [](HWND h) { BxrMoveMainDialog(h); });
  ASSERT_NE(Create(host, "CATID=4\tDTID=1\t"), nullptr);
  ASSERT_EQ(Lines(), 8);
  const struct {
    int w, h;
  } sizes[] = {{820, 600}, {1100, 760}};
  for (const auto& s : sizes) {
    RECT r = {0, 0, s.w, s.h};
    AdjustWindowRect(&r, static_cast<DWORD>(GetWindowLongA(host.hwnd(), GWL_STYLE)), TRUE);
    SetWindowPos(host.hwnd(), nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
                 SWP_NOMOVE | SWP_NOZORDER);
    const std::string name = "var_grid_resized_" + std::to_string(s.w);
    krtest::PixelProbe shown(Grid(), krtest::PixelProbe::Take::AsShown);
    EXPECT_FALSE(shown.SaveArtifact(name).empty());
    krtest::PixelProbe painted(Grid());
    ASSERT_TRUE(shown.ok());
    ASSERT_EQ(shown.width(), painted.width());
    ASSERT_EQ(shown.height(), painted.height());
    EXPECT_EQ(shown.CountDifferentFrom(painted), 0) << s.w << " x " << s.h << ": see " << name;
    // The painted grid shows the title of the length line.
    RECT cells = {0, 0, painted.width() / 2, painted.height()};
    EXPECT_GT(painted.CountOtherThan(cells, GetSysColor(COLOR_WINDOW)), 100);
  }
}

TEST_F(VarGrid, ReferredNutLevelsButtonsAndEmphasis) {
  BoltWithNut();
  krtest::HostWindow host(1000, 700, [](HWND h) { BxrMoveMainDialog(h); });
  ASSERT_NE(Create(host, "CATID=4\tDTID=3\t"), nullptr);
  ASSERT_EQ(Lines(), 9);
  for (int id : {KRRES_C_VARGRID_OPEN, KRRES_C_VARGRID_EMPHASIS, KRRES_C_VARGRID_BACK})
    EXPECT_TRUE(Shown(id)) << id;
  RECT grid;
  GetWindowRect(Grid(), &grid);
  POINT top = {grid.left, grid.top};
  ScreenToClient(Window(), &top);
  EXPECT_EQ(top.y, 20);
  EXPECT_EQ(Cell(kNutLine, 0), "Nut");
  EXPECT_EQ(bxrGetCellSubCellStatus(Grid(), kNutLine, 0), 1);
  EXPECT_FALSE(Enabled(KRRES_C_VARGRID_BACK));

  // A double click on a line that refers to nothing stays on the bolt.
  Current(kLength);
  SendMessageA(Window(), GRIDN_DBLCLK, reinterpret_cast<WPARAM>(Grid()), 2);
  EXPECT_EQ(bxrGridWin_GetCurDB(Window()), 0);
  // On the nut's line: the nut's variables for the bolt's row (M5).
  Current(kNutLine);
  SendMessageA(Window(), GRIDN_DBLCLK, reinterpret_cast<WPARAM>(Grid()), 2);
  EXPECT_EQ(bxrGridWin_GetCurDB(Window()), kHexNut);
  ASSERT_EQ(Lines(), 5);
  EXPECT_EQ(Cell(0, 0), "Thread size d");
  EXPECT_EQ(Cell(0, 1), "5");
  EXPECT_EQ(Cell(3, 0), "Nut height m max");
  EXPECT_TRUE(Enabled(KRRES_C_VARGRID_BACK));
  // The texts for the rest of the system still describe the bolt.
  char options[3072] = {};
  bxrGetCurPartsOptionDataStr(options, sizeof options, "\r\n", 0);
  EXPECT_NE(std::string(options).find("Nominal length l=16\r\nProperty class=8.8\r\n"),
            std::string::npos)
      << options;
  EXPECT_EQ(std::string(options).find("Nut height"), std::string::npos) << options;
  const std::string partsid = CurPartsID();
  EXPECT_EQ(PartsIDField(partsid, "CATID"), "4");
  EXPECT_EQ(PartsIDField(partsid, "VAR6"), "16") << partsid;
  EXPECT_EQ(PartsIDField(partsid, "VAR7"), "8.8") << partsid;

  // Emphasis: on with the check box when the timer fires, off without.
  CheckDlgButton(Window(), KRRES_C_VARGRID_EMPHASIS, BST_CHECKED);
  SendMessageA(Window(), WM_TIMER, 1000, 0);
  EXPECT_EQ(bxrGetViewAttrHighlight(View()), 1);
  CheckDlgButton(Window(), KRRES_C_VARGRID_EMPHASIS, BST_UNCHECKED);
  SendMessageA(Window(), WM_TIMER, 1000, 0);
  EXPECT_EQ(bxrGetViewAttrHighlight(View()), 0);
  EXPECT_EQ(bxrGetViewAttrCode(View()), 0);

  // Back to the bolt.
  Command(KRRES_C_VARGRID_BACK);
  EXPECT_EQ(bxrGridWin_GetCurDB(Window()), 0);
  ASSERT_EQ(Lines(), 9);
  EXPECT_EQ(Cell(kNutLine, 0), "Nut");
  EXPECT_FALSE(Enabled(KRRES_C_VARGRID_BACK));

  // Button 3 on the nut's line opens the nut at the row the bolt's row refers to.
  Current(kNutLine);
  Command(KRRES_C_VARGRID_OPEN);
  EXPECT_EQ(SelectedID(), kHexNut);
  EXPECT_EQ(SelectedRow(), 2);
  EXPECT_EQ(bxrGridWin_GetCurDB(Window()), 0);
  EXPECT_FALSE(Shown(KRRES_C_VARGRID_OPEN));  // the nut refers to nothing
}

TEST_F(VarGrid, ButtonThreeOnAnotherLineOfTheNutOpensTheNutAtItsRow) {
  BoltWithNut();
  krtest::HostWindow host(1000, 700, [](HWND h) { BxrMoveMainDialog(h); });
  ASSERT_NE(Create(host, "CATID=4\tDTID=4\t"), nullptr);
  Current(kNutLine);
  SendMessageA(Window(), GRIDN_DBLCLK, reinterpret_cast<WPARAM>(Grid()), 2);
  ASSERT_EQ(bxrGridWin_GetCurDB(Window()), kHexNut);
  Current(1);
  Command(KRRES_C_VARGRID_OPEN);
  EXPECT_EQ(SelectedID(), kHexNut);
  EXPECT_EQ(SelectedRow(), 3);
}

TEST_F(VarGrid, PartsInformationOnTheClipboard) {
  krtest::HostWindow host(1000, 700, [](HWND h) { BxrMoveMainDialog(h); });
  ASSERT_NE(Create(host, "CATID=4\tDTID=1\t"), nullptr);
  const std::string golden = read_text(krtest::data_path(KR_LAYER_TEST_DATA_DIR, "vargrid_parts_info.golden"));
  ASSERT_FALSE(golden.empty());
  auto clipboard = [&] {
    std::string text;
    if (!OpenClipboard(host.hwnd())) return text;
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
      if (const char* p = static_cast<const char*>(GlobalLock(data))) text = p;
      GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
  };
  EXPECT_EQ(krGetPartsInfoFromGridWin(), 1);
  EXPECT_EQ(clipboard(), golden);
  if (OpenClipboard(host.hwnd())) {
    EmptyClipboard();
    CloseClipboard();
  }
  Command(100);  // the context menu's command
  EXPECT_EQ(clipboard(), golden);

  // The context menu of a right click: one item, string 181, that copies it.
  if (OpenClipboard(host.hwnd())) {
    EmptyClipboard();
    CloseClipboard();
  }
  g_menu_item.clear();
  g_menu_ticks = 0;
  const UINT_PTR timer = SetTimer(nullptr, 0, 10, choose_menu_item);
  SendMessageA(Window(), GRIDN_RBUTTONUP, reinterpret_cast<WPARAM>(Grid()), 2);
  KillTimer(nullptr, timer);
  char item[256] = {};
  KRResLoadString(KRRES_S_VARGRID_COPY_INFO, item, sizeof item);
  EXPECT_EQ(g_menu_item, item);
  EXPECT_EQ(clipboard(), golden);

  // A clipboard held by another window: message 182 captioned 183.
  krtest::MessageBoxCatcher catcher;
  ASSERT_TRUE(OpenClipboard(host.hwnd()));
  EXPECT_EQ(krGetPartsInfoFromGridWin(), 0);
  CloseClipboard();
  ASSERT_EQ(catcher.boxes().size(), 1u);
  char text[256] = {}, caption[256] = {};
  KRResLoadString(KRRES_S_LINK_URL_FAILED, text, sizeof text);
  KRResLoadString(KRRES_S_LINK_URL_CAPTION, caption, sizeof caption);
  EXPECT_EQ(catcher.boxes()[0].text, text);
  EXPECT_EQ(catcher.boxes()[0].caption, caption);
}

void throwing_hook(const char* caption, HWND, UINT msg, WPARAM, LPARAM) {
  if (std::string(caption) == "DataOptionDlg" && msg == WM_COMMAND) throw 1;
}

TEST_F(VarGrid, AFailingHandlerShowsTheErrorBox) {
  krtest::HostWindow host(1000, 700, [](HWND h) { BxrMoveMainDialog(h); });
  ASSERT_NE(Create(host, "CATID=4\tDTID=1\t"), nullptr);
  krtest::MessageBoxCatcher catcher;
  krbrowser::ProcTestHook saved = krbrowser::SetProcTestHook(throwing_hook);
  Command(KRRES_C_VARGRID_BACK);
  krbrowser::SetProcTestHook(saved);
  ASSERT_EQ(catcher.boxes().size(), 1u);
  EXPECT_EQ(catcher.boxes()[0].caption, "DataOptionDlg");
}

}  // namespace
