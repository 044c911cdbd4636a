// Readers of the service's replies, the edit right, edit replies, the upload
// body and the limits of the request texts, over a recording host.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bxrbase/facade.h"
#include "bxrbase/settings.h"
#include "online_dllog.h"
#include "online_edit.h"
#include "online_host.h"
#include "online_requests.h"
#include "online_session.h"
#include "settings_fixture.h"

namespace {

struct Recorder {
  std::vector<std::string> requests;
  std::vector<std::string> replies;
  std::vector<int> messages;
  std::vector<int> on_path;  // catalog IDs of the selected path
  int parent_cut = 0;        // 1: the walk starts at the parent
};
Recorder* g_rec = nullptr;

char* fake_reply(const char* request, int* length, int, int* status) {
  g_rec->requests.push_back(request);
  *length = 0;
  if (g_rec->replies.empty()) {
    *status = 9;
    return nullptr;
  }
  const std::string r = g_rec->replies.front();
  g_rec->replies.erase(g_rec->replies.begin());
  char* out = static_cast<char*>(std::calloc(r.size() + 1, 1));
  std::memcpy(out, r.data(), r.size());
  *length = static_cast<int>(r.size());
  return out;
}

class OnlineRequestsTest : public layertest::SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    UseKeyword();
    g_rec = &rec_;
    krlayer::ResetSession();
    krlayer::OnlineHost& h = krlayer::Host();
    h.transport.get_reply = fake_reply;
    h.dialogs.message = [](int id, int, int) { g_rec->messages.push_back(id); };
    h.dialogs.message_arg = [](int id, int, int, const char*) { g_rec->messages.push_back(id); };
    h.catalog.cat_on_selected_path = [](int id, int from_parent) {
      const auto& p = g_rec->on_path;
      const size_t n = p.size() - (from_parent && !p.empty() ? 1 : 0);
      for (size_t i = 0; i < n; ++i)
        if (p[i] == id) return 1;
      return 0;
    };
    Ini("bxrinfo.ini", "ONLINESET", "LOGINADDR", "http://svc.example/kr/login.dll");
    krlayer::Session().user_id = "u1";
    krlayer::Session().login_key = 5;
  }
  void TearDown() override {
    krlayer::ResetHost();
    krlayer::ResetSession();
    KRsetSpecifiedMakerFileName("");
    g_rec = nullptr;
    SettingsTest::TearDown();
  }
  Recorder rec_;
};

TEST_P(OnlineRequestsTest, ReplyLinesAreReadOnlyWhenEndedAndWithinBounds) {
  const std::string list = "SECNAME=A\r\nsecname=B\nX=1\nSECNAME=\r\nSECNAME=A\r\nSECNAME=tail";
  const auto names = krlayer::ParseSectionList(list.data(), list.size());
  EXPECT_EQ(names, std::vector<std::string>({"A", "B", "", "A"}));
  EXPECT_EQ(krlayer::LastIndexOf(names, "A"), 3);
  EXPECT_EQ(krlayer::LastIndexOf(names, "a"), -1);

  struct AttrCase {
    std::string text;
    std::string attr;
    int size;
  };
  const AttrCase cases[] = {
      {"ATTRINFO=x y\r\nFSI=120\n", "x y", 120},
      {"FSI=-4\nATTRINFO=a\r\r\n", "a\r", 0},       // one "\r" removed; no negative sizes
      {"FSI=99999999999\n", "", 0},                 // out of range
      {"FSI=12", "", 0},                            // not ended
      {"attrinfo=" + std::string(2000, 'z') + "\n", std::string(1023, 'z'), 0},
  };
  for (const auto& c : cases) {
    const auto a = krlayer::ParseFileAttr(c.text.data(), c.text.size());
    EXPECT_EQ(a.attr, c.attr) << c.text.substr(0, 40);
    EXPECT_EQ(a.size, c.size) << c.text.substr(0, 40);
  }

  krlayer::MakerInfo info;
  const std::string maker =
      "<MAKERINFOFILE>\n\nmakername=ACME\r\r\nNOLOGINS=1\nMAKERIDLIST=1;2\r\nHIDEMAKERSTATUS=3";
  ASSERT_TRUE(krlayer::ParseMakerInfo(maker.data(), maker.size(), &info));
  EXPECT_STREQ(info.maker_name, "ACME");
  EXPECT_STREQ(info.maker_id_list, "1;2");
  EXPECT_EQ(info.no_logins, 1);
  EXPECT_EQ(info.hide_maker_status, 3);  // the last line counts without "\n"
  EXPECT_FALSE(krlayer::ParseMakerInfo("OTHER=1\n", 8, &info));
}

TEST_P(OnlineRequestsTest, MakerTitleWalkStopsOnACycle) {
  CatInfo recs[3] = {};
  recs[0].BID = 10;
  recs[0].PID = 20;
  recs[1].BID = 20;
  recs[1].PID = 10;  // a cycle without a maker
  recs[2].BID = 30;
  recs[2].PID = 20;
  BxrCatInfoList list = {3, 0, recs};
  char out[180];
  EXPECT_EQ(bxrCatInfoList_GetMakerTitle(&list, 30, out, sizeof out), 0);
  recs[1].ATTR = BXRCAT_ATTR_MAKER;
  std::memset(recs[1].TITLE, 'M', sizeof recs[1].TITLE - 1);
  EXPECT_EQ(bxrCatInfoList_GetMakerTitle(&list, 30, out, sizeof out), 179);
  EXPECT_EQ(bxrCatInfoList_GetMakerTitle(&list, 99, out, sizeof out), 0);
}

TEST_P(OnlineRequestsTest, EditRightKeysAllowWhatTheyName) {
  rec_.on_path = {100, 101, 102};
  struct Case {
    const char* key;
    int from_parent;
    int allowed;
  };
  const Case cases[] = {
      {"0", 0, 0},       {"", 0, 0},         {"abc", 0, 0},   {"1", 0, 1},
      {"-1", 0, 1},      {"1;55", 0, 1},     {"55,100", 0, 1}, {"55;-101", 0, 1},
      {"55;102", 1, 0},  {"55;102", 0, 1},   {"55;56", 0, 0},
  };
  for (const auto& c : cases) {
    krlayer::Session().edit_right_key = c.key;
    rec_.messages.clear();
    EXPECT_EQ(bxrOnLineEdit_CheckEditRight(nullptr, 1, c.from_parent), c.allowed) << c.key;
    if (!c.allowed) {
      EXPECT_EQ(rec_.messages.size(), 1u) << c.key;
    }
  }
  krlayer::Session().edit_right_key = "0";
  EXPECT_EQ(bxrIsEditEnabled(0), 1);  // offline
  krlayer::Session().online = 1;
  rec_.messages.clear();
  EXPECT_EQ(bxrIsEditEnabled(0), 0);
  EXPECT_TRUE(rec_.messages.empty());
}

TEST_P(OnlineRequestsTest, EditRepliesSetRecordAndAccessKeyAndNothingIsSentWithoutTheRight) {
  krlayer::Session().online = 1;
  krlayer::Session().edit_right_key = "100";
  rec_.on_path = {100, 101};
  rec_.replies = {"ACCKEY=k1;BaseID=248;attr=65;Title=" + std::string(300, 't') +
                      ";IndexID=-3;reval=12;rest=",
                  "ACCKEY=k2;"};
  CatInfo rec = {};
  rec.PID = 7;
  EXPECT_EQ(bxrOnlineEdit_AddCatItem(nullptr, 101, "T", 0, 0, 3, &rec), 12);
  EXPECT_EQ(rec.BID, 248);
  EXPECT_EQ(rec.ATTR, 65u);
  EXPECT_EQ(rec.ID, -3);
  EXPECT_EQ(rec.PID, 7);  // only the fields sent change
  EXPECT_EQ(std::strlen(rec.TITLE), 179u);
  // A reply without reval gives 0 but still brings a new access key.
  EXPECT_EQ(bxrOnlineEdit_DelCatItem(nullptr, 101), 0);
  char key[1024];
  EXPECT_EQ(bxrOnLineEdit_GetAccessKey(key, sizeof key), 2);
  EXPECT_STREQ(key, "k2");
  EXPECT_EQ(bxrOnLineEdit_GetAccessKey(key, 1023), 0);
  ASSERT_EQ(rec_.requests.size(), 2u);
  EXPECT_NE(rec_.requests[1].find("&FUNCN=DelCatInfo&CatID=101&ACCKEY=k1"), std::string::npos);

  rec_.on_path = {200};
  EXPECT_EQ(bxrOnlineEdit_ClearCatItemData(nullptr, 200), 0);
  EXPECT_EQ(rec_.requests.size(), 2u);
  // Logout keeps the key for the next session's edits.
  bxrOnLineLogout();
  EXPECT_EQ(bxrOnLineEdit_GetAccessKey(key, sizeof key), 2);
  EXPECT_STREQ(key, "k2");
}

TEST_P(OnlineRequestsTest, RequestsThatDoNotFitAreNotBuilt) {
  char buf[1024];
  const std::string long_title(400, '\x83');  // every byte needs three characters
  EXPECT_EQ(bxrMakeEditRequest_WriteCatInfoTitle(buf, sizeof buf, 5, long_title.c_str(), 0), 0);
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(bxrMakeEditRequest_WriteCatInfoTitle(buf, sizeof buf, 5, "  ", 0), 0);
  EXPECT_EQ(bxrMakeEditRequest_DelCatInfo(buf, sizeof buf, 0), 0);
  EXPECT_EQ(bxrMakeEditRequest_MoveCatInfo(buf, sizeof buf, 1, 0, 0), 0);
  EXPECT_EQ(bxrMakeRequest_GetOnLineData(buf, 60, "id", "sec"), 0);  // too small
  ASSERT_EQ(bxrMakeRequest_GetOnLineData(buf, sizeof buf, "a&b=c", "[V 0]"), 1);
  EXPECT_NE(std::string(buf).find("&dataid=a%26b%3Dc&section=%5BV+0%5D"), std::string::npos);
  ASSERT_EQ(bxrMakeRequest_GetOnLinePartsDataFile(buf, sizeof buf, "d", nullptr), 1);
  EXPECT_EQ(std::string(buf).find("dataid"), std::string::npos);
  KRsetSpecifiedMakerFileName("qv");
  ASSERT_EQ(bxrMakeRequest_PartsCodeSearch(buf, sizeof buf, "x", 0, 1, 0, 0, 0, 0, 0, 0), 1);
  EXPECT_EQ(std::string(buf).find("MAKERID"), std::string::npos);
  ASSERT_EQ(bxrMakeRequest_SearchParts(buf, sizeof buf, "x", 0, 0), 1);
  EXPECT_NE(std::string(buf).find("&MAKERID=qv"), std::string::npos);

  krlayer::DownloadReport r;
  r.parts_id = std::string(1000, '\t');
  r.model_name = "m";
  r.options = std::string(300, '=');
  char big[4096];
  ASSERT_TRUE(krlayer::BuildDownloadReport(r, big, sizeof big));
  EXPECT_NE(std::string(big).find("&OptionData="), std::string::npos);
  EXPECT_EQ(std::string(big).find("%3D"), std::string::npos);  // options dropped, not cut
  r.parts_id = std::string(1400, '\t');
  EXPECT_FALSE(krlayer::BuildDownloadReport(r, big, sizeof big));
}

TEST_P(OnlineRequestsTest, UploadBodyAvoidsItsBoundaryAndCarriesTheNameAsGiven) {
  krlayer::UploadBody body;
  // The name stands in the header as it is: the edit that follows the
  // upload names the file the same way.
  for (const char* name : {"VIEW 2.prg", "a+b%20c.prg", "\x83\x7B\x83\x8B\x83\x67.prg", ""}) {
    ASSERT_TRUE(krlayer::MakeUploadBody("u1", name, "data", 4, &body)) << name;
    EXPECT_EQ(body.head,
              "------KestrelDataUpLoader\r\nContent-Disposition:form-data;name=\"KrUserID\";\r\n\r\n"
              "u1\r\n------KestrelDataUpLoader\r\nContent-Disposition:form-data;name=\"upfile\";"
              "filename=\"" + std::string(name) + "\"\r\nContent-Type: application/octet-stream\r\n\r\n")
        << name;
  }
  // A quote or line break would end the header's name early.
  for (const char* name : {"a\"b.prg", "a\rb.prg", "a\nb.prg", "\""}) {
    EXPECT_FALSE(krlayer::UploadNameFits(name)) << name;
    EXPECT_FALSE(krlayer::MakeUploadBody("u1", name, "data", 4, &body)) << name;
  }
  EXPECT_FALSE(krlayer::MakeUploadBody("u1", nullptr, "data", 4, &body));
  EXPECT_FALSE(krlayer::MakeUploadBody("u1", std::string(1024, 'n').c_str(), "data", 4, &body));
  ASSERT_TRUE(krlayer::MakeUploadBody("u1", "a.prg", "data", 4, &body));
  EXPECT_EQ(body.boundary, "----KestrelDataUpLoader");
  EXPECT_EQ(body.header, "Content-Type:multipart/form-data;boundary=----KestrelDataUpLoader\r\n");
  EXPECT_EQ(body.tail, "\r\n------KestrelDataUpLoader--");
  const std::string data = "----KestrelDataUpLoader ----KestrelDataUpLoader-1";
  ASSERT_TRUE(krlayer::MakeUploadBody("u1", "n", data.data(), data.size(), &body));
  EXPECT_EQ(body.boundary, "----KestrelDataUpLoader-2");
  ASSERT_TRUE(krlayer::MakeUploadBody("----KestrelDataUpLoader", "n", nullptr, 0, &body));
  EXPECT_EQ(body.boundary, "----KestrelDataUpLoader-1");
}

INSTANTIATE_TEST_SUITE_P(Backends, OnlineRequestsTest, LAYER_SETTINGS_BACKENDS);

}  // namespace
