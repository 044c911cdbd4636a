// Busy popup, download progress, owner drawing, recent database menu, window
// rectangles, temp files, program starts, link URLs and the clipboard.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "browser_services.h"
#include "catalog_path.h"
#include "bxrbase/facade.h"
#include "bxrbase/settings.h"
#include "bxrbase/context.h"
#include "bxrbase/data.h"
#include "core_api.h"
#include "data_list_grid.h"
#include "kr_test_util.h"
#include "kr_win_harness.h"
#include "krres_ids.h"
#include "layer_settings.h"
#include "layer_utils.h"
#include "layer_window_utils.h"
#include "online_session.h"
#include "online_transport.h"
#include "sample_part.h"
#include "krlayer_settings/settings_store.h"

namespace krlayer {
// Hands back the fixed list of temp file names and writes how many there are through `count`; the
// test below expects nine.
const char* const* TempFileNames(int* count);
}

namespace {

// Settings go to a folder of the test's own: the main ini file and the
// registry keyword live there.
class Sandbox {
 public:
  // Points the test platform's settings folder at the fresh temporary folder, with a trailing
  // backslash, before writing KEYNAME. The order matters: SET/KEYNAME therefore lands in that
  // folder's ini file. The registry key built from the product key and the keyword is kept so the
  // destructor can remove it.
  explicit Sandbox(const std::string& keyword) {
    krlayer::SetTestPlatform(nullptr, nullptr, nullptr, dir_.path() + "\\", 0);
    bxrWritePrivateInifileString("SET", "KEYNAME", keyword.c_str());
    key_ = std::string(krlayer::kProductKey) + "\\" + keyword;
  }
  // Removes the keyword's registry tree under both HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE, then
  // clears the platform folder. The members are destroyed after this body, so the temporary folder
  // goes last.
  ~Sandbox() {
    RegDeleteTreeA(HKEY_CURRENT_USER, key_.c_str());
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, key_.c_str());
    krlayer::SetTestPlatform(nullptr, nullptr, nullptr, {}, 0);
  }
  const std::string& folder() const { return dir_.path(); }

 private:
  // Declared before `key_` and constructed before the constructor body runs, so `dir_.path()` is
  // ready when the constructor reads it.
  krtest::TempDir dir_;
  std::string key_;
};

// Gives an empty string when the clipboard cannot be opened or holds no CF_TEXT. The text is
// copied into the string before the handle is unlocked.
std::string clipboard_text(HWND owner) {
  std::string text;
  if (!OpenClipboard(owner)) return text;
  HANDLE data = GetClipboardData(CF_TEXT);
  if (data) {
    const char* p = static_cast<const char*>(GlobalLock(data));
    if (p) text = p;
    GlobalUnlock(data);
  }
  CloseClipboard();
  return text;
}

}  // namespace

// Opening the popup again while it exists returns the same handle. The popup stays hidden until
// its timer message arrives.
TEST(BusyPopup, ShownOnlyAfterItsTimer) {
  HWND popup = bxrOpenBusyPopup(nullptr);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(bxrOpenBusyPopup(nullptr), popup);  // the same window, no second popup
  EXPECT_EQ(bxrGetBusyPopup(), popup);
  EXPECT_FALSE(IsWindowVisible(popup));
  // A request that ends before the timer never shows it.
  bxrCloseBusyPopup();
  // Closing before the timer destroys the window and empties the holder, so the next open makes a
  // new popup.
  EXPECT_FALSE(IsWindow(popup));
  EXPECT_EQ(bxrGetBusyPopup(), nullptr);

  popup = bxrOpenBusyPopup(nullptr);
  // Sends the timer message with id 100 directly, so the test does not wait for the real timer.
  SendMessageA(popup, WM_TIMER, 100, 0);
  EXPECT_TRUE(IsWindowVisible(popup));
  EXPECT_TRUE(GetWindowLongA(popup, GWL_EXSTYLE) & WS_EX_TOPMOST);
  UpdateWindow(popup);
  krtest::PumpMessages();
  krtest::PixelProbe probe(popup);
  ASSERT_TRUE(probe.ok());
  EXPECT_FALSE(probe.SaveArtifact("layer_busy_popup_jp").empty());
  RECT text, window;
  GetWindowRect(GetDlgItem(popup, KRRES_C_BUSY_TEXT), &text);
  GetWindowRect(popup, &window);
  // The probe works in window coordinates, so the static text's screen rectangle is shifted by the
  // popup's origin. More than 20 pixels that differ from the top-left pixel show that text was
  // painted.
  OffsetRect(&text, -window.left, -window.top);
  EXPECT_GT(probe.CountOtherThan(text, probe.at(text.left, text.top)), 20);

  // Cancel unlocks the windows and closes the popup.
  krtest::ParentRecorder main;
  // The recorder is made the main dialog and is disabled, and the lock-keep value is set to 1
  // first. The test can then see Cancel undo both.
  krbrowser::MainDialog().SetHandle(main.hwnd());
  EnableWindow(main.hwnd(), FALSE);
  bxrSetWindowLockKeep(1);
  SendMessageA(popup, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  EXPECT_FALSE(IsWindow(popup));
  EXPECT_TRUE(IsWindowEnabled(main.hwnd()));
  EXPECT_EQ(bxrGetWindowLockKeep(), 0);
  // Reset so later tests do not reach the destroyed recorder through the main dialog holder.
  krbrowser::MainDialog().SetHandle(nullptr);
}

TEST(Holders, SetReturnsThePrevious) {
  BXR_PROPERTY busy;
  // A new property starts at 0, and each SetValue returns the value it replaces. The parent dialog
  // setter works the same way, and the old parent is put back.
  EXPECT_EQ(busy.SetValue(1), 0);
  EXPECT_EQ(busy.SetValue(0), 1);
  HWND desk = GetDesktopWindow();
  const HWND old = setBxrParentDialog(desk);
  EXPECT_EQ(setBxrParentDialog(old), desk);
}

namespace {

// Its exit code of 1 is what bxrRunDownloadProgress is expected to return for a finished download.
DWORD WINAPI finished_worker(void*) { return 1; }
// The starter handed to SetDownloadStarter checks the requested name and writes a temp path into
// the caller's buffer. It then waits on the thread, so the thread's exit code is ready at the
// dialog's first poll.
HANDLE finished_start(HWND, const char* name, char* path, int size) {
  EXPECT_STREQ(name, "DATA-77");
  bxr_strncpy(path, "C:\\temp\\kestrel05.tmp", size);
  HANDLE thread = CreateThread(nullptr, 0, finished_worker, nullptr, 0, nullptr);
  WaitForSingleObject(thread, INFINITE);  // the worker has ended before the first poll
  return thread;
}
// Returns no thread, which makes the progress run end with IDCANCEL.
HANDLE no_start(HWND, const char*, char*, int) { return nullptr; }

}  // namespace

// The driver reads the bar's upper limit, since PBM_GETRANGE with FALSE answers the high end. It
// then clicks Cancel, which only sets the cancel flag, and posts timer 101 so the dialog polls the
// worker.
TEST(DownloadProgress, EndsWithTheWorkersExitCode) {
  int bar_max = 0;
  krtest::DialogDriver driver([&](HWND dialog) {
    bar_max = static_cast<int>(
        SendDlgItemMessageA(dialog, KRRES_C_PROGRESS_BAR, PBM_GETRANGE, FALSE, 0));
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);  // asks, stays
    PostMessageA(dialog, WM_TIMER, 101, 0);
  });
  // The cancel flag is cleared first, so the 1 read after the run can only come from the Cancel
  // click inside the dialog.
  bxrCancelOnLineDownload(0);
  const auto old = krbrowser::SetDownloadStarter(finished_start);
  char buf[64] = "DATA-77";
  EXPECT_EQ(bxrRunDownloadProgress(nullptr, nullptr, buf, sizeof buf), 1);
  EXPECT_STREQ(buf, "C:\\temp\\kestrel05.tmp");
  EXPECT_EQ(bar_max, 100);
  EXPECT_EQ(bxrGetOnLineDownloadCancel(), 1);
  // Cleared again so later tests do not start with a pending cancel.
  bxrCancelOnLineDownload(0);

  krbrowser::SetDownloadStarter(no_start);
  // A starter that gives no thread yields IDCANCEL, both with a buffer and with a null one.
  EXPECT_EQ(bxrRunDownloadProgress(nullptr, nullptr, buf, sizeof buf), IDCANCEL);
  EXPECT_EQ(bxrRunDownloadProgress(nullptr, nullptr, nullptr, 8), IDCANCEL);
  // The starter that was in place before the test is put back.
  krbrowser::SetDownloadStarter(old);
  EXPECT_EQ(driver.seen(), 2);
}

namespace {

// The frame's procedure passes WM_DRAWITEM to DrawListList and answers WM_MEASUREITEM with 18
// pixels. Item n therefore spans y from 18n to 18n+18. For example, item 1 covers 18 to 36, and
// its middle row is 27.
LRESULT CALLBACK owner_draw_proc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_DRAWITEM) {
    DrawListList(reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
    return TRUE;
  }
  if (msg == WM_MEASUREITEM) {
    reinterpret_cast<MEASUREITEMSTRUCT*>(lp)->itemHeight = 18;
    return TRUE;
  }
  return DefWindowProcA(w, msg, wp, lp);
}

}  // namespace

TEST(OwnerDraw, ListItemsInTheLanguageFont) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = owner_draw_proc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = "KrTestOwnerDraw";
  RegisterClassA(&wc);
  HWND frame = CreateWindowExA(0, "KrTestOwnerDraw", "owner draw", WS_POPUP | WS_VISIBLE, 0, 0, 260,
                               120, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  HWND list = CreateWindowExA(0, "ListBox", "", WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED |
                                  LBS_HASSTRINGS | LBS_NOTIFY,
                              5, 5, 250, 110, frame, reinterpret_cast<HMENU>(10),
                              GetModuleHandleA(nullptr), nullptr);
  // The GUI font is set before any item is added, so the measured and drawn items use it.
  SendMessageA(list, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
  // 六角ボルト, 六角ナット, 平座金 in code page 932.
  for (const char* item : {"\x98\x5a\x8a\x70\x83\x7b\x83\x8b\x83\x67 M8",
                           "\x98\x5a\x8a\x70\x83\x69\x83\x62\x83\x67 M8", "\x95\xbd\x8d\xc0\x8b\xe0"})
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  // Item 1 is selected so its row, y 18 to 36, is painted in the highlight colour.
  SendMessageA(list, LB_SETCURSEL, 1, 0);
  UpdateWindow(frame);
  krtest::PumpMessages();
  krtest::PixelProbe probe(list);
  ASSERT_TRUE(probe.ok());
  EXPECT_FALSE(probe.SaveArtifact("layer_owner_drawn_list_jp").empty());
  // The selected item is painted in the highlight colour.
  EXPECT_EQ(probe.at(200, 18 + 9), GetSysColor(COLOR_HIGHLIGHT));
  // The first item's text is drawn in the window text colour on white.
  RECT first = {2, 0, 120, 18};
  // More than 20 non-window-colour pixels in the first item's left part show that its text was
  // drawn.
  EXPECT_GT(probe.CountOtherThan(first, GetSysColor(COLOR_WINDOW)), 20);
  // Item data starts at 0. After LB_SETITEMDATA, the selected item's data is read back as 77.
  EXPECT_EQ(bxrGetCurSelItemData(list), 0);
  SendMessageA(list, LB_SETITEMDATA, 1, 77);
  EXPECT_EQ(bxrGetCurSelItemData(list), 77);
  DestroyWindow(frame);
}

TEST(TextRect, CentredCaptionIsClickableInsideItsMargins) {
  krtest::ParentRecorder parent;
  HWND label = CreateWindowExA(0, "Static", "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 20,
                               parent.hwnd(), nullptr, GetModuleHandleA(nullptr), nullptr);
  SIZE one = {};
  // Returns 1 when the extent is measured. A null window gives 0, as checked at the end.
  ASSERT_EQ(bxrGetTextExtentPoint(label, "W", 1, &one), 1);
  // A text about 100 pixels wide.
  std::string text;
  SIZE s = {};
  // Adds one W at a time until the measured width reaches at least 100 pixels.
  while (s.cx < 100) {
    text += "W";
    bxrGetTextExtentPoint(label, text.c_str(), static_cast<int>(text.size()), &s);
  }
  // The clickable span is the centred text narrowed by 20 pixels on each side, and both ends are
  // outside it. For example, with s.cx = 104: lo = (200 − 104 + 40) / 2 = 68 and hi = (200 + 104 −
  // 40) / 2 = 132. Then x = 68 and 132 miss, while 69 and 131 hit.
  const int lo = (200 - s.cx + 40) / 2, hi = (200 + s.cx - 40) / 2;
  EXPECT_EQ(bxrIsTextRect(label, {lo, 10}, text.c_str(), 0), 0);
  EXPECT_EQ(bxrIsTextRect(label, {lo + 1, 10}, text.c_str(), 0), 1);
  EXPECT_EQ(bxrIsTextRect(label, {hi - 1, 10}, text.c_str(), 0), 1);
  EXPECT_EQ(bxrIsTextRect(label, {hi, 10}, text.c_str(), 0), 0);
  EXPECT_EQ(bxrGetTextExtentPoint(nullptr, "W", 1, &one), 0);
}

TEST(Links, OnlyWebAddressesReachTheShell) {
  // A local program path, a file URL and a null address are all refused.
  EXPECT_FALSE(krlayer::OpenWebAddress(nullptr, "C:\\Windows\\system32\\cmd.exe"));
  EXPECT_FALSE(krlayer::OpenWebAddress(nullptr, "file:///C:/x.exe"));
  EXPECT_FALSE(krlayer::OpenWebAddress(nullptr, nullptr));
  // A link control whose text is a program does nothing on a click.
  krtest::ParentRecorder parent;
  HWND link = CreateWindowExA(0, "Static", "calc.exe", WS_CHILD | WS_VISIBLE, 0, 0, 200, 20,
                              parent.hwnd(), nullptr, GetModuleHandleA(nullptr), nullptr);
  // A button-up on the link returns 1, while WM_DESTROY and WM_KEYDOWN return 0.
  EXPECT_EQ(URLLinkProc(link, WM_LBUTTONUP, 0, MAKELPARAM(2, 10), 1), 1);
  EXPECT_EQ(URLLinkProc(link, WM_DESTROY, 0, 0, 1), 0);
  EXPECT_EQ(URLLinkProc(link, WM_KEYDOWN, 0, 0, 1), 0);
  EXPECT_NE(GetCursorHand(), nullptr);
}

TEST(RecentMenu, RebuiltBeforeTheExitCommand) {
  Sandbox box("krtest_recent_menu");
  HMENU bar = CreateMenu();
  HMENU file = CreatePopupMenu();
  AppendMenuA(file, MF_STRING, 40020, "Open");
  AppendMenuA(file, MF_STRING, 40021, "Exit");
  AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "File");
  krtest::ParentRecorder host;
  SetMenu(host.hwnd(), bar);
  // The menu host must name the window whose menu bar holds the File popup, because the rebuild
  // finds its menu through this holder.
  krbrowser::MenuHost().SetHandle(host.hwnd());
  bxrWriteSettingofStr("FILE", "BXRDBPATH1", "C:\\db\\");
  bxrWriteSettingofStr("FILE", "BXRDBPATH2", "D:\\old\\");
  for (int round = 0; round < 2; ++round) {  // rebuilding twice leaves one set
    // The path passed in is the first stored path.
    bxrSetRecentDataBaseMenu("C:\\db\\");
    const int ids[] = {40020, 24833, 24835, 24832, 40021};
    // After the first and the second rebuild alike, the menu holds Open, three inserted entries
    // and Exit. A rebuild replaces the earlier entries instead of adding more.
    ASSERT_EQ(GetMenuItemCount(file), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(GetMenuItemID(file, i), static_cast<UINT>(ids[i])) << i;
  }
  char text[64];
  GetMenuStringA(file, 24835, text, sizeof text, MF_BYCOMMAND);
  // The second stored path is shown with the "&2 " mnemonic prefix.
  EXPECT_STREQ(text, "&2 D:\\old\\");
  EXPECT_TRUE(GetMenuState(file, 24833, MF_BYCOMMAND) & MF_CHECKED);
  // The holder is cleared so it does not name the recorder after the test.
  krbrowser::MenuHost().SetHandle(nullptr);
}

TEST(WindowRects, RestoredOnlyWhenUsable) {
  Sandbox box("krtest_window_rects");
  krtest::ParentRecorder window;
  MoveWindow(window.hwnd(), 10, 10, 300, 200, FALSE);
  // Saves the window's place and size under the name KRTEST. Writing a RECT into WINPOS under that
  // same name, further down, replaces what was saved.
  ASSERT_GT(BxrSetWindowRectToSection("KRTEST", window.hwnd()), 0);
  MoveWindow(window.hwnd(), 50, 60, 320, 220, FALSE);
  // With the move flag the saved rectangle is restored, and the call answers 16. The window goes
  // back to x 10 and 300 wide.
  EXPECT_EQ(BxrGetWindowRectFromSectionEx("KRTEST", window.hwnd(), nullptr, 1), 16);
  RECT r;
  GetWindowRect(window.hwnd(), &r);
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.right - r.left, 300);
  // 100 x 100 is too small to restore with the move flag.
  const RECT small = {20, 20, 120, 120};
  bxrWriteSettingofBinary("WINPOS", "KRTEST", &small, sizeof small);
  // A saved 100 × 100 rectangle is refused with the move flag. The call answers 0 and the size
  // stays 300 wide.
  EXPECT_EQ(BxrGetWindowRectFromSectionEx("KRTEST", window.hwnd(), nullptr, 1), 0);
  GetWindowRect(window.hwnd(), &r);
  EXPECT_EQ(r.right - r.left, 300);
  // Without the flag only the position is taken.
  EXPECT_EQ(BxrGetWindowRectFromSectionEx("KRTEST", window.hwnd(), nullptr, 0), 16);
  GetWindowRect(window.hwnd(), &r);
  EXPECT_EQ(r.left, 20);
  EXPECT_EQ(r.right - r.left, 300);
  // A name with nothing saved answers 0.
  EXPECT_EQ(BxrGetWindowRectFromSectionEx("NONE", window.hwnd(), nullptr, 1), 0);
}

// Places `window` at each case in turn, the count of its moves set to 0
// first: PlaceWindow succeeds and the window's place and width in `parent`
// are those asked; `check` then looks at the case's moves and height.
namespace window_utils_test {
// The array reference lets the compiler deduce the case count. The counter is zeroed before each
// placement, so `check` sees only that case's moves. Height is left to `check` because a combo's
// window height differs from the height asked for.
template <typename Case, size_t N, typename Check>
void place_each(HWND window, HWND parent, int& moves, const Case (&cases)[N], Check check) {
  for (const Case& c : cases) {
    moves = 0;
    // PlaceWindow is expected to succeed even when nothing has to change.
    EXPECT_TRUE(krlayer::PlaceWindow(window, c.x, c.y, c.w, c.h)) << c.what;
    RECT r;
    bxrGetWindowRectInParent(window, parent, &r);
    EXPECT_EQ(r.left, c.x) << c.what;
    EXPECT_EQ(r.top, c.y) << c.what;
    EXPECT_EQ(r.right - r.left, c.w) << c.what;
    check(c, r);
  }
}
}  // namespace window_utils_test

// Position changes a placed child goes through.
int g_position_changes = 0;
// Counts WM_WINDOWPOSCHANGING. A count of 0 for a case means the placement left the window
// untouched.
LRESULT CALLBACK position_counting_proc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_WINDOWPOSCHANGING) ++g_position_changes;
  return DefWindowProcA(w, msg, wp, lp);
}

TEST(WindowRects, PlacingMovesOnlyAWindowThatIsElsewhere) {
  krtest::ParentRecorder parent;
  WNDCLASSA wc = {};
  wc.lpfnWndProc = position_counting_proc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "KrTestPlacedChild";
  RegisterClassA(&wc);
  // Created at 4, 6 with size 50 × 30, exactly the first case, so that case must not move it.
  HWND child = CreateWindowExA(0, "KrTestPlacedChild", "", WS_CHILD | WS_VISIBLE, 4, 6, 50, 30,
                               parent.hwnd(), nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(child, nullptr);
  struct Case {
    const char* what;
    int x, y, w, h;
    int changes;
  } cases[] = {
      {"where it is", 4, 6, 50, 30, 0},
      {"moved", 8, 6, 50, 30, 1},
      {"the same again", 8, 6, 50, 30, 0},
      {"resized", 8, 6, 60, 30, 1},
      {"taller", 8, 6, 60, 31, 1},
  };
  // The last two cases differ only in height, so a height change alone has to trigger a move.
  window_utils_test::place_each(
      child, parent.hwnd(), g_position_changes, cases, [](const Case& c, const RECT& r) {
        EXPECT_EQ(g_position_changes, c.changes) << c.what;
        EXPECT_EQ(r.bottom - r.top, c.h) << c.what;
      });
  DestroyWindow(child);
}

// The kept answer of DlgItem is checked before it is given: after each
// change to the dialog's children it names the child GetDlgItem names.
TEST(WindowRects, DialogItemFollowsTheChildrenOfTheDialog) {
  krtest::ParentRecorder dialog, other;
  auto make = [&](int id) {
    return CreateWindowExA(0, "Static", "", WS_CHILD, 0, 0, 10, 10, dialog.hwnd(),
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           GetModuleHandleA(nullptr), nullptr);
  };
  // Each identifier is asked twice, so a kept answer is compared as well as a fresh lookup.
  auto expect_as_get_dlg_item = [&](const char* what) {
    for (int id : {10, 11, 12}) {
      EXPECT_EQ(krlayer::DlgItem(dialog.hwnd(), id), GetDlgItem(dialog.hwnd(), id))
          << what << ", id " << id;
      EXPECT_EQ(krlayer::DlgItem(dialog.hwnd(), id), GetDlgItem(dialog.hwnd(), id))
          << what << ", id " << id << ", asked again";
    }
  };
  // A null dialog gives null.
  EXPECT_EQ(krlayer::DlgItem(nullptr, 10), nullptr);
  expect_as_get_dlg_item("none made");
  HWND first = make(10);
  ASSERT_NE(first, nullptr);
  expect_as_get_dlg_item("one made");
  ASSERT_EQ(krlayer::DlgItem(dialog.hwnd(), 10), first);
  DestroyWindow(first);
  expect_as_get_dlg_item("that one destroyed");
  HWND second = make(10);
  expect_as_get_dlg_item("another made with its identifier");
  // After the identifier changes to 11, identifier 10 must no longer give this child.
  SetWindowLongPtrA(second, GWLP_ID, 11);
  expect_as_get_dlg_item("its identifier changed");
  // Once the child has another parent, the dialog no longer has it under identifier 11, but the
  // other window does.
  SetParent(second, other.hwnd());
  expect_as_get_dlg_item("moved to another window");
  EXPECT_EQ(krlayer::DlgItem(other.hwnd(), 11), second);
  HWND third = make(12);
  expect_as_get_dlg_item("one made where none was asked for before");
  EXPECT_EQ(krlayer::DlgItem(dialog.hwnd(), 12), third);
  DestroyWindow(second);
  DestroyWindow(third);
}

// A combo box is placed with the height of its opened list while its window
// keeps the height of its field: it is moved again only when its place,
// width or list height change.
WNDPROC g_combo_proc = nullptr;
// Counts WM_WINDOWPOSCHANGED and then calls the combo's own procedure, kept in `g_combo_proc`. A
// nonzero count for a case means the placement changed the window.
int g_combo_moves = 0;
LRESULT CALLBACK combo_move_counting_proc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_WINDOWPOSCHANGED) ++g_combo_moves;
  return CallWindowProcA(g_combo_proc, w, msg, wp, lp);
}

TEST(WindowRects, PlacingAComboComparesItsDropDownHeight) {
  krtest::ParentRecorder parent;
  // For a drop-down list, the 200 is the height of the opened list, not of the field.
  HWND combo = CreateWindowExA(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 4,
                               6, 80, 200, parent.hwnd(), nullptr, GetModuleHandleA(nullptr),
                               nullptr);
  ASSERT_NE(combo, nullptr);
  // The combo is subclassed after creation, so the moves made while it was created are not
  // counted.
  g_combo_proc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
      combo, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(combo_move_counting_proc)));
  struct Case {
    const char* what;
    int x, y, w, h;
    bool moved;
  } cases[] = {
      {"first placed", 4, 6, 80, 200, true},
      {"where it is", 4, 6, 80, 200, false},
      {"a longer list", 4, 6, 80, 250, true},
      {"the same again", 4, 6, 80, 250, false},
      {"moved", 4, 9, 80, 250, true},
      {"wider", 4, 9, 90, 250, true},
      {"the same again", 4, 9, 90, 250, false},
  };
  window_utils_test::place_each(
      combo, parent.hwnd(), g_combo_moves, cases, [](const Case& c, const RECT& r) {
        EXPECT_EQ(g_combo_moves > 0, c.moved) << c.what;
        // The window's own height stays below the list height asked for, because it keeps its
        // field height.
        EXPECT_LT(r.bottom - r.top, c.h) << c.what;
      });
  DestroyWindow(combo);
}

TEST(TempFiles, FixedNamesDeletedInOrder) {
  int count = 0;
  const char* const* names = krlayer::TempFileNames(&count);
  // There are nine names, and kestrel03 comes before kestrel02 in the deletion order.
  ASSERT_EQ(count, 9);
  const char* order[] = {"kestrel01.tmp", "kestrel03.tmp", "kestrel02.tmp",
                         "kestrel04.tmp", "kestrel05.tmp", "kestrel06.tmp",
                         "kestrel07.tmp", "kestrel08.tmp", "kestrel09.tmp"};
  for (int i = 0; i < count; ++i) EXPECT_STREQ(names[i], order[i]);

  char path[MAX_PATH];
  // Builds the full temp path of the name into the buffer and answers 1.
  ASSERT_EQ(BxrGetTempFileName(path, sizeof path, "kestrel03.tmp"), 1);
  ASSERT_TRUE(krtest::write_file(path, "x"));
  EXPECT_EQ(bxrFileDirIsExist(path), 1);
  // Deleting removes the file written at that path.
  EXPECT_EQ(BxrDeleteTempFile(), 1);
  EXPECT_EQ(bxrFileDirIsExist(path), 0);
  EXPECT_EQ(BxrDeleteTempFile(), 1);  // also with nothing to delete
  char tiny[8];
  // An 8-byte buffer cannot hold the path, so the call answers 0 and leaves the buffer empty.
  EXPECT_EQ(BxrGetTempFileName(tiny, sizeof tiny, "kestrel01.tmp"), 0);
  EXPECT_STREQ(tiny, "");
}

TEST(Files, FoldersAndMoves) {
  krtest::TempDir dir;
  const std::string from = dir.file("a.dat");
  const std::string to = dir.path() + "\\sub\\b.dat";
  ASSERT_TRUE(krtest::write_file(from, "data"));
  // The "sub" folder does not exist in the new temporary folder, yet the move succeeds and the
  // file appears there.
  EXPECT_EQ(bxrMoveDataFileCallback(from.c_str(), to.c_str()), 1);
  EXPECT_EQ(bxrFileDirIsExist(to.c_str()), 1);
  EXPECT_EQ(bxrMoveDataFileCallback(from.c_str(), to.c_str()), 0);  // gone
  // A wildcard pattern counts as existing when a file matches it. An empty path answers 0.
  EXPECT_EQ(bxrFileDirIsExist((dir.path() + "\\sub\\*.dat").c_str()), 1);
  EXPECT_EQ(bxrFileDirIsExist(""), 0);
  // Copying a source that does not exist answers 0.
  EXPECT_EQ(bxrFileCopy(nullptr, (dir.path() + "\\none.dat").c_str(), to.c_str(), 0), 0);
  char root[MAX_PATH];
  // The answer is the root's length, 3, in the form drive letter, colon, backslash.
  EXPECT_EQ(bxrGetWindowsRootPath(root, sizeof root), 3);
  EXPECT_EQ(root[1], ':');
  EXPECT_EQ(root[2], '\\');
}

TEST(ProgramStart, ResultsAndMessages) {
  krtest::MessageBoxCatcher catcher;
  EXPECT_EQ(KRRunKRApp(nullptr, "", "x.exe", 55, ""), 0);
  // No window of the class and no such program answers −1. The message box for the given text id
  // names the program, while id 0 shows nothing.
  EXPECT_EQ(KRRunKRApp(nullptr, "KrNoSuchClass", "missing.exe", KRRES_S_FOLDER_NOT_FOUND, ""), -1);
  ASSERT_EQ(catcher.boxes().size(), 1u);
  EXPECT_NE(catcher.boxes()[0].text.find("missing.exe"), std::string::npos);
  EXPECT_EQ(KRRunKRApp(nullptr, "KrNoSuchClass", "missing.exe", 0, ""), -1);  // silent
  // A window of the class counts as the program already running.
  krtest::ParentRecorder running;
  // The recorder's window class exists, so the call answers 1 without starting anything.
  EXPECT_EQ(KRRunKRApp(nullptr, "KrTestParentRecorder", "missing.exe", 55, ""), 1);
  // Names that leave the application folder or are no programs start nothing.
  EXPECT_EQ(KRRunKRApp(nullptr, "KrNoSuchClass", "..\\layer_test.exe", 0, ""), -1);
  EXPECT_EQ(KRRunKRApp(nullptr, "KrNoSuchClass", "C:\\windows\\system32\\cmd.exe", 0, ""), -1);
  // The two refused names were given id 0, so the box count is still 1.
  EXPECT_EQ(catcher.boxes().size(), 1u);
  // A program of the folder starts.
  EXPECT_EQ(KRRunKRApp(nullptr, "KrNoSuchClass", "layer_test.exe", 0,
                       "--gtest_filter=NoSuchTest \"--gtest_also_run_disabled_tests\""),
            0);
}

TEST(LinkUrl, CopiedToTheClipboard) {
  Sandbox box("krtest_link_url");
  krtest::ParentRecorder owner;
  krtest::MessageBoxCatcher catcher;
  // No LINKBASEURL yet: the call answers 0 and shows one message box.
  EXPECT_EQ(KRGetKRLinkURL(owner.hwnd()), 0);  // no base address
  ASSERT_EQ(catcher.boxes().size(), 1u);
  bxrWritePrivateInifileString("ONLINESET", "LINKBASEURL", "http://parts.example/link");

  // Without a selected catalog: the folder form.
  ASSERT_EQ(KRGetKRLinkURL(owner.hwnd()), 1);
  // With nothing selected, mifid is empty and CATID is 0.
  EXPECT_EQ(clipboard_text(owner.hwnd()), "http://parts.example/link?mifid=&CATID=0");

  // The maker's ID as key and the parts ID of the selection, encoded.
  bxrcurrentdbfree(bxrGetCurrentDB());
  // The draw view is set to 1, which shows up as VIEWID%3D1 in the link.
  bxrSysCurrentDrawView(0, 1);
  // Maker 7 with flag 0x40 followed by catalog 42. The maker's ID becomes mifid, and the parts ID
  // is percent-encoded, with '=' as %3D and '&' as %26.
  layertest::CatalogPath path({{7, "ACME", 0x40, ""}, {42, "Bolts", 0, ""}});
  ASSERT_EQ(KRGetKRLinkURL(owner.hwnd()), 1);
  EXPECT_EQ(clipboard_text(owner.hwnd()),
            "http://parts.example/link?mifid=7&PARTSID=DBS%3D0%26OLS%3D0%26CATID%3D42%26DTID%3D0"
            "%26VIEWID%3D1%26MAKERID%3D7%26");
  // An SMINKEY value takes the place of the maker ID as mifid.
  bxrWritePrivateInifileString("SET", "SMINKEY", "K1");
  ASSERT_EQ(KRGetKRLinkURL(owner.hwnd()), 1);
  EXPECT_EQ(clipboard_text(owner.hwnd()).rfind("http://parts.example/link?mifid=K1&PARTSID=", 0),
            0u);

  // A parts ID too long to encode gives no link at all: a value of 400 '&'
  // in the variable grid.
  bxr_currentdb_ini(1);
  const std::string part = krtest::data_path(KR_LAYER_TEST_DATA_DIR, "vargrid_ids.txt");
  ASSERT_EQ(bxr_getdatafromfile(part.c_str(), "BXRDATA", 5), 1);
  bxr_CreateNewDrawData(0x5A, 0, 0);
  ASSERT_EQ(bxr_SetCurrentQData(0, std::string(400, '&').c_str()), 1);
  layertest::DataListGrid grid;
  ASSERT_EQ(grid.Rebuild(), 1);
  EXPECT_EQ(KRGetKRLinkURL(owner.hwnd()), 0);
  EXPECT_EQ(catcher.boxes().size(), 2u);
  // A null owner or an empty text puts nothing on the clipboard and answers 0.
  EXPECT_EQ(bxrSetClipboardData(nullptr, "x"), 0);
  EXPECT_EQ(bxrSetClipboardData(owner.hwnd(), ""), 0);
}

TEST(PartsStatus, UserDatabaseGoesOffline) {
  Sandbox box("krtest_parts_status");
  krlayer::Session().online = 1;
  // The parts ID string holds tab-separated key=value fields. DBS=1 with the session online leaves
  // the session offline and the database status at 1.
  EXPECT_EQ(bxrSetStatusByPartsIDString("DBS=1\tOLS=1\tCATID=5\t"), 1);
  EXPECT_EQ(BxrCheckOnLineStatus(), 0);
  EXPECT_EQ(bxrGetDataBaseStatus(), 1);
}

// The parts-code record of the current part is kept under the model name
// that the core makes for the chosen row.
TEST(PartsCode, RecordOfASamplePartCarriesTheCoresModelName) {
  Sandbox box("krtest_parts_code");
  layertest::SamplePart part;
  // Loads row 2 of the sample hex bolts. The model name the core makes for it starts with "ISO
  // 4017 M".
  ASSERT_TRUE(part.Load(layertest::kSampleHexBolts, 2));
  const std::string model = layertest::SamplePart::ModelName();
  ASSERT_EQ(model.rfind("ISO 4017 M", 0), 0u) << model;
  // The catalog page of a local catalog item: the parts-info link database.
  bxrWritePrivateInifileString("SET", "PARTSINFOLINKDBM", "links.htm");
  std::vector<layertest::CatalogItem> items = {{42, "Bolts", 0, "http://x/"}};
  layertest::CatalogPath path(items);
  // With only a catalog and no maker in the path, nothing is written and the call answers 0.
  EXPECT_EQ(KRWriteCurPartsCodePartsID(), 0);  // no maker
  items.insert(items.begin(), {7, "ACME", 0x40, ""});
  // The maker is inserted at the front and the path is shown again, so the write now succeeds.
  path.Show(items);
  EXPECT_EQ(KRWriteCurPartsCodePartsID(), 1);
  char buf[1024];
  // The record is found by model name and maker name, and gives back maker ID 7.
  EXPECT_EQ(KRGetKRMakerIDFromPartsCode(model.c_str(), "ACME", buf, sizeof buf), 1);
  EXPECT_STREQ(buf, "7");
  ASSERT_GT(KRGetPartsIDFromPartsCode(model.c_str(), "ACME", buf, sizeof buf), 0);
  EXPECT_NE(std::string(buf).find("CATID=42"), std::string::npos) << buf;
  ASSERT_GT(KRGetKRMakerLinkFromPartsCode(model.c_str(), "ACME", buf, sizeof buf), 0);
  // The maker link is a file URL to the parts-info link database, with the catalog's ID as CurID.
  EXPECT_EQ(std::string(buf).rfind("file:///", 0), 0u) << buf;
  EXPECT_NE(std::string(buf).find("links.htm?CurID=42&"), std::string::npos) << buf;

  // Another row is another part with a record of its own.
  ASSERT_TRUE(part.Load(layertest::kSampleHexBolts, 3));
  const std::string other = layertest::SamplePart::ModelName();
  ASSERT_NE(other, model);
  // Row 3 has its own model name and has no record until the current part's record is written.
  EXPECT_EQ(KRGetKRMakerIDFromPartsCode(other.c_str(), "ACME", buf, sizeof buf), 0);
  EXPECT_EQ(KRWriteCurPartsCodePartsID(), 1);
  EXPECT_EQ(KRGetKRMakerIDFromPartsCode(other.c_str(), "ACME", buf, sizeof buf), 1);
}
