// The maintenance tool as the browser's user menu runs it: bxrtool.dll loaded
// by name from the program folder, its exports looked up and called with the
// host window, while the catalog browser (bxrlayer.dll) is open on a copy of
// the packed sample catalog in that host.
#include <regex>

#include "bxrtool_menu_fixture.h"
#include "xls_standin_fixture.h"

namespace {

using bxrtooltest::ToolMenu;
using bxrtooltest::ReadAll;
namespace fs = std::filesystem;

// Texts of the tool (code page 932).
const std::string kDone = "\x83N\x83\x8a\x83" "b\x83v\x83{\x81[\x83h\x82\xd6\x83R\x83s\x81[\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81" "B";
const std::string kFailed = "\x83N\x83\x8a\x83" "b\x83v\x83{\x81[\x83h\x82\xd6\x82\xcc\x83R\x83s\x81[\x82\xcd\x8fo\x97\x88\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd\x81" "B";
const std::string kCaption = "\x95\x94\x95i\x8f\xee\x95\xf1";  // 部品情報
const std::string kMakerLine = "\x83\x81\x81[\x83J\x96\xbc\x81" "F";  // メーカ名：
const std::string kPartsLine = "\x95\x94\x95i\x96\xbc\x81" "F";  // 部品名：

TEST_F(ToolMenu, ExportsAreThereByName) {
  for (const char* name :
       {"KR3D_PartsReg", "KRUpdateSetupInfo", "KRXMLMapping", "bxrCatInfoEditURL",
        "bxrCatInfoOptimize", "bxrCatInfoSetting", "bxrCatInfoURLToXML", "bxrCreateExcel",
        "bxrCreateBxrEditCatInfoDlg", "bxrPartsIndexComp", "bxrSetPartsInfoToClipBroad"})
    EXPECT_NE(nullptr, Export(name)) << name;
}

TEST_F(ToolMenu, ClipboardTextOfTheChosenPart) {
  Command copy = Export("bxrSetPartsInfoToClipBroad");
  ASSERT_NE(nullptr, copy);
  EXPECT_EQ(0, copy(nullptr));
  {
    // Nothing chosen yet: every lookup is empty and the copy fails.
    krtest::MessageBoxCatcher boxes;
    EXPECT_EQ(1, copy(host_.hwnd()));
    ASSERT_EQ(1u, boxes.boxes().size());
    EXPECT_EQ(kFailed, boxes.boxes()[0].text) << krtest::ClipboardText();
    EXPECT_EQ(kCaption, boxes.boxes()[0].caption);
  }
  OpenBrowser(4);
  krtest::MessageBoxCatcher boxes;
  EXPECT_EQ(1, copy(host_.hwnd()));
  ASSERT_EQ(1u, boxes.boxes().size());
  EXPECT_EQ(kDone, boxes.boxes()[0].text);
  const std::string text = krtest::ClipboardText();
  EXPECT_EQ(0u, text.find(kMakerLine + "JIS/ISO standard parts\r\n")) << text;
  EXPECT_NE(std::string::npos,
            text.find(kPartsLine + "Hexagon head screws ISO 4017 (JIS B 1180)\r\n"))
      << text;
  char partsid[1024] = {};
  bxrGetCurPartsID(partsid, sizeof partsid);
  if (partsid[0]) {
    EXPECT_NE(std::string::npos, text.find(partsid)) << text;
  }
}

TEST_F(ToolMenu, RegistrationDialogShowsTheChoice) {
  Command reg = Export("KR3D_PartsReg");
  ASSERT_NE(nullptr, reg);
  std::vector<std::string> seen;
  auto read = [&](HWND d) {
    for (int id : {1065, 1066, 1069}) seen.push_back(krtest::DialogDriver::Text(d, id));
    krtest::DialogDriver::Click(d, IDOK);
  };
  {
    krtest::DialogDriver driver(read);
    EXPECT_EQ(1, reg(host_.hwnd()));
  }
  ASSERT_EQ(3u, seen.size());
  EXPECT_EQ("   (00000000)", seen[0]);
  seen.clear();
  OpenBrowser(4);
  {
    krtest::DialogDriver driver(read);
    EXPECT_EQ(1, reg(host_.hwnd()));
  }
  ASSERT_EQ(3u, seen.size());
  EXPECT_EQ("JIS/ISO standard parts   (00000002)", seen[0]);
  EXPECT_EQ("Hexagon head screws ISO 4017 (JIS B 1180)   (00000004)", seen[1]);
}

// Runs dialog 102 once per mode: the mode radio, "出力" (the folder chooser
// is answered with the offered folder), then "終了".
class OutputDialog : public ToolMenu {
 protected:
  // Runs the modes in the order given; cancel: Cancel is clicked as the run
  // begins. Returns the number of dialogs driven.
  int RunModes(const std::vector<int>& radios, bool cancel, bool screenshot) {
    Command run = Export("bxrCreateExcel");
    if (!run) return -1;
    HWND xls = nullptr;
    size_t next = 0;
    krtest::Later step([&] {
      if (next < radios.size()) {
        for (int id : {1012, 1016, 1014, 1011, 1017, 1019, 1018})
          CheckDlgButton(xls, id, id == radios[next] ? BST_CHECKED : BST_UNCHECKED);
        ++next;
        SetDlgItemTextA(xls, 1058, "");
        SendMessageA(xls, WM_COMMAND, MAKEWPARAM(1000, BN_CLICKED), 0);
        statuses_.push_back(krtest::DialogDriver::Text(xls, 1058));
        step.Post();
        return;
      }
      if (screenshot) {
        krtest::PixelProbe probe(xls);
        artifact_ = probe.SaveArtifact("bxrtool_dialog102");
      }
      krtest::DialogDriver::Click(xls, 1001);
    });
    krtest::DialogDriver driver([&](HWND d) {
      if (GetDlgItem(d, 1058)) {
        xls = d;
        step.Post();
      } else {
        // The folder chooser: the output folder is selected (at once, not
        // by the chooser's own start-up, which may come later under load).
        SendMessageA(d, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(out_.path().c_str()));
        krtest::DialogDriver::Click(d, IDOK);
        if (cancel) krtest::DialogDriver::Click(xls, 1003);
      }
    });
    EXPECT_EQ(1, run(host_.hwnd()));
    return driver.seen();
  }

  std::string Folder(const char* mode) const {
    return out_.path() + "\\" + Today() + "\\" + mode + "\\";
  }
  static std::string Today() {
    SYSTEMTIME st;
    GetLocalTime(&st);
    char buf[32];
    snprintf(buf, sizeof buf, "%04d_%02d_%02d", st.wYear, st.wMonth, st.wDay);
    return buf;
  }

  std::vector<std::string> statuses_;
  std::string artifact_;
};

TEST_F(OutputDialog, RunsEveryModeOnTheSampleCatalog) {
  OpenBrowser(2);
  // The whole tree, unpublished catalogs included (no access-right level).
  bxrWriteSettingofBinary("BXRTOOL", "ACCESSRIGHTCODE", "\xff\xff\xff\xff", 4);
  const int modes[] = {1012, 1014, 1011, 1017, 1019, 1018};
  EXPECT_EQ(7, RunModes({std::begin(modes), std::end(modes)}, false, true));
  const std::string done = "\x8fI\x97\xb9\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81" "B";  // 終了しました。
  ASSERT_EQ(6u, statuses_.size());
  for (const std::string& s : statuses_) EXPECT_EQ(done, s);
  EXPECT_NE(std::string::npos, ReadAll(Folder("checkdata") + "datalist.txt").find("Index=13\r\n"));
  EXPECT_TRUE(fs::exists(Folder("partsindexlistdb") + "partsinfo_0.xml"));
  EXPECT_NE(std::string::npos, ReadAll(Folder("sql") + "catlist_win.txt").find("COMMIT;\n"));
  EXPECT_TRUE(fs::exists(Folder("data") + "data\\kestrel.tdm"));
  EXPECT_TRUE(fs::exists(Folder("data") + "data\\00010001\\00000004.dat"));
  EXPECT_EQ("MAKERIDLIST=2\r\n", ReadAll(Folder("makerlist") + "kr.mif"));
  const std::string media = ReadAll(Folder("nsis") + "disk1\\krdata.ini");
  EXPECT_NE(std::string::npos, media.find("media=1")) << media;
  EXPECT_NE(std::string::npos, media.find("rootfolder=kestrel")) << media;
  EXPECT_FALSE(artifact_.empty());
}

TEST_F(ToolMenu, OutputDialogEnablingRules) {
  Command run = Export("bxrCreateExcel");
  ASSERT_NE(nullptr, run);
  bxrWriteSettingofBinary("BXRTOOL", "ACCESSRIGHTCODE", "\x01\x00\x00\x00", 4);
  std::vector<std::string> seen;
  auto enabled = [](HWND d, std::initializer_list<int> ids) {
    std::string out;
    for (int id : ids) out += IsWindowEnabled(GetDlgItem(d, id)) ? '1' : '0';
    return out;
  };
  auto click = [](HWND d, int id) {
    CheckDlgButton(d, id, IsDlgButtonChecked(d, id) == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
    SendMessageA(d, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
  };
  auto radio = [](HWND d, int id) {
    for (int r : {1012, 1016, 1014, 1011, 1017, 1019, 1018, 1004, 1005})
      if ((id >= 1004 && id <= 1005) == (r >= 1004 && r <= 1005))
        CheckDlgButton(d, r, r == id ? BST_CHECKED : BST_UNCHECKED);
    SendMessageA(d, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
  };
  krtest::DialogDriver driver([&](HWND d) {
    // The access-right entry of the setting is selected.
    seen.push_back(std::to_string(SendMessageA(GetDlgItem(d, 1010), CB_GETCURSEL, 0, 0)));
    // Rule 1: the list is enabled exactly when 1006 is unchecked.
    if (IsDlgButtonChecked(d, 1006) != BST_CHECKED) click(d, 1006);
    seen.push_back(enabled(d, {1010}));
    click(d, 1006);
    seen.push_back(enabled(d, {1010}));
    // Rule 3: the option boxes of each mode.
    for (int id : {1012, 1016, 1014, 1011, 1018}) {
      radio(d, id);
      seen.push_back(enabled(d, {1015, 1013, 1033, 1034}));
    }
    // Rule 2: "すべて" disables 1048 and ticks it.
    radio(d, 1004);
    seen.push_back(enabled(d, {1048}) + std::to_string(IsDlgButtonChecked(d, 1048)));
    radio(d, 1005);
    seen.push_back(enabled(d, {1048}));
    // Cancel is enabled only during a run; the frame's close is refused
    // while "終了" is disabled.
    seen.push_back(enabled(d, {1003, 1000, 1001}));
    EnableWindow(GetDlgItem(d, 1001), FALSE);
    SendMessageA(d, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    seen.push_back(IsWindow(d) ? "open" : "closed");
    EnableWindow(GetDlgItem(d, 1001), TRUE);
    krtest::DialogDriver::Click(d, 1001);
  });
  EXPECT_EQ(1, run(host_.hwnd()));
  const std::vector<std::string> want = {"1", "0", "1", "1100", "0100", "0011", "0000",
                                         "0000", "01", "1", "011", "open"};
  EXPECT_EQ(want, seen);
}

// A file named in UTF-8 (the names of the saved workbooks hold Japanese).
std::string ReadUtf8Named(const std::string& path) {
  std::wstring wide(path.size() + 1, L'\0');
  wide.resize(static_cast<size_t>(
      MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, wide.data(), static_cast<int>(wide.size())) - 1));
  FILE* f = _wfopen(wide.c_str(), L"rb");
  if (!f) return "<missing " + path + ">";
  std::string text;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  std::fclose(f);
  return text;
}

// Dates of the run and of the files differ between machines.
std::string WithoutDates(const std::string& text) {
  static const std::regex date("[0-9]{4}\xe5\xb9\xb4[0-9]{1,2}\xe6\x9c\x88[0-9]{1,2}\xe6\x97\xa5"
                               "( [0-9:]{8}|\xe7\x8f\xbe\xe5\x9c\xa8)");
  return std::regex_replace(text, date, "<DATE>");
}

TEST_F(OutputDialog, SpreadsheetReportSavesTheWorkbooksOfTheGolden) {
  sheettest::XlsStandin xls("-");
  OpenBrowser(2);
  bxrWriteSettingofBinary("BXRTOOL", "ACCESSRIGHTCODE", "\xff\xff\xff\xff", 4);
  krtest::MessageBoxCatcher boxes;
  EXPECT_EQ(2, RunModes({1016}, false, false));
  EXPECT_TRUE(boxes.boxes().empty()) << boxes.boxes()[0].text;
  ASSERT_EQ(1u, statuses_.size());
  EXPECT_EQ("\x8fI\x97\xb9\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81" "B", statuses_[0]);
  // The native run on the same catalog wrote the golden: one section per
  // saved workbook, "=== saved <OUT>\\...\\NAME format 51" and its dump.
  const std::string golden = ReadAll(krtest::data_path(KR_TOOL_GOLDEN_DIR, "samples_sheet.txt"));
  size_t at = golden.find("=== saved ");
  int sections = 0;
  while (at != std::string::npos) {
    const size_t line_end = golden.find('\n', at);
    const std::string head = golden.substr(at, line_end - at);
    size_t next = golden.find("\n=== ", line_end);
    const std::string dump = golden.substr(line_end + 1, next == std::string::npos ? std::string::npos
                                                                                   : next + 1 - line_end - 1);
    const size_t name_start = head.find_last_of('\\') + 1;
    const std::string name = head.substr(name_start, head.rfind(" format ") - name_start);
    EXPECT_EQ(" format 51", head.substr(head.rfind(" format ")));
    // The folder as the tool names it, in UTF-8 for the wide file name.
    EXPECT_EQ(WithoutDates(dump), WithoutDates(ReadUtf8Named(Folder("xls") + name))) << name;
    ++sections;
    at = next == std::string::npos ? next : golden.find("=== saved ", next);
    if (at == std::string::npos) break;
  }
  EXPECT_EQ(2, sections);
  EXPECT_EQ(2u, xls.LogStartingWith("saved ").size());
  for (const std::string& line : xls.LogStartingWith("saved "))
    EXPECT_NE(std::string::npos, line.find(" format 51")) << line;
  EXPECT_NE(std::string::npos, ReadAll(Folder("xls") + "errlist.txt").find("sum=0\r\n"));
  // The instance started for the run is gone again.
  EXPECT_TRUE(xls.WaitAllEnded(10000));
}

TEST_F(OutputDialog, SpreadsheetReportWithoutTheSpreadsheet) {
  OpenBrowser(2);
  bxrWriteSettingofBinary("BXRTOOL", "ACCESSRIGHTCODE", "\xff\xff\xff\xff", 4);
  krtest::MessageBoxCatcher boxes;
  EXPECT_EQ(2, RunModes({1016}, false, false));
  ASSERT_EQ(1u, boxes.boxes().size());
  // Excelが起動出来ませんでした
  EXPECT_EQ("Excel\x82\xaa\x8bN\x93\xae\x8fo\x97\x88\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd",
            boxes.boxes()[0].text);
  EXPECT_EQ("err_sum=0\r\nsum=0\r\n", ReadAll(Folder("xls") + "errlist.txt"));
  EXPECT_EQ("notexist_sum=0\r\nsum=0\r\n", ReadAll(Folder("xls") + "than4list.txt"));
  EXPECT_FALSE(fs::exists(Folder("xls") + "not-exist-data.txt"));
}

TEST_F(OutputDialog, CancelStopsTheWalkAndTheFilesAreStillWhole) {
  OpenBrowser(2);
  bxrWriteSettingofBinary("BXRTOOL", "ACCESSRIGHTCODE", "\xff\xff\xff\xff", 4);
  EXPECT_EQ(2, RunModes({1012}, true, false));
  const std::string list = ReadAll(Folder("checkdata") + "datalist.txt");
  EXPECT_NE(std::string::npos, list.find("Index=2\r\n")) << list;
  EXPECT_NE(std::string::npos, ReadAll(Folder("checkdata") + "errlist.txt").find("sum=0\r\n"));
}

}  // namespace
