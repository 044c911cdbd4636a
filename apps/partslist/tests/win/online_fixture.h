// A list dialog in a test window whose online settings point at the fake
// online service (started by the ctest fixture; its port in
// KR_BUILD_DIR/online-service/port), with the service's script, request log
// and order-post log at hand.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "kr_win_harness.h"
#include "krres_ids.h"
#include "bxrlayer/settings.h"
#include "list_dialog_fixture.h"
#include "list_main_window.h"
#include "bxrlayer/session.h"
#include "bxrlayer/online.h"

namespace pltest {

inline std::string Slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

inline void Spit(const std::string& path, const std::string& text) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << text;
}

// The users part of every script: alice with key 77 may ask for the lists.
constexpr const char* kAlice =
    R"("users": {"alice": {"key": 77, "status": 26, "pairs": "ServerType=0;AccessID=acc1;",
                 "rights": ["GetAnkenList", "GetAnkenPriceInfoList"]}})";

class OnlineListTest : public ListDialogTest {
 protected:
  void SetUp() override {
    ListDialogTest::SetUp();
    const char* build = std::getenv("KR_BUILD_DIR");
    ASSERT_NE(build, nullptr) << "run through ctest";
    folder_ = std::string(build) + "/online-service";
    port_ = Slurp(folder_ + "/port");
    ASSERT_FALSE(port_.empty()) << "the fake online service is not running";
    for (const char* log : {"/requests.log", "/posts.log", "/departures.log"})
      Spit(folder_ + log, "");
    std::remove((folder_ + "/release").c_str());
    // The service knows alice from the start: a login never depends on the
    // script a test run before left behind.
    Script(std::string("{") + kAlice + "}");
    Ini("SET", "TITLE", "Kestrel");
    Ini("FUNC", "ONLINE", "1");
    Ini("ONLINESET", "LOGINADDR", Base() + "/kr/login.dll");
    Ini("ONLINESET", "ESTIMATEURL", Base() + "/kr/estimate?site=3");
    Ini("ONLINESET", "DORDERURL", Base() + "/kr/order");
    ASSERT_EQ(BxrWinInternet_Load(), 1);
    krpartslist::InstallListCommandHooks();
  }
  void TearDown() override {
    Close();
    BxrOnLine_UnLoad();
    BxrWinInternet_UnLoad();
    EXPECT_EQ(Slurp(folder_ + "/departures.log"), "")
        << "requests that depart from their form (KR_BUILD_DIR/online-service/departures.log)";
    ListDialogTest::TearDown();
  }

  std::string Base() const { return "http://127.0.0.1:" + port_; }
  void Ini(const char* section, const char* key, const std::string& value) {
    bxrWritePrivateInifileString(section, key, value.c_str());
  }
  void Script(const std::string& json) { Spit(folder_ + "/script.json", json); }
  std::string Posts() {
    std::string log = Slurp(folder_ + "/posts.log");
    for (size_t at; (at = log.find(port_)) != std::string::npos;) log.replace(at, port_.size(), "{port}");
    return log;
  }
  std::string Requests() { return Slurp(folder_ + "/requests.log"); }

  // Logs in through the login dialog as alice (the service gives key 77);
  // the user ID and key are then stored. The layer logs in once per process.
  void Login() {
    static int logins = 0;
    logins = 0;
    krtest::DialogDriver driver([](HWND dialog) {
      if (!GetDlgItem(dialog, KRRES_C_LOGIN_USERID)) return;
      ++logins;
      SetDlgItemTextA(dialog, KRRES_C_LOGIN_USERID, "alice");
      krtest::DialogDriver::Click(dialog, IDOK);
    });
    krtest::MessageBoxCatcher boxes;
    bxrSetOnLineStatusByStatusAndMsgMode(1, 0, 1);
    for (const auto& box : boxes.boxes()) ADD_FAILURE() << "login: " << box.text;
    EXPECT_EQ(logins, 1) << "dialogs seen: " << driver.seen();
    ASSERT_EQ(BxrCheckOnLineStatus(), 1);
  }

  std::string folder_, port_;
};

}  // namespace pltest
