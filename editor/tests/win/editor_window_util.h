// Helpers of the editor's window tests: a parts data family loaded into the
// current data context from a data file of the test's own, the data edit
// window run under a window driver, and grid clicks and reads.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bxredit/bxredit.h"
#include "catalog_path.h"
#include "bxrcode/bxrcode.h"
#include "bxrbase/facade.h"
#include "bxrbase/data_records.h"
#include "bxrgrid/bxrgrid.h"
#include "bxrbase/strings.h"
#include "changed_flags.h"
#include "editor_win.h"
#include "editor_test_util.h"
#include "kr_test_util.h"
#include "kr_win_harness.h"
#include "bxrlayer/resources.h"

namespace kredit {
void DataEditFaultForTest(bool setup);
HWND DataEditGridForTest();
}  // namespace kredit

namespace edtest {

constexpr int kSampleID = 4;

// The browser's selection as the editor reads it: a catalog path shown in a
// hidden catalog dialog, one for the whole test program.
inline layertest::CatalogPath& selection() {
  static layertest::CatalogPath path;
  return path;
}

// Loads a family's data file as the current data context, and makes the
// browser's selection the family's catalog item with that data file.
inline void load_family(const std::string& file) {
  bxrbase_setmbcp(932);
  bxr_currentdb_free();
  bxr_currentdb_ini(1);
  EXPECT_EQ(bxr_getdatafromfile(file.c_str(), "BXRDATA", kSampleID), 1);
  selection().Show({{1, "Parts", 0x40, ""}, {kSampleID, "Bolts", 0, ""}});
}

// A copy of a data file loaded as the current data context.
class Family {
 public:
  // The packed sample family.
  Family() : file_(dir_.file("00000004.dat")) {
    spit(file_, slurp(krtest::data_path(KR_SAMPLE_CATALOG_DIR, "00010001/00000004.dat")));
    Load();
  }
  // A family of the given parts data text.
  explicit Family(const std::string& text) : file_(dir_.file("00000021.dat")) {
    in_container(file_, text, "BXRDATA");
    Load();
  }
  ~Family() { bxr_currentdb_free(); }
  Family(const Family&) = delete;
  Family& operator=(const Family&) = delete;

  const std::string& file() const { return file_; }
  const krtest::TempDir& dir() const { return dir_; }

 private:
  void Load() { load_family(file_); }
  krtest::TempDir dir_;
  std::string file_;
};

inline HWND grid() { return kredit::DataEditGridForTest(); }

// A string of the language resource library.
inline std::string res(int id) {
  char buf[1024] = {};
  KRResLoadString(id, buf, sizeof buf);
  return buf;
}

inline std::string text(int line, int pos) {
  char buf[1024] = {};
  bxrGetCellText(grid(), line, pos, buf);
  return buf;
}

inline int parts_id(int line) {
  if (bxrGetCellItemDataSize(grid(), line, 1) != static_cast<int>(sizeof(PartsDataAttr))) return 0;
  return static_cast<const PartsDataAttr*>(bxrGetCellpItemData(grid(), line, 1))->partsID;
}

inline int var_id(int pos) {
  if (bxrGetCellItemDataSize(grid(), 1, pos) != static_cast<int>(sizeof(VarData))) return 0;
  return static_cast<const VarData*>(bxrGetCellpItemData(grid(), 1, pos))->id;
}

// A left click on a cell (whole-grid indexes), as the mouse gives it. The
// grid ignores clicks for a double-click time after it was resized; its
// timer is sent rather than waited for.
inline void click(int line, int pos) {
  HWND g = grid();
  SendMessageA(g, WM_TIMER, 1000, 0);
  int x = 0, y = 0;
  for (int p = 0; p < pos; ++p) x += bxrGetRowWidth(g, p);
  for (int l = 0; l < line; ++l) y += bxrGetRowHeight(g, l);
  x += bxrGetRowWidth(g, pos) / 2;
  y += bxrGetRowHeight(g, line) / 2;
  SendMessageA(g, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  SendMessageA(g, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

// Makes a body cell current (whole-grid indexes) by a click.
inline void select_body(int line, int pos) { click(line, pos); }

inline bool paste_enabled(HWND window) {
  const UINT state = GetMenuState(GetMenu(window), 40005, MF_BYCOMMAND);
  const bool menu = (state & (MF_GRAYED | MF_DISABLED)) == 0;
  const bool button = SendMessageA(GetDlgItem(window, 16401), TB_ISBUTTONENABLED, 40005, 0) != 0;
  EXPECT_EQ(menu, button) << "menu and toolbar agree";
  return menu && button;
}

// The window restored to a size that the test display shows whole (a
// maximized window reaches past the screen's edges); the picture is taken
// in the next step, once it has painted.
inline void screen_size(HWND window) {
  ShowWindow(window, SW_RESTORE);
  SetWindowPos(window, nullptr, 0, 0, 900, 560, SWP_NOZORDER);
}

inline krtest::PixelProbe screenshot(HWND window, const char* name) {
  krtest::PixelProbe probe(window);
  EXPECT_NE(probe.SaveArtifact(name), "") << name;
  return probe;
}

// Runs the data edit window on the current data context: the steps run
// inside its loop; a last step destroys the window should the steps leave
// it open. Returns the call's result.
inline int run_window(HWND owner, const std::string& file, std::vector<krtest::WindowDriver::Step> steps,
                      size_t* done = nullptr) {
  const size_t count = steps.size();
  steps.push_back([](HWND w) {
    ADD_FAILURE() << "the steps left the window open";
    kredit::SetDataChanged(0);
    DestroyWindow(w);
  });
  krtest::WindowDriver driver("bxrkrEditDataWinClass", std::move(steps));
  const int result = bxrCreateDataEditWindow(owner, "\x83\x7B\x83\x8B\x83\x67", file.c_str(), "BXRDATA");
  EXPECT_GE(driver.done(), count) << "not every step ran";
  if (done) *done = driver.done();
  return result;
}

}  // namespace edtest
