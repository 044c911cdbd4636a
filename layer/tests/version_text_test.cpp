// The exported version texts: the host interface's version a CAD plug-in
// gives and reads back, and the version text of the version box, with and
// without SET/haitiVerNo of the main ini file.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "bxrbase/strings.h"
#include "kr_port.h"
#include "settings_fixture.h"
#include "version_text.h"

using layertest::SettingsTest;

namespace {

struct HostVersion {
  explicit HostVersion(const char* text) { bxrSetInterfaceCommandVersionInfo(text); }
  ~HostVersion() { bxrSetInterfaceCommandVersionInfo(nullptr); }
};

std::string version_text() {
  char buf[1024] = "junk";
  const int n = bxrGetVersionText(buf, sizeof buf);
  EXPECT_EQ(n, static_cast<int>(std::strlen(buf)));
  return buf;
}

}  // namespace

TEST_P(SettingsTest, VersionTextTakesTheHostThenTheIniThenTheLayerAlone) {
  struct Case {
    const char* host;  // null: none given
    const char* ini;   // null: key missing
    const char* expected;
  } cases[] = {
      {nullptr, nullptr, "2.19.01"},
      {"", "", "2.19.01"},
      {nullptr, "7.1", "7.1  (2.19.01)"},
      {"MORVIK BXR", nullptr, "MORVIK BXR  (2.19.01)"},
      {"MORVIK BXR", "7.1", "MORVIK BXR  (2.19.01)"},
  };
  for (const Case& c : cases) {
    Ini("bxrinfo.ini", "SET", "haitiVerNo", c.ini ? c.ini : "");
    HostVersion host(c.host);
    EXPECT_EQ(version_text(), c.expected) << (c.host ? c.host : "(none)") << " / "
                                          << (c.ini ? c.ini : "(none)");
  }
  // Bounded by the buffer, cleared past the text.
  HostVersion host("MORVIK BXR");
  char small[10];
  std::memset(small, 'x', sizeof small);
  EXPECT_EQ(bxrGetVersionText(small, sizeof small), 9);
  EXPECT_STREQ(small, "MORVIK BX");
  EXPECT_EQ(bxrGetVersionText(nullptr, 10), 0);
  EXPECT_EQ(bxrGetVersionText(small, 0), 0);
}

TEST(HostInterfaceVersion, KeptCutAndCopiedOutWithinTheBuffer) {
  const std::string long_text(2000, 'v');
  EXPECT_EQ(bxrSetInterfaceCommandVersionInfo(long_text.c_str()), 1023);
  char buf[2048];
  std::memset(buf, 'x', sizeof buf);
  EXPECT_EQ(bxrGetInterfaceCommandVersionInfo(buf, sizeof buf), 1023);
  EXPECT_EQ(std::string(buf), long_text.substr(0, 1023));
  EXPECT_EQ(buf[1500], '\0') << "the buffer is cleared past the text";

  struct Case {
    const char* kept;
    int size;
    const char* expected;
  } cases[] = {
      {"ZWCAD 2015 interface", 10, "ZWCAD 201"},
      {"ZWCAD", 10, "ZWCAD"},
      {"ZWCAD", 1, ""},
      // A double-byte character is not split: 表 is 0x95 0x5C in code page 932.
      {"ABCDEFGH\x95\x5C", 10, "ABCDEFGH"},
  };
  const int saved = kr_get_mbcp();
  bxrbase_setmbcp(932);
  for (const Case& c : cases) {
    bxrSetInterfaceCommandVersionInfo(c.kept);
    char out[16];
    std::memset(out, 'x', sizeof out);
    EXPECT_EQ(bxrGetInterfaceCommandVersionInfo(out, c.size), static_cast<int>(std::strlen(c.expected)))
        << c.kept << " in " << c.size;
    EXPECT_STREQ(out, c.expected);
  }
  bxrbase_setmbcp(saved);
  EXPECT_EQ(bxrGetInterfaceCommandVersionInfo(nullptr, 10), 0);
  EXPECT_EQ(bxrGetInterfaceCommandVersionInfo(buf, 0), 0);
  EXPECT_EQ(bxrGetInterfaceCommandVersionInfo(buf, -3), 0);
  EXPECT_EQ(bxrSetInterfaceCommandVersionInfo(nullptr), 0);
  EXPECT_EQ(bxrGetInterfaceCommandVersionInfo(buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "");
}
