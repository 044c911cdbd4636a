// The edge cases of the writer as golden files, byte for byte, natively and
// from bxrdxf.dll under Wine (the same files from both). Each written file
// is left in <build>/dxf-out/ with its expectation for the independent
// checker (ezdxf), which runs as a test of its own after this program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bxrsettings.h"
#include "dxf_fixture.h"
#include "dxf_test_host.h"
#include "dxf_writer.h"
#include "kr_test_util.h"

namespace {

// Japanese names in code page 932: 日本規格 and 六角ボルト.
const std::string kMaker = "\x93\xfa\x96\x7b\x8b\x4b\x8a\x69";
const std::string kProduct = "\x98\x5a\x8a\x70\x83\x7b\x83\x8b\x83\x67";

struct Golden {
  const char* name;
  int flag;
  std::function<DrawData*()> build;
  std::vector<std::string> titles;  // expected, code page 932
};

DrawData* Mixed() {
  DrawData* dd = dxftest::Drawing({
      {BXR_ELE_POINT, 1, 0, 21, {12, 8}},
      {BXR_ELE_CIRCLE, 2, 1, 21, {30, 15, 7.5}},
      {BXR_ELE_ARC, 3, 2, 22, {-10, 4, 5, 30, 300}},
      {BXR_ELE_LINE, 20, 3, 22, {0, 0, 40, 0}},  // colour above 15: ACI 3
      {BXR_ELE_LINE, 4, 7, 23, {0, 0, 0, 25}},   // line type above 5: CONTINUOUS
      {BXR_ELE_LINE, 5, 4, 23, {-3.25, 1e-3, 100.125, -17}},
  });
  dxftest::AddText(dd, "0,5,0,7,0,0,5,5,3.5,0,NOT WRITTEN");
  bxrSetEledata_Org(10, 5, &dd->elements->place.x);
  return dd;
}

const Golden kGoldens[] = {
    {"empty", 0, [] { return dxftest::Drawing({}); }, {}},
    {"one_line", 0, [] { return dxftest::Drawing({{BXR_ELE_LINE, 12, 0, 5, {1, 2, 11, 7}}}); }, {}},
    {"ellipses", 0,
     [] {
       return dxftest::Drawing({
           {BXR_ELE_ELLIPSE, 7, 0, 1, {0, 0, 10, 5, 30}},
           {BXR_ELE_ELLIPSE, 7, 0, 2, {50, 0, 0, 5, 0}},  // zero radius: left out
           {BXR_ELE_ELLIPSE, 8, 1, 3, {0, 40, 5, 10, 30}},
           {BXR_ELE_ELLARC, 9, 3, 4, {30, 30, 10, 5, 0, 30, 120}},
           {BXR_ELE_ELLARC, 10, 4, 4, {-30, 30, 4, 8, 45, 200, 20}},
       });
     },
     {}},
    {"mixed_crlf", 1, Mixed, {}},
    {"shared_groups", 0,
     [] {
       return dxftest::Drawing({
           {BXR_ELE_LINE, 1, 0, 7, {0, 0, 10, 0}},
           {BXR_ELE_LINE, 1, 0, 9, {0, 1, 10, 1}},
           {BXR_ELE_CIRCLE, 1, 0, 7, {5, 5, 2}},
           {BXR_ELE_LINE, 1, 0, 9, {0, 2, 10, 2}},
           {BXR_ELE_LINE, 1, 0, 11, {0, 3, 10, 3}},
       });
     },
     {}},
    {"titles", 0,
     [] {
       DrawData* dd = dxftest::TitledPart(KR_TEST_DATA_DIR, kMaker.c_str(), kProduct.c_str());
       dxftest::Add(dd, {BXR_ELE_CIRCLE, 15, 0, 3, {0, 0, 6}});
       return dd;
     },
     {kMaker + " / " + kProduct, std::string(dxftest::kModelTitleFormat, 6) + "M6"}},
    // No product name and no catalog path: no title at all, model or not.
    {"titles_none", 0,
     [] {
       DrawData* dd = dxftest::TitledPart(KR_TEST_DATA_DIR, kMaker.c_str(), "");
       dxftest::Add(dd, {BXR_ELE_CIRCLE, 15, 0, 3, {0, 0, 6}});
       return dd;
     },
     {}},
};

std::string golden_path(const std::string& name) {
  return krtest::data_path(KR_TEST_DATA_DIR, "golden/" + name + ".dxf");
}

class WriterGolden : public ::testing::Test {
 protected:
  void SetUp() override {
    bxrbase_setmbcp(932);
    BxrgEditRight(&zero_);
    ASSERT_NE(dxftest::LibraryWriter(), nullptr);
  }
  void TearDown() override { bxr_currentdb_free(); }

  std::vector<unsigned char> Write(const Golden& g, int flag, const std::string& path) {
    g.build();
    EXPECT_EQ(dxftest::LibraryWriter()(path.c_str(), flag, dxftest::kDrawID), 1) << g.name;
    return krtest::read_file(path);
  }

  int zero_ = 0;
  dxftest::HostScope host_;
  krtest::TempDir dir_;
};

TEST_F(WriterGolden, EdgeCasesMatchTheirGoldenFilesByteForByte) {
  const std::string out = dxftest::OutputFolder("goldens");
  const bool update = std::getenv("KR_DXF_UPDATE_GOLDEN") != nullptr;
  for (const Golden& g : kGoldens) {
    const std::string path = out + g.name + ".dxf";
    const std::vector<unsigned char> written = Write(g, g.flag, path);
    ASSERT_FALSE(written.empty()) << g.name;
    if (update) krtest::write_file(golden_path(g.name), written);
    EXPECT_TRUE(written == krtest::read_file(golden_path(g.name))) << g.name << ": " << path;
    EXPECT_TRUE(krtest::write_file(out + g.name + ".expect",
                                   dxftest::Expectation(bxrGetCurrentDB()->currentDraw, g.titles)));
  }
}

TEST_F(WriterGolden, OnlyFlagOneWritesCrLf) {
  const Golden& mixed = kGoldens[3];
  ASSERT_STREQ(mixed.name, "mixed_crlf");
  const std::vector<unsigned char> crlf = Write(mixed, 1, dir_.file("crlf.dxf"));
  std::vector<unsigned char> unix_form;
  for (size_t i = 0; i < crlf.size(); ++i) {
    if (crlf[i] == '\n') {
      EXPECT_TRUE(i > 0 && crlf[i - 1] == '\r') << "bare LF at " << i;
    }
    if (crlf[i] != '\r') unix_form.push_back(crlf[i]);
  }
  for (int flag : {0, 2, -1}) {
    const std::vector<unsigned char> lf = Write(mixed, flag, dir_.file("lf.dxf"));
    EXPECT_TRUE(lf == unix_form) << "flag " << flag;
  }
  // The empty description lines of BYBLOCK and BYLAYER are empty lines.
  const std::string text(unix_form.begin(), unix_form.end());
  EXPECT_NE(text.find("BYBLOCK\n 70\n     0\n  3\n\n 72\n    65\n"), std::string::npos);
  EXPECT_NE(text.find("BYLAYER\n 70\n     0\n  3\n\n 72\n    65\n"), std::string::npos);
}

}  // namespace
