// The online client end to end under Wine: WinINet against the fake parts
// service on 127.0.0.1 (started by the ctest fixture, its port in
// KR_BUILD_DIR/online-service/port). A login through the login dialog, framed,
// refused and raw requests, downloads, logout, and the bytes of every request
// compared with the golden request texts.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kr_test_util.h"
#include "kr_win_harness.h"
#include "krres_ids.h"
#include "layer_resources.h"
#include "layer_settings.h"
#include "memory_platform.h"
#include "online_host.h"
#include "online_session.h"
#include "online_transport.h"
#include "settings_store.h"

namespace {

std::string slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

void spit(const std::string& path, const std::string& text) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << text;
}

std::vector<int>* g_messages = nullptr;

class OnlineServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* build = std::getenv("KR_BUILD_DIR");
    ASSERT_NE(build, nullptr) << "run through ctest";
    folder_ = std::string(build) + "/online-service";
    port_ = slurp(folder_ + "/port");
    ASSERT_FALSE(port_.empty()) << "the fake online service is not running";
    spit(folder_ + "/requests.log", "");
    app_ = dir_.path() + "\\";
    krlayer::SetTestPlatform(&reg_, &prof_, &files_, app_, 1041);
    Ini("SET", "KEYNAME", "krtest_online");
    Ini("SET", "TITLE", "Kestrel");
    Ini("FUNC", "ONLINE", "1");
    Ini("ONLINESET", "LOGINADDR", base() + "/kr/login.dll");
    ASSERT_EQ(BxrWinInternet_Load(), 1);
    krlayer::ResetSession();
    krlayer::ResetHost();
    g_messages = &messages_;
    krlayer::Host().message = [](int id, int, int) { g_messages->push_back(id); };
    bxrOnLineInit(0, 0);
  }
  void TearDown() override {
    BxrOnLine_UnLoad();
    krlayer::ResetHost();
    krlayer::ResetSession();
    BxrWinInternet_UnLoad();
    krlayer::SetTestPlatform(nullptr, nullptr, nullptr, {}, 0);
    g_messages = nullptr;
  }

  std::string base() const { return "http://127.0.0.1:" + port_; }
  void Ini(const char* section, const char* key, const std::string& value) {
    ASSERT_TRUE(prof_.WriteString(section, key, value.c_str(), app_ + "bxrinfo.ini"));
  }
  void Script(const std::string& json) { spit(folder_ + "/script.json", json); }
  std::string Request(const char* func, const std::string& params = "") {
    char buf[1024];
    EXPECT_EQ(bxrMakeOnLineRequestURL(nullptr, "alice", bxrGetOnLineLoginKey(), "DBACCESS", buf,
                                      sizeof buf),
              1);
    return std::string(buf) + "&FUNCN=" + func + params;
  }
  // The request log with the port written as {port}.
  std::string Log() {
    std::string log = slurp(folder_ + "/requests.log");
    for (size_t at; (at = log.find(port_)) != std::string::npos;) log.replace(at, port_.size(), "{port}");
    return log;
  }
  // Logs in through the login dialog, typing the user ID.
  void Login() {
    // The busy popups of the requests are dialogs too; only the login dialog
    // is answered.
    static int logins = 0;
    logins = 0;
    krtest::DialogDriver driver([](HWND dialog) {
      if (!GetDlgItem(dialog, KRRES_C_LOGIN_USERID)) return;
      ++logins;
      SetDlgItemTextA(dialog, KRRES_C_LOGIN_USERID, "alice");
      krtest::DialogDriver::Click(dialog, IDOK);
    });
    bxrSetOnLineStatusByStatusAndMsgMode(1, 0, 1);
    EXPECT_EQ(logins, 1);
  }

  krtest::TempDir dir_;
  std::string folder_, port_, app_;
  layertest::MemoryRegistry reg_;
  layertest::MemoryProfile prof_;
  layertest::MemoryFiles files_;
  std::vector<int> messages_;
  krtest::MessageBoxCatcher boxes_;
};

constexpr const char* kUsers =
    R"("users": {"alice": {"key": 77, "status": 26, "pairs": "ServerType=0;AccessID=acc1;",
                 "rights": ["GetSectionListInfo", "GetOnLineData", "GetOnLinePartsDataFile"]}})";

TEST_F(OnlineServiceTest, LoginRequestsDownloadsAndLogoutSendExactlyTheGoldenTexts) {
  Script(std::string("{") + kUsers + R"(, "replies": {
      "GetSectionListInfo": {"kind": "framed", "text": "SECNAME=VIEW0\r\n", "repeat": 5000},
      "GetOnLineData": {"kind": "raw", "hex": "00ff0d0a626974730000"},
      "GetOnLinePartsDataFile": {"kind": "datafile", "hex": "0001020304050600ff"}}})");
  Login();
  ASSERT_EQ(BxrCheckOnLineStatus(), 1);
  EXPECT_EQ(bxrGetOnLineLoginKey(), 77);
  EXPECT_TRUE(messages_.empty());
  char text[64];
  bxrGetOnLineAccessID(text, sizeof text);
  EXPECT_STREQ(text, "acc1");
  // The key is stored sealed, not as its four bytes.
  unsigned char sealed[2048];
  const int n = bxrReadSettingofBinary("OLLOGIN", "RELIKV", sealed, sizeof sealed);
  EXPECT_GT(n, 4);
  EXPECT_EQ(bxrReadOnLineLoginKeySetting(), 77);

  // A framed reply of many chunks.
  int length = 0, status = 0;
  char* payload = bxrGetOnLineReply(Request("GetSectionListInfo", "&DTFILENAME=a.dat").c_str(),
                                    &length, 1, &status);
  ASSERT_NE(payload, nullptr);
  EXPECT_EQ(status, 0);
  std::string want;
  for (int i = 0; i < 5000; ++i) want += "SECNAME=VIEW0\r\n";
  EXPECT_EQ(std::string(payload, static_cast<size_t>(length)), want);
  std::free(payload);

  // A function outside the user's rights is refused.
  payload = bxrGetOnLineReply(Request("DelCatInfo").c_str(), &length, 0, &status);
  EXPECT_EQ(payload, nullptr);
  EXPECT_EQ(status, 1);

  // Raw replies into memory and into a file.
  int64_t raw_length = 0;
  char* raw = KRGetOnLineXMLInfoBuffer(Request("GetOnLineData", "&dataid=7&section=BXRDATA").c_str(),
                                       nullptr, &raw_length, 1);
  ASSERT_NE(raw, nullptr);
  EXPECT_EQ(std::string(raw, static_cast<size_t>(raw_length)),
            std::string("\x00\xff\r\nbits\x00\x00", 10));
  std::free(raw);
  const std::string raw_file = dir_.file("raw.tmp");
  void* req = bxrRunOnLineRequestEx(Request("GetOnLineData", "&dataid=7&section=BXRDATA").c_str(), 1);
  ASSERT_NE(req, nullptr);
  EXPECT_EQ(bxrFetchReplyToFile(req, raw_file.c_str()), 1);
  EXPECT_EQ(slurp(raw_file), std::string("\x00\xff\r\nbits\x00\x00", 10));

  // A framed download keeps exactly the bytes after the marker.
  const std::string target = dir_.file("kestrel05.tmp");
  HANDLE thread = bxrStartDownloadThread(nullptr, Request("GetOnLinePartsDataFile").c_str(),
                                         target.c_str(), 9);
  ASSERT_NE(thread, nullptr);
  EXPECT_EQ(bxrStartDownloadThread(nullptr, "http://127.0.0.1:1/x", target.c_str(), 9), nullptr);
  ASSERT_EQ(WaitForSingleObject(thread, 30000), WAIT_OBJECT_0);
  DWORD code = 99;
  GetExitCodeThread(thread, &code);
  CloseHandle(thread);
  EXPECT_EQ(code, 0u);
  EXPECT_EQ(slurp(target), std::string("\x00\x01\x02\x03\x04\x05\x06\x00\xff", 9));

  // A download the service refuses ends with code 2 and no file.
  const std::string none = dir_.file("none.tmp");
  thread = bxrStartDownloadThread(nullptr, Request("DelCatInfo").c_str(), none.c_str(), 9);
  ASSERT_NE(thread, nullptr);
  ASSERT_EQ(WaitForSingleObject(thread, 30000), WAIT_OBJECT_0);
  GetExitCodeThread(thread, &code);
  CloseHandle(thread);
  EXPECT_EQ(code, 2u);
  EXPECT_EQ(GetFileAttributesA(none.c_str()), INVALID_FILE_ATTRIBUTES);

  BxrOnLine_UnLoad();
  EXPECT_EQ(BxrCheckOnLineStatus(), 0);
  EXPECT_EQ(bxrGetOnLineLoginKey(), 0);

  const std::string log = Log();
  spit(std::string(std::getenv("KR_BUILD_DIR")) + "/online-service/requests.normalised.log", log);
  const std::string golden = slurp(std::string(KR_TEST_SOURCE_DIR) + "/tests/data/online_requests.golden");
  EXPECT_EQ(log, golden) << "request log: KR_BUILD_DIR/online-service/requests.normalised.log";
}

TEST_F(OnlineServiceTest, RefusedOrUnknownLoginStaysOffline) {
  Script(std::string("{") + kUsers + "}");
  krlayer::Host().login_dialog = [] { return 1; };
  bxrWriteUserIDofOnLineSetting("mallory");
  bxrSetOnLineStatusByStatusAndMsgMode(1, 0, 1);
  EXPECT_EQ(BxrCheckOnLineStatus(), 0);
  EXPECT_EQ(messages_, std::vector<int>({27}));

  // A cancelled dialog sends nothing.
  messages_.clear();
  spit(folder_ + "/requests.log", "");
  krlayer::Host().login_dialog = [] { return 0; };
  bxrSetOnLineStatusByStatusAndMsgMode(1, 0, 1);
  EXPECT_EQ(BxrCheckOnLineStatus(), 0);
  EXPECT_EQ(Log(), "");

  // Nothing listens on the port: the request fails and the client stays offline.
  Ini("ONLINESET", "LOGINADDR", "http://127.0.0.1:1/kr/login.dll");
  krlayer::Host().login_dialog = [] { return 1; };
  bxrSetOnLineStatusByStatusAndMsgMode(1, 0, 1);
  EXPECT_EQ(BxrCheckOnLineStatus(), 0);
  EXPECT_EQ(messages_, std::vector<int>({24}));
}

TEST_F(OnlineServiceTest, OnlyWebAddressesAreSentOrOpened) {
  krtest::ParentRecorder owner;
  EXPECT_EQ(bxrRunOnLineRequestEx("file://c:/windows/win.ini?a=1", 0), nullptr);
  EXPECT_EQ(bxrOpenHTTPURLEx(owner.hwnd(), "file://c:/windows/win.ini", nullptr), 0);
  EXPECT_EQ(bxrOpenHTTPURLEx(owner.hwnd(), "", nullptr), 0);
  ASSERT_GE(boxes_.boxes().size(), 2u);
}

}  // namespace
