// The standalone program's command line: the forms of the first part, the
// search and the maker list, quotes, decoding, and the shortcut request.
#include <gtest/gtest.h>

#include <string>

#include "command_line.h"

namespace {

TEST(CommandLine, Forms) {
  struct Case {
    const char* line;
    const char* partsid;
    const char* search;
    const char* maker_list;
    bool hand_over;
  } cases[] = {
      {"", "", "", "qv", false},
      {"?CATID=12&DTID=3", "CATID=12\tDTID=3", "", "qv", true},
      {"x?CATID=12&DTID=3&", "CATID=12\tDTID=3\t", "", "qv", true},
      {"q=bolt&mifid=77", "", "bolt", "77", true},
      {"mifid=77&q=hex+nut", "", "hex nut", "77", true},
      // "mifid=" without a value keeps the default.
      {"mifid=&q=washer", "", "washer", "qv", true},
      {"q=&mifid=5", "", "", "5", true},
      {"mifid=9", "mifid=9", "", "9", false},
      // A plain parts ID or catalog number: no hand-over.
      {"CATID=4\tDTID=2\t", "CATID=4\tDTID=2\t", "", "qv", false},
      {"4", "4", "", "qv", false},
      // Decoded before anything else.
      {"%3FCATID%3D9%26DTID%3D1", "CATID=9\tDTID=1", "", "qv", true},
      {"%41BC", "ABC", "", "qv", false},
      {"a+b", "a b", "", "qv", false},
      // A line in quotes keeps the leading one.
      {"\"CATID=4\"", "\"CATID=4", "", "qv", false},
      {"\"?CATID=4&DTID=1\"", "CATID=4\tDTID=1", "", "qv", true},
      {"CATID=4\"", "CATID=4\"", "", "qv", false},
  };
  for (const Case& c : cases) {
    const krmain::StartRequest r = krmain::ParseCommandLine(c.line);
    EXPECT_EQ(r.partsid, c.partsid) << c.line;
    EXPECT_EQ(r.search, c.search) << c.line;
    EXPECT_EQ(r.maker_list, c.maker_list) << c.line;
    EXPECT_EQ(r.hand_over, c.hand_over) << c.line;
    EXPECT_FALSE(r.shortcut) << c.line;
  }
  EXPECT_EQ(krmain::ParseCommandLine(nullptr).partsid, "");
}

TEST(CommandLine, ValuesKeepAtMost1023Bytes) {
  const std::string long_id(3000, '7');
  EXPECT_EQ(krmain::ParseCommandLine(long_id.c_str()).partsid.size(), 1023u);
  EXPECT_EQ(krmain::ParseCommandLine(("?" + long_id).c_str()).partsid.size(), 1023u);
  EXPECT_EQ(krmain::ParseCommandLine(("q=" + long_id).c_str()).search.size(), 1023u);
  EXPECT_EQ(krmain::ParseCommandLine(("mifid=" + long_id).c_str()).maker_list.size(), 1023u);
}

TEST(CommandLine, ShortcutRequests) {
  struct Case {
    const char* line;
    const char* link;  // empty: nothing is written
  } cases[] = {
      {"CREATESHORTCUT=Kestrel.lnk", "Kestrel.lnk"},
      {"CREATESHORTCUT=Kestrel+parts.lnk&x", "Kestrel parts.lnk"},
      {"CREATESHORTCUT%3DParts%2Elnk", "Parts.lnk"},
      {"xCREATESHORTCUT=a.lnk.lnk", "a.lnk"},
      {"CREATESHORTCUT=.lnk", ""},
      {"CREATESHORTCUT=Kestrel", ""},
      {"CREATESHORTCUT", ""},
      {"CREATESHORTCUT Kestrel.lnk", ""},
      // Only a plain file name on the desktop.
      {"CREATESHORTCUT=..\\Kestrel.lnk", ""},
      {"CREATESHORTCUT=C:\\Users\\x\\Kestrel.lnk", ""},
      {"CREATESHORTCUT=sub/Kestrel.lnk", ""},
      {"CREATESHORTCUT=a..b.lnk", ""},
      {"CREATESHORTCUT=%5C%5Cserver%5Cshare%5Cx.lnk", ""},
  };
  for (const Case& c : cases) {
    const krmain::StartRequest r = krmain::ParseCommandLine(c.line);
    EXPECT_TRUE(r.shortcut) << c.line;
    EXPECT_EQ(r.link_name, c.link) << c.line;
    EXPECT_EQ(r.partsid, "") << c.line;
  }
  // The name and ".lnk" fit 1000 bytes with the terminator.
  std::string name;
  EXPECT_TRUE(krmain::ShortcutLinkName("CREATESHORTCUT=" + std::string(995, 'k') + ".lnk", &name));
  EXPECT_EQ(name.size(), 999u);
  EXPECT_FALSE(krmain::ShortcutLinkName("CREATESHORTCUT=" + std::string(996, 'k') + ".lnk", &name));
}

}  // namespace
