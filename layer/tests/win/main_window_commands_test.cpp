// The main command window's commands and messages, the modal shell of the
// CAD plug-ins, the guard of its procedures, its menu in both languages and
// the page addresses handed to a browser program.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include "main_window_fixture.h"

using namespace mainwintest;

namespace {

WNDPROC g_catalog_proc = nullptr;
std::vector<krtest::ParentRecorder::Message> g_catalog_messages;

LRESULT CALLBACK catalog_recorder(HWND window, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_LBUTTONDBLCLK) g_catalog_messages.push_back({msg, wparam, lparam});
  if (msg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lparam)->code == TVN_ENDLABELEDITA) {
    const auto* info = reinterpret_cast<NMTVDISPINFOA*>(lparam);
    g_catalog_messages.push_back({msg, info->item.pszText != nullptr, 0});
  }
  return CallWindowProcA(g_catalog_proc, window, msg, wparam, lparam);
}

}  // namespace

// Subclasses the catalog dialog to check that a forwarded double click and the end of a tree label
// edit both reach it, with the right arguments.
TEST_F(MainWindow, DoubleClickAndLabelEditReachTheCatalogDialog) {
  krtest::HostWindow host(kClientW, kClientH, move_main);
  HWND main = Create(host);
  ASSERT_NE(main, nullptr);
  // The catalog dialog is taken from the main dialog's record; its procedure is swapped in place,
  // so messages sent to it pass through catalog_recorder first.
  HWND catalog = krbrowser::MainRecord(main)->catalog_dialog;
  // The recorder's vector is global and outlives each test, so it is emptied before the subclass
  // goes in.
  g_catalog_messages.clear();
  g_catalog_proc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(catalog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(catalog_recorder)));
  // A double click forwarded by a subclassed control (1130).
  SendMessageA(main, 1130, 7, MAKELPARAM(5, 6));
  // Pumping lets a forward that was posted rather than sent arrive before the count is checked.
  krtest::PumpMessages();
  ASSERT_EQ(g_catalog_messages.size(), 1u);
  EXPECT_EQ(g_catalog_messages[0].msg, static_cast<UINT>(WM_LBUTTONDBLCLK));
  EXPECT_EQ(g_catalog_messages[0].wparam, 7u);
  EXPECT_EQ(g_catalog_messages[0].lparam, MAKELPARAM(5, 6));

  // A tree label edit: Escape (2) discards the text, the default button
  // (1156) keeps it.
  HWND tree = tree_of(main);
  // One root item (hParent left zero) with text only; its handle is what TVM_EDITLABELA opens for
  // editing.
  TVINSERTSTRUCTA ins = {};
  ins.hInsertAfter = TVI_LAST;
  ins.item.mask = TVIF_TEXT;
  char text[] = "item";
  ins.item.pszText = text;
  HTREEITEM item = reinterpret_cast<HTREEITEM>(
      SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&ins)));
  // Two passes: IDCANCEL must report the text as dropped (0), the label-end command as kept (1).
  for (int command : {IDCANCEL, KRRES_C_MAIN_LABEL_END}) {
    g_catalog_messages.clear();
    // The end of every label edit turns the tree's label-editing style off.
    SetWindowLongA(tree, GWL_STYLE, GetWindowLongA(tree, GWL_STYLE) | TVS_EDITLABELS);
    // The tree needs the focus before TVM_EDITLABELA will open its edit box.
    SetFocus(tree);
    HWND edit = reinterpret_cast<HWND>(
        SendMessageA(tree, TVM_EDITLABELA, 0, reinterpret_cast<LPARAM>(item)));
    ASSERT_NE(edit, nullptr);
    // The open edit box is registered with the browser only for the one command below and
    // unregistered right after, so the registration does not reach the next pass or later tests.
    bxrSetTreeLabelEdit(edit);
    SendMessageA(main, WM_COMMAND, MAKEWPARAM(command, 0), 0);
    bxrSetTreeLabelEdit(nullptr);
    // The first end of the edit tells whether the text was kept.
    ASSERT_GE(g_catalog_messages.size(), 1u) << command;
    EXPECT_EQ(g_catalog_messages[0].wparam, command == IDCANCEL ? 0u : 1u) << command;
  }
  // The original procedure goes back before TearDown destroys the dialog, so catalog_recorder
  // never runs on a dead window.
  SetWindowLongPtrA(catalog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_catalog_proc));
}

// Checks the single-expand toggle against the tree's style bit and the stored MTVS value, plus how
// unknown commands, help and the refresh call behave.
TEST_F(MainWindow, SingleExpandCommandFlipsTheTreeStyleAndIsStored) {
  // MTVS is written before creation so the tree starts with the style already on.
  write_int("SELSET", "MTVS", 1);
  krtest::HostWindow host(kClientW, kClientH, move_main);
  HWND main = Create(host);
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(single_expand_style(main));
  EXPECT_EQ(bxrGetTreeSingleExpand(main), 1);
  SendMessageA(main, WM_COMMAND, KRRES_CMD_SINGLE_EXPAND, 0);
  EXPECT_FALSE(single_expand_style(main));
  // Three toggles from on end at off: on→off, off→on, on→off.
  SendMessageA(main, WM_COMMAND, KRRES_CMD_SINGLE_EXPAND, 0);
  SendMessageA(main, WM_COMMAND, KRRES_CMD_SINGLE_EXPAND, 0);
  EXPECT_FALSE(single_expand_style(main));
  EXPECT_EQ(bxrGetTreeSingleExpand(main), 0);
  // A null window reads as 0, not as the last state.
  EXPECT_EQ(bxrGetTreeSingleExpand(nullptr), 0);
  // A command the dialog does not know and no user command has does nothing;
  // the help request opens the documents.
  krtest::MessageBoxCatcher boxes;
  // Static so the lambda below can reach it without a capture; a capture-less lambda is what
  // converts to the plain function pointer SetShellOpener takes.
  static std::vector<std::string> opened;
  opened.clear();
  krbrowser::SetShellOpener([](HWND, const char*, const char* file, const char*) -> INT_PTR {
    opened.push_back(file);
    // A result the browser treats as success, so no error box appears; the empty box list at the
    // end relies on this.
    return 42;
  });
  SendMessageA(main, WM_COMMAND, MAKEWPARAM(33000, 0), 0);
  EXPECT_TRUE(opened.empty());
  SendMessageA(main, WM_HELP, 0, 0);
  krbrowser::SetShellOpener(nullptr);
  EXPECT_EQ(opened, std::vector<std::string>{"siryou.chm"});
  EXPECT_TRUE(boxes.boxes().empty());
  // Only a window holding the catalog tree is refreshed (1); null and the main dialog itself give
  // 0.
  EXPECT_EQ(BxrRefreshTreeView(krbrowser::MainRecord(main)->catalog_dialog), 1);
  EXPECT_EQ(BxrRefreshTreeView(nullptr), 0);
  EXPECT_EQ(BxrRefreshTreeView(main), 0);  // no tree
  // On exit the current single-expand state (off after the odd number of toggles) is written back
  // to MTVS.
  BxrExitCmd();
  EXPECT_EQ(read_int("SELSET", "MTVS"), 0);
}

TEST_F(MainWindow, ShowUpBringsBackTheCommandWindow) {
  krtest::HostWindow host(kClientW, kClientH, move_main);
  ASSERT_NE(Create(host), nullptr);
  // The host is minimised first, so BxrShowUpCmd has to restore and show it, and it returns the
  // host handle.
  ShowWindow(host.hwnd(), SW_MINIMIZE);
  EXPECT_EQ(BxrShowUpCmd(), host.hwnd());
  EXPECT_FALSE(IsIconic(host.hwnd()));
  EXPECT_TRUE(IsWindowVisible(host.hwnd()));
  // A stale window is forgotten.
  HWND gone = CreateWindowA("STATIC", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  DestroyWindow(gone);
  BxrSetCurhWnd(gone);
  EXPECT_EQ(BxrShowUpCmd(), nullptr);
  EXPECT_EQ(BxrSetCurhWnd(nullptr), nullptr);
  EXPECT_EQ(BxrShowUpCmd(), nullptr);
}

namespace {

// A private id above WM_APP, so it cannot clash with a system message the dialog handles.
constexpr UINT kThrowMessage = WM_APP + 5;

// The guard calls the hook with the caption of the procedure it wraps; only this message inside
// the "MainDlg" procedure throws, so every other message runs normally.
void throw_on_message(const char* caption, HWND, UINT msg, WPARAM, LPARAM) {
  if (msg == kThrowMessage && std::strcmp(caption, "MainDlg") == 0)
    throw std::runtime_error("test");
}

// Throws in any procedure run under the "initialize" caption, which the creation path uses.
void throw_on_initialize(const char* caption, HWND, UINT, WPARAM, LPARAM) {
  if (std::strcmp(caption, "initialize") == 0) throw std::runtime_error("test");
}

}  // namespace

TEST_F(MainWindow, ModalShellRunsTheBrowserUntilItIsClosed) {
  // The parts id given to the shell; afterwards it must be stored unchanged as PARTSID_CAT.
  char partsid[1024] = "CATID=5\t";
  HWND seen_main = nullptr, seen_parent = nullptr, seen_shell = nullptr;
  bool shell_menu = false;
  krtest::MessageBoxCatcher boxes;
  // The driver's callback runs once, after the modal shell's window appears and before
  // BxrCreateKestrel returns.
  krtest::DialogDriver driver([&](HWND shell) {
    seen_shell = shell;
    seen_main = krbrowser::MainDialog().GetHandle();
    seen_parent = GetParent(seen_main);
    shell_menu = GetMenu(shell) != nullptr;
    // An exception inside the dialog procedure: the error box, and the
    // procedure answers 1.
    krbrowser::SetProcTestHook(throw_on_message);
    // Two throws, one through the window and one by a direct call, each give an error box; this is
    // why two boxes are expected below.
    SendMessageA(seen_main, kThrowMessage, 0, 0);
    EXPECT_EQ(bxrMainDlgProc(seen_main, kThrowMessage, 0, 0), 1);
    krbrowser::SetProcTestHook(nullptr);
    // Both are posted, so they are handled inside the shell's own modal loop after this callback
    // returns.
    PostMessageA(shell, WM_CLOSE, 0, 0);
    PostMessageA(seen_main, WM_TIMER, 101, 0);
  });
  // The call blocks in the modal loop until the shell is closed, then returns 1.
  EXPECT_EQ(BxrCreateKestrel(owner_.hwnd(), kStandaloneCode, partsid), 1);
  EXPECT_EQ(driver.seen(), 1);
  ASSERT_NE(seen_main, nullptr);
  EXPECT_EQ(seen_parent, seen_shell);
  EXPECT_TRUE(shell_menu);
  // Closing the shell destroys both it and the main dialog inside it.
  EXPECT_FALSE(IsWindow(seen_main));
  EXPECT_FALSE(IsWindow(seen_shell));
  // The shell leaves creation mode at 1; TearDown sets it back to 0 for the other tests.
  EXPECT_EQ(krbrowser::CreationMode().GetValue(), 1);
  EXPECT_EQ(read_str("SELSET", "PARTSID_CAT"), "CATID=5\t");
  ASSERT_EQ(boxes.boxes().size(), 2u);
  EXPECT_EQ(boxes.boxes()[0].caption, "MainDlg");
  EXPECT_EQ(boxes.boxes()[1].caption, "MainDlg");
}

TEST_F(MainWindow, FailureWhileCreatingShowsInitializeAndGivesTheDialog) {
  krtest::HostWindow host(kClientW, kClientH, move_main);
  krtest::MessageBoxCatcher boxes;
  // The hook is installed only around Create, so the only thing that throws is the creation's
  // "initialize" step.
  krbrowser::SetProcTestHook(throw_on_initialize);
  HWND main = Create(host);
  krbrowser::SetProcTestHook(nullptr);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].caption, "initialize");
  // Despite the error, creation goes on and returns the dialog it registered as the main one.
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
  // Both language DLLs are loaded as data files, so none of their code runs; each must hold the
  // main menu with every id listed.
  for (const char* file : {"krresjp.dll", "krrescn.dll"}) {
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
    // The menu is destroyed before its library is freed.
    DestroyMenu(menu);
    FreeLibrary(lib);
  }
}

TEST(WebAddress, BrowserProgramGetsTheAddressAsOneArgument) {
  krtest::TempDir dir;
  const std::string record = dir.path() + "\\args.bin";
  char exe[MAX_PATH] = {};
  // The peer program is found relative to the current directory.
  GetFullPathNameA("layer_shared_peer.exe", sizeof exe, exe, nullptr);
  // A named manual-reset event; the test waits on it to learn that the peer has written its
  // record.
  HANDLE done = CreateEventA(nullptr, TRUE, FALSE, "KrPeerArgsRecorded");
  ASSERT_NE(done, nullptr);
  // Set before the call, so the program that bxrOpenHTTPURLEx starts inherits the record path.
  SetEnvironmentVariableA("KR_PEER_ARGS", record.c_str());
  // An address from catalog data that tries to add arguments of its own.
  const std::string url = "http://parts.example/page?a=1 b\" --kiosk \"c:\\x\\\\";
  krtest::ParentRecorder owner;
  EXPECT_EQ(bxrOpenHTTPURLEx(owner.hwnd(), url.c_str(), exe), 1);
  // Up to 60 seconds for the peer to start and write its record.
  const DWORD waited = WaitForSingleObject(done, 60000);
  // The variable and event are cleaned up before the fatal assert, so a timeout does not leave
  // them behind for later tests.
  SetEnvironmentVariableA("KR_PEER_ARGS", nullptr);
  CloseHandle(done);
  ASSERT_EQ(waited, WAIT_OBJECT_0);
  std::ifstream in(record, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // The record must hold 1 and then the URL byte for byte, each ended by a NUL: quotes, spaces and
  // trailing backslashes all stay inside the one argument.
  EXPECT_EQ(text.str(), std::string("1") + '\0' + url + '\0');
}
