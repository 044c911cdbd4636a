// The data edit window under Wine with the real grid: layout and colours,
// the copy marks and paste cases, fill value, the close questions, one
// window at a time, the owner hidden while it is open, saving the sample
// family back unchanged, and a fault inside the window procedure.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>

#include "bxrcode/bxrcode.h"
#include "editor_window_util.h"
#include "krres_ids.h"
#include "bxrlayer/resources.h"
#include "bxrlayer/shared.h"

namespace data_edit_window_test {

using edtest::click;
using edtest::Family;
using edtest::grid;
using edtest::res;
using edtest::parts_id;
using edtest::run_window;
using edtest::select_body;
using edtest::text;
using edtest::var_id;
using krtest::WindowDriver;

// Most tests open the window without an owner: hiding and showing a
// top-level window costs Wine seconds on a display without a window manager.
class DataEditWindow : public ::testing::Test {
 protected:
  // Only the layout test passes this window as owner, so that it can check the owner is hidden
  // while the edit window is open and visible again once the window is gone.
  krtest::ParentRecorder owner_;
  // Answers every message box with IDYES until a step calls set_answer, and records each box's
  // text and caption in order, so tests count and inspect the questions after run_window returns.
  krtest::MessageBoxCatcher boxes_{IDYES};
};

TEST_F(DataEditWindow, LayoutColoursAndTheOwnerHiddenWhileOpen) {
  Family family;
  // The owner must be visible before the window opens, or the hidden-while-open check could not
  // tell hiding apart from never being shown.
  ShowWindow(owner_.hwnd(), SW_SHOW);
  // Starts true so that a step that never runs leaves the EXPECT_FALSE below failing.
  bool owner_visible = true;
  RECT grid_rect = {}, bar = {};
  EXPECT_EQ(run_window(owner_.hwnd(), family.file(),
                       {[&](HWND w) {
                          owner_visible = IsWindowVisible(owner_.hwnd()) != 0;
                          GetWindowRect(grid(), &grid_rect);
                          // Two points are mapped, turning the grid's screen rectangle into the
                          // edit window's client coordinates, which is what the left 0 and top
                          // bar.bottom + 5 checks compare against.
                          MapWindowPoints(nullptr, w, reinterpret_cast<POINT*>(&grid_rect), 2);
                          // The toolbar child (the TB_ messages below address it); its client
                          // bottom is its height, used later for the grid's top.
                          GetClientRect(GetDlgItem(w, 16401), &bar);
                          // Widths go by position across: positions 0 and 1 are 30 and 160 pixels,
                          // the same numbers the reference test adds up to find a header's x.
                          EXPECT_EQ(bxrGetRowWidth(grid(), 0), 30);
                          EXPECT_EQ(bxrGetRowWidth(grid(), 1), 160);
                          EXPECT_EQ(text(0, 1), res(KRRES_S_ED_TEMPLATE_LABEL));
                          EXPECT_EQ(text(1, 1), "ISO 4017 M?dx?l-?PC");
                          EXPECT_EQ(text(1, 2), "d");
                          EXPECT_EQ(text(2, 1), "M3");
                          EXPECT_EQ(text(2, 7), "10");
                          // Cell (2,7) carries an 8-entry choice list and edit mode 3, unlike the
                          // plain typed cells of mode 1 checked next.
                          EXPECT_EQ(bxrCellGetCurListCount(grid(), 2, 7), 8);
                          EXPECT_EQ(bxrGetCellEditMode(grid(), 2, 7), 3);
                          EXPECT_EQ(bxrGetCellEditMode(grid(), 2, 2), 1);
                          EXPECT_EQ(bxrGetCellEditMode(grid(), 1, 3), 1);
                          EXPECT_EQ(bxrGetCellEditMode(grid(), 3, 1), 1);
                          EXPECT_EQ(bxrGetCellBGColor(grid(), 1, 2), GetSysColor(COLOR_BTNFACE));
                          EXPECT_EQ(bxrGetCellTextColor(grid(), 2, 2), RGB(0, 0, 0));
                          EXPECT_EQ(bxrCellGetCurListCount(grid(), 1, 8), 4);  // PC's choices
                          HWND tb = GetDlgItem(w, 16401);
                          EXPECT_EQ(SendMessageA(tb, TB_BUTTONCOUNT, 0, 0), 21);
                          // Of the eight toolbar buttons numbered from 24577, only the first two
                          // (v = 0 and 1) are checked for this family.
                          for (int v = 0; v < 8; ++v)
                            EXPECT_EQ(SendMessageA(tb, TB_ISBUTTONCHECKED, 24577 + v, 0) != 0, v <= 1)
                                << "view " << v;
                          // No mark has been set yet, so paste starts disabled.
                          EXPECT_FALSE(edtest::paste_enabled(w));
                          edtest::screen_size(w);
                        },
                        [&](HWND w) {
                          edtest::screenshot(w, "data_edit_window");
                          WindowDriver::Command(w, 40001);
                        }}),
            1);
  // Read inside the first step while the window was open; the owner must have been hidden then and
  // shown again now.
  EXPECT_FALSE(owner_visible);
  EXPECT_TRUE(IsWindowVisible(owner_.hwnd()));
  EXPECT_EQ(grid_rect.left, 0);
  // The grid starts at the client's left edge and 5 pixels below the toolbar's bottom.
  EXPECT_EQ(grid_rect.top, bar.bottom + 5);
  EXPECT_TRUE(boxes_.boxes().empty()) << "closing an unchanged window asks nothing";
}

TEST_F(DataEditWindow, ReferenceVariablesAreColouredReadOnlyAndFilledWithTheirIDs) {
  // A family of two variables, d and r, and two parts rows; r's line differs from d's in its later
  // fields, and the checks below show r's position 3 coloured and read-only.
  Family family(
      "[DATA]\r\n[PROPERTY]\r\nV=2\r\nS=2\r\nL=3\r\nI=\r\n[PROPERTY_END]\r\n[VAR]\r\n"
      "1=d,0,1,0,,,0,,,,0,0,-1,0,'\r\n2=r,0,1,0,,,0,,,,1,99,1,0,'\r\n[VAR_END]\r\n"
      "[PARTS_SET]\r\n,,,5,,0,\r\n,,,6,,0,\r\n[PARTS_SET_END]\r\n[PARTS_DATA]\r\n"
      "A\t1\tx\t\r\nB\t2\ty\t\r\n[PARTS_DATA_END]\r\n[DATA_END]\r\n");
  // Reads the int stored as item data at position 3 of a line; data of any other size, such as
  // none, yields -1 instead of being dereferenced.
  const auto refer_id = [](int line) {
    return bxrGetCellItemDataSize(grid(), line, 3) == sizeof(int)
               ? *static_cast<const int*>(bxrGetCellpItemData(grid(), line, 3))
               : -1;
  };
  run_window(nullptr, family.file(),
             {[&](HWND w) {
                // Cell (1,3) is r's header on the variable line; d's header at (1,2) keeps the
                // button-face colour.
                EXPECT_EQ(bxrGetCellBGColor(grid(), 1, 3), RGB(135, 206, 250));
                EXPECT_EQ(bxrGetCellBGColor(grid(), 1, 2), GetSysColor(COLOR_BTNFACE));
                EXPECT_EQ(bxrGetCellTextColor(grid(), 2, 3), RGB(112, 112, 112));
                // Edit mode 0 is what makes the body cells of r read-only, and their text is grey.
                EXPECT_EQ(bxrGetCellEditMode(grid(), 2, 3), 0);
                HWND tb = GetDlgItem(w, 16401);
                // This family checks button 24580 and not 24577, unlike the first layout test.
                EXPECT_NE(SendMessageA(tb, TB_ISBUTTONCHECKED, 24580, 0), 0);
                EXPECT_EQ(SendMessageA(tb, TB_ISBUTTONCHECKED, 24577, 0), 0);
                // Fill value takes the cell's referenced parts ID to every row.
                bxrSetCellText(grid(), 3, 3, "M8");
                const int id = 42;
                // The ID is set as int-sized item data so that refer_id can read it back from the
                // other lines after the fill.
                bxrSetCellItemData(grid(), 3, 3, &id, sizeof id, nullptr);
                edtest::select_body(3, 3);
                // The fill asks first (see the fill test); the catcher's default IDYES lets it go
                // ahead.
                WindowDriver::Command(w, 40011);
              },
              [&](HWND w) {
                // Both body lines, 2 and 3, now carry the text M8 and the ID 42.
                EXPECT_EQ(text(2, 3), "M8");
                EXPECT_EQ(refer_id(2), 42);
                EXPECT_EQ(refer_id(3), 42);
                edtest::select_body(2, 2);  // the current cell's headers are highlighted
                edtest::screen_size(w);
              },
              [&](HWND w) {
                const krtest::PixelProbe probe = edtest::screenshot(w, "data_edit_window_reference");
                // The reference variable's header cell is sky blue on screen.
                RECT g;
                GetWindowRect(grid(), &g);
                RECT win;
                GetWindowRect(w, &win);
                const int x = g.left - win.left + 30 + 160 + bxrGetRowWidth(grid(), 2) +
                              bxrGetRowWidth(grid(), 3) / 2;
                const int y = g.top - win.top + bxrGetRowHeight(grid(), 0) +
                              bxrGetRowHeight(grid(), 1) / 2;
                EXPECT_EQ(probe.at(x, y), RGB(135, 206, 250));
                // Clearing the changed flag keeps the close from asking, which with the default
                // Yes would save the edits into the family file.
                kredit::SetDataChanged(0);
                WindowDriver::Command(w, 40001);
              }});
}

TEST_F(DataEditWindow, PastedPartsRowsKeepOrMoveTheirIDs) {
  Family family;
  int rows_before = 0;
  run_window(nullptr, family.file(),
             {[&](HWND w) {
                // This grid's names are crossed: bxrGetColCount counts lines (parts rows), while
                // bxrGetRowCount counts positions across.
                rows_before = bxrGetColCount(grid());
                EXPECT_EQ(parts_id(5), 4);
                select_body(2, 2);  // M3, parts ID 1
                // Marks the M3 row; the next step shows the mark enabling paste.
                WindowDriver::Command(w, 40003);
              },
              [&](HWND w) {
                EXPECT_TRUE(edtest::paste_enabled(w));
                select_body(5, 3);
                WindowDriver::Command(w, 40005);
              },
              [&](HWND w) {
                EXPECT_EQ(text(5, 1), "M3");
                EXPECT_EQ(text(5, 3), "0.5");
                EXPECT_EQ(parts_id(5), 4) << "the copy keeps the ID of the row it replaced";
                EXPECT_EQ(parts_id(2), 1);
                // A paste sets the changed flag.
                EXPECT_EQ(kredit::IsDataChanged(), 1);
                select_body(2, 2);
                // Marks the same row again; this time the expectations below show the source
                // removed, so the mark is a cut.
                WindowDriver::Command(w, 40004);
              },
              [&](HWND w) {
                select_body(7, 2);  // M10, parts ID 6
                WindowDriver::Command(w, 40005);
              },
              [&](HWND w) {
                EXPECT_EQ(bxrGetColCount(grid()), rows_before - 1) << "cut deletes the source";
                EXPECT_EQ(text(6, 1), "M3");
                EXPECT_EQ(parts_id(6), 1) << "cut moves the source's ID";
                EXPECT_EQ(text(2, 1), "M4");
                EXPECT_FALSE(edtest::paste_enabled(w)) << "the cut mark is used up";
                kredit::SetDataChanged(0);
                WindowDriver::Command(w, 40001);
              }});
}

TEST_F(DataEditWindow, APastedVariableGetsANewIDWhenNeeded) {
  Family family;
  run_window(nullptr, family.file(),
             {[&](HWND w) {
                click(1, 2);  // d, ID 1
                EXPECT_EQ(bxrGetCurrentCellBlockType(grid()), 2);
                WindowDriver::Command(w, 40003);
              },
              [&](HWND w) {
                click(1, 4);  // s, ID 3
                EXPECT_TRUE(edtest::paste_enabled(w));
                // Pastes over position 4, the variable s with ID 3.
                WindowDriver::Command(w, 40005);
              },
              [&](HWND w) {
                EXPECT_EQ(text(1, 4), "d");
                EXPECT_EQ(text(2, 4), "3");
                // The pasted variable's ID is cleared to -1 rather than taken from d or s.
                EXPECT_EQ(var_id(4), -1);
                // The call also stores the ID on the position, as var_id(4) shows after it.
                EXPECT_EQ(kredit::DataEditFreeVarID(grid(), 4), 3) << "3 is free among {1,2,4,...}";
                EXPECT_EQ(var_id(4), 3);
                // The source d keeps ID 1.
                EXPECT_EQ(var_id(2), 1);
                kredit::SetDataChanged(0);
                WindowDriver::Command(w, 40001);
              }});
}

TEST_F(DataEditWindow, DeleteAndInsertClearOnlyTheirKindsMark) {
  Family family;
  int positions = 0;
  run_window(nullptr, family.file(),
             {[&](HWND w) {
                select_body(3, 2);  // row M4
                WindowDriver::Command(w, 40003);
              },
              [&](HWND w) {
                click(1, 3);  // variable P
                // A variable mark is set while the row mark from the previous step is still held.
                WindowDriver::Command(w, 40003);
              },
              [&](HWND w) {
                EXPECT_TRUE(edtest::paste_enabled(w));
                // Positions across, counted before one is deleted.
                positions = bxrGetRowCount(grid());
                click(1, 5);
                WindowDriver::Command(w, 40006);  // delete the variable k
              },
              [&](HWND w) {
                // Deleting variable k removes one position.
                EXPECT_EQ(bxrGetRowCount(grid()), positions - 1);
                click(1, 3);
                EXPECT_FALSE(edtest::paste_enabled(w)) << "the variable mark is gone";
                select_body(6, 2);
                // Selecting a body cell makes the row mark the relevant one again, and it survived
                // the variable delete.
                EXPECT_TRUE(edtest::paste_enabled(w)) << "the row mark stays usable";
                WindowDriver::Command(w, 40005);
              },
              [&](HWND w) {
                EXPECT_EQ(text(6, 1), "M4");
                select_body(4, 2);
                WindowDriver::Command(w, 40007);  // insert a row after
              },
              [&](HWND w) {
                EXPECT_FALSE(edtest::paste_enabled(w)) << "insert clears the row mark";
                EXPECT_EQ(text(5, 1), "");
                kredit::SetDataChanged(0);
                WindowDriver::Command(w, 40001);
              }});
}

TEST_F(DataEditWindow, InsertAndPasteTakesTheSourceBehindTheInsertionPoint) {
  Family family;
  int lines = 0;
  run_window(nullptr, family.file(),
             {[&](HWND w) {
                lines = bxrGetColCount(grid());
                select_body(7, 2);  // M10
                WindowDriver::Command(w, 40003);
              },
              [&](HWND w) {
                select_body(3, 2);  // M4
                WindowDriver::Command(w, 40010);
              },
              [&](HWND w) {
                EXPECT_EQ(bxrGetColCount(grid()), lines + 1);
                EXPECT_EQ(text(3, 1), "M10");
                EXPECT_EQ(text(3, 2), "10");
                EXPECT_EQ(text(4, 1), "M4");
                EXPECT_EQ(text(8, 1), "M10");
                EXPECT_NE(parts_id(3), parts_id(8)) << "the pasted copy has its own ID";
                EXPECT_NE(parts_id(3), 0);
                kredit::SetDataChanged(0);
                WindowDriver::Command(w, 40001);
              }});
}

TEST_F(DataEditWindow, FillValueAsksMessage76AndSetsEveryRow) {
  Family family;
  run_window(nullptr, family.file(),
             {[&](HWND w) {
                // The cell's new text is what the fill spreads to every line; answering No first
                // must leave the other lines alone.
                bxrSetCellText(grid(), 4, 8, "A2-70");
                select_body(4, 8);
                boxes_.set_answer(IDNO);
                WindowDriver::Command(w, 40011);
              },
              [&](HWND w) {
                EXPECT_EQ(text(2, 8), "8.8") << "No leaves the rows";
                boxes_.set_answer(IDYES);
                WindowDriver::Command(w, 40011);
              },
              [&](HWND w) {
                for (int line = 2; line < 12; ++line) EXPECT_EQ(text(line, 8), "A2-70") << line;
                EXPECT_EQ(kredit::IsDataChanged(), 1);
                kredit::SetDataChanged(0);
                WindowDriver::Command(w, 40001);
              }});
  // One box per fill command: the No and then the Yes.
  ASSERT_EQ(boxes_.boxes().size(), 2u);
  char expected[1024];
  // The second question must equal the resource string formatted with the same arguments; the
  // first is checked by count only.
  KRResSprintfByID(expected, sizeof expected, KRRES_S_ED_FILL_ASK, 7, "A2-70");
  EXPECT_EQ(boxes_.boxes()[1].text, expected);
  EXPECT_EQ(boxes_.boxes()[1].caption, res(KRRES_S_ED_QUESTION));
}

TEST_F(DataEditWindow, ClosingAChangedWindowAsks86AndCancelKeepsItOpen) {
  Family family;
  const std::string before = edtest::slurp(family.file());
  bool open_after_cancel = false;
  run_window(nullptr, family.file(),
             {[&](HWND w) {
                bxrSetCellText(grid(), 2, 3, "9");
                // The message sent with the grid's handle follows the text change so that the
                // window counts as changed and the close asks.
                SendMessageA(w, 2026, reinterpret_cast<WPARAM>(grid()), 0);
                boxes_.set_answer(IDCANCEL);
                // Posted rather than sent, so the close runs from the message loop after this step
                // returns and the next step sees its result.
                PostMessageA(w, WM_CLOSE, 0, 0);
              },
              [&](HWND w) {
                // Cancel must leave the window in place.
                open_after_cancel = IsWindow(w) != 0;
                boxes_.set_answer(IDNO);
                PostMessageA(w, WM_CLOSE, 0, 0);
              }});
  EXPECT_TRUE(open_after_cancel);
  // One question per close attempt: Cancel, then No.
  ASSERT_EQ(boxes_.boxes().size(), 2u);
  char expected[1024];
  // The title argument is the same byte string the save test reads back as the file's title.
  KRResSprintfByID(expected, sizeof expected, KRRES_S_ED_DATA_SAVE_ASK, "\x83\x7B\x83\x8B\x83\x67");
  EXPECT_EQ(boxes_.boxes()[0].text, expected);
  // The file's bytes, taken before the window opened, are unchanged after No.
  EXPECT_EQ(edtest::slurp(family.file()), before) << "No closes without saving";
}

TEST_F(DataEditWindow, OneWindowAtATime) {
  Family family;
  int second = -1;
  EXPECT_EQ(run_window(nullptr, family.file(),
                       {[&](HWND w) {
                          // A second window requested while one is open returns 0 and does not
                          // replace the first.
                          second = bxrCreateDataEditWindow(nullptr, "", family.file().c_str(),
                                                           "BXRDATA");
                          WindowDriver::Command(w, 40001);
                        }}),
            1);
  EXPECT_EQ(second, 0);
}

TEST_F(DataEditWindow, SavingTheSampleUnchangedWritesItsTextBack) {
  Family family;
  // The update ID and file ID are read before saving: each save adds one to the update ID.
  const int update = bxrGetComPressFileUpdateID(family.file().c_str());
  const int id = bxrGetComPressFileID(family.file().c_str());
  run_window(nullptr, family.file(),
             {[&](HWND w) {
                boxes_.set_answer(IDYES);
                // The save asks first; Yes lets it write the unchanged data.
                WindowDriver::Command(w, 40002);
              },
              [&](HWND w) {
                // A save leaves the changed flag at 0.
                EXPECT_EQ(kredit::IsDataChanged(), 0);
                WindowDriver::Command(w, 40002);
              },
              [&](HWND w) { WindowDriver::Command(w, 40001); }});
  // Each of the two save commands asks once, and the close asks nothing because nothing changed.
  EXPECT_EQ(boxes_.boxes().size(), 2u) << "two save questions, no close question";
  const std::string sample = edtest::crlf(
      edtest::slurp(krtest::data_path(KR_SAMPLE_SOURCE_DIR, "iso4017_hexbolt/BXRDATA.txt")));
  krtest::TempDir out;
  // Expands the BXRDATA section into a temporary file, which must match the sample byte for byte.
  ASSERT_EQ(WriteBxrexpandedFile(family.file().c_str(), out.file("s").c_str(), "BXRDATA"), 1);
  EXPECT_EQ(edtest::slurp(out.file("s")), sample);
  // Two saves raise the update ID by two.
  EXPECT_EQ(bxrGetComPressFileUpdateID(family.file().c_str()), update + 2);
  char title[200] = {};
  bxrGetComPressFileTitle(family.file().c_str(), title, sizeof title);
  EXPECT_STREQ(title, "\x83\x7B\x83\x8B\x83\x67");
  edtest::ReadBack back(family.file());
  // The saved file still reads as ten rows, the last of them M24.
  EXPECT_EQ(back->rowCount, 10);
  EXPECT_STREQ(back->rows[9].partsName, "M24");
  ASSERT_EQ(WriteBxrexpandedFile(family.file().c_str(), out.file("v3d").c_str(), "V23_HEXBOLT_0"), 1);
  ASSERT_EQ(WriteBxrexpandedFile(family.file().c_str(), out.file("v0").c_str(), "V_HEXBOLT_0"), 1);
  ASSERT_EQ(WriteBxrexpandedFile(family.file().c_str(), out.file("v1").c_str(), "V_HEXBOLT_1"), 1);
  // A file ID of 0 is recorded as kSampleID instead; the four expanded sections are registered
  // with their texts.
  edtest::CheckedFiles::Add(family.file(), id ? id : edtest::kSampleID, update + 2,
                            "\x83\x7B\x83\x8B\x83\x67",
                            {{"V23_HEXBOLT_0", edtest::slurp(out.file("v3d"))},
                             {"V_HEXBOLT_0", edtest::slurp(out.file("v0"))},
                             {"V_HEXBOLT_1", edtest::slurp(out.file("v1"))},
                             {"BXRDATA", sample}});
}

TEST_F(DataEditWindow, AFaultInsideTheWindowShowsTheErrorBoxAndTheWindowStays) {
  Family family;
  bool open = false;
  run_window(nullptr, family.file(),
             {[&](HWND w) {
                boxes_.set_answer(IDOK);
                // Arms the fault with false, unlike the setup test's true; the command that
                // follows then faults inside the window procedure.
                kredit::DataEditFaultForTest(false);
                WindowDriver::Command(w, 40013);
              },
              [&](HWND w) {
                open = IsWindow(w) != 0;
                WindowDriver::Command(w, 40001);
              }});
  // The fault is reported and the window survives it.
  EXPECT_TRUE(open);
  ASSERT_EQ(boxes_.boxes().size(), 1u);
  // The caption differs from the setup fault's "DataEdit".
  EXPECT_EQ(boxes_.boxes()[0].caption, "Data_Edit");
}

TEST_F(DataEditWindow, AFaultWhileSettingUpShowsTheErrorBoxAndRestoresTheCommandWindow) {
  Family family;
  boxes_.set_answer(IDOK);
  HWND marker = owner_.hwnd();
  // BxrSetCurhWnd returns the previous current window, and the marker becomes current before the
  // failing creation.
  void* before = BxrSetCurhWnd(marker);
  kredit::DataEditFaultForTest(true);
  // With the fault armed for setup, creation fails and returns 0.
  EXPECT_EQ(bxrCreateDataEditWindow(nullptr, "", family.file().c_str(), "BXRDATA"), 0);
  // Putting the old window back returns the one that was current, which must be the marker again
  // after the failure.
  EXPECT_EQ(BxrSetCurhWnd(before), marker) << "the previous command window is current again";
  ASSERT_EQ(boxes_.boxes().size(), 1u);
  EXPECT_EQ(boxes_.boxes()[0].caption, "DataEdit");
  // The window the fault left behind goes, with its class.
  kredit::SetDataChanged(0);
  // Destroys the window the failure left and unregisters its class, so that a later creation
  // registers it afresh.
  if (HWND w = FindWindowA("bxrkrEditDataWinClass", nullptr)) DestroyWindow(w);
  UnregisterClassA("bxrkrEditDataWinClass", kredit::EditorModule());
  MSG m;
  // Drains the thread's queue so that messages left for the destroyed window are not dispatched
  // during later tests.
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
  }
}

}  // namespace data_edit_window_test
