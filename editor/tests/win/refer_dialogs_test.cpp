// Reference variables under Wine on the packed sample catalog: the test's
// family A refers to the ISO 4032 nuts B (catalog 9). The target set up
// through dialogs 115, 189 and 191, a row chosen in 190, the data saved and
// the references read back by the core; the join modes as a table; the
// picker's columns and its OK without a row.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bxrcode/bxrcode.h"
#include "bxrbase/context.h"
#include "dialog_chain.h"
#include "dialog_support.h"
#include "editor_window_util.h"
#include "kr_packed_catalog.h"
#include "krres_ids.h"
#include "bxrlayer/readdraw.h"
#include "refer_dialogs.h"

namespace refer_test {

using edtest::Chain;
using edtest::checked;
using edtest::enabled;
using edtest::Family;
using edtest::grid;
using edtest::item_text;
using edtest::press;
using edtest::res;
using edtest::run_window;
using edtest::text;
using krtest::WindowDriver;

// The catalog ID that nm's and m's references name, checked as referPartsID after the dialogs and
// passed to the core when it resolves the saved references.
constexpr int kNuts = 9;  // catalog item B

// A: d plain; m refers to B's variable m (ID 4); nm once referred to B's
// parts names and is plain now. Rows M5, M8, X9 with parts IDs 5, 6, 7.
const char kText[] =
    "[DATA]\r\n[PROPERTY]\r\nV=3\r\nS=3\r\nL=01\r\nI=\r\n[PROPERTY_END]\r\n[VAR]\r\n"
    "1=d,1,1,0,,,0,,,,0,0,-1,0,'\r\n2=m,0,1,0,,,0,,,,1,9,4,0,'\r\n"
    "3=nm,1,1,0,,,0,,,,0,9,-1,0,'\r\n[VAR_END]\r\n"
    "[PARTS_SET]\r\n,,,5,,0,\r\n,,,6,,0,\r\n,,,7,,0,\r\n[PARTS_SET_END]\r\n[PARTS_DATA]\r\n"
    "M5\t5\t\tM5\t\r\nM8\t8\t\tM8\t\r\nX9\t9\t\tX9\t\r\n[PARTS_DATA_END]\r\n[DATA_END]\r\n";

constexpr int kM = 3, kNM = 4;  // whole-grid positions of m and nm

// Binds the shared grid and edtest::click, so a test only names the line and position it
// double-clicks.
void double_click(int line, int pos) { edtest::double_click(grid(), edtest::click, line, pos); }

// A cell without int item data reads as -1, the same as a cell that stores -1. The tests use -1 to
// mean no reference.
int refer_id(int line, int pos) {
  const int* id = kredit::GridItem<int>(grid(), line, pos);
  return id ? *id : -1;
}

// Each test runs on the packed catalog, so catalog 9 can be resolved, and every message box is
// answered Yes.
class References : public ::testing::Test {
 protected:
  void SetUp() override { krtest::UsePackedCatalog(); }
  void TearDown() override { krtest::ForgetPackedCatalog(); }
  krtest::MessageBoxCatcher boxes_{IDYES};
};

TEST_F(References, SetUpThroughTheDialogsChosenInThePickerSavedAndReadBack) {
  Family family(kText);
  // The dialog steps record into this struct, and the checks after run_window returns read it. The
  // starting values (-2, -1, true) differ from the expected ones, so a step that never ran fails
  // its check.
  struct Seen {
    int combo_count = 0, first_data = 0, selected = -2, entries = 0;
    std::string first_text;
    bool option_enabled = false, list_type = false, free_input_enabled = true;
    int widths[3] = {};
    int rows = 0, current = -1;
  } seen;
  // Each window step installs its own chain. The next step resets it before reading what the
  // dialogs left in the grid.
  std::unique_ptr<Chain> chain;
  run_window(nullptr, family.file(),
             {[&](HWND) {
                chain = std::make_unique<Chain>(std::vector<Chain::Step>{
                    [&](HWND d) {  // 115 on nm
                      // Marking nm as a reference enables the target button, and pressing it opens
                      // dialog 189, which the next step receives.
                      edtest::set_check(d, KRRES_C_VD_REFER, true);
                      edtest::press_open(d, KRRES_C_VD_REFER_TARGET);
                    },
                    [&](HWND d) {  // 189
                      HWND combo = GetDlgItem(d, KRRES_C_RT_VARS);
                      // Expected: six entries, where the first carries item data -1 and the
                      // parts-name label, and it starts selected.
                      seen.combo_count = static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0));
                      seen.first_data = static_cast<int>(SendMessageA(combo, CB_GETITEMDATA, 0, 0));
                      char first[64] = {};
                      SendMessageA(combo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(first));
                      seen.first_text = first;
                      seen.selected = static_cast<int>(SendMessageA(combo, CB_GETCURSEL, 0, 0));
                      seen.option_enabled = enabled(d, KRRES_C_RT_OPTION);
                      EXPECT_EQ(item_text(d, KRRES_C_RT_CATALOG), "9");
                      EXPECT_TRUE(edtest::dialog_screenshot(d, "refer_target_dialog"));
                      // Choosing a variable and back marks the dialog changed.
                      SendMessageA(combo, CB_SETCURSEL, 4, 0);
                      SendMessageA(d, WM_COMMAND, MAKEWPARAM(KRRES_C_RT_VARS, CBN_SELCHANGE),
                                   reinterpret_cast<LPARAM>(combo));
                      EXPECT_FALSE(enabled(d, KRRES_C_RT_OPTION));
                      SendMessageA(combo, CB_SETCURSEL, 0, 0);
                      SendMessageA(d, WM_COMMAND, MAKEWPARAM(KRRES_C_RT_VARS, CBN_SELCHANGE),
                                   reinterpret_cast<LPARAM>(combo));
                      press(d, IDOK);
                    },
                    [&](HWND d) {  // 115 again
                      // Back in 115, the target has filled the entry list with B's ten parts
                      // names. It has also set the list type and disabled free input.
                      seen.entries = static_cast<int>(SendDlgItemMessageA(d, KRRES_C_VD_ENTRIES, LB_GETCOUNT, 0, 0));
                      seen.list_type = checked(d, KRRES_C_VD_TYPE_LIST);
                      seen.free_input_enabled = enabled(d, KRRES_C_VD_FREE_INPUT);
                      // OK on 115 opens the join-mode dialog 191, which starts at None.
                      edtest::press_open(d, KRRES_C_VD_OK);
                    },
                    [&](HWND d) {  // 191
                      EXPECT_TRUE(checked(d, KRRES_C_JM_NONE));
                      // Picks By name within the BY_ID..NONE radio range. Rows are then matched to
                      // B's rows by their names.
                      CheckRadioButton(d, KRRES_C_JM_BY_ID, KRRES_C_JM_NONE, KRRES_C_JM_BY_NAME);
                      press(d, IDOK);
                    },
                    [](HWND) {}});
                chain->Start();
                double_click(1, kNM);
              },
              [&](HWND) {
                chain.reset();
                // After the chain, nm refers to catalog 9 with variable -1, which means B's parts
                // names. M5 and M8 are joined by name to B's IDs 3 and 5. X9 has no match and
                // keeps no ID.
                const VarData* v = kredit::GridItem<VarData>(grid(), 1, kNM);
                ASSERT_NE(v, nullptr);
                EXPECT_EQ(v->referStatus, 1);
                EXPECT_EQ(v->referPartsID, kNuts);
                EXPECT_EQ(v->referVarID, -1);
                EXPECT_EQ(v->mode, 2) << "the parts names listed, no free input";
                EXPECT_EQ(text(2, kNM), "M5");
                EXPECT_EQ(refer_id(2, kNM), 3);
                EXPECT_EQ(text(3, kNM), "M8");
                EXPECT_EQ(refer_id(3, kNM), 5);
                EXPECT_EQ(text(4, kNM), "") << "no nut is named X9";
                EXPECT_EQ(refer_id(4, kNM), -1);
                // The variable cell of a reference variable is coloured light blue.
                EXPECT_EQ(bxrGetCellBGColor(grid(), 1, kNM), RGB(135, 206, 250));
                chain = std::make_unique<Chain>(std::vector<Chain::Step>{
                    [&](HWND d) {  // 190 on M8's cell
                      HWND list = GetDlgItem(d, KRRES_C_RR_LIST);
                      for (int c = 0; c < 3; ++c) seen.widths[c] = ListView_GetColumnWidth(list, c);
                      seen.rows = ListView_GetItemCount(list);
                      seen.current = ListView_GetNextItem(list, -1, LVNI_SELECTED);
                      EXPECT_TRUE(edtest::dialog_screenshot(d, "refer_row_dialog"));
                      ListView_SetItemState(list, -1, 0, LVIS_SELECTED);
                      ListView_SetItemState(list, 5, LVIS_SELECTED, LVIS_SELECTED);  // M10
                      press(d, IDOK);
                    },
                    [](HWND) {}});
                chain->Start();
                double_click(3, kNM);
              },
              [&](HWND w) {
                chain.reset();
                // Choosing M10 (ID 6) for M8's row rewrites nm and also m on the same row, because
                // m also refers to B. Row 2 of m keeps its earlier join.
                EXPECT_EQ(text(3, kNM), "M10");
                EXPECT_EQ(refer_id(3, kNM), 6);
                EXPECT_EQ(text(3, kM), "8.4") << "every reference variable to B";
                EXPECT_EQ(refer_id(3, kM), 6);
                EXPECT_EQ(text(2, kM), "4.7") << "m was joined by name with nm, and stays";
                EXPECT_EQ(refer_id(2, kM), 3);
                EXPECT_EQ(kredit::IsDataChanged(), 1);
                // Saves now, and closes in the last step, so the file is written before the core
                // reads it below.
                WindowDriver::Command(w, KRRES_CMD_ED_SAVE);
              },
              [&](HWND w) { WindowDriver::Command(w, KRRES_CMD_ED_CLOSE); }});
  EXPECT_EQ(seen.combo_count, 6) << "226 and B's five variables";
  EXPECT_EQ(seen.first_data, -1);
  EXPECT_EQ(seen.first_text, res(KRRES_S_ED_PARTS_NAME));
  EXPECT_EQ(seen.selected, 0);
  EXPECT_TRUE(seen.option_enabled);
  EXPECT_EQ(seen.entries, 10) << "B's parts names";
  EXPECT_TRUE(seen.list_type);
  EXPECT_FALSE(seen.free_input_enabled);
  EXPECT_EQ(seen.rows, 10);
  EXPECT_EQ(seen.current, 4) << "M8, the cell's current row";
  EXPECT_EQ(seen.widths[0], 30);
  // The parts-name column is 15 pixels per byte of its label.
  EXPECT_EQ(seen.widths[1], 15 * static_cast<int>(res(KRRES_S_ED_PARTS_NAME).size()));
  EXPECT_EQ(seen.widths[2], 30) << "d: the longest text is two bytes";

  // The core reads the saved file and resolves each row's reference.
  ASSERT_EQ(bxr_getdatafromfile(family.file().c_str(), "BXRDATA", edtest::kSampleID), 1);
  bxrcurrentdb* db = bxrGetCurrentDB();
  ASSERT_NE(db, nullptr);
  ASSERT_EQ(db->data.rowCount, 3);
  // Arguments are the variable index (0-based: nm is 2, m is 1) and the row index. The saved IDs
  // match what the grid showed: row 0 of nm has 3, and row 1 of nm and of m has 6.
  EXPECT_EQ(bxrGetPartsDataReferDataID(db, 2, 0), 3);
  EXPECT_EQ(bxrGetPartsDataReferDataID(db, 2, 1), 6);
  EXPECT_EQ(bxrGetPartsDataReferDataID(db, 1, 1), 6);
  // B's data must be loaded as child data before FindReferData can look up its rows.
  ASSERT_NE(bxrAddChildDataFromDataBaseByCatID(kNuts), 0);
  char found[1024] = {};
  // With variable -1 the lookup returns B's parts name for ID 6, "M10". With variable 4 it returns
  // B's m value, "8.4".
  EXPECT_EQ(bxrData_FindReferData(db, 1, kNuts, -1, 0, 3, bxrGetPartsDataReferDataID(db, 2, 1), "",
                                  found),
            6);
  EXPECT_STREQ(found, "M10");
  EXPECT_EQ(bxrData_FindReferData(db, 1, kNuts, 4, 0, 3, bxrGetPartsDataReferDataID(db, 1, 1), "",
                                  found),
            6);
  EXPECT_STREQ(found, "8.4");
}

TEST_F(References, JoinModes) {
  Family family(kText);
  // One refresh per case. Before each, every cell is set to text "old" and a stored ID. The four
  // rows are M5, M8, X9 and the inserted row without block.
  struct Case {
    int mode, changed;
    std::vector<int> stored;       // cell IDs set before (0: none)
    std::vector<std::string> out;  // texts after, rows M5, M8, X9, the row without block
    std::vector<int> ids;          // IDs after (-1: none)
  };
  // Traced results: mode 1 joins by name (M5 to 3, M8 to 5). Mode 0 keeps "old", or empties the
  // three rows when changed is 1. Mode 2 maps the rows' parts IDs 5, 6 and 7 to M8, M10 and M12.
  // Mode 3 shows the stored IDs, including on the row without block.
  const Case cases[] = {
      {1, 0, {0, 0, 0, 0}, {"M5", "M8", "", "old"}, {3, 5, -1, 42}},
      {0, 0, {0, 0, 0, 0}, {"old", "old", "old", "old"}, {42, 42, 42, 42}},
      {0, 1, {0, 0, 0, 0}, {"", "", "", "old"}, {-1, -1, -1, 42}},
      {2, 0, {0, 0, 0, 0}, {"M8", "M10", "M12", "old"}, {5, 6, 7, 42}},
      {3, 0, {1, 10, 0, 2}, {"M3", "M24", "", "M4"}, {1, 10, -1, 2}},
  };
  run_window(nullptr, family.file(),
             {[&](HWND w) {
                // Selects X9's row and inserts after it, which gives the fourth row without block.
                edtest::click(4, 1);
                WindowDriver::Command(w, KRRES_CMD_ED_INSERT_AFTER);
              },
              [&](HWND w) {
                // nm refers to B's parts names from here on.
                auto* v = kredit::GridItem<VarData>(grid(), 1, kNM);
                ASSERT_NE(v, nullptr);
                // Set directly on the VarData, with no dialog, so only DataEditRefreshReference
                // acts on it.
                v->referStatus = 1;
                for (const Case& c : cases) {
                  for (int r = 0; r < 4; ++r) {
                    // A stored 0 becomes 42, so a cell the refresh leaves alone still shows 42.
                    const int id = c.stored[r] ? c.stored[r] : 42;
                    bxrSetCellText(grid(), 2 + r, kNM, "old");
                    bxrSetCellItemData(grid(), 2 + r, kNM, &id, sizeof id, nullptr);
                  }
                  EXPECT_EQ(kredit::DataEditRefreshReference(grid(), c.mode, kNM, c.changed), 1);
                  for (int r = 0; r < 4; ++r) {
                    EXPECT_EQ(text(2 + r, kNM), c.out[r]) << "mode " << c.mode << " changed " << c.changed
                                                         << " row " << r;
                    EXPECT_EQ(refer_id(2 + r, kNM), c.ids[r]) << "mode " << c.mode << " row " << r;
                    // Resolved cells are made read-only (edit mode 0). The row without block is
                    // rewritten only in mode 3, so only then is its mode checked.
                    if (r < 3 || c.mode == 3) {  // a row without block is skipped otherwise
                      EXPECT_EQ(bxrGetCellEditMode(grid(), 2 + r, kNM), 0) << "mode " << c.mode;
                    }
                  }
                }
                // Plain again: the texts stay and become editable.
                v->referStatus = 0;
                // With referStatus back at 0, the refresh keeps the last texts (M3 comes from the
                // mode 3 case). It drops the IDs and makes the cells editable with black text.
                EXPECT_EQ(kredit::DataEditRefreshReference(grid(), 0, kNM, 0), 1);
                EXPECT_EQ(text(2, kNM), "M3");
                EXPECT_EQ(refer_id(2, kNM), -1);
                EXPECT_EQ(bxrGetCellEditMode(grid(), 2, kNM), 1);
                EXPECT_EQ(bxrGetCellTextColor(grid(), 2, kNM), RGB(0, 0, 0));
                // Clears the changed flag, so closing has no unsaved edits to ask about.
                kredit::SetDataChanged(0);
                WindowDriver::Command(w, KRRES_CMD_ED_CLOSE);
              }});
}

TEST_F(References, PickerOkWithoutARowEmptiesAndCancelKeeps) {
  Family family(kText);
  std::unique_ptr<Chain> chain;
  const auto pick = [&](int button) {
    // The button is captured by value because the step runs after pick has returned. Pressing None
    // clears the picker's row before the button is pressed.
    chain = std::make_unique<Chain>(std::vector<Chain::Step>{[=](HWND d) {
                                                               press(d, KRRES_C_RR_NONE);
                                                               press(d, button);
                                                             },
                                                             [](HWND) {}});
    chain->Start();
    double_click(2, kM);
  };
  run_window(nullptr, family.file(),
             {[&](HWND) {
                // Gives row 0 B's ID 3, which fills m's cell with 4.7. This sets up a reference
                // that Cancel must keep and OK-with-None must empty.
                kredit::DataEditSetReferRow(grid(), kNuts, 0, 3);
                EXPECT_EQ(text(2, kM), "4.7");
                pick(IDCANCEL);
              },
              [&](HWND) {
                chain.reset();
                EXPECT_EQ(text(2, kM), "4.7");
                EXPECT_EQ(refer_id(2, kM), 3);
                pick(IDOK);
              },
              [&](HWND w) {
                chain.reset();
                // OK after None empties the cell's text and removes its ID.
                EXPECT_EQ(text(2, kM), "");
                EXPECT_EQ(refer_id(2, kM), -1);
                kredit::SetDataChanged(0);
                WindowDriver::Command(w, KRRES_CMD_ED_CLOSE);
              }});
}

}  // namespace refer_test
