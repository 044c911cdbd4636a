// The list dialog under Wine: columns with their stored widths, the toolbar
// with its groups and hot colours, the layout of the buttons with and
// without online ordering, red and blue rows, the enabled states, deleting
// all rows, numbering and the maker page.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "inhouse_code.h"
#include "bxrlayer/browser_holders.h"
#include "list_dialog_fixture.h"
#include "list_dialog_rules.h"

namespace pltest {
namespace {

using krpartslist::kOnlineOrdering;

// CPARTSCODE takes its stored width of 123. COUNT's stored 0 is not above 0, so it gets the
// default 80. On destroy, every width is written back, including ZUBAN's 77 set through
// SetListColumnWidth.
TEST_F(ListDialogTest, ColumnsTakeStoredWidthsAndStoreThemOnDestroy) {
  bxrWriteSettingofStr("PARTSLIST\\COLWIDTH", "CPARTSCODE", "123");
  bxrWriteSettingofStr("PARTSLIST\\COLWIDTH", "COUNT", "0");  // not above 0: the default
  ASSERT_NE(Open(), nullptr);
  HWND header = reinterpret_cast<HWND>(SendMessageA(ListView(), LVM_GETHEADER, 0, 0));
  ASSERT_EQ(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0), 8);
  const int widths[] = {45, 123, 250, 250, 80, 170, 150, 210};
  for (int c = 0; c < 8; ++c) {
    EXPECT_EQ(SendMessageA(ListView(), LVM_GETCOLUMNWIDTH, c, 0), widths[c]) << c;
    char title[128] = {};
    LVCOLUMNA column = {};
    column.mask = LVCF_TEXT;
    column.pszText = title;
    column.cchTextMax = sizeof title;
    SendMessageA(ListView(), LVM_GETCOLUMNA, c, reinterpret_cast<LPARAM>(&column));
    EXPECT_EQ(title, ResText(krpartslist::kColumnDefaults[c].title_id)) << c;
  }
  // The key "maker" gives the title of the maker parts code column.
  EXPECT_EQ(krpartslist::GetListColumnTitle(dialog_, "maker"), ResText(KRRES_S_PL_COL_MAKERPARTSCODE));
  ASSERT_TRUE(krpartslist::SetListColumnWidth(dialog_, "ZUBAN", 77));
  // Destroying the dialog is what stores the widths, so the settings are read only after Close.
  Close();
  EXPECT_EQ(Setting("PARTSLIST\\COLWIDTH", "ZUBAN"), "77");
  EXPECT_EQ(Setting("PARTSLIST\\COLWIDTH", "CPARTSCODE"), "123");
  EXPECT_EQ(Setting("PARTSLIST\\COLWIDTH", "COUNT"), "80");
}

// Buttons are grouped by splitting at separators. The last group holds 16663 only with online
// ordering.
TEST_F(ListDialogTest, ToolbarGroupsImagesAndButtonSlots) {
  ASSERT_NE(Open(), nullptr);
  HWND toolbar = Toolbar();
  ASSERT_NE(toolbar, nullptr);
  std::vector<std::vector<int>> groups(1);
  const int count = static_cast<int>(SendMessageA(toolbar, TB_BUTTONCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    TBBUTTON button = {};
    SendMessageA(toolbar, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&button));
    if (button.fsStyle & BTNS_SEP)
      groups.emplace_back();
    else
      groups.back().push_back(button.idCommand);
  }
  std::vector<std::vector<int>> want = {{16656},        {16662},        {16657},
                                        {16645, 16644}, {16642, 16643}, {16646, 16647},
                                        {16649, 16663}};
  if (!kOnlineOrdering) want.back() = {16649};
  EXPECT_EQ(groups, want);
  // Widths of the table; the texts of the language library.
  RECT r = {};
  // 16649 has a fixed width of 95 pixels.
  SendMessageA(toolbar, TB_GETRECT, 16649, reinterpret_cast<LPARAM>(&r));
  EXPECT_EQ(r.right - r.left, 95);
  char text[64] = {};
  SendMessageA(toolbar, TB_GETBUTTONTEXTA, 16647, reinterpret_cast<LPARAM>(text));
  EXPECT_EQ(text, ResText(16647));
  HIMAGELIST images =
      reinterpret_cast<HIMAGELIST>(SendMessageA(toolbar, TB_GETIMAGELIST, 0, 0));
  ASSERT_NE(images, nullptr);
  // Nine images, and the hot image list is the same list as the normal one.
  EXPECT_EQ(ImageList_GetImageCount(images), 9);
  EXPECT_EQ(reinterpret_cast<HIMAGELIST>(SendMessageA(toolbar, TB_GETHOTIMAGELIST, 0, 0)), images);

  // The buttons beside the list, below the rebar.
  HWND rebar = GetDlgItem(dialog_, KRRES_C_PL_REBAR);
  ASSERT_NE(rebar, nullptr);
  // The rebar's height is fed to LayoutListDialog, which gives each control's expected visibility
  // and top-left corner in dialog client coordinates.
  const int bar = static_cast<int>(SendMessageA(rebar, RB_GETBARHEIGHT, 0, 0));
  EXPECT_GT(bar, 0);
  RECT client = {};
  GetClientRect(dialog_, &client);
  for (const auto& c :
       krpartslist::LayoutListDialog(client.right, client.bottom, bar, kOnlineOrdering)) {
    HWND control = GetDlgItem(dialog_, c.id);
    EXPECT_EQ(IsWindowVisible(control) != FALSE, c.visible) << c.id;
    if (!c.visible) continue;
    RECT w = {};
    GetWindowRect(control, &w);
    // The window rectangle is in screen coordinates, so it is mapped into the dialog's coordinates
    // before comparing.
    MapWindowPoints(nullptr, dialog_, reinterpret_cast<POINT*>(&w), 2);
    EXPECT_EQ(w.left, c.x) << c.id;
    EXPECT_EQ(w.top, c.y) << c.id;
  }
  EXPECT_EQ(IsWindowVisible(GetDlgItem(dialog_, KRRES_C_PL_ESTIMATE)) != FALSE, kOnlineOrdering);

  // Every button is wide enough for its whole text beside its image.
  for (const auto& group : want)
    for (int command : group) {
      // The harness computes the width a button needs for its image and full text.
      const int need = krtest::ToolbarButtonNeed(toolbar, command);
      ASSERT_GT(need, 0) << command;
      SendMessageA(toolbar, TB_GETRECT, static_cast<WPARAM>(command), reinterpret_cast<LPARAM>(&r));
      EXPECT_GE(r.right - r.left, need) << command << " " << ResText(command);
    }
}

// Hot and selected buttons get face colour RGB(0,0,255) and hot-track colour RGB(153,217,234), and
// the result flags tell the toolbar to use them. Normal and disabled buttons keep the colours sent
// in and get default drawing.
TEST_F(ListDialogTest, HotAndSelectedButtonsGetTheBlueColours) {
  ASSERT_NE(Open(), nullptr);
  const struct {
    UINT state;
    bool coloured;
  } cases[] = {{CDIS_HOT, true}, {CDIS_SELECTED, true}, {0, false}, {CDIS_DISABLED, false}};
  for (const auto& c : cases) {
    NMTBCUSTOMDRAW draw = {};
    draw.nmcd.hdr.hwndFrom = Toolbar();
    draw.nmcd.hdr.idFrom = KRRES_C_PL_TOOLBAR;
    draw.nmcd.hdr.code = NM_CUSTOMDRAW;
    draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
    draw.nmcd.uItemState = c.state;
    draw.clrBtnFace = RGB(1, 2, 3);
    draw.clrHighlightHotTrack = RGB(4, 5, 6);
    SendMessageA(dialog_, WM_NOTIFY, KRRES_C_PL_TOOLBAR, reinterpret_cast<LPARAM>(&draw));
    // A dialog procedure returns notification results through DWLP_MSGRESULT, so the result is
    // read from there.
    const LRESULT result = GetWindowLongPtrA(dialog_, DWLP_MSGRESULT);
    EXPECT_EQ(draw.clrBtnFace, c.coloured ? RGB(0, 0, 255) : RGB(1, 2, 3)) << c.state;
    EXPECT_EQ(draw.clrHighlightHotTrack, c.coloured ? RGB(153, 217, 234) : RGB(4, 5, 6));
    EXPECT_EQ(result, c.coloured ? TBCDRF_USECDCOLORS | TBCDRF_HILITEHOTTRACK : CDRF_DODEFAULT);
  }
}

// Row 0 has a parts id and a link and is drawn blue. Row 1, whose maker is empty, is drawn red.
// Row 2, which has a maker but no id, and row 3, added with 1 as its second argument, show neither
// colour.
TEST_F(ListDialogTest, IncompleteRowsRedCatalogRowsBlue) {
  ASSERT_NE(Open(), nullptr);
  SetDlgItemTextA(dialog_, KRRES_C_PL_TITLE, "Hopper frame");
  // 六角ボルト (hexagon bolt) in code page 932 as the product name.
  krpartslist::AddPartsRow(List(), 0, 7, "SMC", "\x98\x5a\x8a\x70\x83\x7b\x83\x8b\x83\x67", "M6-20",
                           "1\t2", "", "http://m", "4", "P-01", "D-100", 0, 0);
  krpartslist::AddPartsRow(List(), 0, 0, "", "washer", "W6", "", "", "", "2", "P-02", "", 0, 0);
  krpartslist::AddPartsRow(List(), 0, 0, "THK", "rail", "HSR15", "", "", "", "1", "P-03", "", 0, 0);
  krpartslist::AddPartsRow(List(), 1, 0, "", "", "", "", "", "", "", "", "", 0, 0);
  krpartslist::ShowListRows(dialog_);
  // Clearing the selection keeps the highlight from covering the row colours.
  ClearSelectionInView();
  krtest::PixelProbe(dialog_).SaveArtifact(std::string("partslist_list_dialog_") + Variant());
  const COLORREF red = RGB(255, 0, 0), blue = RGB(0, 0, 255);
  // The probe counts pixels of exactly this colour, so more than 10 shows the text really is drawn
  // in it.
  EXPECT_GT(RowPixels(ListView(), 0, blue), 10);
  EXPECT_EQ(RowPixels(ListView(), 0, red), 0);
  EXPECT_GT(RowPixels(ListView(), 1, red), 10);
  EXPECT_EQ(RowPixels(ListView(), 1, blue), 0);
  for (int row : {2, 3}) {  // a plain row and a text line
    EXPECT_EQ(RowPixels(ListView(), row, red), 0) << row;
    EXPECT_EQ(RowPixels(ListView(), row, blue), 0) << row;
  }
}

// On an empty list, delete-all and CSV output are disabled while numbering (16649) is enabled. Row
// 0 has a parts id but no link, and row 1 the reverse. Up and down follow the row's position.
TEST_F(ListDialogTest, SelectionInTheViewDrivesTheEnabledStates) {
  ASSERT_NE(Open(), nullptr);
  EXPECT_FALSE(ToolbarEnabled(16647));
  EXPECT_TRUE(ToolbarEnabled(16649));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog_, KRRES_C_PL_CSV_OUT)));
  Add("SMC", "M6", "1", "1\t2");
  Add("SMC", "M8", "1", "", "http://maker.example/m8");
  const struct {
    int row;
    bool up, down, show_part, maker_page;
  } cases[] = {{0, false, true, true, false}, {1, true, false, false, true}};
  for (const auto& c : cases) {
    SelectInView(c.row);
    SCOPED_TRACE(c.row);
    EXPECT_EQ(List()->Selected(), c.row);
    EXPECT_EQ(ToolbarEnabled(16642), c.up);
    EXPECT_EQ(ToolbarEnabled(16643), c.down);
    EXPECT_TRUE(ToolbarEnabled(16646));
    EXPECT_EQ(IsWindowEnabled(GetDlgItem(dialog_, KRRES_C_PL_SHOW_PART)) != FALSE, c.show_part);
    EXPECT_EQ(IsWindowEnabled(GetDlgItem(dialog_, KRRES_C_PL_MAKER_PAGE)) != FALSE, c.maker_page);
  }
  // Moving down from the first row through the toolbar command.
  SelectInView(0);
  // Command 16643 moves the selected row down. M6 becomes row 1, the selection follows it, and
  // down is disabled at the end of the list.
  SendMessageA(dialog_, WM_COMMAND, 16643, 0);
  EXPECT_EQ(Cell(1, krpartslist::kColMakerPartsCode), "M6");
  EXPECT_EQ(List()->Selected(), 1);
  EXPECT_EQ(SendMessageA(ListView(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 1);
  EXPECT_FALSE(ToolbarEnabled(16643));
  // Deleting the last row selects the new last one.
  SendMessageA(dialog_, WM_COMMAND, 16646, 0);
  EXPECT_EQ(List()->RowCount(), 1);
  EXPECT_EQ(List()->Selected(), 0);
  EXPECT_EQ(SendMessageA(ListView(), LVM_GETITEMCOUNT, 0, 0), 1);
}

// IDNO keeps both rows and IDYES removes them. Each time the list view's item count follows the
// list, and afterwards delete-all is disabled.
TEST_F(ListDialogTest, DeleteAllAsksFirst) {
  ASSERT_NE(Open(), nullptr);
  Add("SMC", "M6", "1");
  Add("SMC", "M8", "1");
  for (int answer : {IDNO, IDYES}) {
    krtest::MessageBoxCatcher boxes(answer);
    SendMessageA(dialog_, WM_COMMAND, 16647, 0);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, ResText(KRRES_S_PL_DELETE_ALL_ASK));
    EXPECT_EQ(boxes.boxes()[0].caption, ResText(KRRES_S_ED_QUESTION));
    EXPECT_EQ(List()->RowCount(), answer == IDYES ? 0 : 2);
    EXPECT_EQ(SendMessageA(ListView(), LVM_GETITEMCOUNT, 0, 0), List()->RowCount());
  }
  EXPECT_FALSE(ToolbarEnabled(16647));
}

TEST_F(ListDialogTest, NumberingAsksFormatThenConfirmsWithRows) {
  bxrWriteSettingofStr("PARTSLIST", "CPCF", "S-?");
  ASSERT_NE(Open(), nullptr);
  EXPECT_EQ(krpartslist::GetListHeadData(dialog_)->code_format, "S-?");
  Add("SMC", "M6", "1");
  Add("SMC", "M8", "1");
  // Resetting the flag shows that numbering, not the Add calls, sets it.
  krpartslist::GetListHeadData(dialog_)->modified = 0;
  std::string prompt, prefilled;
  {
    krtest::DialogDriver driver([&](HWND input) {
      prompt = krtest::DialogDriver::Text(input, KRRES_C_INPUT_PROMPT);
      prefilled = krtest::DialogDriver::Text(input, KRRES_C_INPUT_EDIT);
      SetDlgItemTextA(input, KRRES_C_INPUT_EDIT, "Q-??");
      krtest::DialogDriver::Click(input, IDOK);
    });
    krtest::MessageBoxCatcher boxes(IDYES);
    SendMessageA(dialog_, WM_COMMAND, 16649, 0);
    EXPECT_EQ(driver.seen(), 1);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, ResText(KRRES_S_PL_CODE_CONFIRM));
  }
  EXPECT_EQ(prompt, ResText(KRRES_S_PL_CODE_PROMPT));
  EXPECT_EQ(prefilled, "S-?");
  EXPECT_EQ(Cell(0, krpartslist::kColCPartsCode), "Q-01");
  EXPECT_EQ(Cell(1, krpartslist::kColCPartsCode), "Q-02");
  EXPECT_EQ(Setting("PARTSLIST", "CPCF"), "Q-??");
  EXPECT_EQ(krpartslist::GetListHeadData(dialog_)->modified, 1);

  // On an empty list the format is only stored: no confirmation.
  krpartslist::ClearAllRows(List());
  krpartslist::ShowListRows(dialog_);
  {
    krtest::DialogDriver driver([](HWND input) {
      SetDlgItemTextA(input, KRRES_C_INPUT_EDIT, "E-?");
      krtest::DialogDriver::Click(input, IDOK);
    });
    krtest::MessageBoxCatcher boxes(IDYES);
    SendMessageA(dialog_, WM_COMMAND, 16649, 0);
    EXPECT_TRUE(boxes.boxes().empty());
  }
  EXPECT_EQ(Setting("PARTSLIST", "CPCF"), "E-?");
  EXPECT_EQ(krpartslist::NextFreeInHouseCode(List()), "E-1");
}

// Editing the title and ending a header column drag each set modified.
TEST_F(ListDialogTest, TitleChangeAndHeaderDragMarkModified) {
  ASSERT_NE(Open(), nullptr);
  krpartslist::PartsListHeadData* head = krpartslist::GetListHeadData(dialog_);
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->modified, 0);
  SetDlgItemTextA(dialog_, KRRES_C_PL_TITLE, "Frame");
  EXPECT_EQ(head->modified, 1);
  head->modified = 0;
  HWND header = reinterpret_cast<HWND>(SendMessageA(ListView(), LVM_GETHEADER, 0, 0));
  NMHEADERA end = {};
  end.hdr.hwndFrom = header;
  end.hdr.idFrom = GetDlgCtrlID(header);
  end.hdr.code = HDN_ENDTRACKA;
  SendMessageA(dialog_, WM_NOTIFY, end.hdr.idFrom, reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(head->modified, 1);
  // The title field takes at most 100 characters.
  EXPECT_EQ(SendDlgItemMessageA(dialog_, KRRES_C_PL_TITLE, EM_GETLIMITTEXT, 0, 0), 100);
}

// A link with the file scheme is not opened. An error box names it under the application error
// caption.
TEST_F(ListDialogTest, MakerPageOpensOnlyWebAddresses) {
  ASSERT_NE(Open(), nullptr);
  Add("SMC", "M6", "1", "", "file:///c:/windows/win.ini");
  SelectInView(0);
  krtest::MessageBoxCatcher boxes(IDOK);
  SendMessageA(dialog_, WM_COMMAND, MAKEWPARAM(KRRES_C_PL_MAKER_PAGE, BN_CLICKED), 0);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_NE(boxes.boxes()[0].text.find("file:"), std::string::npos) << boxes.boxes()[0].text;
  EXPECT_EQ(boxes.boxes()[0].caption, ResText(KRRES_S_APP_ERROR_CAPTION));
}

}  // namespace
}  // namespace pltest

namespace pltest {
namespace {

// The list dialog over a language library that lacks the drawing-number
// column title and the parts-site toolbar text.
class PartialLibraryTest : public ListDialogTest {
 protected:
  // partial_ becomes the resource instance, and the resource library is freed after each instance
  // swap.
  void SetUp() override {
    ListDialogTest::SetUp();
    partial_ = LoadLibraryA("partial\\krresjp.dll");
    ASSERT_NE(partial_, nullptr);
    old_ = setBxrhInstance(partial_);
    KRResFreeLibrary();
  }
  // The base TearDown runs first, closing the dialog while the partial library is still the
  // instance. The old handle is restored and the module freed last.
  void TearDown() override {
    ListDialogTest::TearDown();
    setBxrhInstance(old_);
    KRResFreeLibrary();
    if (partial_) FreeLibrary(partial_);
  }
  HMODULE partial_ = nullptr;
  HINSTANCE old_ = nullptr;
};

// Without its title, the ZUBAN column is left out: seven columns remain, and setting a cell by
// that key returns 0. Without its text, button 16662 is also absent, leaving 10 buttons with
// online ordering or 9 without, plus six separators between the seven groups.
TEST_F(PartialLibraryTest, MissingTextsLeaveOutTheirColumnAndButton) {
  ASSERT_NE(Open(), nullptr);
  HWND header = reinterpret_cast<HWND>(SendMessageA(ListView(), LVM_GETHEADER, 0, 0));
  EXPECT_EQ(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0), 7);
  EXPECT_EQ(krpartslist::GetListColumnTitle(dialog_, "ZUBAN"), "");
  EXPECT_EQ(krpartslist::GetListColumnTitle(dialog_, "BIKOU"), ResText(KRRES_S_PL_COL_BIKOU));
  EXPECT_FALSE(List()->HasColumn(krpartslist::kColZuban));
  Add("SMC", "M6", "1");
  EXPECT_EQ(krpartslist::SetRowCellByKey(List(), 0, "ZUBAN", "D-1"), 0);
  EXPECT_EQ(SendMessageA(Toolbar(), TB_COMMANDTOINDEX, 16662, 0), -1);
  EXPECT_GE(SendMessageA(Toolbar(), TB_COMMANDTOINDEX, 16657, 0), 0);
  const int buttons = kOnlineOrdering ? 10 : 9;
  EXPECT_EQ(SendMessageA(Toolbar(), TB_BUTTONCOUNT, 0, 0), buttons + 6);
}

}  // namespace
}  // namespace pltest
