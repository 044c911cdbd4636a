// Per-CAD presets over the settings store, and the placement output that
// writes with a CAD type's preset.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "bxrbase/settings.h"
#include "dxf_fixture.h"
#include "dxf_goldens.h"
#include "dxf_presets.h"
#include "dxf_settings.h"
#include "dxf_store_fixture.h"
#include "dxf_test_host.h"

namespace {

// Each test starts and ends with the default output settings and no current drawing, so a preset
// changed in memory or a drawing built by one test cannot leak into the next.
class Presets : public dxftest::PresetStore {
 protected:
  void SetUp() override {
    PresetStore::SetUp();
    krdxf::LoadDxfDefaults();
  }
  void TearDown() override {
    krdxf::LoadDxfDefaults();
    bxr_currentdb_free();
    PresetStore::TearDown();
  }
};

TEST_F(Presets, TheCadTypeChoosesTheSections) {
  const struct {
    int cad_type;
    const char* preset;
  } cases[] = {{1, "DXFSET"},         {2, "AUTOCAD_DXF"},  {99, "AUTOCAD_DXF"}, {100, "DXFSET"},
               {101, "DRAVON_DXF"},   {150, "DRAVON_DXF"}, {199, "DRAVON_DXF"}, {200, "DXFSET"},
               {201, "ZWCAD_DXF"},    {299, "ZWCAD_DXF"},  {300, "DXFSET"},     {0, "DXFSET"},
               {-1, "DXFSET"},        {100000, "DXFSET"}};
  // The cases trace the ranges: 2..99 pick AUTOCAD_DXF, 101..199 DRAVON_DXF and 201..299
  // ZWCAD_DXF; the bounds 1, 100, 200 and 300, and 0, negatives and large values, fall back to
  // DXFSET.
  for (const auto& c : cases) {
    krdxf::SelectDxfPreset(c.cad_type);
    const krdxf::DxfPresetSections& s = krdxf::CurrentDxfPreset();
    const std::string p = c.preset;
    EXPECT_EQ(s.colour, p + "\\COLOR") << c.cad_type;
    EXPECT_EQ(s.line_type, p + "\\LINETYPE") << c.cad_type;
    EXPECT_EQ(s.option, p + "\\OPTION") << c.cad_type;
  }
}

TEST_F(Presets, SavedSlotsLoadBackAndSlotZeroAndTheTitleFlagAreNeverStored) {
  krdxf::SelectDxfPreset(2);
  krdxf::DxfOutputSettings& s = krdxf::Settings();
  s.colours[0] = 99;
  s.colours[5] = 200;
  s.colours[15] = 256;
  std::strcpy(s.lineTypes[2], "HIDDEN");
  std::strcpy(s.lineTypes[5], "DIVIDEX2");
  s.fileNameOption = 0;
  s.titles = 0;
  krdxf::SaveDxfColours();
  krdxf::SaveDxfLineTypes();
  krdxf::SaveDxfOptions();

  // -99999 is what Word gives for a key never written: colour slot 0 is left out, while slot 1,
  // untouched at its default 166, is still saved, so every colour slot from 1 to 15 is written.
  EXPECT_EQ(Word("AUTOCAD_DXF\\COLOR", "0"), -99999);
  EXPECT_EQ(Word("AUTOCAD_DXF\\COLOR", "1"), 166);
  EXPECT_EQ(Word("AUTOCAD_DXF\\COLOR", "5"), 200);
  EXPECT_EQ(Word("AUTOCAD_DXF\\COLOR", "15"), 256);
  // Line types, unlike colours, store slot 0 too.
  EXPECT_EQ(Text("AUTOCAD_DXF\\LINETYPE", "0"), "CONTINUOUS");
  EXPECT_EQ(Text("AUTOCAD_DXF\\LINETYPE", "2"), "HIDDEN");
  EXPECT_EQ(Text("AUTOCAD_DXF\\LINETYPE", "5"), "DIVIDEX2");
  EXPECT_EQ(Word("AUTOCAD_DXF\\OPTION", "PIFN"), 0);
  // Nothing went to another preset.
  EXPECT_EQ(Word("ZWCAD_DXF\\COLOR", "5"), -99999);
  EXPECT_EQ(Word("DXFSET\\COLOR", "5"), -99999);

  // 50 falls in the AUTOCAD_DXF range, so the values saved under cad type 2 come back; colours[0]
  // and titles return to their defaults 7 and 1 because neither was stored.
  krdxf::LoadDxfPreset(50);
  EXPECT_EQ(s.colours[0], 7);
  EXPECT_EQ(s.colours[5], 200);
  EXPECT_EQ(s.colours[15], 256);
  EXPECT_STREQ(s.lineTypes[2], "HIDDEN");
  EXPECT_STREQ(s.lineTypes[5], "DIVIDEX2");
  EXPECT_EQ(s.fileNameOption, 0);
  EXPECT_EQ(s.titles, 1);

  // Another CAD family starts from the defaults.
  krdxf::LoadDxfPreset(250);
  // 250 selects ZWCAD_DXF, where nothing was saved, so the defaults reappear in place of the
  // AUTOCAD_DXF values still held in memory.
  EXPECT_EQ(s.colours[5], 216);
  EXPECT_STREQ(s.lineTypes[2], "DASHED2");
  EXPECT_EQ(s.fileNameOption, 1);
}

TEST_F(Presets, MissingKeysKeepTheDefaultsAndOptionBitTwoIsDropped) {
  PutWord("DXFSET\\COLOR", "4", 250);
  ASSERT_TRUE(bxrWriteSettingofStr("DXFSET\\LINETYPE", "3", "DOT"));
  // 3 has bits of value 1 and 2; after the load only 1 is left.
  PutWord("DXFSET\\OPTION", "PIFN", 3);
  krdxf::Settings().colours[9] = 1;  // changed before: the load starts from the defaults
  krdxf::LoadDxfPreset(1);
  const krdxf::DxfOutputSettings& s = krdxf::Settings();
  const int defaults[16] = {7, 166, 106, 136, 250, 216, 56, 9, 8, 5, 3, 4, 1, 6, 2, 7};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(s.colours[i], defaults[i]) << i;
  EXPECT_STREQ(s.lineTypes[3], "DOT");
  EXPECT_STREQ(s.lineTypes[4], "PHANTOM");
  EXPECT_EQ(s.fileNameOption, 1);

  // Each loader alone leaves a missing value as it is.
  krdxf::Settings().fileNameOption = 6;
  krdxf::SelectDxfPreset(120);
  EXPECT_EQ(krdxf::LoadDxfOptions(), 4);
  // With no colour stored for this preset, LoadDxfColours on its own keeps 33, unlike
  // LoadDxfPreset, which resets to the defaults first.
  krdxf::Settings().colours[4] = 33;
  krdxf::LoadDxfColours();
  EXPECT_EQ(s.colours[4], 33);
}

// A colour that is no ACI, or a line-type name that would break the file's
// lines, is refused on the way in and on the way out; the slot keeps its
// value.
TEST_F(Presets, ValuesOutsideWhatAFileCanHoldAreNeitherLoadedNorStored) {
  const struct {
    const char* key;
    int32_t stored;
    int32_t loaded;  // the default when refused
  } colours[] = {{"1", 300, 166}, {"2", -1, 106}, {"3", 257, 136}, {"4", INT32_MIN, 246},
                 {"5", 256, 256}, {"6", 0, 0},    {"7", 255, 255}};
  // Only 0..256 are taken: 300, -1, 257 and INT32_MIN give way to the slot's default, while 0, 255
  // and 256 load as stored.
  for (const auto& c : colours) PutWord("AUTOCAD_DXF\\COLOR", c.key, c.stored);
  const struct {
    const char* key;
    const char* stored;
    const char* loaded;
  } names[] = {{"0", "DOT", "DOT"},
               {"1", "DASH\nDOT", "DASHED"},
               {"2", "TAB\tBED", "DASHED2"},
               {"3", "\x8e\xc0\x90\xfc", "\x8e\xc0\x90\xfc"}};  // 実線
  // Names with a line feed or a tab fall back to the default; the code page 932 bytes are kept as
  // they are.
  for (const auto& n : names)
    ASSERT_TRUE(bxrWriteSettingofStr("AUTOCAD_DXF\\LINETYPE", n.key, n.stored));
  krdxf::LoadDxfPreset(20);
  krdxf::DxfOutputSettings& s = krdxf::Settings();
  for (int i = 0; i < 7; ++i) EXPECT_EQ(s.colours[i + 1], colours[i].loaded) << colours[i].stored;
  for (int i = 0; i < 4; ++i) EXPECT_STREQ(s.lineTypes[i], names[i].loaded) << i;

  // Held in memory by a caller of the settings: not written to the store.
  Reset();
  s.colours[8] = 300;
  s.colours[9] = -5;
  s.colours[10] = 256;
  std::strcpy(s.lineTypes[4], "A\rB");
  krdxf::SaveDxfColours();
  krdxf::SaveDxfLineTypes();
  EXPECT_EQ(Word("AUTOCAD_DXF\\COLOR", "8"), -99999);
  EXPECT_EQ(Word("AUTOCAD_DXF\\COLOR", "9"), -99999);
  EXPECT_EQ(Word("AUTOCAD_DXF\\COLOR", "10"), 256);
  // Slot 7 was loaded as 255 and is written back; slots 8 and 9 hold values outside 0..256 and are
  // skipped.
  EXPECT_EQ(Word("AUTOCAD_DXF\\COLOR", "7"), 255);
  EXPECT_EQ(Text("AUTOCAD_DXF\\LINETYPE", "4"), "<missing>");
  EXPECT_EQ(Text("AUTOCAD_DXF\\LINETYPE", "0"), "DOT");
}

// A preset whose stored colours lie partly outside 0..256 and whose line
// types the table lacks, written through the placement export: ezdxf reads
// the file (dxf-out/presets) with the colours and line types expected here.
TEST_F(Presets, AFileWrittenWithAStoredPresetHoldsOnlyWhatReadersTake) {
  dxftest::HostScope host;
  int zero = 0;
  BxrgEditRight(&zero);
  // Code page 932 lets the Japanese maker and product names of the title go into the file.
  bxrbase_setmbcp(932);
  PutWord("DXFSET\\COLOR", "1", 300);  // refused: the default 166 stays
  PutWord("DXFSET\\COLOR", "2", 0);    // by block
  PutWord("DXFSET\\COLOR", "3", 256);  // by layer
  PutWord("DXFSET\\COLOR", "4", -7);   // refused: 246
  ASSERT_TRUE(bxrWriteSettingofStr("DXFSET\\LINETYPE", "1", "DOT"));
  ASSERT_TRUE(bxrWriteSettingofStr("DXFSET\\LINETYPE", "2", "dashdot"));
  DrawData* dd = dxftest::TitledPart(KR_TEST_DATA_DIR, dxftest::kMaker.c_str(),
                                     dxftest::kProduct.c_str());
  for (int i = 0; i < 4; ++i)
    dxftest::Add(dd, {BXR_ELE_LINE, i + 1, i % 3, i, {0, 2.0 * i, 10, 2.0 * i}});
  const std::string out = dxftest::OutputFolder("presets");
  // The arguments are the path, the line-end flag, the title flag and the cad type; cad type 1
  // writes with DXFSET.
  ASSERT_EQ(bxrDXFOutForHAITI((out + "dxfset.dxf").c_str(), 1, 1, 1), 1);
  // Only slots 2 and 3 and line types 1 and 2 differ from the published defaults; the refused
  // colours 1 and 4 keep the published values.
  dxftest::ExpectedSettings expected = dxftest::kPublished;
  expected.aci[2] = 0;
  expected.aci[3] = 256;
  expected.line_types[1] = "DOT";
  expected.line_types[2] = "dashdot";
  EXPECT_TRUE(krtest::write_file(
      out + "dxfset.expect",
      dxftest::Expectation(dd,
                           {dxftest::kMaker + " / " + dxftest::kProduct,
                            std::string(dxftest::kModelTitleFormat, 6) + "M6"},
                           expected)));
}

TEST_F(Presets, PlacementOutputWritesWithTheCadTypesPreset) {
  dxftest::HostScope host;
  int zero = 0;
  BxrgEditRight(&zero);
  bxrbase_setmbcp(932);
  // The line added below has colour 12 and line type 0, so those two slots decide its ACI and
  // line-type name in the file.
  PutWord("ZWCAD_DXF\\COLOR", "12", 5);
  ASSERT_TRUE(bxrWriteSettingofStr("ZWCAD_DXF\\LINETYPE", "0", "HIDDEN"));
  krtest::TempDir dir;
  const std::string path = dir.file("haiti.dxf");
  const struct {
    int cad_type, flag, titles;
    const char* aci;
    const char* line_type;
    bool crlf, has_titles;
  } cases[] = {
      {250, 1, 0, "5", "HIDDEN", true, false},
      {1, 1, 0, "1", "CONTINUOUS", true, false},
      {250, 0, 1, "5", "HIDDEN", false, true},
  };
  for (const auto& c : cases) {
    DrawData* dd = dxftest::TitledPart(KR_TEST_DATA_DIR, "Maker", "Product");
    dxftest::Add(dd, {BXR_ELE_LINE, 12, 0, 5, {0, 0, 3, 4}});
    ASSERT_EQ(bxrDXFOutForHAITI(path.c_str(), c.flag, c.titles, c.cad_type), 1);
    // The title argument of the call is kept in the settings afterwards.
    EXPECT_EQ(krdxf::Settings().titles, c.titles);
    const std::vector<unsigned char> bytes = krtest::read_file(path);
    const std::string text(bytes.begin(), bytes.end());
    const std::string eol = c.crlf ? "\r\n" : "\n";
    // The LINE record must carry handle 27, layer 0, then group 6 with the line-type name and
    // group 62 with the ACI, each followed by the chosen line end.
    EXPECT_NE(text.find("LINE" + eol + "  5" + eol + "27" + eol + "100" + eol + "AcDbEntity" + eol +
                        "  8" + eol + "0" + eol + "100" + eol + "AcDbLine" + eol + "  6" + eol +
                        c.line_type + eol + " 62" + eol + c.aci + eol),
              std::string::npos)
        << c.cad_type;
    EXPECT_EQ(text.find("\r\n") != std::string::npos, c.crlf);
    // Titles are written as TEXT records, so a TEXT record appears only when the title flag is 1.
    EXPECT_EQ(text.find("TEXT" + eol) != std::string::npos, c.has_titles) << c.cad_type;
  }
  krdxf::Settings().titles = 1;
}

}  // namespace
