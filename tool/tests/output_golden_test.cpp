// Every mode's outputs on the generated catalog and on a copy of the packed
// sample catalog, byte for byte against their golden files (the clock is
// fixed; the test's own folders are written as <DB> and <OUT>). The goldens
// were read and checked by hand against the formats; the Python readers
// check the same outputs independently (reader_check_test.cpp).
#include <algorithm>
#include <cstdlib>

#include "tool_fixture.h"

namespace tooltest {
namespace {

// All files below a folder, sorted, with their contents (data files and
// databases by size only), the test's folders replaced.
std::string Manifest(const std::string& folder, const std::string& db, const std::string& out) {
  std::vector<std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.is_regular_file()) files.push_back(e.path().string().substr(folder.size()));
  std::sort(files.begin(), files.end());
  std::string text;
  for (const std::string& f : files) {
    const std::string path = folder + f;
    const std::string ext = fs::path(f).extension().string();
    if (ext == ".dat" || ext == ".tdm" || ext == ".tdi") {
      text += "=== " + f + " binary " + std::to_string(fs::file_size(path)) + "\n";
      continue;
    }
    std::string body = ReadText(path);
    for (const auto& [from, to] : {std::pair{db, std::string("<DB>")}, std::pair{out, std::string("<OUT>")}}) {
      for (size_t at = body.find(from); at != std::string::npos; at = body.find(from, at))
        body.replace(at, from.size(), to);
    }
    text += "=== " + f + " " + std::to_string(body.size()) + "\n" + body + "\n";
  }
  return text;
}

struct GoldenCase {
  const char* name;
  bool samples;
  int mode;
  int garbage;
  int matching;
  const char* access_text;
};

class OutputGolden : public ToolRun, public ::testing::WithParamInterface<GoldenCase> {};

TEST_P(OutputGolden, MatchesGolden) {
  const GoldenCase& c = GetParam();
  if (c.samples) {
    UseSamples();
  } else {
    Generate();
  }
  krtool::RunOptions o;
  o.mode = c.mode;
  o.check_garbage = c.garbage;
  o.for_matching = c.matching;
  o.access_text = c.access_text;
  o.partition_ids = c.samples ? "9" : "13";
  o.root_folder = "kestrel\\";
  bool ok = false;
  const std::string folder = Run(o, &ok);
  ASSERT_TRUE(ok);
  const std::string got = Manifest(folder, db_, out_);
  const std::string golden = std::string(KR_TOOL_GOLDEN_DIR) + "/" + c.name + ".txt";
  if (std::getenv("KR_TOOL_UPDATE_GOLDEN")) krtest::write_file(golden, got);
  EXPECT_EQ(ReadText(golden), got) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Modes, OutputGolden,
    ::testing::Values(GoldenCase{"gen_check", false, 0, 1, 0, "QV Parts"},
                      GoldenCase{"gen_index", false, 2, 0, 0, ""},
                      GoldenCase{"gen_index_matching", false, 2, 0, 1, ""},
                      GoldenCase{"gen_sql", false, 3, 0, 0, ""},
                      GoldenCase{"gen_copy", false, 4, 0, 0, ""},
                      GoldenCase{"gen_makers", false, 5, 0, 0, ""},
                      GoldenCase{"gen_media", false, 6, 0, 0, ""},
                      GoldenCase{"samples_check", true, 0, 1, 0, ""},
                      GoldenCase{"samples_index", true, 2, 0, 0, ""},
                      GoldenCase{"samples_sql", true, 3, 0, 0, ""},
                      GoldenCase{"samples_copy", true, 4, 0, 0, ""},
                      GoldenCase{"samples_makers", true, 5, 0, 0, ""},
                      GoldenCase{"samples_media", true, 6, 0, 0, ""}),
    [](const ::testing::TestParamInfo<GoldenCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tooltest
