// The variable dialog (115) and the parts-row dialog (118) under Wine, opened
// by double clicks on the real grid of the data edit window and driven by
// control id: a new variable's ID, limits with their operator saved and read
// back, the entry test and buttons, the reference state's controls, the
// parts ID a row without attribute block consumes, the view list written,
// the invisible check by application type, a fault inside a dialog.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <cstdio>
#include <string>
#include <vector>

#include "bxrcode/bxrcode.h"
#include "bxrbase/settings.h"
#include "dialog_chain.h"
#include "dialog_support.h"
#include "editor_window_util.h"
#include "krres_ids.h"

namespace var_dialogs_test {

using edtest::Chain;
using edtest::checked;
using edtest::enabled;
using edtest::Family;
using edtest::grid;
using edtest::item_text;
using edtest::press;
using edtest::run_window;
using edtest::text;
using krtest::WindowDriver;

// d and n are numbers, PC a choice list; IDs 1, 2 and 4.
const char kText[] =
    "[DATA]\r\n[PROPERTY]\r\nV=3\r\nS=2\r\nL=01\r\nI=\r\n[PROPERTY_END]\r\n[VAR]\r\n"
    "1=d,1,1,0,,,0,,,,0,0,-1,0,'Diameter\r\n2=n,0,1,0,,,0,,,,0,0,-1,0,'\r\n"
    "4=PC,2,1,1,,,0,,,,0,0,-1,0,'\r\n[VAR_END]\r\n[CUSTOM]\r\n4=5.6;8.8;\r\n[CUSTOM_END]\r\n"
    "[PARTS_SET]\r\nS_A,,,5,,0,\r\nS_B,3,,6,,0,\r\n[PARTS_SET_END]\r\n[PARTS_DATA]\r\n"
    "A\t1\t2\t8.8\t\r\nB\t3\t4\t5.6\t\r\n[PARTS_DATA_END]\r\n[DATA_END]\r\n";

// Posts a double click on a cell (whole-grid indexes) after making it current.
void double_click(int line, int pos) { edtest::double_click(grid(), edtest::click, line, pos); }

const VarData* record(int pos) {
  return kredit::GridItem<VarData>(grid(), 1, pos);
}
// The parts attribute block held by the cell at position 1 of a whole-grid line; a line just
// inserted has none (nullptr) until its parts-row dialog has opened once.
const PartsDataAttr* block(int line) { return kredit::GridItem<PartsDataAttr>(grid(), line, 1); }

// A failed screenshot fails the test without stopping it, and the failure message names the shot.
void screenshot(HWND dialog, const char* name) { EXPECT_TRUE(edtest::dialog_screenshot(dialog, name)) << name; }

// Fixture for every test here: it catches message boxes and puts the application type back after
// each test.
class VarDialogs : public ::testing::Test {
 protected:
  // Restores the application type read when the fixture was built, so a test that switches it, as
  // the parts-row test does, leaves the next test unaffected.
  void TearDown() override { BxrgAppType(&app_type_); }
  // Catches every message box and answers OK unless a test sets another answer; the recorded
  // captions are checked in the fault test.
  krtest::MessageBoxCatcher boxes_{IDOK};
  // Read before any test body runs, for TearDown to restore.
  int app_type_ = BxrgAppType(nullptr);
};

// The data's variables use IDs 1, 2 and 4, so a new variable is offered 3, the smallest unused;
// the record keeps that ID even when the dialog is cancelled.
TEST_F(VarDialogs, ANewVariableShowsTheSmallestFreeIDAndKeepsItAfterCancel) {
  Family family(kText);
  std::string id, name, title, calc;
  bool numeric = false;
  // The single step reads the new variable's controls and cancels: all texts are empty, the type
  // is number, and the reference target is disabled because the variable refers to nothing.
  Chain chain({[&](HWND d) {
    id = item_text(d, KRRES_C_VD_ID);
    name = item_text(d, KRRES_C_VD_NAME);
    title = item_text(d, KRRES_C_VD_TITLE);
    calc = item_text(d, KRRES_C_VD_CALC);
    numeric = checked(d, KRRES_C_VD_TYPE_NUMBER);
    EXPECT_FALSE(checked(d, KRRES_C_VD_TYPE_LIST));
    EXPECT_FALSE(enabled(d, KRRES_C_VD_REFER_TARGET));
    screenshot(d, "var_dialog_new");
    press(d, KRRES_C_VD_CANCEL);
  }});
  run_window(nullptr, family.file(),
             {[&](HWND w) {
                // Makes n (position 3) current, so the insert puts the new, empty variable at
                // position 4 and pushes PC to 5.
                edtest::click(1, 3);
                WindowDriver::Command(w, KRRES_CMD_ED_INSERT_AFTER);
              },
              [&](HWND) {
                EXPECT_EQ(text(1, 4), "");
                // The chain is started before the double click so it is ready to drive the dialog
                // that click opens.
                chain.Start();
                double_click(1, 4);
              },
              [&](HWND w) {
                ASSERT_NE(record(4), nullptr);
                // The dialog wrote ID 3 into the record when it showed it, and Cancel does not
                // take it back.
                EXPECT_EQ(record(4)->id, 3) << "kept after Cancel";
                kredit::SetDataChanged(0);
                WindowDriver::Command(w, KRRES_CMD_ED_CLOSE);
              }});
  EXPECT_EQ(id, "3");
  EXPECT_EQ(name + title + calc, "");
  EXPECT_TRUE(numeric);
}

// A minimum typed with its operator, ">0", goes into minExpr whole with an empty minOperator,
// survives a save and a read by the core, and is shown again as typed.
TEST_F(VarDialogs, AMinimumWithItsOperatorIsStoredWholeAndReadBack) {
  Family family(kText);
  // Message boxes in this test are answered Yes instead of OK.
  boxes_.set_answer(IDYES);
  std::string shown_again;
  // Held in a unique_ptr so it can be destroyed after the first window closes and before the
  // second chain is built.
  auto chain = std::make_unique<Chain>(std::vector<Chain::Step>{[&](HWND d) {
                 EXPECT_EQ(item_text(d, KRRES_C_VD_NAME), "d");
                 EXPECT_EQ(item_text(d, KRRES_C_VD_TITLE), "Diameter");
                 EXPECT_TRUE(checked(d, KRRES_C_VD_FREE_INPUT));
                 // The minimum combo box lists the data's three variables, d, n and PC.
                 EXPECT_EQ(SendDlgItemMessageA(d, KRRES_C_VD_MIN, CB_GETCOUNT, 0, 0), 3)
                     << "the variables' names";
                 // The operator is typed into the limit text itself; the maximum refers to the
                 // variable n.
                 edtest::set_text(d, KRRES_C_VD_MIN, ">0");
                 edtest::set_text(d, KRRES_C_VD_MAX, "<=n");
                 edtest::set_text(d, KRRES_C_VD_NAME, "D");
                 press(d, KRRES_C_VD_OK);
               },
               [&](HWND) {}});
  run_window(nullptr, family.file(),
             {[&](HWND) {
                chain->Start();
                double_click(1, 2);
              },
              [&](HWND w) {
                ASSERT_NE(record(2), nullptr);
                // StoreVarDialog puts the typed minimum into minExpr and clears minOperator for a
                // numeric variable, so the operator stays inside the expression.
                EXPECT_STREQ(record(2)->question.minExpr, ">0");
                EXPECT_STREQ(record(2)->question.minOperator, "");
                EXPECT_EQ(text(1, 2), "D");
                // Mode 1 is free input alone: in StoreVarDialog choices add 2 and free input adds
                // 1, and d has no entries.
                EXPECT_EQ(record(2)->mode, 1);
                // The OK leaves the data marked changed; the save below clears the mark.
                EXPECT_EQ(kredit::IsDataChanged(), 1);
                WindowDriver::Command(w, KRRES_CMD_ED_SAVE);
              },
              [&](HWND w) {
                EXPECT_EQ(kredit::IsDataChanged(), 0);
                WindowDriver::Command(w, KRRES_CMD_ED_CLOSE);
              }});
  chain.reset();
  // The saved file read by the core, then shown again by the dialog.
  edtest::ReadBack back(family.file());
  // The core reads three variables back, and d, renamed D, comes first.
  ASSERT_EQ(back->varCount, 3);
  EXPECT_STREQ(back->vars[0].name, "D");
  // The operator may come back null or empty; joined with the expression, the minimum must read
  // ">0" whichever field holds the sign.
  EXPECT_EQ(std::string(back->vars[0].question.minOperator ? back->vars[0].question.minOperator : "") +
                back->vars[0].question.minExpr,
            ">0");
  // The saved file is read again through the core before the second window opens, and the call
  // must report 1.
  ASSERT_EQ(bxr_getdatafromfile(family.file().c_str(), "BXRDATA", edtest::kSampleID), 1);
  // One chain at a time: each drives the dialogs that open while it lives.
  Chain again({[&](HWND d) {
    shown_again = item_text(d, KRRES_C_VD_MIN);
    press(d, KRRES_C_VD_CANCEL);
  }});
  run_window(nullptr, family.file(),
             {[&](HWND) {
                again.Start();
                double_click(1, 2);
              },
              [&](HWND w) { WindowDriver::Command(w, KRRES_CMD_ED_CLOSE); }});
  // The minimum combo shows the stored ">0" as typed, operator included.
  EXPECT_EQ(shown_again, ">0");
}

// A numeric variable refuses an entry that does not start with a number, and the entry buttons
// follow EntryButtonState as entries are added, sorted and moved.
TEST_F(VarDialogs, EntriesOfANumberAndTheEntryButtons) {
  Family family(kText);
  Chain chain({[&](HWND d) {
                 // "abc" does not begin with a number, so CheckEntry gives SelectBeep for the
                 // numeric n and Add adds nothing.
                 edtest::set_text(d, KRRES_C_VD_ENTRY, "abc");
                 press(d, KRRES_C_VD_ADD);
               },
               [&](HWND d) {
                 EXPECT_EQ(SendDlgItemMessageA(d, KRRES_C_VD_ENTRIES, LB_GETCOUNT, 0, 0), 0);
                 // Start values unlike the expected ones, so a selection that was never reported
                 // fails the checks.
                 DWORD from = 9, to = 0;
                 SendDlgItemMessageA(d, KRRES_C_VD_ENTRY, EM_GETSEL, reinterpret_cast<WPARAM>(&from),
                                     reinterpret_cast<LPARAM>(&to));
                 EXPECT_EQ(from, 0u);
                 EXPECT_EQ(to, 3u) << "the refused text is selected";
                 // "10mm" is accepted because the decimal parse reads 10 before it stops at the
                 // letters.
                 edtest::set_text(d, KRRES_C_VD_ENTRY, "10mm");
                 press(d, KRRES_C_VD_ADD);
               },
               [&](HWND d) {
                 ASSERT_EQ(SendDlgItemMessageA(d, KRRES_C_VD_ENTRIES, LB_GETCOUNT, 0, 0), 1);
                 // Clears the list selection so that the button state below is the one for no
                 // selected entry.
                 SendDlgItemMessageA(d, KRRES_C_VD_ENTRIES, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
                 edtest::set_text(d, KRRES_C_VD_ENTRY, "12");  // the text change updates the buttons
                 // EntryButtonState(false, 1, -1): text in the edit enables Add and Clear; with
                 // one entry Delete and Change need a selection, and Sort needs at least two
                 // entries.
                 EXPECT_FALSE(enabled(d, KRRES_C_VD_DELETE));
                 EXPECT_FALSE(enabled(d, KRRES_C_VD_CHANGE));
                 EXPECT_TRUE(enabled(d, KRRES_C_VD_CLEAR));
                 EXPECT_TRUE(enabled(d, KRRES_C_VD_ADD));
                 EXPECT_FALSE(enabled(d, KRRES_C_VD_SORT));
                 press(d, KRRES_C_VD_ADD);
               },
               [&](HWND d) {
                 edtest::set_text(d, KRRES_C_VD_ENTRY, "2");
                 press(d, KRRES_C_VD_ADD);
                 // Three entries now: "10mm", "12" and "2".
                 press(d, KRRES_C_VD_SORT);
               },
               [&](HWND d) {
                 HWND list = GetDlgItem(d, KRRES_C_VD_ENTRIES);
                 char first[32] = {};
                 SendMessageA(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(first));
                 // "10mm" sorts first, as in character order, where "2" follows "12"; an order by
                 // value would put 2 first.
                 EXPECT_STREQ(first, "10mm");
                 // After the sort, the entry matching the edit's text, "2", is selected at index
                 // 2.
                 EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 2) << "the entry edit's text";
                 press(d, KRRES_C_VD_UP);
               },
               [&](HWND d) {
                 // Up moved the selected entry from index 2 to 1.
                 EXPECT_EQ(SendDlgItemMessageA(d, KRRES_C_VD_ENTRIES, LB_GETCURSEL, 0, 0), 1);
                 press(d, KRRES_C_VD_OK);
               },
               [&](HWND) {}});
  run_window(nullptr, family.file(),
             {[&](HWND) {
                chain.Start();
                double_click(1, 3);
              },
              [&](HWND w) {
                EXPECT_EQ(edtest::text(1, 3), "n");
                // All three entries reached the header cell's list.
                ASSERT_EQ(bxrCellGetCurListCount(grid(), 1, 3), 3);
                // Entries with free input off give mode 2|0 = 2.
                EXPECT_EQ(record(3)->mode, 2) << "entries without free input";
                kredit::SetDataChanged(0);
                WindowDriver::Command(w, KRRES_CMD_ED_CLOSE);
              }});
}

// With unit steps on, the step text is kept and no entries are stored, not even one added before
// the switch.
TEST_F(VarDialogs, UnitStepsStoreNoEntries) {
  Family family(kText);
  Chain chain({[&](HWND d) {
                 edtest::set_text(d, KRRES_C_VD_ENTRY, "5");
                 press(d, KRRES_C_VD_ADD);
                 // Checking unit steps after adding "5" switches the dialog from the entry list to
                 // the step edit.
                 edtest::set_check(d, KRRES_C_VD_UNIT_STEP, true);
               },
               [&](HWND d) {
                 EXPECT_TRUE(enabled(d, KRRES_C_VD_STEP));
                 EXPECT_FALSE(enabled(d, KRRES_C_VD_ENTRIES));
                 EXPECT_FALSE(enabled(d, KRRES_C_VD_ADD));
                 edtest::set_text(d, KRRES_C_VD_STEP, "0.5");
                 press(d, KRRES_C_VD_OK);
               },
               [&](HWND) {}});
  run_window(nullptr, family.file(),
             {[&](HWND) {
                chain.Start();
                double_click(1, 3);
              },
              [&](HWND w) {
                // StoreVarDialog returns before copying entries once unitStepMode is set, so the
                // "5" is dropped.
                EXPECT_EQ(bxrCellGetCurListCount(grid(), 1, 3), 0);
                EXPECT_EQ(record(3)->question.unitStepMode, 1);
                EXPECT_STREQ(record(3)->question.stepText, "0.5");
                // A numeric type with unit steps counts as choices, so mode is 2 even with no
                // stored entries; free input is off.
                EXPECT_EQ(record(3)->mode, 2);
                kredit::SetDataChanged(0);
                WindowDriver::Command(w, KRRES_CMD_ED_CLOSE);
              }});
}

// Checking the reference box empties and disables the controls of the variable's own value and
// enables the target; unchecking enables them again.
TEST_F(VarDialogs, TheReferenceStateEnablesAndClearsItsControls) {
  Family family(kText);
  Chain chain({[&](HWND d) {
                 // Texts are put in first so that the reference state can be seen clearing them.
                 edtest::set_text(d, KRRES_C_VD_CALC, "n*2");
                 edtest::set_text(d, KRRES_C_VD_MIN, "1");
                 edtest::set_check(d, KRRES_C_VD_REFER, true);
               },
               [&](HWND d) {
                 EXPECT_TRUE(enabled(d, KRRES_C_VD_REFER_TARGET));
                 for (int id : {KRRES_C_VD_CALC, KRRES_C_VD_ATTENTION, KRRES_C_VD_MIN, KRRES_C_VD_MAX}) {
                   EXPECT_FALSE(enabled(d, id)) << id;
                   EXPECT_EQ(item_text(d, id), "") << id;
                 }
                 for (int id : {KRRES_C_VD_TYPE_LIST, KRRES_C_VD_TYPE_NUMBER, KRRES_C_VD_TYPE_SECTION,
                                KRRES_C_VD_UNIT_STEP, KRRES_C_VD_STEP, KRRES_C_VD_ENTRIES,
                                KRRES_C_VD_ENTRY, KRRES_C_VD_ADD, KRRES_C_VD_CLEAR, KRRES_C_VD_SORT})
                   EXPECT_FALSE(enabled(d, id)) << id;
                 // Free input is disabled and unchecked while a parts name is referred to.
                 EXPECT_FALSE(enabled(d, KRRES_C_VD_FREE_INPUT)) << "the parts name is referred to";
                 EXPECT_FALSE(checked(d, KRRES_C_VD_FREE_INPUT));
                 edtest::set_check(d, KRRES_C_VD_REFER, false);
               },
               [&](HWND d) {
                 EXPECT_FALSE(enabled(d, KRRES_C_VD_REFER_TARGET));
                 for (int id : {KRRES_C_VD_CALC, KRRES_C_VD_ATTENTION, KRRES_C_VD_FREE_INPUT,
                                KRRES_C_VD_TYPE_LIST, KRRES_C_VD_TYPE_NUMBER, KRRES_C_VD_TYPE_SECTION,
                                KRRES_C_VD_MIN, KRRES_C_VD_MAX, KRRES_C_VD_UNIT_STEP, KRRES_C_VD_ENTRIES,
                                KRRES_C_VD_ENTRY})
                   EXPECT_TRUE(enabled(d, id)) << id;
                 press(d, KRRES_C_VD_CANCEL);
               },
               [&](HWND) {}});
  run_window(nullptr, family.file(),
             {[&](HWND) {
                chain.Start();
                double_click(1, 2);
              },
              [&](HWND w) { WindowDriver::Command(w, KRRES_CMD_ED_CLOSE); }});
}

// A fault planted for a dialog's command shows a message box with that dialog's caption, and the
// dialog stays open to be cancelled.
TEST_F(VarDialogs, AFaultInsideADialogShowsItsCaptionAndTheDialogStays) {
  Family family(kText);
  // Whether each dialog still existed after its fault: the variable dialog first, the parts-row
  // dialog second.
  bool open[2] = {};
  // One chain per dialog: the window driver's next step runs once the
  // first dialog has closed.
  std::unique_ptr<Chain> chain;
  // Builds the three steps for one dialog: plant the fault and press the command, record whether
  // the dialog survived and cancel it, then an empty step.
  const auto faulty = [&](const char* caption, int command, int cancel, bool* stays) {
    // Captured by value because the steps run after faulty has returned and its parameters are
    // gone.
    return std::vector<Chain::Step>{[=](HWND d) {
                                      kredit::PlantDialogFaultForTest(caption, command);
                                      press(d, command);
                                    },
                                    [=](HWND d) {
                                      *stays = IsWindow(d) != 0;
                                      press(d, cancel);
                                    },
                                    [](HWND) {}};
  };
  run_window(nullptr, family.file(),
             {[&](HWND) {
                // The variable dialog, failing on Add.
                chain = std::make_unique<Chain>(faulty("VData_Edit", KRRES_C_VD_ADD, KRRES_C_VD_CANCEL, &open[0]));
                chain->Start();
                double_click(1, 2);
              },
              [&](HWND) {
                chain.reset();
                // The parts-row dialog, failing on its third view check box and closed with
                // IDCANCEL.
                chain = std::make_unique<Chain>(faulty("PDataEdit", KRRES_C_PR_VIEW_0 + 2, IDCANCEL, &open[1]));
                chain->Start();
                double_click(2, 1);
              },
              [&](HWND w) {
                chain.reset();
                WindowDriver::Command(w, KRRES_CMD_ED_CLOSE);
              }});
  EXPECT_TRUE(open[0]);
  EXPECT_TRUE(open[1]);
  // Exactly one box per fault, in the order the dialogs were opened.
  ASSERT_EQ(boxes_.boxes().size(), 2u);
  EXPECT_EQ(boxes_.boxes()[0].caption, "VData_Edit");
  EXPECT_EQ(boxes_.boxes()[1].caption, "PDataEdit");
}

TEST_F(VarDialogs, ALineWithoutAttributeBlockConsumesANewPartsIDEvenWhenCancelled) {
  Family family(kText);
  std::string shown;
  // Reads the offered parts ID and the default views, then cancels.
  Chain chain({[&](HWND d) {
    shown = item_text(d, KRRES_C_PR_PARTS_ID);
    EXPECT_TRUE(checked(d, KRRES_C_PR_VIEW_0 + 0)) << "the default views";
    EXPECT_TRUE(checked(d, KRRES_C_PR_VIEW_0 + 1));
    EXPECT_FALSE(checked(d, KRRES_C_PR_VIEW_0 + 2));
    press(d, IDCANCEL);
  }});
  run_window(nullptr, family.file(),
             {[&](HWND w) {
                edtest::click(3, 1);
                WindowDriver::Command(w, KRRES_CMD_ED_INSERT_AFTER);
              },
              [&](HWND) {
                EXPECT_EQ(block(4), nullptr);
                chain.Start();
                double_click(4, 1);
              },
              [&](HWND w) {
                ASSERT_NE(block(4), nullptr);
                // The block made when the dialog opened keeps ID 7 even though the dialog was
                // cancelled.
                EXPECT_EQ(block(4)->partsID, 7);
                kredit::SetDataChanged(0);
                WindowDriver::Command(w, KRRES_CMD_ED_CLOSE);
              }});
  // Parts IDs 5 and 6 are taken, and the dialog offers 7.
  EXPECT_EQ(shown, "7");
}

TEST_F(VarDialogs, PartsRowOkWritesChangesOnlyAndTheInvisibleCheckFollowsTheAppType) {
  Family family(kText);
  // What each of the two opened dialogs showed.
  struct Seen {
    bool invisible_shown = false;
    std::string section, id;
    bool view3 = false;
  } first, second;
  // Tells whether the invisible check box is shown, by its WS_VISIBLE style.
  const auto shown = [](HWND d) {
    return (GetWindowLongA(GetDlgItem(d, KRRES_C_PR_INVISIBLE), GWL_STYLE) & WS_VISIBLE) != 0;
  };
  std::unique_ptr<Chain> chain;
  int zero = 0, one = 1;
  // With application type 0 the first dialog hides the invisible check.
  BxrgAppType(&zero);
  run_window(nullptr, family.file(),
             {[&](HWND) {
                chain = std::make_unique<Chain>(std::vector<Chain::Step>{
                    [&](HWND d) {
                      first.invisible_shown = shown(d);
                      first.section = item_text(d, KRRES_C_PR_SECTION);
                      first.id = item_text(d, KRRES_C_PR_PARTS_ID);
                      // OK with nothing changed writes nothing: the changed flag stays 0, and the
                      // views and section stay those of S_B.
                      press(d, IDOK);  // no change
                    },
                    [](HWND) {}});
                chain->Start();
                double_click(3, 1);
              },
              [&](HWND) {
                chain.reset();
                EXPECT_EQ(kredit::IsDataChanged(), 0);
                EXPECT_STREQ(block(3)->views.viewDigits, "3");
                EXPECT_STREQ(block(3)->sectionName, "S_B");
                // Type 1 for the second dialog, which shows the invisible check.
                BxrgAppType(&one);
                chain = std::make_unique<Chain>(std::vector<Chain::Step>{
                    [&](HWND d) {
                      second.invisible_shown = shown(d);
                      second.view3 = checked(d, KRRES_C_PR_VIEW_0 + 3);
                      // Views 6 and 0 are checked in addition to the existing 3.
                      edtest::set_check(d, KRRES_C_PR_VIEW_0 + 6, true);
                      edtest::set_check(d, KRRES_C_PR_VIEW_0 + 0, true);
                      edtest::set_check(d, KRRES_C_PR_INVISIBLE, true);
                      edtest::set_text(d, KRRES_C_PR_SECTION, "S_NEW");
                      screenshot(d, "parts_row_dialog");
                      press(d, IDOK);
                    },
                    [](HWND) {}});
                chain->Start();
                double_click(3, 1);
              },
              [&](HWND w) {
                chain.reset();
                const PartsDataAttr* a = block(3);
                ASSERT_NE(a, nullptr);
                // The written digits are the checked views in ascending order: 0, 3, 6.
                EXPECT_STREQ(a->views.viewDigits, "036");
                EXPECT_EQ(a->views.viewFlags[6], 1);
                EXPECT_STREQ(a->sectionName, "S_NEW");
                EXPECT_EQ(a->invisible, 1);
                // The parts ID is kept.
                EXPECT_EQ(a->partsID, 6);
                EXPECT_EQ(kredit::IsDataChanged(), 1);
                kredit::SetDataChanged(0);
                WindowDriver::Command(w, KRRES_CMD_ED_CLOSE);
              }});
  EXPECT_FALSE(first.invisible_shown);
  EXPECT_EQ(first.section, "S_B");
  EXPECT_EQ(first.id, "6");
  EXPECT_TRUE(second.invisible_shown);
  EXPECT_TRUE(second.view3);
}

}  // namespace var_dialogs_test
