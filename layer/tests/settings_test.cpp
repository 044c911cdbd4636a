// Registry values, key paths, copy-up, the main ini file and the profile
// reader that keeps its answers.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "core_api.h"
#include "layer_settings.h"
#include "memory_platform.h"
#include "profile_cache.h"
#include "settings_fixture.h"

using krlayer::kRootCurrentUser;
using krlayer::kRootLocalMachine;
using layertest::SettingsTest;

// SettingKeyPath builds the product key, then the keyword if it is not empty, then the section if
// it is not empty, joined by backslashes. A section that starts with "\HKEY_ROOTKEY\", in any
// case, is taken as an explicit path: the prefix is dropped and the keyword is ignored. Without
// its last backslash the prefix is only thirteen characters of an ordinary section, so it is
// appended after a separator, which gives the doubled backslash of the last case.
TEST(SettingKeyPath, SectionsKeywordsAndExplicitPaths) {
  struct Case {
    const char* section;
    const char* keyword;
    const char* path;  // null: refused
  } cases[] = {
      {"WINPOS", "", "SOFTWARE\\Brixane Co Ltd\\Kestrel\\WINPOS"},
      {"WINPOS", "Lite", "SOFTWARE\\Brixane Co Ltd\\Kestrel\\Lite\\WINPOS"},
      {"", "Lite", "SOFTWARE\\Brixane Co Ltd\\Kestrel\\Lite"},
      {"", "", "SOFTWARE\\Brixane Co Ltd\\Kestrel"},
      {"\\HKEY_ROOTKEY\\Software\\Other", "Lite", "Software\\Other"},
      {"\\hkey_rootkey\\Software\\Other", "", "Software\\Other"},
      // Thirteen characters without the last backslash: an ordinary section.
      {"\\HKEY_ROOTKEY", "", "SOFTWARE\\Brixane Co Ltd\\Kestrel\\\\HKEY_ROOTKEY"},
  };
  for (const Case& c : cases) {
    std::string path;
    // Every case here is expected to succeed; only the over-long path below is refused.
    EXPECT_TRUE(krlayer::SettingKeyPath(c.section, c.keyword, &path)) << c.section;
    EXPECT_EQ(path, c.path) << c.section;
  }
  // The path buffer holds 399 characters; a longer path is refused, not cut.
  const std::string prefix = "SOFTWARE\\Brixane Co Ltd\\Kestrel\\";
  // The prefix is 32 characters, so a section of 367 characters makes a path of exactly 399, and
  // one more character makes 400.
  std::string path;
  EXPECT_TRUE(krlayer::SettingKeyPath(std::string(399 - prefix.size(), 'a').c_str(), "", &path));
  EXPECT_EQ(path.size(), 399u);
  EXPECT_FALSE(krlayer::SettingKeyPath(std::string(400 - prefix.size(), 'a').c_str(), "", &path));
  // A refused path also clears the output, so the 399-character path of the earlier call does not
  // survive.
  EXPECT_TRUE(path.empty());
}

// UseKeyword stores this test's keyword as KEYNAME in bxrinfo.ini, so a plain section lands under
// product key, keyword, section. The expected size of 6 is "value" plus its terminator, and it is
// checked in both roots.
TEST_P(SettingsTest, KeywordSelectsTheKeyAndExplicitSectionsBypassIt) {
  const std::string base = UseKeyword();
  ASSERT_EQ(bxrWriteSettingofStr("WINPOS", "Name", "value"), 1);
  bool found = false;
  EXPECT_EQ(Raw(kRootCurrentUser, base + "\\WINPOS", "Name", &found).size(), 6u);
  EXPECT_TRUE(found);
  EXPECT_EQ(Raw(kRootLocalMachine, base + "\\WINPOS", "Name", &found).size(), 6u);
  EXPECT_TRUE(found);

  const std::string explicit_path = "Software\\" + Unique("explicit");
  // The explicit key lies outside the keyword's key, so it is tracked separately for removal from
  // both roots at teardown.
  Track(explicit_path);
  const std::string section = "\\hkey_rootkey\\" + explicit_path;
  ASSERT_EQ(bxrWriteSettingofStr(section.c_str(), "Name", "direct"), 1);
  Raw(kRootCurrentUser, explicit_path, "Name", &found);
  EXPECT_TRUE(found);
  char buf[32] = {};
  // The read returns the text length without the terminator: 6 for "direct".
  EXPECT_EQ(bxrReadSettingofStr(section.c_str(), "Name", buf, sizeof buf), 6);
  EXPECT_STREQ(buf, "direct");
  // KRRegkeyIsExist accepts the same explicit form, returning 1 for a key that exists and 0 for
  // one that does not.
  EXPECT_EQ(KRRegkeyIsExist(section.c_str()), 1);
  EXPECT_EQ(KRRegkeyIsExist(("\\hkey_rootkey\\" + explicit_path + "_none").c_str()), 0);
}

// A string found only under the machine root is returned, and a copy is written to the user root
// with the string kind and its terminator, which makes 16 bytes for 15 characters.
TEST_P(SettingsTest, StringOnlyOnTheMachineIsCopiedUpOnce) {
  const std::string key = UseKeyword() + "\\ONLINESET";
  PutString(kRootLocalMachine, key, "Address", "http://machine/");
  char buf[64] = {};
  EXPECT_EQ(bxrReadSettingofStr("ONLINESET", "Address", buf, sizeof buf), 15);
  EXPECT_STREQ(buf, "http://machine/");
  bool found = false;
  uint32_t kind = 0;
  auto user = Raw(kRootCurrentUser, key, "Address", &found, &kind);
  ASSERT_TRUE(found);
  EXPECT_EQ(kind, krlayer::kRegString);
  EXPECT_EQ(std::string(user.begin(), user.end()), std::string("http://machine/\0", 16));

  // The user's copy now wins over a change on the machine.
  PutString(kRootLocalMachine, key, "Address", "http://changed/");
  // Reads look at the user root first, so the copied value hides the later machine change.
  EXPECT_EQ(bxrReadSettingofStr("ONLINESET", "Address", buf, sizeof buf), 15);
  EXPECT_STREQ(buf, "http://machine/");
}

// An empty string in the user root counts as found. The read returns 0 and clears the buffer, the
// machine's value is not used, and no copy-up overwrites the user's value.
TEST_P(SettingsTest, EmptyUserStringIsKept) {
  const std::string key = UseKeyword() + "\\SET";
  PutString(kRootCurrentUser, key, "Proxy", "");
  PutString(kRootLocalMachine, key, "Proxy", "machine-proxy");
  char buf[32] = "untouched";
  EXPECT_EQ(bxrReadSettingofStr("SET", "Proxy", buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "");
  bool found = false;
  auto user = Raw(kRootCurrentUser, key, "Proxy", &found);
  ASSERT_TRUE(found);
  EXPECT_EQ(user.size(), 1u);  // still the empty string
}

// Copy-up of a binary value writes exactly the 4 bytes read, not the caller's 16-byte buffer size.
// Bytes of the buffer past the value keep their 0xEE fill.
TEST_P(SettingsTest, BinaryCopyUpWritesOnlyTheBytesRead) {
  const std::string key = UseKeyword() + "\\WINPOS";
  PutBinary(kRootLocalMachine, key, "STATUS", {1, 0, 0, 0});
  unsigned char buf[16];
  std::memset(buf, 0xEE, sizeof buf);
  EXPECT_EQ(bxrReadSettingofBinary("WINPOS", "STATUS", buf, sizeof buf), 4);
  EXPECT_EQ(buf[0], 1);
  EXPECT_EQ(buf[4], 0xEE);  // the rest of the buffer is left as it was
  bool found = false;
  uint32_t kind = 0;
  auto user = Raw(kRootCurrentUser, key, "STATUS", &found, &kind);
  ASSERT_TRUE(found);
  EXPECT_EQ(kind, krlayer::kRegBinary);
  EXPECT_EQ(user, (std::vector<unsigned char>{1, 0, 0, 0}));
}

// A missing value returns 0 and leaves the buffer alone, and so does a value larger than the
// buffer: 8 bytes do not go into an int, and nothing is copied in part.
TEST_P(SettingsTest, MissingAndOversizedValuesLeaveTheBuffer) {
  const std::string key = UseKeyword() + "\\SELSET";
  PutBinary(kRootCurrentUser, key, "Big", std::vector<unsigned char>(8, 7));
  PutString(kRootCurrentUser, key, "Text", "abcdef");
  int value = 42;
  EXPECT_EQ(bxrReadSettingofBinary("SELSET", "DRAWVIEW", &value, sizeof value), 0);
  EXPECT_EQ(value, 42);
  EXPECT_EQ(bxrReadSettingofBinary("SELSET", "Big", &value, sizeof value), 0);
  EXPECT_EQ(value, 42);
  char small[6] = "xxxxx";  // "abcdef" and its terminator need 7 bytes
  // A string read needs room for the terminator as well. Seven bytes are accepted and return the
  // length 6; six bytes are refused.
  EXPECT_EQ(bxrReadSettingofStr("SELSET", "Text", small, sizeof small), 0);
  EXPECT_STREQ(small, "xxxxx");
  char buf[7];
  EXPECT_EQ(bxrReadSettingofStr("SELSET", "Text", buf, sizeof buf), 6);
  // A null value name or a null buffer is refused with 0.
  EXPECT_EQ(bxrReadSettingofStr("SELSET", nullptr, buf, sizeof buf), 0);
  EXPECT_EQ(bxrReadSettingofStr("SELSET", "Text", nullptr, 7), 0);
}

// bxrReadSetting falls back to the machine root like the other readers, but it writes no copy to
// the user root.
TEST_P(SettingsTest, ReadWithoutCopyUpAndFromOneRoot) {
  const std::string key = UseKeyword() + "\\FILE";
  PutBinary(kRootLocalMachine, key, "DBSTATUS", {2, 0, 0, 0});
  int value = 0;
  EXPECT_EQ(bxrReadSetting("FILE", "DBSTATUS", &value, sizeof value), 4);
  EXPECT_EQ(value, 2);
  bool found = true;
  Raw(kRootCurrentUser, key, "DBSTATUS", &found);
  EXPECT_FALSE(found);
  value = 0;
  // bxrReadSettingEx takes the root as a handle and reads only that root. The value exists only
  // under the machine root, so the user-root read gives 0.
  EXPECT_EQ(bxrReadSettingEx(reinterpret_cast<void*>(kRootCurrentUser), "FILE", "DBSTATUS", &value,
                             sizeof value),
            0);
  EXPECT_EQ(bxrReadSettingEx(reinterpret_cast<void*>(kRootLocalMachine), "FILE", "DBSTATUS", &value,
                             sizeof value),
            4);
  EXPECT_EQ(bxrReadSettingEx(reinterpret_cast<void*>(kRootLocalMachine), "FILE", nullptr, &value,
                             sizeof value),
            0);
}

// A binary write stores all 16 bytes of the rectangle under both roots.
TEST_P(SettingsTest, WritesGoToBothRoots) {
  const std::string key = UseKeyword() + "\\WINPOS";
  const int rect[4] = {10, 20, 300, 400};
  ASSERT_EQ(bxrWriteSettingofBinary("WINPOS", "Main", rect, sizeof rect), 1);
  bool found = false;
  EXPECT_EQ(Raw(kRootLocalMachine, key, "Main", &found).size(), 16u);
  EXPECT_EQ(Raw(kRootCurrentUser, key, "Main", &found).size(), 16u);
  // A null text is refused with 0.
  EXPECT_EQ(bxrWriteSettingofStr("WINPOS", "Name", nullptr), 0);
  // With these arguments the call stores "text" under the user root as a string-kind value of 5
  // bytes, the text and its terminator.
  EXPECT_EQ(bxrWriteSettingEx(reinterpret_cast<void*>(kRootCurrentUser), "WINPOS", "Kind", "text",
                              0, 1),
            1);
  uint32_t kind = 0;
  auto v = Raw(kRootCurrentUser, key, "Kind", &found, &kind);
  EXPECT_EQ(kind, krlayer::kRegString);
  EXPECT_EQ(v.size(), 5u);
  // A null section is refused with 0.
  EXPECT_EQ(bxrWriteSettingEx(reinterpret_cast<void*>(kRootCurrentUser), nullptr, "Kind", "x", 1, 3),
            0);
  // bxrCanWriteMachineSetting gives 1 while the machine root takes writes and 0 for a null
  // section.
  EXPECT_EQ(bxrCanWriteMachineSetting("WINPOS"), 1);
  EXPECT_EQ(bxrCanWriteMachineSetting(nullptr), 0);
}

// The test runs only in memory, because only the in-memory registry can be made to refuse writes.
// The write result follows the user root: a refusing machine root still gives 1, and a refusing
// user root gives 0.
TEST_P(SettingsTest, WriteResultIsTheUsersEvenWhenTheMachineRefuses) {
  if (!memory()) GTEST_SKIP() << "needs a machine root that refuses writes";
  UseKeyword();
  reg_.SetReadOnly(kRootLocalMachine);
  EXPECT_EQ(bxrWriteSettingofStr("SET", "Name", "v"), 1);
  EXPECT_EQ(bxrCanWriteMachineSetting("SET"), 0);
  reg_.SetReadOnly(kRootCurrentUser);
  EXPECT_EQ(bxrWriteSettingofStr("SET", "Name", "v"), 0);
}

// In this table, codes 0x1000 and 0x11000 choose binfo3d.ini, while 0 and 0x3000 choose
// bxrinfo.ini. A blank override name is ignored, and any other override name wins.
TEST_P(SettingsTest, MainIniNameByApplicationCode) {
  struct Case {
    int code;
    const char* override_name;
    const char* name;
  } cases[] = {
      {0, "", "bxrinfo.ini"},      {0x1000, "", "binfo3d.ini"},
      {0x3000, "", "bxrinfo.ini"}, {0x11000, "", "binfo3d.ini"},
      {0x1000, "   ", "binfo3d.ini"}, {0x1000, "own.ini", "own.ini"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(krlayer::MainIniName(c.code, c.override_name), c.name) << c.code;

  // Through the exports and the process-wide settings.
  char buf[64];
  int code = 0x1000;
  // The value BxrgAppCode returns is passed back at the end, so the process-wide code is restored
  // for later tests.
  const int old = BxrgAppCode(&code);
  EXPECT_EQ(bxrGetMainIniFileName(buf, sizeof buf), 11);
  EXPECT_STREQ(buf, "binfo3d.ini");
  // Setting a name returns its length, 8 for "mine.ini", and later reads of the main name return
  // it.
  EXPECT_EQ(KRSetMainIniFileName("mine.ini"), 8);
  EXPECT_EQ(bxrGetMainIniFileName(buf, sizeof buf), 8);
  EXPECT_STREQ(buf, "mine.ini");
  // An empty or null name is refused with 0.
  EXPECT_EQ(KRSetMainIniFileName(""), 0);
  EXPECT_EQ(KRSetMainIniFileName(nullptr), 0);
  // A 4-byte buffer holds three characters and the terminator, so 3 is returned.
  EXPECT_EQ(bxrGetMainIniFileName(buf, 4), 3);  // bounded by the buffer
  EXPECT_EQ(bxrGetMainIniFileName(nullptr, 4), 0);
  BxrgAppCode(const_cast<int*>(&old));

  // A 3D edition's readers consult its own file.
  Ini("binfo3d.ini", "SET", "TITLE", "3D");
  Ini("bxrinfo.ini", "SET", "TITLE", "2D");
  code = 0x1000;
  BxrgAppCode(&code);
  EXPECT_EQ(bxrGetPrivateInifileString("SET", "TITLE", buf, sizeof buf), 2);
  EXPECT_STREQ(buf, "3D");
  BxrgAppCode(const_cast<int*>(&old));
  EXPECT_EQ(bxrGetPrivateInifileString("SET", "TITLE", buf, sizeof buf), 2);
  EXPECT_STREQ(buf, "2D");
}

// The LangInfo section of bxrinfo.ini maps a language tag to another file. With the setup's
// default language 1041, the "jp" entry is chosen, and both reads and writes go to bxrinfo_jp.ini;
// the main file stays untouched.
TEST_P(SettingsTest, LanguageRedirectOfTheMainIniFile) {
  Ini("bxrinfo.ini", "LangInfo", "jp", "bxrinfo_jp.ini");
  Ini("bxrinfo.ini", "LangInfo", "cn", "bxrinfo_cn.ini");
  Ini("bxrinfo.ini", "SET", "TITLE", "main");
  Ini("bxrinfo_jp.ini", "SET", "TITLE", "japanese");
  Ini("bxrinfo_cn.ini", "SET", "TITLE", "chinese");
  char buf[64];
  EXPECT_EQ(bxrGetPrivateInifileString("SET", "TITLE", buf, sizeof buf), 8);
  EXPECT_STREQ(buf, "japanese");
  EXPECT_EQ(bxrWritePrivateInifileString("SET", "NEW", "1"), 1);
  EXPECT_EQ(IniValue("bxrinfo_jp.ini", "SET", "NEW"), "1");
  EXPECT_EQ(IniValue("bxrinfo.ini", "SET", "NEW"), "");
  EXPECT_EQ(bxrGetLangIniFileName(buf, sizeof buf, "bxrinfo.ini"), 14);
  EXPECT_STREQ(buf, "bxrinfo_jp.ini");

  // Install replaces the backends with another system language, which selects the "cn" entry.
  Install(2052);
  EXPECT_EQ(bxrGetPrivateInifileString("SET", "TITLE", buf, sizeof buf), 7);
  EXPECT_STREQ(buf, "chinese");

  // A blank redirect keeps the main file; a decimal key is printed "%d".
  Ini("bxrinfo.ini", "LangInfo", "cn", " ");
  Ini("bxrinfo.ini", "USERMENU", "-3", "neg");
  // The key -3 is looked up as the text "-3". Since the cn redirect is now blank, it is found in
  // bxrinfo.ini.
  EXPECT_EQ(bxrGetPrivateInifileStringByIntKey("USERMENU", -3, buf, sizeof buf), 3);
  EXPECT_EQ(bxrWritePrivateInifileStringByIntKey("USERMENU", 7, "seven"), 1);
  EXPECT_EQ(IniValue("bxrinfo.ini", "USERMENU", "7"), "seven");
}

// Here the ini file is named, not chosen. An empty or null section means "default", a missing or
// blank key returns 0 and clears the buffer, and a null value is refused.
TEST_P(SettingsTest, IniFilesOfTheApplicationFolder) {
  char buf[64] = "junk";
  EXPECT_EQ(bxrWritePrivateInifileStringByFileName("", "key", "in default", "other.ini"), 1);
  EXPECT_EQ(IniValue("other.ini", "default", "key"), "in default");
  EXPECT_EQ(bxrGetPrivateInifileStringByFileName(nullptr, "key", buf, sizeof buf, "other.ini"), 10);
  EXPECT_EQ(bxrGetPrivateInifileStringByFileName("S", "missing", buf, sizeof buf, "other.ini"), 0);
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(bxrGetPrivateInifileStringByFileName("S", " ", buf, sizeof buf, "other.ini"), 0);
  EXPECT_EQ(bxrWritePrivateInifileStringByFileName("S", "k", nullptr, "other.ini"), 0);
  EXPECT_EQ(bxrWritePrivateInifileStringByIntKeyByFileName("S", 12, "twelve", "other.ini"), 1);
  EXPECT_EQ(bxrGetPrivateInifileStringByIntKeyByFileName("S", 12, buf, sizeof buf, "other.ini"), 6);
  const std::string full = app_ + "full.ini";
  // A full file name is used as given, without the application folder in front.
  EXPECT_EQ(bxrWritePrivateInifileStringByFullFileName("S", "k", "v", full.c_str()), 1);
  EXPECT_EQ(bxrGetPrivateInifileStringByFullFileName("S", "k", buf, sizeof buf, full.c_str()), 1);
  // A null buffer or a zero size is refused with 0.
  EXPECT_EQ(bxrGetPrivateInifileStringByFullFileName("S", "k", nullptr, 4, full.c_str()), 0);
  EXPECT_EQ(bxrGetPrivateInifileStringByFullFileName("S", "k", buf, 0, full.c_str()), 0);

  char path[32];
  // The result is the application folder plus "x". The 32-byte buffer limits it to 31 characters,
  // which a longer temporary folder on the real platform can reach.
  EXPECT_EQ(bxrMakeAppPathFileName(path, sizeof path, "x"), std::min<int>(31, static_cast<int>(app_.size() + 1)));
  // A 2-byte buffer cannot hold the folder. The call returns 0 rather than a cut path.
  EXPECT_EQ(BxrGetCurrentAppPath(path, 2), 0);  // a cut folder is no folder
}

TEST_P(SettingsTest, ChecksummedStructs) {
  const unsigned char rec[3] = {0x01, 0x02, 0xFF};
  ASSERT_EQ(bxrWritePrivateInifileStructByFileName("VIEW", "rec", rec, 3, "struct.ini"), 1);
  // A struct is stored as two hex digits per byte followed by a one-byte sum. For this record,
  // 0x01 + 0x02 + 0xFF = 0x102, which keeps 02.
  EXPECT_EQ(IniValue("struct.ini", "VIEW", "rec"), "0102FF02");
  unsigned char back[3] = {};
  EXPECT_EQ(bxrGetPrivateInifileStructByFileName("VIEW", "rec", back, 3, "struct.ini"), 1);
  EXPECT_EQ(std::memcmp(back, rec, 3), 0);

  struct Case {
    const char* text;
    int size;
  } bad[] = {
      {"0102FF03", 3},    // wrong sum
      {"0102FF02", 2},    // wrong length for the record
      {"0102FF0", 3},     // short
      {"0102FG02", 3},    // not a digit
      {"", 3},
  };
  // Each bad text must return 0 and leave the record untouched. The cases cover a wrong sum, a
  // length that does not fit the record size, an odd digit count, a non-hex digit and an empty
  // value.
  for (const Case& c : bad) {
    Ini("struct.ini", "VIEW", "bad", c.text);
    unsigned char data[4] = {9, 9, 9, 9};
    EXPECT_EQ(bxrGetPrivateInifileStructByFileName("VIEW", "bad", data, c.size, "struct.ini"), 0)
        << c.text;
    EXPECT_EQ(data[0], 9) << c.text;
  }
  EXPECT_EQ(bxrWritePrivateInifileStructByIntKeyByFileName("VIEW", 5, rec, 3, "struct.ini"), 1);
  EXPECT_EQ(bxrGetPrivateInifileStructByIntKeyByFileName("VIEW", 5, back, 3, "struct.ini"), 1);
  // An empty key, a null record and a zero size are refused.
  EXPECT_EQ(bxrWritePrivateInifileStructByFileName("VIEW", "", rec, 3, "struct.ini"), 0);
  EXPECT_EQ(bxrWritePrivateInifileStructByFileName("VIEW", "k", nullptr, 3, "struct.ini"), 0);
  EXPECT_EQ(bxrGetPrivateInifileStructByFileName("VIEW", "k", back, 0, "struct.ini"), 0);
}

// The SET/userinfo value picks the user data folder. An empty value means app + "userinfo\", a
// relative name is placed under the application folder, and drive or UNC paths are kept. Each
// result ends in a backslash, and the folder is created.
TEST_P(SettingsTest, UserDataFolder) {
  struct Case {
    const char* value;
    std::string expected;
  } cases[] = {
      {"", app_ + "userinfo\\"},
      {"mydata", app_ + "mydata\\"},
      {"D:\\data", "D:\\data\\"},
      {"\\\\server\\share", "\\\\server\\share\\"},
      {"..\\shared", ""},  // resolved against the application folder below
  };
  // The skip comes after the table because the table's entries are built from app_.
  if (!memory()) GTEST_SKIP() << "absolute folders of this table are not created on the machine";
  for (const Case& c : cases) {
    Ini("bxrinfo.ini", "SET", "userinfo", c.value);
    char buf[512];
    const int n = KRGetUserDataPathName(buf, sizeof buf);
    std::string expected = c.expected;
    // In memory, app_ is "C:\kestrel\app\", so "..\shared" resolves one level up.
    if (expected.empty()) expected = "C:\\kestrel\\shared\\";
    EXPECT_EQ(std::string(buf), expected) << c.value;
    EXPECT_EQ(n, static_cast<int>(expected.size()));
    EXPECT_TRUE(files_.FolderExists(expected));
    // The sysinfo folder is the user data folder plus "sysinfo\", which is eight characters more.
    EXPECT_EQ(KRGetSysInfoPathName(buf, sizeof buf), static_cast<int>(expected.size() + 8));
    EXPECT_EQ(std::string(buf), expected + "sysinfo\\");
  }
}

// Common files live outside the application folder, in a folder whose path contains "\kestrel\".
// The file name is unique to the test, so the existence check starts at 0.
TEST_P(SettingsTest, CommonFiles) {
  const std::string file = Unique("common") + ".ini";
  char buf[64];
  EXPECT_EQ(KRCommDataIsExist(nullptr, "LINKS", file.c_str()), 0);
  EXPECT_EQ(bxrWriteStringFromCommonFile(nullptr, "LINKS", "1", "first", file.c_str()), 1);
  EXPECT_EQ(bxrGetStringFromCommonFile(nullptr, "LINKS", "1", buf, sizeof buf, file.c_str()), 5);
  EXPECT_STREQ(buf, "first");
  EXPECT_GT(KRCommDataIsExist(nullptr, "LINKS", file.c_str()), 0);
  char path[300];
  EXPECT_GT(bxrMakeCommonFileName(path, sizeof path, file.c_str()), 0);
  const std::string p = path;
  EXPECT_NE(p.find("\\kestrel\\" + file), std::string::npos);
  // A 10-byte buffer cannot hold the path, and 0 is returned.
  EXPECT_EQ(bxrMakeCommonFileName(path, 10, file.c_str()), 0);
  // On the real platform the file is removed by hand, because only registry keys are tracked for
  // cleanup.
  if (!memory()) std::remove(p.c_str());
}

// While no registry value exists, the ini value 5 is returned. Once the user root holds the same
// value 5 as binary, the result is 0, and a null section gives 0 as well.
TEST_P(SettingsTest, ChangedIniIntSetting) {
  const std::string key = UseKeyword() + "\\DXFSET";
  Ini("bxrinfo.ini", "DXFSET", "COLOR", "5");
  EXPECT_EQ(bxrGetChangedIniIntSetting("DXFSET", "COLOR"), 5);
  PutBinary(kRootCurrentUser, key, "COLOR", {5, 0, 0, 0});
  EXPECT_EQ(bxrGetChangedIniIntSetting("DXFSET", "COLOR"), 0);
  EXPECT_EQ(bxrGetChangedIniIntSetting(nullptr, "COLOR"), 0);
}

// The name generator uses the parameter string, so each test runs as "memory" and, on Windows, as
// "platform".
INSTANTIATE_TEST_SUITE_P(Backends, SettingsTest, LAYER_SETTINGS_BACKENDS,
                         [](const auto& info) { return std::string(info.param); });

// The profile reader that keeps its answers while a file keeps its stamp.
namespace {

// 10,000,000 units of 100 ns make one second.
constexpr uint64_t kStampSecond = 10000000;  // in the stamps' 100 ns units
constexpr char kCachedIni[] = "C:\\app\\bxrinfo.ini";

// The stamps the cache sees, set by each test; a file not listed cannot be
// stamped.
std::map<std::string, krlayer::FileStamp>& cache_stamps() {
  // The function-local static exists before first use and is shared by every test. SetUp clears
  // it.
  static std::map<std::string, krlayer::FileStamp> table;
  return table;
}

// A false return tells the cache that the file cannot be stamped.
bool cache_test_stamp(const std::string& file, krlayer::FileStamp* stamp) {
  auto it = cache_stamps().find(file);
  if (it == cache_stamps().end()) return false;
  *stamp = it->second;
  return true;
}

// The platform's reader, counting the reads that reach it.
class CountingCacheProfile : public layertest::MemoryProfile {
 public:
  int GetString(const char* section, const char* key, char* buf, int size,
                const std::string& file) override {
    // Every read that reaches the platform is counted, whether it is served from memory or not.
    ++reads;
    return MemoryProfile::GetString(section, key, buf, size, file);
  }
  int GetSection(const char* section, char* buf, int size, const std::string& file) override {
    ++reads;
    return MemoryProfile::GetSection(section, buf, size, file);
  }
  int reads = 0;
};

class ProfileCache : public ::testing::Test {
 protected:
  // The stamp table is static and outlives each test, so it is emptied before the file's entry is
  // set again.
  void SetUp() override {
    cache_stamps().clear();
    inner_.Set(kCachedIni, "SET", "KEYNAME", "KestrelRun");
    // Written an hour before the stamp is taken.
    Stamp(kCachedIni, 100, 3600 * kStampSecond);
  }
  // The stamp is taken at a fixed "now" of 1,000,000 s, and the file's write time is now minus
  // age.
  void Stamp(const std::string& file, uint64_t size, uint64_t age, bool exists = true) {
    const uint64_t now = 1000000 * kStampSecond;
    cache_stamps()[file] = krlayer::FileStamp{exists, size, now - age, now};
  }
  std::string Read(const char* section, const char* key, int size = 256,
                   int* result = nullptr) {
    // The '#' fill makes unwritten bytes visible. The returned string stops at the first zero.
    std::string buf(static_cast<size_t>(size), '#');
    const int n = cache_.GetString(section, key, buf.data(), size, kCachedIni);
    if (result) *result = n;
    return buf.c_str();
  }

  CountingCacheProfile inner_;
  // inner_ is declared first, so it is constructed before the cache that keeps its address.
  krlayer::CachedProfile cache_{&inner_, cache_test_stamp};
};

// Answers are kept per section, key and buffer size, so the three distinct requests here cause
// exactly three platform reads. The returned count is the text length, 10 for "KestrelRun".
TEST_F(ProfileCache, SettledFileIsReadOncePerSectionKeyAndSize) {
  int n = 0;
  EXPECT_EQ(Read("SET", "KEYNAME", 256, &n), "KestrelRun");
  EXPECT_EQ(n, 10);
  EXPECT_EQ(Read("SET", "KEYNAME", 256, &n), "KestrelRun");
  EXPECT_EQ(n, 10);
  EXPECT_EQ(inner_.reads, 1);
  // A smaller buffer gets the platform's cut text and count, read once.
  EXPECT_EQ(Read("SET", "KEYNAME", 4, &n), "Kes");
  EXPECT_EQ(n, 3);
  EXPECT_EQ(Read("SET", "KEYNAME", 4, &n), "Kes");
  EXPECT_EQ(n, 3);
  // A missing key is an answer too.
  EXPECT_EQ(Read("SET", "TITLE"), "");
  EXPECT_EQ(Read("SET", "TITLE"), "");
  EXPECT_EQ(inner_.reads, 3);
}

// Each case changes the stamp by write time, size or existence. Each one causes exactly one new
// read, and the repeated read is then kept, even for a file that has gone away.
TEST_F(ProfileCache, ChangedStampIsReadAgain) {
  EXPECT_EQ(Read("SET", "KEYNAME"), "KestrelRun");
  struct Case {
    const char* what;
    uint64_t size, age;
    bool exists;
    const char* value;
  } cases[] = {
      {"another program wrote the same size later", 100, 3500 * kStampSecond, true, "KestrelRu2"},
      {"another size at the same time", 101, 3500 * kStampSecond, true, "KestrelRun3"},
      {"the file went away", 0, 0, false, ""},
      {"the file came back", 101, 3400 * kStampSecond, true, "Back"},
  };
  int reads = inner_.reads;
  for (const Case& c : cases) {
    if (c.exists)
      inner_.Set(kCachedIni, "SET", "KEYNAME", c.value);
    else
      inner_.Set(kCachedIni, "SET", "KEYNAME", "");
    Stamp(kCachedIni, c.size, c.age, c.exists);
    EXPECT_EQ(Read("SET", "KEYNAME"), c.value) << c.what;
    EXPECT_EQ(inner_.reads, ++reads) << c.what;
    EXPECT_EQ(Read("SET", "KEYNAME"), c.value) << c.what;
    EXPECT_EQ(inner_.reads, reads) << c.what << ": kept";
  }
}

// A write time less than 3 s before the stamp, a write time after it, or a missing stamp means
// every call is read from the platform. A write exactly 3 s old is kept.
TEST_F(ProfileCache, RecentlyWrittenOrUnstampedFileIsAlwaysRead) {
  struct Case {
    const char* what;
    uint64_t age;
    bool stamped;
    bool kept;
  } cases[] = {
      {"written just now", 0, true, false},
      {"written 2.9 s ago, within the time resolution", 29 * kStampSecond / 10, true, false},
      {"written 3 s ago", 3 * kStampSecond, true, true},
      {"a write time after the stamp", static_cast<uint64_t>(-kStampSecond), true, false},
      {"no stamp", 3600 * kStampSecond, false, false},
  };
  for (const Case& c : cases) {
    // Both the kept answers and the stamps are reset, so each case starts with an empty cache.
    cache_.Clear();
    cache_stamps().clear();
    // For the "after" case the unsigned negation wraps, so now minus age comes out one second
    // after now.
    if (c.stamped) Stamp(kCachedIni, 100, c.age);
    const int before = inner_.reads;
    Read("SET", "KEYNAME");
    Read("SET", "KEYNAME");
    EXPECT_EQ(inner_.reads - before, c.kept ? 1 : 2) << c.what;
  }
}

// The stamp is left unchanged, yet writes made through the cache are returned by the next read at
// once.
TEST_F(ProfileCache, WritesThroughTheCacheAreSeenAtOnce) {
  EXPECT_EQ(Read("SET", "KEYNAME"), "KestrelRun");
  // The stamp stays as it was: a write within the time resolution.
  ASSERT_TRUE(cache_.WriteString("SET", "KEYNAME", "Other", kCachedIni));
  EXPECT_EQ(Read("SET", "KEYNAME"), "Other");
  // The literal's own terminator adds the second zero that ends the section list.
  ASSERT_TRUE(cache_.WriteSection("SET", "KEYNAME=Third\0", kCachedIni));
  EXPECT_EQ(Read("SET", "KEYNAME"), "Third");
}

// The bytes of the files the cache reads whole, and how often it read them.
std::map<std::string, std::string>& cache_texts() {
  static std::map<std::string, std::string> texts;
  return texts;
}
int g_cache_text_reads = 0;

// Every call is counted, including those for files that are not in the table.
bool cache_test_read(const std::string& file, std::string* bytes) {
  ++g_cache_text_reads;
  auto it = cache_texts().find(file);
  if (it == cache_texts().end()) return false;
  *bytes = it->second;
  return true;
}

// Given a reader, the cache parses the whole text itself. Sections and keys match in any case,
// spaces around a value are trimmed, and both \r\n and \n end a line. A missing key or section is
// answered without the platform.
TEST_F(ProfileCache, PlainFileIsReadOnceForAllItsKeys) {
  krlayer::CachedProfile whole{&inner_, cache_test_stamp, cache_test_read};
  g_cache_text_reads = 0;
  cache_texts()[kCachedIni] = "[SET]\r\nKEYNAME=KestrelRun\r\nTITLE = Parts \r\n[FUNC]\nbare\n";
  auto read = [&](const char* section, const char* key) {
    char buf[64];
    std::memset(buf, '#', sizeof buf);
    const int n = whole.GetString(section, key, buf, sizeof buf, kCachedIni);
    // Whether an answer comes from the parsed text or from the platform, the count must equal the
    // text length.
    EXPECT_EQ(n, static_cast<int>(std::strlen(buf))) << section << " " << key;
    return std::string(buf);
  };
  EXPECT_EQ(read("SET", "KEYNAME"), "KestrelRun");
  EXPECT_EQ(read("set", "title"), "Parts");
  EXPECT_EQ(read("SET", "NONE"), "");
  EXPECT_EQ(read("OTHER", "KEYNAME"), "");
  EXPECT_EQ(g_cache_text_reads, 1);
  EXPECT_EQ(inner_.reads, 0);
  // A key without '=' is the platform's to answer.
  read("FUNC", "bare");
  EXPECT_EQ(inner_.reads, 1);
  // Another stamp reads the file again.
  cache_texts()[kCachedIni] = "[SET]\r\nKEYNAME=Second\r\n";
  Stamp(kCachedIni, 24, 3500 * kStampSecond);
  EXPECT_EQ(read("SET", "KEYNAME"), "Second");
  EXPECT_EQ(g_cache_text_reads, 2);
  // So does a write of this process, though the stamp stays.
  ASSERT_TRUE(whole.WriteString("SET", "KEYNAME", "Third", kCachedIni));
  // The fake reader does not see the inner profile's writes, so the test sets the new text itself.
  cache_texts()[kCachedIni] = "[SET]\r\nKEYNAME=Third\r\n";
  EXPECT_EQ(read("SET", "KEYNAME"), "Third");
  EXPECT_EQ(g_cache_text_reads, 3);
  // A file that cannot be read leaves every key to the platform.
  cache_texts().clear();
  Stamp(kCachedIni, 25, 3400 * kStampSecond);
  // Now the platform answers every key. It returns "Third" because the earlier write went through
  // to the inner profile.
  EXPECT_EQ(read("SET", "KEYNAME"), "Third");
  EXPECT_EQ(g_cache_text_reads, 4);
  EXPECT_EQ(inner_.reads, 2);
}

// A section list is a run of "key=value" strings, each ending in a zero, with one more zero after
// the last. The returned count, 16, leaves out that final zero.
TEST_F(ProfileCache, SectionListsKeepTheirZeros) {
  inner_.Set(kCachedIni, "FUNC", "EDIT", "1");
  inner_.Set(kCachedIni, "FUNC", "ONLINE", "0");
  for (int i = 0; i < 2; ++i) {
    char buf[64];
    std::memset(buf, '#', sizeof buf);
    const int n = cache_.GetSection("FUNC", buf, sizeof buf, kCachedIni);
    ASSERT_EQ(n, 16);  // without the zero that ends the list
    EXPECT_EQ(std::string(buf, 17), std::string("EDIT=1\0ONLINE=0\0\0", 17));
    // The kept answer writes the list and nothing past it.
    if (i == 1) {
      // The second pass comes from the kept answer, which writes the 17 bytes of the list and
      // leaves byte 17 as filled.
      EXPECT_EQ(buf[17], '#');
    }
  }
  EXPECT_EQ(inner_.reads, 1);
}

}  // namespace
