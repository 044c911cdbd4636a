// The catalog browser's main command window in a host window as the
// standalone program hosts it: panes, splitters, close, reset and re-attach,
// the modal shell and the guard of its procedures.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>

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
#include "proc_guard.h"
#include "settings_store.h"
#include "shared_parts.h"

namespace {

constexpr int kStandaloneCode = 0x21080033;
constexpr int kClientW = 1000;
constexpr int kClientH = 700;

krbrowser::Place place_in(HWND window, HWND parent) {
  RECT r = {};
  if (window) bxrGetWindowRectInParent(window, parent, &r);
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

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
  void SetUp() override {
    krlayer::SetTestPlatform(nullptr, nullptr, nullptr, dir_.path() + "\\", 0);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string keyword = std::string("krtest_main_") + info->name();
    bxrWritePrivateInifileString("SET", "KEYNAME", keyword.c_str());
    key_ = std::string(krlayer::kProductKey) + "\\" + keyword;
    krbrowser::standin::Reset();
    KRSetNotWriteRectStatus(0);
  }
  void TearDown() override {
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
  }

  // The browser in a host of 1000 x 700 client pixels, as the standalone
  // program creates it.
  HWND Create(krtest::HostWindow& host, const char* partsid = nullptr) {
    HWND main = BxrCreateCmdEx(host.hwnd(), owner_.hwnd(), kStandaloneCode, 0, partsid, nullptr);
    krtest::PumpMessages();
    return main;
  }

  krtest::TempDir dir_;
  std::string key_;
  krtest::ParentRecorder owner_;
};

void move_main(HWND host) { BxrMoveMainDialog(host); }

}  // namespace

TEST_F(MainWindow, PanesWhereTheLayoutPutsThem) {
  krtest::HostWindow host(kClientW, kClientH, move_main);
  HWND main = Create(host);
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(GetParent(main), host.hwnd());
  EXPECT_TRUE(IsWindowVisible(host.hwnd()));
  // Without saved splitters both start at a third of the client area.
  const Panes type0 = panes_of(main);
  EXPECT_EQ(type0.p.catalog, (krbrowser::Place{0, 0, 333, 700}));
  EXPECT_EQ(type0, expected(0, kClientW, kClientH, 333, 233));
  // The host got the menu and forwards it.
  EXPECT_NE(GetMenu(host.hwnd()), nullptr);
}
