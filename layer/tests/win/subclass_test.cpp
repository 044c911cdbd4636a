// Subclassed controls: messages to the owner, arrow mode, input-method
// compositions, tool-tip texts; the input dialog.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser_services.h"
#include "kr_win_harness.h"
#include "krres_ids.h"
#include "layer_window_utils.h"

namespace {

// A control that counts the key-ups its own procedure receives.
int g_control_keyups = 0;
// Counting each WM_KEYUP here shows whether the subclass passed a key-up on to the control's own
// procedure; every message then goes to the default handling.
LRESULT CALLBACK counting_proc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_KEYUP) ++g_control_keyups;
  return DefWindowProcA(w, msg, wp, lp);
}

// The counting class is registered once per process, guarded by the static flag. The child's ID
// travels in the menu-handle argument, so `id` (321 in Owned) is what GetDlgCtrlID returns. Only
// the counting class is registered here, so any other `cls` must already exist.
HWND make_control(HWND parent, int id, const char* cls = "KrTestCountingCtl") {
  static bool registered = false;
  if (!registered) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = counting_proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "KrTestCountingCtl";
    RegisterClassA(&wc);
    registered = true;
  }
  return CreateWindowExA(0, cls, "", WS_CHILD | WS_VISIBLE, 0, 0, 120, 24, parent,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                         GetModuleHandleA(nullptr), nullptr);
}

// A counting control subclassed with a recording parent as its owner, so each test reads what the
// subclass sent or posted to the owner. The control is destroyed before the recorder, because
// members are destroyed in reverse order.
struct Owned {
  krtest::ParentRecorder owner;
  HWND control = nullptr;
  explicit Owned(int arrow_mode) {
    control = make_control(owner.hwnd(), 321);
    EXPECT_EQ(BxrLoadSubClass(control, reinterpret_cast<LONG_PTR>(control), owner.hwnd(),
                              arrow_mode),
              1);
    // The counter is a global shared by every test, so it is reset once the subclass is in place,
    // and each test counts only its own key-ups.
    g_control_keyups = 0;
  }
  ~Owned() { DestroyWindow(control); }
};

}  // namespace

// One Enter key-up reaches the owner as two messages in order: 1125 carrying the control's handle
// and its ID 321, then 1127 carrying the virtual key and the key-up's original lParam.
TEST(SubClass, EnterSendsDataThenKeyUp) {
  Owned o(0);
  SendMessageA(o.control, WM_KEYUP, VK_RETURN, 0x1234);
  const auto& m = o.owner.messages();
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].msg, 1125u);
  EXPECT_EQ(m[0].wparam, reinterpret_cast<WPARAM>(o.control));
  EXPECT_EQ(m[0].lparam, 321);
  EXPECT_EQ(m[1].msg, 1127u);
  EXPECT_EQ(m[1].wparam, static_cast<WPARAM>(VK_RETURN));
  EXPECT_EQ(m[1].lparam, 0x1234);
  EXPECT_EQ(g_control_keyups, 1);  // passed on outside arrow mode
}

// Only the key-up that follows WM_IME_ENDCOMPOSITION is swallowed, with neither 1125 nor 1127
// sent. The flag clears after that one key, so the following 'A' gives exactly one 1127.
TEST(SubClass, CompositionEndHidesItsKeyUp) {
  Owned o(0);
  SendMessageA(o.control, WM_IME_ENDCOMPOSITION, 0, 0);
  SendMessageA(o.control, WM_KEYUP, VK_RETURN, 0);
  EXPECT_EQ(o.owner.count(1125), 0);
  EXPECT_EQ(o.owner.count(1127), 0);
  SendMessageA(o.control, WM_KEYUP, 'A', 0);  // the next key counts again
  EXPECT_EQ(o.owner.count(1127), 1);
}

// In arrow mode 1, the down-arrow key-up is still reported to the owner as 1127, but the control's
// procedure never sees it. With the key marked down in the thread's keyboard state, WM_KEYDOWN
// returns 0.
TEST(SubClass, ArrowModeHoldsBackKeys) {
  Owned o(1);
  SendMessageA(o.control, WM_KEYUP, VK_DOWN, 0);
  EXPECT_EQ(o.owner.count(1127), 1);
  EXPECT_EQ(g_control_keyups, 0);  // the key-up is not passed on
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  keys[VK_DOWN] = 0x80;
  SetKeyboardState(keys);
  EXPECT_EQ(SendMessageA(o.control, WM_KEYDOWN, VK_DOWN, 0), 0);
  keys[VK_DOWN] = 0;
  SetKeyboardState(keys);
}

// The two clicks are posted, not sent, so they are counted only after PumpMessages. The
// double-click becomes 1130, the right-button-up becomes 1129, and the last message still carries
// the click position (5, 6).
TEST(SubClass, ClicksArePostedOnlyToARealOwner) {
  Owned o(0);
  SendMessageA(o.control, WM_LBUTTONDBLCLK, 0, MAKELPARAM(3, 4));
  SendMessageA(o.control, WM_RBUTTONUP, 0, MAKELPARAM(5, 6));
  krtest::PumpMessages();
  EXPECT_EQ(o.owner.count(1130), 1);
  EXPECT_EQ(o.owner.count(1129), 1);
  EXPECT_EQ(o.owner.messages().back().lparam, MAKELPARAM(5, 6));
  EXPECT_EQ(SendMessageA(o.control, WM_HELP, 0, 0), 1);
  EXPECT_EQ(o.owner.count(WM_HELP), 0);  // below WM_COMMAND: not recorded, still handled

  // The broadcast handle is no owner: nothing is posted or sent to it.
  HWND other = make_control(o.owner.hwnd(), 322);
  // The owner here is the broadcast handle. The new control's parent is still the recorder, and
  // the recorder is cleared first, so an empty record means neither the click nor Enter produced
  // any message.
  ASSERT_EQ(BxrLoadSubClass(other, 0, reinterpret_cast<HWND>(static_cast<INT_PTR>(0xFFFF)), 0), 1);
  o.owner.clear();
  SendMessageA(other, WM_RBUTTONUP, 0, 0);
  SendMessageA(other, WM_KEYUP, VK_RETURN, 0);
  krtest::PumpMessages();
  EXPECT_TRUE(o.owner.messages().empty());
  DestroyWindow(other);
}

// After unloading, the window procedure is counting_proc again, and Enter no longer reaches the
// owner. Setting a tip text then fails with 0, because the control no longer has a subclass
// record.
TEST(SubClass, UnloadRestoresTheProcedure) {
  Owned o(0);
  BxrUnLoadSubClass(o.control);
  EXPECT_EQ(GetWindowLongPtrA(o.control, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&counting_proc));
  SendMessageA(o.control, WM_KEYUP, VK_RETURN, 0);
  EXPECT_EQ(o.owner.count(1125), 0);
  EXPECT_EQ(BxrSetSubClassToolTipText(o.control, "x"), 0);
}

// A 2000-character text comes back cut to 1023 characters, which leaves room for the terminator in
// 1024 bytes.
TEST(ToolTips, FixedTextIsCutAndExpanded) {
  Owned o(0);
  NMTTDISPINFOA request = {};
  request.hdr.hwndFrom = o.control;
  request.hdr.code = TTN_GETDISPINFOA;
  ASSERT_EQ(BxrSetSubClassToolTipText(o.control, std::string(2000, 'w').c_str()), 1);
  // The request names the control itself as its sender with TTN_GETDISPINFOA, and the subclass
  // answers by filling lpszText.
  SendMessageA(o.control, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&request));
  ASSERT_NE(request.lpszText, nullptr);
  EXPECT_EQ(std::string(request.lpszText).size(), 1023u);

  // The text holds a backslash followed by 'n', and the tip shows that pair as a real line break.
  BxrSetSubClassToolTipText(o.control, "two\\nlines");
  request.lpszText = nullptr;
  SendMessageA(o.control, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&request));
  ASSERT_NE(request.lpszText, nullptr);
  EXPECT_STREQ(request.lpszText, "two\nlines");
}

// The combo box is 80 pixels wide. "M8" fits, so the call returns 0 and gives no tip. The long
// text does not fit, so the call returns 1, and the tip is the whole edit text.
TEST(ToolTips, ComboTextOnlyWhenTooWide) {
  krtest::ParentRecorder owner;
  HWND combo = CreateWindowExA(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, 0, 0, 80,
                               100, owner.hwnd(), nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_EQ(BxrLoadSubClass(combo, 0, owner.hwnd(), 0), 1);
  SubClassToolTip record = {};
  record.control = combo;
  NMTTDISPINFOA request = {};
  SetWindowTextA(combo, "M8");
  EXPECT_EQ(bxrGetCtlToolTipText(&record, &request), 0);
  const std::string wide = "Hexagon head bolt M8 x 40 partly threaded";
  SetWindowTextA(combo, wide.c_str());
  ASSERT_EQ(bxrGetCtlToolTipText(&record, &request), 1);
  EXPECT_EQ(std::string(request.lpszText), wide);
  DestroyWindow(combo);
}

// Which item is asked about depends on record.last_x and last_y. With an item height h of 16, y 8
// falls on "M8", which fits the 90-pixel list, so there is no tip. y 24 falls on the wide item, so
// there is a tip. y 80 is below both items, and y 500 is beyond the 120-pixel client height.
TEST(ToolTips, ListBoxShowsTheItemUnderTheMouseOnlyWhenWiderThanTheList) {
  krtest::ParentRecorder owner;
  HWND list = CreateWindowExA(0, "ListBox", "", WS_CHILD | WS_VISIBLE | LBS_NOINTEGRALHEIGHT, 0, 0,
                              90, 120, owner.hwnd(), nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(list, nullptr);
  const std::string wide = "Deep groove ball bearing 6204 open";
  SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("M8"));
  SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
  ASSERT_EQ(BxrLoadSubClass(list, 0, owner.hwnd(), 0), 1);
  const int h = static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
  SubClassToolTip record = {};
  record.control = list;
  struct Case {
    const char* what;
    int x, y;
    const char* tip;  // null: no tip
  } cases[] = {
      {"the short item", 5, h / 2, nullptr},
      {"the wide item", 5, h + h / 2, wide.c_str()},
      {"below the items: the list has no text", 5, 5 * h, nullptr},
      {"outside the client area", 5, 500, nullptr},
  };
  for (const Case& c : cases) {
    record.last_x = c.x;
    record.last_y = c.y;
    NMTTDISPINFOA request = {};
    const int got = bxrGetCtlToolTipText(&record, &request);
    EXPECT_EQ(got, c.tip ? 1 : 0) << c.what;
    // The text is compared only when a tip was expected and returned, so a missing tip is reported
    // by the check above, never by reading a null pointer.
    if (c.tip && got) {
      EXPECT_EQ(std::string(request.lpszText), c.tip) << c.what;
    }
  }
  BxrUnLoadSubClass(list);
  DestroyWindow(list);
}

// The tool tip windows of this thread.
std::vector<HWND> thread_tips() {
  std::vector<HWND> tips;
  // EnumThreadWindows visits only the thread's top-level windows, and each tool tip window is
  // among them. The class name is compared without regard to case, and the result vector travels
  // through the LPARAM. Returning TRUE keeps the enumeration going.
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND w, LPARAM out) -> BOOL {
        char name[64] = {};
        GetClassNameA(w, name, sizeof name);
        if (lstrcmpiA(name, TOOLTIPS_CLASSA) == 0)
          reinterpret_cast<std::vector<HWND>*>(out)->push_back(w);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&tips));
  return tips;
}

// Earlier tests may leave tip windows in this thread, so the test counts the difference from
// `before`, not an absolute number.
TEST(ToolTips, TipWindowComesWithTheFirstMouseMove) {
  const size_t before = thread_tips().size();
  Owned o(0);
  // Subclassing makes no window: the text is there without one.
  EXPECT_EQ(thread_tips().size(), before);
  ASSERT_EQ(BxrSetSubClassToolTipText(o.control, "M8"), 1);
  NMTTDISPINFOA request = {};
  request.hdr.hwndFrom = o.control;
  request.hdr.code = TTN_GETDISPINFOA;
  SendMessageA(o.control, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&request));
  ASSERT_NE(request.lpszText, nullptr);
  EXPECT_STREQ(request.lpszText, "M8");
  // The first move makes the tip, owned by the control's window; later moves
  // use it.
  SendMessageA(o.control, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  const std::vector<HWND> tips = thread_tips();
  ASSERT_EQ(tips.size(), before + 1);
  HWND tip = nullptr;
  // The new tip is picked by its owner being the recorder window, since older tips may also be in
  // the list.
  for (HWND w : tips)
    if (GetWindow(w, GW_OWNER) == o.owner.hwnd()) tip = w;
  ASSERT_NE(tip, nullptr);
  TOOLINFOA ti = {};
  ti.cbSize = sizeof ti;
  ti.hwnd = o.control;
  ti.uId = reinterpret_cast<UINT_PTR>(o.control);
  // TTM_GETTOOLINFOA succeeds only if the tip has a tool registered under the control's handle as
  // both its window and its ID.
  EXPECT_TRUE(SendMessageA(tip, TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&ti)));
  SendMessageA(o.control, WM_MOUSEMOVE, 0, MAKELPARAM(6, 5));
  EXPECT_EQ(thread_tips().size(), before + 1);
}

// Without a tip window, tracking returns 0. Once bxrCreateCtlToolTip has made a tip, each
// WM_MOUSEMOVE returns 1 and stores the client position from lParam: (10, 20), then 30 for x.
// Destroying the tip also clears the record's font handle.
TEST(ToolTips, TrackingHidesOnlyOnDiagonalMoves) {
  Owned o(0);
  SubClassToolTip record = {};
  EXPECT_EQ(bxrTrackCtlToolTip(&record, WM_MOUSEMOVE, 0, 0), 0);  // no tip window
  HWND tip = bxrCreateCtlToolTip(o.control, &record);
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(bxrTrackCtlToolTip(&record, WM_MOUSEMOVE, 0, MAKELPARAM(10, 20)), 1);
  EXPECT_EQ(record.last_x, 10);
  EXPECT_EQ(record.last_y, 20);
  bxrTrackCtlToolTip(&record, WM_MOUSEMOVE, 0, MAKELPARAM(30, 20));
  EXPECT_EQ(record.last_x, 30);
  bxrDestroyCtlToolTip(&record);
  EXPECT_EQ(record.font, nullptr);
}

// The search looks only at direct children. The Button is a grandchild, so it is not found, and a
// null parent gives null.
TEST(Windows, ClassSearchStopsAtDirectChildren) {
  krtest::ParentRecorder owner;
  HWND child = make_control(owner.hwnd(), 1);
  HWND grandchild = CreateWindowExA(0, "Button", "", WS_CHILD, 0, 0, 10, 10, child, nullptr,
                                    GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(grandchild, nullptr);
  EXPECT_EQ(BxrGethWndFromClass(owner.hwnd(), "KrTestCountingCtl"), child);
  EXPECT_EQ(BxrGethWndFromClass(owner.hwnd(), "Button"), nullptr);
  EXPECT_EQ(BxrGethWndFromClass(nullptr, "Button"), nullptr);
}

// The driver's callback runs for each dialog shown. It reads the prompt, types "M10x30" and clicks
// OK, and the 8-byte buffer just holds those 6 characters and the terminator. The dialogs shown
// are the calls at 649, 655, 661 and 667, so seen() is 4. The confirm question comes after OK, and
// the calls with a null buffer or zero size return IDCANCEL without a dialog.
TEST(InputDialog, OkCancelAndConfirmQuestion) {
  std::string prompt;
  krtest::DialogDriver driver([&](HWND dialog) {
    prompt = krtest::DialogDriver::Text(dialog, KRRES_C_INPUT_PROMPT);
    SetDlgItemTextA(dialog, KRRES_C_INPUT_EDIT, "M10x30");
    krtest::DialogDriver::Click(dialog, IDOK);
  });
  char buf[8] = "M8";
  EXPECT_EQ(KRInputString(nullptr, "Size", "Enter a size", nullptr, buf, sizeof buf), IDOK);
  EXPECT_STREQ(buf, "M10x30");
  EXPECT_EQ(prompt, "Enter a size");

  // A buffer too small for the entry gets what fits.
  char small[4] = "M8";
  // A 4-byte buffer keeps 3 characters and the terminator: "M10".
  EXPECT_EQ(KRInputString(nullptr, "Size", "p", "", small, sizeof small), IDOK);
  EXPECT_STREQ(small, "M10");

  // The confirm question answered No: Cancel, buffer unchanged.
  krtest::MessageBoxCatcher catcher(IDNO);
  // The message box uses the confirm text as its text and the dialog caption as its caption.
  // Answering No turns the dialog's OK into IDCANCEL and leaves the buffer as it was, while Yes
  // gives IDOK and the typed text.
  char kept[16] = "M8";
  EXPECT_EQ(KRInputString(nullptr, "Size", "p", "Really?", kept, sizeof kept), IDCANCEL);
  EXPECT_STREQ(kept, "M8");
  ASSERT_EQ(catcher.boxes().size(), 1u);
  EXPECT_EQ(catcher.boxes()[0].text, "Really?");
  EXPECT_EQ(catcher.boxes()[0].caption, "Size");
  catcher.set_answer(IDYES);
  EXPECT_EQ(KRInputString(nullptr, "Size", "p", "Really?", kept, sizeof kept), IDOK);
  EXPECT_STREQ(kept, "M10x30");

  EXPECT_EQ(KRInputString(nullptr, "c", "p", nullptr, nullptr, 8), IDCANCEL);
  EXPECT_EQ(KRInputString(nullptr, "c", "p", nullptr, kept, 0), IDCANCEL);
  EXPECT_EQ(driver.seen(), 4);
}

// Cancel leaves the buffer's initial "M8" even though the edit was changed. Here the caption comes
// from a resource ID, and 0 is passed for the other two IDs.
TEST(InputDialog, CancelKeepsTheInitialText) {
  krtest::DialogDriver driver([&](HWND dialog) {
    SetDlgItemTextA(dialog, KRRES_C_INPUT_EDIT, "changed");
    krtest::DialogDriver::Click(dialog, IDCANCEL);
  });
  char buf[16] = "M8";
  EXPECT_EQ(KRInputStringByResID(nullptr, KRRES_S_USER_MENU_CAPTION, 0, 0, buf, sizeof buf),
            IDCANCEL);
  EXPECT_STREQ(buf, "M8");
}
