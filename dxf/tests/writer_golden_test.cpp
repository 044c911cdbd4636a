// The edge cases of the writer as golden files, byte for byte, natively and
// from bxrdxf.dll under Wine (the same files from both). Each written file
// is left in <build>/dxf-out/ with its expectation for the independent
// checker (ezdxf), which runs as a test of its own after this program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bxrbase/settings.h"
#include "dxf_fixture.h"
#include "dxf_goldens.h"
#include "dxf_test_host.h"
#include "dxf_writer.h"
#include "kr_test_util.h"

namespace {

class WriterGolden : public ::testing::Test {
 protected:
  void SetUp() override {
    bxrbase_setmbcp(932);
    BxrgEditRight(&zero_);
    ASSERT_NE(dxftest::LibraryWriter(), nullptr);
  }
  void TearDown() override { bxr_currentdb_free(); }

  std::vector<unsigned char> Write(const dxftest::Golden& g, int flag, const std::string& path) {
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
  for (const dxftest::Golden& g : dxftest::kGoldens) {
    const std::string path = out + g.name + ".dxf";
    const std::vector<unsigned char> written = Write(g, g.flag, path);
    ASSERT_FALSE(written.empty()) << g.name;
    if (update) krtest::write_file(dxftest::GoldenPath(g.name), written);
    EXPECT_TRUE(written == krtest::read_file(dxftest::GoldenPath(g.name))) << g.name << ": " << path;
    EXPECT_TRUE(krtest::write_file(out + g.name + ".expect",
                                   dxftest::Expectation(bxrGetCurrentDB()->currentDraw, g.titles)));
  }
}

TEST_F(WriterGolden, OnlyFlagOneWritesCrLf) {
  const dxftest::Golden& mixed = dxftest::kGoldens[3];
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
