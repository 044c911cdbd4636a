// The portable texts of the tool: line ends, SQL literals, error-list files,
// the clipboard text and the labels of dialog 116, program-line codes and
// the maker code list.
#include <gtest/gtest.h>

#include "check_lists.h"
#include "kr_port.h"
#include "maker_codes.h"
#include "parts_info_text.h"
#include "tool_fixture.h"
#include "tool_text.h"

namespace tooltest {
namespace {

TEST(ToolText, LineEndsAreCrLfOnceWhateverTheFormatGives) {
  EXPECT_EQ("a\r\nb\r\n\r\n", krtool::ToCrLf("a\nb\r\n\n"));
  krtest::TempDir dir;
  krtool::TextFile f;
  ASSERT_TRUE(f.Create(dir.file("t.txt")));
  f.Printf("CATCOUNT=%d\nPARTSCOUNT=%d\r\n", 3, 4);
  ASSERT_TRUE(f.Close());
  EXPECT_EQ("CATCOUNT=3\r\nPARTSCOUNT=4\r\n", ReadText(dir.file("t.txt")));
  krtool::TextFile raw;
  ASSERT_TRUE(raw.Create(dir.file("s.txt"), false));
  raw.Write("BEGIN;\n");
  ASSERT_TRUE(raw.Close());
  EXPECT_EQ("BEGIN;\n", ReadText(dir.file("s.txt")));
}

TEST(ToolText, SqlLiteralNeverEndsInsideAQuotePairOrACharacter) {
  kr_set_mbcp(932);
  struct Case {
    std::string in;
    size_t max;
    std::string out;
  } cases[] = {
      {"it's", 599, "it''s"},
      {"abc'", 4, "abc"},            // the doubled quote does not fit whole
      {"ab\x83~", 3, "ab"},          // nor does the double-byte character
      {"ab\x83~", 4, "ab\x83~"},
      {"'\x83\x27", 599, "''\x83\x27"},  // a quote byte inside a character stays single
  };
  for (const Case& c : cases) EXPECT_EQ(c.out, krtool::SqlQuote(c.in, c.max)) << c.in;
  const std::string long_title(400, '\'');
  const std::string quoted = krtool::SqlQuote(long_title);
  EXPECT_EQ(598u, quoted.size());
  EXPECT_EQ(std::string(598, '\''), quoted);
}

TEST(ToolText, ErrorListSplitsAtADotBeforeTheFirstEquals) {
  krtest::TempDir dir;
  const std::vector<std::string> entries = {"12=Bolt,err=x", "34.5=Deep", "56=a.b", "IsExistChild 7=F"};
  for (int mode : {0, 1}) {
    ASSERT_TRUE(krtool::WriteErrorListFiles(dir.path() + "/", entries, mode));
    EXPECT_EQ("1:12=Bolt,err=x\r\n2:56=a.b\r\n3:IsExistChild 7=F\r\nerr_sum=3\r\nsum=4\r\n",
              ReadText(dir.file("errlist.txt")));
  }
  EXPECT_EQ("1:34.5=Deep\r\nnotexist_sum=1\r\nsum=4\r\n", ReadText(dir.file("than4list.txt")));
}

TEST(ToolText, ClipboardTextLeavesOutEmptyValues) {
  krtool::PartsInfo info;
  info.parts = "Bolt";
  info.model = "M3x10";
  // 部品名：Bolt / 型番：M3x10
  EXPECT_EQ("\x95\x94\x95i\x96\xbc\x81" "FBolt\r\n\x8c^\x94\xd4\x81" "FM3x10\r\n",
            krtool::PartsInfoText(info));
  info.maker = "Acme";
  info.parts_id = "DBS=0\tCATID=4";
  info.view = "V_HEXBOLT_0";
  // メーカ名：Acme / 部品名：Bolt / 部品ID：... / 型番：M3x10 / 部品図(ビュー)ID：V_HEXBOLT_0
  EXPECT_EQ("\x83\x81\x81[\x83J\x96\xbc\x81" "FAcme\r\n"
            "\x95\x94\x95i\x96\xbc\x81" "FBolt\r\n"
            "\x95\x94\x95iID\x81" "FDBS=0\tCATID=4\r\n"
            "\x8c^\x94\xd4\x81" "FM3x10\r\n"
            "\x95\x94\x95i\x90}(\x83r\x83\x85\x81[)ID\x81" "FV_HEXBOLT_0\r\n",
            krtool::PartsInfoText(info));
  EXPECT_EQ("", krtool::PartsInfoText(krtool::PartsInfo()));
  // A format character in a value is text, and the whole stays in the buffer.
  info = krtool::PartsInfo();
  info.parts = std::string(20000, '%');
  EXPECT_EQ("", krtool::PartsInfoText(info));
  info.maker = "%s%n";
  EXPECT_EQ("\x83\x81\x81[\x83J\x96\xbc\x81" "F%s%n\r\n", krtool::PartsInfoText(info));
}

TEST(ToolText, RegistrationLabelsShowNameAndEightDigitID) {
  EXPECT_EQ("   (00000000)", krtool::NameWithID("", 0));
  EXPECT_EQ("Acme   (00000120)", krtool::NameWithID("Acme", 120));
}

TEST(ToolText, ProgramLineCodes) {
  struct Case {
    const char* line;
    int code;
  } cases[] = {
      {"1,1,7,3,,0,0,0,1,1", 2},    // line type outside 0..6
      {"1,1,0,20,,0,0,0,1,1", 4},   // colour outside 0..16
      {"1,1,7,20,,0,0,0,1,1", 6},
      {"1,3,0,7,,0,NULL,,", 1},     // "null" in any case, whatever the type
      {"1,8,9,99,,0,0,0", 0},       // not a drawing command
      {"1,12,-1,16", 2},
      {"1,1", 0},                   // missing fields count 0
      {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.code, krtool::ProgramLineCode(c.line)) << c.line;
}

TEST(ToolText, MakerCodeListTokens) {
  const auto codes = krtool::ParseMakerCodeList("Acme,120\r\n\r\nBig Co\t7\nSolo\n  ,\t\nX 1 2");
  ASSERT_EQ(4u, codes.size());
  EXPECT_EQ("Acme", codes[0].name);
  EXPECT_EQ(120, codes[0].code);
  EXPECT_EQ("Big", codes[1].name);  // the blank splits the name
  EXPECT_EQ(0, codes[1].code);      // "Co" is no number
  EXPECT_EQ("Solo", codes[2].name);
  EXPECT_EQ(0, codes[2].code);
  EXPECT_EQ(1, codes[3].code);
  // A line longer than the reader's buffer is read in pieces.
  const auto pieces = krtool::ParseMakerCodeList(std::string(1023, 'a') + "b 5\n");
  ASSERT_EQ(2u, pieces.size());
  EXPECT_EQ("b", pieces[1].name);
  EXPECT_EQ(5, pieces[1].code);
}

TEST(ToolText, CsvFieldsQuotedOnlyWhenNeeded) {
  EXPECT_EQ("Acme", krtool::CsvField("Acme"));
  EXPECT_EQ("\"A,B\"", krtool::CsvField("A,B"));
  EXPECT_EQ("\"say \"\"hi\"\"\"", krtool::CsvField("say \"hi\""));
}

}  // namespace
}  // namespace tooltest
