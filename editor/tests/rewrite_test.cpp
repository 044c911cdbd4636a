// The rewrite of a parts-data text for one row: appended, replaced and added
// rows, the row count, kept and cleared fields, refused arguments.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "bxrbase/strings.h"
#include "rewrite.h"

namespace {

using kredit::RewriteArgs;

// Junk lines lie outside [DATA]…[DATA_END], S=2 matches the two parts-set rows, and a refer table
// follows the parts data, so the tests can see what passes, what is dropped and what is counted.
const char kSource[] =
    "junk before\n"
    "[DATA]\n"
    "[PROPERTY]\n"
    "V=1\n"
    "S=2\n"
    "L=0\n"
    "I=\n"
    "[PROPERTY_END]\n"
    "[VAR]\n"
    "1=d,0,1,0,,,0,,,,0,0,-1,0,'d'\n"
    "[VAR_END]\n"
    "[PARTS_SET]\n"
    "A,01,third,1,A3D,1,\n"
    "B,,,2,,0,\n"
    "[PARTS_SET_END]\n"
    "[PARTS_DATA]\n"
    "M3\t3\t\n"
    "M4\t4\t\n"
    "[PARTS_DATA_END]\n"
    "[REFERDATAID_TAB]\n"
    "ID,1,\n"
    "[REFERDATAID_TAB_END]\n"
    "[DATA_END]\n"
    "after the end\n";

// The reader callback returns false at the end of the stream, which ends the rewrite. Input lines
// end in LF, while every output line must end in CR LF. A missing terminator fails the expectation
// and stops the split instead of looping.
std::vector<std::string> rewrite(const RewriteArgs& args, const std::string& source = kSource) {
  std::istringstream in(source);
  std::string text;
  EXPECT_TRUE(kredit::RewriteDataText(
      [&](std::string* line) { return static_cast<bool>(std::getline(in, *line)); }, args, &text));
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find("\r\n", at);
    EXPECT_NE(end, std::string::npos) << "every line ends with CR LF";
    if (end == std::string::npos) break;
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

// Returns the lines strictly between the first whole-line start marker and the next end marker.
// Because of the check order, neither marker line is included. If the end comes first or the start
// is absent, the result is empty.
std::vector<std::string> block(const std::vector<std::string>& lines, const std::string& start,
                               const std::string& end) {
  std::vector<std::string> out;
  bool in = false;
  for (const std::string& l : lines) {
    if (l == end) break;
    if (in) out.push_back(l);
    if (l == start) in = true;
  }
  return out;
}

// These values reappear in the expected rows as "NEW,2,…,9,N3D" in the parts set and "M5\t" in the
// parts data.
RewriteArgs args(int row, bool append) {
  RewriteArgs a;
  a.row = row;
  a.append = append;
  a.viewList = "2";
  a.sectionName = "NEW";
  a.section3DName = "N3D";
  a.partsText = "M5";
  a.partsID = 9;
  return a;
}

// Lines before [DATA] and after [DATA_END] are dropped.
TEST(Rewrite, CopiesFromDataToDataEndOnly) {
  const auto lines = rewrite(args(5, false));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "[DATA]");
  EXPECT_EQ(lines.back(), "[DATA_END]");
  // Other blocks pass unchanged.
  EXPECT_EQ(block(lines, "[VAR]", "[VAR_END]"),
            std::vector<std::string>({"1=d,0,1,0,,,0,,,,0,0,-1,0,'d'"}));
  EXPECT_EQ(block(lines, "[REFERDATAID_TAB]", "[REFERDATAID_TAB_END]"),
            std::vector<std::string>({"ID,1,"}));
}

TEST(Rewrite, RowsByCase) {
  struct Case {
    const char* what;
    RewriteArgs args;
    const char* count;
    std::vector<std::string> set;
    std::vector<std::string> data;
  };
  // keep resets the optional texts so the row's own fields survive. clear sets an empty 3D name,
  // which differs from an absent one.
  RewriteArgs keep = args(0, false);
  keep.viewList.reset();
  keep.sectionName.reset();
  keep.section3DName.reset();
  RewriteArgs clear = args(0, false);
  clear.section3DName = "";
  // Worked: appending after row 1 puts the new row after B and raises S=2 to S=3, while after row
  // 0 it goes between A and B. Replacing row 0 keeps A's third field and last flag but writes ID
  // 9. An unmatched row is added at the end with one field fewer, and the count rises only when
  // appending.
  const Case cases[] = {
      {"append after row 1 under S=2", args(1, true), "S=3",
       {"A,01,third,1,A3D,1,", "B,,,2,,0,", "NEW,2,,9,N3D,0,"}, {"M3\t3\t", "M4\t4\t", "M5\t"}},
      {"append after row 0", args(0, true), "S=3",
       {"A,01,third,1,A3D,1,", "NEW,2,,9,N3D,0,", "B,,,2,,0,"}, {"M3\t3\t", "M5\t", "M4\t4\t"}},
      {"replace keeps the third field and the invisible flag", args(0, false), "S=2",
       {"NEW,2,third,9,N3D,1,", "B,,,2,,0,"}, {"M3\t3\t", "M4\t4\t"}},
      {"replace with absent texts keeps the row's own", keep, "S=2",
       {"A,01,third,9,A3D,1,", "B,,,2,,0,"}, {"M3\t3\t", "M4\t4\t"}},
      {"replace with an empty 3D name clears it", clear, "S=2",
       {"NEW,2,third,9,,1,", "B,,,2,,0,"}, {"M3\t3\t", "M4\t4\t"}},
      {"replace of an unmatched row adds one", args(7, false), "S=2",
       {"A,01,third,1,A3D,1,", "B,,,2,,0,", "NEW,2,,9,N3D,"}, {"M3\t3\t", "M4\t4\t", "M5\t"}},
      {"append of an unmatched row raises the count", args(-1, true), "S=3",
       {"A,01,third,1,A3D,1,", "B,,,2,,0,", "NEW,2,,9,N3D,"}, {"M3\t3\t", "M4\t4\t", "M5\t"}},
  };
  // PROPERTY holds V, S, L and I, so the count line is at index 1.
  for (const Case& c : cases) {
    const auto lines = rewrite(c.args);
    const auto props = block(lines, "[PROPERTY]", "[PROPERTY_END]");
    ASSERT_EQ(props.size(), 4u) << c.what;
    EXPECT_EQ(props[1], c.count) << c.what;
    EXPECT_EQ(block(lines, "[PARTS_SET]", "[PARTS_SET_END]"), c.set) << c.what;
    EXPECT_EQ(block(lines, "[PARTS_DATA]", "[PARTS_DATA_END]"), c.data) << c.what;
  }
}

// Markers are found with text around them, and those lines are copied as they are. Copying stops
// at the line holding [DATA_END], and appending raises S=0 to S=1.
TEST(Rewrite, MarkersCountAnywhereInALine) {
  const std::string source =
      "x [DATA] y\n [PROPERTY]\nS=0\n--[PROPERTY_END]\n[PARTS_SET] begin\nA,,,1,,0,\n"
      "end [PARTS_SET_END]\n[PARTS_DATA]\nM\t\n[PARTS_DATA_END]\n[DATA_END] tail\nnot copied\n";
  const auto lines = rewrite(args(0, true), source);
  EXPECT_EQ(lines, std::vector<std::string>({"x [DATA] y", " [PROPERTY]", "S=1", "--[PROPERTY_END]",
                                             "[PARTS_SET] begin", "A,,,1,,0,", "NEW,2,,9,N3D,0,",
                                             "end [PARTS_SET_END]", "[PARTS_DATA]", "M\t", "M5\t",
                                             "[PARTS_DATA_END]", "[DATA_END] tail"}));
}

// The refer table is a block as the core reads it: a marker text in its
// lines opens nothing, and the blocks after it are rewritten.
TEST(Rewrite, AReferTableIsABlockOfItsOwn) {
  // The marker text inside the refer table must not open a parts-data block. With no parts data in
  // this source, only the parts set gains the new row.
  const std::string source =
      "[DATA]\n[REFERDATAID_TAB]\nID,[PARTS_DATA],\n[REFERDATAID_TAB_END]\n[PROPERTY]\nS=1\n"
      "[PROPERTY_END]\n[PARTS_SET]\nA,,,1,,0,\n[PARTS_SET_END]\n[DATA_END]\n";
  const auto lines = rewrite(args(0, true), source);
  EXPECT_EQ(lines, std::vector<std::string>({"[DATA]", "[REFERDATAID_TAB]", "ID,[PARTS_DATA],",
                                             "[REFERDATAID_TAB_END]", "[PROPERTY]", "S=2",
                                             "[PROPERTY_END]", "[PARTS_SET]", "A,,,1,,0,",
                                             "NEW,2,,9,N3D,0,", "[PARTS_SET_END]", "[DATA_END]"}));
}

TEST(Rewrite, MultibyteFieldsAreSplitAtRealCommas) {
  bxrbase_setmbcp(932);
  // A section name with a double-byte character; its fields are kept whole.
  const std::string source = "[DATA]\n[PARTS_SET]\n\x83\x5c,1,\x83\x61,4,B,0,\n[PARTS_SET_END]\n[DATA_END]\n";
  // With the texts reset, only the fourth field, the ID, should change from 4 to 9, and both
  // double-byte fields stay whole.
  RewriteArgs a = args(0, false);
  a.sectionName.reset();
  a.viewList.reset();
  a.section3DName.reset();
  EXPECT_EQ(block(rewrite(a, source), "[PARTS_SET]", "[PARTS_SET_END]"),
            std::vector<std::string>({"\x83\x5c,1,\x83\x61,9,B,0,"}));
}

// A name of exactly kSectionNameMax fits while one more character is refused, and the same holds
// for the 3D name. A ten-character view list and a parts text one past kPartsTextMax are also
// refused.
TEST(Rewrite, ArgumentsPastTheirWorkingSizeAreRefused) {
  RewriteArgs a = args(0, false);
  EXPECT_TRUE(kredit::RewriteArgsFit(a));
  a.sectionName = std::string(kredit::kSectionNameMax, 'S');
  EXPECT_TRUE(kredit::RewriteArgsFit(a));
  a.sectionName->push_back('S');
  EXPECT_FALSE(kredit::RewriteArgsFit(a));
  a = args(0, false);
  a.section3DName = std::string(kredit::kSectionNameMax + 1, 'S');
  EXPECT_FALSE(kredit::RewriteArgsFit(a));
  a = args(0, false);
  a.viewList = "0123456789";
  EXPECT_FALSE(kredit::RewriteArgsFit(a));
  a = args(0, false);
  a.partsText = std::string(kredit::kPartsTextMax + 1, 'p');
  EXPECT_FALSE(kredit::RewriteArgsFit(a));
}

// The section name is reset so the rewritten row keeps its 16380-character first field. The
// rewrite must then report failure rather than emit the line.
TEST(Rewrite, ALineThatWouldNotFitFails) {
  const std::string source = "[DATA]\n[PARTS_SET]\n" + std::string(16380, 'a') + ",,,1,,0,\n[PARTS_SET_END]\n[DATA_END]\n";
  // The source is read directly here because rewrite() expects success.
  std::istringstream in(source);
  std::string text;
  RewriteArgs a = args(0, false);
  a.sectionName.reset();
  EXPECT_FALSE(kredit::RewriteDataText(
      [&](std::string* line) { return static_cast<bool>(std::getline(in, *line)); }, a, &text));
}

}  // namespace
