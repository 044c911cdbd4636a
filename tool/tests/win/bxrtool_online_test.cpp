// The maintenance tool's catalog commands online under Wine: the browser is
// open on the sample catalog and logged in to the fake parts service, whose
// request log shows what the link editor and the attribute dialog send and
// whose scripted replies make them fail.
#include "bxrtool_menu_fixture.h"

#include <cstdlib>
#include <cstring>

#include "tool_texts.h"

extern "C" {
int BxrWinInternet_Load(void);
int BxrWinInternet_UnLoad(void);
int BxrOnLine_UnLoad(void);
int BxrCheckOnLineStatus(void);
void* bxrSetOnLineStatusByStatusAndMsgMode(int state, int no_dialog, int show_messages);
int bxrGetPrivateInifileString(const char* section, const char* key, char* buf, int size);
int bxrWritePrivateInifileString(const char* section, const char* key, const char* text);
int BxrRefreshTreeView(HWND catalog_dialog);
}

namespace {

using bxrtooltest::ReadAll;
using bxrtooltest::ToolMenu;

const std::string kError = "\x83G\x83\x89\x81[";  // エラー
const std::string kTitle = "\x83^\x83" "C\x83g\x83\x8b";  // タイトル

// A form value as the service received it, decoded.
std::string FormDecode(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%' && i + 2 < text.size()) {
      out += static_cast<char>(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

class OnlineTool : public ToolMenu {
 protected:
  void SetUp() override {
    ToolMenu::SetUp();
    const char* build = std::getenv("KR_BUILD_DIR");
    ASSERT_NE(nullptr, build) << "run through ctest";
    folder_ = std::string(build) + "/online-service";
    port_ = ReadAll(folder_ + "/port");
    ASSERT_FALSE(port_.empty()) << "the fake online service is not running";
    for (const char* log : {"/requests.log", "/departures.log"}) krtest::write_file(folder_ + log, std::string());
    for (auto& [section, key, value] : saved_) {
      char buf[1024] = {};
      bxrGetPrivateInifileString(section, key, buf, sizeof buf);
      value = buf;
    }
    bxrWritePrivateInifileString("FUNC", "ONLINE", "1");
    bxrWritePrivateInifileString("FUNC", "EDIT", "1");  // edits online, by the login's edit right
    bxrWritePrivateInifileString("ONLINESET", "LOGINADDR",
                                 ("http://127.0.0.1:" + port_ + "/kr/login.dll").c_str());
    ASSERT_EQ(1, BxrWinInternet_Load());
  }
  void TearDown() override {
    // Offline again before the browser closes, so it stores the offline state.
    BxrOnLine_UnLoad();
    BxrWinInternet_UnLoad();
    for (const auto& [section, key, value] : saved_) bxrWritePrivateInifileString(section, key, value.c_str());
    EXPECT_EQ("", ReadAll(folder_ + "/departures.log"))
        << "requests that depart from their form (KR_BUILD_DIR/online-service/departures.log)";
    ToolMenu::TearDown();
  }

  // The browser of an edition with catalog editing (0x4), which the online
  // edits need besides the login's edit right.
  void OpenBrowser(int select_id) {
    main_ = BxrCreateCmdEx(host_.hwnd(), owner_.hwnd(), bxrtooltest::kLocalCode | 0x4, 0, nullptr, nullptr);
    krtest::PumpMessages();
    ASSERT_NE(nullptr, main_);
    SelectCatalog(select_id);
  }

  // alice with key 77; edit_right is the key the login gives the client,
  // service_edit what the service itself allows her.
  void Script(const std::string& replies, const char* edit_right = "1", const char* service_edit = "\"all\"") {
    krtest::write_file(
        folder_ + "/script.json",
        std::string(R"({"users": {"alice": {"key": 77, "status": 26, "edit": )") + service_edit +
            R"(, "pairs": "ServerType=0;AccessID=acc1;EditRightKey=)" + edit_right +
            R"(;", "rights": ["GetCatInfoURL", "WriteCatInfoURL", "WriteCatInfoAttr", "GetOnLineCatInfo"]}},
            "replies": {)" + replies + "}}");
  }

  // Logs in through the login dialog as alice; the request log starts empty.
  void Login() {
    // The dialog offers the address of the last login, which may be of an
    // earlier run's service.
    const std::string address = "http://127.0.0.1:" + port_ + "/kr/login.dll";
    krtest::DialogDriver driver([&](HWND dialog) {
      if (!GetDlgItem(dialog, KRRES_C_LOGIN_USERID)) return;
      SetDlgItemTextA(dialog, KRRES_C_LOGIN_ADDRESS, address.c_str());
      SetDlgItemTextA(dialog, KRRES_C_LOGIN_USERID, "alice");
      krtest::DialogDriver::Click(dialog, IDOK);
    });
    krtest::MessageBoxCatcher boxes;
    bxrSetOnLineStatusByStatusAndMsgMode(1, 0, 1);
    for (const auto& box : boxes.boxes()) ADD_FAILURE() << "login: " << box.text;
    ASSERT_EQ(1, BxrCheckOnLineStatus());
    krtest::write_file(folder_ + "/requests.log", std::string());
  }

  // The requests of the log from FUNCN on (only the edits with edits_only),
  // edits without their access key, form values decoded.
  std::vector<std::string> Requests(bool edits_only = false) {
    std::vector<std::string> out;
    const std::string log = ReadAll(folder_ + "/requests.log");
    for (size_t at = 0; (at = log.find("FUNCN=", at)) != std::string::npos; at += 6) {
      std::string line = log.substr(at, log.find('\n', at) - at);
      const size_t key = line.find("&ACCKEY=");
      if (key != std::string::npos) line.resize(key);
      if (key != std::string::npos || !edits_only) out.push_back(FormDecode(line));
    }
    return out;
  }

  // The driven dialogs are picked by a control of theirs: the online
  // client's busy popup is a dialog too, which a click would cancel.
  static bool Ours(HWND d, int control) { return GetDlgItem(d, control) != nullptr; }
  static void Press(HWND d, int id) { SendMessageA(d, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
  static std::string Line(HWND d, int index) {
    char text[8192] = {};
    if (SendDlgItemMessageA(d, 1015, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0) >=
        static_cast<LRESULT>(sizeof text))
      return "<too long>";
    SendDlgItemMessageA(d, 1015, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    return text;
  }
  static uint32_t Attr(int id) {
    CatInfo r{};
    return bxrGetCatInfoByCatID(id, &r) ? r.ATTR : 0xffffffff;
  }

  std::string folder_, port_;
  struct Saved {
    const char* section;
    const char* key;
    std::string value;
  };
  std::vector<Saved> saved_ = {{"FUNC", "ONLINE", ""}, {"FUNC", "EDIT", ""},
                                {"ONLINESET", "LOGINADDR", ""}};
};

// The links come from the service's reply; the store sends the links that
// fit in the text and their number, not the number of list lines.
TEST_F(OnlineTool, LinkEditorReadsTheReplyAndSendsTheLinksThatFit) {
  // Either case, CR before LF, a last line without a line feed.
  const std::string reply = "url=http://a.example/1\r\nTITLE=" + kTitle +
                            "\r\nURL=http://b.example/2\nX=1\ntitle=B";
  Script(R"("GetCatInfoURL": {"kind": "framed", "hex": ")" + krtest::hex(reply) +
         R"("}, "WriteCatInfoURL": {"text": "reval=1;"})");
  ASSERT_NO_FATAL_FAILURE(OpenBrowser(4));
  ASSERT_NO_FATAL_FAILURE(Login());
  Command edit = Export("bxrCatInfoEditURL");
  ASSERT_NE(nullptr, edit);
  const std::string big = "http://c.example/" + std::string(4096, 'c');
  std::vector<std::string> lines, titles;
  bool closed = false;
  krtest::MessageBoxCatcher boxes;
  {
    krtest::DialogDriver driver([&](HWND d) {
      if (!Ours(d, 1015)) return;
      ShowWindow(d, SW_SHOW);
      const int count = static_cast<int>(SendDlgItemMessageA(d, 1015, LB_GETCOUNT, 0, 0));
      for (int i = 0; i < count; ++i) {
        lines.push_back(Line(d, i));
        SendDlgItemMessageA(d, 1015, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
        SendMessageA(d, WM_COMMAND, MAKEWPARAM(1015, LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(GetDlgItem(d, 1015)));
        titles.push_back(krtest::DialogDriver::Text(d, 1013));
      }
      // A link too long for the text, then one that still fits.
      SetDlgItemTextA(d, 1014, big.c_str());
      SetDlgItemTextA(d, 1013, "");
      Press(d, 1016);
      SetDlgItemTextA(d, 1014, "http://d.example/4");
      SetDlgItemTextA(d, 1013, "D");
      Press(d, 1016);
      Press(d, 1021);
      closed = !IsWindowVisible(d);
      if (!closed) krtest::DialogDriver::Click(d, IDCANCEL);
    });
    EXPECT_EQ(1, edit(host_.hwnd()));
  }
  EXPECT_EQ((std::vector<std::string>{"http://a.example/1", "http://b.example/2"}), lines);
  EXPECT_EQ((std::vector<std::string>{kTitle, "B"}), titles);
  EXPECT_TRUE(closed);
  for (const auto& box : boxes.boxes()) ADD_FAILURE() << "box: " << box.text;
  EXPECT_EQ((std::vector<std::string>{
                "FUNCN=GetCatInfoURL&CurID=4",
                "FUNCN=WriteCatInfoURL&CurID=4&URL=URL=http://a.example/1\nTITLE=" + kTitle +
                    "\nURL=http://b.example/2\nTITLE=B\nURL=http://d.example/4\nTITLE=D\n&Count=3"}),
            Requests());
}

// A store the service does not take keeps the dialog open with its list
// and says so; the service's own reason is shown by the online client.
TEST_F(OnlineTool, RefusedLinkStoreKeepsTheDialogOpen) {
  struct Case {
    const char* what;
    const char* reply;
    const char* service_edit;
    std::vector<std::string> boxes;
  };
  const std::vector<Case> cases = {
      {"failed", "reval=0;", "\"all\"", {krtool::kOnlineStoreFailed}},
      {"no edit right at the service", "reval=1;", "[]", {"no edit right", krtool::kOnlineStoreFailed}},
  };
  ASSERT_NO_FATAL_FAILURE(OpenBrowser(4));
  Command edit = Export("bxrCatInfoEditURL");
  ASSERT_NE(nullptr, edit);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Script(R"("GetCatInfoURL": {"kind": "framed", "text": "X=1\n"}, "WriteCatInfoURL": {"text": ")" +
               std::string(c.reply) + R"("})",
           "1", c.service_edit);
    ASSERT_NO_FATAL_FAILURE(Login());
    bool open_after = false;
    int lines_after = -1;
    krtest::MessageBoxCatcher boxes;
    {
      krtest::DialogDriver driver([&](HWND d) {
        if (!Ours(d, 1015)) return;
        ShowWindow(d, SW_SHOW);
        SetDlgItemTextA(d, 1014, "http://e.example/5");
        Press(d, 1016);
        Press(d, 1021);
        open_after = IsWindowVisible(d) != FALSE;
        lines_after = static_cast<int>(SendDlgItemMessageA(d, 1015, LB_GETCOUNT, 0, 0));
        krtest::DialogDriver::Click(d, IDCANCEL);
      });
      EXPECT_EQ(1, edit(host_.hwnd()));
    }
    EXPECT_TRUE(open_after);
    EXPECT_EQ(1, lines_after);
    std::vector<std::string> texts;
    for (const auto& box : boxes.boxes()) {
      texts.push_back(box.text);
      EXPECT_EQ(box.text == krtool::kOnlineStoreFailed ? kError : box.caption, box.caption);
    }
    EXPECT_EQ(c.boxes, texts);
    const std::vector<std::string> sent = Requests();
    ASSERT_EQ(2u, sent.size());
    EXPECT_EQ("FUNCN=WriteCatInfoURL&CurID=4&URL=URL=http://e.example/5\nTITLE=\n&Count=1", sent[1]);
    BxrOnLine_UnLoad();
  }
}

// Access rights are edited in the local catalog database only: online the
// export shows nothing, sends nothing and returns 0.
TEST_F(OnlineTool, AccessRightDialogIsNotOfferedOnline) {
  Script("");
  ASSERT_NO_FATAL_FAILURE(OpenBrowser(3));
  ASSERT_NO_FATAL_FAILURE(Login());
  Command rights = Export("bxrCreateBxrEditCatInfoDlg");
  ASSERT_NE(nullptr, rights);
  CatInfo before{};
  ASSERT_TRUE(bxrGetCatInfoByCatID(3, &before));
  krtest::MessageBoxCatcher boxes;
  krtest::DialogDriver driver([](HWND d) {
    if (Ours(d, 1001)) krtest::DialogDriver::Click(d, IDOK);
  });
  EXPECT_EQ(0, rights(host_.hwnd()));
  EXPECT_EQ(0, driver.seen());
  EXPECT_TRUE(boxes.boxes().empty());
  EXPECT_TRUE(Requests().empty());
  CatInfo after{};
  ASSERT_TRUE(bxrGetCatInfoByCatID(3, &after));
  EXPECT_EQ(before.ACR, after.ACR);
}

// Dialog 115 online on a catalog of the service's tree, which the local
// database does not hold: the maker and standard flags go first (kind 0),
// the raw 3D flag with them after (kind 2); nothing is written locally. A
// refused request is said; without the edit right nothing is sent.
TEST_F(OnlineTool, AttributeDialogSendsTheFlagsToTheService) {
  struct Case {
    const char* what;
    const char* reply;
    const char* edit_right;
    std::vector<std::string> requests, boxes;
  };
  // Catalog 104 holds 0x97: with the maker flag 0xd7, with raw 3D too 0xdf.
  const std::vector<std::string> both = {"FUNCN=WriteCatInfoAttr&CatID=104&CatInfoAttr=215&Parts3DAttr=0",
                                         "FUNCN=WriteCatInfoAttr&CatID=104&CatInfoAttr=223&Parts3DAttr=2"};
  const std::vector<Case> cases = {
      {"stored", "reval=1;", "1", both, {}},
      {"refused", "reval=0;", "1", both, {krtool::kErrorOccurred}},
      {"no edit right", "reval=1;", "0", {}, {}},
  };
  // The service's catalog in the text transfer form: one top-level catalog.
  auto le32 = [](uint32_t v) {
    std::string b(4, '\0');
    for (int i = 0; i < 4; ++i) b[static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
    return b;
  };
  const std::string catalog = "BXRCATINFO" + le32(1) + le32(1) +
                              "<KMPARTS_INFO>KRINFO_ID=104\tKRINFO_BID=248\tKRINFO_ATTR=151\t"
                              "KRINFO_TITLE=Online bolts</KMPARTS_INFO>";
  ASSERT_NO_FATAL_FAILURE(OpenBrowser(4));
  Command setting = Export("bxrCatInfoSetting");
  ASSERT_NE(nullptr, setting);
  CatInfo none{};
  ASSERT_FALSE(bxrGetCatInfoByCatID(104, &none));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Script(R"("GetOnLineCatInfo": {"kind": "framed", "hex": ")" + krtest::hex(catalog) +
               R"("}, "WriteCatInfoAttr": {"text": ")" + c.reply + R"("})",
           c.edit_right);
    ASSERT_NO_FATAL_FAILURE(Login());
    BxrRefreshTreeView(bxrGetCatDlgWindowHandle());
    ASSERT_NO_FATAL_FAILURE(SelectCatalog(104));
    krtest::write_file(folder_ + "/requests.log", std::string());
    krtest::MessageBoxCatcher boxes;
    {
      int seen = 0;
      krtest::DialogDriver driver([&](HWND d) {
        if (!Ours(d, 1064)) return;
        ++seen;
        CheckDlgButton(d, 1064, BST_CHECKED);
        CheckDlgButton(d, 1070, BST_CHECKED);
        krtest::DialogDriver::Click(d, IDOK);
      });
      EXPECT_EQ(1, setting(host_.hwnd()));
      EXPECT_EQ(1, seen);
    }
    EXPECT_EQ(c.requests, Requests(true));
    std::vector<std::string> texts;
    for (const auto& box : boxes.boxes()) {
      texts.push_back(box.text);
      EXPECT_EQ(kError, box.caption);
    }
    EXPECT_EQ(c.boxes, texts);
    EXPECT_FALSE(bxrGetCatInfoByCatID(104, &none));
    BxrOnLine_UnLoad();
  }
}

}  // namespace
