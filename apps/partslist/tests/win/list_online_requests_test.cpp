// The estimate request, the direct order and the project dialog under Wine,
// against the fake online service.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "kr_tls_servers.h"
#include "online_fixture.h"
#include "list_online_requests.h"

namespace pltest {
namespace {

// "部品表" (parts list) in code page 932, and as the service logs it.
const char kTitle[] = "\x95\x94\x95\x69\x95\x5C";

std::string PostReplyScript(const std::string& path, const std::string& reply, bool hold = false) {
  return std::string("{") + kAlice + R"(, "posts": {")" + path + R"(": {"text": ")" + reply +
         R"(", "hold": )" + (hold ? "true" : "false") + "}}}";
}

class EstimateTest : public OnlineListTest {
 protected:
  void Fill() {
    ASSERT_NE(Open(), nullptr);
    SetDlgItemTextA(dialog_, KRRES_C_PL_TITLE, kTitle);
    Add("SMC", "M6-20", "3");
    Add("ACME", "N-8", "10");
  }
};

TEST_F(EstimateTest, ReplyNumberIsStoredAndRememberedWithTheWorkbook) {
  const struct {
    int button;
    const char* path;
    const char* reply;
    const char* workbook;
    const char* key;  // value name under PARTSLIST\JUCHNOXLSFILE, "" for none
    int estimate, order;
  } cases[] = {
      {KRRES_C_PL_ESTIMATE, "/kr/estimate",
       "<KRXML><STATUS>0</STATUS><MitsumoriNo>120</MitsumoriNo><ERRMSG>quoted</ERRMSG></KRXML>",
       "C:\\\\work\\\\frame.xlsx", "120", 120, 0},
      {KRRES_C_PL_ESTIMATE, "/kr/estimate",
       "<KRXML><MITSUMORINO>121</MITSUMORINO><ERRMSG>quoted</ERRMSG></KRXML>", "", "", 121, 0},
      {KRRES_C_PL_DIRECT_ORDER, "/kr/order",
       "<KRXML><DORDERNO>9</DORDERNO><ERRMSG>ordered</ERRMSG></KRXML>",
       "C:\\\\work\\\\frame.xlsx", "DO_9", 0, 9},
  };
  Login();
  for (const auto& c : cases) {
    Close();
    Spit(folder_ + "/posts.log", "");
    Script(PostReplyScript(c.path, c.reply));
    Fill();
    krpartslist::PartsListHeadData* head = krpartslist::GetListHeadData(dialog_);
    std::string workbook = c.workbook;
    for (size_t at; (at = workbook.find("\\\\")) != std::string::npos;) workbook.erase(at, 1);
    head->sheet_name = workbook;
    head->modified = 0;
    krtest::MessageBoxCatcher boxes;
    Press(dialog_, c.button);
    EXPECT_EQ(head->estimate_number, c.estimate) << c.reply;
    EXPECT_EQ(head->direct_order_number, c.order);
    EXPECT_EQ(head->modified, 1);
    if (*c.key) {
      EXPECT_EQ(Setting("PARTSLIST\\JUCHNOXLSFILE", c.key), workbook);
    }
    EXPECT_EQ(Setting("PARTSLIST\\JUCHNOXLSFILE", "121"), "");
    // No location: the service's text is shown.
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].caption, ResText(KRRES_S_APP_ERROR_CAPTION));
    EXPECT_NE(boxes.boxes()[0].text.find(c.button == KRRES_C_PL_ESTIMATE ? "quoted" : "ordered"),
              std::string::npos);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog_, c.button)));
  }
  // The last form as the service read it: the login encoded like any value,
  // the title byte by byte, every row's maker number and its non-empty cells.
  const std::string posts = Posts();
  EXPECT_EQ(posts,
            "POST /kr/order\nUID=alice\nPWD=77\nAMODE=1\nRegMNo=0\nRegDONo=0\n"
            "KRLTitle=" + std::string(kTitle) + "\n"
            "KRMAKERID[0]=7\nINDEX[0]=  1\nHINNMEI[0]=bolt\nMAKERPARTSCODE[0]=M6-20\n"
            "COUNT[0]=  3\nMAKERNAME[0]=SMC\n"
            "KRMAKERID[1]=7\nINDEX[1]=  2\nHINNMEI[1]=bolt\nMAKERPARTSCODE[1]=N-8\n"
            "COUNT[1]=  10\nMAKERNAME[1]=ACME\n----\n");
}

// The address names a port and a query ("?site=3"): the post goes to that
// port, to the path alone.
TEST_F(EstimateTest, EstimateGoesToItsAddressWithoutTheQueryAndSendsStoredNumbersBack) {
  Login();
  Script(PostReplyScript("/kr/estimate", "<R><ERRMSG>x</ERRMSG></R>"));
  Fill();
  krpartslist::GetListHeadData(dialog_)->estimate_number = 44;
  krpartslist::GetListHeadData(dialog_)->direct_order_number = 5;
  krtest::MessageBoxCatcher boxes;
  Press(dialog_, KRRES_C_PL_ESTIMATE);
  EXPECT_EQ(Posts().rfind("POST /kr/estimate\nUID=alice\nPWD=77\nAMODE=0\nRegMNo=44\n"
                          "RegDONo=5\n", 0), 0u) << Posts();
  EXPECT_EQ(Requests().find("?site=3"), std::string::npos);
  // The body went out as a form post with its content type.
  EXPECT_NE(Requests().find("Content-Type: application/x-www-form-urlencoded"), std::string::npos);
}

// An order post to an https address is sent only to a server whose
// certificate holds (an unknown issuer, an expired certificate or one for
// another name is refused before anything is sent), and not to the http
// address a redirect names; the post goes to the path without the query.
TEST_F(EstimateTest, PostToAnHttpsAddressChecksTheCertificateAndRefusesARedirectToHttp) {
  ASSERT_NE(krtest::TlsServerBase("plain"), "") << "the TLS test servers are not running";
  const krtest::TrustedTestCertificates trust;
  ASSERT_TRUE(trust.ok());
  Fill();
  const size_t plain = krtest::TlsServerLog("plain").size();
  const struct {
    const char* server;
    bool answered;  // the reply came back
    const char* reached;  // what the server saw
  } cases[] = {
      {"trusted", true, "POST /kr/estimate\n"},  {"redirect", false, "POST /kr/estimate\n"},
      {"selfsigned", false, ""},                 {"expired", false, ""},
      {"wrongname", false, ""},
  };
  for (const auto& c : cases) {
    const size_t seen = krtest::TlsServerLog(c.server).size();
    const std::string address = krtest::TlsServerBase(c.server) + "/kr/estimate?site=3";
    const std::string reply =
        krpartslist::PostOnlineForm(dialog_, krpartslist::kFormEstimate, address.c_str());
    EXPECT_EQ(reply.find("TLS=trusted;") != std::string::npos, c.answered) << c.server;
    if (!c.answered) {
      EXPECT_EQ(reply, "") << c.server;
    }
    EXPECT_EQ(krtest::TlsServerLog(c.server).substr(seen), c.reached) << c.server;
  }
  EXPECT_EQ(krtest::TlsServerLog("plain").substr(plain), "");
}

// The prefix's handler of http addresses, pointed at a recorder program of
// ours for the life of the object: a copy of the catalog stand-in, which
// writes its command line into "catalog_args.txt" beside itself.
class HttpHandlerRecorder {
 public:
  HttpHandlerRecorder() {
    char temp[MAX_PATH] = {};
    GetTempPathA(sizeof temp, temp);
    folder_ = std::string(temp) + "kr_plonline_http";
    CreateDirectoryA(folder_.c_str(), nullptr);
    const std::string exe = folder_ + "\\recorder.exe";
    // Beside this program (a file dialog of an earlier test may have moved
    // the current folder).
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, sizeof self);
    std::string standin = self;
    standin = standin.substr(0, standin.find_last_of('\\') + 1) + "partslist_catalog_standin.exe";
    if (!CopyFileA(standin.c_str(), exe.c_str(), FALSE)) {
      error_ = "copy: " + std::to_string(GetLastError());
      return;
    }
    DeleteFileA(args().c_str());
    HKEY key = nullptr;
    const LONG created = RegCreateKeyExA(HKEY_CLASSES_ROOT, kKey, 0, nullptr, 0, KEY_ALL_ACCESS,
                                         nullptr, &key, nullptr);
    if (created != ERROR_SUCCESS) {
      error_ = "registry: " + std::to_string(created);
      return;
    }
    char old[2048] = {};
    DWORD size = sizeof old;
    had_old_ = RegQueryValueExA(key, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(old),
                                &size) == ERROR_SUCCESS;
    old_ = old;
    const std::string command = "\"" + exe + "\" \"%1\"";
    if (RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                       static_cast<DWORD>(command.size() + 1)) != ERROR_SUCCESS)
      error_ = "registry value";
    RegCloseKey(key);
  }
  ~HttpHandlerRecorder() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, kKey, 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
      if (had_old_)
        RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(old_.c_str()),
                       static_cast<DWORD>(old_.size() + 1));
      else
        RegDeleteValueA(key, nullptr);
      RegCloseKey(key);
    }
    DeleteFileA(args().c_str());
    DeleteFileA((folder_ + "\\recorder.exe").c_str());
    RemoveDirectoryA(folder_.c_str());
  }
  // What failed in setting up the handler, "" when it is in place.
  const std::string& error() const { return error_; }
  bool Ran() const { return GetFileAttributesA(args().c_str()) != INVALID_FILE_ATTRIBUTES; }
  void Clear() const { DeleteFileA(args().c_str()); }
  // The recorded command line once the recorder has run; "" when it did not
  // within the bound.
  std::string Recorded() const {
    for (int i = 0; i < 6000; ++i) {
      if (Ran()) return Slurp(args());
      krtest::PumpMessages();
      Sleep(10);
    }
    return "";
  }

 private:
  static constexpr const char* kKey = "http\\shell\\open\\command";
  std::string args() const { return folder_ + "\\catalog_args.txt"; }
  std::string folder_, old_, error_;
  bool had_old_ = false;
};

// A refused post with a page to show: the page opens with the error appended
// to its address, in the program the system opens web pages with; a page
// that is no web address is not opened.
TEST_F(EstimateTest, LocationWithStatusThreeOpensThePageWithTheError) {
  HttpHandlerRecorder recorder;
  ASSERT_EQ(recorder.error(), "");
  Login();
  const std::string page = Base() + "/kr/page";
  const struct {
    std::string location;
    std::string opened;  // "" when nothing may open
  } cases[] = {
      {page + "?site=3", page + "?site=3&errcd=3&errmsg=no+user"},
      {page, page + "?errcd=3&errmsg=no+user"},
      {"file:///c:/windows/win.ini", ""},
  };
  for (const auto& c : cases) {
    Close();
    Script(PostReplyScript("/kr/estimate", "<R><STATUS>3</STATUS><LOCATION>" + c.location +
                                               "</LOCATION><ERRMSG>no user</ERRMSG></R>"));
    Fill();
    krtest::MessageBoxCatcher boxes;
    Press(dialog_, KRRES_C_PL_ESTIMATE);
    if (c.opened.empty()) {
      ASSERT_EQ(boxes.boxes().size(), 1u) << c.location;
      EXPECT_NE(boxes.boxes()[0].text.find(c.location.substr(0, 8)), std::string::npos)
          << boxes.boxes()[0].text;
      EXPECT_FALSE(recorder.Ran());
      continue;
    }
    EXPECT_EQ(boxes.boxes().size(), 0u) << c.location;
    EXPECT_EQ(recorder.Recorded(), "\"" + c.opened + "\"") << c.location;
    recorder.Clear();
  }
}

TEST_F(EstimateTest, WithoutLocationOrErrorTheNoReplyMessageIsShown) {
  Login();
  const struct {
    const char* url;   // ESTIMATEURL
    const char* reply;
  } cases[] = {
      {"/kr/estimate", "<R><MITSUMORINO>0</MITSUMORINO></R>"},
      {"/kr/estimate", ""},  // an empty reply
  };
  for (const auto& c : cases) {
    Close();
    Ini("ONLINESET", "ESTIMATEURL", Base() + c.url);
    Script(PostReplyScript("/kr/estimate", c.reply));
    Fill();
    krtest::MessageBoxCatcher boxes;
    Press(dialog_, KRRES_C_PL_ESTIMATE);
    ASSERT_EQ(boxes.boxes().size(), 1u) << c.url;
    EXPECT_EQ(boxes.boxes()[0].text, ResText(KRRES_S_PL_NO_POST_REPLY));
    EXPECT_EQ(krpartslist::GetListHeadData(dialog_)->modified, 1);  // rows were added
  }
  // An address on a port where nothing listens: the same message.
  Close();
  Ini("ONLINESET", "ESTIMATEURL", "http://127.0.0.1:9/kr/estimate");
  Fill();
  krtest::MessageBoxCatcher boxes;
  Press(dialog_, KRRES_C_PL_ESTIMATE);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, ResText(KRRES_S_PL_NO_POST_REPLY));
}

TEST_F(EstimateTest, MissingAddressDoesNothingAndMissingLoginAsksForItFirst) {
  Script(PostReplyScript("/kr/estimate", "<R><MITSUMORINO>3</MITSUMORINO></R>"));
  Fill();
  int dialogs = 0;
  krtest::DialogDriver driver([&dialogs](HWND dialog) {
    ++dialogs;
    krtest::DialogDriver::Click(dialog, IDCANCEL);
  });
  krtest::MessageBoxCatcher boxes;
  // Not logged in: the online settings dialog comes first; cancelled, nothing is sent.
  Press(dialog_, KRRES_C_PL_ESTIMATE);
  EXPECT_GE(dialogs, 1);
  EXPECT_EQ(Posts(), "");
  EXPECT_EQ(krpartslist::GetListHeadData(dialog_)->estimate_number, 0);
  // No address: nothing at all, not even the settings dialog.
  Ini("ONLINESET", "ESTIMATEURL", "");
  dialogs = 0;
  const size_t shown = boxes.boxes().size();
  Press(dialog_, KRRES_C_PL_ESTIMATE);
  EXPECT_EQ(dialogs, 0);
  EXPECT_EQ(boxes.boxes().size(), shown);
  EXPECT_EQ(Posts(), "");
}

TEST_F(EstimateTest, ButtonIsDisabledWhileThePostRuns) {
  Login();
  Script(PostReplyScript("/kr/estimate", "<R><ERRMSG>late</ERRMSG></R>", true));
  Fill();
  HWND button = GetDlgItem(dialog_, KRRES_C_PL_ESTIMATE);
  ASSERT_TRUE(IsWindowEnabled(button));
  std::atomic<int> seen{-1};
  const std::string posts = folder_ + "/posts.log";
  const std::string release = folder_ + "/release";
  std::thread watcher([&] {
    // The service logs the post before it holds the reply.
    for (int i = 0; i < 2000 && Slurp(posts).empty(); ++i) Sleep(10);
    seen = IsWindowEnabled(button) ? 1 : 0;
    Spit(release, "");
  });
  krtest::MessageBoxCatcher boxes;
  Press(dialog_, KRRES_C_PL_ESTIMATE);
  watcher.join();
  EXPECT_EQ(seen, 0);
  EXPECT_TRUE(IsWindowEnabled(button));
  // A disabled button stays disabled afterwards.
  Spit(posts, "");
  Script(PostReplyScript("/kr/estimate", "<R><ERRMSG>x</ERRMSG></R>"));
  EnableWindow(button, FALSE);
  Press(dialog_, KRRES_C_PL_ESTIMATE);
  EXPECT_FALSE(IsWindowEnabled(button));
}

// The project dialog: filled from "GetAnkenList", a direct order chosen.
TEST_F(OnlineListTest, ProjectDialogListsProjectsAndReturnsTheChosenNumber) {
  Login();
  Script(std::string("{") + kAlice + R"(, "replies": {"GetAnkenList": {"kind": "raw", "text":
      "<KRXMLSTATUS><ERRNO>0</ERRNO><MitsumoriDataStart></MitsumoriDataStart><MitsumoriTitle>Frame</MitsumoriTitle><MitsumoriNo>120</MitsumoriNo><MitsumoriStatusText>quoted</MitsumoriStatusText><MitsumoriDataEnd></MitsumoriDataEnd><MitsumoriDataStart></MitsumoriDataStart><MitsumoriNo>9</MitsumoriNo><DirectOrderStatus>1</DirectOrderStatus><MitsumoriDataEnd></MitsumoriDataEnd></KRXMLSTATUS>"}}})");
  ASSERT_NE(Open(), nullptr);
  const struct {
    int row;        // row selected, -1 for none
    bool double_click;
    int result;
    const char* number;
  } cases[] = {{1, false, 1, "DO_9"}, {0, true, 1, "120"}, {-1, false, 0, ""}};
  for (const auto& c : cases) {
    std::vector<std::vector<std::string>> rows;
    bool open_enabled_before = true;
    std::string caption;
    krtest::DialogDriver driver([&](HWND dialog) {
      char text[256] = {};
      GetWindowTextA(dialog, text, sizeof text);
      caption = text;
      HWND list = GetDlgItem(dialog, 1001);
      const int count = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
      for (int r = 0; r < count; ++r) {
        rows.emplace_back();
        for (int col = 0; col < 4; ++col) {
          char cell[256] = {};
          LVITEMA item = {};
          item.iSubItem = col;
          item.pszText = cell;
          item.cchTextMax = sizeof cell;
          SendMessageA(list, LVM_GETITEMTEXTA, r, reinterpret_cast<LPARAM>(&item));
          rows.back().push_back(cell);
        }
      }
      open_enabled_before = IsWindowEnabled(GetDlgItem(dialog, IDOK)) != FALSE;
      if (c.row == 1) krtest::PixelProbe(dialog).SaveArtifact("partslist_project_dialog");
      if (c.row >= 0) {
        LVITEMA item = {};
        item.state = item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageA(list, LVM_SETITEMSTATE, c.row, reinterpret_cast<LPARAM>(&item));
      }
      if (c.double_click) {
        NMITEMACTIVATE activate = {};
        activate.hdr.hwndFrom = list;
        activate.hdr.idFrom = 1001;
        activate.hdr.code = NM_DBLCLK;
        activate.iItem = c.row;
        SendMessageA(dialog, WM_NOTIFY, 1001, reinterpret_cast<LPARAM>(&activate));
      } else {
        krtest::DialogDriver::Click(dialog, IDOK);
      }
    });
    std::string number = "unchanged";
    EXPECT_EQ(krpartslist::ChooseProject(dialog_, &number), c.result);
    EXPECT_EQ(number, c.number);
    EXPECT_EQ(caption, "\x88\xC4\x8C\x8F\x82\xF0\x8A\x4A\x82\xAD");  // 案件を開く
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"Frame", "120", "quoted", "\x8C\xA9\x90\xCF\x82\xE8"}));
    EXPECT_EQ(rows[1], (std::vector<std::string>{"Frame", "9", "quoted", "\x92\xBC\x94\xAD\x92\x8D"}));
    EXPECT_FALSE(open_enabled_before);
  }
}

TEST_F(OnlineListTest, UnreachableServiceGivesTheNoReplyMessage) {
  Ini("ONLINESET", "LOGINADDR", "http://127.0.0.1:9/kr/login.dll");
  ASSERT_NE(Open(), nullptr);
  krtest::MessageBoxCatcher boxes;
  krtest::DialogDriver driver([](HWND dialog) { krtest::DialogDriver::Click(dialog, IDCANCEL); });
  std::string number;
  EXPECT_EQ(krpartslist::ChooseProject(dialog_, &number), 0);
  ASSERT_GE(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes().back().text, ResText(KRRES_S_REPLY_NONE));
  // The price list reports the same.
  krpartslist::PriceInfoList list;
  krpartslist::RequestPriceInfoList(dialog_, dialog_, "120", &list);
  EXPECT_EQ(list.error_number, -1);
  EXPECT_EQ(boxes.boxes().back().text, ResText(KRRES_S_REPLY_NONE));
}

}  // namespace
}  // namespace pltest
