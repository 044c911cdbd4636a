// The File menu's commands on the main window, in this process: the file
// dialogs are driven, message boxes caught. Files that cannot be read or
// written leave the rows as they were; the recent files and their menu;
// "save as" then "save"; reopening the current file; CSV output by button
// 1241; a long CSV import paints and holds off other commands.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "kr_test_util.h"
#include "kr_win_harness.h"
#include "krres_ids.h"
#include "bxrlayer/resources.h"
#include "bxrlayer/settings.h"
#include "list_csv.h"
#include "list_dialog.h"
#include "list_file_commands.h"
#include "list_main_window.h"

namespace {

using namespace krpartslist;

std::string ResText(int id) {
  char text[1024] = {};
  KRResLoadString(id, text, sizeof text);
  return text;
}

std::string Format(int id, const std::string& arg) {
  char text[2048] = {};
  std::snprintf(text, sizeof text, ResText(id).c_str(), arg.c_str());
  return text;
}

std::string FileText(const std::string& path) {
  const auto bytes = krtest::read_file(path);
  return std::string(bytes.begin(), bytes.end());
}

// Types the path into a file dialog's name field and presses OK.
std::function<void(HWND)> Choose(const std::string& path) {
  return [path](HWND box) {
    for (int field : {0x47C, 0x480})
      if (GetDlgItem(box, field)) SetDlgItemTextA(box, field, path.c_str());
    krtest::DialogDriver::Click(box, IDOK);
  };
}

class ListFileCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    KRSetMainIniFileName("partslist_commands_test.ini");
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string keyword = std::string("krtest_plcmd_") + info->name();
    bxrWritePrivateInifileString("SET", "KEYNAME", keyword.c_str());
    key_ = std::string("SOFTWARE\\Brixane Co Ltd\\Kestrel\\") + keyword;
    main_ = CreateListMainWindow(GetModuleHandleA(nullptr));
    ASSERT_NE(main_, nullptr);
    dialog_ = GetListMainDialog();
    ASSERT_NE(dialog_, nullptr);
    krtest::PumpMessages();
  }
  void TearDown() override {
    if (main_ && IsWindow(main_)) {
      if (PartsListHeadData* head = GetListHeadData(dialog_)) head->modified = 0;
      DestroyWindow(main_);
    }
    krtest::PumpMessages();
    // The quit message the window posted on its way out.
    MSG msg;
    PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    RegDeleteTreeA(HKEY_CURRENT_USER, key_.c_str());
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, key_.c_str());
    char path[MAX_PATH] = {};
    bxrMakeAppPathFileName(path, sizeof path, "partslist_commands_test.ini");
    DeleteFileA(path);
    KRSetMainIniFileName("");
  }

  PartsList* List() { return GetPartsList(dialog_); }
  void AddRow(const char* model) {
    AddPartsRow(List(), 0, 7, "Pellam", "bolt", model, "", "", "", "1", "", "", kMergeNever, 0);
    ShowListRows(dialog_);
  }
  std::string ListFile(const std::string& name, const std::string& model) {
    const std::string path = dir_.file(name);
    EXPECT_TRUE(krtest::write_file(
        path, "KRL001\r\n[PARTSLISTINFO]\r\n[MAKERPARTSCODE]\r\n1=" + model +
                  "\r\n[MAKERPARTSCODE]\r\n[MAKERNAME]\r\n1=Pellam\r\n[MAKERNAME]\r\n"
                  "[PARTSLISTINFO]\r\n"));
    return path;
  }
  // The recent-file items of the File menu: "text|checked" by command.
  std::string MenuItem(int command) {
    HMENU file = GetSubMenu(GetMenu(main_), 0);
    char text[1024] = {};
    if (GetMenuStringA(file, command, text, sizeof text, MF_BYCOMMAND) <= 0) return "<none>";
    const bool checked = GetMenuState(file, command, MF_BYCOMMAND) & MF_CHECKED;
    return std::string(text) + (checked ? "|checked" : "");
  }

  krtest::TempDir dir_;
  std::string key_;
  HWND main_ = nullptr;
  HWND dialog_ = nullptr;
};

TEST_F(ListFileCommandsTest, FilesThatCannotBeReadOrWrittenLeaveTheRows) {
  AddRow("KEEP-1");
  const std::string other = dir_.file("other.krl");
  ASSERT_TRUE(krtest::write_file(other, "not a list\r\n"));
  const std::string readonly_dir = dir_.file("missing\\x.krl");
  {
    krtest::MessageBoxCatcher boxes;
    EXPECT_EQ(OpenPartsList(dialog_, other.c_str()), 0);
    EXPECT_EQ(OpenPartsList(dialog_, dir_.file("none.krl").c_str()), 0);  // no message
    EXPECT_EQ(WritePartsListFile(dialog_, readonly_dir.c_str()), 0);
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[0].text, Format(KRRES_S_PL_NOT_LIST_FILE, other));
    EXPECT_EQ(boxes.boxes()[1].text, Format(KRRES_S_PL_WRITE_FAILED, readonly_dir));
    for (const auto& box : boxes.boxes())
      EXPECT_EQ(box.caption, ResText(KRRES_S_APP_ERROR_CAPTION));
  }
  ASSERT_EQ(List()->RowCount(), 1);
  EXPECT_STREQ(List()->Cell(0, kColMakerPartsCode), "KEEP-1");
  EXPECT_EQ(GetListHeadData(dialog_)->modified, 1);

  // A CSV file that cannot be opened (another program holds it) is chosen:
  // the rows stay.
  const std::string csv = dir_.file("held.csv");
  ASSERT_TRUE(krtest::write_file(csv, "No\r\n1,\"\",\"\",\"NEW\"\r\n"));
  HANDLE held = CreateFileA(csv.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  {
    krtest::MessageBoxCatcher boxes(IDNO);
    krtest::DialogDriver driver(Choose(csv));
    EXPECT_EQ(ImportPartsListCsv(dialog_), 0);
    EXPECT_EQ(driver.seen(), 1);
  }
  CloseHandle(held);
  ASSERT_EQ(List()->RowCount(), 1);
  EXPECT_STREQ(List()->Cell(0, kColMakerPartsCode), "KEEP-1");
}

// A list file cut short or damaged after its tag opens with the rows it
// holds and a message naming it; the file is left as it was.
TEST_F(ListFileCommandsTest, DamagedListFileShowsWhatItHoldsAndSaysSo) {
  const std::string whole = FileText(ListFile("whole.krl", "A-1"));
  const struct {
    const char* name;
    std::string bytes;
    int rows;
    bool message;
  } cases[] = {
      {"whole.krl", whole, 1, false},
      {"cut.krl", whole.substr(0, whole.find("[MAKERNAME]\r\n1=")), 1, true},
      {"garbage.krl", "KRL001\r\n\x8f\x02 *&^\xff[junk\n=\n\x81", 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir_.file(c.name);
    ASSERT_TRUE(krtest::write_file(path, c.bytes));
    krtest::MessageBoxCatcher boxes;
    EXPECT_EQ(OpenPartsList(dialog_, path.c_str()), 1);
    ASSERT_EQ(boxes.boxes().size(), c.message ? 1u : 0u);
    if (c.message) {
      EXPECT_EQ(boxes.boxes()[0].text, Format(KRRES_S_PL_LIST_DAMAGED, path));
      EXPECT_EQ(boxes.boxes()[0].caption, ResText(KRRES_S_APP_ERROR_CAPTION));
    }
    EXPECT_EQ(List()->RowCount(), c.rows);
    EXPECT_EQ(SendMessageA(GetDlgItem(dialog_, KRRES_C_PL_LIST), LVM_GETITEMCOUNT, 0, 0), c.rows);
    if (c.rows > 0) {
      EXPECT_STREQ(List()->Cell(0, kColMakerPartsCode), "A-1");
    }
    EXPECT_EQ(FileText(path), c.bytes);
    EXPECT_EQ(GetListHeadData(dialog_)->modified, 0);
  }
}

TEST_F(ListFileCommandsTest, RecentFilesAndReopeningTheCurrentFile) {
  const std::string first = ListFile("first.krl", "A-1");
  const std::string second = ListFile("second.krl", "B-1");
  ASSERT_EQ(OpenPartsList(dialog_, first.c_str()), 1);
  ASSERT_EQ(OpenPartsList(dialog_, second.c_str()), 1);
  EXPECT_EQ(MenuItem(32777), "&1 " + second + "|checked");
  EXPECT_EQ(MenuItem(32778), "&2 " + first);
  EXPECT_EQ(MenuItem(32779), "<none>");

  // Recent file 2 opened from the menu becomes the first.
  RunListCommand(main_, 32778);
  EXPECT_STREQ(List()->Cell(0, kColMakerPartsCode), "A-1");
  EXPECT_EQ(MenuItem(32777), "&1 " + first + "|checked");
  EXPECT_EQ(MenuItem(32778), "&2 " + second);

  // The current file reopened after a change: the question, then the file.
  AddRow("NEW-1");
  {
    krtest::MessageBoxCatcher boxes(IDNO);
    RunListCommand(main_, 32777);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, ResText(KRRES_S_PL_SAVE_ASK));
    EXPECT_EQ(boxes.boxes()[0].caption, ResText(KRRES_S_ED_QUESTION));
  }
  ASSERT_EQ(List()->RowCount(), 1);
  EXPECT_EQ(GetListHeadData(dialog_)->modified, 0);

  // A new list: no current file, both still listed.
  RunListCommand(main_, 32771);
  EXPECT_EQ(List()->RowCount(), 0);
  EXPECT_EQ(MenuItem(32777), "&1 " + first);
  EXPECT_EQ(MenuItem(32778), "&2 " + second);
}

// The File menu as it is drawn: "-" a separator, "i" an item. No two
// separators meet, with or without recent files.
TEST_F(ListFileCommandsTest, TheFileMenuSeparatesRecentFilesOnce) {
  auto shape = [&] {
    HMENU file = GetSubMenu(GetMenu(main_), 0);
    std::string out;
    for (int i = 0; i < GetMenuItemCount(file); ++i)
      out += (GetMenuState(file, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR) ? "-" : "i";
    return out;
  };
  // New, open, save as, save; CSV output and input; Exit.
  EXPECT_EQ(shape(), "iiii-ii-i");
  const std::string first = ListFile("first.krl", "A-1");
  ASSERT_EQ(OpenPartsList(dialog_, first.c_str()), 1);
  EXPECT_EQ(shape(), "iiii-ii-i-i");
  RunListCommand(main_, 32771);
  EXPECT_EQ(shape(), "iiii-ii-i-i");  // the file stays listed
}

// Without a title in the main ini the window bears the program's name.
TEST_F(ListFileCommandsTest, TheWindowBearsTheIniTitleOrTheProgramsName) {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  std::string program = path;
  program = program.substr(program.find_last_of('\\') + 1);
  program = program.substr(0, program.find_last_of('.'));
  ASSERT_FALSE(program.empty());
  char title[256] = {};
  GetWindowTextA(main_, title, sizeof title);
  EXPECT_EQ(std::string(title), program);
  DestroyWindow(main_);
  krtest::PumpMessages();
  MSG msg;
  PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
  bxrWritePrivateInifileString("SET", "KRLISTTITLE", "Parts list");
  main_ = CreateListMainWindow(GetModuleHandleA(nullptr));
  ASSERT_NE(main_, nullptr);
  dialog_ = GetListMainDialog();
  GetWindowTextA(main_, title, sizeof title);
  EXPECT_STREQ(title, "Parts list");
  krtest::PixelProbe(main_).SaveArtifact("partslist_main_window_titled");
}

LRESULT CALLBACK CountPaints(HWND window, UINT msg, WPARAM wparam, LPARAM lparam, UINT_PTR,
                             DWORD_PTR count) {
  if (msg == WM_PAINT) ++*reinterpret_cast<int*>(count);
  return DefSubclassProc(window, msg, wparam, lparam);
}

// A CSV import of several batches of rows paints the list between batches
// and runs nothing else meanwhile: a command posted to the window, and a
// command, closing and a hand-over sent from another thread, run once it
// has ended, in the order given. The new list and closing would each ask the
// save question (which the catcher cancels) if they ran while the old list
// is still modified; the title's change would be lost to the import's
// clearing of the modified flag, and the handed-over part to its clearing of
// the rows.
TEST_F(ListFileCommandsTest, CsvImportPaintsBetweenBatchesAndHoldsOffCommands) {
  AddRow("OLD-1");
  HWND title = GetDlgItem(dialog_, KRRES_C_PL_TITLE);
  SetWindowTextA(title, "T");
  ASSERT_EQ(GetListHeadData(dialog_)->modified, 1);

  // Records as the CSV output writes them, under the list's own titles, so
  // that the imported list writes the same bytes.
  std::string titles[kColumnCount];
  std::string bytes;
  for (int c = 0; c < kColumnCount; ++c) {
    titles[c] = GetListColumnTitle(dialog_, ListColumnKey(c));
    bytes += (c ? "," : "") + titles[c];
  }
  bytes += "\r\n";
  const int rows = 2 * kRowBatch + 17;
  for (int i = 1; i <= rows; ++i) {
    const std::string n = std::to_string(i);
    bytes += n + ",\"C-" + n + "\",\"bolt\",\"M8x" + std::to_string(20 + i % 80) + "\",\"  " +
             std::to_string(1 + i % 9) + "\",\"Pellam\",\"D-1\",\"\"\r\n";
  }
  const std::string csv = dir_.file("long.csv");
  ASSERT_TRUE(krtest::write_file(csv, bytes));

  HWND list_view = GetDlgItem(dialog_, KRRES_C_PL_LIST);
  int paints = 0;
  ASSERT_TRUE(SetWindowSubclass(list_view, CountPaints, 1, reinterpret_cast<DWORD_PTR>(&paints)));
  const UINT handover = RegisterWindowMessageA("KESTREL_MESSAGE_TABLE");
  std::vector<int> painted;  // paints counted at each batch's end
  int shown_beyond_model = 0;  // batch ends where the list view shows rows the list lacks
  krtest::MessageBoxCatcher boxes(IDCANCEL);
  int result = -1;
  {
    struct ObserverReset {
      ~ObserverReset() { SetListImportBatchObserver(nullptr); }
    } reset;
    SetListImportBatchObserver([&] {
      painted.push_back(paints);
      if (SendMessageA(list_view, LVM_GETITEMCOUNT, 0, 0) > List()->RowCount())
        ++shown_beyond_model;
      InvalidateRect(list_view, nullptr, FALSE);
      if (painted.size() != 1) return;
      PostMessageA(main_, WM_COMMAND, kCmdNew, 0);
      std::thread([&] {
        SendNotifyMessageA(dialog_, WM_COMMAND, MAKEWPARAM(KRRES_C_PL_TITLE, EN_CHANGE),
                           reinterpret_cast<LPARAM>(title));
        SendNotifyMessageA(main_, WM_CLOSE, 0, 0);
        SendNotifyMessageA(main_, handover, kListAddCommData, 0);
      }).join();
    });
    result = ImportPartsListCsvFile(dialog_, csv.c_str());
  }
  RemoveWindowSubclass(list_view, CountPaints, 1);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(boxes.boxes().size(), 0u);
  ASSERT_TRUE(IsWindow(main_));
  char text[64] = {};
  GetWindowTextA(title, text, sizeof text);
  EXPECT_STREQ(text, "T");
  EXPECT_EQ(GetListHeadData(dialog_)->modified, 0);
  ASSERT_EQ(List()->RowCount(), rows);
  EXPECT_EQ(SendMessageA(list_view, LVM_GETITEMCOUNT, 0, 0), rows);
  EXPECT_TRUE(FormatPartsListCsv(*List(), titles) == bytes);

  // Once at the start, then after every batch of records read and of rows
  // added; each time the list was painted since the batch before, and never
  // showed rows that the list did not hold.
  ASSERT_GE(painted.size(), 7u);
  for (size_t i = 1; i < painted.size(); ++i) EXPECT_GT(painted[i], painted[i - 1]) << i;
  EXPECT_EQ(shown_beyond_model, 0);

  // Then the new list, the title's change, the question of closing and the
  // handed-over part.
  krtest::PumpMessages();
  ASSERT_TRUE(IsWindow(main_));
  EXPECT_EQ(List()->RowCount(), 1);
  GetWindowTextA(title, text, sizeof text);
  EXPECT_STREQ(text, "");
  EXPECT_EQ(GetListHeadData(dialog_)->modified, 1);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, ResText(KRRES_S_PL_SAVE_ASK));
}

TEST_F(ListFileCommandsTest, SaveAsThenSaveAndCsvOutput) {
  AddRow("M8x20");
  const std::string path = dir_.file("saved.krl");
  {
    krtest::DialogDriver driver(Choose(path));
    RunListCommand(main_, 32773);
    EXPECT_EQ(driver.seen(), 1);
    AddRow("M6x10");
    RunListCommand(main_, 32774);  // the new name, no dialog
    EXPECT_EQ(driver.seen(), 1);
  }
  EXPECT_NE(FileText(path).find("[MAKERPARTSCODE]\r\r\n1=M8x20\r\r\n2=M6x10\r\r\n"),
            std::string::npos);
  EXPECT_EQ(GetListHeadData(dialog_)->list_path, path);
  char setting[1024] = {};
  bxrReadSettingofStr("PARTSLIST", "OUTKRL", setting, sizeof setting - 1);
  EXPECT_EQ(std::string(setting), path);

  // CSV output from the list dialog's button: the list's name with ".csv".
  const std::string csv = dir_.file("saved.csv");
  std::string proposed;
  {
    krtest::DialogDriver driver([&](HWND box) {
      char text[MAX_PATH] = {};
      for (int field : {0x47C, 0x480})
        if (GetDlgItem(box, field)) GetDlgItemTextA(box, field, text, sizeof text);
      proposed = text;
      Choose(csv)(box);
    });
    SendMessageA(dialog_, WM_COMMAND, MAKEWPARAM(KRRES_C_PL_CSV_OUT, BN_CLICKED), 0);
    EXPECT_EQ(driver.seen(), 1);
  }
  EXPECT_NE(proposed.find("saved.csv"), std::string::npos) << proposed;
  const std::string text = FileText(csv);
  EXPECT_EQ(text.substr(0, text.find("\r\n")),
            GetListColumnTitle(dialog_, "INDEX") + "," + GetListColumnTitle(dialog_, "CPARTSCODE") +
                "," + GetListColumnTitle(dialog_, "HINNMEI") + "," +
                GetListColumnTitle(dialog_, "MAKERPARTSCODE") + "," +
                GetListColumnTitle(dialog_, "COUNT") + "," +
                GetListColumnTitle(dialog_, "MAKERNAME") + "," +
                GetListColumnTitle(dialog_, "ZUBAN") + "," + GetListColumnTitle(dialog_, "BIKOU"));
  EXPECT_NE(text.find("\r\n2,\"\",\"bolt\",\"M6x10\",\"  1\",\"Pellam\",\"\",\"\"\r\n"),
            std::string::npos)
      << text;
}

}  // namespace
