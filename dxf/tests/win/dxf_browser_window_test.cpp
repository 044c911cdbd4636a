// The DXF browser window under Wine, started on a folder that holds a flange
// drawn by ezdxf and a text file: only the DXF is listed and choosing it
// fills the preview; the panes after the first layout, a size change and
// splitter drags, the drag limits; the sizes and start folder stored at
// closing and used by the next run; a second browser refused; the owner,
// the current command window and the current draw data given back. In the
// get-from-CAD mode the get-CAD-data window opens first: cancelled, the
// browser ends at once; answered 4, the selected elements are taken into
// its view and the browser stays.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bxrbase/facade.h"
#include "bxrbase/settings.h"
#include "bxrbase/strings.h"
#include "dxf_browser_window.h"
#include "dxf_module.h"
#include "bxrlayer/getcad.h"
#include "dxf_import_preview.h"
#include "dxf_preview.h"
#include "dxf_store_fixture.h"
#include "dxf_win_fixture.h"
#include "kr_test_util.h"
#include "kr_win_harness.h"
#include "krres_ids.h"
#include "bxrlayer/resources.h"
#include "bxrlayer/settings.h"
#include "bxrlayer/shared.h"
#include "bxrbase/program_records.h"
#include "bxrbase/context.h"

namespace {

using krtest::DialogDriver;
using krtest::WindowDriver;

constexpr char kClass[] = "bxrkrDxfViewWinClass";
constexpr int kList = 1002, kTree = 1003, kBarTree = 1000, kBarList = 1001;
constexpr uint64_t kCallerDraw = 0x5150;
// flange.dxf: two centre lines, six circles and a text the reader leaves out.
constexpr int kFlangeElements = 8;


struct Place {
  int x, y, w, h;
  bool operator==(const Place&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Place& p) {
  return os << p.x << "," << p.y << " " << p.w << "x" << p.h;
}
Place place_of(HWND child) {
  RECT r = {};
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}
SIZE client_size(HWND w) {
  RECT r = {};
  GetClientRect(w, &r);
  return {r.right, r.bottom};
}
HWND preview_panel(HWND browser) {
  for (HWND c = GetWindow(browser, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (GetDlgItem(c, KRRES_C_DXFPV_TAKE)) return c;
  return nullptr;
}

// The panes after a size change, with T the tree width and L the list height.
void expect_resized(HWND w, int t, int l, const char* what) {
  const SIZE c = client_size(w);
  EXPECT_EQ(place_of(GetDlgItem(w, kTree)), (Place{0, 0, t - 5, c.cy})) << what;
  EXPECT_EQ(place_of(GetDlgItem(w, kList)), (Place{t + 5, 0, c.cx - t - 5, l - 5})) << what;
  EXPECT_EQ(place_of(preview_panel(w)), (Place{t + 5, l + 5, c.cx - t - 5, c.cy - l - 5})) << what;
  EXPECT_EQ(place_of(GetDlgItem(w, kBarTree)), (Place{t - 4, 0, 8, c.cy})) << what;
  EXPECT_EQ(place_of(GetDlgItem(w, kBarList)), (Place{t + 4, l - 4, c.cx - t - 4, 8})) << what;
}
// The tree width and list height that the bars show after a size change.
int tree_width(HWND w) { return place_of(GetDlgItem(w, kBarTree)).x + 4; }
int list_height(HWND w) { return place_of(GetDlgItem(w, kBarList)).y + 4; }

// The panes after a drag ended with the tree T wide and the list L high.
void expect_dragged(HWND w, int t, int l, const char* what) {
  const SIZE c = client_size(w);
  const int cx = static_cast<int>(GetSystemMetrics(SM_CXFRAME) * 1.5 + 0.5);
  const int cy = static_cast<int>(GetSystemMetrics(SM_CYFRAME) * 1.5 + 0.5);
  EXPECT_EQ(place_of(GetDlgItem(w, kTree)), (Place{0, 0, t, c.cy})) << what;
  EXPECT_EQ(place_of(GetDlgItem(w, kList)), (Place{t + cx, 0, c.cx - cx - t, l})) << what;
  EXPECT_EQ(place_of(preview_panel(w)), (Place{t + cx, l + cy, c.cx - cx - t, c.cy - cy - l})) << what;
  EXPECT_EQ(place_of(GetDlgItem(w, kBarTree)), (Place{t, 0, cx, c.cy})) << what;
  EXPECT_EQ(place_of(GetDlgItem(w, kBarList)), (Place{t, l, c.cx - cx - t, cy})) << what;
}

// Presses the left button on a bar's middle, moves to (x, y) and lets go.
void drag_bar(HWND w, int bar, int x, int y) {
  const Place p = place_of(GetDlgItem(w, bar));
  SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x + p.w / 2, p.y + p.h / 2));
  SendMessageA(w, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y));
  SendMessageA(w, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

// Gives the window a client area of the width and height.
void size_client(HWND w, int width, int height) {
  ShowWindow(w, SW_RESTORE);
  RECT outer = {}, inner = {};
  GetWindowRect(w, &outer);
  GetClientRect(w, &inner);
  SetWindowPos(w, nullptr, 0, 0, width + (outer.right - outer.left) - inner.right,
               height + (outer.bottom - outer.top) - inner.bottom, SWP_NOMOVE | SWP_NOZORDER);
  krtest::PumpMessages();
}

std::string item_text(HWND list, int i) {
  char text[MAX_PATH] = {};
  LVITEMA item = {};
  item.iSubItem = 0;
  item.pszText = text;
  item.cchTextMax = sizeof text;
  SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
  return text;
}

// Chooses the first item of the file list as a click does.
void choose_first(HWND w) {
  LVITEMA item = {};
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  item.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageA(GetDlgItem(w, kList), LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&item));
  krtest::PumpMessages();
}

std::string res_text(int id) {
  char buf[1024] = {};
  KRResLoadString(id, buf, sizeof buf);
  return buf;
}
std::string title_of(HWND w) {
  char buf[1024] = {};
  GetWindowTextA(w, buf, sizeof buf);
  return buf;
}

// The panel of a run of the get-CAD-data box.
HWND getcad_panel(HWND box) {
  for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (GetDlgItem(c, KRRES_C_GETCAD_VIEW_0)) return c;
  return nullptr;
}
// Answers each run of the get-CAD-data box from inside its modal loop, once
// it has set itself up: the action gets the box and its panel.
class GetCadDriver {
 public:
  explicit GetCadDriver(std::function<void(HWND, HWND)> act)
      : act_(std::move(act)), later_([this] { Run(); }), boxes_([this](HWND box) {
          box_ = box;
          later_.Post();
        }) {}
  int seen() const { return boxes_.seen(); }

 private:
  void Run() {
    HWND panel = getcad_panel(box_);
    ASSERT_NE(panel, nullptr);
    act_(box_, panel);
  }
  std::function<void(HWND, HWND)> act_;
  krtest::Later later_;
  HWND box_ = nullptr;
  DialogDriver boxes_;
};
// The draw view of the get-CAD-data panel's ticked view button.
HWND getcad_view(HWND panel) {
  for (int n = 0; n < 8; ++n)
    if (IsDlgButtonChecked(panel, KRRES_C_GETCAD_VIEW_0 + n) == BST_CHECKED)
      return static_cast<HWND>(GetPropA(GetDlgItem(panel, KRRES_C_GETCAD_VIEW_0 + n), "DrawViewhWnd"));
  return nullptr;
}

class DxfBrowser : public dxftest::PresetStore {
 protected:
  void SetUp() override {
    PresetStore::SetUp();
    bxrbase_setmbcp(932);
    bxrcurrentdbfree(bxrGetCurrentDB());
    bxr_currentdb_ini(1);
    bxr_NewDrawView(kCallerDraw);
    const char* build = std::getenv("KR_BUILD_DIR");
    const std::string flange = std::string("Z:") + (build ? build : "..") + "\\dxf-in\\flange.dxf";
    ASSERT_TRUE(krtest::write_file(dir_.file("flange.dxf"), krtest::read_file(flange)))
        << "flange.dxf from ezdxf: " << flange;
    ASSERT_TRUE(krtest::write_file(dir_.file("a.txt"), std::string("not a drawing\r\n")));
    ASSERT_TRUE(bxrWriteSettingofStr("DXFSET", "VIEWPATH", dir_.path().c_str()));
    ShowWindow(owner_.hwnd(), SW_SHOW);
  }
  void TearDown() override {
    bxrDestroyGetCadDataWindow();
    bxrcurrentdbfree(bxrGetCurrentDB());
    PresetStore::TearDown();
  }

  // What the caller had before the browser ran is there again.
  void ExpectGivenBack(void* command_window) {
    EXPECT_TRUE(IsWindowVisible(owner_.hwnd())) << "owner shown again";
    EXPECT_EQ(BxrSetCurhWnd(command_window), command_window) << "current command window";
    EXPECT_EQ(bxrgGetCurrentDrawDataID(), kCallerDraw) << "current draw data";
    EXPECT_EQ(FindWindowA(kClass, nullptr), nullptr);
  }

  krtest::TempDir dir_;
  krtest::HostWindow owner_{400, 300};
  krtest::MessageBoxCatcher boxes_;
};

TEST_F(DxfBrowser, ViewerListsTheDxfPreviewsItAndKeepsItsPanesAndSettings) {
  void* command_window = reinterpret_cast<void*>(owner_.hwnd());
  BxrSetCurhWnd(command_window);
  uint64_t preview = 0;
  int t = 0, l = 0;
  WindowDriver driver(
      kClass,
      {[&](HWND w) {
         EXPECT_FALSE(IsWindowVisible(owner_.hwnd())) << "owner hidden while the browser runs";
         EXPECT_EQ(BxrSetCurhWnd(w), w) << "the browser is the current command window";
         EXPECT_EQ(title_of(w), res_text(KRRES_S_DXF_BROWSER_VIEW_TITLE));
         EXPECT_EQ(bxrCreateFolderTreeWindow(nullptr, 1), 0) << "a second browser";
         // Only the DXF of the folder is listed.
         HWND list = GetDlgItem(w, kList);
         ASSERT_EQ(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 1);
         EXPECT_EQ(item_text(list, 0).rfind("flange", 0), 0u) << item_text(list, 0);
         // First run: a third and a quarter of the client area.
         const SIZE c = client_size(w);
         EXPECT_NEAR(tree_width(w), c.cx / 3, 1) << c.cx;
         EXPECT_NEAR(list_height(w), c.cy / 4, 1) << c.cy;
         expect_resized(w, tree_width(w), list_height(w), "first run");
       },
       [&](HWND w) {
         choose_first(w);
         preview = krdxf::DrawDataId(krdxf::DxfImportPreviewView());
         EXPECT_EQ(bxrgGetCurrentDrawDataID(), preview);
         EXPECT_EQ(bxr_geteledata_count(), kFlangeElements);
         EXPECT_EQ(krdxf::PreviewedFolder(), dir_.path() + "\\");
         EXPECT_STREQ(krdxf::PreviewedName(), "flange");
         krtest::PixelProbe probe(krdxf::DxfImportPreviewView());
         const RECT all = {0, 0, probe.width(), probe.height() - 30};
         EXPECT_GT(probe.CountOtherThan(all, RGB(0, 0, 0)), 100) << "the preview shows nothing";
       },
       [&](HWND w) {
         // 1000 -> 500 wide halves the tree; the list follows the height.
         size_client(w, 1000, 600);
         ASSERT_EQ(client_size(w).cx, 1000);
         const int wide = tree_width(w), high = list_height(w);
         expect_resized(w, wide, high, "1000 x 600");
         size_client(w, 500, 600);
         EXPECT_EQ(tree_width(w), wide * 500 / 1000);
         EXPECT_EQ(list_height(w), high);
         expect_resized(w, wide / 2, high, "500 x 600");
         size_client(w, 500, 300);
         EXPECT_EQ(list_height(w), high * 300 / 600);
         size_client(w, 900, 600);
         // The screenshot of the restored window, which lies on the screen
         // as a whole.
         EXPECT_FALSE(krtest::PixelProbe(w).SaveArtifact("dxf_browser").empty());
       },
       [&](HWND w) {
         // Drags inside the limits, then past them: 30 from the left and
         // the top, 60 from the right and 115 from the bottom.
         struct Drag {
           int bar, x, y;
           int tree, list;  // afterwards
         } drags[] = {{kBarTree, 5, 100, 30, -1},     {kBarTree, 2000, 100, 840, -1},
                      {kBarTree, 200, 100, 198, -1},  {kBarList, 500, 3, -1, 30},
                      {kBarList, 500, 560, -1, 485},  {kBarList, 500, 250, -1, 248}};
         // The bar not dragged keeps its edge, which a size change put 4
         // before the pane's end.
         int tree = place_of(GetDlgItem(w, kBarTree)).x, list = place_of(GetDlgItem(w, kBarList)).y;
         for (const Drag& d : drags) {
           drag_bar(w, d.bar, d.x, d.y);
           if (d.tree >= 0) tree = d.tree;
           if (d.list >= 0) list = d.list;
           const std::string what = std::to_string(d.bar) + " to " + std::to_string(d.x) + "," +
                                    std::to_string(d.y);
           expect_dragged(w, tree, list, what.c_str());
         }
         t = tree;
         l = list;
         SendMessageA(w, WM_CLOSE, 0, 0);
       }});
  EXPECT_EQ(bxrCreateFolderTreeWindow(owner_.hwnd(), 1), 1);
  EXPECT_EQ(driver.done(), 4u);
  ExpectGivenBack(command_window);
  EXPECT_EQ(bxrGetCurrentDrawDataByID(bxrGetCurrentDB(), preview), nullptr) << "preview's draw data";
  EXPECT_EQ(Word("DXFSET", "TREEVIEW_WIDTH"), t);
  EXPECT_EQ(Word("DXFSET", "FILEVIEW_HEIGHT"), l);
  EXPECT_EQ(Text("DXFSET", "VIEWPATH"), dir_.path() + "\\");

  // The next run starts with them: the window opens maximised at once, so
  // the stored sizes stand as they are in its first layout.
  WindowDriver again(kClass, {[&](HWND w) {
                       EXPECT_EQ(tree_width(w), t);
                       EXPECT_EQ(list_height(w), l);
                       SendMessageA(w, WM_CLOSE, 0, 0);
                     }});
  EXPECT_EQ(bxrCreateFolderTreeWindow(owner_.hwnd(), 1), 1);
  EXPECT_EQ(again.done(), 1u);
  // Nothing previewed: the start folder stays as stored.
  EXPECT_EQ(Text("DXFSET", "VIEWPATH"), dir_.path() + "\\");
  for (const auto& box : boxes_.boxes()) ADD_FAILURE() << "message: " << box.text;
}

TEST_F(DxfBrowser, GetModeCancelledFirstEndsAtOnce) {
  void* command_window = reinterpret_cast<void*>(owner_.hwnd());
  BxrSetCurhWnd(command_window);
  bool browser_open = false;
  GetCadDriver getcad([&](HWND, HWND panel) {
    browser_open = FindWindowA(kClass, nullptr) != nullptr;
    DialogDriver::Click(panel, IDCANCEL);
  });
  EXPECT_EQ(bxrGetEleFromCadDB(owner_.hwnd()), 1);
  EXPECT_EQ(getcad.seen(), 1);
  EXPECT_TRUE(browser_open) << "the get-CAD-data window runs over the browser";
  ExpectGivenBack(command_window);
  EXPECT_EQ(Text("DXFSET", "VIEWPATH"), dir_.path()) << "nothing previewed";
}

TEST_F(DxfBrowser, GetModeTakesTheSelectionIntoTheGetCadView) {
  void* command_window = reinterpret_cast<void*>(owner_.hwnd());
  BxrSetCurhWnd(command_window);
  uint64_t preview = 0;
  double lines[2][4] = {};  // the selected lines less the preview's origin
  std::vector<std::string> seen;
  GetCadDriver getcad([&](HWND, HWND panel) {
    HWND view = getcad_view(panel);
    ASSERT_NE(view, nullptr);
    const uint64_t current = bxrgGetCurrentDrawDataID();
    bxrgSetCurrentDrawDataByID(krdxf::DrawDataId(view));
    std::string what = DialogDriver::Text(panel, KRRES_C_GETCAD_NAME) + ":";
    for (int i = 0; i < bxr_geteledata_count(); ++i) {
      what += " " + std::to_string(bxr_geteledata_type(i));
      double v[4] = {};
      if (bxr_geteledata_type(i) == BXR_ELE_LINE && i < 2) {
        bxr_getline(i, &v[0], &v[1], &v[2], &v[3]);
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(v[k], lines[i][k], 1e-9) << i << " " << k;
      }
    }
    bxrgSetCurrentDrawDataByID(current);
    seen.push_back(what);
    // More elements twice, then cancelled.
    DialogDriver::Click(panel, seen.size() < 3 ? KRRES_C_GETCAD_FETCH : IDCANCEL);
  });
  auto take = [](HWND w) {
    PostMessageA(preview_panel(w), WM_COMMAND, MAKEWPARAM(KRRES_C_DXFPV_TAKE, BN_CLICKED), 0);
  };
  WindowDriver browser(
      kClass,
      {[&](HWND w) {
         EXPECT_EQ(title_of(w), res_text(KRRES_S_DXF_BROWSER_GET_TITLE));
         EXPECT_TRUE(IsWindowVisible(GetDlgItem(preview_panel(w), KRRES_C_DXFPV_TAKE)));
         choose_first(w);
         preview = krdxf::DrawDataId(krdxf::DxfImportPreviewView());
         ASSERT_EQ(bxr_geteledata_count(), kFlangeElements);
         // Both centre lines and a circle selected, the origin moved.
         bxr_SetEledata_Org(10, 5);
         for (int i : {0, 1, 3}) bxr_seteledata_status(i, 1);
         for (int i = 0; i < 2; ++i) {
           ASSERT_EQ(bxr_geteledata_type(i), BXR_ELE_LINE);
           bxr_getline(i, &lines[i][0], &lines[i][1], &lines[i][2], &lines[i][3]);
           lines[i][0] -= 10;
           lines[i][1] -= 5;
           lines[i][2] -= 10;
           lines[i][3] -= 5;
         }
         take(w);
       },
       [&](HWND w) {
         // Answered 4: the browser stays and the selection is cleared.
         bxrgSetCurrentDrawDataByID(preview);
         ASSERT_EQ(bxr_geteledata_count(), kFlangeElements);
         for (int i = 0; i < kFlangeElements; ++i) EXPECT_EQ(bxr_geteledata_status(i), 0) << i;
         take(w);  // nothing selected: the window is still run, and cancelled
       }});
  EXPECT_EQ(bxrCreateFolderTreeWindow(owner_.hwnd(), 0), 1);
  EXPECT_EQ(browser.done(), 2u);
  const std::string taken =
      "flange: " + std::to_string(BXR_ELE_LINE) + " " + std::to_string(BXR_ELE_LINE) + " " +
      std::to_string(BXR_ELE_CIRCLE);
  // The first window comes before anything was previewed; the third, with
  // nothing selected, leaves the view as it was.
  EXPECT_EQ(seen, (std::vector<std::string>{":", taken, taken}));
  ExpectGivenBack(command_window);
  EXPECT_EQ(Text("DXFSET", "VIEWPATH"), dir_.path() + "\\");
  for (const auto& box : boxes_.boxes()) ADD_FAILURE() << "message: " << box.text;
}

}  // namespace
