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
  // Restores the DXF defaults that a test may have changed, such as fileNameOption, and frees the
  // drawing a case built, before the store fixture cleans up.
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
    // Each case starts from an empty store, so keys written by an earlier case cannot decide this
    // one's proposal.
    Reset();
    // An option of -1 leaves the key unwritten; the first case expects that to act as on.
    if (c.option >= 0) PutWord("DXFSET\\OPTION", "PIFN", c.option);
    if (c.folder) {
      ASSERT_TRUE(bxrWriteSettingofStr("DXFSET", "OUTPATHNAME", c.folder));
    }
    if (c.file) {
      ASSERT_TRUE(bxrWriteSettingofStr("DXFSET", "OUTFILENAME", c.file));
    }
    // TitledPart gives a part whose model name is M6, while NewDrawing gives none, so the proposal
    // falls back to the folder with its mark, e.g. "C:\out\".
    if (c.model) {
      dxftest::TitledPart(KR_TEST_DATA_DIR, "", "");
    } else {
      dxftest::NewDrawing();
    }
    EXPECT_EQ(krdxf::ProposeDxfTarget(1), c.proposal) << c.what;
  }
  // The Dravon preset is set to 0 while the general one stays unstored: argument 1 still proposes
  // "M6", while 150 falls back to "parts.dxf".
  Reset();
  // A Dravon preset's option does not decide the general one's proposal.
  PutWord("DRAVON_DXF\\OPTION", "PIFN", 0);
  dxftest::TitledPart(KR_TEST_DATA_DIR, "", "");
  EXPECT_EQ(krdxf::ProposeDxfTarget(1), "M6");
  EXPECT_EQ(krdxf::ProposeDxfTarget(150), "parts.dxf");
}

TEST_F(Output, AChosenTargetIsStoredByTheOption) {
  // With the option on, only the folder, ending in its mark, is stored; with it off, the whole
  // path goes to OUTFILENAME and the folder is still written.
  krdxf::Settings().fileNameOption = 1;
  krdxf::StoreDxfTarget("C:\\out\\sub\\M6.dxf");
  EXPECT_EQ(Text("DXFSET", "OUTPATHNAME"), "C:\\out\\sub\\");
  EXPECT_EQ(Text("DXFSET", "OUTFILENAME"), "<missing>");
  krdxf::Settings().fileNameOption = 0;
  krdxf::StoreDxfTarget("C:\\out\\sub\\M6.dxf");
  EXPECT_EQ(Text("DXFSET", "OUTFILENAME"), "C:\\out\\sub\\M6.dxf");
  EXPECT_EQ(Text("DXFSET", "OUTPATHNAME"), "C:\\out\\sub\\");
}

// The parameters are "0", the owner, then the quoted temp file and proposal; a 300-character
// folder and a 1000-character proposal must come through whole.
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
