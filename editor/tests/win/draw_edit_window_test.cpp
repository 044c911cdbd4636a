// The drawing program edit window under Wine with the real grid and draw
// view: the sample bolt's views open with one grid line per command and run
// to the core's golden drawing; saving writes the section back unchanged;
// closing asks only when changed; stepping, marking steps from the view,
// Enter in a cell, copy and cut paste, and the layout with a screenshot.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bxrbase/context.h"
#include "bxrbase/data_records.h"
#include "draw_edit_window_util.h"
#include "krres_ids.h"
#include "bxrlayer/resources.h"
#include "bxrlayer/settings.h"
#include "bxrbase/program_records.h"

namespace draw_edit_window_test {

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
  // Only the close test passes this window as owner, to check it is hidden while the editor is
  // open.
  krtest::ParentRecorder owner_;
  // Answers each message box with IDYES until a step calls set_answer, and keeps every box's text
  // and caption in order.
  krtest::MessageBoxCatcher boxes_{IDYES};
};

// Null when there is no current database; otherwise the database's current draw data, which can
// itself be null.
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
    // The family is opened on the given parts row and view, and the section name follows the view:
    // view 1 opens V_HEXBOLT_1.
    Family family(c.row, c.view);
    HWND seen_view = nullptr;
    const std::string section = "V_HEXBOLT_" + std::to_string(c.view);
    // The fourth argument names an ini section for an extension library; nullptr means none.
    EXPECT_EQ(run_window(nullptr, family.file(), section.c_str(), nullptr,
                         {[&](HWND w) {
                            // Kept so that, after the window is gone, the check below can confirm
                            // the view's draw data went with it.
                            seen_view = view();
                            EXPECT_EQ(lines(), c.commands) << c.key;
                            // Position 11 of a command line holds its comment.
                            EXPECT_EQ(cell(0, 11), c.first_comment);
                            EXPECT_EQ(cell(0, 0), "1:" + pgtest::res(KRRES_S_PE_CMD_0 + 1));
                            char corner[1024] = {};
                            // bxrGetCellText reads the grid's own corner cell, which shows the
                            // command count, not the command cell that cell(0,0) reads.
                            bxrGetCellText(grid(), 0, 0, corner);
                            EXPECT_EQ(std::string(corner), std::to_string(c.commands));
                            // The drawing as opened, then run from the grid.
                            EXPECT_EQ(drawing(), blocks.at(c.key)) << c.key;
                            WindowDriver::Command(w, KRRES_CMD_PE_RUN);
                          },
                          [&](HWND w) {
                            ASSERT_NE(current_draw(), nullptr);
                            // The current draw data is keyed by the view window's handle.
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

TEST_F(DrawEditWindow, SavingTheUnchangedProgramWritesTheSampleSectionBack) {
  Family family(0, 0);
  const std::string& file = family.file();
  // Read before saving: one save must raise it by exactly one.
  const int update = bxrGetComPressFileUpdateID(file.c_str());
  EXPECT_EQ(run_window(nullptr, file, "V_HEXBOLT_0", nullptr,
                       {[&](HWND w) { WindowDriver::Command(w, KRRES_CMD_ED_SAVE); },
                        [&](HWND w) {
                          EXPECT_EQ(kredit::IsPrgChanged(), 0);
                          WindowDriver::Command(w, KRRES_CMD_ED_CLOSE);
                        }}),
            1);
  ASSERT_EQ(boxes_.boxes().size(), 1u) << "question 84 only";
  // The single question names the part M3, the name of parts row 0.
  EXPECT_NE(boxes_.boxes()[0].text.find("M3"), std::string::npos) << boxes_.boxes()[0].text;
  EXPECT_EQ(bxrGetComPressFileUpdateID(file.c_str()), update + 1);
  krtest::TempDir out;
  // Expands only the saved section and compares it with the sample source converted to CRLF.
  ASSERT_EQ(WriteBxrexpandedFile(file.c_str(), out.file("p").c_str(), "V_HEXBOLT_0"), 1);
  const std::string expected = datatest::crlf(
      edtest::slurp(krtest::data_path(KR_SAMPLE_SOURCE_DIR, "iso4017_hexbolt/V_HEXBOLT_0.txt")));
  EXPECT_EQ(edtest::slurp(out.file("p")), expected);
  // Every section of the file, in the container's order: the saved one last.
  std::vector<edtest::CheckedFiles::Section> sections;
  // Expands every section in the container's order; the saved one comes last, as the check after
  // the loop confirms.
  for (const char* name : {"BXRDATA", "V23_HEXBOLT_0", "V_HEXBOLT_1", "V_HEXBOLT_0"}) {
    ASSERT_EQ(WriteBxrexpandedFile(file.c_str(), out.file(name).c_str(), name), 1) << name;
    sections.push_back({name, edtest::slurp(out.file(name))});
  }
  EXPECT_EQ(sections.back().text, expected);
  edtest::CheckedFiles::Add(file, bxrGetComPressFileID(file.c_str()), update + 1, pgtest::kTitle, sections);
  // The core reads the saved program and draws the same elements.
  const auto key = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x4000));
  // Reads the elements from the saved file, so the drawing compares the saved program, not the
  // editor's memory.
  BxrReadEleFromDataBaseByDataID(key, 0, 0, 0.0, 0, 1, 0, 0, file.c_str());
  EXPECT_EQ(drawing(), pgtest::golden().at("M3 view 0"));
}

TEST_F(DrawEditWindow, CloseAsksOnlyWhenChangedAndAFailedSaveAsksToRetry) {
  Family family(0, 0);
  ShowWindow(owner_.hwnd(), SW_SHOW);
  bool owner_visible = true;
  HWND seen_view = nullptr;
  // The editor saves into a folder that cannot be made (a file is there).
  const std::string unwritable = family.file() + "\\x\\00000004.dat";
  EXPECT_EQ(run_window(owner_.hwnd(), unwritable, "V_HEXBOLT_0", nullptr,
                       {[&](HWND w) {
                          owner_visible = IsWindowVisible(owner_.hwnd()) != 0;
                          seen_view = view();
                          EXPECT_EQ(kredit::IsPrgChanged(), 0);
                          // After this posted message the changed flag is 1, as the next step
                          // checks, so closing asks.
                          PostMessageA(w, 2026, reinterpret_cast<WPARAM>(grid()), 0);
                        },
                        [&](HWND w) {
                          EXPECT_EQ(kredit::IsPrgChanged(), 1);
                          boxes_.set_answer(IDCANCEL);
                          // Cancel on the close question leaves the program, its 12 lines and the
                          // flag as they were.
                          WindowDriver::Command(w, KRRES_CMD_ED_CLOSE);
                        },
                        [&](HWND w) {
                          EXPECT_EQ(boxes_.boxes().size(), 1u);
                          EXPECT_EQ(kredit::IsPrgChanged(), 1) << "Cancel keeps everything";
                          EXPECT_EQ(lines(), 12);
                          // Yes: the save fails and asks 85; not retrying keeps the window.
                          boxes_.set_answer(IDYES);
                          // Yes tries to save into the unwritable path; the failed save asks one
                          // more question.
                          WindowDriver::Command(w, KRRES_CMD_ED_CLOSE);
                        },
                        [&](HWND w) {
                          ASSERT_EQ(boxes_.boxes().size(), 3u);
                          // The first two boxes are the same close question; the third is the
                          // question after the failed save, captioned with the family title.
                          EXPECT_EQ(boxes_.boxes()[0].text, boxes_.boxes()[1].text);
                          EXPECT_NE(boxes_.boxes()[2].text, boxes_.boxes()[1].text);
                          EXPECT_EQ(boxes_.boxes()[2].caption, pgtest::kTitle);
                          boxes_.set_answer(IDNO);
                          // No to the close question closes without saving, giving the fourth and
                          // last box.
                          WindowDriver::Command(w, KRRES_CMD_ED_CLOSE);
                        }}),
            1);
  EXPECT_EQ(boxes_.boxes().size(), 4u);
  EXPECT_FALSE(owner_visible);
  EXPECT_TRUE(IsWindowVisible(owner_.hwnd()));
  // The view's draw data is gone once the window has closed.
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

TEST_F(DrawEditWindow, EveryCommandTypeIsLaidOutWithItsTitlesAndValues) {
  // Family built from a program text instead of a sample row; it is opened as section V_FX_0.
  Family family(kEveryType);
  // One expected cell: the command line, the cell position, its text, its list type and its edit
  // mode.
  struct Cell {
    int line, cell;
    std::string text;
    int list, mode;
  };
  // One command line with the title texts and the value texts PrgGridShowValues must put at given
  // positions.
  struct Values {
    int line;
    std::vector<std::pair<int, std::string>> titles, values;
  };
  run_window(nullptr, family.file(), "V_FX_0", nullptr,
             {[&](HWND) {
                ASSERT_EQ(lines(), 16);
                char corner[1024] = {};
                bxrGetCellText(grid(), 0, 0, corner);
                EXPECT_STREQ(corner, "16");
                bxrGetCellText(grid(), 1, 0, corner);
                EXPECT_EQ(corner, pgtest::res(KRRES_S_PE_TITLE_LINE));
                bxrGetCellText(grid(), 2, 0, corner);
                EXPECT_EQ(corner, pgtest::res(KRRES_S_PE_VALUE_LINE));
                EXPECT_EQ(bxrGetRowWidth(grid(), 0), 54);
                EXPECT_EQ(bxrGetRowWidth(grid(), 1), 111);
                EXPECT_EQ(bxrGetRowWidth(grid(), 5), 45);
                // Position 12 is 800 pixels wide against 45 to 111 for the others checked here.
                EXPECT_EQ(bxrGetRowWidth(grid(), 12), 800);
                for (int t = 0; t < 16; ++t) {
                  // Each type cell reads its type number, a colon and that type's name, such as
                  // "3:" and the circle's name for type 3, with list type 1 and edit mode 2.
                  EXPECT_EQ(cell(t, 0), std::to_string(t) + ":" + pgtest::res(KRRES_S_PE_CMD_0 + t)) << t;
                  EXPECT_EQ(bxrGetCellCellSelListType(grid(), t, 0), 1);
                  EXPECT_EQ(bxrGetCellCellEditMode(grid(), t, 0), 2);
                }
                const std::string opt1 = "1:" + pgtest::res(KRRES_S_PE_OPT_1);
                const std::string opt3 = "3:" + pgtest::res(KRRES_S_PE_OPT_3);
                // In this table every mode 0 cell is empty; a raw operand of an option field shows
                // with its option name, as the copy line's 1 reads "1:" plus the OPT_1 text.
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
                  // Fills the title and value lines for one command line, replacing whatever the
                  // previous line put there.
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
                // With d at 3, d>5 is false, where d>2 on the same line was TRUE.
                EXPECT_EQ(value(5), "FALSE");
                // Clearing the flag lets the close go through without a question.
                kredit::SetPrgChanged(0);
                WindowDriver::Command(w, KRRES_CMD_ED_CLOSE);
              }});
}


// -1 when there is no draw data or no program, otherwise the number of commands the program holds.
int program_count() {
  DrawData* dd = current_draw();
  return dd && dd->program ? dd->program->count : -1;
}

// Needs a current draw; reads one element's status from its element list.
int status_of(int element) { return bxrgeteledata_status(element, current_draw()->elements); }

// Lines 3 to 8 each draw one line; line 2 jumps to line 7.
const char kJump[] =
    "1,1,0,7,,0,0,0,1,0,,,//a\r\n"
    "2,10,7,7,,,d>0,,,,,,//to 7\r\n"
    "3,1,0,7,,0,0,3,1,3,,,//\r\n"
    "4,1,0,7,,0,0,4,1,4,,,//\r\n"
    "5,1,0,7,,0,0,5,1,5,,,//\r\n"
    "6,1,0,7,,0,0,6,1,6,,,//\r\n"
    "7,1,0,7,,0,0,7,1,7,,,//seven\r\n"
    "8,1,0,7,,0,0,8,1,8,,,//\r\n";

TEST_F(DrawEditWindow, StepsRunToTheNextLineOrTheJumpTarget) {
  {
    Family family(0, 0);
    run_window(nullptr, family.file(), "V_HEXBOLT_0", nullptr,
               {[&](HWND w) {
                  pgtest::go_to(w, 11);
                  WindowDriver::Command(w, KRRES_CMD_PE_STEP);
                },
                [&](HWND w) {
                  // From the last line: line 1 alone, and line 1 current.
                  EXPECT_EQ(current(), 0);
                  // Stepping from the last line starts over: the program holds one command and the
                  // drawing one element.
                  EXPECT_EQ(program_count(), 1);
                  EXPECT_EQ(bxr_geteledata_count(), 1);
                  WindowDriver::Command(w, KRRES_CMD_PE_STEP);
                },
                [&](HWND w) {
                  EXPECT_EQ(current(), 1);
                  EXPECT_EQ(program_count(), 2);
                  WindowDriver::Command(w, KRRES_CMD_ED_CLOSE);
                }});
  }
  Family family(kJump);
  run_window(nullptr, family.file(), "V_FX_0", nullptr,
             {[&](HWND w) {
                pgtest::go_to(w, 1);
                WindowDriver::Command(w, KRRES_CMD_PE_STEP);
              },
              [&](HWND w) {
                EXPECT_EQ(current(), 6);
                EXPECT_EQ(program_count(), 7);
                WindowDriver::Command(w, KRRES_CMD_ED_CLOSE);
              }});
  EXPECT_TRUE(boxes_.boxes().empty());
}

TEST_F(DrawEditWindow, AStepPickedInTheViewBecomesCurrentAndMarked) {
  Family family(0, 0);
  run_window(nullptr, family.file(), "V_HEXBOLT_0", nullptr,
             {[&](HWND w) {
                // The view reports step 3 as picked; the next step shows it made current, marked
                // and focused.
                PostMessageA(w, WM_USER + 601, reinterpret_cast<WPARAM>(view()), 3);
              },
              [&](HWND w) {
                EXPECT_EQ(current(), 3);
                EXPECT_EQ(status_of(3), 1);
                EXPECT_EQ(status_of(5), 0);
                EXPECT_TRUE(GetFocus() == view() || IsChild(view(), GetFocus())) << "the view has the focus";
                // Picking another step must move both the current line and the mark.
                PostMessageA(w, WM_USER + 601, reinterpret_cast<WPARAM>(view()), 5);
              },
              [&](HWND w) {
                EXPECT_EQ(current(), 5);
                EXPECT_EQ(status_of(3), 0) << "the old step is unmarked";
                EXPECT_EQ(status_of(5), 1);
                WindowDriver::Command(w, KRRES_CMD_ED_CLOSE);
              }});
}

// The lines of a dump that belong to program row `row`.
std::string rows_of(const std::string& dump, int row, bool belonging) {
  std::string out, line;
  // Spaces on both sides keep row=1 from matching row=12.
  const std::string tag = " row=" + std::to_string(row) + " ";
  for (char c : dump) {
    line += c;
    if (c != '\n') continue;
    // Lines starting with "extents" are left out in both modes; a last line without a newline is
    // never added.
    if ((line.find(tag) != std::string::npos) == belonging && line.rfind("extents", 0) != 0) out += line;
    line.clear();
  }
  return out;
}

const char kShapes[] =
    "1,1,0,7,,0,0,0,5,0,,,//line\r\n"
    "2,3,0,7,,0,0,0,d,,,,//circle\r\n"
    "3,6,0,7,0,0,0,0,4,2,0,,//rectangle\r\n";

TEST_F(DrawEditWindow, EnterEditsOneCommandInPlaceAndRunRebuildsTheRest) {
  Family family(kShapes);
  std::string before;
  run_window(nullptr, family.file(), "V_FX_0", nullptr,
             {[&](HWND w) {
                before = drawing();
                // Before the edit, row 1's lines carry radius 3.000000, the value of d.
                EXPECT_NE(rows_of(before, 1, true).find(" 3.000000\n"), std::string::npos) << before;
                bxrSetCellCellText(grid(), 1, 7, "k");  // radius d (3) becomes k (2)
                pgtest::enter(w, 1, 7);
              },
              [&](HWND w) {
                const std::string after = drawing();
                // Everything that does not belong to row 1 is identical before and after Enter.
                EXPECT_EQ(rows_of(after, 1, false), rows_of(before, 1, false)) << "only the circle changed";
                EXPECT_NE(rows_of(after, 1, true).find(" 2.000000\n"), std::string::npos) << after;
                // The drawing holds 6 elements after the circle is rebuilt in place.
                EXPECT_EQ(bxr_geteledata_count(), 6);
                before = after;
                // A rectangle's corner follows only the next run.
                bxrSetCellCellText(grid(), 2, 7, "6");
                pgtest::enter(w, 2, 7);
                // Marks the program as changed, as the flag check in the next step shows.
                PostMessageA(w, 2026, reinterpret_cast<WPARAM>(grid()), 0);
              },
              [&](HWND w) {
                // Enter on the rectangle's cell left the drawing as it was; only the Run below
                // shows the new 6.
                EXPECT_EQ(drawing(), before);
                EXPECT_EQ(kredit::IsPrgChanged(), 1);
                WindowDriver::Command(w, KRRES_CMD_PE_RUN);
              },
              [&](HWND w) {
                EXPECT_NE(rows_of(drawing(), 2, true).find(" 6.000000"), std::string::npos) << drawing();
                EXPECT_EQ(kredit::IsPrgChanged(), 1) << "Run keeps the changed flag";
                kredit::SetPrgChanged(0);
                WindowDriver::Command(w, KRRES_CMD_ED_CLOSE);
              }});
}

TEST_F(DrawEditWindow, ATypeChangeKeepsCellsOnlyWithinItsFamily) {
  Family family(kShapes);
  run_window(nullptr, family.file(), "V_FX_0", nullptr,
             {[&](HWND w) {
                bxrSetCellCellText(grid(), 0, 0, "3");  // line -> circle
                pgtest::enter(w, 0, 0);
              },
              [&](HWND w) {
                bxrSetCellCellText(grid(), 1, 0, "13");  // circle -> loop
                // A circle turned into a loop loses its operands and its comment.
                pgtest::enter(w, 1, 0);
              },
              [&](HWND w) {
                ASSERT_EQ(program_count(), 3);
                EXPECT_EQ(current_draw()->program->cmds[0].type, 3);
                EXPECT_EQ(cell(0, 7), "5") << "kept";
                EXPECT_EQ(current_draw()->program->cmds[1].type, 13);
                EXPECT_EQ(cell(1, 7), "") << "cleared";
                EXPECT_EQ(cell(1, 11), "");
                kredit::SetPrgChanged(0);
                WindowDriver::Command(w, KRRES_CMD_ED_CLOSE);
              }});
}

bool paste_enabled(HWND window) {
  const UINT state = GetMenuState(GetMenu(window), KRRES_CMD_ED_PASTE, MF_BYCOMMAND);
  // The paste entry counts as enabled only when neither grayed nor disabled is set.
  const bool menu = (state & (MF_GRAYED | MF_DISABLED)) == 0;
  const bool button =
      SendMessageA(GetDlgItem(window, KRRES_C_ED_TOOLBAR), TB_ISBUTTONENABLED, KRRES_CMD_ED_PASTE, 0) != 0;
  // Menu entry and toolbar button must agree, or the check fails; the result is true only when
  // both are enabled.
  EXPECT_EQ(menu, button);
  return menu && button;
}

TEST_F(DrawEditWindow, CopyPasteKeepsTheSourceAndCutPasteMovesIt) {
  Family family(0, 0);
  run_window(nullptr, family.file(), "V_HEXBOLT_0", nullptr,
             {[&](HWND w) {
                EXPECT_FALSE(paste_enabled(w));
                pgtest::go_to(w, 6);  // shank: lower edge
                WindowDriver::Command(w, KRRES_CMD_ED_COPY);
              },
              [&](HWND w) {
                EXPECT_TRUE(paste_enabled(w));
                pgtest::go_to(w, 1);
                WindowDriver::Command(w, KRRES_CMD_ED_PASTE);
              },
              [&](HWND w) {
                EXPECT_EQ(lines(), 12);
                EXPECT_EQ(cell(1, 11), "shank: lower edge");
                EXPECT_EQ(cell(6, 11), "shank: lower edge");
                EXPECT_TRUE(paste_enabled(w)) << "the source stays marked";
                EXPECT_EQ(program_count(), 12);
                // Cut line 3 (head: top face) onto line 9.
                pgtest::go_to(w, 2);
                WindowDriver::Command(w, KRRES_CMD_ED_CUT);
              },
              [&](HWND w) {
                pgtest::go_to(w, 8);
                WindowDriver::Command(w, KRRES_CMD_ED_PASTE);
              },
              [&](HWND w) {
                // Cutting index 2 removes it, so "head: bearing face" moves up from 3 to 2, and
                // the paste target, old index 8, is now 7.
                EXPECT_EQ(lines(), 11);
                EXPECT_EQ(cell(2, 11), "head: bearing face");
                EXPECT_EQ(cell(7, 11), "head: top face");
                EXPECT_FALSE(paste_enabled(w)) << "a cut source is gone with its mark";
                EXPECT_EQ(program_count(), 11);
                kredit::SetPrgChanged(0);
                WindowDriver::Command(w, KRRES_CMD_ED_CLOSE);
              }});
}

TEST_F(DrawEditWindow, InsertAndDeleteRenumberJumpTargets) {
  Family family(kJump);
  run_window(nullptr, family.file(), "V_FX_0", nullptr,
             {[&](HWND w) {
                pgtest::go_to(w, 0);
                WindowDriver::Command(w, KRRES_CMD_ED_INSERT_AFTER);
              },
              [&](HWND w) {
                EXPECT_EQ(lines(), 9);
                EXPECT_EQ(current(), 1);
                // The jump line moves to index 2 and its target from 7 to 8, following the line
                // commented "seven".
                EXPECT_EQ(cell(2, 1), "8") << "the condition follows its target";
                EXPECT_EQ(cell(7, 11), "seven");
                pgtest::go_to(w, 1);
                WindowDriver::Command(w, KRRES_CMD_ED_DELETE);
              },
              [&](HWND w) {
                EXPECT_EQ(lines(), 8);
                // Deleting the inserted line takes the target back to 7.
                EXPECT_EQ(cell(1, 1), "7");
                EXPECT_EQ(cell(6, 11), "seven");
                // Cut line 5 and insert it before line 3: the target, behind
                // the removed source, stays on line 7.
                pgtest::go_to(w, 4);
                WindowDriver::Command(w, KRRES_CMD_ED_CUT);
              },
              [&](HWND w) {
                pgtest::go_to(w, 2);
                WindowDriver::Command(w, KRRES_CMD_ED_INSERT_PASTE);
              },
              [&](HWND w) {
                // A cut and insert-paste leaves the count at 8 and the line "seven" at index 6.
                EXPECT_EQ(lines(), 8);
                EXPECT_EQ(cell(6, 11), "seven");
                EXPECT_EQ(cell(1, 1), "7");
                kredit::SetPrgChanged(0);
                WindowDriver::Command(w, KRRES_CMD_ED_CLOSE);
              }});
}

// Line 2 jumps to line 5.
const char kJumpToFive[] =
    "1,1,0,7,,0,0,0,1,0,,,//a\r\n"
    "2,10,5,5,,,d>0,,,,,,//to 5\r\n"
    "3,1,0,7,,0,0,3,1,3,,,//three\r\n"
    "4,1,0,7,,0,0,4,1,4,,,//\r\n"
    "5,1,0,7,,0,0,5,1,5,,,//five\r\n"
    "6,1,0,7,,0,0,6,1,6,,,//\r\n"
    "7,1,0,7,,0,0,7,1,7,,,//\r\n"
    "8,1,0,7,,0,0,8,1,8,,,//\r\n";

TEST_F(DrawEditWindow, CutPasteRenumbersJumpsAroundTheRemovedSourceLine) {
  Family family(kJumpToFive);
  run_window(nullptr, family.file(), "V_FX_0", nullptr,
             {[&](HWND w) {
                // Cut line 3 and paste it onto line 7: line 5 moves up to 4,
                // and the jump of line 2 follows it.
                pgtest::go_to(w, 2);
                WindowDriver::Command(w, KRRES_CMD_ED_CUT);
              },
              [&](HWND w) {
                pgtest::go_to(w, 6);
                WindowDriver::Command(w, KRRES_CMD_ED_PASTE);
              },
              [&](HWND w) {
                EXPECT_EQ(lines(), 7);
                EXPECT_EQ(cell(3, 11), "five");
                EXPECT_EQ(cell(5, 11), "three");
                EXPECT_EQ(cell(1, 1), "4");
                EXPECT_EQ(cell(1, 2), "4");
                kredit::SetPrgChanged(0);
                WindowDriver::Command(w, KRRES_CMD_ED_CLOSE);
              }});
}

TEST_F(DrawEditWindow, LayoutWithAScreenshotAndAFaultInTheWindowProcedure) {
  Family family(0, 0);
  RECT list = {}, view_rect = {}, grid_rect = {}, client = {}, bar = {};
  run_window(nullptr, family.file(), "V_HEXBOLT_0", nullptr,
             {[&](HWND w) {
                HWND tb = GetDlgItem(w, KRRES_C_ED_TOOLBAR);
                // This toolbar has 13 buttons, against 21 in the data edit window.
                EXPECT_EQ(SendMessageA(tb, TB_BUTTONCOUNT, 0, 0), 13);
                // The side list has 8 entries, the first of them d=3.
                EXPECT_EQ(SendMessageA(kredit::PrgEditListForTest(), LB_GETCOUNT, 0, 0), 8);
                char item[1100] = {};
                SendMessageA(kredit::PrgEditListForTest(), LB_GETTEXT, 0, reinterpret_cast<LPARAM>(item));
                EXPECT_STREQ(item, "d=3");
                ShowWindow(w, SW_RESTORE);
                // A restored 900 by 600 window gives the layout a known client size.
                SetWindowPos(w, nullptr, 0, 0, 900, 600, SWP_NOZORDER);
                WindowDriver::Command(w, KRRES_CMD_PE_RUN);  // fits the drawing to the view
              },
              [&](HWND w) {
                // Maps a child's screen rectangle into the edit window's client coordinates.
                const auto rect_of = [&](HWND child, RECT* r) {
                  GetWindowRect(child, r);
                  MapWindowPoints(nullptr, w, reinterpret_cast<POINT*>(r), 2);
                };
                rect_of(kredit::PrgEditListForTest(), &list);
                rect_of(view(), &view_rect);
                rect_of(grid(), &grid_rect);
                GetClientRect(w, &client);
                GetClientRect(GetDlgItem(w, KRRES_C_ED_TOOLBAR), &bar);
                krtest::PixelProbe probe(w);
                // SaveArtifact returns an empty string on failure, so a nonempty one means a file
                // was written.
                EXPECT_NE(probe.SaveArtifact("draw_edit_window"), "");
                kredit::PrgEditFaultForTest();
                // With the fault armed, Run faults inside the window procedure; one box captioned
                // PrgEdit reports it and the window remains for the close.
                WindowDriver::Command(w, KRRES_CMD_PE_RUN);
              },
              [&](HWND w) {
                ASSERT_EQ(boxes_.boxes().size(), 1u);
                EXPECT_EQ(boxes_.boxes()[0].caption, "PrgEdit");
                WindowDriver::Command(w, KRRES_CMD_ED_CLOSE);
              }});
  // The expected layout comes from the same function the window uses, fed the measured client size
  // and toolbar bottom.
  const kredit::PrgLayout l = kredit::PrgEditLayout(client.right, client.bottom, bar.bottom);
  EXPECT_EQ(list.left, l.list.x);
  EXPECT_EQ(list.top, l.list.y);
  // The side list is 150 pixels wide, and the grid spans the whole client width.
  EXPECT_EQ(list.right - list.left, 150);
  EXPECT_EQ(view_rect.right - view_rect.left, l.view.width);
  EXPECT_EQ(grid_rect.top, l.grid.y);
  EXPECT_EQ(grid_rect.right - grid_rect.left, client.right);
}


// The extension command library: the test's own library beside the program,
// named by key "0" of a main-ini section; its log of every call.
class ExtensionLibrary : public DrawEditWindow {
 protected:
  void SetUp() override {
    log_ = dir_.file("excmd.log");
    // The test library writes its log to the path in this variable.
    SetEnvironmentVariableA("KREXCMD_LOG", log_.c_str());
    bxrWritePrivateInifileStringByIntKey("EXCMD_3D", 0, "krexcmd_test.dll");
    // Key 0 of each section names the library to load: a test library, one without the event
    // entry, and a blank name.
    bxrWritePrivateInifileStringByIntKey("EXCMD_NOEVENT", 0, "krexcmd_noevent.dll");
    bxrWritePrivateInifileStringByIntKey("EXCMD_BLANK", 0, " ");
  }
  void TearDown() override {
    // Clears the variables the steps set, so later tests start with default answers and colour.
    for (const char* name : {"KREXCMD_LOG", "KREXCMD_COLOR", "KREXCMD_ANSWER_4", "KREXCMD_ANSWER_7"})
      SetEnvironmentVariableA(name, nullptr);
    bxrWritePrivateInifileStringByIntKey("EXCMD_3D", 0, "");
    bxrWritePrivateInifileStringByIntKey("EXCMD_NOEVENT", 0, "");
  }
  // The log's lines since the last call.
  std::vector<std::string> Events() {
    std::vector<std::string> lines;
    const std::string text = edtest::slurp(log_);
    size_t start = 0;
    // Splits the log at each newline; a last line without one is neither returned nor counted in
    // seen_.
    for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
      lines.push_back(text.substr(start, nl - start));
    // min guards against a log shorter than at the last call, in which case every line is
    // returned.
    std::vector<std::string> fresh(lines.begin() + static_cast<long>(std::min(seen_, lines.size())), lines.end());
    seen_ = lines.size();
    return fresh;
  }
  static std::string hex(const void* p) {
    char buf[32];
    // Lower-case hex without a prefix, the form in which the log prints pointers.
    std::snprintf(buf, sizeof buf, "%llx", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(p)));
    return buf;
  }
  krtest::TempDir dir_;
  std::string log_;
  // Number of log lines already returned by Events.
  size_t seen_ = 0;
};

const char kExtended[] =
    "1,1,0,7,,0,0,0,5,0,,,//line\r\n"
    "2,301,4,0,7,0,k,2,,,,,//extended\r\n"
    "3,3,0,7,,0,0,0,d,,,,//circle\r\n";

bool contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST_F(ExtensionLibrary, EventsCarryTheirArgumentsAndAnswers) {
  Family family(kExtended);
  bxrcurrentdb* db = bxrGetCurrentDB();
  // "EXCMD_3D" names the section whose key 0 loads krexcmd_test.dll for this window.
  run_window(nullptr, family.file(), "V_FX_0", "EXCMD_3D",
             {[&](HWND w) {
                EXPECT_NE(GetModuleHandleA("krexcmd_test.dll"), nullptr);
                const std::vector<std::string> opened = Events();
                ASSERT_FALSE(opened.empty());
                // The first event names the grid handed to the library.
                EXPECT_EQ(opened[0], "init " + hex(grid()));
                EXPECT_TRUE(contains(opened, "event 1 1 cmd301 " + hex(db))) << log_;
                char text[1024] = {};
                bxrGetCommandText(grid(), text, sizeof text, 301);
                EXPECT_STREQ(text, "301:TestCmd");
                // The extended type 301 shows in the type cell with the name the library gives it.
                EXPECT_EQ(cell(1, 0), "301:TestCmd");
                pgtest::go_to(w, 1, 5);
              },
              [&](HWND w) {
                const std::vector<std::string> moved = Events();
                EXPECT_TRUE(contains(moved, "event 2 1 cmd301 " + hex(&current_draw()->current)));
                // (1 << 16) + 0 is 65536, the decimal form in which the log holds this argument.
                EXPECT_TRUE(contains(moved, "event 6 " + std::to_string((1 << 16) + 0) + " " + hex(view()) + " " +
                                                hex(current_draw())))
                    << ::testing::PrintToString(moved);
                // Enter in an operand cell; the library answers 0: nothing more.
                SetEnvironmentVariableA("KREXCMD_ANSWER_4", "0");
                pgtest::enter(w, 1, 5);
              },
              [&](HWND w) {
                // With answer 0, Enter produces event 4 and nothing after it.
                EXPECT_EQ(Events(), std::vector<std::string>{"event 4 1 0 0"});
                // Answer 2: the line is refreshed, so its colour is asked for.
                SetEnvironmentVariableA("KREXCMD_ANSWER_4", "2");
                SetEnvironmentVariableA("KREXCMD_COLOR", "6");
                pgtest::enter(w, 1, 5);
              },
              [&](HWND w) {
                const std::vector<std::string> refreshed = Events();
                ASSERT_FALSE(refreshed.empty());
                EXPECT_EQ(refreshed[0], "event 4 1 0 0");
                EXPECT_TRUE(contains(refreshed, "event 3 1 colour0 0")) << ::testing::PrintToString(refreshed);
                ASSERT_GE(program_count(), 2);
                std::string line;
                kredit::PrgGridLineText(grid(), 1, &line);
                // The 6 in the fourth field is the colour the library returned from KREXCMD_COLOR
                // after event 3.
                EXPECT_EQ(line.substr(0, 11), "2,301,0,6,,") << "the colour after event 3";
                // This posted message with argument 3 produces event 5, which the next step finds
                // last in the log.
                PostMessageA(w, 2029, reinterpret_cast<WPARAM>(grid()), 3);
              },
              [&](HWND w) {
                EXPECT_EQ(Events().back(), "event 5 1 0 0");
                // A type change to an extended type: kept with a nonzero answer.
                SetEnvironmentVariableA("KREXCMD_ANSWER_7", "1");
                bxrSetCellCellText(grid(), 0, 0, "301:TestCmd");
                pgtest::enter(w, 0, 0);
              },
              [&](HWND w) {
                const std::vector<std::string> changed = Events();
                EXPECT_TRUE(contains(changed, "event 7 0 12d 0")) << ::testing::PrintToString(changed);
                const auto* kept = static_cast<const PrgExBlock*>(current_draw()->program->cmds[0].block);
                ASSERT_NE(kept, nullptr);
                // The nonzero answer kept the line's earlier operands, so operand 5 still reads 5.
                EXPECT_STREQ(kept->operand[5], "5") << "cells 1-11 kept";
                SetEnvironmentVariableA("KREXCMD_ANSWER_7", "0");
                bxrSetCellCellText(grid(), 2, 0, "302:Other");
                pgtest::enter(w, 2, 0);
              },
              [&](HWND w) {
                const auto* cleared = static_cast<const PrgExBlock*>(current_draw()->program->cmds[2].block);
                ASSERT_NE(cleared, nullptr);
                // With answer 0 the type change clears the operands: operand 5 is null or empty.
                EXPECT_TRUE(!cleared->operand[5] || !*cleared->operand[5]) << "cells cleared";
                kredit::SetPrgChanged(0);
                WindowDriver::Command(w, KRRES_CMD_ED_CLOSE);
              }});
  // The library is unloaded once the window has closed.
  EXPECT_EQ(GetModuleHandleA("krexcmd_test.dll"), nullptr) << "freed with the window";
}

TEST_F(ExtensionLibrary, NoLibraryWithoutTheEventEntryABlankKeyOrNoSection) {
  Family family(kExtended);
  // The last run passes nullptr, so no library section is named at all.
  for (const char* section : {"EXCMD_NOEVENT", "EXCMD_BLANK", "EXCMD_MISSING", static_cast<const char*>(nullptr)}) {
    run_window(nullptr, family.file(), "V_FX_0", section,
               {[&](HWND w) {
                  EXPECT_EQ(GetModuleHandleA("krexcmd_noevent.dll"), nullptr) << (section ? section : "null");
                  EXPECT_EQ(GetModuleHandleA("krexcmd_test.dll"), nullptr);
                  // Without a library an extended line shows its type, goto and comment only.
                  EXPECT_EQ(cell(1, 0), "");
                  EXPECT_EQ(cell(1, 5), "");
                  EXPECT_EQ(cell(1, 11), "extended");
                  WindowDriver::Command(w, KRRES_CMD_ED_CLOSE);
                }});
  }
  // None of the four runs loads a library, so nothing is logged.
  EXPECT_TRUE(Events().empty());
}

}  // namespace draw_edit_window_test
