// The login session over a recording host: the common request text, the
// login reply pairs, login and logout decisions, the sealed login key and the
// online settings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core_api.h"
#include "layer_edition.h"
#include "layer_settings.h"
#include "online_host.h"
#include "online_session.h"
#include "settings_fixture.h"

namespace {

struct SessionRecorder {
  std::vector<std::string> requests;
  std::vector<std::string> replies;  // served in order; "!n" gives status n
  std::vector<int> messages;
  std::vector<std::pair<int, int>> shown, checked;
  int dialog_result = 1;
  int dialogs = 0;
  int deletes = 0;
};
SessionRecorder* g_session_rec = nullptr;

char* fake_session_reply(const char* request, int* length, int, int* status) {
  g_session_rec->requests.push_back(request);
  *length = 0;
  if (g_session_rec->replies.empty()) {
    *status = 9;
    return nullptr;
  }
  const std::string r = g_session_rec->replies.front();
  g_session_rec->replies.erase(g_session_rec->replies.begin());
  if (!r.empty() && r[0] == '!') {
    *status = std::atoi(r.c_str() + 1);
    return nullptr;
  }
  char* out = static_cast<char*>(std::calloc(r.size() + 1, 1));
  std::memcpy(out, r.data(), r.size());
  *length = static_cast<int>(r.size());
  return out;
}

// A reversible stand-in for the platform's data protection.
bool seal(const std::vector<unsigned char>& clear, std::vector<unsigned char>* out) {
  *out = {'S', 'E', 'A', 'L'};
  for (unsigned char c : clear) out->push_back(c ^ 0x5A);
  return true;
}
bool unseal(const std::vector<unsigned char>& sealed, std::vector<unsigned char>* out) {
  if (sealed.size() < 4 || std::memcmp(sealed.data(), "SEAL", 4) != 0) return false;
  out->clear();
  for (size_t i = 4; i < sealed.size(); ++i) out->push_back(sealed[i] ^ 0x5A);
  return true;
}

class OnlineSessionTest : public layertest::SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    UseKeyword();
    Track(std::string(krlayer::kProductKey) + "\\" + keyword_);
    g_session_rec = &rec_;
    krlayer::ResetSession();
    // The edit right is process-wide: a browser created by an earlier test
    // of the program may have turned editing off.
    int edit = 0;
    BxrgEditRight(&edit);
    krlayer::OnlineHost& h = krlayer::Host();
    h.transport.get_reply = fake_session_reply;
    h.secrets.protect = seal;
    h.secrets.unprotect = unseal;
    h.dialogs.message = [](int id, int, int) { g_session_rec->messages.push_back(id); };
    h.dialogs.login_dialog = [] {
      ++g_session_rec->dialogs;
      return g_session_rec->dialog_result;
    };
    h.transport.attempt_connect = [] { return 1; };
    h.toolbar.show_button = [](int id, int s) { g_session_rec->shown.emplace_back(id, s); };
    h.toolbar.check_button = [](int id, int s) { g_session_rec->checked.emplace_back(id, s); };
    h.transport.delete_temp_files = [] { ++g_session_rec->deletes; };
    Ini("bxrinfo.ini", "FUNC", "ONLINE", "1");
    Ini("bxrinfo.ini", "SET", "TITLE", "Kestrel");
    Ini("bxrinfo.ini", "ONLINESET", "LOGINADDR", "http://127.0.0.1:8080/kr/login.dll");
  }
  void TearDown() override {
    krlayer::ResetHost();
    krlayer::ResetSession();
    g_session_rec = nullptr;
    SettingsTest::TearDown();
  }
  std::vector<unsigned char> StoredKey(const char* section) {
    bool found = false;
    return Raw(krlayer::kRootCurrentUser, std::string(krlayer::kProductKey) + "\\" + keyword_ + "\\" + section,
               "RELIKV", &found);
  }
  SessionRecorder rec_;
};

TEST_P(OnlineSessionTest, CommonRequestEncodesEveryValue) {
  char buf[1024];
  ASSERT_EQ(bxrMakeOnLineRequestURL(nullptr, "u s@r", 77, "DBACCESS", buf, sizeof buf), 1);
  const std::string text = buf;
  EXPECT_EQ(text.rfind("http://127.0.0.1:8080/kr/login.dll?KrUserID=u+s@r&StepStatus=DBACCESS"
                       "&AccessID=&PODBPATHM=&CADType=0&LoginKey=77&OLDTVER=1&APPVER=",
                       0),
            0u)
      << text;
  EXPECT_EQ(text.find(' '), std::string::npos);
  EXPECT_NE(text.find("++2.0++%282.19.01%29"), std::string::npos) << text;
  // A value that cannot fit is refused, never sent raw.
  const std::string huge(2000, '&');
  EXPECT_EQ(bxrMakeOnLineRequestURL(nullptr, huge.c_str(), 0, "", buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(bxrMakeOnLineRequestURL("http://h/x", "a&KrUserID=evil", 0, "", buf, sizeof buf), 1);
  EXPECT_NE(std::string(buf).find("KrUserID=a%26KrUserID%3Devil&"), std::string::npos) << buf;
}

TEST_P(OnlineSessionTest, SessionReplyFillsTheSession) {
  rec_.replies = {"LoginStatus=26;LoginKey=77;ProductType=65537;ServerType=1;PCSS=1;"
                  "URLForWriteData=http://w/;AccessID=acc;KRMsgText=hello;SiryouUrl=http://s/d;"
                  "AppVersion1=9;Unknown=1;WPartsDLS=0;InfoLinkDBURL=http://i/"};
  int key = 5, status = 0;
  EXPECT_EQ(bxrOnLineSessionRequest(nullptr, "user", &key, "", 0, &status), 0);
  EXPECT_EQ(status, 26);
  EXPECT_EQ(key, 77);
  EXPECT_EQ(bxrGetOnLineServerType(), 1);
  EXPECT_EQ(bxrGetOnLineProductType(), 65537);
  EXPECT_EQ(bxrGetOnLineDownloadReportSwitch(), 0);
  char text[64];
  bxrGetOnLineAccessID(text, sizeof text);
  EXPECT_STREQ(text, "acc");
  // No edit right key: no uploads; the last pair had no ";" and is lost.
  EXPECT_EQ(bxrGetOnLineWriteDataURL(text, sizeof text), 0);
  EXPECT_EQ(bxrGetOnLineInfoLinkDBURL(text, sizeof text), 0);
  // A message text without its link is not stored.
  EXPECT_STREQ(bxrGetOnLineMsgText(), "");
  bxrReadOnLineSiryouURLSetting(text, sizeof text);
  EXPECT_STREQ(text, "http://s/d");

  rec_.replies = {"!1"};
  EXPECT_EQ(bxrOnLineSessionRequest(nullptr, "user", &key, "", 0, &status), 1);
  rec_.replies = {"!0"};  // no payload but no failure either
  EXPECT_EQ(bxrOnLineSessionRequest(nullptr, "user", &key, "", 0, &status), 9);
}

TEST_P(OnlineSessionTest, EditRightKeyNeedsTheEditFunction) {
  rec_.replies = {"EditRightKey=12;URLForWriteData=http://w/;"};
  int key = 0, status = 0;
  bxrOnLineSessionRequest(nullptr, "u", &key, "", 0, &status);
  char text[64];
  EXPECT_EQ(bxrGetOnLineEditRightKey(text, sizeof text), 0);
  EXPECT_EQ(bxrGetOnLineWriteDataURL(text, sizeof text), 0);
  Ini("bxrinfo.ini", "FUNC", "EDIT", "1");
  rec_.replies = {"EditRightKey=12;URLForWriteData=http://w/;"};
  bxrOnLineSessionRequest(nullptr, "u", &key, "", 0, &status);
  EXPECT_EQ(bxrGetOnLineEditRightKey(text, sizeof text), 2);
  EXPECT_GT(bxrGetOnLineWriteDataURL(text, sizeof text), 0);
  EXPECT_EQ(rec_.shown.back(), std::make_pair(16909, 1));
  bxrGetOnLinePODBPathMark(text, sizeof text);
  EXPECT_STREQ(text, "12");
}

TEST_P(OnlineSessionTest, GoingOnlineNeedsAnAcceptedLogin) {
  bxrWriteUserIDofOnLineSetting("alice");
  struct Case {
    const char* reply;
    int dialog;
    int online;
    std::vector<int> messages;
  } cases[] = {
      {"LoginStatus=26;LoginKey=77;", 1, 1, {}},
      {"LoginStatus=30;LoginKey=78;", 1, 1, {}},
      {"LoginStatus=1;", 1, 0, {27}},
      {"LoginStatus=8;", 1, 0, {29}},
      {"!1", 1, 0, {21}},
      {"!9", 1, 0, {24}},
      {"LoginStatus=26;LoginKey=77;", 0, 0, {}},  // dialog cancelled: nothing sent
  };
  for (const Case& c : cases) {
    rec_.replies = {c.reply};
    rec_.messages.clear();
    rec_.requests.clear();
    rec_.dialog_result = c.dialog;
    EXPECT_EQ(bxrGoOnLine(0, 1), c.online) << c.reply;
    EXPECT_EQ(BxrCheckOnLineStatus(), c.online);
    EXPECT_EQ(rec_.messages, c.messages) << c.reply;
    EXPECT_EQ(rec_.requests.size(), c.dialog ? 1u : 0u);
    if (c.online) {
      EXPECT_EQ(rec_.requests[0].find("KrUserID=alice&StepStatus=&"), rec_.requests[0].find('?') + 1);
      BxrOnLine_UnLoad();
    }
  }
  // The key of the accepted login is stored sealed, never as its four bytes.
  const auto stored = StoredKey("OLLOGIN");
  ASSERT_GT(stored.size(), 4u);
  EXPECT_EQ(std::memcmp(stored.data(), "SEAL", 4), 0);
  EXPECT_EQ(bxrReadOnLineLoginKeySetting(), 78);
}

// A single maker's service that needs no login (its no-login value is 1)
// serves the session that its answer to the session request opens; the
// dialog is never shown. Refused or unanswered, the client stays offline.
TEST_P(OnlineSessionTest, SingleMakerServiceWithoutLoginGoesOnlineWhenItAnswers) {
  static int no_logins = 0;
  krlayer::OnlineHost& h = krlayer::Host();
  h.catalog.single_maker_id_set = [] { return 1; };
  h.catalog.load_single_maker_no_logins = [] { return no_logins; };
  struct Case {
    int no_logins;
    const char* reply;
    int dialogs;
    int online;
  } cases[] = {
      {1, "AccessID=acc9;", 0, 1},
      {1, "!1", 0, 0},
      {1, "!9", 0, 0},
      {0, "LoginStatus=26;LoginKey=77;", 1, 1},
      {0, "LoginStatus=1;", 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.no_logins) + " " + c.reply);
    no_logins = c.no_logins;
    rec_.replies = {c.reply};
    rec_.requests.clear();
    rec_.dialogs = 0;
    EXPECT_EQ(bxrGoOnLine(0, 0), c.online);
    EXPECT_EQ(BxrCheckOnLineStatus(), c.online);
    EXPECT_EQ(rec_.dialogs, c.dialogs);
    ASSERT_EQ(rec_.requests.size(), 1u);
    EXPECT_NE(rec_.requests[0].find("&StepStatus=&"), std::string::npos);
    if (c.no_logins == 1) {
      EXPECT_NE(rec_.requests[0].find("&LoginKey=0&"), std::string::npos);
    }
    BxrOnLine_UnLoad();
  }
}

TEST_P(OnlineSessionTest, SwitchOnlineWithTheFunctionOffStaysOffline) {
  Ini("bxrinfo.ini", "FUNC", "ONLINE", "0");
  bxrSetOnLineStatusByStatusAndMsgMode(1, 1, 0);
  EXPECT_EQ(BxrCheckOnLineStatus(), 0);
  EXPECT_TRUE(rec_.requests.empty());
  EXPECT_EQ(bxrReadOnLineStatusSetting(), 0);
}

TEST_P(OnlineSessionTest, LogoutClearsTheSessionAndSendsOnlyWhenOnline) {
  rec_.replies = {"LoginStatus=26;LoginKey=77;AccessID=x;"};
  bxrWriteUserIDofOnLineSetting("alice");
  ASSERT_EQ(bxrGoOnLine(1, 0), 1);
  rec_.requests.clear();
  rec_.replies = {"OK=1;"};
  EXPECT_EQ(bxrOnLineLogout(), 1);
  ASSERT_EQ(rec_.requests.size(), 1u);
  EXPECT_NE(rec_.requests[0].find("StepStatus=Logout&"), std::string::npos);
  EXPECT_NE(rec_.requests[0].find("LoginKey=77&"), std::string::npos);
  EXPECT_EQ(bxrGetOnLineLoginKey(), 0);
  char text[16];
  EXPECT_EQ(bxrGetOnLineAccessID(text, sizeof text), 0);
  BxrOnLine_UnLoad();
  rec_.requests.clear();
  EXPECT_EQ(bxrOnLineLogout(), 1);
  EXPECT_TRUE(rec_.requests.empty());
}

TEST_P(OnlineSessionTest, ClearKeyOfAnOlderVersionIsResealed) {
  PutBinary(krlayer::kRootCurrentUser,
            std::string(krlayer::kProductKey) + "\\" + keyword_ + "\\ONLINESET", "RELIKV",
            {0x4D, 0, 0, 0});
  EXPECT_EQ(bxrReadOnLineLoginKeySetting(), 77);
  const auto stored = StoredKey("OLLOGIN");
  ASSERT_GT(stored.size(), 4u);
  EXPECT_EQ(bxrReadOnLineLoginKeySetting(), 77);
  // Without the platform's protection the key is not written at all.
  krlayer::Host().secrets.protect = nullptr;
  EXPECT_EQ(bxrWriteOnLineLoginKeySetting(5), 0);
}

TEST_P(OnlineSessionTest, LicenseKeyTextComesFromTheSealedStore) {
  const std::string base = std::string(krlayer::kProductKey) + "\\" + keyword_;
  char buf[16];
  std::memset(buf, 'x', sizeof buf);
  EXPECT_EQ(bxrGetLicenseKeyofOnLineSetting(buf, sizeof buf), 0);  // none stored
  EXPECT_STREQ(buf, "");

  // The older clear place is read, and the key moves sealed into OLLOGIN.
  PutBinary(krlayer::kRootCurrentUser, base + "\\ONLINESET", "RELIKV", {0xFE, 0xFF, 0xFF, 0xFF});
  EXPECT_EQ(bxrGetLicenseKeyofOnLineSetting(buf, sizeof buf), 2);
  EXPECT_STREQ(buf, "-2");
  const auto sealed = StoredKey("OLLOGIN");
  ASSERT_GT(sealed.size(), 4u);
  EXPECT_EQ(std::string(sealed.begin(), sealed.begin() + 4), "SEAL");
  EXPECT_EQ(StoredKey("ONLINESET"), sealed);  // no clear copy is left behind

  ASSERT_EQ(bxrWriteOnLineLoginKeySetting(1234567), 1);
  struct Case {
    int size;
    int want;
    const char* text;
  } cases[] = {{16, 7, "1234567"}, {8, 7, "1234567"}, {7, 0, ""}, {1, 0, ""}};
  for (const Case& c : cases) {
    std::memset(buf, 'x', sizeof buf);
    EXPECT_EQ(bxrGetLicenseKeyofOnLineSetting(buf, c.size), c.want) << c.size;
    EXPECT_STREQ(buf, c.text) << c.size;  // never a cut key
  }
  EXPECT_EQ(bxrGetLicenseKeyofOnLineSetting(nullptr, 16), 0);
  // A sealed value the platform cannot open reads as no key.
  PutBinary(krlayer::kRootCurrentUser, base + "\\OLLOGIN", "RELIKV", {'J', 'U', 'N', 'K', 1, 2});
  PutBinary(krlayer::kRootCurrentUser, base + "\\ONLINESET", "RELIKV", {'J', 'U', 'N', 'K', 1});
  EXPECT_EQ(bxrGetLicenseKeyofOnLineSetting(buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "");
}

TEST_P(OnlineSessionTest, AppTitleShowsTheLoginAddressOnlyWhenAskedAndOnline) {
  struct Case {
    const char* show_url;
    int online;
    const char* want;
  } cases[] = {
      {"0", 1, "Kestrel"},
      {"1", 0, "Kestrel"},
      {"1", 1, "Kestrel http://127.0.0.1:8080/kr/login.dll"},
  };
  for (const Case& c : cases) {
    Ini("bxrinfo.ini", "ONLINESET", "ShowURL", c.show_url);
    krlayer::Session().online = c.online;
    EXPECT_EQ(krlayer::AppWindowTitle(), c.want) << c.show_url << " " << c.online;
  }
  // Title and address together stay within the 1023 bytes of the title.
  Ini("bxrinfo.ini", "SET", "TITLE", std::string(1000, 'T'));
  const std::string title = krlayer::AppWindowTitle();
  EXPECT_EQ(title.size(), 1023u);
  EXPECT_EQ(title.substr(1000, 8), " http://");
  Ini("bxrinfo.ini", "SET", "TITLE", "");
  EXPECT_EQ(krlayer::AppWindowTitle(), "");
  krlayer::Session().online = 0;
}

TEST_P(OnlineSessionTest, LoginAddressUpdateIsAppliedOnce) {
  char text[256];
  bxrWriteOnLineLoginAddress("http://127.0.0.1:1/old");
  bxrGetOnLineLoginAddress(text, sizeof text);
  EXPECT_STREQ(text, "http://127.0.0.1:1/old");
  Ini("bxrinfo.ini", "ONLINESET", "LOGINADDR_UPDATE", "2");
  bxrGetOnLineLoginAddress(text, sizeof text);
  EXPECT_STREQ(text, "http://127.0.0.1:8080/kr/login.dll");
  bxrWriteOnLineLoginAddress("http://127.0.0.1:2/mine");
  bxrGetOnLineLoginAddress(text, sizeof text);
  EXPECT_STREQ(text, "http://127.0.0.1:2/mine");
}

TEST_P(OnlineSessionTest, LoginAddressSyncAtCreationAppliesARaisedNumberOnce) {
  char text[256] = {};
  bxrWriteOnLineLoginAddress("http://127.0.0.1:1/old");
  EXPECT_EQ(bxrSyncOnLineLoginSetting(), 0);  // no update number in the ini
  Ini("bxrinfo.ini", "ONLINESET", "LOGINADDR_UPDATE", "3");
  EXPECT_EQ(bxrSyncOnLineLoginSetting(), 1);
  ASSERT_GT(bxrReadSettingofStr("ONLINESET", "LOGINADDR", text, sizeof text), 0);
  EXPECT_STREQ(text, "http://127.0.0.1:8080/kr/login.dll");
  // The same number again keeps what the user has set since.
  bxrWriteOnLineLoginAddress("http://127.0.0.1:2/mine");
  EXPECT_EQ(bxrSyncOnLineLoginSetting(), 0);
  bxrGetOnLineLoginAddress(text, sizeof text);
  EXPECT_STREQ(text, "http://127.0.0.1:2/mine");
}

TEST_P(OnlineSessionTest, OldDataVersionAndProductTypes) {
  char text[16];
  struct Case {
    int product;
    int ver;
    const char* want;
  } cases[] = {{0x21080033, 5, "1"}, {0x00010000, 0, "2"}, {0x00010000, 7, "7"}, {0, 3, "1"}};
  for (const Case& c : cases) {
    bxrSetProductType(c.product);
    KRSetDataVerNo(0, c.ver);
    bxrGetOnLineOldDataVer(text, sizeof text);
    EXPECT_STREQ(text, c.want);
  }
  KRSetDataVerNo(0, 0);
  krlayer::Session().online = 1;
  krlayer::Session().product_type = 0x00080001;
  bxrSetProductType(2);
  EXPECT_EQ(KRCAD_IsDxfVarFromOnlineProductType(), 1);
  EXPECT_EQ(KRCAD_IsCADVarFromOnlineProductType(), 1);
  EXPECT_EQ(KRCAD_IsCADVar8FromOnlineProductType(), 1);
  EXPECT_EQ(bxrGetCurProductCode(), 0x00080001);
  bxrSetProductType(0);
  EXPECT_EQ(KRCAD_IsCADVarFromOnlineProductType(), 0);
  EXPECT_EQ(bxrSetOnLineMsg("text", ""), 0);
  EXPECT_EQ(bxrSetOnLineMsg("text", "http://m/"), 1);
  EXPECT_STREQ(bxrGetOnLineMsgURL(), "http://m/");
}

INSTANTIATE_TEST_SUITE_P(Backends, OnlineSessionTest, LAYER_SETTINGS_BACKENDS);

}  // namespace
