// Edition readers and feature switches of the main ini file.
#include <gtest/gtest.h>

#include <cstring>

#include "core_api.h"
#include "layer_edition.h"
#include "settings_fixture.h"

using layertest::SettingsTest;

namespace {

// Sets the core's edit right for the life of the object: the constructor keeps what BxrgEditRight
// returns for the new value, and the destructor passes that value back.
struct EditRight {
  explicit EditRight(int right) { old = BxrgEditRight(&right); }
  ~EditRight() { BxrgEditRight(&old); }
  int old;
};

}  // namespace

// Cases run in order against one ini file, and a null text writes nothing, so the first ONLINE
// case sees the key missing only because no case before it wrote one. The edit right acts as bits:
// 1 turns EDIT off, 2 turns DXF_EX off, and DXF_IM stays on even with 3. The non-zero texts shown
// ("01", "-1", "2", " 1") read as on, while "abc" reads as off.
TEST_P(SettingsTest, FeatureSwitchesAndEditRights) {
  struct Case {
    const char* key;
    const char* text;  // null: key missing
    int edit_right;
    int (*reader)();
    int expected;
  } cases[] = {
      {"ONLINE", nullptr, 0, bxrIsFuncOnLine, 0},
      {"ONLINE", "abc", 0, bxrIsFuncOnLine, 0},
      {"ONLINE", "01", 0, bxrIsFuncOnLine, 1},
      {"ONLINE", "0", 0, bxrIsFuncOnLine, 0},
      {"ONLINE", "-1", 0, bxrIsFuncOnLine, 1},
      {"EDIT", "1", 0, bxrIsFuncEdit, 1},
      {"EDIT", "1", 1, bxrIsFuncEdit, 0},
      {"EDIT", "1", 2, bxrIsFuncEdit, 1},
      {"DXF_EX", "1", 2, bxrIsFuncDxfEx, 0},
      {"DXF_EX", "1", 1, bxrIsFuncDxfEx, 1},
      {"KESTREL_INFO", "1", 0, bxrIsFuncKestrelInfo, 1},
      {"IGES_EX", "2", 0, bxrIsFuncIgesEx, 1},
      {"STEP_EX", "1", 0, bxrIsFuncStepEx, 1},
      {"DXF_IM", "1", 3, bxrIsFuncDxfIm, 1},
      {"KESTREL_EX", "1", 0, bxrIsFuncKestrelEx, 1},
      {"KESTREL_IM", "1", 0, bxrIsFuncKestrelIm, 1},
      {"CADDATAIN", "1", 0, bxrIsFuncCadDataIn, 1},
      {"PARTSURL", " 1", 0, bxrIsFuncPartsURL, 1},
  };
  for (const Case& c : cases) {
    if (c.text) Ini("bxrinfo.ini", "FUNC", c.key, c.text);
    // Declared inside the loop, so the right is restored at the end of each case before the next
    // case sets its own.
    EditRight right(c.edit_right);
    EXPECT_EQ(c.reader(), c.expected) << c.key << "=" << (c.text ? c.text : "(none)")
                                      << " right " << c.edit_right;
  }
  // These two readers return the number written, not just 0 or 1.
  Ini("bxrinfo.ini", "FUNC", "OLPINFO", "12");
  Ini("bxrinfo.ini", "FUNC", "SPWS", "3");
  EXPECT_EQ(bxrGetFuncOLPInfo(), 12);
  EXPECT_EQ(bxrGetFuncSPWS(), 3);
}

TEST_P(SettingsTest, TitlesNamesAndDefaults) {
  char buf[64] = "junk";
  // Before any SET key is written, the title and keyword readers give 0. The help file name and
  // the unregistered URL fall back to built-in texts and return their lengths, 17 and 11.
  EXPECT_EQ(BxrGetAppTitle(0, buf, sizeof buf), 0);
  EXPECT_EQ(BxrGetAppKeyWord(0, buf, sizeof buf), 0);
  EXPECT_EQ(bxrGetHelpFileName(buf, sizeof buf), 17);
  EXPECT_STREQ(buf, "help\\krmanual.chm");
  EXPECT_EQ(bxrGetUnRegisterURLInfo(buf, sizeof buf), 11);
  EXPECT_STREQ(buf, "about:blank");
  EXPECT_EQ(bxrGetDataBaseSubFolder(buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "");

  Ini("bxrinfo.ini", "SET", "TITLE", "Kestrel Parts");
  Ini("bxrinfo.ini", "SET", "KEYNAME", "Lite");
  Ini("bxrinfo.ini", "SET", "CMDTITLE", "Parts");
  Ini("bxrinfo.ini", "SET", "HELPFN", "doc\\manual.chm");
  Ini("bxrinfo.ini", "SET", "haitiVerNo", "7");
  Ini("bxrinfo.ini", "EXCMD_3D", "0", "ex3d.dll");
  // The title reader returns the length, 13 for "Kestrel Parts". The keyword reader returns 1 for
  // a found value, and 0 when the buffer size is 0.
  EXPECT_EQ(BxrGetAppTitle(0x1, buf, sizeof buf), 13);
  EXPECT_EQ(BxrGetAppKeyWord(0, buf, sizeof buf), 1);
  EXPECT_STREQ(buf, "Lite");
  EXPECT_EQ(BxrGetAppKeyWord(0, buf, 0), 0);
  // Size 3 leaves room for two characters and the terminator, so "Parts" becomes "Pa" and the
  // count is 2.
  EXPECT_EQ(BxrGetCmdTitle(0, buf, 3), 2);  // bounded
  EXPECT_STREQ(buf, "Pa");
  EXPECT_EQ(BxrGetCmdTitle(0, nullptr, 3), 0);
  EXPECT_EQ(bxrGetHelpFileName(buf, sizeof buf), 14);
  EXPECT_EQ(bxrGetHaitiVerNo(buf, sizeof buf), 1);
  // Reads key "0" of EXCMD_3D; 8 is the length of "ex3d.dll".
  EXPECT_EQ(KRGetExCmd3DDllFileName(buf, sizeof buf), 8);
}

TEST_P(SettingsTest, PartsInfoXmlNameFollowsTheCatalogFile) {
  // Sets the database status to 0 and the catalog file name, and clears the name when the scope
  // ends, so the empty-name block and the rest of the test each see only their own name.
  struct DbName {
    explicit DbName(const char* name) {
      bxrSetDataBaseStatus(0);
      bxrSetDataBaseCatfileName(name);
    }
    ~DbName() { bxrSetDataBaseCatfileName(""); }
  };
  char buf[64] = "junk";
  {
    DbName none("");
    EXPECT_EQ(bxrGetPartsInfoXMLFileName(buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "");
  }
  // With "kestrel.tdm", the XML name is the catalog name with its extension changed to .xml. It is
  // placed in the PARTSINFO folder when that key holds more than blanks.
  DbName db("kestrel.tdm");
  struct Case {
    const char* folder;  // null: key missing
    int size;
    const char* want;
  } cases[] = {
      {nullptr, 64, "kestrel.xml"},
      {"   ", 64, "kestrel.xml"},
      {"D:\\info", 64, "D:\\info\\kestrel.xml"},
      {"D:\\info\\", 64, "D:\\info\\kestrel.xml"},  // no second mark
      {"D:\\info", 20, "D:\\info\\kestrel.xml"},      // exactly fits
      {"D:\\info", 19, ""},                            // never cut
  };
  for (const Case& c : cases) {
    if (c.folder) Ini("bxrinfo.ini", "SET", "PARTSINFO", c.folder);
    // Filling with 'x' first makes a stale or unterminated result show up in the string
    // comparison.
    std::memset(buf, 'x', sizeof buf);
    // The result is the length of the whole name. "D:\info\kestrel.xml" is 19 characters, so size
    // 20 holds it with its terminator, while size 19 gives an empty string and 0 rather than a
    // shortened name.
    EXPECT_EQ(bxrGetPartsInfoXMLFileName(buf, c.size), static_cast<int>(std::strlen(c.want)))
        << (c.folder ? c.folder : "(none)") << " size " << c.size;
    EXPECT_STREQ(buf, c.want);
  }
  EXPECT_EQ(bxrGetPartsInfoXMLFileName(nullptr, 10), 0);
  EXPECT_EQ(bxrGetPartsInfoXMLFileName(buf, 0), 0);
}

// KRSetDataVerNo keeps only its second argument; setting 0, 0 at the end lets later tests start
// from 0 again.
TEST(DataVersion, KeepsTheSecondNumber) {
  EXPECT_EQ(KRGetDataVerNo(), 0);
  KRSetDataVerNo(3, 4);
  EXPECT_EQ(KRGetDataVerNo(), 4);
  KRSetDataVerNo(0, 0);
}
