// The online client end to end under Wine: WinINet against the fake parts
// service on 127.0.0.1 (started by the ctest fixture, its port in
// KR_BUILD_DIR/online-service/port). A login through the login dialog, framed,
// refused and raw requests, downloads, logout, and the bytes of every request
// compared with the golden request texts.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "browser_services.h"
#include "core_api.h"
#include "kr_test_util.h"
#include "kr_tls_servers.h"
#include "kr_win_harness.h"
#include "krres_ids.h"
#include "layer_edition.h"
#include "layer_resources.h"
#include "layer_settings.h"
#include "memory_platform.h"
#include "online_host.h"
#include "online_reply.h"
#include "online_requests.h"
#include "online_wire.h"
#include "online_session.h"
#include "online_transport.h"
#include "krlayer_settings/settings_store.h"
#include "online_test_util.h"

extern "C" int KRGetOnLineCatInfoURLInfo(int cat_id, char* buf, int size);

namespace {

using onlinetest::slurp;
using onlinetest::spit;

std::vector<int>* g_messages = nullptr;

class OnlineServiceTest : public onlinetest::ServiceTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(Attach("krtest_online"));
    spit(folder_ + "/requests.log", "");
    std::remove((folder_ + "/release").c_str());
    g_messages = &messages_;
    krlayer::Host().dialogs.message = [](int id, int, int) { g_messages->push_back(id); };
    bxrOnLineInit(0, 0);
  }
  void TearDown() override {
    Detach();
    g_messages = nullptr;
  }

  void Script(const std::string& json) { spit(folder_ + "/script.json", json); }
  // Lets the service answer the reply it holds.
  void Release() { spit(folder_ + "/release", ""); }
  std::string Request(const char* func, const std::string& params = "") {
    char buf[1024];
    EXPECT_EQ(bxrMakeOnLineRequestURL(nullptr, "alice", bxrGetOnLineLoginKey(), "DBACCESS", buf,
                                      sizeof buf),
              1);
    return std::string(buf) + "&FUNCN=" + func + params;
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
  payload = bxrGetOnLineReply(Request("GetCatInfoURL", "&CurID=5").c_str(), &length, 0, &status);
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
  thread = bxrStartDownloadThread(nullptr, Request("GetCatInfoURL", "&CurID=5").c_str(),
                                  none.c_str(), 9);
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

// The host window owns the login dialog. A host that was destroyed without
// being unset (the window of a program that closed it) leaves the dialog
// without an owner: it is still shown, and a second login in the same run
// goes through like the first.
TEST_F(OnlineServiceTest, LoginDialogShowsAfterTheHostWindowIsGone) {
  Script(std::string("{") + kUsers + "}");
  krtest::ParentRecorder live;
  HWND gone = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                              nullptr);
  ASSERT_NE(gone, nullptr);
  DestroyWindow(gone);
  const struct {
    HWND host;
    HWND owner;  // of the login dialog
  } cases[] = {{live.hwnd(), live.hwnd()}, {gone, nullptr}, {gone, nullptr}};
  for (const auto& c : cases) {
    const HWND previous = setBxrParentDialog(c.host);
    static HWND owner;
    static int logins;
    owner = reinterpret_cast<HWND>(-1);
    logins = 0;
    {
      krtest::DialogDriver driver([](HWND dialog) {
        if (!GetDlgItem(dialog, KRRES_C_LOGIN_USERID)) return;
        ++logins;
        owner = GetWindow(dialog, GW_OWNER);
        SetDlgItemTextA(dialog, KRRES_C_LOGIN_USERID, "alice");
        krtest::DialogDriver::Click(dialog, IDOK);
      });
      bxrSetOnLineStatusByStatusAndMsgMode(1, 0, 1);
    }
    setBxrParentDialog(previous);
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(owner, c.owner);
    EXPECT_EQ(BxrCheckOnLineStatus(), 1);
    bxrSetOnLineStatusByStatusAndMsgMode(0, 1, 0);
    EXPECT_EQ(BxrCheckOnLineStatus(), 0);
  }
}

TEST_F(OnlineServiceTest, RefusedOrUnknownLoginStaysOffline) {
  // bob is known to the service, which refuses his login with status 8.
  std::string users = kUsers;
  users.insert(users.size() - 1, R"(, "bob": {"key": 78, "status": 8})");
  Script("{" + users + "}");
  krlayer::Host().dialogs.login_dialog = [] { return 1; };
  bxrWriteUserIDofOnLineSetting("mallory");
  bxrSetOnLineStatusByStatusAndMsgMode(1, 0, 1);
  EXPECT_EQ(BxrCheckOnLineStatus(), 0);
  EXPECT_EQ(messages_, std::vector<int>({27}));

  // A refused status other than 1 keeps the client offline too, and its key
  // is not stored.
  messages_.clear();
  const int stored_key = bxrReadOnLineLoginKeySetting();
  bxrWriteUserIDofOnLineSetting("bob");
  bxrSetOnLineStatusByStatusAndMsgMode(1, 0, 1);
  EXPECT_NE(Log().find("KrUserID=bob&StepStatus=&"), std::string::npos) << Log();
  EXPECT_EQ(BxrCheckOnLineStatus(), 0);
  EXPECT_EQ(messages_, std::vector<int>({29}));
  EXPECT_EQ(bxrReadOnLineLoginKeySetting(), stored_key);

  // A cancelled dialog sends nothing.
  messages_.clear();
  spit(folder_ + "/requests.log", "");
  krlayer::Host().dialogs.login_dialog = [] { return 0; };
  bxrSetOnLineStatusByStatusAndMsgMode(1, 0, 1);
  EXPECT_EQ(BxrCheckOnLineStatus(), 0);
  EXPECT_EQ(Log(), "");

  // Nothing listens on the port: the request fails and the client stays offline.
  Ini("ONLINESET", "LOGINADDR", "http://127.0.0.1:1/kr/login.dll");
  krlayer::Host().dialogs.login_dialog = [] { return 1; };
  bxrSetOnLineStatusByStatusAndMsgMode(1, 0, 1);
  EXPECT_EQ(BxrCheckOnLineStatus(), 0);
  EXPECT_EQ(messages_, std::vector<int>({24}));
}

// A single maker's service that needs no login: its maker information says
// so, the client announces itself with a session request of login key 0 and
// goes online without the login dialog, and the session serves requests.
TEST_F(OnlineServiceTest, SingleMakerServiceWithoutLoginGoesOnlineWithoutTheDialog) {
  Script(R"({"nologin": {"maker": "qv", "name": "Single Maker", "pairs": "AccessID=nl1;",
                         "rights": ["GetCatInfoURL"]},
             "replies": {"GetCatInfoURL": {"kind": "framed", "text": "http://parts.example/5"}}})");
  static int dialogs = 0;
  dialogs = 0;
  krlayer::Host().dialogs.login_dialog = [] { return ++dialogs, 1; };
  KRsetSpecifiedMakerFileName("qv");
  bxrSetOnLineStatusByStatusAndMsgMode(1, 0, 1);
  EXPECT_EQ(BxrCheckOnLineStatus(), 1);
  EXPECT_EQ(dialogs, 0);
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(bxrGetSpecifiedMakerNoLogins(), 1);
  char text[64];
  bxrGetOnLineAccessID(text, sizeof text);
  EXPECT_STREQ(text, "nl1");
  EXPECT_EQ(KRGetOnLineCatInfoURLInfo(5, text, sizeof text), 22);
  EXPECT_STREQ(text, "http://parts.example/5");
  const std::string log = Log();
  EXPECT_NE(log.find("KrUserID=&StepStatus=DBACCESS&"), std::string::npos) << log;
  EXPECT_NE(log.find("&FUNCN=GetMakerInfo&MAKERID=qv"), std::string::npos) << log;
  EXPECT_NE(log.find("StepStatus=&AccessID=&PODBPATHM=&CADType=0&LoginKey=0&"), std::string::npos)
      << log;
  EXPECT_EQ(log.find("Certify"), std::string::npos) << log;
  krlayer::SingleMakerRecord() = krlayer::SingleMaker();
}

// A service of server type 1 keeps the first parameter of every request to
// its "dll" address in the path; the login, sent from a cleared session,
// does not.
TEST_F(OnlineServiceTest, ServerTypeOneKeepsTheFirstParameterInThePath) {
  Script(R"({"users": {"carol": {"key": 79, "status": 26, "pairs": "ServerType=1;AccessID=acc3;",
                                  "rights": ["GetCatInfoURL"]}},
             "replies": {"GetCatInfoURL": {"kind": "framed", "text": "http://parts.example/5"}}})");
  krlayer::Host().dialogs.login_dialog = [] { return 1; };
  bxrWriteUserIDofOnLineSetting("carol");
  bxrSetOnLineStatusByStatusAndMsgMode(1, 0, 1);
  ASSERT_EQ(BxrCheckOnLineStatus(), 1);
  EXPECT_EQ(bxrGetOnLineServerType(), 1);
  char text[64];
  EXPECT_EQ(KRGetOnLineCatInfoURLInfo(5, text, sizeof text), 22);
  EXPECT_STREQ(text, "http://parts.example/5");
  BxrOnLine_UnLoad();
  const std::string log = Log();
  EXPECT_NE(log.find("POST /kr/login.dll\n"), std::string::npos) << log;
  EXPECT_NE(log.find("\nKrUserID=carol&StepStatus=&AccessID=&"), std::string::npos) << log;
  for (const char* step : {"DBACCESS", "Logout"}) {
    const std::string body = std::string("\n&StepStatus=") + step + "&AccessID=acc3&";
    const size_t at = log.find(body);
    ASSERT_NE(at, std::string::npos) << step << "\n" << log;
    const size_t entry = log.rfind("POST ", at);
    const std::string line = "POST /kr/login.dll?KrUserID=carol\n";
    EXPECT_EQ(log.compare(entry, line.size(), line), 0) << log;
  }
  EXPECT_NE(log.find("&FUNCN=GetCatInfoURL&CurID=5\n"), std::string::npos) << log;
}

// The transport checks the certificate of every https address and does not
// follow a redirect from https to http. The servers' self-signed
// certificates are trusted for this test only, all but one.
TEST_F(OnlineServiceTest, CertificatesAreCheckedAndHttpsIsNotRedirectedToHttp) {
  ASSERT_NE(krtest::TlsServerBase("plain"), "") << "the TLS test servers are not running";
  const krtest::TrustedTestCertificates trust;
  ASSERT_TRUE(trust.ok());
  const auto reply = [](const char* server) {
    const std::string url = krtest::TlsServerBase(server) + "/kr/login.dll?KrUserID=a&StepStatus=";
    int length = 0, status = 0;
    char* payload = bxrGetOnLineReply(url.c_str(), &length, 0, &status);
    const std::string text = payload ? std::string(payload, static_cast<size_t>(length)) : "";
    std::free(payload);
    return text;
  };
  // What reaches each server from now on.
  std::vector<std::pair<const char*, size_t>> logs;
  for (const char* server : {"trusted", "redirect", "plain", "selfsigned", "expired", "wrongname"})
    logs.emplace_back(server, krtest::TlsServerLog(server).size());
  const auto reached = [&logs](const char* server) {
    for (const auto& [name, size] : logs)
      if (std::string(name) == server) return krtest::TlsServerLog(server).substr(size);
    return std::string("?");
  };
  // A trusted certificate for the address is taken.
  EXPECT_EQ(reply("trusted"), "TLS=trusted;");
  EXPECT_EQ(reached("trusted"), "POST /kr/login.dll\n");
  // A redirect to plain http is refused, and not followed.
  size_t shown = boxes_.boxes().size();
  EXPECT_EQ(reply("redirect"), "");
  EXPECT_EQ(reached("redirect"), "POST /kr/login.dll\n");
  EXPECT_EQ(reached("plain"), "");
  EXPECT_GT(boxes_.boxes().size(), shown);
  if (boxes_.boxes().size() > shown) {
    EXPECT_EQ(boxes_.boxes().back().caption, "HttpSendRequest");
  }
  // An unknown issuer, an expired certificate, one for another name: no
  // request gets through.
  for (const char* server : {"selfsigned", "expired", "wrongname"}) {
    shown = boxes_.boxes().size();
    EXPECT_EQ(reply(server), "") << server;
    EXPECT_EQ(reached(server), "") << server;
    EXPECT_GT(boxes_.boxes().size(), shown) << server;
    if (boxes_.boxes().size() > shown) {
      EXPECT_EQ(boxes_.boxes().back().caption, "HttpSendRequest") << server;
    }
  }
  EXPECT_EQ(Log(), "");
}

TEST_F(OnlineServiceTest, OnlyWebAddressesAreSentOrOpened) {
  krtest::ParentRecorder owner;
  EXPECT_EQ(bxrRunOnLineRequestEx("file://c:/windows/win.ini?a=1", 0), nullptr);
  EXPECT_EQ(bxrOpenHTTPURLEx(owner.hwnd(), "file://c:/windows/win.ini", nullptr), 0);
  EXPECT_EQ(bxrOpenHTTPURLEx(owner.hwnd(), "", nullptr), 0);
  ASSERT_GE(boxes_.boxes().size(), 2u);
}

}  // namespace

namespace {

// What the timer callbacks below watch and record; a timer callback has no
// context of its own. They poll for events outside the thread (a request
// arriving at the service, a worker ending), never for time to pass.
struct Watch {
  std::string log, release;
  std::string func;        // the held request, as "FUNCN=..." in the service log
  bool cancel = false;     // press Cancel while the reply is held
  bool cancelled = false;  // the busy popup's Cancel was pressed
  HWND dialog = nullptr;
  HANDLE worker = nullptr;
  std::string request, target;
  int total = 0;
  int stage = 0;
  std::string held_text, end_text;
  int held_pos = -1, end_pos = -1;
};
Watch* g_watch = nullptr;
void* (*g_open_popup)() = nullptr;

bool request_arrived() {
  return slurp(g_watch->log).find("FUNCN=" + g_watch->func) != std::string::npos;
}

// Presses the busy popup's Cancel once the held request is at the service.
void CALLBACK cancel_when_held(HWND popup, UINT, UINT_PTR id, DWORD) {
  if (!request_arrived()) return;
  KillTimer(popup, id);
  g_watch->cancelled = true;
  SendMessageA(popup, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

void* open_watched_popup() {
  HWND popup = static_cast<HWND>(g_open_popup());
  if (popup) SetTimer(popup, 77, 20, cancel_when_held);
  return popup;
}

HANDLE start_watched_download(HWND dialog, const char*, char* path, int size) {
  Watch& w = *g_watch;
  w.dialog = dialog;
  bxr_strncpy(path, w.target.c_str(), size);
  HANDLE thread = bxrStartDownloadThread(dialog, w.request.c_str(), path, w.total);
  if (thread)
    DuplicateHandle(GetCurrentProcess(), thread, GetCurrentProcess(), &w.worker, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);
  return thread;
}

void read_progress(std::string* text, int* pos) {
  HWND bar = GetDlgItem(g_watch->dialog, KRRES_C_PROGRESS_BAR);
  // The worker posts the bar's positions; let them arrive first.
  MSG msg;
  while (PeekMessageA(&msg, bar, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  *text = krtest::DialogDriver::Text(g_watch->dialog, KRRES_C_PROGRESS_STATUS);
  *pos = static_cast<int>(SendMessageA(bar, PBM_GETPOS, 0, 0));
}

// Stage 0: the request is held at the service; the dialog shows the state of
// a running download (and Cancel is pressed when asked). Stage 1: the worker
// has ended; the last state is read and the poll timer of the dialog driven.
void CALLBACK watch_download(HWND, UINT, UINT_PTR, DWORD) {
  Watch& w = *g_watch;
  if (!w.dialog || !w.worker) return;
  if (w.stage == 0 && request_arrived()) {
    read_progress(&w.held_text, &w.held_pos);
    if (w.cancel) SendMessageA(w.dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    spit(w.release, "");
    w.stage = 1;
  } else if (w.stage == 1 && WaitForSingleObject(w.worker, 0) == WAIT_OBJECT_0) {
    read_progress(&w.end_text, &w.end_pos);
    w.stage = 2;
    SendMessageA(w.dialog, WM_TIMER, 101, 0);
  }
}

std::string resource_text(int id) {
  char buf[256] = {};
  KRResLoadString(id, buf, sizeof buf);
  return buf;
}

TEST_F(OnlineServiceTest, CancelThroughTheBusyPopupLeavesTheWorkerToFinish) {
  Script(std::string("{") + kUsers + R"(, "replies": {
      "GetOnLineData": {"kind": "framed", "text": "HELD=1;", "hold": true},
      "GetSectionListInfo": {"kind": "framed", "text": "SECNAME=VIEW0\r\n"}}})");
  Login();
  ASSERT_EQ(BxrCheckOnLineStatus(), 1);
  Watch watch;
  watch.log = folder_ + "/requests.log";
  watch.func = "GetOnLineData";
  g_watch = &watch;
  g_open_popup = krlayer::Host().windows.open_busy_popup;
  ASSERT_NE(g_open_popup, nullptr);
  krlayer::Host().windows.open_busy_popup = open_watched_popup;

  // The service holds the reply; Cancel in the busy popup ends the wait.
  int length = -1, status = 0;
  char* payload = bxrGetOnLineReply(Request("GetOnLineData", "&dataid=7&section=BXRDATA").c_str(),
                                    &length, 0, &status);
  EXPECT_TRUE(watch.cancelled);
  EXPECT_EQ(payload, nullptr);
  EXPECT_EQ(length, 0);
  EXPECT_EQ(status, krlayer::kReplyStatusNoFrame);
  EXPECT_EQ(bxrGetBusyPopup(), nullptr);
  EXPECT_EQ(bxrIsOnLineRequestBusy(), 0);
  EXPECT_EQ(BxrCheckOnLineStatus(), 1);  // a cancelled request is no failed login
  EXPECT_TRUE(boxes_.boxes().empty());

  // The abandoned worker finishes on its own once the service answers; the
  // next request works.
  Release();
  krlayer::Host().windows.open_busy_popup = g_open_popup;
  watch.func = "none";
  payload = bxrGetOnLineReply(Request("GetSectionListInfo", "&DTFILENAME=a.dat").c_str(), &length,
                              1, &status);
  ASSERT_NE(payload, nullptr);
  EXPECT_EQ(std::string(payload, static_cast<size_t>(length)), "SECNAME=VIEW0\r\n");
  std::free(payload);
  g_watch = nullptr;
}

TEST_F(OnlineServiceTest, ProgressDialogShowsTheDownloadsStatusAndBar) {
  Script(std::string("{") + kUsers + R"(, "replies": {
      "GetOnLinePartsDataFile": {"kind": "datafile", "hex": "0001020304050600ff", "hold": true}}})");
  Login();
  ASSERT_EQ(BxrCheckOnLineStatus(), 1);
  const auto old_starter = krbrowser::SetDownloadStarter(start_watched_download);
  struct Case {
    bool cancel;
    INT_PTR result;
    int end_text;
    int end_pos;
  } cases[] = {
      // 9 of the announced 18 bytes: the bar stands at half.
      {false, krlayer::kDlDone, KRRES_S_DL_DONE, 50},
      {true, krlayer::kDlCancelled, KRRES_S_DL_CANCELLED, 0},
  };
  for (const Case& c : cases) {
    spit(folder_ + "/requests.log", "");
    Watch watch;
    watch.log = folder_ + "/requests.log";
    watch.release = folder_ + "/release";
    watch.func = "GetOnLinePartsDataFile";
    watch.cancel = c.cancel;
    watch.request = Request("GetOnLinePartsDataFile");
    watch.target = dir_.file(c.cancel ? "cancelled.tmp" : "kestrel05.tmp");
    watch.total = 18;
    g_watch = &watch;
    krtest::DialogDriver driver([](HWND) {});
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, watch_download);
    char name[256] = "DATA-7";
    const INT_PTR result = bxrRunDownloadProgress(nullptr, nullptr, name, sizeof name);
    KillTimer(nullptr, timer);
    if (watch.worker) CloseHandle(watch.worker);
    g_watch = nullptr;
    SCOPED_TRACE(c.cancel ? "cancelled" : "finished");
    EXPECT_EQ(driver.seen(), 1);
    EXPECT_EQ(watch.stage, 2);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(std::string(name), watch.target);
    // While the service held the reply: connecting, the bar at its start.
    EXPECT_EQ(watch.held_text, resource_text(KRRES_S_DL_CONNECTING));
    EXPECT_FALSE(watch.held_text.empty());
    EXPECT_LE(watch.held_pos, 1);
    EXPECT_EQ(watch.end_text, resource_text(c.end_text));
    EXPECT_FALSE(watch.end_text.empty());
    if (!c.cancel) {
      EXPECT_EQ(watch.end_pos, c.end_pos);
      EXPECT_EQ(slurp(watch.target), std::string("\x00\x01\x02\x03\x04\x05\x06\x00\xff", 9));
    }
  }
  krbrowser::SetDownloadStarter(old_starter);
  bxrCancelOnLineDownload(0);
}

TEST_F(OnlineServiceTest, AppTitleFollowsTheOnlineState) {
  Script(std::string("{") + kUsers + "}");
  Ini("ONLINESET", "ShowURL", "1");
  krtest::ParentRecorder host;
  krbrowser::MenuHost().SetHandle(host.hwnd());
  EXPECT_EQ(bxrSetAppWindowTitle(nullptr), 0);
  EXPECT_EQ(bxrSetAppWindowTitle(host.hwnd()), 1);
  char title[1100] = {};
  GetWindowTextA(host.hwnd(), title, sizeof title);
  EXPECT_STREQ(title, "Kestrel");
  // The switches refresh the menu host's title.
  Login();
  ASSERT_EQ(BxrCheckOnLineStatus(), 1);
  GetWindowTextA(host.hwnd(), title, sizeof title);
  EXPECT_EQ(std::string(title), "Kestrel " + base() + "/kr/login.dll");
  bxrSetOnLineStatusByStatusAndMsgMode(0, 1, 0);
  GetWindowTextA(host.hwnd(), title, sizeof title);
  EXPECT_STREQ(title, "Kestrel");
  krbrowser::MenuHost().SetHandle(nullptr);
}

}  // namespace
