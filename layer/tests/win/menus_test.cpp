// The host menu on a real browser: trimming, user menu commands run through
// the menu (a test library of ours), help and documents through the shell
// opener, the information and version boxes and the calculator.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog_browser_fixture.h"
#include "layer_edition.h"
#include "layer_resources.h"
#include "menus_internal.h"
#include "online_session.h"
#include "version_text.h"

namespace {

// The local edition with editing (code bit 0x4).
constexpr int kEditingCode = layertest::kLocalCode | 0x4;

std::string bin_folder() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  std::string folder = path;
  return folder.substr(0, folder.find_last_of('\\') + 1);
}

std::string res_string(int id) {
  char text[1024] = {};
  KRResLoadString(id, text, sizeof text);
  return text;
}

bool in_menu(HMENU menu, int id) {
  return GetMenuState(menu, static_cast<UINT>(id), MF_BYCOMMAND) != static_cast<UINT>(-1);
}

UINT item_id(HMENU menu, int pos) {
  MENUITEMINFOA info = {};
  info.cbSize = sizeof info;
  info.fMask = MIIM_ID;
  GetMenuItemInfoA(menu, static_cast<UINT>(pos), TRUE, &info);
  return info.wID;
}

// The top-level menus of a bar, each as "<position of its first item that
// is not a separator>:<that item's id>", "-" for a menu without one.
std::string tops(HMENU bar) {
  std::string out;
  for (int pos = 0; pos < GetMenuItemCount(bar); ++pos) {
    HMENU sub = GetSubMenu(bar, pos);
    std::string top = "-";
    for (int i = 0; sub && i < GetMenuItemCount(sub); ++i)
      if (!(GetMenuState(sub, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR)) {
        top = std::to_string(i) + ":" + std::to_string(item_id(sub, i));
        break;
      }
    out += (out.empty() ? "" : " ") + top;
  }
  return out;
}

// What the shell was asked to open, answered with a chosen result.
struct Opened {
  std::string verb, file, folder;
};
std::vector<Opened> g_opened;
INT_PTR g_shell_result = 42;
INT_PTR record_open(HWND, const char* verb, const char* file, const char* folder) {
  g_opened.push_back({verb ? verb : "", file ? file : "", folder ? folder : ""});
  return g_shell_result;
}

class Menus : public layertest::CatalogBrowser {
 protected:
  void SetUp() override {
    layertest::CatalogBrowser::SetUp();
    g_opened.clear();
    g_shell_result = 42;
    krbrowser::SetShellOpener(record_open);
  }
  void TearDown() override {
    krbrowser::SetShellOpener(nullptr);
    BxrSetHelpFunc(nullptr);
    layertest::CatalogBrowser::TearDown();
  }
  void UserCommand(int key, const char* value) {
    bxrWritePrivateInifileStringByIntKey("MENUCMD", key, value);
  }
  bool CopyTool() {
    return CopyFileA((bin_folder() + "..\\standins\\usertool.dll").c_str(),
                     (app_.path() + "\\tool.dll").c_str(), FALSE) != 0;
  }
  std::string Marker() const {
    const std::vector<unsigned char> b = krtest::read_file(app_.path() + "\\tool_marker.txt");
    return std::string(b.begin(), b.end());
  }
};

HWND g_help_window = nullptr;
void help_callback(HWND window) { g_help_window = window; }

TEST_F(Menus, UserCommandsOnTheHostMenuRunTheirLibrary) {
  ASSERT_TRUE(CopyTool());
  bxrWritePrivateInifileString("FUNC", "EDIT", "1");
  UserCommand(1, "100;2;;0;0;0;Tools");
  UserCommand(2, "101;2;0;1;0;4;Run;tool.dll;RunTool");
  krtest::HostWindow host(1000, 700, [](HWND h) { BxrMoveMainDialog(h); });
  HWND main = Create(host, nullptr, kEditingCode);
  ASSERT_NE(main, nullptr);
  HMENU bar = GetMenu(host.hwnd());
  ASSERT_NE(bar, nullptr);
  HMENU tools = GetSubMenu(bar, 2);
  ASSERT_NE(tools, nullptr);
  EXPECT_EQ(item_id(bar, 2), 100u);
  ASSERT_EQ(GetMenuItemCount(tools), 1);
  EXPECT_EQ(item_id(tools, 0), 101u);
  EXPECT_TRUE(GetMenuState(bar, 101, MF_BYCOMMAND) & MF_GRAYED);  // until the menu opens
  SendMessageA(host.hwnd(), WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
  EXPECT_FALSE(GetMenuState(bar, 101, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED));
  PostMessageA(host.hwnd(), WM_COMMAND, 101, 0);
  krtest::PumpMessages();
  EXPECT_EQ(Marker(), std::to_string(reinterpret_cast<uintptr_t>(host.hwnd())));
  EXPECT_EQ(krbrowser::RunUserMenuCmd(host.hwnd(), krbrowser::FindUserMenuCmd(101)), 7);
  EXPECT_TRUE(g_opened.empty());

  // Detached and attached again, twice: the popup is taken off the bar before
  // it is destroyed, and a new one stands in the next host's menu.
  krtest::HostWindow second(1000, 700, [](HWND h) { BxrMoveMainDialog(h); });
  for (HWND next : {second.hwnd(), host.hwnd()}) {
    HMENU old_bar = GetMenu(krbrowser::MenuHost().GetHandle());
    HMENU popup = GetSubMenu(old_bar, 2);
    const int count = GetMenuItemCount(old_bar);
    EXPECT_EQ(krbrowser::UserMenuPopupCount(), 1u);
    bxrFreeUserMenuCmdTable();
    EXPECT_EQ(GetMenuItemCount(old_bar), count - 1);
    EXPECT_FALSE(IsMenu(popup));
    EXPECT_EQ(BxrResetCmd(krbrowser::MenuHost().GetHandle()), 1);
    ASSERT_EQ(BxrCreateCmd(next, owner_.hwnd(), kEditingCode, 0, nullptr), main);
    krtest::PumpMessages();
    EXPECT_EQ(item_id(GetMenu(next), 2), 100u);
  }
}

TEST_F(Menus, UserCommandsFallBackToTheShellAndRefuseOutsidePaths) {
  ASSERT_TRUE(CopyTool());
  bxrWritePrivateInifileString("FUNC", "EDIT", "1");
  UserCommand(1, "102;2;0;2;0;4;Tree;tool.dll;RunTool");
  UserCommand(2, "103;2;1;1;0;4;NoFunc;tool.dll;Missing");
  UserCommand(3, "104;2;2;1;0;4;Up;..\\tool.dll;RunTool");
  UserCommand(4, "105;2;3;1;0;0;Web;HTTPS://parts.example/a;");
  UserCommand(5, "106;2;4;1;0;0;Tool;httptool.exe;Func");
  UserCommand(6, "40054;2;5;1;0;4;Own;tool.dll;RunTool");
  UserCommand(7, "107;-1;0;1;0;1;TypeOne;tool.dll;RunTool");
  krtest::HostWindow host(1000, 700, [](HWND h) { BxrMoveMainDialog(h); });
  HWND main = Create(host, nullptr);
  ASSERT_NE(main, nullptr);
  HMENU bar = GetMenu(host.hwnd());
  SendMessageA(host.hwnd(), WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
  // A kind-2 item goes into the catalog tree's popup as it stands.
  HMENU popup = CreatePopupMenu();
  EXPECT_EQ(bxrCopyUserMenuCmdToMenu(popup, bar), 1);
  ASSERT_EQ(GetMenuItemCount(popup), 1);
  char text[64] = {};
  GetMenuStringA(popup, 102, text, sizeof text, MF_BYCOMMAND);
  EXPECT_STREQ(text, "Tree");
  DestroyMenu(popup);

  krtest::MessageBoxCatcher boxes;
  const std::string failed = res_string(KRRES_S_USER_MENU_FAILED);
  // A library without the function: the shell, whose failure shows message 20.
  g_shell_result = 2;
  EXPECT_EQ(bxrDoUserMenuCmd(103), 1);
  ASSERT_EQ(g_opened.size(), 1u);
  EXPECT_EQ(g_opened[0].file, app_.path() + "\\tool.dll");
  EXPECT_EQ(g_opened[0].verb, "open");
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, failed);
  EXPECT_EQ(boxes.boxes()[0].caption, res_string(KRRES_S_APP_ERROR_CAPTION));
  // A path climbing out of the application folder is refused unopened.
  g_shell_result = 42;
  EXPECT_EQ(bxrDoUserMenuCmd(104), 1);
  EXPECT_EQ(g_opened.size(), 1u);
  EXPECT_EQ(boxes.boxes().size(), 2u);
  EXPECT_EQ(Marker(), "");
  // A link goes to the shell unchanged; "httptool.exe" is a file of the
  // application folder, started by the shell once the menu has opened.
  EXPECT_EQ(bxrDoUserMenuCmd(105), 1);
  EXPECT_EQ(bxrDoUserMenuCmd(106), 1);
  ASSERT_EQ(g_opened.size(), 3u);
  EXPECT_EQ(g_opened[1].file, "HTTPS://parts.example/a");
  EXPECT_EQ(g_opened[2].file, app_.path() + "\\httptool.exe");
  EXPECT_FALSE(GetMenuState(bar, 105, MF_BYCOMMAND) & MF_GRAYED);
  // The browser's own command stays the browser's.
  const int expand = bxrGetTreeSingleExpand(main);
  SendMessageA(main, WM_COMMAND, 40054, 0);
  EXPECT_NE(bxrGetTreeSingleExpand(main), expand);
  EXPECT_EQ(Marker(), "");
  // Flag 1 outside application type 1: the command does not exist.
  EXPECT_EQ(krbrowser::FindUserMenuCmd(107) != nullptr, true);
  EXPECT_EQ(krbrowser::RunUserMenuCmd(host.hwnd(), krbrowser::FindUserMenuCmd(107)),
            BxrgAppType(nullptr) == 1 ? 7 : 0);
  EXPECT_EQ(boxes.boxes().size(), 2u);
}

TEST_F(Menus, TrimmedWithoutEditingAndShotForReview) {
  bxrWritePrivateInifileString("FUNC", "EDIT", "0");
  bxrSetDataBaseStatus(1);
  krtest::HostWindow host(1000, 700, [](HWND h) { BxrMoveMainDialog(h); });
  ASSERT_NE(Create(host, nullptr), nullptr);
  HMENU bar = GetMenu(host.hwnd());
  for (int id : {KRRES_CMD_DATA_EDIT, KRRES_CMD_CAT_COPY, KRRES_CMD_DB_SWITCH, KRRES_CMD_INFO,
                 KRRES_CMD_CAT_IMPORT})
    EXPECT_FALSE(in_menu(bar, id)) << id;
  // Without editing, DXF output or 3D library the editing and output menus
  // have nothing left: both are off the bar.
  EXPECT_EQ(tops(bar), "0:" + std::to_string(KRRES_CMD_OPEN_DB) + " 0:" +
                           std::to_string(KRRES_CMD_CAT_REFRESH) + " 0:" +
                           std::to_string(KRRES_CMD_CAT_PAGE) + " 0:" +
                           std::to_string(KRRES_CMD_MANUAL));
  EXPECT_EQ(bxrGetDataBaseStatus(), 0);
  // No two separators meet in the first menu.
  HMENU first = GetSubMenu(bar, 0);
  for (int i = 1; i < GetMenuItemCount(first); ++i)
    EXPECT_FALSE((GetMenuState(first, static_cast<UINT>(i - 1), MF_BYPOSITION) & MF_SEPARATOR) &&
                 (GetMenuState(first, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR))
        << i;
  // Offline without a help file or documents the Help menu keeps the
  // version only (no 3D library: no information box).
  SendMessageA(host.hwnd(), WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
  EXPECT_FALSE(in_menu(bar, KRRES_CMD_MANUAL));
  EXPECT_FALSE(in_menu(bar, KRRES_CMD_DOCUMENTS));
  EXPECT_TRUE(in_menu(bar, KRRES_CMD_VERSION));
  // States replace the item's whole state; a missing item gives 0.
  const struct {
    int state;
    UINT flags;
  } states[] = {{11, MF_CHECKED | MF_GRAYED | MF_DISABLED}, {0, 0}, {8, MF_CHECKED},
                {3, MF_GRAYED | MF_DISABLED}};
  for (const auto& s : states) {
    EXPECT_EQ(bxrSetMenuStatus(bar, KRRES_CMD_SINGLE_EXPAND, s.state), 1);
    EXPECT_EQ(GetMenuState(bar, KRRES_CMD_SINGLE_EXPAND, MF_BYCOMMAND) &
                  (MF_CHECKED | MF_GRAYED | MF_DISABLED),
              s.flags)
        << s.state;
  }
  EXPECT_EQ(bxrSetMenuStatus(bar, KRRES_CMD_DATA_EDIT, 0), 0);
  EXPECT_EQ(bxrSetMenuStatus(nullptr, KRRES_CMD_SINGLE_EXPAND, 0), 0);
  SendMessageA(host.hwnd(), WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
  UpdateWindow(host.hwnd());
  DrawMenuBar(host.hwnd());
  krtest::PumpMessages();
  RECT window;
  GetWindowRect(host.hwnd(), &window);
  krtest::PixelProbe probe(host.hwnd());
  ASSERT_TRUE(probe.ok());
  EXPECT_FALSE(probe.SaveArtifact("menus_trimmed_menu_bar").empty());
}

// With DXF output on, the output menu keeps its item and stays on the bar.
TEST_F(Menus, TheOutputMenuStaysWithDxfOutput) {
  bxrWritePrivateInifileString("FUNC", "EDIT", "0");
  bxrWritePrivateInifileString("FUNC", "DXF_EX", "1");
  krtest::HostWindow host(1000, 700, [](HWND h) { BxrMoveMainDialog(h); });
  ASSERT_NE(Create(host, nullptr), nullptr);
  HMENU bar = GetMenu(host.hwnd());
  EXPECT_EQ(tops(bar), "0:" + std::to_string(KRRES_CMD_OPEN_DB) + " 0:" +
                           std::to_string(KRRES_CMD_CAT_REFRESH) + " 0:" +
                           std::to_string(KRRES_CMD_DXF_OUT) + " 0:" +
                           std::to_string(KRRES_CMD_CAT_PAGE) + " 0:" +
                           std::to_string(KRRES_CMD_MANUAL));
}

TEST_F(Menus, HelpAndDocumentsOpenThroughTheShell) {
  krtest::HostWindow host(1000, 700, [](HWND h) { BxrMoveMainDialog(h); });
  HWND main = Create(host, nullptr);
  ASSERT_NE(main, nullptr);
  HMENU bar = GetMenu(host.hwnd());
  krtest::MessageBoxCatcher boxes;
  const std::string help_folder = app_.path() + "\\help\\";
  // Offline without a help file: message 55 names the folder, caption 53.
  g_shell_result = 2;
  SendMessageA(main, WM_COMMAND, KRRES_CMD_MANUAL, 0);
  ASSERT_EQ(g_opened.size(), 1u);
  EXPECT_EQ(g_opened[0].file, "krmanual.chm");
  EXPECT_EQ(g_opened[0].folder, help_folder);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  char expected[1024] = {};
  KRResSprintfByID(expected, sizeof expected, KRRES_S_MANUAL_NOT_FOUND, help_folder.c_str());
  EXPECT_EQ(boxes.boxes()[0].text, expected);
  EXPECT_EQ(boxes.boxes()[0].caption, res_string(KRRES_S_MANUAL_CAPTION));
  // Another shell failure: message 51 with the number.
  g_shell_result = 5;
  bxrOpenHelpManual(main);
  KRResSprintfByID(expected, sizeof expected, KRRES_S_HELP_RUN_FAILED, 5);
  ASSERT_EQ(boxes.boxes().size(), 2u);
  EXPECT_EQ(boxes.boxes()[1].text, expected);

  // The help file makes the manual item appear in front of the version.
  CreateDirectoryA(help_folder.c_str(), nullptr);
  krtest::write_file(help_folder + "krmanual.chm", "chm");
  SendMessageA(host.hwnd(), WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
  HMENU help = GetSubMenu(bar, GetMenuItemCount(bar) - 1);
  ASSERT_GE(GetMenuItemCount(help), 2);
  EXPECT_EQ(item_id(help, GetMenuItemCount(help) - 2), static_cast<UINT>(KRRES_CMD_MANUAL));

  // A host callback takes the manual over: nothing opens.
  g_opened.clear();
  BxrSetHelpFunc(help_callback);
  SendMessageA(main, WM_COMMAND, KRRES_CMD_MANUAL, 0);
  EXPECT_EQ(g_help_window, main);
  EXPECT_TRUE(g_opened.empty());
  BxrSetHelpFunc(nullptr);

  // A blank SIRYOUPATH: siryou.chm in the help folder of the database folder.
  g_shell_result = 42;
  EXPECT_EQ(bxrOpenSiryou(main), 42);
  ASSERT_EQ(g_opened.size(), 1u);
  EXPECT_EQ(g_opened[0].file, "siryou.chm");
  EXPECT_EQ(g_opened[0].folder, db_.path() + "\\help\\");
  EXPECT_EQ(bxrIsSiryouAvailable(0), 0);
  CreateDirectoryA((db_.path() + "\\help").c_str(), nullptr);
  krtest::write_file(db_.path() + "\\help\\siryou.chm", "chm");
  EXPECT_EQ(bxrIsSiryouAvailable(0), 1);
  bxrWritePrivateInifileString("SET", "SIRYOUPATH", "docs");
  EXPECT_EQ(bxrIsSiryouAvailable(0), 0);
  bxrOpenSiryou(main);
  EXPECT_EQ(g_opened.back().folder, app_.path() + "\\docs\\");

  // The stored documents address: none, or one that is not a web page,
  // shows message 56 (caption 52); a web page opens with the user's
  // parameters.
  g_opened.clear();
  const size_t before = boxes.boxes().size();
  for (const char* stored : {"", "file:///C:/windows/notepad.exe"}) {
    bxrWriteOnLineSiryouURLSetting(stored);
    KROpenOnLineSiryou(main);
  }
  EXPECT_TRUE(g_opened.empty());
  ASSERT_EQ(boxes.boxes().size(), before + 2);
  KRResSprintfByID(expected, sizeof expected, KRRES_S_DOCUMENTS_NOT_FOUND, "");
  EXPECT_EQ(boxes.boxes()[before].text, expected);
  EXPECT_EQ(boxes.boxes()[before].caption, res_string(KRRES_S_DOCUMENTS_CAPTION));
  bxrWriteOnLineSiryouURLSetting("https://docs.example/siryou?a=1");
  EXPECT_EQ(KROpenOnLineSiryou(main), 42);
  ASSERT_EQ(g_opened.size(), 1u);
  EXPECT_EQ(g_opened[0].file.rfind("https://docs.example/siryou?a=1&UserID=", 0), 0u)
      << g_opened[0].file;
}

TEST_F(Menus, InformationAndVersionBoxes) {
  krtest::HostWindow host(1000, 700, [](HWND h) { BxrMoveMainDialog(h); });
  HWND main = Create(host, nullptr);
  ASSERT_NE(main, nullptr);
  bool checked = false;
  HWND dialog = nullptr;
  krtest::Later probe_later([&] {
    HWND rich = GetDlgItem(dialog, KRRES_C_INFO_RICH);
    EXPECT_NE(rich, nullptr);
    if (rich) {
      RECT client, r;
      GetClientRect(dialog, &client);
      GetWindowRect(rich, &r);
      MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
      EXPECT_EQ(r.left, 5);
      EXPECT_EQ(r.top, 5);
      EXPECT_EQ(r.right - r.left, client.right - 10);
      EXPECT_EQ(r.bottom - r.top, client.bottom - 50);
      char text[2048] = {};
      GetWindowTextA(rich, text, sizeof text);
      EXPECT_NE(std::string(text).find("https://www.kestrel-parts.example/info/"),
                std::string::npos)
          << text;
      EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, KRRES_C_INFO_TEXT)));
      // A modal box shows itself once its queue is empty; this step runs
      // before that.
      ShowWindow(dialog, SW_SHOW);
      krtest::PumpMessages();
      UpdateWindow(dialog);
      krtest::PixelProbe probe(dialog);
      // Below the text, inside the border: the background colour.
      EXPECT_EQ(probe.at(r.right - 30, r.bottom - 12), RGB(224, 224, 224));
      EXPECT_FALSE(probe.SaveArtifact("menus_information_box").empty());
      checked = true;
    }
    krtest::DialogDriver::Click(dialog, IDOK);
  });
  krtest::DialogDriver driver([&](HWND box) {
    dialog = box;
    probe_later.Post();
  });
  EXPECT_EQ(bxrShowInfoDlg(main), 1);
  EXPECT_TRUE(checked);

  krtest::MessageBoxCatcher boxes;
  char title[1024] = {};
  BxrGetAppTitle(BxrgAppCode(nullptr), title, sizeof title);
#ifdef _WIN64
  const std::string platform = "X64";
#else
  const std::string platform = "X86";
#endif
  SendMessageA(main, WM_COMMAND, KRRES_CMD_VERSION, 0);
  bxrWritePrivateInifileString("SET", "haitiVerNo", "7.1");
  bxrShowVersionBox(main);
  krbrowser::SetHostInterfaceVersion("MORVIK BXR");
  bxrShowVersionBox(main);
  krbrowser::SetHostInterfaceVersion(nullptr);
  ASSERT_EQ(boxes.boxes().size(), 3u);
  EXPECT_EQ(boxes.boxes()[0].text, std::string(title) + " (" + platform + ")\n\n  2.19.01  ");
  EXPECT_EQ(boxes.boxes()[0].caption, res_string(KRRES_S_VERSION_CAPTION));
  EXPECT_EQ(boxes.boxes()[1].text,
            std::string(title) + " (" + platform + ")\n\n  7.1  (2.19.01)  ");
  EXPECT_EQ(boxes.boxes()[2].text,
            std::string(title) + " (" + platform + ")\n\n  MORVIK BXR  (2.19.01)  ");
}

TEST_F(Menus, CalculatorKeepsItsHistory) {
  krtest::HostWindow host(1000, 700, [](HWND h) { BxrMoveMainDialog(h); });
  HWND main = Create(host, "CATID=4\tDTID=4\t");
  ASSERT_NE(main, nullptr);
  std::string shown;
  auto calculate = [&](HWND dialog, const char* text) {
    SetDlgItemTextA(dialog, KRRES_C_CALC_EXPR, text);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(KRRES_C_CALC_RUN, BN_CLICKED), 0);
    return krtest::DialogDriver::Text(dialog, KRRES_C_CALC_RESULT);
  };
  {
    krtest::DialogDriver driver([&](HWND dialog) {
      shown = calculate(dialog, "W1*2");
      calculate(dialog, "2.5");
      calculate(dialog, "w1*2");
      krtest::DialogDriver::Click(dialog, IDOK);
    });
    SendMessageA(main, WM_COMMAND, KRRES_CMD_CALCULATOR, 0);
    EXPECT_EQ(driver.seen(), 1);
  }
  EXPECT_EQ(shown, "12.000000");
  char text[1024] = {};
  bxrReadSettingofStr("CALCULATE", "CALC1", text, sizeof text);
  EXPECT_STREQ(text, "w1*2");
  bxrReadSettingofStr("CALCULATE", "CALC2", text, sizeof text);
  EXPECT_STREQ(text, "2.5");
  bxrReadSettingofStr("CALCULATE", "CALC3", text, sizeof text);
  EXPECT_STREQ(text, "");
  // Opened again: the list holds the history; clearing it and closing
  // leaves CALC1 to CALC20 empty.
  {
    krtest::DialogDriver driver([&](HWND dialog) {
      EXPECT_EQ(SendDlgItemMessageA(dialog, KRRES_C_CALC_EXPR, CB_GETCOUNT, 0, 0), 2);
      SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(KRRES_C_CALC_CLEAR, BN_CLICKED), 0);
      krtest::DialogDriver::Click(dialog, IDOK);
    });
    bxrShowCalcDlg(krbrowser::ModuleInstance().GetHandle(), main);
  }
  for (int n = 1; n <= 20; ++n) {
    text[0] = 'x';
    text[1] = '\0';
    bxrReadSettingofStr("CALCULATE", ("CALC" + std::to_string(n)).c_str(), text, sizeof text);
    EXPECT_STREQ(text, "") << n;
  }
}

}  // namespace
