// Hand-over to the Dravon converter: the temporary DXF, the parts
// information beside it and the converter's command line; message 17 when
// the converter is missing.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cadout_fixture.h"
#include "krcad/krcad.h"
#include "krres_ids.h"
#include "bxrlayer/resources.h"
#include "sample_part.h"

namespace {

class Converter : public cadtest::CadOutTest {
 protected:
  void SetUp() override {
    CadOutTest::SetUp();
    AddDxfLibrary("full");
    ASSERT_TRUE(part_.Load(layertest::kSampleHexBolts, 3));
    ASSERT_FALSE(layertest::SamplePart::ModelName().empty());
    // The tests below expect MAKER to be the title of the "Pellam Parts" row, PARTSNAME to be rows
    // 3 and 4 joined by "  /  ", and the link to carry CurID=5 and the title of the last row.
    path_.Show({{1, "Standard parts", 0x10, ""},
                {2, "Pellam Parts", 0x40, "https://parts.example/pellam"},
                {3, "Bolts", 0, ""},
                {4, "Hexagon bolts", 0, ""},
                {5, "ISO 4017", 0, "https://parts.example/iso4017"}});
    MakeCurrent(101);
  }
  // Reads one key of the PARTSINFO section; the "(missing)" default tells an absent file, section
  // or key apart from a value that was written empty.
  std::string Info(const char* key) const {
    char value[1024] = {};
    GetPrivateProfileStringA("PARTSINFO", key, "(missing)", value, sizeof value, ini().c_str());
    return value;
  }
  // The parts information file, in the fixture's temp folder under a fixed name.
  std::string ini() const { return temp() + "krpartsinfo_temp.ini"; }

  layertest::SamplePart part_;
};

TEST_F(Converter, TheConverterGetsTheDxfAndTheCatalogInformationBesideIt) {
  AddConverter();
  // The catalog page of the chosen item is the local link database's page.
  WriteMainIni("[SET]\r\nPARTSINFOLINKDBM=catalog.htm\r\n");
  // Other content of the information file stays.
  ASSERT_TRUE(krtest::write_file(ini(), "[OTHER]\r\nkept=1\r\n[PARTSINFO]\r\nMAKER=old\r\n"));
  krtest::MessageBoxCatcher boxes;
  EXPECT_EQ(bxrSetEleToCadDB(owner()), 1);
  // The start arguments are exactly /F and the DXF path; the next check also requires the path to
  // be quoted in the raw command line, so a path with blanks stays one argument.
  EXPECT_EQ(ArgumentsOfTheStart(), (std::vector<std::string>{"/F", TempDxf()}));
  EXPECT_NE(Started()[0].find("/F \"" + TempDxf() + "\""), std::string::npos) << Started()[0];
  // The DXF is written exactly once, for CAD type 101.
  EXPECT_EQ(DxfCalls(), std::vector<std::string>{"bxrDXFOutForHAITI|" + TempDxf() + "|1|0|101"});
  EXPECT_EQ(Info("MAKER"), "Pellam Parts");
  EXPECT_EQ(Info("PARTSCODE"), layertest::SamplePart::ModelName());
  EXPECT_EQ(Info("PARTSNAME"), "Bolts  /  Hexagon bolts");
  const std::string url = Info("PARTSURL");
  EXPECT_EQ(url.rfind("file:///", 0), 0u) << url;
  // The "&" after the value makes the match exact: CurID=5 matches, but CurID=50 would not.
  EXPECT_NE(url.find("/catalog.htm?CurID=5&"), std::string::npos) << url;
  EXPECT_NE(url.find("&CurTitle=ISO 4017&"), std::string::npos) << url;
  // The [OTHER] section written before the output is still there, while MAKER=old was replaced.
  char kept[8] = {};
  GetPrivateProfileStringA("OTHER", "kept", "", kept, sizeof kept, ini().c_str());
  EXPECT_STREQ(kept, "1");
  EXPECT_TRUE(boxes.boxes().empty());
}

// Without AddConverter the converter is absent, yet the DXF and the parts information are already
// written when the single box appears.
TEST_F(Converter, AMissingConverterIsNamedWithItsFullPathAfterTheFilesAreWritten) {
  krtest::MessageBoxCatcher boxes;
  EXPECT_EQ(bxrSetEleToCadDB(owner()), 0);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  std::string expected = cadtest::Resource(KRRES_S_URL_OPEN_FAILED);
  expected.replace(expected.find("%s"), 2, app() + "QVP2DV.EXE");
  EXPECT_EQ(boxes.boxes()[0].text, expected);
  EXPECT_EQ(boxes.boxes()[0].caption, cadtest::Resource(KRRES_S_APP_ERROR_CAPTION));
  EXPECT_EQ(DxfCalls().size(), 1u);
  EXPECT_FALSE(krtest::read_file(TempDxf()).empty());
  EXPECT_EQ(Info("PARTSCODE"), layertest::SamplePart::ModelName());
}

TEST_F(Converter, AnUnwrittenDxfIsReportedAndTheConverterIsNotStarted) {
  AddConverter();
  SetEnvironmentVariableA("KR_FAKEDXF_FAIL", "1");
  krtest::MessageBoxCatcher boxes;
  EXPECT_EQ(bxrSetEleToCadDB(owner()), 0);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, cadtest::Resource(KRRES_S_TEMP_DXF_FAILED));
  // A failed DXF stops before any parts information is written.
  EXPECT_EQ(Info("MAKER"), "(missing)");
  EXPECT_TRUE(Started().empty());
}

}  // namespace
