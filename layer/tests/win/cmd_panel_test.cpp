// The command panel in the main command window on the packed sample catalog,
// with the stand-in CAD output library in the application folder: the CAD
// type entries switched by FUNC/EXCAD, the saved CAD type, the command
// states, output through the library, the modal shell's results, the list
// programs, the paste-mode box and the property dialog.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "bxrbase/facade.h"
#include "bxrbase/modelname.h"
#include "cad_link.h"
#include "catalog_browser_fixture.h"
#include "cmd_panel_internal.h"
#include "cmd_toolbar_internal.h"
#include "layer_resources.h"
#include "layer_window_utils.h"
#include "online_host.h"
#include "online_session.h"

namespace {

using layertest::CatalogBrowser;

std::string bin_folder() { return layertest::BinFolder(); }

std::string read_text(const std::string& path) {
  const auto bytes = krtest::read_file(path);
  return std::string(bytes.begin(), bytes.end());
}

// The lines of the log that start with a name.
std::vector<std::string> lines_of(const std::string& log, const std::string& name) {
  std::vector<std::string> out;
  size_t at = 0;
  while (at < log.size()) {
    const size_t end = log.find('\n', at);
    const std::string line = log.substr(at, end == std::string::npos ? std::string::npos : end - at);
    // Keeps a line only when it starts with the name followed by a space, so a longer name that
    // shares the prefix is not matched; for the log "A 1\nAB 2\nA 3" and name "A" the result is
    // {"A 1", "A 3"}.
    if (line.rfind(name + " ", 0) == 0) out.push_back(line);
    // A last line with no newline is still checked above, and the loop stops here because there is
    // nothing after it.
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return out;
}

class CmdPanel : public CatalogBrowser {
 protected:
  void SetUp() override {
    CatalogBrowser::SetUp();
    KRCADLink_Free();
    // FALSE lets the copy overwrite a krcad.dll that an earlier test left in place.
    ASSERT_TRUE(CopyFileA((bin_folder() + "..\\standins\\krcad.dll").c_str(),
                          app_.file("krcad.dll").c_str(), FALSE));
    log_ = app_.file("cad.log");
    SetEnvironmentVariableA("KR_FAKECAD_LOG", log_.c_str());
  }
  void TearDown() override {
    // The link is freed and the variables are cleared after the base teardown, so the next test
    // starts with no current-type override and no log path.
    CatalogBrowser::TearDown();
    KRCADLink_Free();
    SetEnvironmentVariableA("KR_FAKECAD_LOG", nullptr);
    SetEnvironmentVariableA("KR_FAKECAD_CURRENT", nullptr);
  }
  HWND Panel() const { return krbrowser::CommandPanel().GetHandle(); }
  HWND Combo() const { return GetDlgItem(Panel(), KRRES_C_CMD_CAD_COMBO); }
  // Collects each entry's item data, the CAD type id, not its text, in list order.
  std::vector<int> ComboTypes() const {
    std::vector<int> ids;
    const int n = static_cast<int>(SendMessageA(Combo(), CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) ids.push_back(static_cast<int>(SendMessageA(Combo(), CB_GETITEMDATA, i, 0)));
    return ids;
  }
  int SelectedType() const {
    // CB_ERR means nothing is selected, and the method then reports -1 rather than an item's data.
    const LRESULT at = SendMessageA(Combo(), CB_GETCURSEL, 0, 0);
    return at == CB_ERR ? -1 : static_cast<int>(SendMessageA(Combo(), CB_GETITEMDATA, at, 0));
  }
  int FakeCurrentType() const {
    HMODULE lib = GetModuleHandleA(app_.file("krcad.dll").c_str());
    auto get = lib ? reinterpret_cast<int (*)()>(
                         reinterpret_cast<void*>(GetProcAddress(lib, "KRFakeCad_CurrentType")))
                   : nullptr;
    return get ? get() : -1;
  }
  void Func(const char* key, const char* value) { bxrWritePrivateInifileString("FUNC", key, value); }
  // Sends the notification as the control itself would, with the control's handle in lParam, then
  // pumps so that any posted follow-up runs before the test checks state.
  void Command(int id, int code = BN_CLICKED) {
    SendMessageA(Panel(), WM_COMMAND, MAKEWPARAM(id, code),
                 reinterpret_cast<LPARAM>(GetDlgItem(Panel(), id)));
    krtest::PumpMessages();
  }
  bool Enabled(int id) const { return IsWindowEnabled(GetDlgItem(Panel(), id)) != 0; }
  bool Shown(int id) const { return IsWindowVisible(GetDlgItem(Panel(), id)) != 0; }
  std::string log_;
  layertest::EditionKeeper edition_;
};

TEST_F(CmdPanel, ExCadSwitchAddsOrRemovesTheOutsideCadTypes) {
  // The current type starts as 6; EXCAD 0 removes type 6, so the selection has to fall back to the
  // first entry left, type 1.
  SetEnvironmentVariableA("KR_FAKECAD_CURRENT", "6");
  Func("EXCAD", "0");
  krtest::HostWindow host(1000, 700, [](HWND h) { BxrMoveMainDialog(h); });
  ASSERT_NE(Create(host, "4"), nullptr);
  // A general CAD edition shows the selector outside the modal shell.
  EXPECT_EQ(bxrIsGeneralCadEdition(), 1);
  EXPECT_TRUE(Shown(KRRES_C_CMD_CAD_COMBO));
  EXPECT_TRUE(Shown(KRRES_C_CMD_CAD_LABEL));
  // 2, 6, 101 and 203 removed in this order; AutoCAD was selected, so the
  // first entry is selected and current.
  const std::string hwnd = std::to_string(reinterpret_cast<uintptr_t>(Combo()));
  // The 3D entries follow the 3D box (hidden here) whenever the drawing pane
  // is reset; the outside CAD types are removed once.
  std::vector<std::string> outside;
  for (const auto& line : lines_of(read_text(log_), "KRCAD_ResetCADTypeStatus")) {
    // The CAD type is the last space-separated field of the line.
    const std::string type = line.substr(line.rfind(' ') + 1);
    // The 3D types may be reset several times; each of those resets must pass 0.
    if (type == "301" || type == "302")
      EXPECT_EQ(line, "KRCAD_ResetCADTypeStatus " + hwnd + " 0 " + type);
    else
      outside.push_back(line);
  }
  // Comparing whole vectors also checks the order of removal and that each type is removed exactly
  // once.
  EXPECT_EQ(outside, (std::vector<std::string>{"KRCAD_ResetCADTypeStatus " + hwnd + " 0 2",
                                               "KRCAD_ResetCADTypeStatus " + hwnd + " 0 6",
                                               "KRCAD_ResetCADTypeStatus " + hwnd + " 0 101",
                                               "KRCAD_ResetCADTypeStatus " + hwnd + " 0 203"}));
  EXPECT_EQ(ComboTypes(), (std::vector<int>{1}));
  EXPECT_EQ(SendMessageA(Combo(), CB_GETCURSEL, 0, 0), 0);
  EXPECT_EQ(FakeCurrentType(), 1);
  // Dropping the list down offers no 3D output without the 3D box.
  Command(KRRES_C_CMD_CAD_COMBO, CBN_DROPDOWN);
  EXPECT_EQ(ComboTypes(), (std::vector<int>{1}));
  DestroyWindow(krbrowser::MainDialog().GetHandle());
  krtest::PumpMessages();
  // This is read only after the dialog is destroyed and messages are pumped, which is the point by
  // which the test expects the selected type to be stored.
  int saved = 0;
  bxrReadSettingofBinary("KRCAD", "CADTYPEID", &saved, sizeof saved);
  EXPECT_EQ(saved, 1);

  // FUNC/EXCAD 1 adds them; the chosen entry is current and saved.
  Func("EXCAD", "1");
  krtest::HostWindow again(1000, 700, [](HWND h) { BxrMoveMainDialog(h); });
  ASSERT_NE(Create(again, "4"), nullptr);
  EXPECT_EQ(ComboTypes(), (std::vector<int>{1, 2, 6, 101, 203}));
  const auto types = ComboTypes();
  // The position of type 203 in the list; with {1, 2, 6, 101, 203} it is 4.
  const int zw = static_cast<int>(std::find(types.begin(), types.end(), 203) - types.begin());
  SendMessageA(Combo(), CB_SETCURSEL, zw, 0);
  // CB_SETCURSEL does not send CBN_SELCHANGE, so the test sends the notification itself to make
  // the panel act on the new selection.
  Command(KRRES_C_CMD_CAD_COMBO, CBN_SELCHANGE);
  EXPECT_EQ(FakeCurrentType(), 203);
  DestroyWindow(krbrowser::MainDialog().GetHandle());
  krtest::PumpMessages();
  bxrReadSettingofBinary("KRCAD", "CADTYPEID", &saved, sizeof saved);
  EXPECT_EQ(saved, 203);
}

TEST_F(CmdPanel, ElementCountDrivesButtonsAndMenuAndOutputReachesTheLibrary) {
  // An edition with catalog editing: without it the menu set-up removes the
  // editing menu, and the catalog data export with it.
  const int code = layertest::kLocalCode | 0x4;
  Func("EDIT", "1");
  Func("KESTREL_INFO", "1");
  Func("DXF_EX", "1");
  Func("KESTREL_EX", "1");
  {
    krtest::HostWindow none(1000, 700, [](HWND h) { BxrMoveMainDialog(h); });
    // A catalog id with no elements loaded, so the buttons stay visible but disabled and the state
    // update counts 0.
    ASSERT_NE(Create(none, "CATID=77\t", code), nullptr);
    EXPECT_EQ(bxrUpdateCmdStates(), 0);
    for (int id : {KRRES_C_CMD_OUTPUT, KRRES_C_CMD_SHEET, KRRES_C_CMD_PARTS_LIST}) {
      EXPECT_TRUE(Shown(id)) << id;
      EXPECT_FALSE(Enabled(id)) << id;
    }
    HMENU menu = GetMenu(none.hwnd());
    ASSERT_NE(menu, nullptr);
    for (int id : {KRRES_CMD_DXF_OUT, KRRES_CMD_CAT_EXPORT})
      EXPECT_TRUE(GetMenuState(menu, id, MF_BYCOMMAND) & MF_GRAYED) << id;
    DestroyWindow(krbrowser::MainDialog().GetHandle());
    krtest::PumpMessages();
  }
  krtest::HostWindow host(1000, 700, [](HWND h) { BxrMoveMainDialog(h); });
  ASSERT_NE(Create(host, "4", code), nullptr);
  // The state update returns the element count that it used to enable the buttons.
  EXPECT_EQ(bxrUpdateCmdStates(), bxr_geteledata_count());
  EXPECT_GT(bxr_geteledata_count(), 0);
  for (int id : {KRRES_C_CMD_OUTPUT, KRRES_C_CMD_SHEET, KRRES_C_CMD_PARTS_LIST})
    EXPECT_TRUE(Enabled(id)) << id;
  HMENU menu = GetMenu(host.hwnd());
  for (int id : {KRRES_CMD_DXF_OUT, KRRES_CMD_CAT_EXPORT})
    EXPECT_FALSE(GetMenuState(menu, id, MF_BYCOMMAND) & MF_GRAYED) << id;
  // Rows: output first at 23, then the two list buttons.
  RECT c, r;
  GetClientRect(Panel(), &c);
  bxrGetWindowRectInParent(GetDlgItem(Panel(), KRRES_C_CMD_OUTPUT), Panel(), &r);
  EXPECT_EQ(r.left, 2);
  EXPECT_EQ(r.top, 23);
  // The button spans the client width less 4, which leaves 2 pixels on each side; a 200-pixel
  // client gives a 196-pixel button at left 2.
  EXPECT_EQ(r.right - r.left, c.right - 4);
  bxrGetWindowRectInParent(GetDlgItem(Panel(), KRRES_C_CMD_PARTS_LIST), Panel(), &r);
  EXPECT_EQ(r.top, 105);
  // Output in mode 0 goes to the library with the host, then to the recent
  // parts; the main draw view is current again.
  bxrSetCurDrawView(nullptr);
  Command(KRRES_C_CMD_OUTPUT);
  // Exactly one output call is expected, carrying the host window's handle in decimal.
  EXPECT_EQ(lines_of(read_text(log_), "bxrSetEleToCadDB"),
            (std::vector<std::string>{"bxrSetEleToCadDB " +
                                      std::to_string(reinterpret_cast<uintptr_t>(host.hwnd()))}));
  {
    // The part output is the newest recent part.
    char recent[256] = {}, model[300] = {}, stored[300] = {};
    ASSERT_GT(bxrGetRecentIniFileName(recent, sizeof recent), 0);
    bxrGetPartsModelName(model, sizeof model);
    // The recent-parts file keeps the newest part in section PartsRecent1.
    GetPrivateProfileStringA("PartsRecent1", "PARTSNAME", "", stored, sizeof stored, recent);
    EXPECT_STREQ(stored, model);
    EXPECT_EQ(GetPrivateProfileIntA("PartsRecent1", "COUNT", 0, recent), 1);
  }
  EXPECT_EQ(krbrowser::CurrentDrawView().GetHandle(),
            bxrGetMainDrawViewWnd(krbrowser::MainDialog().GetHandle()));
  Command(KRRES_C_CMD_CAD_SETTINGS);
  // The CAD settings command must reach the library exactly once.
  EXPECT_EQ(lines_of(read_text(log_), "KRCADOutSetting").size(), 1u);
  // The online client unchecks the maker-link button after opening the page.
  CheckDlgButton(Panel(), KRRES_C_CMD_MAKER_LINK, BST_CHECKED);
  ASSERT_NE(krlayer::Host().toolbar.uncheck_maker_link_button, nullptr);
  krlayer::Host().toolbar.uncheck_maker_link_button();
  EXPECT_EQ(IsDlgButtonChecked(Panel(), KRRES_C_CMD_MAKER_LINK), BST_UNCHECKED);
  // After an online switch the selector and the maker-link button follow:
  // offline without a parts-info link database the button is hidden.
  ShowWindow(GetDlgItem(Panel(), KRRES_C_CMD_CAD_COMBO), SW_HIDE);
  ShowWindow(GetDlgItem(Panel(), KRRES_C_CMD_MAKER_LINK), SW_SHOW);
  bxrSetOnLineStatusByStatus(0);
  EXPECT_TRUE(Shown(KRRES_C_CMD_CAD_COMBO));
  EXPECT_FALSE(Shown(KRRES_C_CMD_MAKER_LINK));
  EXPECT_EQ(bxrGetMakerLinkShown(), 0);
  UpdateWindow(host.hwnd());
  // Captures the panel's pixels and saves them as a named artifact, which must produce a file
  // path.
  krtest::PixelProbe probe(Panel());
  EXPECT_FALSE(probe.SaveArtifact("layer_command_panel").empty());
}

TEST_F(CmdPanel, ModalShellEndsWithOutputOrImport) {
  struct Case {
    int button, result;
  } cases[] = {{KRRES_C_CMD_OUTPUT, 2}, {KRRES_C_CMD_IMPORT, 3}};
  for (const Case& c : cases) {
    bool combo_shown = true;
    // Runs once the modal shell is up: it records whether the CAD selector is visible and posts
    // the click, so the callback returns before the shell handles the button.
    krtest::DialogDriver driver([&](HWND) {
      HWND panel = krbrowser::CommandPanel().GetHandle();
      combo_shown = IsWindowVisible(GetDlgItem(panel, KRRES_C_CMD_CAD_COMBO)) != 0;
      PostMessageA(panel, WM_COMMAND, MAKEWPARAM(c.button, BN_CLICKED), 0);
    });
    char partsid[1024] = "4";
    EXPECT_EQ(BxrCreateKestrel(owner_.hwnd(), layertest::kLocalCode, partsid), c.result) << c.button;
    EXPECT_FALSE(combo_shown) << "the modal shell hides the CAD type selector";
    // Drains the messages left over from this shell before the next case opens another one.
    krtest::PumpMessages();
  }
  // Puts the creation mode back to 0 for the tests that follow.
  krbrowser::CreationMode().SetValue(0);
  // Neither reached the library.
  EXPECT_TRUE(lines_of(read_text(log_), "bxrSetEleToCadDB").empty());
  EXPECT_TRUE(lines_of(read_text(log_), "bxrGetEleFromCadDB").empty());
}

TEST_F(CmdPanel, PartsListProgramGetsTheMainDialog) {
  krtest::HostWindow host(1000, 700, [](HWND h) { BxrMoveMainDialog(h); });
  HWND main = Create(host, "4");
  ASSERT_NE(main, nullptr);
  // The argument peer is copied under the configured program name so that the panel starts it.
  ASSERT_TRUE(CopyFileA((bin_folder() + "layer_args_peer.exe").c_str(),
                        app_.file("partslist.exe").c_str(), FALSE));
  const std::string args = app_.file("args.txt");
  // The process id makes the event name unique to this run.
  const std::string event_name = "KrArgsPeer" + std::to_string(GetCurrentProcessId());
  // A manual-reset event that starts unsignalled; the peer signals it after writing its arguments.
  HANDLE event = CreateEventA(nullptr, TRUE, FALSE, event_name.c_str());
  ASSERT_NE(event, nullptr);
  SetEnvironmentVariableA("KR_ARGS_PEER_LOG", args.c_str());
  SetEnvironmentVariableA("KR_ARGS_PEER_EVENT", event_name.c_str());
  krtest::MessageBoxCatcher boxes;
  // Empty: nothing starts.
  EXPECT_EQ(bxrRunPartsList(), 0);
  bxrWritePrivateInifileString("SET", "PARTSLISTEXENAME", "partslist.exe");
  Command(KRRES_C_CMD_PARTS_LIST);
  // Waits up to 30 seconds for the peer to report.
  EXPECT_EQ(WaitForSingleObject(event, 30000), WAIT_OBJECT_0);
  // The program receives the main dialog's handle in decimal as its only argument.
  EXPECT_EQ(read_text(args), std::to_string(reinterpret_cast<uintptr_t>(main)) + "\n");
  EXPECT_TRUE(boxes.boxes().empty());
  // A program that cannot be started: message 24597 with its name.
  bxrWritePrivateInifileString("SET", "PARTSLISTEXENAME", "missing.exe");
  Command(KRRES_C_CMD_PARTS_LIST);
  // A program that cannot be started gives exactly one message box, with the program's name in its
  // text and the application error string as its caption.
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_NE(boxes.boxes()[0].text.find("missing.exe"), std::string::npos) << boxes.boxes()[0].text;
  char caption[256];
  EXPECT_EQ(boxes.boxes()[0].caption, KRResLoadString(KRRES_S_APP_ERROR_CAPTION, caption, sizeof caption));
  SetEnvironmentVariableA("KR_ARGS_PEER_LOG", nullptr);
  SetEnvironmentVariableA("KR_ARGS_PEER_EVENT", nullptr);
  CloseHandle(event);
}

TEST_F(CmdPanel, PasteModeBox) {
  // Each set bit k in bits disables paste button k, and clicking button k returns 1 << k; for
  // example bits 5 disables buttons 0 and 2, and clicking button 3 returns 8.
  struct Case {
    int bits;
    int button;
    int result;
    std::vector<bool> enabled;  // 1099..1102
  } cases[] = {
      {5, KRRES_C_PASTE_1 + 1, 2, {false, true, false, true}},
      {5, KRRES_C_PASTE_1 + 3, 8, {false, true, false, true}},
      {0, KRRES_C_PASTE_1, 1, {true, true, true, true}},
      {8, KRRES_C_PASTE_1 + 2, 4, {true, true, true, false}},
      {0, KRRES_C_PASTE_CANCEL, 0, {true, true, true, true}},
      {15, IDCANCEL, 0, {false, false, false, false}},
  };
  for (const Case& c : cases) {
    std::vector<bool> enabled;
    krtest::DialogDriver driver([&](HWND box) {
      // The enabled states are read before the click closes the box.
      for (int id = KRRES_C_PASTE_1; id < KRRES_C_PASTE_1 + 4; ++id)
        enabled.push_back(IsWindowEnabled(GetDlgItem(box, id)) != 0);
      krtest::DialogDriver::Click(box, c.button);
    });
    EXPECT_EQ(bxrPasteModeBox(static_cast<HINSTANCE>(KRGetMainModuleHandle()), owner_.hwnd(), c.bits),
              c.result)
        << c.bits << " " << c.button;
    EXPECT_EQ(enabled, c.enabled) << c.bits;
  }
}

TEST_F(CmdPanel, PropertyDialogNamesTheCatalogAndItsData) {
  krtest::HostWindow host(1000, 700, [](HWND h) { BxrMoveMainDialog(h); });
  ASSERT_NE(Create(host, "4"), nullptr);
  struct Seen {
    std::string id, cat_file, data_file, data_time, label;
  };
  auto run = [&] {
    Seen seen;
    krtest::DialogDriver driver([&](HWND dialog) {
      seen.id = krtest::DialogDriver::Text(dialog, KRRES_C_PROP_CAT_ID);
      seen.cat_file = krtest::DialogDriver::Text(dialog, KRRES_C_PROP_CAT_FILE);
      seen.data_file = krtest::DialogDriver::Text(dialog, KRRES_C_PROP_DATA_FILE);
      seen.data_time = krtest::DialogDriver::Text(dialog, KRRES_C_PROP_DATA_TIME);
      seen.label = krtest::DialogDriver::Text(dialog, KRRES_C_PROP_DB_LABEL);
      krtest::DialogDriver::Click(dialog, IDOK);
    });
    // Closing the dialog with OK makes the call return 0.
    EXPECT_EQ(bxrShowCatPropertyDialog(static_cast<HINSTANCE>(KRGetMainModuleHandle()), host.hwnd()), 0);
    return seen;
  };
  const Seen seen = run();
  // The catalog id is shown zero-padded to eight digits, so 4 becomes "00000004".
  EXPECT_EQ(seen.id, "00000004");
  char label[256];
  EXPECT_EQ(seen.label, KRResLoadString(KRRES_S_PROP_SYSTEM_DB, label, sizeof label));
  // "name (time)": the catalog file and its modification time.
  char name[1024] = {};
  bxrGetCatDlgCatFileName(0, 0, name, sizeof name);
  ASSERT_GT(strlen(name), 0u);
  // The text must start with the file name followed by " (" and end with ")"; the time between
  // them is not compared.
  EXPECT_EQ(seen.cat_file.rfind(std::string(name) + " (", 0), 0u) << seen.cat_file;
  EXPECT_EQ(seen.cat_file.back(), ')') << seen.cat_file;
  // The data file's own time in the user's long date and 24-hour time.
  char path[1024] = {};
  bxrGetCurCatDataFileName(krbrowser::CatalogDialog().GetHandle(), path, sizeof path, 1);
  WIN32_FILE_ATTRIBUTE_DATA attr{};
  ASSERT_TRUE(GetFileAttributesExA(path, GetFileExInfoStandard, &attr)) << path;
  FILETIME local{};
  SYSTEMTIME st{};
  // The last write time is stored in UTC; converting it to local time first matches what the
  // dialog shows.
  FileTimeToLocalFileTime(&attr.ftLastWriteTime, &local);
  FileTimeToSystemTime(&local, &st);
  char date[128] = {}, time[64] = {};
  GetDateFormatA(LOCALE_USER_DEFAULT, DATE_LONGDATE, &st, nullptr, date, sizeof date);
  // LOCALE_NOUSEROVERRIDE makes the expected time use the locale's default format rather than the
  // user's custom one.
  GetTimeFormatA(LOCALE_USER_DEFAULT, TIME_FORCE24HOURFORMAT | LOCALE_NOUSEROVERRIDE, &st, nullptr,
                 time, sizeof time);
  EXPECT_EQ(seen.data_time, std::string(date) + " " + time);
  // A data file that cannot be opened: string 196.
  ASSERT_TRUE(DeleteFileA(path));
  char missing[256];
  EXPECT_EQ(run().data_time, KRResLoadString(KRRES_S_PROP_NO_FILE, missing, sizeof missing));
}

}  // namespace
