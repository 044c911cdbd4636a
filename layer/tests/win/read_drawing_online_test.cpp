// The exported drawing readers under Wine: offline from the packed sample
// catalog and online against the fake parts service serving the sample's
// data file, compared with the core's golden dump; the request log shows
// how often the section was downloaded.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "browser_services.h"
#include "catalog_tree.h"
#include "catalog_path.h"
#include "draw_view.h"
#include "bxrbase/facade.h"
#include "bxrbase/settings.h"
#include "bxrbase/settings_records.h"
#include "bxrbase/strings.h"
#include "bxrbase/catalog_records.h"
#include "bxrbase/context.h"
#include "bxrbase/data.h"
#include "drawing_dump.h"
#include "bxrgrid/bxrgrid.h"
#include "data_list_grid.h"
#include "kr_test_util.h"
#include "kr_packed_catalog.h"
#include "kr_win_harness.h"
#include "layer_resources.h"
#include "layer_settings.h"
#include "layer_window_utils.h"
#include "memory_platform.h"
#include "online_host.h"
#include "online_requests.h"
#include "online_session.h"
#include "online_transport.h"
#include "read_drawing.h"
#include "krlayer_settings/settings_store.h"
#include "online_test_util.h"
#include "sample_catalog_ids.h"
#include "bxrlayer/readdraw.h"

namespace {

using onlinetest::slurp;
using onlinetest::spit;
using onlinetest::hex;
using onlinetest::le32;

// Releases the current data context between reads.
void free_current_data() { bxrcurrentdbfree(bxrGetCurrentDB()); }

// Counts occurrences of `what` in `text`. Each search restarts one character past the previous
// hit, so overlapping matches are counted too. The tests use it to count request lines in the fake
// service's log.
size_t count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Each test starts with the same setup. The fake service is attached and every dialog hook is
// muted. The hex bolt data from the packed catalog is loaded as the current data, and the golden
// dumps are read. A main window holding a draw view is registered as the browser's main dialog, so
// the reads can disable it and hand it back.
class ReadDrawingExports : public onlinetest::ServiceTest {
 protected:
  void SetUp() override {
    // Attaching comes first; if it fails fatally, SetUp stops here and no catalog or window state
    // is built.
    ASSERT_NO_FATAL_FAILURE(Attach("krtest_readdraw"));
    // The message, message-with-argument and message-text hooks show nothing, and the login dialog
    // always answers 1, so no read waits on a modal box.
    krlayer::Host().dialogs.message = [](int, int, int) {};
    krlayer::Host().dialogs.message_arg = [](int, int, int, const char*) {};
    krlayer::Host().dialogs.message_text = [](const char*, int) {};
    krlayer::Host().dialogs.login_dialog = [] { return 1; };
    bxrOnLineInit(0, 0);
    // TearDown calls this too, so every test starts and ends without a remembered program section.
    krlayer::ForgetProgramSection();

    krtest::UsePackedCatalog();
    CatInfo info;
    // Stops the test here if the sample item is not in the packed catalog, since every later step
    // reads it.
    ASSERT_NE(bxrGetCatInfoByCatID(kHexBolt, &info), nullptr) << "the sample catalog is not packed";
    char path[1024];
    // A positive return is the success case. The path is kept in `data_file_` so the catalog-item
    // test can read the same file directly.
    ASSERT_GT(bxrGetDatFileName(1, &info, path, sizeof path), 0);
    data_file_ = path;
    // The raw bytes are kept so ServeDataFile can hex-encode them, and the fake service then
    // returns exactly the offline file.
    data_ = slurp(path);
    ASSERT_FALSE(data_.empty()) << path;
    // The current data is freed and re-initialised before loading, so the load starts from an
    // empty context; the load returns 1 on success.
    free_current_data();
    bxr_currentdb_ini(1);
    ASSERT_EQ(bxr_getdatafromfile(path, "BXRDATA", kHexBolt), 1);
    // Blocks are keyed "<part name> view <n>", the same key that Golden builds.
    golden_ = layertest::golden_blocks(
        krtest::data_path(KR_CORE_TEST_DATA_DIR, "iso4017_hexbolt_drawings.golden"));

    // Shows the parent folder (ID 2) with the hex bolt item below it; TearDown drops the path
    // first.
    path_.Show({{2, "JIS/ISO standard parts", 0x40, ""}, {kHexBolt, "Hex", 0, ""}});
    main_ = CreateWindowA("STATIC", "main", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr,
                          nullptr, nullptr);
    // The draw view is created as a child of `main_`; every read in the tests draws into this
    // handle.
    view_ = BxrCreatDrawDlg(main_);
    ASSERT_NE(view_, nullptr);
    krbrowser::MainDialog().SetHandle(main_);
  }
  void TearDown() override {
    // The path and the main-dialog handle are cleared before the windows are destroyed, so nothing
    // is left holding a destroyed handle.
    path_.Drop();
    krbrowser::MainDialog().SetHandle(nullptr);
    DestroyWindow(view_);
    DestroyWindow(main_);
    free_current_data();
    // Removes any dat-file-name callback installed during the test before the service is detached.
    bxrSetGetDatFileNameByCatIDFunc(nullptr);
    krlayer::ForgetProgramSection();
    Detach();
    krtest::ForgetPackedCatalog();
  }

  // Writes the fake service's script. It has one user "alice" with the rights for GetOnLineData
  // and GetOnLineCatInfo, plus the given replies. `replies` must be a comma-separated list of JSON
  // members, or empty; an empty list makes every request fail.
  void Script(const std::string& replies) {
    spit(folder_ + "/script.json",
         R"({"users": {"alice": {"key": 77, "status": 26, "pairs": "ServerType=0;",
           "rights": ["GetOnLineData", "GetOnLineCatInfo"]}}, "replies": {)" +
             replies + "}}");
  }
  std::string ServeDataFile() {
    // A raw reply whose payload is the whole offline data file, hex-encoded.
    return R"("GetOnLineData": {"kind": "raw", "hex": ")" + hex(data_) + R"("})";
  }
  void Login() {
    bxrWriteUserIDofOnLineSetting("alice");
    bxrSetOnLineStatusByStatusAndMsgMode(1, 1, 1);
    ASSERT_EQ(BxrCheckOnLineStatus(), 1);
    // The log is emptied after login, so Downloads counts only the requests made by the reads that
    // follow.
    spit(folder_ + "/requests.log", "");
  }
  // The trailing "&" keeps a longer function name that starts with GetOnLineData from being
  // counted.
  size_t Downloads() { return count(slurp(folder_ + "/requests.log"), "FUNCN=GetOnLineData&"); }
  // A draw of the view fits the drawing into it afresh.
  void Unfit() { bxrGetViewShowDrawInfo(view_)->d[2] = 0; }
  // Reads the same slot that Unfit clears; a positive value means a draw ran after the last Unfit.
  bool Fitted() { return bxrGetViewShowDrawInfo(view_)->d[2] > 0; }
  std::string Golden(int row, int view) {
    // `operator[]` inserts an empty block for an unknown key, so a missing golden block fails the
    // comparison instead of throwing.
    return golden_[std::string(bxr_getPartsName(row)) + " view " + std::to_string(view)];
  }

  std::string data_file_, data_;
  krtest::MessageBoxCatcher boxes_;
  std::map<std::string, std::string> golden_;
  HWND main_ = nullptr, view_ = nullptr;
  layertest::CatalogPath path_;
};

TEST_F(ReadDrawingExports, OfflineReadsTheRowsDataFileAndDrawsAndUnlocks) {
  // The variable grid, emptied: only a read with its grid flag builds lines.
  layertest::DataListGrid grid;
  ASSERT_NE(grid.grid(), nullptr);
  // Reset for the current language, so the grid starts with no variable lines.
  bxrResetDataListGrid(grid.window(), KRGetCurLangID());
  for (int view : {0, 1}) {
    // Six reads in total; only row 0 passes a nonzero sixth argument (the grid flag).
    for (int row : {0, 4, 9}) {
      // The main window is disabled before each read, so IsWindowEnabled afterwards shows that the
      // read gave it back.
      EnableWindow(main_, FALSE);
      Unfit();
      BxrReadEleFromDataBaseEx(view_, row, view, 0.0, 0, row == 0, 0, 0);
      EXPECT_EQ(layertest::dump_current_drawing(), Golden(row, view)) << row << " " << view;
      EXPECT_TRUE(Fitted());
      EXPECT_TRUE(IsWindowEnabled(main_));
    }
  }
  // All views side by side.
  BxrReadEleFromDataBaseByDataID(view_, 7, 8, 0.0, 0, 1, 0, 0, "00000004.dat");
  EXPECT_EQ(layertest::dump_current_drawing(), Golden(7, 8));
  // After the side-by-side read the grid still has one column.
  EXPECT_EQ(bxrGetCellColCount(grid.grid()), 1);

  // The current row and view of the current data.
  bxr_CurrentPartsIndex(0, 6);
  bxr_CurrentDrawView(0, 6, 1);
  EXPECT_EQ(BxrReadEleFromDataBase(view_, 1, 0, 1, 0.0, 0), 1);  // the capture was released
  // No window keeps the mouse capture once the read returns.
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(layertest::dump_current_drawing(), Golden(6, 1));
  EXPECT_EQ(bxrGetCellColCount(grid.grid()), 8);  // a line per variable of the bolt

  // A null data ID does nothing.
  Unfit();
  BxrReadEleFromDataBaseByDataID(view_, 0, 0, 0.0, 0, 1, 1, 0, nullptr);
  // The slot cleared by Unfit is still zero, so no draw ran.
  EXPECT_FALSE(Fitted());
}

TEST_F(ReadDrawingExports, OnlineTheSectionIsDownloadedOnceUntilANewReadIsAsked) {
  Script(ServeDataFile());
  Login();
  // The first read with flag 0 downloads the section once, and its request names the data ID.
  BxrReadEleFromDataBaseEx(view_, 0, 0, 0.0, 0, 0, 0, 0);
  EXPECT_EQ(layertest::dump_current_drawing(), Golden(0, 0));
  EXPECT_EQ(Downloads(), 1u);
  const std::string log = slurp(folder_ + "/requests.log");
  EXPECT_NE(log.find("dataid=00000004.dat"), std::string::npos) << log;
  // Another row in the same view with flag 0 reuses the download, so the count stays at 1.
  BxrReadEleFromDataBaseEx(view_, 3, 0, 0.0, 0, 0, 0, 0);
  EXPECT_EQ(layertest::dump_current_drawing(), Golden(3, 0));
  EXPECT_EQ(Downloads(), 1u);
  // The same row with flag 1 asks for a new read, and the count goes to 2.
  BxrReadEleFromDataBaseEx(view_, 3, 0, 0.0, 0, 1, 0, 0);
  EXPECT_EQ(layertest::dump_current_drawing(), Golden(3, 0));
  EXPECT_EQ(Downloads(), 2u);
  // Another section, then the temp files deleted under the reader.
  BxrReadEleFromDataBaseEx(view_, 3, 1, 0.0, 0, 0, 0, 0);
  EXPECT_EQ(layertest::dump_current_drawing(), Golden(3, 1));
  EXPECT_EQ(Downloads(), 3u);
  // Deleting the temp files makes the next view-1 read download again: 3 becomes 4.
  BxrDeleteTempFile();
  BxrReadEleFromDataBaseEx(view_, 5, 1, 0.0, 0, 0, 0, 0);
  EXPECT_EQ(layertest::dump_current_drawing(), Golden(5, 1));
  EXPECT_EQ(Downloads(), 4u);

  // A failed download (the client's request reports the failure) draws what
  // the view holds and gives the windows back.
  krlayer::ReadHost().download = [](const char*, const char*, char*, int) { return false; };
  EnableWindow(main_, FALSE);
  Unfit();
  // Flag 1 forces a download, which fails; the view still redraws what it holds (Fitted) and the
  // main window is enabled again.
  BxrReadEleFromDataBaseEx(view_, 5, 0, 0.0, 0, 1, 0, 0);
  EXPECT_TRUE(Fitted());
  EXPECT_TRUE(IsWindowEnabled(main_));
  // The next read asks again.
  krlayer::ReadHost().download = nullptr;
  BxrReadEleFromDataBaseEx(view_, 5, 0, 0.0, 0, 0, 0, 0);
  EXPECT_EQ(layertest::dump_current_drawing(), Golden(5, 0));
  EXPECT_EQ(Downloads(), 5u);
}

// The parts rows of the current data, by name.
std::vector<std::string> part_names() {
  std::vector<std::string> names;
  // Rows are listed from 0 to the data count, in order; the list is empty when no data is loaded.
  for (int row = 0; row < bxr_getdata_count(); ++row) names.push_back(bxr_getPartsName(row));
  return names;
}

TEST_F(ReadDrawingExports, CatalogItemDataOnlineIsDownloadedOnceWithTheSameRows) {
  free_current_data();
  bxr_currentdb_ini(1);
  // The offline read of the local file gives the reference rows, which number 10.
  ASSERT_NE(bxrReadDataFromDataBase(data_file_.c_str(), "BXRDATA", kHexBolt), 0);
  const std::vector<std::string> offline = part_names();
  ASSERT_EQ(offline.size(), 10u);

  Script(ServeDataFile());
  Login();
  CatInfo info;
  ASSERT_NE(bxrGetCatInfoByCatID(kHexBolt, &info), nullptr);
  char name[1024];
  // Asks for the name with status argument 1; reading that name makes exactly one download of the
  // BXRDATA section.
  ASSERT_GT(bxrGetDatFileNameByStatus(1, name, sizeof name, &info), 0);
  free_current_data();
  bxr_currentdb_ini(1);
  ASSERT_NE(bxrReadDataFromDataBase(name, "BXRDATA", kHexBolt), 0);
  EXPECT_EQ(Downloads(), 1u);
  const std::string log = slurp(folder_ + "/requests.log");
  EXPECT_NE(log.find("section=BXRDATA"), std::string::npos) << log;
  EXPECT_EQ(part_names(), offline);

  // The data list reads the item the same way: the data section once, the
  // same rows listed.
  HWND list = CreateWindowA(WC_LISTVIEWA, "", WS_CHILD | LVS_REPORT, 0, 0, 300, 300, main_,
                            nullptr, nullptr, nullptr);
  ASSERT_NE(list, nullptr);
  bxrListView_InsertColumn(list, "", 250, 0);
  // Emptied so the count below covers only the list's own read.
  spit(folder_ + "/requests.log", "");
  bxrReadCatItemPartsList(list, name, kHexBolt);
  EXPECT_EQ(count(slurp(folder_ + "/requests.log"), "section=BXRDATA"), 1u);
  std::vector<std::string> listed;
  // Each item's first-column text is read with LVM_GETITEMTEXTA into a 256-byte buffer.
  const int items = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < items; ++i) {
    char text[256] = {};
    LVITEMA item = {};
    item.iSubItem = 0;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    listed.push_back(text);
  }
  EXPECT_EQ(listed, offline);
  DestroyWindow(list);

  // Without the service's data the read fails and reads nothing.
  Script("");
  free_current_data();
  bxr_currentdb_ini(1);
  EXPECT_EQ(bxrReadDataFromDataBase(name, "BXRDATA", kHexBolt), 0);
  EXPECT_EQ(bxr_getdata_count(), 0);
}

TEST_F(ReadDrawingExports, OnlineReferencedPartsAreDownloadedThroughTheCallback) {
  // The catalog reply is "BXRCATINFO", two little-endian 32-bit words (1 and 2), then two
  // tab-separated records. The second record's KRINFO_PID (496) equals the first record's
  // KRINFO_BID.
  std::string catalog = "BXRCATINFO" + le32(1) + le32(2);
  catalog += "<KMPARTS_INFO>KRINFO_ID=2\tKRINFO_BID=496\tKRINFO_ATTR=83\tKRINFO_SDID=10001\t"
             "KRINFO_TITLE=JIS/ISO standard parts</KMPARTS_INFO>";
  catalog += "<KMPARTS_INFO>KRINFO_ID=4\tKRINFO_BID=992\tKRINFO_PID=496\tKRINFO_SDID=10001\t"
             "KRINFO_TITLE=Hexagon head screws ISO 4017</KMPARTS_INFO>";
  Script(ServeDataFile() + R"(, "GetOnLineCatInfo": {"kind": "framed", "hex": ")" + hex(catalog) +
         R"("})");
  Login();
  BxrDatFileRequest request;
  // Zeroed so every string field starts empty; only catid and section are filled in.
  std::memset(&request, 0, sizeof request);
  request.catid = kHexBolt;
  std::strcpy(request.section, "BXRDATA");
  // On success the datfile names the downloaded temp file. The maker is the title of the parent
  // record and the product is the title of the child record.
  ASSERT_EQ(bxrGetPartsInfoByCatID(&request), 1);
  EXPECT_NE(std::strstr(request.datfile, "kestrel03.tmp"), nullptr) << request.datfile;
  EXPECT_STREQ(request.maker, "JIS/ISO standard parts");
  EXPECT_STREQ(request.product, "Hexagon head screws ISO 4017");
  const std::string log = slurp(folder_ + "/requests.log");
  EXPECT_NE(log.find("section=BXRDATA"), std::string::npos) << log;

  // A failed download leaves no name behind that the core could take for a
  // local file.
  const auto download = krlayer::ReadHost().download;
  krlayer::ReadHost().download = [](const char*, const char*, char*, int) { return false; };
  std::memset(&request, 0, sizeof request);
  request.catid = kHexBolt;
  std::strcpy(request.section, "BXRDATA");
  EXPECT_EQ(bxrGetPartsInfoByCatID(&request), 0);
  EXPECT_STREQ(request.datfile, "");
  krlayer::ReadHost().download = download;

  // The hex bolt is added as child data. Making it active returns its ID and shows its 10 rows;
  // the active data is then reset to 0.
  EXPECT_EQ(bxrAddChildDataFromDataBaseByCatID(kHexBolt), 1);
  EXPECT_EQ(bxrSetActiveDB(kHexBolt), kHexBolt);
  EXPECT_EQ(bxr_getdata_count(), 10);
  bxrSetActiveDB(0);
  // An item the service does not list.
  EXPECT_EQ(bxrAddChildDataFromDataBaseByCatID(77), 0);
  char out[64];
  EXPECT_EQ(bxrGetDatFileNameByCatID(77, "BXRDATA", out, sizeof out), 0);
  EXPECT_STREQ(out, "");
}

}  // namespace
