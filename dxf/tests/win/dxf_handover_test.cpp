// Hand-over to krout under Wine: the temporary DXF with CR LF and titles, and
// krout started hidden with mode 0, the owner, the temporary file and the
// proposal, as its command line splits into arguments; nothing started when
// the drawing was not written; a long temp folder reaches krout whole.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bxrbase/settings.h"
#include "dxf_fixture.h"
#include "dxf_handover.h"
#include "dxf_settings.h"
#include "dxf_test_host.h"
#include "dxf_win_fixture.h"

namespace {

class HandOver : public ::testing::Test {
 protected:
  void SetUp() override {
    bxrbase_setmbcp(932);
    BxrgEditRight(&zero_);
    app_.Add("krout.exe", "krout.exe");
    SetEnvironmentVariableA("KR_STANDIN_LOG", app_.Log().c_str());
    DrawData* dd = dxftest::TitledPart(KR_TEST_DATA_DIR, "Maker", "Product");
    dxftest::Add(dd, {BXR_ELE_LINE, 1, 0, 1, {0, 0, 10, 0}});
  }
  void TearDown() override {
    SetEnvironmentVariableA("KR_STANDIN_LOG", nullptr);
    BxrgEditRight(&zero_);
    krdxf::LoadDxfDefaults();
    bxr_currentdb_free();
  }
  // Hands over and waits for krout to end; its command line, empty when it
  // was not started.
  std::string Run(const std::string& proposal, int* result) {
    HANDLE process = nullptr;
    *result = krdxf::HandOverDxfToKrout(reinterpret_cast<HWND>(0x1234), 1, proposal, &process);
    if (!process) return {};
    WaitForSingleObject(process, INFINITE);
    CloseHandle(process);
    const std::vector<std::string> lines = dxftest::TakeLog(app_.Log());
    return lines.empty() ? std::string() : lines.back();
  }

  int zero_ = 0;
  dxftest::HostScope host_;
  dxftest::AppFolder app_{"app"};
};

TEST_F(HandOver, KroutGetsModeOwnerTemporaryFileAndProposal) {
  int result = 0;
  const std::string line = Run("C:\\out dir\\M6", &result);
  EXPECT_EQ(result, 1);
  const std::vector<std::string> args = dxftest::Arguments(line);
  ASSERT_EQ(args.size(), 5u) << line;
  EXPECT_EQ(args[1], "0");
  EXPECT_EQ(args[2], std::to_string(0x1234));
  EXPECT_EQ(args[3], dxftest::TempDxf());
  EXPECT_EQ(args[4], "C:\\out dir\\M6");
  // The temporary DXF: CR LF line ends and the titles.
  const std::vector<unsigned char> bytes = krtest::read_file(dxftest::TempDxf());
  const std::string text(bytes.begin(), bytes.end());
  EXPECT_NE(text.find("  0\r\nTEXT\r\n"), std::string::npos);
  EXPECT_EQ(text.find("\n  0\n"), std::string::npos);
  EXPECT_NE(text.find("Maker / Product"), std::string::npos);
}

TEST_F(HandOver, NoDrawingWrittenNoKrout) {
  const int no_output = 2;
  BxrgEditRight(const_cast<int*>(&no_output));
  int result = 1;
  EXPECT_EQ(Run("C:\\out\\M6", &result), "");
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(krtest::read_file(app_.Log()).empty());
  EXPECT_TRUE(host_.calls().messages.empty());
}

TEST_F(HandOver, ALongTempFolderReachesKroutWhole) {
  char previous[MAX_PATH * 2] = {};
  GetEnvironmentVariableA("TMP", previous, sizeof previous);
  krtest::TempDir base;
  std::string folder = base.path();
  while (folder.size() < 230) {
    folder += "\\long folder name";
    CreateDirectoryA(folder.c_str(), nullptr);
  }
  SetEnvironmentVariableA("TMP", folder.c_str());
  const std::string proposal = "C:\\" + std::string(200, 'p') + "\\M6";
  int result = 0;
  const std::string line = Run(proposal, &result);
  SetEnvironmentVariableA("TMP", previous[0] ? previous : nullptr);
  EXPECT_EQ(result, 1);
  const std::vector<std::string> args = dxftest::Arguments(line);
  ASSERT_EQ(args.size(), 5u);
  EXPECT_EQ(args[3], folder + "\\krdxf_temp.dxf");
  EXPECT_EQ(args[4], proposal);
  EXPECT_GT(line.size(), 300u);
}

}  // namespace
