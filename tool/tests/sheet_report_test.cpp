// The spreadsheet parts report (mode 1) against the recording sheet: whole
// runs as dumps of the saved workbooks (cells, formulas with the values they
// show, frame lines, page breaks) beside the error list files, and the
// behaviours that small catalogs show: nested SUM lists, pages, labels, class
// positions, names made from titles, totals, and a spreadsheet that cannot
// be started or fails.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>

#include "sheet_texts.h"
#include "tool_fixture.h"

namespace tooltest {
namespace {

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

class SheetReport : public ToolRun {
 protected:
  std::string RunSheets(int custom = 0, bool* ok = nullptr) {
    krtool::RunOptions o;
    o.mode = krtool::kModeSheet;
    o.custom_sum = custom;
    folder_ = Run(o, ok);
    return folder_;
  }
  // The saved workbook whose file name ends with `name` (UTF-8).
  const SavedBook* Saved(const std::string& name) const {
    for (const SavedBook& s : env_.sheets.saved)
      if (s.path.size() >= name.size() && s.path.compare(s.path.size() - name.size(), name.size(), name) == 0)
        return &s;
    return nullptr;
  }
  // The book with the title (UTF-8) and its sheet of that name.
  const xlsbook::SheetData* Sheet(const std::string& book, const std::string& sheet) const {
    for (const auto& b : env_.sheets.books)
      if (b.title == book)
        for (const auto& s : b.sheets)
          if (s.name == sheet) return &s;
    return nullptr;
  }
  static std::string At(const xlsbook::SheetData& s, const std::string& cell) {
    xlsbook::Range r;
    xlsbook::ParseRange(cell, &r);
    const auto it = s.cells.find({r.row1, r.col1});
    return it == s.cells.end() ? "" : it->second;
  }
  std::string Text(const std::string& book, const std::string& sheet, const std::string& cell) {
    for (const auto& b : env_.sheets.books)
      for (size_t i = 0; i < b.sheets.size(); ++i)
        if (b.title == book && b.sheets[i].name == sheet) {
          xlsbook::Range r;
          xlsbook::ParseRange(cell, &r);
          return xlsbook::CellText(b, i, r.col1, r.row1);
        }
    return "<no sheet>";
  }
  std::string File(const std::string& name) { return Utf8(ReadText(folder_ + name)); }

  std::string folder_;
};

// A tree: a class, one catalog below it, and `n` items below a depth-2 folder.
std::vector<GenNode> Items(int n, const std::string& data_every = "") {
  std::vector<GenNode> t = {{-1, kShown, "Class", 1, {}},
                            {0, kShown, "Catalog", 10, {}},
                            {1, kShown, "Group", 10, {}}};
  for (int i = 0; i < n; ++i) {
    GenNode item{2, kShown, "Item " + std::to_string(i + 1), 10, {}};
    if (!data_every.empty() && (i == 0 || i == n - 1))
      item.sections = {{"BXRDATA", PartsData({}, {"r1", "r2"}, "IT", "0")},
                       {"V_IT_0", Program("V_IT_0", {"1,1,0,7,,0,0,0,1,1,,,"})}};
    t.push_back(item);
  }
  return t;
}

class SheetGolden : public SheetReport, public ::testing::WithParamInterface<bool> {};

TEST_P(SheetGolden, MatchesGolden) {
  const bool samples = GetParam();
  if (samples) {
    UseSamples();
  } else {
    Generate();
  }
  bool ok = false;
  RunSheets(0, &ok);
  ASSERT_TRUE(ok) << (errors_.empty() ? "" : errors_[0]);
  std::string got;
  for (const SavedBook& s : env_.sheets.saved)
    got += "=== saved " + Replace(s.path, Utf8(out_), "<OUT>") + " format " +
           std::to_string(s.format) + "\n" + s.dump;
  for (const char* f : {"errlist.txt", "than4list.txt", "not-exist-data.txt"})
    got += std::string("=== ") + f + "\n" + File(f);
  got = Replace(got, Utf8(db_), "<DB>");
  const std::string golden =
      std::string(KR_TOOL_GOLDEN_DIR) + (samples ? "/samples_sheet.txt" : "/gen_sheet.txt");
  if (std::getenv("KR_TOOL_UPDATE_GOLDEN")) krtest::write_file(golden, got);
  EXPECT_EQ(ReadText(golden), got);
  EXPECT_TRUE(env_.sheets.quit);
}

TEST_P(SheetGolden, FiguresAgreeWithTheDataListAndTheCatalog) {
  if (GetParam()) {
    UseSamples();
  } else {
    Generate();
  }
  krtool::RunOptions check;
  check.mode = krtool::kModeCheck;
  const std::string datalist = Run(check) + "datalist.txt";
  RunSheets();
  std::string dumps;
  for (const SavedBook& s : env_.sheets.saved) dumps += s.dump;
  const std::string dump_file = dir_.file("dumps.txt");
  krtest::write_file(dump_file, dumps);
  std::string out;
  EXPECT_EQ(0, RunPython("check_sheets.py", {dump_file, datalist, db_ + "/kestrel.tdm",
                                             db_ + "/kestrel.tdi"}, &out))
      << out;
  EXPECT_NE(std::string::npos, out.find("rows ")) << out;
}

INSTANTIATE_TEST_SUITE_P(Catalogs, SheetGolden, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Samples" : "Generated");
                         });

TEST_F(SheetReport, RowTotalIsTheGreatestViewWithCustomCounts) {
  Generate();
  RunSheets(1);
  // "Level 3" (depth 2) of the first class: its row total formula.
  const xlsbook::SheetData* s = Sheet("1.Class A", "ミスミ");
  ASSERT_NE(nullptr, s);
  bool seen = false;
  for (const auto& [at, text] : s->cells)
    if (at.second == 12 && !At(*s, "M" + std::to_string(at.first)).empty()) {
      EXPECT_EQ("=MAX(D" + std::to_string(at.first) + ":K" + std::to_string(at.first) + ")", text);
      seen = true;
    }
  EXPECT_TRUE(seen);
}

TEST_F(SheetReport, LongGroupsNestTheirSumsAndTurnPages) {
  // 40 items below one folder: the folder's subtotal sums 40 rows, the inner
  // SUM holding the first 28; the page turns after 37 rows.
  Generate(Items(40, "data"));
  RunSheets();
  const xlsbook::SheetData* s = Sheet("1.Class", "Catalog");
  ASSERT_NE(nullptr, s);
  // Head rows 1-2; "1.Group" and "1.Item 1" share row 3; items 2..37 on rows
  // 4..39 make 37 rows, then a new head on 40-41 with the depth-2 label
  // repeated from row 42, where item 38 follows.
  EXPECT_EQ("1.Item 1", At(*s, "B3"));
  EXPECT_EQ("1", At(*s, "A3"));
  EXPECT_EQ("37.Item 37", At(*s, "B39"));
  EXPECT_EQ((std::set<int>{40}), std::set<int>(s->breaks.begin(), std::prev(s->breaks.end())));
  EXPECT_EQ("品", At(*s, "A40"));
  EXPECT_EQ("1", At(*s, "A42"));
  EXPECT_EQ("38.Item 38", At(*s, "B42"));
  // The page's frame: A to O down rows 3 to 39, thin bottom line on 39.
  EXPECT_EQ(2, s->borders.at({krtool::kEdgeLeft, 39, 1}));
  EXPECT_EQ(1, s->borders.at({krtool::kEdgeLeft, 39, 4}));
  EXPECT_EQ(2, s->borders.at({krtool::kEdgeBottom, 39, 15}));
  EXPECT_EQ(2, s->borders.at({krtool::kEdgeRight, 3, 15}));
  // The depth-3 subtotal: the row after the last item.
  int total_row = 0;
  for (const auto& [at, text] : s->cells)
    if (at.second == 2 && text == "合計") total_row = at.first;
  ASSERT_EQ(45, total_row);
  const std::string f = At(*s, "D" + std::to_string(total_row));
  std::string inner = "SUM(D3,";
  for (int r = 4; r <= 30; ++r) inner += "D" + std::to_string(r) + ",";
  inner.back() = ')';
  EXPECT_EQ(0u, f.find("=SUM(" + inner + ",D31,")) << f;
  // Items 1 and 40 have two rows each in view 1.
  EXPECT_EQ("4", Text("1.Class", "Catalog", "D" + std::to_string(total_row)));
  EXPECT_EQ("4", Text("1.Class", "Catalog", "L" + std::to_string(total_row)));
}

TEST_F(SheetReport, SumListsGrowPastTheirOldSize) {
  // 900 references in one list pass the 4096 bytes a fixed list held.
  Generate(Items(900, "data"));
  RunSheets();
  const xlsbook::SheetData* s = Sheet("1.Class", "Catalog");
  ASSERT_NE(nullptr, s);
  std::string longest;
  for (const auto& [at, text] : s->cells)
    if (at.second == 4 && text.size() > longest.size()) longest = text;
  EXPECT_GT(longest.size(), 4096u);
  size_t refs = 0;
  for (size_t at = longest.find('D'); at != std::string::npos; at = longest.find('D', at + 1)) ++refs;
  EXPECT_EQ(900u, refs);
  // The sheet total in the class summary counts the two items with data.
  EXPECT_EQ("4", Text("1.Class", "総部品点数", "B3"));
}

TEST_F(SheetReport, LabelsRunDownWithDashesAsBars) {
  // "1.aー―－‐ｰﾊﾞ" in code page 932.
  const std::string title = "a\x81[\x81\x5c\x81|\x81]\xb0\xca\xde";
  Generate({{-1, kShown, "Class", 1, {}}, {0, kShown, "Catalog", 10, {}},
            {1, kShown, title, 10, {}}, {1, kShown, "Next", 10, {}}});
  RunSheets();
  const xlsbook::SheetData* s = Sheet("1.Class", "Catalog");
  ASSERT_NE(nullptr, s);
  const std::vector<std::string> want = {"1", ".", "a", "|", "|", "|", "|", "|", "ﾊﾞ"};
  for (size_t i = 0; i < want.size(); ++i)
    EXPECT_EQ(want[i], At(*s, "A" + std::to_string(3 + i))) << i;
  // The page's frame reaches the end of the label.
  EXPECT_EQ(1u, s->breaks.count(12));
}

TEST_F(SheetReport, ClassesAreNumberedThenLettered) {
  std::vector<GenNode> t;
  for (int i = 1; i <= 11; ++i) t.push_back({-1, kShown, "C" + std::to_string(i), i, {}});
  Generate(t);
  RunSheets();
  for (const char* name : {"0.総部品数集計.xlsx", "1.C1.xlsx", "9.C9.xlsx", "A.C10.xlsx", "B.C11.xlsx"})
    EXPECT_NE(nullptr, Saved(name)) << name;
  EXPECT_EQ(12u, env_.sheets.saved.size());
  for (const SavedBook& s : env_.sheets.saved) EXPECT_EQ(51, s.format);
}

TEST_F(SheetReport, NamesFromTitlesStayInTheOutputFolder) {
  Generate({{-1, kShown, "..\\x", 1, {}},
            {0, kShown, "a:b", 10, {}},
            {0, kShown, "[a]/b?*c\\d 0123456789012345678901234567890123456789", 11, {}}});
  RunSheets();
  ASSERT_EQ(2u, env_.sheets.saved.size());
  EXPECT_EQ(Utf8(out_) + "\\2026_12_14\\xls\\1.---x.xlsx", env_.sheets.saved[1].path);
  EXPECT_NE(nullptr, Sheet("1.---x", "ab"));
  EXPECT_NE(nullptr, Sheet("1.---x", "abcd 01234567890123456789012345"));
  EXPECT_TRUE(errors_.empty()) << errors_[0];
}

TEST_F(SheetReport, DeepAndUntitledRecordsGoToTheDepthList) {
  std::vector<GenNode> t = {{-1, kShown, "Class", 1, {}}, {0, kShown, "Catalog", 10, {}}};
  for (int d = 2; d <= 6; ++d) t.push_back({d - 1, kShown, "L" + std::to_string(d), 10, {}});
  t.push_back({6, kShown, "untitled", 10, {}});
  Generate(t);
  // The catalog edits refuse an empty title; the record loses it afterwards.
  CatInfo info = {};
  ASSERT_NE(nullptr, bxrGetCatInfoByCatID(8, &info));
  std::memset(info.TITLE, 0, sizeof info.TITLE);
  ASSERT_EQ(1, BxrCatInfo_UpdateNew(&info, 1));
  RunSheets();
  EXPECT_EQ("1:6.5=L5\r\n2:7.6=L6\r\n3:8.7=部品名前がないです\r\nnotexist_sum=3\r\nsum=3\r\n",
            File("than4list.txt"));
}

struct TotalCase {
  int rows;
  const char* want;
};

TEST_F(SheetReport, GrandTotalInTensOfThousands) {
  for (const TotalCase& c : {TotalCase{9999, "合計部品点数約9999点"}, TotalCase{12345, "合計部品点数約1万点"}}) {
    SCOPED_TRACE(c.rows);
    env_.sheets = {};
    db_ = dir_.file("db" + std::to_string(c.rows));
    fs::create_directories(db_);
    std::vector<std::string> rows;
    for (int i = 0; i < c.rows; ++i) rows.push_back("r" + std::to_string(i));
    Generate({{-1, kShown, "Class", 1, {}},
              {0, kShown, "Catalog", 10, {}},
              {1, kShown, "Big", 10,
               {{"BXRDATA", PartsData({}, rows, "BIG", "0")},
                {"V_BIG_0", Program("V_BIG_0", {"1,1,0,7,,0,0,0,1,1,,,"})}}}});
    RunSheets();
    EXPECT_EQ(c.want, At(*Sheet("1.Class", "総部品点数"), "A1"));
    EXPECT_EQ("2026年12月14日現在", At(*Sheet("1.Class", "総部品点数"), "J1"));
  }
}

TEST_F(SheetReport, UnavailableSpreadsheetEndsTheRunWithTheErrorFiles) {
  Generate();
  env_.sheets_unavailable = true;
  bool ok = true;
  RunSheets(0, &ok);
  EXPECT_FALSE(ok);
  ASSERT_EQ(1u, env_.messages.size());
  EXPECT_EQ(krtool::kSheetStartFailed, env_.messages[0]);
  EXPECT_TRUE(fs::exists(folder_ + "errlist.txt"));
  EXPECT_TRUE(fs::exists(folder_ + "than4list.txt"));
  EXPECT_FALSE(fs::exists(folder_ + "not-exist-data.txt"));
}

TEST_F(SheetReport, FailedCallIsAnErrorOfItsRecord) {
  // Merging the head cells fails for every depth-2 record: each becomes an
  // error entry and the run still saves the workbooks.
  Generate();
  env_.sheet_fail = "Merge";
  bool ok = false;
  RunSheets(0, &ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(3u, env_.sheets.saved.size());
  const std::vector<std::string> want = {"3=Level 3,err=Merge failed", "7=Plain's part,err=Merge failed",
                                         "8=Unpublished part,err=Merge failed",
                                         "9=Missing data,err=Merge failed",
                                         "10=Folder with data,err=Merge failed",
                                         "14=Other part,err=Merge failed",
                                         "16=Under unpublished,err=Merge failed"};
  std::vector<std::string> got;
  for (const std::string& e : errors_)
    if (e.find("err=") != std::string::npos) got.push_back(e);
  EXPECT_EQ(want, got);
  EXPECT_NE(std::string::npos, File("errlist.txt").find("1:3=Level 3,err=Merge failed\r\n"));
}

TEST_F(SheetReport, FailedStartEndsTheRun) {
  Generate();
  env_.sheet_fail = "SetSheetName";
  bool ok = false;
  RunSheets(0, &ok);
  // Naming the overall summary sheet fails: the run cannot start.
  EXPECT_FALSE(ok);
  EXPECT_TRUE(env_.sheets.quit);
  EXPECT_TRUE(env_.sheets.saved.empty());
  ASSERT_FALSE(errors_.empty());
  EXPECT_NE(std::string::npos, errors_[0].find("err=SetSheetName failed"));
}

TEST_F(SheetReport, FailedSaveIsListed) {
  Generate();
  env_.sheet_fail = "SaveAs";
  bool ok = false;
  RunSheets(0, &ok);
  EXPECT_TRUE(ok);
  EXPECT_TRUE(env_.sheets.quit);
  ASSERT_FALSE(errors_.empty());
  EXPECT_NE(std::string::npos, errors_.back().find("err=SaveAs failed"));
  EXPECT_NE(std::string::npos, File("errlist.txt").find("SaveAs failed"));
}

}  // namespace
}  // namespace tooltest
