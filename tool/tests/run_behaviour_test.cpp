// The run around the outputs and the rules of each mode that the goldens do
// not show on their own: folder levels, shared dated folders, the status
// text, Cancel, names and counters reset at run start, walks that start
// below the top, deep trees, index splits and reruns, partitions, maker
// lists and files that cannot be written.
#include "tool_fixture.h"

namespace tooltest {
namespace {

using krtool::RunOptions;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find("\r\n", at);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

TEST_F(ToolRun, FolderLevelsFollowTheChoices) {
  Generate();
  struct Case {
    const char* access;
    int include;
    int custom;
    int mode;
    const char* folder;
  } cases[] = {
      {"", 1, 0, 3, "/2026_12_14/sql/"},                          // no entry text, no level
      {"QV Parts", 1, 0, 3, "/2026_12_14/QV Parts_0/sql/"},
      {"QV Parts", 0, 1, 0, "/2026_12_14/QV Parts_1/CustomData/checkdata/"},
      {"", 1, 0, 5, "/2026_12_14/makerlist/"},
  };
  for (const Case& c : cases) {
    RunOptions o;
    o.access_text = c.access;
    o.include_unpublished = c.include;
    o.custom_sum = c.custom;
    o.mode = c.mode;
    EXPECT_EQ(out_ + c.folder, Run(o)) << c.folder;
  }
  // A second run on the same day writes into the same folder.
  RunOptions o;
  o.mode = krtool::kModeSql;
  EXPECT_EQ(out_ + "/2026_12_14/sql/", Run(o));
  // A chosen folder that does not exist makes no levels and no run.
  krtool::RunContext run(env_, o);
  EXPECT_FALSE(run.Run(out_ + "/missing"));
  EXPECT_FALSE(fs::exists(out_ + "/missing"));
}

TEST_F(ToolRun, StatusTextNamesClassMakerAndTitle) {
  Generate();
  RunOptions o;
  o.mode = krtool::kModeMakers;
  o.start_catid = 0;  // "選択された部分" with nothing selected: the whole tree
  Run(o);
  ASSERT_EQ(16u, env_.statuses.size());
  EXPECT_EQ("", env_.statuses[0]);  // class
  EXPECT_EQ("", env_.statuses[1]);  // maker
  EXPECT_EQ("3=Class A,\x83~\x83X\x83~,Level 3", env_.statuses[2]);
  // The names are kept from record to record, not from run to run: a walk
  // below the maker starts with none.
  env_.statuses.clear();
  o.start_catid = 4;
  Run(o);
  ASSERT_FALSE(env_.statuses.empty());
  EXPECT_EQ("4=,,Level 4", env_.statuses[0]);
}

TEST_F(ToolRun, CancelStopsAfterTheRecordInHandAndEndsTheFilesWell) {
  Generate();
  for (int mode : {0, 2, 3, 5, 6}) {
    RunOptions o;
    o.mode = mode;
    o.root_folder = "kr";
    krtool::RunContext run(env_, o);
    int seen = 0;
    env_.on_progress = [&] {
      if (++seen == 7) run.Cancel();
    };
    EXPECT_TRUE(run.Run(out_));
    env_.on_progress = nullptr;
    EXPECT_EQ(7, seen) << mode;
    const std::string folder = Posix(run.folder());
    std::string out;
    switch (mode) {
      case 0:
        EXPECT_NE(std::string::npos, ReadText(folder + "datalist.txt").find("Index=8\r\n"));
        break;
      case 2:
        EXPECT_EQ(0, RunPython("check_outputs.py", {"xml", folder + "partsinfo_0.xml"}, &out)) << out;
        EXPECT_NE(std::string::npos, out.find("mpart=2 ")) << out;
        break;
      case 3:
        EXPECT_EQ(0, RunPython("check_outputs.py", {"sql", folder.substr(0, folder.size() - 1)}, &out))
            << out;
        EXPECT_NE(std::string::npos, out.find("PartsManagerList 7")) << out;
        break;
      case 5:
        EXPECT_EQ("MAKERIDLIST=2\r\n", ReadText(folder + "kr.mif"));
        break;
      case 6:
        EXPECT_EQ(0, RunPython("check_outputs.py", {"ini", folder + "disk1/krdata.ini"}, &out)) << out;
        EXPECT_NE(std::string::npos, out.find("setting/media=1")) << out;
        break;
    }
  }
}

TEST_F(ToolRun, WalkFromThreeLevelsDownCountsIntoTheRoot) {
  Generate();
  RunOptions o;
  o.mode = krtool::kModeCheck;
  o.start_catid = 4;  // Level 4, depth 2
  const std::vector<std::string> lines = Lines(ReadText(Run(o) + "datalist.txt"));
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ("0,00000000,,0,0,2,2,0,0,0,0,0,0,4", lines[1]);
  EXPECT_EQ("4,00000004,Level 4,1700000240,1700500240,2,2,0,0,0,0,0,0,4", lines[2]);
  EXPECT_EQ("6,00000006,Deep part,1700000360,1700500360,2,2,0,0,0,0,0,0,4", lines[4]);
}

TEST_F(ToolRun, RecordsDeeperThanTheDepthTableGoToTheErrorList) {
  std::vector<GenNode> nodes;
  for (int i = 0; i < 258; ++i)
    nodes.push_back({i - 1, kShown, "L" + std::to_string(i), 1, {}});
  nodes.back().sections = {{"BXRDATA", PartsData({}, {"p"}, "P", "0")},
                           {"V_P_0", Program("V_P_0", {"1,1,0,7,,0,0,0,1,1,,,"})}};
  Generate(nodes);
  RunOptions o;
  o.mode = krtool::kModeCheck;
  const std::string folder = Run(o);
  ASSERT_EQ(2u, errors_.size());
  EXPECT_EQ("257=L256,err=depth 256", errors_[0]);
  EXPECT_EQ("258=L257,err=depth 257", errors_[1]);
  EXPECT_NE(std::string::npos, ReadText(folder + "datalist.txt").find("Index=257\r\n"));
}

TEST_F(ToolRun, IndexRerunDeletesTheWholeSeries) {
  Generate();
  RunOptions o;
  o.mode = krtool::kModeIndex;
  const std::string folder = out_ + "/2026_12_14/partsindexlistdb/";
  fs::create_directories(folder);
  for (const char* name : {"partsinfo_0.xml", "partsinfo_0-1.xml", "partsinfo_0-3.xml",
                           "partsinfo_0-x.xml", "partsinfo_01.xml"})
    krtest::write_file(folder + name, "old");
  EXPECT_EQ(folder, Run(o));
  EXPECT_NE("old", ReadText(folder + "partsinfo_0.xml"));
  EXPECT_FALSE(fs::exists(folder + "partsinfo_0-1.xml"));
  EXPECT_FALSE(fs::exists(folder + "partsinfo_0-3.xml"));
  // Names outside the series stay.
  EXPECT_TRUE(fs::exists(folder + "partsinfo_0-x.xml"));
  EXPECT_TRUE(fs::exists(folder + "partsinfo_01.xml"));
}

TEST_F(ToolRun, IndexSplitsAfterTheLinePastFiveMegabytesAndGoesOnWithTheSameMpart) {
  // One part whose twelve rows take 500 choices each, with long model names,
  // enough to pass the limit once.
  std::string choices;
  for (int i = 0; i < 500; ++i) choices += "v" + std::to_string(i) + ";";
  std::vector<std::string> rows;
  for (int i = 0; i < 12; ++i) rows.push_back("r" + std::to_string(i) + "\tv0");
  Generate({{-1, kShown, "Class", 1, {}},
            {0, kShown, "Big", 1,
             {{"BXRDATA", PartsData({"c,1,1,1,,,0,,,,0,0,-1,0,'c'"}, rows, "BIG", "0",
                                    std::string(800, 'q') + "?c", "1=" + choices)},
              {"V_BIG_0", Program("V_BIG_0", {"1,1,0,7,,0,0,0,1,1,,,"})}}},
            {0, kShown, "After", 1,
             {{"BXRDATA", PartsData({}, {"z"}, "Z", "0")},
              {"V_Z_0", Program("V_Z_0", {"1,1,0,7,,0,0,0,1,1,,,"})}}}});
  RunOptions o;
  o.mode = krtool::kModeIndex;
  const std::string folder = Run(o);
  const std::string first = folder + "partsinfo_0.xml", second = folder + "partsinfo_0-1.xml";
  ASSERT_TRUE(fs::exists(second));
  EXPECT_FALSE(fs::exists(folder + "partsinfo_0-2.xml"));
  // The first file ends with the line that took it past 5242879 bytes.
  const std::string a = ReadText(first);
  const size_t last_line = a.rfind("<MPARTINFO");
  EXPECT_LE(last_line, 5242879u);
  EXPECT_GT(a.find("\r\n", last_line) + 2, 5242879u);
  std::string out;
  ASSERT_EQ(0, RunPython("check_outputs.py", {"xml", first, second}, &out)) << out;
  // The second file goes on with MPART 1 and the next MPARTINFO index.
  std::vector<std::string> lines;
  for (size_t at = 0, end; (end = out.find('\n', at)) != std::string::npos; at = end + 1)
    lines.push_back(out.substr(at, end - at));
  ASSERT_EQ(2u, lines.size()) << out;
  const std::string last = lines[0].substr(lines[0].find("last=") + 5);
  const int last_index = std::stoi(last);
  EXPECT_NE(std::string::npos, lines[1].find("first=" + std::to_string(last_index + 1) + " "))
      << out;
  EXPECT_NE(std::string::npos, lines[1].find("firstmpart=1 lastmpart=2")) << out;
  EXPECT_NE(std::string::npos, lines[0].find("firstmpart=1 lastmpart=1")) << out;
}

TEST_F(ToolRun, MakersTitledAlikeShareTheirLists) {
  // Makers 120 and 340 titled alike under classes 100 and 300; the records
  // between them are deleted ones (never walked).
  std::vector<GenNode> nodes;
  for (int id = 1; id <= 340; ++id) nodes.push_back({-1, 0, "filler", 1, {}});
  nodes[99] = {-1, kShown, "Class 100", 1, {}};
  nodes[119] = {99, kShown | kMaker, "Acme", 1, {}};
  nodes[299] = {-1, kShown, "Class 300", 1, {}};
  nodes[339] = {299, kShown | kMaker, "Acme", 1, {}};
  Generate(nodes);
  RunOptions o;
  o.mode = krtool::kModeMakers;
  const std::string folder = out_ + "/2026_12_14/makerlist/";
  fs::create_directories(folder);
  // Full-width "ａｃｍｅ" matches whatever its case; "Big Co" never matches.
  krtest::write_file(folder + "makercodelist.csv",
                     "\x82\x81\x82\x83\x82\x8d\x82\x85,77\r\nBig Co,5\r\n");
  ASSERT_EQ(folder, Run(o));
  EXPECT_EQ("MAKERIDLIST=120,340\r\n", ReadText(folder + "kr.mif"));
  const std::string mif = "CLASSIDLIST=100,300\r\nMAKERNAME=Acme\r\nMAKERIDLIST=120,340\r\n";
  EXPECT_EQ(mif, ReadText(folder + "120.mif"));
  EXPECT_EQ(mif, ReadText(folder + "340.mif"));
  EXPECT_EQ(env_.ReadProfile("SETTING", "Acme", folder + "krmif.ini"), "120,340");
  EXPECT_EQ(env_.ReadProfile("CLASSID", "Acme", folder + "krmif.ini"), "100,300");
  const std::string csv = ReadText(folder + "makerlist.csv");
  EXPECT_NE(std::string::npos, csv.find("Class 100,Acme,120,77,file:///catalog/120.htm\r\n"));
  EXPECT_NE(std::string::npos, csv.find("Class 300,Acme,340,77,file:///catalog/340.htm\r\n"));
}

TEST_F(ToolRun, MakerListFieldsWithCommasAreQuotedAndIDListsGrowPast4096Bytes) {
  // A thousand classes, each with one maker titled alike.
  std::vector<GenNode> nodes;
  for (int i = 0; i < 1000; ++i) {
    nodes.push_back({-1, kShown, "Class, with comma", 1, {}});
    nodes.push_back({2 * i, kShown | kMaker, "Same \"name\"", 1, {}});
  }
  Generate(nodes);
  RunOptions o;
  o.mode = krtool::kModeMakers;
  const std::string folder = Run(o);
  std::string out;
  ASSERT_EQ(0, RunPython("check_outputs.py", {"csv", folder + "makerlist.csv", "5"}, &out)) << out;
  EXPECT_NE(std::string::npos, out.find("Class, with comma|Same \"name\"|2000|0|")) << out;
  std::string makers, classes;
  for (int id = 1; id < 2000; id += 2) {
    classes += (classes.empty() ? "" : ",") + std::to_string(id);
    makers += (makers.empty() ? "" : ",") + std::to_string(id + 1);
  }
  ASSERT_GT(makers.size(), 4096u);
  EXPECT_EQ("MAKERIDLIST=" + makers + "\r\n", ReadText(folder + "kr.mif"));
  EXPECT_EQ("CLASSIDLIST=" + classes + "\r\nMAKERNAME=Same \"name\"\r\nMAKERIDLIST=" + makers +
                "\r\n",
            ReadText(folder + "2000.mif"));
}

TEST_F(ToolRun, MediaSizeTotalHoldsFilesOverFourGiB) {
  Generate();
  // The catalog database counts 5 GiB and 3 KiB, every other file nothing:
  // the kilobytes of the total need all 64 bits of the sizes and the sum.
  env_.stat_sizes = {{"kestrel.tdm", (int64_t{5} << 30) + 3 * 1024},
                     {".tdi", 0}, {".chm", 0}, {".htm", 0}, {".xml", 0}, {".dat", 0}};
  RunOptions o;
  o.mode = krtool::kModeMedia;
  const std::string folder = Run(o);
  EXPECT_EQ("5242883", env_.ReadProfile("setting", "filesize", folder + "disk1/krdata.ini"));
}

TEST_F(ToolRun, PartitionInsideAMakerGoesOnWithTheMakersNumbering) {
  Generate();
  RunOptions o;
  o.mode = krtool::kModeMedia;
  o.root_folder = "kr";
  o.partition_ids = "0, 8";  // data record 8 inside maker 2
  const std::string folder = Run(o);
  const std::string ini = folder + "disk1/krdata.ini";
  EXPECT_EQ("2", env_.ReadProfile("setting", "media", ini));
  EXPECT_EQ("12345678", env_.ReadProfile("media1", "3", ini));
  EXPECT_EQ("03400001", env_.ReadProfile("media2", "1", ini));  // maker 13 in medium 2
  EXPECT_EQ("", env_.ReadProfile("media2", "2", ini));
  EXPECT_EQ("00000008.dat", env_.ReadProfile("12345678", "3", ini));
  EXPECT_TRUE(fs::exists(folder + "disk1/kr/12345678/00000007.dat"));
  EXPECT_TRUE(fs::exists(folder + "disk2/kr/12345678/00000008.dat"));
  EXPECT_TRUE(fs::exists(folder + "disk2/kr/kestrel.tdm"));
  // Partitioning off, or no IDs: one medium.
  for (const auto& [on, ids] : {std::pair{0, "8"}, std::pair{1, ""}}) {
    o.partition = on;
    o.partition_ids = ids;
    const std::string f = Run(o);
    EXPECT_EQ("1", env_.ReadProfile("setting", "media", f + "disk1/krdata.ini"));
  }
}

TEST_F(ToolRun, FilesThatCannotBeWrittenAreReported) {
  Generate();
  RunOptions o;
  o.mode = krtool::kModeCheck;
  o.check_garbage = 1;
  const std::string folder = out_ + "/2026_12_14/checkdata/";
  fs::create_directories(folder + "datalist.txt");
  fs::create_directories(folder + "Garbage-list.txt");
  Run(o);
  ASSERT_EQ(7u, errors_.size());
  EXPECT_EQ("0=" + out_ + "\\2026_12_14\\checkdata\\Garbage-list.txt,err=\x95s\x96\xbe", errors_[0]);
  EXPECT_EQ("0=" + out_ + "\\2026_12_14\\checkdata\\datalist.txt,err=\x95s\x96\xbe", errors_[6]);
  // A copy that fails is an entry for its record.
  env_.fail_copies = true;
  o.mode = krtool::kModeCopy;
  Run(o);
  ASSERT_FALSE(errors_.empty());
  EXPECT_EQ("6=Deep part,err=\x95s\x96\xbe", errors_[0]);
}

}  // namespace
}  // namespace tooltest
