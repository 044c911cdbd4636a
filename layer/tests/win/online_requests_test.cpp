// The online requests, edits, uploads and the download log end to end under
// Wine against the fake parts service: every request text is compared with
// the golden log, the replies land where the client puts them, edits follow
// the edit right on both sides, and the upload body is exactly what was
// announced.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "browser_services.h"
#include "catalog_path.h"
#include "bxrfacade.h"
#include "bxrsettings.h"
#include "data_list_grid.h"
#include "kr_test_util.h"
#include "kr_win_harness.h"
#include "krres_ids.h"
#include "layer_resources.h"
#include "layer_settings.h"
#include "memory_platform.h"
#include "online_dllog.h"
#include "online_edit.h"
#include "online_host.h"
#include "online_requests.h"
#include "online_session.h"
#include "online_transport.h"
#include "layer_window_utils.h"
#include "sample_part.h"
#include "krlayer_settings/settings_store.h"
#include "online_test_util.h"

extern "C" {
int bxrGetOnLineData(const char* data_id, const char* section, char* path);
int KRGetOnLineDataSectionInfo(HWND list, const char* data_file, const char* select);
int KRGetOnLineCatInfoURLInfo(int cat_id, char* buf, int size);
int bxrLoadOnLine3DDataInfoList(int maker_id, int folder_id);
int bxrGetOnLine3DDataFile(const char* base_name, const char* extension, char* path, int size);
int bxrFetchMakerIcon(char* path, int size);
HANDLE bxrStartOnLinePartsDataDownload(HWND progress, const char* data_id, char* path, int size);
int bxrSearchCatToComboEx(HWND combo, const char* text);
int bxrOnLinePartsCodeSearch(HWND panel, const char* text, int mode, int page, int sort_id,
                             int sort_mode, int sum, int option);
int KRGetOnLineXMLData(void* unused, const char* request, int report,
                       int (*callback)(const char*, const char*, void*), void* data);
}

namespace {

using onlinetest::slurp;
using onlinetest::spit;
using onlinetest::hex;
using onlinetest::le32;

// A catalog list in the text transfer form.
std::string requests_catalog_buffer() {
  std::string b = "BXRCATINFO" + le32(1) + le32(3);
  b += "<KMPARTS_INFO>KRINFO_ID=100\tKRINFO_BID=248\tKRINFO_ATTR=67\tKRINFO_TITLE=ACME</KMPARTS_INFO>";
  b += "<KMPARTS_INFO>KRINFO_ID=101\tKRINFO_BID=496\tKRINFO_PID=248\tKRINFO_TITLE=Hex Bolts</KMPARTS_INFO>";
  b += "<KMPARTS_INFO>KRINFO_ID=102\tKRINFO_BID=744\tKRINFO_PID=496\tKRINFO_TITLE=hex bolts</KMPARTS_INFO>";
  return b;
}

// A catalog search result file: lead, records, the success marker.
std::string search_result() {
  std::string r = le32(2);
  r += le32(5) + "Bolts" + le32(101);
  r += le32(4) + "Nuts" + le32(102);
  return r + "bxrikrok";
}

struct Seen {
  std::vector<int> messages;
  std::vector<std::string> texts;
};
Seen* g_seen = nullptr;

class OnlineRequestsTest : public onlinetest::ServiceTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(Attach("krtest_requests"));
    Ini("FUNC", "EDIT", "1");
    KRsetSpecifiedMakerFileName("");
    g_seen = &seen_;
    krlayer::OnlineHost& h = krlayer::Host();
    h.dialogs.message = [](int id, int, int) { g_seen->messages.push_back(id); };
    h.dialogs.message_arg = [](int id, int, int, const char* arg) {
      g_seen->messages.push_back(id);
      g_seen->texts.push_back(arg ? arg : "");
    };
    h.dialogs.message_text = [](const char* text, int) { g_seen->texts.push_back(text); };
    h.dialogs.login_dialog = [] { return 1; };
    bxrOnLineInit(0, 0);
    path_.Show({{100, "ACME", 0x40, ""}, {101, "Hex Bolts", 0, ""}, {102, "M8", 0, ""}});
    bxrSysCurrentDrawView(0, 0);
    // The current part's model name and parts row come from the core.
    ASSERT_TRUE(part_.Load(layertest::kSampleBearings, 2));
  }
  void TearDown() override {
    path_.Drop();
    KRsetSpecifiedMakerFileName("");
    Detach();
    g_seen = nullptr;
  }

  // The script: alice may call every function and edit below catalog 100.
  void Script(const std::string& replies) {
    const std::string users =
        R"("users": {"alice": {"key": 77, "status": 26, "edit": [100],
          "pairs": "ServerType=0;AccessID=acc1;ProductType=32768;EditRightKey=100;URLFOR3D=)" +
        base() + R"(/kr/3d.dll;URLForWriteData=)" + base() + R"(/kr/upload.dll;",
          "rights": ["GetOnLineCatInfo", "GetOnLineCatInfoByCatTitle", "OnLineSearchPartsByID",
            "GetOnLineData", "GetSectionListInfo", "GetCatInfoURL", "GetOnLine3DDataInfoList",
            "GetOnLine3DDataFile", "GetMakerIcon", "GetMakerInfo", "GetOnLinePartsFileAttrInfo",
            "GetOnLinePartsDataFile", "SearchParts", "PartsCodeSearch", "GetAnkenList",
            "GetAnkenPriceInfoList",
            "AddCatInfo", "WriteCatInfoTitle", "WriteCatInfoAttr", "WriteCatInfoURL",
            "MoveCatInfo", "DelCatInfo", "PasteCatInfoCut", "PasteCatInfoCopy", "ClearData",
            "DelSection", "EditSection", "ImportSection", "SaveSection"]},
         "": {"key": 77, "rights": ["GetMakerInfo"]}},
        "tree": {"101": 100, "102": 101, "103": 102, "201": 200})";
    spit(folder_ + "/script.json", "{" + users + ", \"replies\": {" + replies + "}}");
  }
  void ClearLog() { spit(folder_ + "/requests.log", ""); }
  void Login() {
    bxrWriteUserIDofOnLineSetting("alice");
    bxrSetOnLineStatusByStatusAndMsgMode(1, 1, 1);
    ASSERT_EQ(BxrCheckOnLineStatus(), 1);
  }
  // The service numbers the access keys it issues over its whole run, so
  // the edits' keys count from the first one the log shows ("K1"), whatever
  // cases ran before; each request's Content-Length follows its key.
  static std::string KeysFromOne(const std::string& log) {
    const std::string tag = "ACCKEY=K", length = "Content-Length: ";
    std::string out;
    long first = -1;
    size_t start = 0;
    while (start < log.size()) {
      size_t end = log.find("\n----\n", start);
      end = end == std::string::npos ? log.size() : end + 6;
      std::string entry = log.substr(start, end - start);
      start = end;
      const size_t at = entry.find(tag);
      if (at != std::string::npos) {
        const size_t digits = at + tag.size();
        size_t stop = digits;
        while (stop < entry.size() && entry[stop] >= '0' && entry[stop] <= '9') ++stop;
        if (stop > digits) {
          const long n = std::strtol(entry.substr(digits, stop - digits).c_str(), nullptr, 10);
          if (first < 0) first = n;
          const std::string renumbered = std::to_string(n - first + 1);
          const long grown = static_cast<long>(renumbered.size()) - static_cast<long>(stop - digits);
          entry.replace(digits, stop - digits, renumbered);
          const size_t len_at = entry.find(length);
          if (len_at != std::string::npos && len_at < at) {
            const size_t value = len_at + length.size();
            const size_t value_end = entry.find('\n', value);
            const long old_length = std::strtol(entry.substr(value, value_end - value).c_str(), nullptr, 10);
            entry.replace(value, value_end - value, std::to_string(old_length + grown));
          }
        }
      }
      out += entry;
    }
    return out;
  }
  void CompareWithGolden(const char* name) {
    const std::string log = KeysFromOne(Log());
    spit(folder_ + "/" + name + ".normalised.log", log);
    const std::string golden = slurp(std::string(KR_TEST_SOURCE_DIR) + "/tests/data/" + name);
    EXPECT_EQ(log, golden) << "request log: KR_BUILD_DIR/online-service/" << name
                           << ".normalised.log";
  }

  Seen seen_;
  krtest::MessageBoxCatcher boxes_;
  layertest::SamplePart part_;
  layertest::CatalogPath path_;
};

int count_items(const char*, const char*, void* data) {
  ++*static_cast<int*>(data);
  return 1;
}

TEST_F(OnlineRequestsTest, EveryRequestSendsItsGoldenTextAndItsReplyLandsWhereItBelongs) {
  const std::string replies =
      R"("GetOnLineCatInfo": {"kind": "framed", "hex": ")" + hex(requests_catalog_buffer()) + R"("},
      "GetOnLineCatInfoByCatTitle": {"kind": "framed", "hex": ")" + hex(requests_catalog_buffer()) + R"("},
      "OnLineSearchPartsByID": {"kind": "framed", "hex": ")" + hex(requests_catalog_buffer()) + R"("},
      "GetOnLineData": {"kind": "raw", "text": "[VIEW 0]\r\nL 0 0 10 10\r\n"},
      "GetSectionListInfo": {"kind": "framed",
        "text": "SECNAME=VIEW0\r\nsecname=VIEW1\r\nSECNAME=VIEW1\r\nOTHER=x\nSECNAME=LAST"},
      "GetCatInfoURL": {"kind": "framed", "text": "http://parts.example/101"},
      "GetOnLine3DDataInfoList": {"kind": "raw", "text": "<DATA3DINFO></DATA3DINFO>"},
      "GetOnLine3DDataFile": {"kind": "raw", "text": "ISO-10303-21;"},
      "GetMakerIcon": {"kind": "raw", "hex": "000001000000"},
      "GetMakerInfo": {"kind": "framed",
        "text": "<MAKERINFOFILE>MAKERNAME=ACME Corp\r\r\n\nNOLOGINS=0\nHIDEMAKERSTATUS=1"},
      "GetOnLinePartsFileAttrInfo": {"kind": "framed", "text": "ATTRINFO=v2 a&b=c\r\nFSI=9\n"},
      "GetOnLinePartsDataFile": {"kind": "datafile", "hex": "0001020304050600ff"},
      "SearchParts": {"kind": "raw", "hex": ")" + hex(search_result()) + R"("},
      "PartsCodeSearch": {"kind": "raw", "text": "RESULT"},
      "GetAnkenList": {"kind": "raw", "text": "<KRXMLSTATUS>1</KRXMLSTATUS><ITEM>a</ITEM>"},
      "GetAnkenPriceInfoList": {"kind": "raw",
        "text": "<KRXMLSTATUS>1</KRXMLSTATUS><Price>5</Price>"})";
  Script(replies);
  Login();
  ClearLog();
  KRsetSpecifiedMakerFileName("qv");

  // Catalog lists, with the single maker's ID.
  BxrCatInfoList list;
  BxrCatInfoList_Init(&list);
  int cat_id = 0;
  EXPECT_EQ(bxrGetCatInfoListByCatIDOrTitle(0, &cat_id, nullptr, &list), 3);
  EXPECT_EQ(bxrGetOnLineCatInfoBuf(), list.info);
  char maker[BXRCAT_TITLE_SIZE];
  EXPECT_EQ(bxrCatInfoList_GetMakerTitle(&list, 744, maker, sizeof maker), 4);
  EXPECT_STREQ(maker, "ACME");
  BxrCatInfoList_Free(&list);
  cat_id = 5;
  EXPECT_EQ(bxrGetCatInfoListByCatIDOrTitle(0, &cat_id, "HEX bolts \x83\x7B\x83\x8B\x83\x67", &list),
            3);
  EXPECT_EQ(cat_id, 5);  // no title matches the text with the double-byte word
  BxrCatInfoList_Free(&list);
  cat_id = 5;
  EXPECT_EQ(bxrGetCatInfoListByCatIDOrTitle(0, &cat_id, "HEX BOLTS", &list), 3);
  EXPECT_EQ(cat_id, 102);  // the last title that matches, case ignored
  BxrCatInfoList_Free(&list);
  EXPECT_EQ(bxrGetParentCatInfoListByCatIDEx(0, 102, &list), 3);
  BxrCatInfoList_Free(&list);

  // A data section into kestrel03.tmp.
  char path[256];
  ASSERT_EQ(bxrGetOnLineData("00000102.dat", "[VIEW 0]", path), 1);
  EXPECT_NE(std::strstr(path, "kestrel03.tmp"), nullptr);
  EXPECT_EQ(slurp(path), "[VIEW 0]\r\nL 0 0 10 10\r\n");

  // The section list: the last line without "\n" is lost, the selection
  // falls on the second of two equal names.
  krtest::ParentRecorder owner;
  HWND listbox = CreateWindowA("LISTBOX", "", WS_CHILD, 0, 0, 100, 100, owner.hwnd(), nullptr,
                               nullptr, nullptr);
  SendMessageA(listbox, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("KEPT"));
  EXPECT_EQ(KRGetOnLineDataSectionInfo(listbox, "00000102.dat", "VIEW1"), 1);
  EXPECT_EQ(SendMessageA(listbox, LB_GETCOUNT, 0, 0), 4);
  EXPECT_EQ(SendMessageA(listbox, LB_GETCURSEL, 0, 0), 3);
  EXPECT_EQ(KRGetOnLineDataSectionInfo(listbox, " ", nullptr), 0);

  char url[16];
  EXPECT_EQ(KRGetOnLineCatInfoURLInfo(101, url, sizeof url), 15);
  EXPECT_STREQ(url, "http://parts.ex");

  // 3D requests on the 3D address (the server product type has bit 0x8000).
  bxrLoadOnLine3DDataInfoList(100, 102);
  EXPECT_EQ(bxrGetOnLine3DDataFile("hb m8", "stp", path, sizeof path), 13);
  EXPECT_EQ(slurp(path), "ISO-10303-21;");
  EXPECT_EQ(bxrFetchMakerIcon(path, sizeof path), 6);

  // Maker information of the single maker.
  EXPECT_EQ(KRGetSpecifiedMakerNameFromServer(), 9);
  char name[64];
  bxrGetSpecifiedMakerName(name, sizeof name);
  EXPECT_STREQ(name, "ACME Corp");

  // The parts data download: attributes first, then the framed file.
  HANDLE thread = bxrStartOnLinePartsDataDownload(nullptr, "00000102.dat", path, sizeof path);
  ASSERT_NE(thread, nullptr);
  ASSERT_EQ(WaitForSingleObject(thread, 30000), WAIT_OBJECT_0);
  DWORD code = 99;
  GetExitCodeThread(thread, &code);
  CloseHandle(thread);
  EXPECT_EQ(code, 0u);
  EXPECT_EQ(slurp(path), std::string("\x00\x01\x02\x03\x04\x05\x06\x00\xff", 9));

  // Searches: with a result the combo is filled; a reply of the bare success
  // marker leaves no earlier result behind.
  HWND combo = CreateWindowA("COMBOBOX", "", WS_CHILD | CBS_DROPDOWN, 0, 0, 100, 100, owner.hwnd(),
                             nullptr, nullptr, nullptr);
  EXPECT_EQ(bxrSearchCatToComboEx(combo, "\x83\x7B\x83\x8B\x83\x67 M8"), 1);
  EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 2);
  EXPECT_EQ(SendMessageA(combo, CB_GETITEMDATA, 1, 0), 102);
  HWND panel = CreateWindowA("STATIC", "", WS_CHILD, 0, 0, 10, 10, owner.hwnd(), nullptr, nullptr,
                             nullptr);
  EXPECT_EQ(bxrOnLinePartsCodeSearch(panel, "M8", 1, 2, 3, 0, 10, 1), 1);
  // The reply lands in the file that the panel's reader is given.
  char reply_file[256];
  BxrGetTempFileName(reply_file, sizeof reply_file, "kestrel04.tmp");
  EXPECT_EQ(slurp(reply_file), "RESULT");

  // Request texts for other programs, sent as the parts list sends its
  // project list and price list.
  char line[1024];
  ASSERT_EQ(KRGetOnLineCommandLine("GetAnkenList", line, sizeof line), 1);
  int items = 0;
  EXPECT_GT(KRGetOnLineXMLData(nullptr, line, 1, count_items, &items), -1);
  EXPECT_EQ(items, 2);
  ASSERT_EQ(KRGetOnLineAnkenPriceInfoCommandLine("GetAnkenPriceInfoList", line, sizeof line,
                                                 "J 1/2"),
            1);
  items = 0;
  KRGetOnLineXMLData(nullptr, line, 1, count_items, &items);
  EXPECT_EQ(items, 2);

  // The download log of the current part names it by the core's model name
  // and carries the variable grid's option data.
  ASSERT_EQ(layertest::SamplePart::ModelName(), "6202");
  {
    layertest::DataListGrid grid;
    ASSERT_EQ(grid.Rebuild(), 1);
    EXPECT_EQ(bxrWriteOnLineDownloadInfo(1), 1);
    EXPECT_EQ(bxrWriteOnLineDownloadInfo(0), 0);
  }
  EXPECT_NE(Log().find("&PartsName=6202&"), std::string::npos);
  EXPECT_NE(Log().find("&OptionData=Bore+diameter+d%3D15%09"), std::string::npos);

  KRsetSpecifiedMakerFileName("");
  Script(replies + R"(, "SearchParts": {"kind": "raw", "text": "bxrikrok"})");
  SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  EXPECT_EQ(bxrSearchCatToComboEx(combo, "none"), 1);
  EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 0);
  Script(replies + R"(, "PartsCodeSearch": {"kind": "raw", "text": "bxrikrok"})");
  char file[256];
  BxrGetTempFileName(file, sizeof file, "kestrel04.tmp");
  EXPECT_EQ(bxrOnLinePartsCodeSearch(panel, "none", 1, 1, 0, 0, 0, 1), 1);
  EXPECT_EQ(GetFileAttributesA(file), INVALID_FILE_ATTRIBUTES);

  EXPECT_TRUE(seen_.messages.empty());
  CompareWithGolden("online_requests_functions.golden");
}

TEST_F(OnlineRequestsTest, EditsFollowTheEditRightOnBothSidesAndUploadsAreExact) {
  Script(R"("AddCatInfo": {"text": "reval=103;BaseID=992;ParentId=744;IndexID=103;Title=New;"},
      "WriteCatInfoTitle": {"text": "reval=1;"}, "WriteCatInfoAttr": {"text": "reval=1;"},
      "WriteCatInfoURL": {"text": "reval=1;"}, "MoveCatInfo": {"text": "reval=1;"},
      "DelCatInfo": {"text": "reval=1;"}, "PasteCatInfoCut": {"text": "reval=1;"},
      "PasteCatInfoCopy": {"text": "reval=1;"}, "ClearData": {"text": "reval=1;"},
      "DelSection": {"text": "reval=1;"}, "EditSection": {"text": "reval=1;"},
      "ImportSection": {"text": "reval=1;"},
      "SaveSection": {"text": "ERRMSG=saved with a warning;reval=2;"})");
  Login();
  ClearLog();
  EXPECT_EQ(bxrIsEditEnabled(0), 1);
  CatInfo rec = {};
  rec.ID = -1;
  EXPECT_EQ(bxrOnlineEdit_AddCatItem(nullptr, 102, "New \x83\x69\x83\x62\x83\x67", 2, 0, 1, &rec),
            103);
  EXPECT_EQ(rec.BID, 992);
  EXPECT_EQ(rec.PID, 744);
  EXPECT_EQ(rec.ID, 103);
  EXPECT_STREQ(rec.TITLE, "New");
  char key[1024];
  // The key the service issued with the reply: "K" and its number.
  const int key_length = bxrOnLineEdit_GetAccessKey(key, sizeof key);
  EXPECT_GE(key_length, 2);
  EXPECT_EQ(key[0], 'K');
  EXPECT_EQ(std::strspn(key + 1, "0123456789"), static_cast<size_t>(key_length - 1)) << key;
  EXPECT_EQ(bxrOnlineEdit_WriteCatItemTitle(nullptr, 102, "M8 & M10", 2), 1);
  EXPECT_EQ(bxrOnlineEdit_WriteCatItemAttr(nullptr, 102, 3, 4), 1);
  EXPECT_EQ(bxrOnlineEdit_WriteCatItemURL(nullptr, 102, "http://a.example/p?x=1&y=2", 2), 1);
  EXPECT_EQ(bxrOnlineEdit_MoveCatItem(nullptr, 102, 101, 1), 1);
  EXPECT_EQ(bxrOnlineEdit_DelCatItem(nullptr, 102), 1);
  EXPECT_EQ(bxrOnlineEdit_PasteCatItemCut(nullptr, 102, 101, 100, 0), 1);
  EXPECT_EQ(bxrOnlineEdit_PasteCatItemCopy(nullptr, 102, 101, 0), 1);
  EXPECT_EQ(bxrOnlineEdit_ClearCatItemData(nullptr, 102), 1);
  EXPECT_EQ(bxrOnLineEdit_DelDataSection(nullptr, "00000102.dat", "[VIEW 1]"), 1);
  EXPECT_EQ(bxrOnLineEdit_EditDataSection(nullptr, "00000102.dat", "[VIEW 1]", "[VIEW 2]", 1), 1);

  // The upload: the body as announced, the file stored by the service under
  // the name as given, which the import and the save that follow name too.
  const std::string data = std::string("[VIEW 2]\r\nL 0 0 1 1\r\n\x00\xff", 22);
  spit(dir_.file("view2.prg"), data);
  EXPECT_EQ(bxrWriteOnLineDataFile("VIEW 2.prg", dir_.file("view2.prg").c_str()), 22);
  EXPECT_EQ(slurp(folder_ + "/uploads/VIEW 2.prg"), data);
  EXPECT_EQ(bxrOnLineEdit_ImportDataSection(nullptr, "00000102.dat", "VIEW 2.prg"), 1);
  EXPECT_EQ(bxrOnLineEdit_SaveDataSection(nullptr, "00000102.dat", "[VIEW 2]", "VIEW 2.prg",
                                          "\x83\x7B\x83\x8B\x83\x67 M8", 7, 1),
            2);
  EXPECT_EQ(seen_.texts, std::vector<std::string>({"saved with a warning"}));
  CompareWithGolden("online_requests_edits.golden");

  // A name that the part's header cannot carry is refused, said and not sent.
  ClearLog();
  seen_.messages.clear();
  seen_.texts.clear();
  const std::vector<std::string> bad = {"a\"b.prg", "VIEW\r\n2.prg", "VIEW 2.prg\n"};
  for (const std::string& name : bad)
    EXPECT_EQ(bxrWriteOnLineDataFile(name.c_str(), dir_.file("view2.prg").c_str()), 0) << name;
  EXPECT_EQ(seen_.messages, std::vector<int>(bad.size(), KRRES_S_UPLOAD_BAD_NAME));
  EXPECT_EQ(seen_.texts, bad);
  EXPECT_EQ(Log(), "");

  // Data that contain the boundary get another one.
  ClearLog();
  const std::string tricky = "x\r\n------KestrelDataUpLoader--\r\ny";
  spit(dir_.file("tricky.prg"), tricky);
  EXPECT_EQ(bxrWriteOnLineDataFile("tricky.prg", dir_.file("tricky.prg").c_str()),
            static_cast<int>(tricky.size()));
  EXPECT_EQ(slurp(folder_ + "/uploads/tricky.prg"), tricky);
  EXPECT_NE(Log().find("boundary=----KestrelDataUpLoader-1"), std::string::npos);

  // Without the right for the selected maker nothing is sent.
  ClearLog();
  path_.Show({{200, "Other Maker", 0x40, ""}, {201, "Pins", 0, ""}});
  seen_.messages.clear();
  seen_.texts.clear();
  EXPECT_EQ(bxrIsEditEnabled(0), 0);
  EXPECT_EQ(bxrOnlineEdit_DelCatItem(nullptr, 201), 0);
  EXPECT_EQ(seen_.messages, std::vector<int>({KRRES_S_EDIT_NOT_MAKER}));
  EXPECT_EQ(seen_.texts, std::vector<std::string>({"Other Maker"}));
  EXPECT_EQ(Log(), "");

  // The service refuses the edit the client should not have sent.
  char request[1024];
  ASSERT_GT(bxrMakeEditRequest_DelCatInfo(request, sizeof request, 201), 0);
  int length = 0, status = 0;
  char* payload = bxrGetOnLineReply(request, &length, 0, &status);
  ASSERT_NE(payload, nullptr);
  EXPECT_EQ(std::string(payload, static_cast<size_t>(length)), "reval=0;ERRMSG=no edit right;");
  std::free(payload);

  // Logout keeps the access key; an offline client may edit locally.
  BxrOnLine_UnLoad();
  EXPECT_GT(bxrOnLineEdit_GetAccessKey(key, sizeof key), 0);
  EXPECT_EQ(bxrIsEditEnabled(0), 1);
}

// The access key is the client's, not the session's: after a logout and a
// new login the first edit sends the key the service issued last.
TEST_F(OnlineRequestsTest, ANewLoginEditsWithTheKeptAccessKey) {
  Script(R"("DelCatInfo": {"text": "reval=1;"})");
  Login();
  EXPECT_EQ(bxrOnlineEdit_DelCatItem(nullptr, 102), 1);
  char key[1024];
  ASSERT_GT(bxrOnLineEdit_GetAccessKey(key, sizeof key), 0);
  const std::string issued = key;
  BxrOnLine_UnLoad();
  ASSERT_NE(Log().find("StepStatus=Logout&"), std::string::npos);
  Login();
  ClearLog();
  EXPECT_EQ(bxrOnlineEdit_DelCatItem(nullptr, 102), 1);
  EXPECT_NE(Log().find("&FUNCN=DelCatInfo&CatID=102&ACCKEY=" + issued + "\n"), std::string::npos)
      << Log();
  ASSERT_GT(bxrOnLineEdit_GetAccessKey(key, sizeof key), 0);
  EXPECT_NE(issued, key);
}

TEST_F(OnlineRequestsTest, ARefusedDataSectionIsAFailureAndLeavesNoFile) {
  Script(R"("GetOnLineData": {"kind": "refused"})");
  Login();
  char path[256];
  EXPECT_EQ(bxrGetOnLineData("00000102.dat", "[VIEW 0]", path), 0);
  EXPECT_EQ(GetFileAttributesA(path), INVALID_FILE_ATTRIBUTES);
  Script(R"("GetOnLineData": {"kind": "raw", "text": "[VIEW 0]\r\n"})");
  EXPECT_EQ(bxrGetOnLineData("00000102.dat", "[VIEW 0]", path), 1);
  EXPECT_EQ(slurp(path), "[VIEW 0]\r\n");
}

TEST_F(OnlineRequestsTest, DownloadLogIsSentOnlyOnlineWithAReportSwitchAndAModelName) {
  Script("");
  EXPECT_EQ(bxrWriteOnLineDownloadInfo(1), 0);  // offline
  Login();
  ClearLog();
  path_.Show({{100, "ACME", 0x40, ""}});
  layertest::SamplePart::Unload();  // no parts data: no model name
  EXPECT_EQ(bxrWriteOnLineDownloadInfo(1), 0);
  krlayer::Session().download_report = 0;
  ASSERT_TRUE(part_.Load(layertest::kSampleBearings, 2));
  EXPECT_EQ(bxrWriteOnLineDownloadInfo(1), 0);
  EXPECT_EQ(Log(), "");
}

}  // namespace
