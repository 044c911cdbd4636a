// The fixture of the main command window's tests: its own settings, the
// browser in a host window as the standalone program creates it, and the
// helpers that find and place its panes.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "bxrbase/facade.h"
#include "bxrbase/settings.h"
#include "bxrbase/catalog_records.h"
#include "browser_services.h"
#include "catalog_path.h"
#include "core_api.h"
#include "kr_test_util.h"
#include "kr_win_harness.h"
#include "krres_ids.h"
#include "layer_settings.h"
#include "layer_utils.h"
#include "layer_window_utils.h"
#include "main_dialog.h"
#include "main_geometry.h"
#include "menus_internal.h"
#include "online_session.h"
#include "online_transport.h"
#include "proc_guard.h"
#include "krlayer_splitter/splitter_drag.h"
#include "krlayer_settings/settings_store.h"
#include "edition_rights.h"
#include "shared_parts.h"

namespace mainwintest {

// The app code passed to every creation call, both here and in the shell test.
inline constexpr int kStandaloneCode = 0x21080033;
inline constexpr int kClientW = 1000;
inline constexpr int kClientH = 700;

// The value starts as missing, so a key the reader finds nothing for returns the sentinel and not
// 0.
inline int read_int(const char* section, const char* key, int missing = -12345) {
  int value = missing;
  bxrReadSettingofBinary(section, key, &value, sizeof value);
  return value;
}

inline void write_int(const char* section, const char* key, int value) {
  bxrWriteSettingofBinary(section, key, &value, sizeof value);
}

// Rect of a window in its parent's client coordinates, as x, y, width, height; a null window gives
// all zeros.
inline krbrowser::Place place_in(HWND window, HWND parent) {
  RECT r = {};
  if (window) bxrGetWindowRectInParent(window, parent, &r);
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

// Wraps MainPanes to give EXPECT_EQ an equality that compares all six places, together with a
// printer for failure messages.
struct Panes {
  krbrowser::MainPanes p;
  bool operator==(const Panes& o) const {
    return p.catalog == o.p.catalog && p.data_list == o.p.data_list &&
           p.view_container == o.p.view_container && p.command_panel == o.p.command_panel &&
           p.bar_v == o.p.bar_v && p.bar_h == o.p.bar_h;
  }
};

inline std::ostream& operator<<(std::ostream& os, const krbrowser::Place& p) {
  return os << "(" << p.x << "," << p.y << "," << p.w << "," << p.h << ")";
}
inline std::ostream& operator<<(std::ostream& os, const Panes& panes) {
  const krbrowser::MainPanes& p = panes.p;
  return os << "catalog " << p.catalog << " list " << p.data_list << " view " << p.view_container
            << " panel " << p.command_panel << " 1061 " << p.bar_v << " 1059 " << p.bar_h;
}

// Where the panes of a main dialog are.
inline Panes panes_of(HWND main) {
  // Without a record for the window, every place stays zero.
  const bxrMainDialogRecord* rec = krbrowser::MainRecord(main);
  Panes out;
  if (!rec) return out;
  out.p.catalog = place_in(rec->catalog_dialog, main);
  out.p.data_list = place_in(rec->data_list, main);
  out.p.view_container = place_in(rec->view_container, main);
  out.p.command_panel = place_in(rec->command_panel, main);
  // The two splitter bars are found as dialog children by id, not through the record.
  out.p.bar_v = place_in(GetDlgItem(main, KRRES_C_MAIN_BAR_V), main);
  out.p.bar_h = place_in(GetDlgItem(main, KRRES_C_MAIN_BAR_H), main);
  return out;
}

// The top of the panes: below the command toolbar's rebar and 4 pixels of
// room, 0 without a toolbar.
inline int panes_top(HWND main) {
  HWND toolbar = bxrGetCmdToolBarWnd(main);
  HWND rebar = toolbar ? GetParent(toolbar) : nullptr;
  RECT r = {};
  if (!rebar) return 0;
  GetClientRect(rebar, &r);
  // For example, a rebar 30 pixels tall puts the panes at y = 34.
  return r.bottom - r.top + 4;
}

// Where the panes belong for a layout type, bars from the system metrics.
inline Panes expected(int type, int w, int h, int x, int y) {
  // Bar thickness comes from the current frame metrics, so the expectation follows the system's
  // settings.
  const int bx = krbrowser::SplitterBarSize(GetSystemMetrics(SM_CXFRAME));
  const int by = krbrowser::SplitterBarSize(GetSystemMetrics(SM_CYFRAME));
  // Reads the registered main dialog, so a dialog must already exist when this is called.
  const int top = panes_top(krbrowser::MainDialog().GetHandle());
  return {krbrowser::LayoutMainPanes(type, {0, top, w, h}, x, y, bx, by)};
}

// Each test has its own settings (main ini and registry keyword) and leaves
// no main dialog behind.
class MainWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // Points the settings at this test's temporary folder; TearDown undoes it.
    krlayer::SetTestPlatform(nullptr, nullptr, nullptr, dir_.path() + "\\", 0);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The keyword is the test's name, so each test's registry key is separate and can be deleted
    // whole in TearDown.
    const std::string keyword = std::string("krtest_main_") + info->name();
    bxrWritePrivateInifileString("SET", "KEYNAME", keyword.c_str());
    key_ = std::string(krlayer::kProductKey) + "\\" + keyword;
    KRSetNotWriteRectStatus(0);
    // A null argument only reads the process-wide value; TearDown passes these back to restore
    // them.
    app_code_ = BxrgAppCode(nullptr);
    edit_ = BxrgEditRight(nullptr);
    out_ = BxrgOutDataRight(nullptr);
    access_ = BxrgPartsAccessRight(nullptr);
    product_ = bxrGetProductType();
  }
  void TearDown() override {
    // Destroys any leftover main dialog and clears the global handles, so the next test's creation
    // starts from nothing.
    HWND main = krbrowser::MainDialog().GetHandle();
    if (main && IsWindow(main)) DestroyWindow(main);
    krbrowser::MainDialog().SetHandle(nullptr);
    krbrowser::HostWindow().SetHandle(nullptr);
    krbrowser::MenuHost().SetHandle(nullptr);
    krbrowser::Busy().SetValue(0);
    krbrowser::SetProcTestHook(nullptr);
    KRSetNotWriteRectStatus(0);
    // Queued messages from the destruction are handled before the settings underneath them are
    // deleted.
    krtest::PumpMessages();
    // Both hives are cleared, since the settings can be written under either.
    RegDeleteTreeA(HKEY_CURRENT_USER, key_.c_str());
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, key_.c_str());
    krlayer::SetTestPlatform(nullptr, nullptr, nullptr, {}, 0);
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
    // Pumping after creation lets posted setup messages finish before the test looks at the
    // dialog.
    HWND main = BxrCreateCmdEx(host.hwnd(), owner_.hwnd(), kStandaloneCode, 0, partsid, nullptr);
    krtest::PumpMessages();
    return main;
  }

  // Declared first, so the folder exists before SetUp uses it and is removed only after the other
  // members are gone.
  krtest::TempDir dir_;
  std::string key_;
  krtest::ParentRecorder owner_;
  int app_code_ = 0, edit_ = 0, out_ = 0, access_ = 0, product_ = 0;
};

inline void move_main(HWND host) { BxrMoveMainDialog(host); }



inline void click(HWND main, int x, int y, UINT msg) {
  // Only a button-down carries MK_LBUTTON; moves and button-ups send no key flags, so a drag's
  // move has no button flag.
  SendMessageA(main, msg, msg == WM_LBUTTONDOWN ? MK_LBUTTON : 0, MAKELPARAM(x, y));
}

inline void drag(HWND main, int from_x, int from_y, int to_x, int to_y) {
  click(main, from_x, from_y, WM_LBUTTONDOWN);
  click(main, to_x, to_y, WM_MOUSEMOVE);
  click(main, to_x, to_y, WM_LBUTTONUP);
}

inline void resize_client(HWND host, int w, int h) {
  RECT r = {0, 0, w, h};
  // Grows the wanted client size by the frame and the menu bar, so the host ends up with exactly w
  // by h client pixels.
  AdjustWindowRect(&r, static_cast<DWORD>(GetWindowLongA(host, GWL_STYLE)), GetMenu(host) != nullptr);
  SetWindowPos(host, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER);
}

inline HWND tree_of(HWND main) {
  const bxrMainDialogRecord* rec = krbrowser::MainRecord(main);
  // Null when the window has no record, which makes single_expand_style read 0 and report false.
  return rec ? GetDlgItem(rec->catalog_dialog, KRRES_C_CAT_TREE) : nullptr;
}

inline bool single_expand_style(HWND main) {
  return (GetWindowLongA(tree_of(main), GWL_STYLE) & 0x400) != 0;
}

inline std::string read_str(const char* section, const char* key) {
  // Zeroed, so a setting that is missing reads back as an empty string.
  char buf[1024] = {};
  bxrReadSettingofStr(section, key, buf, sizeof buf);
  return buf;
}

// Loads the sample hexagon bolt into the core's current data context.
inline void load_sample_part() {
  std::string catalog = krtest::data_path(KR_SAMPLE_CATALOG_DIR, "");
  catalog.pop_back();
  bxrSetDataBasePath(catalog.c_str());
  bxrSetDataBaseCatfileName("kestrel.tdm");
  CatInfo info;
  // Catalog 4 must be in the packed sample; the ASSERTs leave this helper early, and the caller
  // then goes on unless it checks for a fatal failure.
  ASSERT_NE(bxrGetCatInfoByCatID(4, &info), nullptr) << "the sample catalog is not packed";
  char path[1024] = {};
  ASSERT_GT(bxrGetDatFileName(1, &info, path, sizeof path), 0);
  // Loads the first data file of that catalog into "BXRDATA", and it must report 1.
  ASSERT_EQ(bxr_getdatafromfile(path, "BXRDATA", 4), 1);
}

}  // namespace mainwintest
