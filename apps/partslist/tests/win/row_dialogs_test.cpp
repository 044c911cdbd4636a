// The add-row and edit-row dialogs under Wine, driven from the list dialog's
// commands: the Enter key's walk, the text-line check box, the required
// fields, the duplicate question, text lines, and edits that refuse another
// row's maker and model or clear what came from the catalog.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "list_dialog_fixture.h"

namespace pltest {
namespace {

using krpartslist::kColCount;
using krpartslist::kColMakerName;
using krpartslist::kColMakerPartsCode;

// The five texts a step types into the row dialog, in the order code, hinnmei, model, count,
// maker; an empty string clears its field.
struct Typed {
  const char* code;
  const char* hinnmei;
  const char* model;
  const char* count;
  const char* maker;
};

// All five fields are written on every call, so no text from an earlier step survives into the
// next press of Add or Apply.
void Type(HWND dialog, const Typed& t) {
  SetDlgItemTextA(dialog, KRRES_C_PL_CODE, t.code);
  SetDlgItemTextA(dialog, KRRES_C_PL_HINNMEI, t.hinnmei);
  SetDlgItemTextA(dialog, KRRES_C_PL_MODEL, t.model);
  SetDlgItemTextA(dialog, KRRES_C_PL_COUNT, t.count);
  SetDlgItemTextA(dialog, KRRES_C_PL_MAKER, t.maker);
}

// Expands a resource format with one or two strings, so expected box texts follow the program's
// own wording; anything past 2047 characters is cut off.
std::string Formatted(int id, const char* a, const char* b = nullptr) {
  char text[2048] = {};
  const std::string format = ResText(id);
  std::snprintf(text, sizeof text, format.c_str(), a, b);
  return text;
}

// Each Run makes a fresh catcher and each Boxes call takes its boxes and drops it, so boxes from
// one command never show up in the next check.
class RowDialogTest : public ListDialogTest {
 protected:
  // Runs command (16645 or 16644) with the step driving the dialog; the
  // dialog is closed with Cancel afterwards when the step left it open.
  void Run(int command, const std::function<void(HWND)>& step, int answer = IDYES) {
    // The catcher exists before the command is sent, so every box the dialog raises is caught and
    // answered with `answer`.
    boxes_ = std::make_unique<krtest::MessageBoxCatcher>(answer);
    krtest::DialogDriver driver([&](HWND dialog) {
      step(dialog);
      // A step whose Add or Apply already closed the dialog leaves no window to click.
      if (IsWindow(dialog)) krtest::DialogDriver::Click(dialog, IDCANCEL);
    });
    // SendMessageA returns only after the command, dialog included, has been handled, so checks
    // after Run see the finished list.
    SendMessageA(dialog_, WM_COMMAND, command, 0);
    // Each command must open exactly one dialog.
    EXPECT_EQ(driver.seen(), 1);
  }
  // Must follow a Run: the catcher is gone after this call.
  std::vector<krtest::MessageBoxCatcher::Box> Boxes() {
    std::vector<krtest::MessageBoxCatcher::Box> out = boxes_->boxes();
    boxes_.reset();
    return out;
  }
  std::unique_ptr<krtest::MessageBoxCatcher> boxes_;
};

// Focus starts on the check box, so the first Enter lands on 1244; the expected walk visits 1248
// before 1247 and wraps from 1230 back to 1244. After the tick, 1244 is the only one of the seven
// controls still enabled.
TEST_F(RowDialogTest, EnterWalksTheFieldsAndTheTextLineBoxDisablesThem) {
  ASSERT_NE(Open(), nullptr);
  std::vector<int> walk;
  std::vector<bool> enabled_after_tick;
  Run(16645, [&](HWND d) {
    SetFocus(GetDlgItem(d, KRRES_C_PL_TEXT_LINE));  // from another control: to the first field
    for (int i = 0; i < 8; ++i) {
      Press(d, IDOK);
      walk.push_back(GetDlgCtrlID(GetFocus()));
    }
    CheckDlgButton(d, KRRES_C_PL_TEXT_LINE, BST_CHECKED);
    // CheckDlgButton sends no notification; the press is what makes the dialog react to the new
    // state.
    Press(d, KRRES_C_PL_TEXT_LINE);
    for (int id : {1244, 1245, 1246, 1247, 1248, 1249, 1230})
      enabled_after_tick.push_back(IsWindowEnabled(GetDlgItem(d, id)) != FALSE);
  });
  // Called only to drop the catcher.
  Boxes();
  const std::vector<int> want = {1244, 1245, 1246, 1248, 1247, 1249, 1230, 1244};
  EXPECT_EQ(walk, want);
  const std::vector<bool> enabled = {true, false, false, false, false, false, false};
  EXPECT_EQ(enabled_after_tick, enabled);
}

// Each case leaves required fields empty, or gives a count of "0", which also counts as missing;
// one error box names them in the order maker name, model, count, and no row is added.
TEST_F(RowDialogTest, MissingFieldsAreNamedAndNothingIsAdded) {
  ASSERT_NE(Open(), nullptr);
  const struct {
    Typed typed;
    std::vector<int> titles;
  } cases[] = {
      {{"", "", "", "", ""}, {KRRES_S_PL_COL_MAKERNAME, KRRES_S_PL_COL_MAKERPARTSCODE,
                              KRRES_S_PL_COL_COUNT}},
      {{"", "", "M6", "0", "SMC"}, {KRRES_S_PL_COL_COUNT}},
      {{"", "", "", "2", "SMC"}, {KRRES_S_PL_COL_MAKERPARTSCODE}},
  };
  for (const auto& c : cases) {
    Run(16645, [&](HWND d) {
      Type(d, c.typed);
      Press(d, KRRES_C_PL_ADD);
    });
    const auto boxes = Boxes();
    std::string titles;
    for (int id : c.titles) titles += (titles.empty() ? "" : " ") + ResText(id);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, Formatted(KRRES_S_PL_REQUIRED, titles.c_str()));
    EXPECT_EQ(boxes[0].caption, ResText(KRRES_S_APP_ERROR_CAPTION));
    EXPECT_EQ(List()->RowCount(), 0);
  }
}

TEST_F(RowDialogTest, AddPartsTextLinesAndOverwriteDuplicatesOnYes) {
  bxrWriteSettingofStr("PARTSLIST", "CPCF", "K-??");
  ASSERT_NE(Open(), nullptr);
  // A row with a parts ID and link counts as from the catalog and is drawn blue.
  Add("SMC", "M6-20", "4", "1\t2", "http://m");  // from the catalog: blue
  std::vector<std::string> codes;
  Run(16645, [&](HWND d) {
    codes.push_back(krtest::DialogDriver::Text(d, KRRES_C_PL_CODE));
    Type(d, {"K-02", "rail", "HSR15", "2", "THK"});
    Press(d, KRRES_C_PL_ADD);
    codes.push_back(krtest::DialogDriver::Text(d, KRRES_C_PL_CODE));  // the next free code
    CheckDlgButton(d, KRRES_C_PL_TEXT_LINE, BST_CHECKED);
    Press(d, KRRES_C_PL_TEXT_LINE);
    // The text line shows the text-line resource in the model column, has an empty count, takes
    // the proposed K-01 and is drawn in window text colour.
    Press(d, KRRES_C_PL_ADD);
  });
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(codes, (std::vector<std::string>{"K-01", "K-01"}));
  ASSERT_EQ(List()->RowCount(), 3);
  EXPECT_EQ(Cell(1, kColCount), "  2");
  EXPECT_EQ(Cell(1, krpartslist::kColHinnmei), "rail");
  EXPECT_EQ(Cell(2, kColMakerPartsCode), ResText(KRRES_S_PL_TEXT_LINE));
  EXPECT_EQ(Cell(2, kColCount), "");
  EXPECT_EQ(Cell(2, krpartslist::kColCPartsCode), "K-01");
  EXPECT_EQ(krpartslist::GetRowColour(List(), 2), krpartslist::kRowWindowText);

  // The duplicate check ignores case: "smc"/"m6-20" match row 0. No keeps count 4. Yes overwrites
  // row 0 in place, so the count stays 3 rows, while its parts ID, link and maker ID survive.
  for (int answer : {IDNO, IDYES}) {
    List()->Select(-1);
    Run(
        16645,
        [&](HWND d) {
          Type(d, {"K-09", "new name", "m6-20", "9", "smc"});
          Press(d, KRRES_C_PL_ADD);
        },
        answer);
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, Formatted(KRRES_S_PL_OVERWRITE_ASK, "smc", "m6-20"));
    EXPECT_EQ(boxes[0].caption, ResText(KRRES_S_ED_QUESTION));
    EXPECT_EQ(List()->RowCount(), 3);
    EXPECT_EQ(Cell(0, kColCount), answer == IDYES ? "  9" : "  4");
  }
  EXPECT_EQ(Cell(0, krpartslist::kColCPartsCode), "K-09");
  EXPECT_EQ(Cell(0, kColMakerName), "smc");
  const KRCommPartsRow* record = List()->Record(0);
  EXPECT_STREQ(krpartslist::RowText(record, krpartslist::kPartsId), "1\t2");
  EXPECT_STREQ(krpartslist::RowText(record, krpartslist::kMakerInfoLink), "http://m");
  EXPECT_STREQ(krpartslist::RowText(record, krpartslist::kKrMakerId), "7");
  krtest::PumpMessages();
}

TEST_F(RowDialogTest, EditRefusesAnotherRowsMakerAndModelAndKeepsItsOwn) {
  ASSERT_NE(Open(), nullptr);
  Add("SMC", "M6", "4", "1\t2", "http://m");
  Add("THK", "HSR15", "1");
  SelectInView(0);
  std::string shown_count;
  Run(16644, [&](HWND d) {
    // The edit field shows the count without the cell's padding: "  4" in the list, "4" here.
    shown_count = krtest::DialogDriver::Text(d, KRRES_C_PL_COUNT);
    Type(d, {"", "bolt", "hsr15", "4", "thk"});
    // The dialog stays open, so the second Apply below acts on the same dialog.
    Press(d, KRRES_C_PL_APPLY);  // refused: the dialog stays
    Type(d, {"", "bolt", "M6", "6", "SMC"});
    Press(d, KRRES_C_PL_APPLY);
  });
  const auto boxes = Boxes();
  EXPECT_EQ(shown_count, "4");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, Formatted(KRRES_S_PL_DUPLICATE, "thk", "hsr15"));
  EXPECT_EQ(boxes[0].caption, ResText(KRRES_S_APP_ERROR_CAPTION));
  EXPECT_EQ(Cell(0, kColCount), "  6");
  EXPECT_EQ(Cell(0, kColMakerPartsCode), "M6");
  // Keeping the row's own maker and model keeps its catalog data, so it stays blue.
  EXPECT_EQ(krpartslist::GetRowColour(List(), 0), krpartslist::kRowCatalogBlue);
}

TEST_F(RowDialogTest, ChangingTheMakerTurnsABlueRowBlack) {
  ASSERT_NE(Open(), nullptr);
  Add("SMC", "M6", "4", "1\t2", "http://m");
  ClearSelectionInView();
  // The selection is cleared first so the highlight does not hide the row's colour; more than ten
  // blue pixels count as a blue row.
  EXPECT_GT(RowPixels(ListView(), 0, RGB(0, 0, 255)), 10);
  SelectInView(0);
  Run(16644, [&](HWND d) {
    SetDlgItemTextA(d, KRRES_C_PL_MAKER, "Misumi");
    Press(d, KRRES_C_PL_APPLY);
  });
  EXPECT_TRUE(Boxes().empty());
  const KRCommPartsRow* record = List()->Record(0);
  // A new maker empties the parts ID and link and sets the maker ID to "0".
  EXPECT_STREQ(krpartslist::RowText(record, krpartslist::kPartsId), "");
  EXPECT_STREQ(krpartslist::RowText(record, krpartslist::kMakerInfoLink), "");
  EXPECT_STREQ(krpartslist::RowText(record, krpartslist::kKrMakerId), "0");
  ClearSelectionInView();
  EXPECT_EQ(RowPixels(ListView(), 0, RGB(0, 0, 255)), 0);
  EXPECT_GT(RowPixels(ListView(), 0, GetSysColor(COLOR_WINDOWTEXT)), 10);
}

TEST_F(RowDialogTest, Screenshots) {
  ASSERT_NE(Open(), nullptr);
  Add("SMC", "M6-20", "4", "1\t2", "http://m");
  SelectInView(0);
  for (int command : {16645, 16644}) {
    bool saved = false;
    // The add dialog is filled with a row, the edit dialog shows the selected row; each is shown
    // and painted before the capture.
    Run(command, [&](HWND d) {
      // レール (rail) in code page 932.
      if (command == 16645) Type(d, {"K-01", "\x83\x8c\x81\x5b\x83\x8b", "HSR15", "2", "THK"});
      ShowWindow(d, SW_SHOW);
      UpdateWindow(d);
      krtest::PumpMessages();
      const std::string name = command == 16645 ? "partslist_add_row_" : "partslist_edit_row_";
      saved = !krtest::PixelProbe(d).SaveArtifact(name + Variant()).empty();
    });
    // Called only to drop the catcher.
    Boxes();
    EXPECT_TRUE(saved) << command;
  }
}

}  // namespace
}  // namespace pltest
