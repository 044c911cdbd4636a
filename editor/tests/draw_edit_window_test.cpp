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

// Each test gets an owner window it can show and pass to run_window, and a message box catcher
// that starts out answering IDYES; tests switch the answer with set_answer before the step that
// raises a box and read every box raised, with its text and caption, from boxes().
class DrawEditWindow : public ::testing::Test {
 protected:
  krtest::ParentRecorder owner_;
  krtest::MessageBoxCatcher boxes_{IDYES};
};

// Gives null when the core has no current database, so callers can test the draw data without
// first testing the database.
DrawData* current_draw() {
  bxrcurrentdb* db = bxrGetCurrentDB();
  return db ? db->currentDraw : nullptr;
}

// For each case, opens one view section of the hex bolt sample and checks the grid (line count,
// first comment, first command, corner cell) and the drawing, both as opened and after Run, then
// closes the window.
TEST_F(DrawEditWindow, SampleViewsOpenOneLinePerCommandAndRunToTheGoldenDrawing) {
  const auto blocks = pgtest::golden();
  // row and view pick the sample family entry and the section V_HEXBOLT_<view>; commands is both
  // the expected line count and the corner cell's text; key picks the golden drawing.
  struct Case {
    int row, view, commands;
    const char* key;
    const char* first_comment;
  };
  // The first and third cases open the same 12-line view in different rows, so the same program
  // must draw the M3 or the M10 golden block by row; the second case is another view of row 0 with
  // 9 commands.
  const Case cases[] = {{0, 0, 12, "M3 view 0", "head: lower edge"},
                        {0, 1, 9, "M3 view 1", "hexagon"},
                        {5, 0, 12, "M10 view 0", "head: lower edge"}};
  for (const Case& c : cases) {
    Family family(c.row, c.view);
    HWND seen_view = nullptr;
    const std::string section = "V_HEXBOLT_" + std::to_string(c.view);
    EXPECT_EQ(run_window(nullptr, family.file(), section.c_str(), nullptr,
                         {[&](HWND w) {
                            // Kept so that, once the window is gone, the test can check that no
                            // draw data is still found under this view's handle.
                            seen_view = view();
                            EXPECT_EQ(lines(), c.commands) << c.key;
                            EXPECT_EQ(cell(0, 11), c.first_comment);
                            // Command cells read "<type>:<name>", so a line holding type 1 shows
                            // "1:" followed by the resource text at KRRES_S_PE_CMD_0 + 1.
                            EXPECT_EQ(cell(0, 0), "1:" + pgtest::res(KRRES_S_PE_CMD_0 + 1));
                            char corner[1024] = {};
                            // Unlike cell(), the raw getter at row 0, column 0 reads the grid's
                            // corner cell, which holds the line count as text, e.g. "12" in the
                            // first case.
                            bxrGetCellText(grid(), 0, 0, corner);
                            EXPECT_EQ(std::string(corner), std::to_string(c.commands));
                            // The drawing as opened, then run from the grid.
                            EXPECT_EQ(drawing(), blocks.at(c.key)) << c.key;
                            // Run is sent as a command, so it takes effect before the next step,
                            // which must find the same golden drawing redrawn.
                            WindowDriver::Command(w, KRRES_CMD_PE_RUN);
                          },
                          [&](HWND w) {
                            ASSERT_NE(current_draw(), nullptr);
                            // After Run, the core's current draw data is this view's: its id is
                            // the view window's handle value.
                            EXPECT_EQ(current_draw()->id, reinterpret_cast<uint64_t>(view()));
                            EXPECT_EQ(drawing(), blocks.at(c.key)) << c.key << " after Run";
                            WindowDriver::Command(w, KRRES_CMD_ED_CLOSE);
                          }}),
              1);
    // boxes_ records every box even while it answers Yes, so an empty list proves that closing
    // raised no question.
    EXPECT_TRUE(boxes_.boxes().empty()) << "an unchanged program closes without a question";
    // The view's draw data went with the window.
    EXPECT_EQ(bxrGetCurrentDrawDataByID(bxrGetCurrentDB(), reinterpret_cast<uint64_t>(seen_view)), nullptr);
  }
}

// Saves with nothing changed and closes. This raises one box naming M3, raises the container's
// update id by exactly one, leaves the section equal to the sample source in CRLF form, and the
// core reading the saved file draws the golden M3 view 0.
TEST_F(DrawEditWindow, SavingTheUnchangedProgramWritesTheSampleSectionBack) {
  Family family(0, 0);
  const std::string& file = family.file();
  // Read before the save, so that the increase of exactly one can be checked afterwards.
  const int update = bxrGetComPressFileUpdateID(file.c_str());
  EXPECT_EQ(run_window(nullptr, file, "V_HEXBOLT_0", nullptr,
                       {[&](HWND w) { WindowDriver::Command(w, KRRES_CMD_ED_SAVE); },
                        [&](HWND w) {
                          // The save clears the changed flag, so the close that follows raises no
                          // second box.
                          EXPECT_EQ(kredit::IsPrgChanged(), 0);
                          WindowDriver::Command(w, KRRES_CMD_ED_CLOSE);
                        }}),
            1);
  ASSERT_EQ(boxes_.boxes().size(), 1u) << "question 84 only";
  EXPECT_NE(boxes_.boxes()[0].text.find("M3"), std::string::npos) << boxes_.boxes()[0].text;
  EXPECT_EQ(bxrGetComPressFileUpdateID(file.c_str()), update + 1);
  krtest::TempDir out;
  // Expands the saved section into a text file so that it can be compared byte for byte with the
  // sample source converted to CRLF line ends.
  ASSERT_EQ(WriteBxrexpandedFile(file.c_str(), out.file("p").c_str(), "V_HEXBOLT_0"), 1);
  const std::string expected = datatest::crlf(
      edtest::slurp(krtest::data_path(KR_SAMPLE_SOURCE_DIR, "iso4017_hexbolt/V_HEXBOLT_0.txt")));
  EXPECT_EQ(edtest::slurp(out.file("p")), expected);
  // Registers the saved container and its expected section text for the Python reader that checks
  // the editor-files folder after the tests.
  edtest::CheckedFiles::Add(file, bxrGetComPressFileID(file.c_str()), update + 1, pgtest::kTitle,
                            {{"V_HEXBOLT_0", expected}});
  // The core reads the saved program and draws the same elements.
  const auto key = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x4000));
  // Reads the saved file's elements into the core under the key above, so drawing() then shows
  // what the saved program draws.
  BxrReadEleFromDataBaseByDataID(key, 0, 0, 0.0, 0, 1, 0, 0, file.c_str());
  EXPECT_EQ(drawing(), pgtest::golden().at("M3 view 0"));
}

// Changes the program and closes it three times. Cancel keeps the window. Yes tries to save to a
// path that cannot be created, which raises a different box titled with the program title and
// leaves the window open. No closes without saving. The owner is hidden while the editor is open
// and shown again afterwards.
TEST_F(DrawEditWindow, CloseAsksOnlyWhenChangedAndAFailedSaveAsksToRetry) {
  Family family(0, 0);
  ShowWindow(owner_.hwnd(), SW_SHOW);
  bool owner_visible = true;
  HWND seen_view = nullptr;
  // The editor saves into a folder that cannot be made (a file is there).
  const std::string unwritable = family.file() + "\\x\\00000004.dat";
  EXPECT_EQ(run_window(owner_.hwnd(), unwritable, "V_HEXBOLT_0", nullptr,
                       {[&](HWND w) {
                          // Sampled inside the first step, while the editor is open; after the
                          // window closes, the owner must be visible again.
                          owner_visible = IsWindowVisible(owner_.hwnd()) != 0;
                          seen_view = view();
                          EXPECT_EQ(kredit::IsPrgChanged(), 0);
                          // Posting this message with the grid handle leaves the program changed,
                          // as the next step expects IsPrgChanged to be 1.
                          PostMessageA(w, 2026, reinterpret_cast<WPARAM>(grid()), 0);
                        },
                        [&](HWND w) {
                          EXPECT_EQ(kredit::IsPrgChanged(), 1);
                          // Cancel on the close question must keep the window, the changed flag
                          // and all 12 lines.
                          boxes_.set_answer(IDCANCEL);
                          WindowDriver::Command(w, KRRES_CMD_ED_CLOSE);
                        },
                        [&](HWND w) {
                          // So far only the first close question has been raised, and it was
                          // answered Cancel.
                          EXPECT_EQ(boxes_.boxes().size(), 1u);
                          EXPECT_EQ(kredit::IsPrgChanged(), 1) << "Cancel keeps everything";
                          EXPECT_EQ(lines(), 12);
                          // Yes: the save fails and asks 85; not retrying keeps the window.
                          boxes_.set_answer(IDYES);
                          WindowDriver::Command(w, KRRES_CMD_ED_CLOSE);
                        },
                        [&](HWND w) {
                          // Three boxes by now: the close question twice with the same text, then
                          // the failed save's box, which has a different text and the program
                          // title as its caption.
                          ASSERT_EQ(boxes_.boxes().size(), 3u);
                          EXPECT_EQ(boxes_.boxes()[0].text, boxes_.boxes()[1].text);
                          EXPECT_NE(boxes_.boxes()[2].text, boxes_.boxes()[1].text);
                          EXPECT_EQ(boxes_.boxes()[2].caption, pgtest::kTitle);
                          // No on the close question closes the window without saving, which makes
                          // four boxes in all.
                          boxes_.set_answer(IDNO);
                          WindowDriver::Command(w, KRRES_CMD_ED_CLOSE);
                        }}),
            1);
  EXPECT_EQ(boxes_.boxes().size(), 4u);
  EXPECT_FALSE(owner_visible);
  EXPECT_TRUE(IsWindowVisible(owner_.hwnd()));
  // The view's draw data is released even though the changed program was thrown away rather than
  // saved.
  EXPECT_EQ(bxrGetCurrentDrawDataByID(bxrGetCurrentDB(), reinterpret_cast<uint64_t>(seen_view)), nullptr);
}

// One command of every type 0-15.
const char kEveryType[] =
    "1,0,,,,0,a=d*2,b=k,,,,,//vars\r\n"
    "2,1,1,0,,0,0,0,d,0,,,//line\r\n"
    "3,2,0,5,,0,1,1,,,,,//point\r\n"
    "4,3,0,5,,0,0,0,d/2,,,,//circle\r\n"
    "5,4,0,5,,0,0,0,d,0,90,,//arc\r\n"
    "6,5,2.7,5,-2.7,0,0,0,3,4,TX,,//text\r\n"
    "7,6,0,5,1,0,0,0,d,k,0.5,,//chamfer\r\n"
    "8,7,0,5,2,0,0,0,d,k,0.5,,//round\r\n"
    "9,8,1,,2,0,5,0,0,2,3,,//copy\r\n"
    "10,9,0,-1,3,0,0,0,45,,0,,//set\r\n"
    "11,10,13,14,,,d>2,a=1,,,,,//condition\r\n"
    "12,11,0,5,30,0,0,0,d,2,,,//ellipse\r\n"
    "13,12,0,5,30,0,0,0,d,2,0,90,//elliptic arc\r\n"
    "14,13,2,,2,0,1,0,0,3,4,,//loop\r\n"
    "15,14,1,3,,0,d is %s %n %s%s%s%s,d,k,,,//message\r\n"
    "16,15,,,,0,d,k,,,,,//show\r\n";

// Lays out a program with one command of every type. Checks each cell's text, list type and edit
// mode, the row widths and the list lengths of the set command. Then checks each line's titles and
// evaluated values, and finally checks that a condition changed to a false one shows FALSE.
TEST_F(DrawEditWindow, EveryCommandTypeIsLaidOutWithItsTitlesAndValues) {
  Family family(kEveryType);
  // One expected grid cell: its text, its list type from bxrGetCellCellSelListType and its edit
  // mode from bxrGetCellCellEditMode.
  struct Cell {
    int line, cell;
    std::string text;
    int list, mode;
  };
  // For one line, the title and value columns that PrgGridShowValues must fill, each paired with
  // its expected text.
  struct Values {
    int line;
    std::vector<std::pair<int, std::string>> titles, values;
  };
  run_window(nullptr, family.file(), "V_FX_0", nullptr,
             {[&](HWND) {
                // ASSERT here returns only from this step's lambda, so the later steps still run.
                ASSERT_EQ(lines(), 16);
                char corner[1024] = {};
                bxrGetCellText(grid(), 0, 0, corner);
                EXPECT_STREQ(corner, "16");
                // Column 0 of raw rows 1 and 2 holds the labels of the title and value rows.
                bxrGetCellText(grid(), 1, 0, corner);
                EXPECT_EQ(corner, pgtest::res(KRRES_S_PE_TITLE_LINE));
                bxrGetCellText(grid(), 2, 0, corner);
                EXPECT_EQ(corner, pgtest::res(KRRES_S_PE_VALUE_LINE));
                EXPECT_EQ(bxrGetRowWidth(grid(), 0), 54);
                EXPECT_EQ(bxrGetRowWidth(grid(), 1), 111);
                EXPECT_EQ(bxrGetRowWidth(grid(), 5), 45);
                EXPECT_EQ(bxrGetRowWidth(grid(), 12), 800);
                // Line t holds command type t, the data's second field, so its first cell reads
                // "t:" plus that type's name, with list type 1 and edit mode 2.
                for (int t = 0; t < 16; ++t) {
                  EXPECT_EQ(cell(t, 0), std::to_string(t) + ":" + pgtest::res(KRRES_S_PE_CMD_0 + t)) << t;
                  EXPECT_EQ(bxrGetCellCellSelListType(grid(), t, 0), 1);
                  EXPECT_EQ(bxrGetCellCellEditMode(grid(), t, 0), 2);
                }
                const std::string opt1 = "1:" + pgtest::res(KRRES_S_PE_OPT_1);
                const std::string opt3 = "3:" + pgtest::res(KRRES_S_PE_OPT_3);
                // Cell c shows data field c+1, so the text line's "2.7,5,-2.7" lands in cells 1 to
                // 3. Empty fields mostly show "" with mode 0, while option fields show "n:" plus
                // the option's text with list type 4, e.g. "1:" on the copy line. The trailing
                // "//" comment lands in cell 11 without its slashes.
                const Cell cells[] = {
                    {0, 1, "", 5, 0},        {0, 3, "", 5, 0},       {0, 4, "0", 5, 1},
                    {0, 5, "a=d*2", 5, 1},   {0, 6, "b=k", 5, 1},    {0, 10, "", 5, 0},
                    {1, 1, "1", 3, 2},       {1, 2, "0", 2, 2},      {1, 3, "", 5, 0},
                    {1, 7, "d", 5, 1},       {1, 9, "", 5, 0},       {3, 7, "d/2", 5, 1},
                    {5, 1, "2.7", 5, 1},     {5, 3, "-2.7", 5, 1},   {5, 9, "TX", 5, 1},
                    {5, 7, "3", 5, 1},       {5, 8, "4", 5, 1},      {6, 3, "1", 5, 1},
                    {6, 9, "0.5", 5, 1},     {8, 1, opt1, 4, 2},     {8, 2, "", 5, 0},
                    {8, 3, "2", 5, 1},       {8, 9, "3", 5, 1},      {9, 1, "0", 7, 2},
                    {9, 2, "-1", 6, 2},      {9, 3, opt3, 4, 2},     {9, 8, "", 5, 2},
                    {9, 9, "0", 5, 2},       {10, 1, "13", 5, 1},    {10, 2, "14", 5, 1},
                    {10, 4, "", 5, 0},       {10, 5, "d>2", 5, 1},   {11, 3, "30", 5, 1},
                    {11, 9, "", 5, 0},       {12, 10, "90", 5, 1},   {13, 1, "2:" + pgtest::res(KRRES_S_PE_OPT_2), 4, 2},
                    {14, 1, "1", 5, 1},      {14, 2, "3", 2, 2},     {14, 5, "d is %s %n %s%s%s%s", 5, 1},
                    {14, 6, "d", 5, 1},      {15, 1, "", 5, 0},      {15, 5, "d", 5, 1},
                    {15, 11, "show", 5, 1},
                };
                for (const Cell& c : cells) {
                  EXPECT_EQ(cell(c.line, c.cell), c.text) << c.line << "/" << c.cell;
                  EXPECT_EQ(bxrGetCellCellSelListType(grid(), c.line, c.cell), c.list) << c.line << "/" << c.cell;
                  EXPECT_EQ(bxrGetCellCellEditMode(grid(), c.line, c.cell), c.mode) << c.line << "/" << c.cell;
                }
                // The set command offers the variables without a reference and the views.
                EXPECT_EQ(bxrCellGetCurListCount(grid(), 12, 9), 2);
                EXPECT_EQ(bxrCellGetCurListCount(grid(), 12, 10), 8);
              },
              [&](HWND w) {
                // The values evaluate with d = 3 and k = 2. For example, a=d*2 shows 6.000000, the
                // condition d>2 shows TRUE, and the message's first two %s give 3 and 2, while its
                // third and fourth print nothing.
                const Values table[] = {
                    {0, {{5, pgtest::res(KRRES_S_PE_T_VAR_1)}, {1, pgtest::res(KRRES_S_PE_T_BLANK)}},
                     {{5, "6.000000"}, {6, "2.000000"}, {4, "0"}, {11, "vars"}}},
                    {1, {{5, pgtest::res(KRRES_S_PE_T_LINE_X1)}, {0, pgtest::res(KRRES_S_PE_T_TYPE)}},
                     {{5, "0.000000"}, {7, "3.000000"}, {4, "0"}}},
                    {4, {{9, pgtest::res(KRRES_S_PE_T_END)}}, {{7, "3.000000"}, {9, "90.000000"}}},
                    // Integers are truncated toward zero.
                    {5, {{9, pgtest::res(KRRES_S_PE_T_TEXT)}, {1, pgtest::res(KRRES_S_PE_T_TEXT_D)}},
                     {{1, "2"}, {3, "-2"}, {7, "3.000000"}, {9, "TX"}}},
                    {7, {{9, pgtest::res(KRRES_S_PE_T_ROUND)}}, {{3, "2"}, {9, "0.500000"}}},
                    {8, {{3, pgtest::res(KRRES_S_PE_T_COUNT)}}, {{3, "2"}, {5, "5.000000"}, {8, "2"}, {9, "3"}}},
                    {10, {{4, pgtest::res(KRRES_S_PE_T_BLANK)}, {5, pgtest::res(KRRES_S_PE_T_CONDITION)}},
                     {{1, "13"}, {2, "14"}, {4, ""}, {5, "TRUE"}, {6, "1.000000"}}},
                    {12, {{10, pgtest::res(KRRES_S_PE_T_END)}}, {{3, "30.000000"}, {10, "90.000000"}}},
                    // The message's format from the data file: %n and a fifth %s print as they are.
                    {14, {{5, pgtest::res(KRRES_S_PE_T_MESSAGE)}}, {{5, "d is 3 %n 2%s"}, {6, "3"}, {7, "2"}}},
                    {15, {{5, pgtest::res(KRRES_S_PE_T_SHOW_1)}}, {{5, "d"}, {6, "k"}, {11, "show"}}},
                };
                for (const Values& v : table) {
                  // Fills the title and value rows for the given line; title(c) and value(c) then
                  // read column c of those rows.
                  kredit::PrgGridShowValues(grid(), v.line);
                  for (const auto& [c, t] : v.titles) EXPECT_EQ(pgtest::title(c), t) << v.line << "/" << c;
                  for (const auto& [c, t] : v.values) EXPECT_EQ(value(c), t) << v.line << "/" << c;
                }
                // A false condition.
                bxrSetCellCellText(grid(), 10, 5, "d>5");
                pgtest::enter(w, 10, 5);
              },
              [&](HWND w) {
                kredit::PrgGridShowValues(grid(), 10);
                EXPECT_EQ(value(5), "FALSE");
                // The edit marked the program changed, so clearing the flag lets Close finish
                // without a question.
                kredit::SetPrgChanged(0);
                WindowDriver::Command(w, KRRES_CMD_ED_CLOSE);
              }});
}

}  // namespace
