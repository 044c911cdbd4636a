// Small helpers shared by the tests that talk to the fake online service:
// whole-file text I/O for its script and log, the byte forms its script
// takes, and the fixture that attaches the online client to the service.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "kr_test_util.h"
#include "layer_resources.h"
#include "memory_platform.h"
#include "online_host.h"
#include "online_session.h"
#include "krlayer_settings/settings_store.h"

namespace onlinetest {

inline std::string slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

inline void spit(const std::string& path, const std::string& text) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << text;
}

using krtest::hex;

inline std::string le32(uint32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(v >> (8 * i));
  return s;
}

// A test of the online client against the running fake service, over an
// in-memory registry, profile and file system.
class ServiceTest : public ::testing::Test {
 protected:
  // Finds the service and gives the client a fresh platform with the
  // settings every online test uses; call through ASSERT_NO_FATAL_FAILURE.
  void Attach(const char* keyname) {
    const char* build = std::getenv("KR_BUILD_DIR");
    ASSERT_NE(build, nullptr) << "run through ctest";
    // The shards of a test program run beside other tests and do not hold
    // the service: its suites belong to the program's APART filter.
    ASSERT_EQ(std::getenv("KR_TEST_SHARD"), nullptr)
        << "a test of the online service runs in a shard: add its suite to the APART filter of kr_test";
    folder_ = std::string(build) + "/online-service";
    port_ = slurp(folder_ + "/port");
    ASSERT_FALSE(port_.empty()) << "the fake online service is not running";
    spit(folder_ + "/departures.log", "");
    app_ = dir_.path() + "\\";
    krlayer::SetTestPlatform(&reg_, &prof_, &files_, app_, 1041);
    Ini("SET", "KEYNAME", keyname);
    Ini("SET", "TITLE", "Kestrel");
    Ini("FUNC", "ONLINE", "1");
    Ini("ONLINESET", "LOGINADDR", base() + "/kr/login.dll");
    ASSERT_EQ(BxrWinInternet_Load(), 1);
    krlayer::ResetSession();
    krlayer::ResetHost();
  }
  // Undoes Attach and whatever the client did since; every request the
  // client sent had its form.
  void Detach() {
    BxrOnLine_UnLoad();
    EXPECT_EQ(slurp(folder_ + "/departures.log"), "")
        << "requests that depart from their form (KR_BUILD_DIR/online-service/departures.log)";
    krlayer::ResetHost();
    krlayer::ResetSession();
    BxrWinInternet_UnLoad();
    krlayer::SetTestPlatform(nullptr, nullptr, nullptr, {}, 0);
  }

  // Starts the client with its own messages quiet and its login dialog
  // answered with OK.
  void StartQuietClient() {
    krlayer::OnlineHost& h = krlayer::Host();
    h.dialogs.message = [](int, int, int) {};
    h.dialogs.message_arg = [](int, int, int, const char*) {};
    h.dialogs.message_text = [](const char*, int) {};
    h.dialogs.login_dialog = [] { return 1; };
    bxrOnLineInit(0, 0);
  }

  std::string base() const { return "http://127.0.0.1:" + port_; }
  void Ini(const char* section, const char* key, const std::string& value) {
    ASSERT_TRUE(prof_.WriteString(section, key, value.c_str(), app_ + "bxrinfo.ini"));
  }
  // The request log with the port written as {port}.
  std::string Log() {
    std::string log = slurp(folder_ + "/requests.log");
    for (size_t at; (at = log.find(port_)) != std::string::npos;) log.replace(at, port_.size(), "{port}");
    return log;
  }

  krtest::TempDir dir_;
  std::string folder_, port_, app_;
  layertest::MemoryRegistry reg_;
  layertest::MemoryProfile prof_;
  layertest::MemoryFiles files_;
};

}  // namespace onlinetest
