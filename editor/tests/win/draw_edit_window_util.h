// Helpers of the drawing program edit window's tests: a family with its
// current row and view as the browser leaves them, the window run under a
// window driver, and reads of the program grid.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "bxrcode/bxrcode.h"
#include "bxredit/bxredit.h"
#include "bxrbase/facade.h"
#include "bxrbase/strings.h"
#include "bxrgrid/bxrgrid.h"
#include "changed_flags.h"
#include "data_test_util.h"
#include "drawing_dump.h"
#include "editor_test_util.h"
#include "editor_window_util.h"
#include "kr_test_util.h"
#include "kr_win_harness.h"
#include "prg_edit.h"
#include "bxrlayer/resources.h"

extern "C" void BxrReadEleFromDataBaseByDataID(HWND view, int row, int view_no, double angle, int mirror,
                                               int new_data, int grid, int grid_value, const char* data_id);

namespace kredit {
HWND PrgEditGridForTest();
HWND PrgEditViewForTest();
HWND PrgEditListForTest();
void PrgEditFaultForTest();
}  // namespace kredit

namespace pgtest {

constexpr char kTitle[] = "\x83\x7B\x83\x8B\x83\x67";  // ボルト

// A data file loaded as the current data context with a current row and
// view, and the browser's selection naming it.
class Family {
 public:
  // The packed sample family (hexagon bolts).
  Family(int row, int view) : file_(dir_.file("00000004.dat")) {
    edtest::spit(file_, edtest::slurp(krtest::data_path(KR_SAMPLE_CATALOG_DIR, "00010001/00000004.dat")));
    Load(row, view);
  }
  // A family of one parts row "R1" (d = 3, k = 2) with a view 0 program.
  explicit Family(const std::string& program) : file_(dir_.file("00000021.dat")) {
    datatest::pack_sections(
        file_, {{"BXRDATA",
                 "[DATA]\r\n[PROPERTY]\r\nV=2\r\nS=1\r\nL=0\r\nI=\r\n[PROPERTY_END]\r\n[VAR]\r\n"
                 "1=d,0,1,0,,,0,,,,0,0,-1,0,'\r\n4=k,0,1,0,,,0,,,,0,0,-1,0,'\r\n[VAR_END]\r\n"
                 "[PARTS_SET]\r\nFX,0,,5,,0,\r\n[PARTS_SET_END]\r\n[PARTS_DATA]\r\nR1\t3\t2\t\r\n"
                 "[PARTS_DATA_END]\r\n[DATA_END]\r\n"},
                {"V_FX_0", "[V_FX_0]\r\n" + program + "[V_FX_0_END]\r\n"}});
    Load(0, 0);
  }
  ~Family() { bxr_currentdb_free(); }
  Family(const Family&) = delete;
  Family& operator=(const Family&) = delete;

  const std::string& file() const { return file_; }
  const krtest::TempDir& dir() const { return dir_; }

 private:
  void Load(int row, int view) {
    edtest::load_family(file_);
    bxr_CurrentPartsIndex(0, row);
    bxr_CurrentDrawView(0, row, view);
  }
  krtest::TempDir dir_;
  std::string file_;
};

inline HWND grid() { return kredit::PrgEditGridForTest(); }

using edtest::res;
inline HWND view() { return kredit::PrgEditViewForTest(); }

// A body cell's text.
inline std::string cell(int line, int c) {
  char buf[1024] = {};
  bxrGetCellCellText(grid(), line, c, buf);
  return buf;
}
// The title and value lines (body cell numbers).
inline std::string title(int c) {
  char buf[1024] = {};
  bxrGetCellText(grid(), 1, c + 1, buf);
  return buf;
}
inline std::string value(int c) {
  char buf[1024] = {};
  bxrGetCellText(grid(), 2, c + 1, buf);
  return buf;
}
inline int lines() { return bxrGetCellColCount(grid()); }
inline int current() { return bxrGetCurrentCellColIndex(grid()); }

// Enter in a body cell, as the grid reports it.
inline void enter(HWND window, int line, int c) {
  PostMessageA(window, 2027, reinterpret_cast<WPARAM>(grid()), MAKELPARAM(line, c));
}
// Makes a body line current as a click would, with the notification.
inline void go_to(HWND window, int line, int c = 0) {
  const int old = current();
  bxrSetCurrentCellIndex(grid(), line, c);
  PostMessageA(window, 2025, reinterpret_cast<WPARAM>(grid()), MAKELPARAM(old, 0));
}

inline std::string drawing() { return layertest::dump_current_drawing(); }

inline std::map<std::string, std::string> golden() {
  return layertest::golden_blocks(krtest::data_path(KR_CORE_TEST_DATA_DIR, "iso4017_hexbolt_drawings.golden"));
}

// Runs the window; a last step closes it should the steps leave it open.
inline int run_window(HWND owner, const std::string& file, const char* section, const char* ex_section,
                      std::vector<krtest::WindowDriver::Step> steps) {
  const size_t count = steps.size();
  steps.push_back([](HWND w) {
    ADD_FAILURE() << "the steps left the window open";
    kredit::SetPrgChanged(0);
    DestroyWindow(w);
  });
  krtest::WindowDriver driver("bxrkrEditDrawWinClass", std::move(steps));
  const int result = bxrCreateDrawEditWindow(owner, kTitle, file.c_str(), section, ex_section);
  EXPECT_GE(driver.done(), count) << "not every step ran";
  return result;
}

}  // namespace pgtest
