// The leader command, the placed-parts list's rows, CSV and hand-over texts,
// and the options dialog's mirror and layer-name rules.
#include <string>
#include <vector>

#include "drawing_records.h"
#include "kr_port.h"
#include "leader_command.h"
#include "place_geometry.h"
#include "placed_parts_list.h"
#include "zw_fixture.h"

namespace {

using zwtest::ZwTest;

// The fake part is a line (0,0)-(10,0) and a circle of radius 2 at (20,0). Grouping is on so that
// placed parts can be found.
class LeaderListTest : public ZwTest {
 protected:
  void SetUp() override {
    ZwTest::SetUp();
    zwtest::Fake().elements = {{1, 1, 0, {0, 0, 10, 0}}, {3, 1, 0, {20, 0, 2}}};
    krzw::PlacementOptions().group = 1;
  }
  // Places a copy of the shared options moved to (x, y), leaving the shared options untouched.
  static void Place(double x, double y) {
    krzw::KRPlacementOptions copy = krzw::PlacementOptions();
    copy.translate.x = x;
    copy.translate.y = y;
    PlacePartGeometry(copy);
  }
  static void Queue(const std::vector<std::string>& lines) {
    for (const std::string& l : lines) zrxhost::QueueInput(l);
  }
  static int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
};

TEST_F(LeaderListTest, TwoAnnotationsFormTwoGroups) {
  Place(0, 0);
  // The line's end point snaps; the second pick lies 1.5 from the line,
  // beyond the snap reach, so the pick point itself anchors.
  Queue({"pick 9.5 0.5", "pick 30 30", "pick 5 1.5", "pick 40 40", "enter"});
  // Enter at the next part prompt ends the command. Each annotation gets its own group,
  // KESTRELACAD_LG and KESTRELACAD_LG1.
  krzw::CmdKRLEADER();
  const std::string dump = zrxhost::DumpDrawing();
  EXPECT_EQ(Count(dump, "TEXT (30,30,0) \"M6x20\" h=2.5"), 1) << dump;
  EXPECT_EQ(Count(dump, "LEADER style=Standard vertices=(10,0,0)-(30,30,0)"), 1) << dump;
  EXPECT_EQ(Count(dump, "LEADER style=Standard vertices=(5,1.5,0)-(40,40,0)"), 1) << dump;
  EXPECT_EQ(Count(dump, "evaluated"), 2);
  EXPECT_NE(dump.find("KESTRELACAD_LG #"), std::string::npos) << dump;
  EXPECT_NE(dump.find("KESTRELACAD_LG1 #"), std::string::npos) << dump;
  EXPECT_EQ(Count(dump, "color=7"), 2);
  EXPECT_EQ(zrxhost::PendingInputs(), 0u);
}

TEST_F(LeaderListTest, EnterAtThePositionGoesBackAndPlainLinesAreAskedAgain) {
  Place(0, 0);
  const double a[3] = {50, 50, 0}, b[3] = {60, 50, 0};
  ZcDbObject* line = zcdbNewLine(a, b);
  AppendEntityToModelSpace(line);
  zcdbClose(line);
  // The pick at (55, 50) hits the plain line, which is no placed part, so the part prompt repeats.
  // (5, 0) hits the placed part. Enter at the position prompt goes back to the part prompt, the
  // miss repeats it again, and Esc ends with no leader drawn. That gives four part prompts and one
  // position prompt.
  Queue({"pick 55 50", "pick 5 0", "enter", "miss", "esc"});
  krzw::CmdKRLEADER();
  const std::string text = zrxhost::ToUtf8(zrxhost::CommandLine());
  EXPECT_EQ(Count(text, "部品を指示:"), 4) << text;
  EXPECT_EQ(Count(text, "注釈位置指示:"), 1) << text;
  EXPECT_EQ(Count(zrxhost::DumpDrawing(), "LEADER"), 0);
}

// Builds the values of one placed part. Only the record, the option text and the parts ID vary;
// the other fields are fixed.
krzw::PlacedPartValues part(ZcDbObjectId record, const std::string& option_data, const std::string& id) {
  krzw::PlacedPartValues p;
  p.record = record;
  p.maker = "ISO";
  p.article = "Bolts";
  p.parts_name = "Hex";
  p.model = "M6x20";
  p.parts_id = id;
  p.option_data = option_data;
  p.link = "http://x";
  return p;
}

TEST_F(LeaderListTest, RowsCountPlacementsPerView) {
  krzw::PartsListModel list;
  // Records 1 to 4 have IDs that differ at most in VIEWID, and they all end up in the first row.
  // Its count cell reads 3, from the records 1, 2 and 4 passed with 0, while record 3 is passed
  // with 1 and only listed. Record 5 has no model and adds no row. Record 6's different CATID
  // makes the second row, numbered 2 with a count of 1.
  list.Count(part(1, "a", "DBS=1\tCATID=5\tDTID=7\tVAR1=6\tVIEWID=0\t"), 0);
  list.Count(part(2, "a", "DBS=1\tCATID=5\tDTID=7\tVAR1=6\tVIEWID=0\t"), 0);
  list.Count(part(3, "a", "DBS=1\tCATID=5\tDTID=7\tVAR1=6\tVIEWID=1\t"), 1);
  list.Count(part(3, "a", "DBS=1\tCATID=5\tDTID=7\tVAR1=6\tVIEWID=1\t"), 1);  // one record counts once
  list.Count(part(4, "other options", "DBS=1\tCATID=5\tDTID=7\tVAR1=6\tVIEWID=0\t"), 0);  // same part by its ID
  krzw::PlacedPartValues no_model = part(5, "a", "DBS=1\tCATID=9\t");
  no_model.model.clear();
  list.Count(no_model, 0);
  list.Count(part(6, "b", "DBS=1\tCATID=6\tDTID=7\tVAR1=6\t"), 0);
  ASSERT_EQ(list.rows().size(), 2u);
  EXPECT_EQ(list.rows()[0].cells[4], "3");
  EXPECT_EQ(list.rows()[0].records.size(), 4u);
  EXPECT_EQ(list.rows()[1].cells[0], "2");
  EXPECT_EQ(list.rows()[1].cells[4], "1");
}

// Two placements whose IDs end in VIEWID=0 and one ending in VIEWID=1 give a single row that lists
// three records and shows a count of 2.
TEST_F(LeaderListTest, ScanOfTheDrawing) {
  zwtest::Fake().parts_id = "DBS=1\tCATID=5\tDTID=7\tVAR1=6\tVIEWID=0\t";
  Place(0, 0);
  Place(50, 0);
  zwtest::Fake().parts_id = "DBS=1\tCATID=5\tDTID=7\tVAR1=6\tVIEWID=1\t";
  Place(100, 0);
  krzw::PartsListModel list;
  list.Scan();
  ASSERT_EQ(list.rows().size(), 1u);
  EXPECT_EQ(list.rows()[0].cells[4], "2");
  EXPECT_EQ(list.rows()[0].cells[3], "M6x20");
  EXPECT_EQ(list.rows()[0].records.size(), 3u);
}

// Data fields are always quoted. Header fields are quoted only when they hold a comma or a quote.
// Inner quotes are doubled, "%" stays literal, and an empty field becomes "".
TEST(PartsListText, CsvFields) {
  struct Case {
    const char* text;
    bool header;
    const char* want;
  } cases[] = {
      {"plain", false, "\"plain\""}, {"plain", true, "plain"},
      {"a,b", true, "\"a,b\""},     {"say \"hi\"", false, "\"say \"\"hi\"\"\""},
      {"q\"", true, "\"q\"\"\""},   {"100%d", false, "\"100%d\""},
      {"", false, "\"\""},
  };
  for (const Case& c : cases) EXPECT_EQ(krzw::CsvField(c.text, c.header), c.want) << c.text;
}

TEST(PartsListText, JoinedPathIsCutOnACharacterBoundary) {
  // Code page 932 is set so that the joiner recognises double-byte characters and does not split
  // them.
  kr_set_mbcp(932);
  EXPECT_EQ(krzw::JoinArticlePath("Bolts", "Hex"), "Bolts/Hex");
  // 1021 bytes, the slash, then a double-byte character: 1024 bytes, cut to
  // 1022 (the character is not split).
  const std::string article(1021, 'a');
  const std::string two = "\x95\x94";  // 部
  EXPECT_EQ(krzw::JoinArticlePath(article, two), article + "/");
  // 1020 bytes, the slash and the two-byte character make 1023 bytes, which fits, so the character
  // is kept whole.
  EXPECT_EQ(krzw::JoinArticlePath(std::string(1020, 'a'), two).size(), 1023u);
}

TEST(PartsListText, LayoutAndProgramNames) {
  krzw::ListRect list{}, buttons[4];
  // For an 800 by 400 area, the list takes the full width and 350 of the height. The four 100 by
  // 28 buttons sit at y = 360, starting at x = 200 and spaced 150 apart.
  krzw::PartsListLayout(800, 400, &list, buttons);
  EXPECT_EQ(list.h, 350);
  EXPECT_EQ(list.w, 800);
  const int left[4] = {200, 350, 500, 650};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(buttons[i].x, left[i]);
    EXPECT_EQ(buttons[i].y, 360);
    EXPECT_EQ(buttons[i].w, 100);
    EXPECT_EQ(buttons[i].h, 28);
  }
  struct Case {
    const char* name;
    bool ok;
  } names[] = {{"partslist.exe", true}, {"..\\x.exe", false}, {"sub\\p.exe", false},
               {"c:p.exe", false},      {"a/b.exe", false},   {"", false}, {"a..exe", false}};
  // Only a bare file name passes. A backslash, a slash, a drive colon, ".." anywhere (even in
  // "a..exe") or an empty name is rejected.
  for (const Case& c : names) EXPECT_EQ(krzw::IsBareProgramName(c.name), c.ok) << c.name;
}

TEST_F(LeaderListTest, HandOverTextsAndCsvOfTheRows) {
  krzw::PartsListModel list;
  list.Count(part(1, "x,\"y\"", "DBS=1\tCATID=5\t"), 0);
  const auto lines = list.HandOverTexts();
  ASSERT_EQ(lines.size(), 1u);
  // The hand-over fields in order: row index, maker, model, the joined article path, link, parts
  // ID, the option text unquoted, and the count.
  const std::array<std::string, 8> want = {"0", "ISO", "M6x20", "Bolts/Hex", "http://x",
                                           "DBS=1\tCATID=5\t", "x,\"y\"", "1"};
  EXPECT_EQ(lines[0], want);
  const std::string csv = list.CsvText();
  // After the header line, the data line quotes every field and doubles the quotes inside the
  // option text.
  EXPECT_EQ(csv.substr(csv.find('\n') + 1), "\"1\",\"Hex\",\"Bolts\",\"M6x20\",\"1\",\"ISO\",\"x,\"\"y\"\"\"\n");
}

TEST_F(LeaderListTest, MirrorBitsAndLayerNames) {
  struct Case {
    int kind, box;
    bool on;
    int want;
  } cases[] = {{3, krzw::kMirrorXBox, false, 2}, {2, krzw::kMirrorXBox, true, 3},
               {3, krzw::kMirrorYBox, false, 1}, {0, krzw::kMirrorYBox, true, 2},
               {1, krzw::kMirrorXBox, false, 0}};
  for (const Case& c : cases) EXPECT_EQ(krzw::MirrorAfterToggle(c.kind, c.box, c.on), c.want);
  krzw::PlacementOptions().layer_name[0] = 'L';
  krzw::PlacementOptions().layer_name[1] = 0;
  // A name with "/" is refused and the previous name "L" is kept.
  EXPECT_FALSE(krzw::AcceptPlacementLayerName("A/B"));
  EXPECT_STREQ(krzw::PlacementOptions().layer_name, "L");
  EXPECT_TRUE(krzw::AcceptPlacementLayerName("Parts"));
  EXPECT_STREQ(krzw::PlacementOptions().layer_name, "Parts");
  // An empty name is accepted and replaced by the default byte string checked on the next line.
  EXPECT_TRUE(krzw::AcceptPlacementLayerName(""));
  EXPECT_STREQ(krzw::PlacementOptions().layer_name, "\x8C\xBB\x8D\xDD\x82\xCC\x89\xE6\x91\x77");
}

}  // namespace
