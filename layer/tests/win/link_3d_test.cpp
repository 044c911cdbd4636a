// The 3D view link on the packed sample catalog with the stand-in 3D
// library (testing/fake3d): when box 1205 is offered, the library's window
// in place of the canvas, a window the library closed made again, the
// library never kept without all five names nor loaded from outside the
// application folder, freed only when no 3D window is left, IGES and STEP
// output, the remembered 3D state, the solid commands of a part for the
// plug-ins and the measurements in the message line.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "browser_links.h"
#include "bxrcode/bxrcode.h"
#include "bxrbase/facade.h"
#include "catalog_browser_fixture.h"
#include "draw_view.h"
#include "bxrbase/solid_records.h"
#include "krres_ids.h"
#include "layer_resources.h"
#include "layer_window_utils.h"
#include "online_host.h"
#include "online_session.h"
#include "online_test_util.h"
#include "view_container_internal.h"

extern "C" {
int KR3D_GetSolidData(int data_id, KRSolid_SolidCmdList* list);
int KRClear3DDistInfo(void);
int KRPrint3DRadiusInfo(double radius);
int KRPrint3DDistInfo(double dx, double dy, double dz, double distance);
int bxrDataEleCtlReset(void);
HWND bxrDrawView3D(void);
int bxrGetRecentIniFileName(char* buf, int size);
}

namespace {

using layertest::CatalogBrowser;
constexpr int k3DCode = layertest::kLocalCode | 0x1000;
constexpr COLORREF kFake3DColour = RGB(0, 128, 255);
constexpr char kFake3DClass[] = "KrFake3DView";

int count_prefix(const std::vector<std::string>& lines, const std::string& prefix) {
  int n = 0;
  for (const auto& l : lines) n += l.rfind(prefix, 0) == 0;
  return n;
}
std::string class_of(HWND w) {
  char name[64] = {};
  GetClassNameA(w, name, sizeof name);
  return name;
}
// Pixels of a colour in a window, painted now.
int count_colour(HWND window, COLORREF colour) {
  InvalidateRect(window, nullptr, TRUE);
  UpdateWindow(window);
  krtest::PixelProbe probe(window);
  int n = 0;
  for (int y = 0; y < probe.height(); ++y)
    for (int x = 0; x < probe.width(); ++x) n += probe.at(x, y) == colour;
  return n;
}

class Link3D : public CatalogBrowser {
 protected:
  void SetUp() override {
    CatalogBrowser::SetUp();
    KR3DLink_Free();
    SetEnvironmentVariableA("KR_FAKE3D_LOG", log().c_str());
    // The 3D edition (0x1000 without 0x2000) reads a main ini of its own.
    char keyword[256] = {};
    bxrGetPrivateInifileString("SET", "KEYNAME", keyword, sizeof keyword);
    Ini("SET", "KEYNAME", keyword);
    Ini("FUNC", "VIEW3D", "1");
    Ini("SET", "DLL_3D", "kr3d.dll");
  }
  void TearDown() override {
    CatalogBrowser::TearDown();
    KR3DLink_Set3DState(0);
    KR3DLink_Free();
    SetEnvironmentVariableA("KR_FAKE3D_LOG", nullptr);
    SetEnvironmentVariableA("KR_FAKE3D_RESULT", nullptr);
  }
  void Ini(const char* section, const char* key, const char* value) {
    for (const char* file : {"bxrinfo.ini", "binfo3d.ini"})
      bxrWritePrivateInifileStringByFileName(section, key, value, file);
  }
  std::string log() const { return logs_.file("3d.log"); }
  std::vector<std::string> Log() const { return layertest::FileLines(log()); }
  // The stand-in (full or noclear) as the application folder's kr3d.dll.
  void Put(const char* form) {
    const std::string from = layertest::BinFolder() + "..\\standins\\kr3d_" + form + "\\kr3d.dll";
    ASSERT_TRUE(CopyFileA(from.c_str(), app_.file("kr3d.dll").c_str(), FALSE)) << from;
  }
  bool Loaded() const { return GetModuleHandleA(app_.file("kr3d.dll").c_str()) != nullptr; }

  HWND Container() const { return krbrowser::ViewContainer().GetHandle(); }
  HWND Panel() const { return bxrGethViewOptionDlg(Container()); }
  HWND View() const { return bxrGethViewDlg(Container()); }
  HWND Box() const { return GetDlgItem(Panel(), KRRES_C_OPT_3D); }
  HWND Canvas() const { return GetDlgItem(View(), KRRES_C_DRAWVIEW_CANVAS); }
  bool Ticked() const { return IsDlgButtonChecked(Panel(), KRRES_C_OPT_3D) == BST_CHECKED; }
  // A click on the box as the user gives it: the check flips, then the panel
  // hears of it.
  void ClickBox() {
    CheckDlgButton(Panel(), KRRES_C_OPT_3D, Ticked() ? BST_UNCHECKED : BST_CHECKED);
    SendMessageA(Panel(), WM_COMMAND, MAKEWPARAM(KRRES_C_OPT_3D, BN_CLICKED),
                 reinterpret_cast<LPARAM>(Box()));
    krtest::PumpMessages();
  }

  krtest::TempDir logs_;
  layertest::EditionKeeper edition_;
};

TEST_F(Link3D, BoxIsOfferedByTheIniSwitchAndTheEdition) {
  struct Case {
    const char* view3d;
    int code;
    bool shown;
  } cases[] = {
      {"0", k3DCode, false},
      {"0", layertest::kLocalCode | 0x2000, false},
      {"0", layertest::kLocalCode | 0x8000, false},
      {"", k3DCode, false},
      {"1", layertest::kLocalCode, false},
      {"1", k3DCode, true},
      {"1", layertest::kLocalCode | 0x2000, true},
      {"1", layertest::kLocalCode | 0x8000, true},
  };
  for (const Case& c : cases) {
    Ini("FUNC", "VIEW3D", c.view3d);
    krtest::HostWindow host(1000, 700, [](HWND h) { BxrMoveMainDialog(h); });
    HWND main = Create(host, "4", c.code);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(IsWindowVisible(Box()) != 0, c.shown) << c.view3d << " " << std::hex << c.code;
    EXPECT_EQ(KR3DLink_IsAvailable() != 0, c.shown);
    DestroyWindow(main);
    krtest::PumpMessages();
  }
}

TEST_F(Link3D, TickingPutsTheLibraryWindowOnTheCanvas) {
  Put("full");
  krtest::HostWindow host(1000, 700, [](HWND h) { BxrMoveMainDialog(h); });
  ASSERT_NE(Create(host, "4", k3DCode), nullptr);
  ASSERT_TRUE(IsWindowVisible(Box()));
  ASSERT_TRUE(IsWindowEnabled(Box())) << "the bolt carries a 3D program";
  EXPECT_FALSE(Loaded()) << "loaded at the first 3D use";

  ClickBox();
  HWND view = View();
  HWND window = bxrGeth3DViewDlg(view);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(class_of(window), kFake3DClass);
  EXPECT_EQ(GetParent(window), view);
  EXPECT_FALSE(IsWindowVisible(Canvas()));
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_TRUE(Ticked());
  EXPECT_EQ(KR3DLink_IsOn(), 1);
  // On the canvas's client rectangle.
  RECT canvas = {}, placed = {};
  GetClientRect(Canvas(), &canvas);
  bxrGetWindowRectInParent(window, view, &placed);
  EXPECT_EQ(placed.left, canvas.left);
  EXPECT_EQ(placed.top, canvas.top);
  EXPECT_EQ(placed.right - placed.left, canvas.right - canvas.left);
  EXPECT_EQ(placed.bottom - placed.top, canvas.bottom - canvas.top);
  EXPECT_GT(count_colour(window, kFake3DColour), 100);
  auto log = Log();
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[0], "load");
  EXPECT_EQ(log[1], "KR_CreateView3D|" + layertest::PointerText(view) + "|" + layertest::PointerText(window));

  // Shown again, the same window is drawn again.
  EXPECT_EQ(KR3DLink_ShowView(view), window);
  EXPECT_EQ(layertest::CountOf(Log(), "KR3D_Draw3DParts|" + layertest::PointerText(window)), 1);
  // Resetting the drawing pane reaches the draw view: the 3D window stays
  // and is cleared.
  bxrDataEleCtlReset();
  EXPECT_EQ(layertest::CountOf(Log(), "KR3D_ClearView3D|" + layertest::PointerText(window)), 1);
  EXPECT_FALSE(IsWindowVisible(Canvas()));
  EXPECT_TRUE(IsWindowVisible(window));

  // A window the library closed is made again, not drawn.
  DestroyWindow(window);
  HWND again = KR3DLink_ShowView(view);
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(IsWindow(again));
  EXPECT_EQ(bxrGeth3DViewDlg(view), again);
  EXPECT_EQ(count_prefix(Log(), "KR_CreateView3D|"), 2);
  EXPECT_EQ(count_prefix(Log(), "KR3D_Draw3DParts|"), 1);
  EXPECT_EQ(layertest::CountOf(Log(), "load"), 1);

  // Unticked: the canvas is back.
  ClickBox();
  EXPECT_TRUE(IsWindowVisible(Canvas()));
  EXPECT_FALSE(IsWindowVisible(again));
  EXPECT_EQ(KR3DLink_IsOn(), 0);
}

TEST_F(Link3D, WithoutAWholeLibraryTheBoxStaysClearAndNothingStaysLoaded) {
  struct Case {
    const char* what;
    const char* form;  // null: no kr3d.dll
    const char* dll_3d;
    bool folder_known;
    bool loads;  // loaded and freed again at each use
  };
  const Case cases[] = {
      {"no library", nullptr, "kr3d.dll", true, false},
      {"a name missing", "noclear", "kr3d.dll", true, true},
      {"no SET/DLL_3D", "full", "", true, false},
      {"application folder unknown", "full", "kr3d.dll", false, false},
  };
  for (const Case& c : cases) {
    DeleteFileA(log().c_str());
    DeleteFileA(app_.file("kr3d.dll").c_str());
    if (c.form) Put(c.form);
    Ini("SET", "DLL_3D", c.dll_3d);
    // A whole library in the current folder is never taken instead.
    krtest::TempDir current;
    ASSERT_TRUE(CopyFileA((layertest::BinFolder() + "..\\standins\\kr3d_full\\kr3d.dll").c_str(),
                          current.file("kr3d.dll").c_str(), FALSE));
    char saved_dir[MAX_PATH] = {};
    GetCurrentDirectoryA(sizeof saved_dir, saved_dir);
    SetCurrentDirectoryA(current.path().c_str());

    krtest::HostWindow host(1000, 700, [](HWND h) { BxrMoveMainDialog(h); });
    HWND main = Create(host, "4", k3DCode);
    ASSERT_NE(main, nullptr);
    if (!c.folder_known)
      krlayer::SetTestPlatform(nullptr, nullptr, nullptr, "C:\\" + std::string(300, 'x') + "\\", 0);
    krtest::MessageBoxCatcher boxes;
    ClickBox();
    EXPECT_FALSE(Ticked()) << c.what;
    EXPECT_TRUE(IsWindowVisible(Canvas())) << c.what;
    EXPECT_EQ(bxrGeth3DViewDlg(View()), nullptr) << c.what;
    EXPECT_EQ(KR3DLink_SetPartsToIGES(owner_.hwnd()), 0) << c.what;
    EXPECT_EQ(KR3DLink_SetPartsToSTEP(owner_.hwnd()), 0) << c.what;
    EXPECT_EQ(KR3DLink_Load(), 0) << c.what;
    EXPECT_TRUE(boxes.boxes().empty()) << c.what;
    EXPECT_EQ(GetModuleHandleA("kr3d.dll"), nullptr) << c.what;
    const auto log = Log();
    EXPECT_EQ(log.empty(), !c.loads) << c.what;
    for (size_t i = 0; i < log.size(); ++i) EXPECT_EQ(log[i], i % 2 ? "unload" : "load") << c.what;
    DestroyWindow(main);
    krtest::PumpMessages();
    SetCurrentDirectoryA(saved_dir);
    krlayer::SetTestPlatform(nullptr, nullptr, nullptr, app_.path() + "\\", 0);
  }
}

TEST_F(Link3D, IgesAndStepGoThroughTheLibraryAndAWrittenPartIsRecent) {
  Put("full");
  krtest::HostWindow host(1000, 700, [](HWND h) { BxrMoveMainDialog(h); });
  HWND main = Create(host, "4");
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(KR3DLink_SetPartsToIGES(owner_.hwnd()), 1);
  SetEnvironmentVariableA("KR_FAKE3D_RESULT", "0");
  EXPECT_EQ(KR3DLink_SetPartsToSTEP(owner_.hwnd()), 0);
  // The menu commands hand the host window to the library; only a written
  // part joins the recent parts.
  char recent[MAX_PATH] = {};
  ASSERT_GT(bxrGetRecentIniFileName(recent, sizeof recent), 0);
  auto uses = [&] { return GetPrivateProfileIntA("PartsRecent1", "COUNT", 0, recent); };
  const int before = uses();
  SendMessageA(main, WM_COMMAND, MAKEWPARAM(KRRES_CMD_STEP_OUT, 0), 0);
  EXPECT_EQ(uses(), before);
  SetEnvironmentVariableA("KR_FAKE3D_RESULT", "1");
  SendMessageA(main, WM_COMMAND, MAKEWPARAM(KRRES_CMD_IGES_OUT, 0), 0);
  EXPECT_EQ(uses(), before + 1);
  EXPECT_EQ(krbrowser::CurrentDrawView().GetHandle(), bxrGetMainDrawViewWnd(main));
  const auto log = Log();
  EXPECT_EQ(layertest::CountOf(log, "load"), 1);
  EXPECT_EQ(layertest::CountOf(log, "KR3D_SetPartsToIGES|" + layertest::PointerText(owner_.hwnd())), 1);
  EXPECT_EQ(layertest::CountOf(log, "KR3D_SetPartsToSTEP|" + layertest::PointerText(owner_.hwnd())), 1);
  EXPECT_EQ(layertest::CountOf(log, "KR3D_SetPartsToSTEP|" + layertest::PointerText(host.hwnd())), 1);
  EXPECT_EQ(layertest::CountOf(log, "KR3D_SetPartsToIGES|" + layertest::PointerText(host.hwnd())), 1);
}

TEST_F(Link3D, LibraryStaysWhileA3DWindowLives) {
  Put("full");
  krtest::HostWindow host(1000, 700, [](HWND h) { BxrMoveMainDialog(h); });
  HWND main = Create(host, "4", k3DCode);
  ASSERT_NE(main, nullptr);
  ClickBox();
  HWND window = bxrGeth3DViewDlg(View());
  ASSERT_NE(window, nullptr);
  // A second view made and destroyed: the main view's 3D window still paints
  // with the library's procedure.
  krtest::HostWindow other(400, 300);
  HWND second = BxrCreatDrawDlg(other.hwnd());
  ASSERT_NE(second, nullptr);
  DestroyWindow(second);
  krtest::PumpMessages();
  EXPECT_TRUE(Loaded());
  EXPECT_EQ(layertest::CountOf(Log(), "unload"), 0);
  EXPECT_GT(count_colour(window, kFake3DColour), 100);
  // With the main dialog the last 3D window goes, and the library with it.
  DestroyWindow(main);
  krtest::PumpMessages();
  EXPECT_FALSE(Loaded());
  EXPECT_EQ(layertest::CountOf(Log(), "unload"), 1);
}

TEST_F(Link3D, RememberedStateFollowsTheBox) {
  Put("full");
  krtest::HostWindow host(1000, 700, [](HWND h) { BxrMoveMainDialog(h); });
  ASSERT_NE(Create(host, "4", k3DCode), nullptr);
  ASSERT_FALSE(Ticked());
  // A view button leaves the state clear: enabling the box again does not
  // tick it.
  SendMessageA(Panel(), WM_COMMAND, MAKEWPARAM(KRRES_C_OPT_VIEW_0 + 1, BN_CLICKED), 0);
  EXPECT_FALSE(Ticked());
  KR3DLink_ResetCheckBox(1);
  EXPECT_FALSE(Ticked());
  // The 3D library asking for the 3D view twice leaves it set.
  EXPECT_NE(bxrDrawView3D(), nullptr);
  EXPECT_NE(bxrDrawView3D(), nullptr);
  EXPECT_TRUE(Ticked());
  KR3DLink_ResetCheckBox(0);
  EXPECT_FALSE(Ticked());
  KR3DLink_ResetCheckBox(1);
  EXPECT_TRUE(Ticked());
  // The user's click sets what the box shows.
  ClickBox();
  KR3DLink_ResetCheckBox(1);
  EXPECT_FALSE(Ticked());
  ClickBox();
  KR3DLink_ResetCheckBox(1);
  EXPECT_TRUE(Ticked());
}

TEST_F(Link3D, SolidDataReadsEveryViewOfTheRow) {
  krtest::HostWindow host(1000, 700, [](HWND h) { BxrMoveMainDialog(h); });
  ASSERT_NE(Create(host, "4"), nullptr);
  // The bolt's 3D program of view 0 (a head and a shank), and a plate in a
  // view 7 that the bolt's rows do not show.
  char data_file[256] = {};
  bxrGetCurCatDataFileName(krbrowser::CatalogDialog().GetHandle(), data_file, sizeof data_file, 1);
  const std::string section = app_.file("plate.txt");
  {
    std::ofstream f(section, std::ios::binary);
    f << "[V23_HEXBOLT_7]\r\n1,3,1,7,,0,0,0,W3,,,,\r\n2,301,4384,0,,0,0,0,0,1,1,W4,\r\n"
         "[V23_HEXBOLT_7_END]\r\n";
  }
  ASSERT_EQ(WriteBxrCpmpressFile(1, section.c_str(), data_file, "V23_HEXBOLT_7"), 1);
  const int row = bxr_CurrentPartsIndex(1, 0);
  ASSERT_EQ(bxr_getdata_ViewStatus(7, row), 0);

  EXPECT_EQ(KR3D_GetSolidData(row, nullptr), 0);
  KRSolid_SolidCmdList list = {};
  ASSERT_EQ(KR3D_GetSolidData(row, &list), 1);
  std::vector<std::pair<int, int>> got;  // (view, kind)
  for (int i = 0; i < list.count; ++i)
    if (list.entries[i])
      got.emplace_back(static_cast<int>(list.entries[i]->listKey), list.entries[i]->kind);
  std::sort(got.begin(), got.end());
  const std::vector<std::pair<int, int>> want = {{0, 301}, {0, 302}, {7, 301}};
  EXPECT_EQ(got, want);
  char key[16] = {};
  BxrgSectionExKey(key, sizeof key);
  EXPECT_STREQ(key, "23") << "the plug-ins reset the key themselves";
  KRSolid_SolidCmdList_Free(&list);
  char none[] = "";
  BxrgSectionExKey(none, 0);
}

TEST_F(Link3D, MeasurementsShowInTheCurrentViewsMessageLine) {
  krtest::HostWindow host(1000, 700, [](HWND h) { BxrMoveMainDialog(h); });
  ASSERT_NE(Create(host, "4"), nullptr);
  HWND view = krbrowser::CurrentDrawView().GetHandle();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(KRPrint3DDistInfo(1.5, 2.25, 3.0, 4.5), 1);
  // "X方向: 1.500 Y方向: 2.250 Z方向: 3.000 距離: 4.500"
  EXPECT_EQ(layertest::MessageLineText(view),
            "X\x95\xFB\x8C\xFC: 1.500 Y\x95\xFB\x8C\xFC: 2.250 Z\x95\xFB\x8C\xFC: 3.000 "
            "\x8B\x97\x97\xA3: 4.500");
  EXPECT_EQ(KRPrint3DRadiusInfo(12.25), 1);
  EXPECT_EQ(layertest::MessageLineText(view), "\x94\xBC\x8C\x61: 12.250");  // "半径: 12.250"
  // Cleared, the line shows what it shows without a text (the bolt's
  // attention message).
  KRClear3DDistInfo();
  EXPECT_EQ(layertest::MessageLineText(view).find("12.250"), std::string::npos);
  EXPECT_EQ(layertest::MessageLineText(view).find("\x94\xBC\x8C\x61"), std::string::npos);
}

// Online the server's product type decides, whatever the application code.
class Link3DOnline : public onlinetest::ServiceTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(Attach("krtest_3d_online"));
    Ini("FUNC", "VIEW3D", "1");
    krlayer::Host().dialogs.login_dialog = [] { return 1; };
    bxrOnLineInit(0, 0);
  }
  void TearDown() override {
    BxrgAppCode(&app_code_);
    Detach();
  }
  void Script(int product_type) {
    onlinetest::spit(folder_ + "/script.json",
                     R"({"users": {"alice": {"key": 77, "status": 26, "pairs": "ServerType=0;ProductType=)" +
                         std::to_string(product_type) + R"(;", "rights": []}}, "replies": {}})");
  }
  int app_code_ = BxrgAppCode(nullptr);
};

TEST_F(Link3DOnline, ServerProductTypeBit4000Decides) {
  struct Case {
    int product_type;
    int app_code;
    int available;
  } cases[] = {{0x4000, layertest::kLocalCode, 1},
               {0x8000 | 0x1000 | 0x2000, layertest::kLocalCode | 0x8000, 0},
               {0x4000 | 0x20, layertest::kLocalCode | 0x8000, 1}};
  for (const Case& c : cases) {
    Script(c.product_type);
    BxrgAppCode(const_cast<int*>(&c.app_code));
    bxrWriteUserIDofOnLineSetting("alice");
    bxrSetOnLineStatusByStatusAndMsgMode(1, 1, 1);
    ASSERT_EQ(BxrCheckOnLineStatus(), 1);
    EXPECT_EQ(KR3DLink_IsAvailable(), c.available) << std::hex << c.product_type;
    Ini("FUNC", "VIEW3D", "0");
    EXPECT_EQ(KR3DLink_IsAvailable(), 0);
    Ini("FUNC", "VIEW3D", "1");
    bxrSetOnLineStatusByStatusAndMsgMode(0, 1, 1);
    ASSERT_EQ(BxrCheckOnLineStatus(), 0);
    // Offline the application code decides again.
    EXPECT_EQ(KR3DLink_IsAvailable(), (c.app_code & 0x8000) ? 1 : 0);
  }
}

}  // namespace
