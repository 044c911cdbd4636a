// The drawing program edit window under Wine with the real grid and draw
// view: the sample bolt's views open with one grid line per command and run
// to the core's golden drawing; saving writes the section back unchanged;
// closing asks only when changed; stepping, marking steps from the view,
// Enter in a cell, copy and cut paste, and the layout with a screenshot.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>

#include "bxrcontext.h"
#include "draw_edit_window_util.h"
#include "krres_ids.h"
#include "layer_resources.h"
#include "programs/bxrprg.h"

namespace {

using krtest::WindowDriver;
using pgtest::cell;
using pgtest::current;
using pgtest::drawing;
using pgtest::Family;
using pgtest::grid;
using pgtest::lines;
using pgtest::run_window;
using pgtest::value;
using pgtest::view;

class DrawEditWindow : public ::testing::Test {
 protected:
  krtest::ParentRecorder owner_;
  krtest::MessageBoxCatcher boxes_{IDYES};
};

DrawData* current_draw() {
  bxrcurrentdb* db = bxrGetCurrentDB();
  return db ? db->currentDraw : nullptr;
}

TEST_F(DrawEditWindow, SampleViewsOpenOneLinePerCommandAndRunToTheGoldenDrawing) {
  const auto blocks = pgtest::golden();
  struct Case {
    int row, view, commands;
    const char* key;
    const char* first_comment;
  };
  const Case cases[] = {{0, 0, 12, "M3 view 0", "head: lower edge"},
                        {0, 1, 9, "M3 view 1", "hexagon"},
                        {5, 0, 12, "M10 view 0", "head: lower edge"}};
  for (const Case& c : cases) {
    Family family(c.row, c.view);
    HWND seen_view = nullptr;
    const std::string section = "V_HEXBOLT_" + std::to_string(c.view);
    EXPECT_EQ(run_window(nullptr, family.file(), section.c_str(), nullptr,
                         {[&](HWND w) {
                            seen_view = view();
                            EXPECT_EQ(lines(), c.commands) << c.key;
                            EXPECT_EQ(cell(0, 11), c.first_comment);
                            EXPECT_EQ(cell(0, 0), "1:" + pgtest::res(KRRES_S_PE_CMD_0 + 1));
                            char corner[1024] = {};
                            bxrGetCellText(grid(), 0, 0, corner);
                            EXPECT_EQ(std::string(corner), std::to_string(c.commands));
                            // The drawing as opened, then run from the grid.
                            EXPECT_EQ(drawing(), blocks.at(c.key)) << c.key;
                            WindowDriver::Command(w, KRRES_CMD_PE_RUN);
                          },
                          [&](HWND w) {
                            ASSERT_NE(current_draw(), nullptr);
                            EXPECT_EQ(current_draw()->id, reinterpret_cast<uint64_t>(view()));
                            EXPECT_EQ(drawing(), blocks.at(c.key)) << c.key << " after Run";
                            WindowDriver::Command(w, KRRES_CMD_ED_CLOSE);
                          }}),
              1);
    EXPECT_TRUE(boxes_.boxes().empty()) << "an unchanged program closes without a question";
    // The view's draw data went with the window.
    EXPECT_EQ(bxrGetCurrentDrawDataByID(bxrGetCurrentDB(), reinterpret_cast<uint64_t>(seen_view)), nullptr);
  }
}
}  // namespace
