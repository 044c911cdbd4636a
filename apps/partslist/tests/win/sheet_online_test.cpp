// The round trip of the parts list with the stand-in spreadsheet and the
// fake online service: rows read from a workbook, an estimate whose number
// is remembered with that workbook, a project chosen, and the project's
// prices written into the matching rows of the same workbook.
#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online_fixture.h"
#include "list_online_requests.h"
#include "price_output_dialog.h"
#include "sheet_input_dialog.h"
#include "xls_standin_fixture.h"

namespace pltest {
namespace {

std::string TempFile(const char* name) {
  char temp[MAX_PATH] = {};
  GetTempPathA(sizeof temp, temp);
  const std::string path = std::string(temp) + name;
  HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (f != INVALID_HANDLE_VALUE) CloseHandle(f);
  return path;
}

TEST_F(OnlineListTest, RowsEstimateProjectAndPricesMakeTheRoundTrip) {
  const std::string book = TempFile("kr_plonline_frame.xlsx");
  // Row 3 holds its in-house code in full-width letters and digits: "Ｃ－２".
  sheettest::XlsStandin standin("book " + book +
                                "\nsheet Parts\n"
                                "text A2 C-1\ntext B2 Bolt\ntext C2 M6-20\ninteger D2 3\ntext E2 SMC\n"
                                "text A3 \xEF\xBC\xA3\xEF\xBC\x8D\xEF\xBC\x92\ntext B3 Nut\n"
                                "text C3 N-8\ninteger D3 10\ntext E3 ACME\nactive A1\n");
  Login();
  ASSERT_NE(Open(), nullptr);

  // Input: the defaults map A to G; rows 2 to 3 are read.
  ASSERT_EQ(krpartslist::OpenSpreadsheetInput(dialog_), 1);
  HWND input = krpartslist::GetSpreadsheetInputWindow();
  ASSERT_NE(input, nullptr);
  EXPECT_EQ(krpartslist::OpenSpreadsheetInput(dialog_), 0);  // only brought forward
  EXPECT_EQ(krtest::DialogDriver::Text(input, 1248), "D");
  krtest::PumpMessages();
  krtest::PixelProbe(input).SaveArtifact("partslist_sheet_input");
  // Whole column E selected while the count edit has the focus names it.
  SetFocus(GetDlgItem(input, 1248));
  EXPECT_EQ(standin.Fire(1558, L"$E:$E"), 1);
  EXPECT_EQ(krtest::DialogDriver::Text(input, 1248), "E");
  EXPECT_EQ(standin.Fire(1558, L"B2:C3"), 1);  // a cell range changes nothing
  EXPECT_EQ(krtest::DialogDriver::Text(input, 1248), "E");
  SetDlgItemTextA(input, 1248, "D");
  SetDlgItemTextA(input, 1250, "2-3");
  Press(input, 1256);
  EXPECT_EQ(krpartslist::GetSpreadsheetInputWindow(), nullptr);
  ASSERT_EQ(List()->RowCount(), 2);
  EXPECT_EQ(Cell(0, krpartslist::kColMakerPartsCode), "M6-20");
  EXPECT_EQ(Cell(1, krpartslist::kColCount), "  10");
  EXPECT_EQ(krpartslist::GetListHeadData(dialog_)->sheet_name, book);
  EXPECT_EQ(Setting("PARTSLIST", "INPUT"), book);

  // The estimate: its number is remembered with the workbook.
  Script(std::string("{") + kAlice + R"(, "posts": {"/kr/estimate": {"text":
      "<R><STATUS>0</STATUS><MITSUMORINO>120</MITSUMORINO><ERRMSG>quoted</ERRMSG></R>"}},
      "replies": {"GetAnkenList": {"kind": "raw", "text": "<KRXMLSTATUS><ERRNO>0</ERRNO><MitsumoriTitle>Frame</MitsumoriTitle><MitsumoriNo>120</MitsumoriNo><MitsumoriDataEnd></MitsumoriDataEnd></KRXMLSTATUS>"},
        "GetAnkenPriceInfoList": {"kind": "raw", "text": "<KRXMLSTATUS><ERRNO>0</ERRNO><CPartsCode>c-2</CPartsCode><Price>2000</Price><TANKA>200</TANKA><DeliveryDate>5 days</DeliveryDate><MitsumoriPriceDataEnd></MitsumoriPriceDataEnd><CPartsCode>C-1</CPartsCode><Price>1200</Price><TANKA>400</TANKA><DeliveryDate>3 days</DeliveryDate><MitsumoriPriceDataEnd></MitsumoriPriceDataEnd></KRXMLSTATUS>"}}})");
  {
    krtest::MessageBoxCatcher boxes;
    Press(dialog_, KRRES_C_PL_ESTIMATE);
  }
  EXPECT_EQ(krpartslist::GetListHeadData(dialog_)->estimate_number, 120);
  EXPECT_EQ(Setting("PARTSLIST\\JUCHNOXLSFILE", "120"), book);
  EXPECT_NE(Posts().find("CPARTSCODE[0]=C-1\n"), std::string::npos);

  // The project, chosen in the project dialog.
  std::string number;
  {
    krtest::DialogDriver driver([](HWND dialog) {
      LVITEMA item = {};
      item.state = item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
      SendMessageA(GetDlgItem(dialog, 1001), LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&item));
      krtest::DialogDriver::Click(dialog, IDOK);
    });
    ASSERT_EQ(krpartslist::ChooseProject(dialog_, &number), 1);
  }
  EXPECT_EQ(number, "120");

  // The price output opens the remembered workbook without asking.
  ASSERT_EQ(krpartslist::OpenPriceOutput(GetParent(dialog_), number.c_str()), 1);
  HWND prices = krpartslist::GetPriceOutputWindow();
  ASSERT_NE(prices, nullptr);
  const struct {
    int control;
    const char* text;
  } edits[] = {{1244, "A"}, {1245, "F"}, {1003, "G"}, {1246, "H"}, {1250, "1-3"}};
  for (const auto& e : edits) SetDlgItemTextA(prices, e.control, e.text);
  // Enter runs 1244 → 1245 → 1246 → 1244 and from 1003 to 1244.
  const int ring[][2] = {{1244, 1245}, {1245, 1246}, {1246, 1244}, {1003, 1244}, {1250, 1244}};
  for (const auto& step : ring) {
    SetFocus(GetDlgItem(prices, step[0]));
    SendMessageA(prices, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), step[1]) << step[0];
  }
  krtest::PumpMessages();
  krtest::PixelProbe(prices).SaveArtifact("partslist_price_output");
  Press(prices, 1000);
  EXPECT_EQ(krpartslist::GetPriceOutputWindow(), nullptr);
  const std::vector<std::string> puts = standin.LogStartingWith("put Range(");
  EXPECT_EQ(puts, (std::vector<std::string>{
                      "put Range($F$2).Value = \"1200\"", "put Range($G$2).Value = \"400\"",
                      "put Range($H$2).Value = \"3 days\"", "put Range($F$3).Value = \"2000\"",
                      "put Range($G$3).Value = \"200\"", "put Range($H$3).Value = \"5 days\""}));
  EXPECT_EQ(Setting("PARTSLIST", "OUTPUT"), book);
  EXPECT_EQ(Setting("PARTSLIST\\JUCHNOXLSFILE", "120"), book);
  Close();
  DeleteFileA(book.c_str());
}

}  // namespace
}  // namespace pltest

namespace pltest {
namespace {

TEST_F(ListDialogTest, InputDialogFollowsWorkbooksAndClosesWithThem) {
  sheettest::XlsStandin standin("book C:\\data\\first.xlsx\nsheet S\nbook C:\\data\\second.xlsx\n"
                                "sheet T\nactive A1\n");
  ASSERT_NE(Open(), nullptr);
  ASSERT_EQ(krpartslist::OpenSpreadsheetInput(dialog_), 1);
  HWND input = krpartslist::GetSpreadsheetInputWindow();
  ASSERT_NE(input, nullptr);
  // The active workbook is the second; its mapping is changed, then the
  // first becomes active: the second's mapping is kept for it.
  EXPECT_EQ(krpartslist::GetListHeadData(dialog_)->sheet_name, "C:\\data\\second.xlsx");
  SetDlgItemTextA(input, 1246, "K");
  EXPECT_EQ(standin.Fire(1568, L"first.xlsx"), 1);
  EXPECT_EQ(krpartslist::GetListHeadData(dialog_)->sheet_name, "C:\\data\\first.xlsx");
  SetDlgItemTextA(input, 1246, "M");
  EXPECT_EQ(standin.Fire(1568, L"second.xlsx"), 1);
  EXPECT_EQ(krtest::DialogDriver::Text(input, 1246), "K");
  // A workbook about to close closes the dialog.
  EXPECT_EQ(standin.Fire(1570, L""), 1);
  EXPECT_EQ(krpartslist::GetSpreadsheetInputWindow(), nullptr);
  EXPECT_FALSE(IsWindow(input));
}

// With no workbook open the input asks for one, starting at the last input's
// file; the stand-in opens the file chosen. Cancelled, no dialog opens.
TEST_F(ListDialogTest, InputWithoutWorkbookAsksForOneAtTheLastInput) {
  const std::string book = TempFile("kr_plonline_input.xlsx");
  const std::string folder = book.substr(0, book.find_last_of('\\'));
  bxrWriteSettingofStr("PARTSLIST", "INPUT", book.c_str());
  ASSERT_NE(Open(), nullptr);
  for (const bool choose : {false, true}) {
    sheettest::XlsStandin standin("-");
    std::string start_folder, start_name;
    HWND common = nullptr;
    krtest::Later later([&] {
      char text[MAX_PATH] = {};
      SendMessageA(common, CDM_GETFOLDERPATH, sizeof text, reinterpret_cast<LPARAM>(text));
      start_folder = text;
      start_name = krtest::DialogDriver::Text(common, 1148);  // the file name box
      krtest::DialogDriver::Click(common, choose ? IDOK : IDCANCEL);
    });
    int asked = 0;
    krtest::DialogDriver driver([&](HWND dialog) {
      if (!GetDlgItem(dialog, 1148)) return;  // the input dialog itself
      ++asked;
      common = dialog;
      later.Post();
    });
    EXPECT_EQ(krpartslist::OpenSpreadsheetInput(dialog_), choose ? 1 : 0);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(start_folder, folder);
    EXPECT_NE(start_name.find("kr_plonline_input.xlsx"), std::string::npos) << start_name;
    const int opened = standin.Count("call Workbooks.Open(\"" + book + "\", true)");
    EXPECT_EQ(opened, choose ? 1 : 0);
    HWND input = krpartslist::GetSpreadsheetInputWindow();
    EXPECT_EQ(input != nullptr, choose);
    if (input) {
      EXPECT_EQ(krpartslist::GetListHeadData(dialog_)->sheet_name, book);
      DestroyWindow(input);
    }
  }
  DeleteFileA(book.c_str());
}

// The workbook remembered for a processing number opens without asking,
// whether the spreadsheet has it open already or not; a number without one
// asks for the workbook.
TEST_F(ListDialogTest, PriceOutputOpensTheWorkbookRememberedForTheNumber) {
  const std::string book = TempFile("kr_plonline_prices.xlsx");
  bxrWriteSettingofStr("PARTSLIST\\JUCHNOXLSFILE", "120", book.c_str());
  ASSERT_NE(Open(), nullptr);
  const struct {
    const char* number;
    bool already_open;  // the stand-in holds the workbook
    int dialogs;        // open dialogs asked
    int opens;          // Workbooks.Open calls
  } cases[] = {{"120", false, 0, 1}, {"120", true, 0, 0}, {"121", true, 1, 0}};
  for (const auto& c : cases) {
    sheettest::XlsStandin standin(c.already_open ? "book " + book + "\nsheet S\nactive A1\n"
                                                 : std::string("-"));
    int asked = 0;
    krtest::DialogDriver driver([&asked](HWND dialog) {
      if (!GetDlgItem(dialog, 1148)) return;  // the price output dialog itself
      ++asked;
      krtest::DialogDriver::Click(dialog, IDCANCEL);
    });
    const int shown = krpartslist::OpenPriceOutput(dialog_, c.number);
    EXPECT_EQ(asked, c.dialogs) << c.number;
    EXPECT_EQ(standin.Count("call Workbooks.Open(\"" + book + "\", false)"), c.opens) << c.number;
    EXPECT_EQ(shown, c.dialogs ? 0 : 1) << c.number;
    if (HWND prices = krpartslist::GetPriceOutputWindow()) {
      EXPECT_NE(krtest::DialogDriver::Text(prices, 1259).find("kr_plonline_prices.xlsx"),
                std::string::npos)
          << krtest::DialogDriver::Text(prices, 1259);
      DestroyWindow(prices);
    }
  }
  DeleteFileA(book.c_str());
}

}  // namespace
}  // namespace pltest
