// The outputs read back by readers that share no code with the tool: XML by
// xmllint and xml.etree, SQL scripts by sqlite3, CSV and ini files by
// Python's csv and configparser, the copied catalog database by the
// project's independent .tdm reader, and copied data files by the core.
#include "bxrbase/data_records.h"
#include "bxrbase/settings.h"
#include "tool_fixture.h"

namespace tooltest {
namespace {

std::string WithoutSlash(const std::string& s) { return s.substr(0, s.size() - 1); }

class ReaderCheck : public ToolRun, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    ToolRun::SetUp();
    if (GetParam()) {
      UseSamples();
    } else {
      Generate();
    }
  }
  std::string RunMode(int mode, int matching = 0) {
    krtool::RunOptions o;
    o.mode = mode;
    o.for_matching = matching;
    o.root_folder = "kestrel";
    return Run(o);
  }
  std::string Check(const std::vector<std::string>& args) {
    std::string out;
    const int rc = RunPython("check_outputs.py", args, &out);
    EXPECT_EQ(0, rc) << out;
    return out;
  }
};

TEST_P(ReaderCheck, IndexXmlIsWellFormedShiftJis) {
  for (int matching : {0, 1}) {
    const std::string folder = RunMode(krtool::kModeIndex, matching);
    const std::string name = matching ? "parts_0.xml" : "partsinfo_0.xml";
    const std::string out = Check({"xml", folder + name});
    EXPECT_NE(std::string::npos, out.find(GetParam() ? "mpart=5 " : "mpart=7 mpartinfo=11 ")) << out;
  }
}

TEST_P(ReaderCheck, SqlScriptsLoadIntoSqliteWithTheCountsOfPartsinfo) {
  const std::string folder = RunMode(krtool::kModeSql);
  const std::string out = Check({"sql", WithoutSlash(folder)});
  if (!GetParam()) {
    EXPECT_NE(std::string::npos, out.find("PartsManagerList 16")) << out;
    EXPECT_NE(std::string::npos, out.find("row 7 2023/11/14 22:20:20 Plain's part")) << out;
    EXPECT_NE(std::string::npos, out.find("row 16 NOW Under unpublished")) << out;
  }
}

TEST_P(ReaderCheck, MakerListsReadAsCsvAndIni) {
  const std::string folder = RunMode(krtool::kModeMakers);
  const std::string csv = Check({"csv", folder + "makerlist.csv", "5"});
  const std::string ini = Check({"ini", folder + "krmif.ini"});
  if (!GetParam()) {
    // ミスミ under both classes.
    EXPECT_NE(std::string::npos, csv.find("Class B|ミスミ|13|0|file:///catalog/13.htm"))
        << csv;
  }
}

TEST_P(ReaderCheck, MediaDescriptionReadsAsIni) {
  const std::string folder = RunMode(krtool::kModeMedia);
  const std::string out = Check({"ini", folder + "disk1/krdata.ini"});
  EXPECT_NE(std::string::npos, out.find("setting/media=1")) << out;
  EXPECT_NE(std::string::npos, out.find("kestrel/1=kestrel.tdm")) << out;
}

TEST_P(ReaderCheck, CopiedCatalogReadsAlike) {
  const std::string folder = RunMode(krtool::kModeCopy);
  const std::string copy = folder + "data";
  std::string out;
  ASSERT_EQ(0, RunPython("../../../core/tests/tdm_reader.py",
                         {copy + "/kestrel.tdm", copy + "/kestrel.tdi"}, &out))
      << out;
  // The core reads every record and every data file of the copy as it reads
  // the original.
  std::vector<std::string> original, copied;
  for (const std::string& db : {db_, copy}) {
    bxrSetDataBasePath(db.c_str());
    std::vector<std::string>& seen = db == db_ ? original : copied;
    CatInfo r;
    for (int id = 1; bxrGetCatInfoByCatID(id, &r); ++id) {
      char path[1024] = {};
      bxrGetDatFileName(1, &r, path, sizeof path);
      bxrdata data;
      bxrdata_ini(&data);
      bxrdataread(&data, path, "BXRDATA");
      seen.push_back(std::string(r.TITLE) + " rows=" + std::to_string(data.loaded ? data.rowCount : -1));
      bxrdata_free(&data);
    }
  }
  EXPECT_FALSE(original.empty());
  EXPECT_EQ(original, copied);
}

INSTANTIATE_TEST_SUITE_P(Catalogs, ReaderCheck, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) {
                           return std::string(i.param ? "Samples" : "Generated");
                         });

}  // namespace
}  // namespace tooltest
