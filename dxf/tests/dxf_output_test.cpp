// The output by dialog without its window: the proposed target by the
// file-name option and the stored keys, what is stored after a choice, and
// krout's parameters.
#include <gtest/gtest.h>

#include <string>

#include "dxf_fixture.h"
#include "dxf_output.h"
#include "dxf_settings.h"
#include "dxf_store_fixture.h"

namespace {

class Output : public dxftest::PresetStore {
 protected:
  void TearDown() override {
    krdxf::LoadDxfDefaults();
    bxr_currentdb_free();
    PresetStore::TearDown();
  }
};

TEST_F(Output, TheProposalFollowsTheFileNameOptionAndTheStoredTargets) {
  struct Case {
    const char* what;
    int option;              // -1: not stored
    const char* folder;      // OUTPATHNAME, null: not stored
    const char* file;        // OUTFILENAME
    bool model;              // the part has the model name M6
    const char* proposal;
  } cases[] = {
      {"option missing counts as on", -1, "C:\\out", nullptr, true, "C:\\out\\M6"},
      {"folder with its mark", 1, "C:\\out\\", nullptr, true, "C:\\out\\M6"},
      {"option on, no folder", 1, nullptr, nullptr, true, "M6"},
      {"option on, no model name", 1, "C:\\out", "C:\\last.dxf", false, "C:\\out\\"},
      {"option on, nothing at all", 1, nullptr, nullptr, false, "parts.dxf"},
      {"option off, nothing stored", 0, "C:\\out", nullptr, true, "parts.dxf"},
      {"option off, last file", 0, "C:\\out", "C:\\a b\\last.dxf", true, "C:\\a b\\last.dxf"},
      {"option bits 3 load as 1", 3, "D:\\x", nullptr, true, "D:\\x\\M6"},
  };
  for (const Case& c : cases) {
    Reset();
    if (c.option >= 0) PutWord("DXFSET\\OPTION", "PIFN", c.option);
    if (c.folder) {
      ASSERT_TRUE(bxrWriteSettingofStr("DXFSET", "OUTPATHNAME", c.folder));
    }
    if (c.file) {
      ASSERT_TRUE(bxrWriteSettingofStr("DXFSET", "OUTFILENAME", c.file));
    }
    if (c.model) {
      dxftest::TitledPart(KR_TEST_DATA_DIR, "", "");
    } else {
      dxftest::NewDrawing();
    }
    EXPECT_EQ(krdxf::ProposeDxfTarget(1), c.proposal) << c.what;
  }
  Reset();
  // A Dravon preset's option does not decide the general one's proposal.
  PutWord("DRAVON_DXF\\OPTION", "PIFN", 0);
  dxftest::TitledPart(KR_TEST_DATA_DIR, "", "");
  EXPECT_EQ(krdxf::ProposeDxfTarget(1), "M6");
  EXPECT_EQ(krdxf::ProposeDxfTarget(150), "parts.dxf");
}

TEST_F(Output, AChosenTargetIsStoredByTheOption) {
  // The option word the proposal was made with decides, not the one loaded
  // since (the save dialog loads the general preset's).
  krdxf::Settings().fileNameOption = 0;
  krdxf::StoreDxfTarget("C:\\out\\sub\\M6.dxf", 1);
  EXPECT_EQ(Text("DXFSET", "OUTPATHNAME"), "C:\\out\\sub\\");
  EXPECT_EQ(Text("DXFSET", "OUTFILENAME"), "<missing>");
  krdxf::Settings().fileNameOption = 1;
  krdxf::StoreDxfTarget("C:\\out\\sub\\M6.dxf", 2);
  EXPECT_EQ(Text("DXFSET", "OUTFILENAME"), "C:\\out\\sub\\M6.dxf");
  EXPECT_EQ(Text("DXFSET", "OUTPATHNAME"), "C:\\out\\sub\\");
}

TEST_F(Output, SaveDialogOptionsComeFromTheControlsAndTheStore) {
  struct Case {
    bool x, y;
    const char* text;
    int mirror;
    const char* angle_text;
    double angle;
  } cases[] = {
      {false, false, "", 0, "0.0", 0.0},      {true, false, "90", 1, "90", 90.0},
      {false, true, "-45.5", 2, "-45.5", -45.5}, {true, true, "abc", 3, "abc", 0.0},
      {false, false, nullptr, 0, "0.0", 0.0},
  };
  for (const Case& c : cases) {
    const krdxf::DxfSaveOptions o = krdxf::MakeDxfSaveOptions(c.x, c.y, c.text);
    EXPECT_EQ(o.mirror, c.mirror) << c.angle_text;
    EXPECT_EQ(o.angle_text, c.angle_text);
    EXPECT_EQ(o.angle, c.angle) << c.angle_text;
  }
  // At most 99 characters of the angle are taken.
  const std::string long_angle = "1" + std::string(150, '0');
  EXPECT_EQ(krdxf::MakeDxfSaveOptions(false, false, long_angle.c_str()).angle_text.size(), 99u);

  // Nothing stored: no mirror and "0.0".
  krdxf::DxfSaveOptions loaded = krdxf::LoadDxfSaveOptions();
  EXPECT_EQ(loaded.mirror, 0);
  EXPECT_EQ(loaded.angle_text, "0.0");
  krdxf::StoreDxfSaveOptions(krdxf::MakeDxfSaveOptions(true, false, "90"));
  EXPECT_EQ(Word("DXFSET", "MIRRORTYPE"), 1);
  EXPECT_EQ(Text("DXFSET", "ROTATEANGLE"), "90");
  loaded = krdxf::LoadDxfSaveOptions();
  EXPECT_EQ(loaded.mirror, 1);
  EXPECT_EQ(loaded.angle_text, "90");
  EXPECT_EQ(loaded.angle, 90.0);
}

TEST(KroutParameters, AreNeverCut) {
  EXPECT_EQ(krdxf::KroutParameters(1234, "C:\\t\\krdxf_temp.dxf", "C:\\out\\M6"),
            "0 1234 \"C:\\t\\krdxf_temp.dxf\" \"C:\\out\\M6\"");
  EXPECT_EQ(krdxf::KroutParameters(-5, "t", ""), "0 -5 \"t\" \"\"");
  const std::string temp = "C:\\" + std::string(300, 't') + "\\krdxf_temp.dxf";
  const std::string proposal = "C:\\" + std::string(1000, 'p');
  const std::string p = krdxf::KroutParameters(7, temp, proposal);
  EXPECT_EQ(p, "0 7 \"" + temp + "\" \"" + proposal + "\"");
}

}  // namespace
