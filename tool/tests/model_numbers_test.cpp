// Model-number matching and the three-file comparison on small files: the
// three saved files are goldens and are read back by Python's XML reader;
// the comparison's keys and search.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "kr_port.h"
#include "kr_test_util.h"
#include "model_compare.h"
#include "model_matching.h"
#include "tool_fixture.h"

namespace tooltest {
namespace {

namespace fs = std::filesystem;

const std::string kData = std::string(KR_TOOL_GOLDEN_DIR) + "/../data/";
const std::string kGolden = std::string(KR_TOOL_GOLDEN_DIR) + "/";
const char kTime[] = "2026\x94N12\x8c\x8e" "14\x93\xfa\x81@09:05:00";  // 2026年12月14日　09:05:00
const char kMiSuMi[] = "\x83~\x83X\x83~";                              // ミスミ

TEST(MatchModelNumber, CodesByHowMuchIsIgnored) {
  kr_set_mbcp(932);
  struct Case {
    const char *a, *b, *ignored;
    int code;
  } cases[] = {
      {"AB12", "AB12", " -", 1}, {"ab12", "AB12", " -", 3},  {"AB-12", "AB 12", " -", 5},
      {"ab-12", "AB 12", " -", 7}, {"AB12", "AB13", " -", 0}, {"AB-12", "AB 12", " ", 0},
      // A trail byte equal to "-" or " " belongs to its character.
      {"\x83\x2d" "1", "1", " -", 0}, {"\x81\x40" "A", "A", " -", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.code, krtool::MatchModelNumber(c.a, c.b, c.ignored)) << c.a << " " << c.b;
  std::tm t{};
  t.tm_year = 126;
  t.tm_mon = 11;
  t.tm_mday = 14;
  t.tm_hour = 9;
  t.tm_min = 5;
  EXPECT_EQ(kTime, krtool::MatchTimeText(t));
}

class Matching : public ::testing::Test {
 protected:
  void SetUp() override {
    kr_set_mbcp(932);
    for (const char* n : {"match_file1.xml", "match_file2.xml", "match_file3.xml"})
      fs::copy_file(kData + n, dir_.file(n));
    s_.path1 = dir_.file("match_file1.xml");
    s_.path2 = dir_.file("match_file2.xml");
    s_.path3 = dir_.file("match_file3.xml");
    s_.condition_tag = "\x83\x81\x81[\x83J\x96\xbc";              // メーカ名
    s_.condition_data = kMiSuMi;
    s_.compare_tag = "\x83\x81\x81[\x83J\x95i\x94\xd4";           // メーカ品番
    s_.mapping_tag = "\x94\xbc\x8ap\x83T\x83v\x83\x89\x83" "C\x83\x84\x95i\x94\xd4";  // 半角サプライヤ品番
  }
  std::string Tree(const std::string& path) {
    std::string out;
    EXPECT_EQ(0, RunPython("check_outputs.py", {"tree", path}, &out)) << out;
    return out;
  }
  krtest::TempDir dir_;
  krtool::MatchSettings s_;
};

TEST_F(Matching, RunRecordsEveryMatchInTheThreeFiles) {
  const krtool::MatchOutcome r = krtool::RunModelNumberMatching(s_, kTime);
  ASSERT_EQ(krtool::MatchStatus::kSaved, r.status);
  EXPECT_EQ(5, r.entries);  // both layouts of file 1
  EXPECT_EQ(3, r.matched);
  for (const std::string& path : {s_.path1, s_.path2, s_.path3}) {
    const std::string golden = kGolden + fs::path(path).filename().string();
    if (std::getenv("KR_TOOL_UPDATE_GOLDEN")) krtest::write_file(golden, ReadText(path));
    EXPECT_EQ(ReadText(golden), ReadText(path)) << golden;
  }
  // Python's reader: the index entries got their codes, the maker's old
  // entries were cleared, the two matches of S-001 share one MPART.
  const std::string t1 = Tree(s_.path1), t3 = Tree(s_.path3);
  EXPECT_NE(std::string::npos, t1.find("Name=AB-12 PartsID=CATID=6 DTID=1 VIEWID=0  SupplierCode=S-001 CompCode=5"));
  EXPECT_NE(std::string::npos, t1.find("Name=ZZ9 PartsID=CATID=6 DTID=3 VIEWID=0  SupplierCode= CompCode=0"));
  EXPECT_NE(std::string::npos, t1.find("Name=NOPARTS SupplierCode= CompCode=0"));
  const std::string group6 = "/PARTS/MPARTS CatID=6 MakerName=\xe3\x83\x9f\xe3\x82\xb9\xe3\x83\x9f\n"
                             "/PARTS/MPARTS/MPART CompCode=7 SupplierCode=S-001 MakerPartsCode=ab12";
  EXPECT_NE(std::string::npos, t3.find(group6)) << t3;
  EXPECT_NE(std::string::npos, t3.find("/PARTS/MPARTS CatID=99 MakerName=\xe3\x83\x9f\xe3\x82\xb9\xe3\x83\x9f\n/PARTS/MPARTS CatID=98"));
  EXPECT_EQ(std::string::npos, t3.find("S-009"));
  // No MPARTS without attributes is left besides the file's first.
  size_t bare = 0;
  for (size_t at = 0; (at = t3.find("/PARTS/MPARTS\n", at)) != std::string::npos; ++at) ++bare;
  EXPECT_EQ(1u, bare);

  // A rerun updates the MPART of each code and adds nothing.
  const std::string first3 = ReadText(s_.path3);
  ASSERT_EQ(krtool::MatchStatus::kSaved, krtool::RunModelNumberMatching(s_, kTime).status);
  EXPECT_EQ(first3, ReadText(s_.path3));
  // The maker list of file 1 is compared item by item: "A" is not "ミスミ".
  s_.condition_data = "A";
  s_.clear_maker_entries = false;
  ASSERT_EQ(krtool::MatchStatus::kSaved, krtool::RunModelNumberMatching(s_, kTime).status);
  EXPECT_NE(std::string::npos, Tree(s_.path1).find("/PARTS/MPARTS SupplierMakerName=\xe3\x83\x9f\xe3\x82\xb9\xe3\x83\x9f,A\n"));
}

TEST_F(Matching, SameFileAndStoppedRuns) {
  const std::string before1 = ReadText(s_.path1);
  krtool::MatchSettings same = s_;
  same.path3 = s_.path1;
  // Paths compare without regard to case.
  for (char& c : same.path3)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  EXPECT_EQ(krtool::MatchStatus::kSameFile, krtool::RunModelNumberMatching(same, kTime).status);
  krtool::MatchSettings empty = s_;
  empty.path2.clear();
  EXPECT_EQ(krtool::MatchStatus::kIncomplete, krtool::RunModelNumberMatching(empty, kTime).status);
  // A malformed list stops the run before anything is written and names the file.
  krtest::write_file(s_.path2, std::string("<LIST>"));
  const krtool::MatchOutcome r = krtool::RunModelNumberMatching(s_, kTime);
  EXPECT_EQ(krtool::MatchStatus::kStopped, r.status);
  EXPECT_EQ(s_.path2, r.failed_file);
  EXPECT_EQ(before1, ReadText(s_.path1));
  // A matching list that cannot be prepared.
  krtool::MatchSettings bad = s_;
  bad.path3 = dir_.file("no") + "\\such\\file.xml";
  EXPECT_EQ(krtool::MatchStatus::kInitFailed, krtool::RunModelNumberMatching(bad, kTime).status);
}

TEST_F(Matching, EmptyConditionClearsNothingAndAListWithoutMparts) {
  // Without condition data the list's MPARTS elements are the conditions
  // (there are none here): nothing matches, and no entry is cleared.
  s_.condition_data.clear();
  const std::string before3 = ReadText(s_.path3);
  ASSERT_EQ(krtool::MatchStatus::kSaved, krtool::RunModelNumberMatching(s_, kTime).status);
  EXPECT_EQ(before3, ReadText(s_.path3));
  // A matching list without MPARTS records nothing; the index entries are
  // cleared (check 1032).
  s_.condition_data = kMiSuMi;
  krtest::write_file(s_.path3, std::string("<PARTS>\n</PARTS>\n"));
  const krtool::MatchOutcome r = krtool::RunModelNumberMatching(s_, kTime);
  ASSERT_EQ(krtool::MatchStatus::kSaved, r.status);
  EXPECT_EQ(0, r.matched);
  EXPECT_EQ("<PARTS>\n</PARTS>\n", ReadText(s_.path3));
  // With check 1032 off an entry without a match keeps its old code.
  EXPECT_EQ(std::string::npos, Tree(s_.path1).find("SupplierCode=OLD"));
}

TEST_F(Matching, UnmatchedEntriesKeepTheirCodesWithoutCheck1032) {
  s_.clear_supplier_code = false;
  ASSERT_EQ(krtool::MatchStatus::kSaved, krtool::RunModelNumberMatching(s_, kTime).status);
  EXPECT_NE(std::string::npos, Tree(s_.path1).find("Name=ZZ9 PartsID=CATID=6 DTID=3 VIEWID=0  SupplierCode=OLD CompCode=5"));
}

TEST(ModelCompare, KeysSearchAndRun) {
  kr_set_mbcp(932);
  EXPECT_EQ("AB12C", krtool::ModelKey("ab-12 c"));
  // Full-width hyphen and space stay.
  EXPECT_EQ("AB\x81|12\x81@C", krtool::ModelKey("ab\x81|12\x81@c"));
  EXPECT_NE(krtool::ModelKey("AB\x81|12"), krtool::ModelKey("AB-12"));

  std::vector<krtool::ModelEntry> list;
  for (const char* m : {"m5", "A-1", "b 2", "Z9", "c3", "a-2"}) list.emplace_back(m, "", "");
  krtool::SortModelEntries(&list);
  for (size_t i = 0; i < list.size(); ++i)
    EXPECT_EQ(static_cast<int>(i), krtool::FindModelNumber(list, list[i].key)) << list[i].key;
  EXPECT_EQ(krtool::FindModelNumber(list, "B2"), krtool::FindModelNumber(list, "b2"));
  for (const char* missing : {"", "0", "A3", "ZZ"})
    EXPECT_EQ(-1, krtool::FindModelNumber(list, missing)) << missing;
  EXPECT_EQ(-1, krtool::FindModelNumber({}, "A"));

  krtest::TempDir dir;
  const std::string product = dir.file("kr.xml"), partner = dir.file("vonet.xml");
  krtest::write_file(product, std::string(
      "<PARTS><MPARTS><MPARTINFO PartsName='ab-12 c' CatID='3' PartsID='p1'/>"
      "<MPARTINFO Name='no PartsName'/><MPARTINFO PartsName='X\x81|1'/>"
      "<MPARTINFO PartsName='Q 7'/></MPARTS></PARTS>"));
  krtest::write_file(partner, std::string(
      "<R><Row><SYHSCD>AB12C</SYHSCD></Row><Row><SYHSCD>X-1</SYHSCD></Row>"
      "<Row><SYHSCD>q7</SYHSCD></Row></R>"));
  std::vector<std::string> progress, matches;
  krtool::CompareProgress p;
  p.entry = [&](int i, int n, const std::string& key) {
    progress.push_back(std::to_string(i) + "/" + std::to_string(n) + " " + key);
  };
  p.match = [&](int n, const std::string& key) { matches.push_back(std::to_string(n) + " " + key); };
  const std::vector<krtool::ModelEntry> found = krtool::CompareModelNumberFiles(product, partner, p);
  EXPECT_EQ((std::vector<std::string>{"1/3 AB12C", "2/3 Q7", "3/3 X\x81|1"}), progress);
  EXPECT_EQ((std::vector<std::string>{"1 AB12C", "2 Q7"}), matches);
  ASSERT_EQ(2u, found.size());
  EXPECT_EQ("3", found[0].cat_id);
  EXPECT_EQ("p1", found[0].parts_id);
  // A missing partner file gives no match; the progress still runs through.
  progress.clear();
  EXPECT_TRUE(krtool::CompareModelNumberFiles(product, dir.file("none.xml"), p).empty());
  EXPECT_EQ(3u, progress.size());
}

}  // namespace
}  // namespace tooltest
