// The automation wrapper against the stand-in spreadsheet in its own process:
// what the stand-in's call log shows of each call, connecting and leaving,
// cell reading, workbook adding and the application events.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "excel_app.h"
#include "sheet_cells.h"
#include "sheet_dialogs.h"
#include "bxrlayer/resources.h"
#include "xls_standin_fixture.h"

namespace krpartslist {
namespace {

using sheettest::XlsStandin;

// One workbook with sheet Parts: text and number in B7 and C7, one value of each type in D1 to D8,
// a merged B10:B11 and B10 as the active cell.
const char kOrderFixture[] =
    "version 16.0\n"
    "book C:\\data\\order.xlsx\n"
    "sheet Parts\n"
    "text B7 M6\n"
    "number C7 20\n"
    "number D1 3.7\n"
    "number D2 -3.7\n"
    "integer D3 42\n"
    "text D4 \xE3\x83\x9C\xE3\x83\xAB\xE3\x83\x88\n"  // ボルト
    "date D5 45000\n"
    "currency D6 12.5\n"
    "error D7\n"
    "bool D8 1\n"
    "merge B10:B11\n"
    "active B10\n";

// Compares whole log lines only, so a line that merely contains the text does not count.
bool Has(const std::vector<std::string>& lines, const std::string& line) {
  for (const auto& l : lines)
    if (l == line) return true;
  return false;
}

// The inner scope destroys the wrapper before the checks that follow it, which look at what it
// left running and released.
TEST(ExcelAppTest, CallsByNameAsTheLogShows) {
  XlsStandin standin(kOrderFixture);
  {
    CExcelApp app(kConnectAttach | kConnectStart);
    ASSERT_EQ(app.error(), "");
    ASSERT_NE(app.application(), nullptr);

    // An unknown member: the name and the code in the error text.
    std::string error;
    VARIANT result;
    VariantInit(&result);
    // The name is looked up before any call. An unknown name fails with DISP_E_UNKNOWNNAME, whose
    // code 0x80020006 appears in the error text together with the name.
    const HRESULT hr = AutoWrap(&error, kAutoGet, &result, app.application(), "NoSuchThing", 0);
    EXPECT_EQ(hr, DISP_E_UNKNOWNNAME);
    EXPECT_EQ(error, "IDispatch::GetIDsOfNames(\"NoSuchThing\") failed w/err 0x80020006");
    EXPECT_TRUE(Has(standin.Log(), "names Application.NoSuchThing unknown"));
    // A null dispatch returns -1 and never reaches the spreadsheet.
    EXPECT_EQ(AutoWrap(&error, kAutoGet, &result, nullptr, "Version", 0), -1);
    EXPECT_EQ(error, "NULL IDispatch passed to AutoWrap()");

    // The active cell is B10, so the row is 10.
    EXPECT_EQ(app.GetActiveRow(), 10);
    // A two-argument method gets its arguments in its own order.
    IDispatch* book = app.OpenWorkbook("C:\\data\\second.xlsx", true);
    ASSERT_NE(book, nullptr);
    EXPECT_TRUE(Has(standin.Log(), "call Workbooks.Open(\"C:\\data\\second.xlsx\", true)"));
    book->Release();

    // A put declares its value as the property's.
    IDispatch* order = app.FindWorkbook("C:\\data\\order.xlsx");
    ASSERT_NE(order, nullptr);
    IDispatch* sheet = app.SelectSheet(order, "Parts");
    ASSERT_NE(sheet, nullptr);
    // The value is passed as multibyte text. The log records it in its converted form, and
    // ReadCell returns the original bytes.
    app.WriteCell(sheet, "E7", "\x83\x7B\x83\x8B\x83\x67");  // ボルト
    EXPECT_TRUE(Has(standin.Log(), "put Range($E$7).Value = \"\xE3\x83\x9C\xE3\x83\xAB\xE3\x83\x88\""));
    EXPECT_TRUE(standin.LogStartingWith("put Range($E$7).Value without").empty());
    EXPECT_EQ(app.ReadCell(sheet, "E7", true), "\x83\x7B\x83\x8B\x83\x67");
    // A merged cell gives the absolute address of its whole area; an unmerged cell gives its own
    // absolute address.
    EXPECT_EQ(app.GetMergeAreaAddress(sheet, "B10"), "$B$10:$B$11");
    EXPECT_EQ(app.GetMergeAreaAddress(sheet, "B12"), "$B$12");
    EXPECT_EQ(app.FindWorksheet(order, "Nothing"), nullptr);
    // This returns second.xlsx, the workbook opened above, not order.xlsx, the one the sheet came
    // from.
    EXPECT_EQ(GetWorkbookName(&app), "C:\\data\\second.xlsx");
    sheet->Release();
    order->Release();
    app.ClearError();
  }
  // Attached: the wrapper left the spreadsheet running, and every object it
  // was handed has been released.
  EXPECT_EQ(standin.Count("call Application.Quit"), 0);
  // Zero live objects means every interface the wrapper received was released when it was
  // destroyed.
  EXPECT_EQ(standin.LiveObjects(), 0);
  IDispatch* running = standin.Running();
  ASSERT_NE(running, nullptr);
  running->Release();
  // One start in total: the wrapper started the spreadsheet once and then left it running.
  EXPECT_EQ(standin.Starts(), 1);
}

// With whole set to true, numbers are cut to integer text (3.7 gives "3", -3.7 gives "-3"); with
// false they come back as "3.700000". Dates, currency and error values read as empty, a true bool
// reads as "-1", and unknown or invalid addresses read as empty.
TEST(ExcelAppTest, ReadsCellValues) {
  XlsStandin standin(kOrderFixture);
  CExcelApp app(kConnectAttach | kConnectStart);
  IDispatch* sheet = app.GetObjectProperty(app.application(), "ActiveSheet");
  ASSERT_NE(sheet, nullptr);
  const struct {
    const char* address;
    bool whole;
    const char* text;
  } cases[] = {
      {"D1", true, "3"},  {"D1", false, "3.700000"}, {"D2", true, "-3"},
      {"B7", true, "M6"}, {"C7", true, "20"},        {"D3", false, "42"},
      {"D4", true, "\x83\x7B\x83\x8B\x83\x67"},      {"D5", true, ""},  // date
      {"D6", true, ""},   {"D7", true, ""},          {"D8", true, "-1"},
      {"Z99", true, ""},  {"not an address", true, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(app.ReadCell(sheet, c.address, c.whole), c.text) << c.address;
  // The columns named in the spec are read from one row and the separators are kept: "B C" on row
  // 7 gives "M6 20", and "B-C" gives "M6-20".
  EXPECT_EQ(ReadColumnSpecValue(&app, sheet, "B C", 7), "M6 20");
  EXPECT_EQ(ReadColumnSpecValue(&app, sheet, "B-C", 7), "M6-20");
  sheet->Release();
}

TEST(ExcelAppTest, StartsAndQuitsByMode) {
  {
    XlsStandin standin("-");
    {
      CExcelApp app(kConnectAttach | kConnectStart);
      EXPECT_EQ(app.error(), "");
      // The fixture "-" opens no workbook, so there is no active-cell window until one is added.
      EXPECT_EQ(app.GetActiveCellWindow(), nullptr);  // no workbook
      IDispatch* book = app.AddWorkbook("", "");
      ASSERT_NE(book, nullptr);
      book->Release();
      HWND window = app.GetActiveCellWindow();
      char name[32] = {};
      GetClassNameA(window, name, sizeof name);
      EXPECT_STREQ(name, "XLMAIN");
    }
    EXPECT_EQ(standin.Starts(), 1);
    EXPECT_EQ(standin.Count("call Application.Quit"), 0);
    // A second wrapper attaches to the one left running.
    { CExcelApp again(kConnectAttach | kConnectStart); }
    EXPECT_EQ(standin.Starts(), 1);
  }
  // GetFileTypeFilter starts its own instance, reads the version, closes the workbooks and quits.
  // Version 16.0 offers four extensions, while 11.0 or a blank version offers only xls.
  const struct {
    const char* fixture;
    const char* filter;
  } cases[] = {{"version 16.0\n", "xls,xlsx,xlsm,xlsb"}, {"version 11.0\n", "xls"},
               {"version \n", "xls"}};
  for (const auto& c : cases) {
    XlsStandin standin(c.fixture);
    EXPECT_EQ(GetFileTypeFilter(), c.filter) << c.fixture;
    // Mode 1 started its own instance and quit it.
    EXPECT_EQ(standin.Starts(), 1);
    EXPECT_TRUE(Has(standin.Log(), "get Application.Version"));
    EXPECT_TRUE(Has(standin.Log(), "call Workbooks.Close"));
    EXPECT_TRUE(Has(standin.Log(), "call Application.Quit"));
    // Waits up to 10000 ms for every spreadsheet process of this fixture to end before the next
    // case starts one.
    EXPECT_TRUE(standin.WaitAllEnded(10000));
  }
}

TEST(ExcelAppTest, ReportsMissingSpreadsheet) {
  // No registration at all.
  RegDeleteTreeA(HKEY_CLASSES_ROOT, "Excel.Application");
  CExcelApp app(kConnectAttach | kConnectStart);
  EXPECT_EQ(app.error(), "CLSIDFromProgID() failed");
  EXPECT_EQ(app.application(), nullptr);
  EXPECT_EQ(GetFileTypeFilter(), "xls");

  // Registered, but the program cannot be started: the text of string 24617.
  XlsStandin standin("-");
  standin.BreakServerPath();
  char not_started[1024] = {};
  KRResLoadString(24617, not_started, sizeof not_started);
  // Guards against comparing two empty strings if resource 24617 were missing.
  ASSERT_NE(not_started[0], 0);
  CExcelApp broken(kConnectAttach | kConnectStart);
  EXPECT_EQ(broken.error(), not_started);
  EXPECT_EQ(broken.application(), nullptr);
}

// A sheet name renames Sheet1 unless it is empty or equals resource string 24610. An existing
// template is passed to Workbooks.Add and the sheet is left unrenamed, while a missing template
// path falls back to a plain Add.
TEST(ExcelAppTest, AddsWorkbooksAndNamesTheirSheet) {
  char blank_name[1024] = {};
  KRResLoadString(24610, blank_name, sizeof blank_name);
  ASSERT_NE(blank_name[0], 0);
  const std::string template_file = [] {
    char temp[MAX_PATH] = {};
    GetTempPathA(sizeof temp, temp);
    return std::string(temp) + "kr_template.xltx";
  }();
  // Creates an empty file so the template path exists for the last case.
  HANDLE f = CreateFileA(template_file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(f, INVALID_HANDLE_VALUE);
  CloseHandle(f);
  const struct {
    const char* template_path;
    std::string sheet_name;
    std::string add_line;
    bool renamed;
  } cases[] = {
      {"", "Parts", "get Workbooks.Add", true},
      {"", "", "get Workbooks.Add", false},
      {"", blank_name, "get Workbooks.Add", false},
      {"C:\\no\\such.xltx", "Parts", "get Workbooks.Add", true},
      {template_file.c_str(), "Parts", "get Workbooks.Add(\"" + template_file + "\")", false},
  };
  for (const auto& c : cases) {
    XlsStandin standin("-");
    CExcelApp app(kConnectAttach | kConnectStart);
    IDispatch* book = app.AddWorkbook(c.template_path, c.sheet_name.c_str());
    ASSERT_NE(book, nullptr) << c.template_path;
    book->Release();
    EXPECT_TRUE(Has(standin.Log(), c.add_line)) << c.add_line;
    EXPECT_EQ(Has(standin.Log(), "put Sheet(Sheet1).Name = \"Parts\""), c.renamed)
        << c.template_path << "|" << c.sheet_name;
    // No case may rename the sheet to an empty name.
    EXPECT_TRUE(standin.LogStartingWith("put Sheet(Sheet1).Name = \"\"").empty());
  }
  DeleteFileA(template_file.c_str());
}

struct Received {
  int id;
  std::string address;
};
// Globals are used because the callback is a plain function and reaches the test only through
// these and its user pointer.
std::vector<Received> g_received;
CExcelApp* g_app = nullptr;

// Records each event id and, when the event carries an object, that object's Address read through
// g_app.
int RecordEvent(void* user, int id, IDispatch* object, int) {
  EXPECT_EQ(user, reinterpret_cast<void*>(0x1234));
  Received r{id, ""};
  if (object) r.address = g_app->GetTextProperty(object, "Address");
  g_received.push_back(r);
  return 0;
}

TEST(ExcelAppTest, DeliversApplicationEvents) {
  XlsStandin standin(kOrderFixture);
  CExcelApp app(kConnectAttach | kConnectStart);
  g_app = &app;
  g_received.clear();
  // The pointer given here must come back unchanged as the callback's user argument.
  ASSERT_EQ(app.AdviseEvents(RecordEvent, reinterpret_cast<void*>(0x1234)), 1);
  EXPECT_EQ(standin.Fire(1558, L"$B:$D"), 1);
  EXPECT_EQ(standin.Fire(1558, L"B3:D7"), 1);
  EXPECT_EQ(standin.Fire(1561, L""), 1);
  EXPECT_EQ(standin.Fire(1565, L"Book9"), 1);
  EXPECT_EQ(standin.Fire(1568, L"order.xlsx"), 1);
  EXPECT_EQ(standin.Fire(1570, L""), 1);
  ASSERT_EQ(g_received.size(), 6u);
  const int ids[] = {1558, 1558, 1561, 1565, 1568, 1570};
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(g_received[i].id, ids[i]);
  EXPECT_EQ(g_received[0].address, "$B:$D");
  // "B3:D7" comes back as "$B$3:$D$7", the absolute form the spreadsheet reports.
  EXPECT_EQ(g_received[1].address, "$B$3:$D$7");
  for (size_t i = 2; i < 6; ++i) EXPECT_EQ(g_received[i].address, "") << ids[i];
  std::string a, b;
  int r1 = -1, r2 = -1;
  // A whole-column range has no row numbers, so both rows come back as 0, giving "BD00"; B3:D7
  // gives "BD37".
  SplitRangeAddress(g_received[0].address, &a, &b, &r1, &r2);
  EXPECT_EQ(a + b + std::to_string(r1) + std::to_string(r2), "BD00");
  SplitRangeAddress(g_received[1].address, &a, &b, &r1, &r2);
  EXPECT_EQ(a + b + std::to_string(r1) + std::to_string(r2), "BD37");

  app.UnadviseEvents();
  // The event arguments and what the callback read are released; the wrapper
  // keeps only its workbooks collection.
  EXPECT_EQ(standin.LiveObjects(), 1);
  // Fire returns 0 because no sink is connected any more, so nothing is recorded.
  EXPECT_EQ(standin.Fire(1561, L""), 0);
  EXPECT_EQ(g_received.size(), 6u);
  EXPECT_EQ(standin.LogStartingWith("unadvise ").size(), 1u);
  g_app = nullptr;
}

}  // namespace
}  // namespace krpartslist
