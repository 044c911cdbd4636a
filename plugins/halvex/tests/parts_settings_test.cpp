// The parts command's settings: defaults, the read rules of stored values,
// the history lists and the start-up check switch.
#include "hv_fixture.h"
#include "parts_settings.h"

namespace {

using hvtest::HvTest;
using SettingsTest = HvTest;

// An empty registry gives the default tables checked first. One stored entry then replaces just
// its own slot: COLOR3 goes to color[3] and HAITISTATUS5 to place_status[5].
TEST_F(SettingsTest, PlacementDefaultsAndStoredValues) {
  hvset::PlacementSettings s = hvset::LoadPlacementSettings();
  const int colors[16] = {0, 1, 12, 9, 10, 11, 13, 8, 15, 1, 4, 5, 2, 3, 6, 7};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(colors[i], s.color[i]) << i;
  const int types[6] = {0, 2, 1, 5, 7, 0};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(types[i], s.line_type[i]) << i;
    EXPECT_EQ(i == 3 ? 0 : 1, s.current_line_type[i]) << i;
    EXPECT_EQ(i == 3 || i == 5 ? 0 : 1, s.current_line_width[i]) << i;
  }
  EXPECT_EQ(0, s.orig_dot_status);
  EXPECT_EQ(1, s.refer_edit_status);
  PutInt("CADSET", "COLOR3", 14);
  PutInt("CADSET", "HAITISTATUS5", 0);
  s = hvset::LoadPlacementSettings();
  EXPECT_EQ(14, s.color[3]);
  EXPECT_EQ(0, s.place_status[5]);
  // Written and read back whole.
  s.line_width[2] = 3;
  ASSERT_TRUE(hvset::SavePlacementSettings(s));
  EXPECT_EQ(3, hvset::LoadPlacementSettings().line_width[2]);
}

// Each case starts from an empty registry. The layer status is held to 1020..1021 (1019 reads as
// 1020, 1030 and 5000 as 1021), and the base-line status to 1013..1014 (0 reads as 1013, 1020 as
// 1014). Unset values give 1020 and 1013.
TEST_F(SettingsTest, LayerSettingsReadRules) {
  struct Case {
    int layer_status, layer, baseline;  // -1: not stored
    int want_status, want_block, want_layer, want_baseline;
  } cases[] = {
      {-1, -1, -1, 1020, 0, 0, 1013},
      {1030, 1030, 1020, 1021, 0, 6, 1014},
      {1021, 2048, 1014, 1021, 0, 0, 1014},
      {1019, 37, 1013, 1020, 2, 5, 1013},
      {5000, 1024 + 16 * 3 + 2, 0, 1021, 3, 2, 1013},
  };
  // Layer values split into a block and an index of sixteen. 37 = 16*2 + 5 gives block 2, index 5;
  // 1074 = 1024 + 16*3 + 2 gives block 3, index 2; 2048 reads as block 0, index 0.
  for (const Case& c : cases) {
    registry_ = layertest::MemoryRegistry();
    if (c.layer_status >= 0) PutInt("MORVIKSET", "LAYERSTATUS", c.layer_status);
    if (c.layer >= 0) PutInt("MORVIKSET", "LAYER", c.layer, 2);
    if (c.baseline >= 0) PutInt("MORVIKSET", "BASELINESTATUS", c.baseline);
    const hvset::LayerPlacementSettings s = hvset::LoadLayerSettings();
    EXPECT_EQ(c.want_status, s.layer_status) << c.layer_status;
    EXPECT_EQ(c.want_block, hvset::LayerBlockOf(s.layer)) << c.layer;
    EXPECT_EQ(c.want_layer, hvset::LayerIndexOf(s.layer)) << c.layer;
    EXPECT_EQ(c.want_baseline, s.baseline_status) << c.baseline;
  }
}

TEST_F(SettingsTest, TextSettingsDefaultsAndAlignment) {
  // Style and plot mode come from the arguments unless stored values replace them.
  hvset::PartsTextSettings s = hvset::LoadTextSettings(4, 1);
  EXPECT_EQ(4, s.style);
  EXPECT_EQ(1, s.plot_mode);
  EXPECT_EQ("2.5", s.height);
  EXPECT_EQ("0.8", s.char_ratio);
  EXPECT_EQ(5, s.color);
  EXPECT_EQ(6, s.alignment);
  // An IORGTYPE of 0 keeps the default alignment 6 while 9 is taken, and an IPLOTMODE of -1 keeps
  // the argument 1.
  PutInt("CADSET\\PARTSINFO", "IORGTYPE", 0);
  PutInt("CADSET\\PARTSINFO", "ISTYLE", 9, 2);  // not read while BSTYLE is unset
  PutInt("CADSET\\PARTSINFO", "IPLOTMODE", -1);
  EXPECT_EQ(6, hvset::LoadTextSettings(4, 1).alignment);
  EXPECT_EQ(4, hvset::LoadTextSettings(4, 1).style);
  EXPECT_EQ(1, hvset::LoadTextSettings(4, 1).plot_mode);
  PutInt("CADSET\\PARTSINFO", "IORGTYPE", 9);
  PutInt("CADSET\\PARTSINFO", "BSTYLE", 1);
  EXPECT_EQ(9, hvset::LoadTextSettings(4, 1).alignment);
  EXPECT_EQ(9, hvset::LoadTextSettings(4, 1).style);
  // Empty texts are not written.
  s.height.clear();
  s.height_list.clear();
  ASSERT_TRUE(hvset::SaveTextSettings(s));
  EXPECT_EQ("<missing>", GetText("CADSET\\PARTSINFO", "HEIGHT"));
  EXPECT_EQ("<missing>", GetText("CADSET\\PARTSINFO", "HEIGHTLIST"));
}

// Only non-negative numbers are kept: abc and -1 are dropped, and the trailing comma adds no empty
// entry.
TEST_F(SettingsTest, HistoryParseSkipsWhatIsNotANumber) {
  EXPECT_EQ((std::vector<std::string>{"2.5", "3"}), hvset::ParseHistory("2.5,abc,-1,3,"));
  EXPECT_TRUE(hvset::ParseHistory("").empty());
}

// A new value loses its unit text and goes to the front. It is refused when it holds no number, is
// negative, or numerically equals one already there (2.50 against 2.5). The list holds the ten
// newest values, and FormatHistory ends each entry with a comma.
TEST_F(SettingsTest, HistoryInsertRules) {
  std::vector<std::string> list = {"2.5"};
  hvset::AddToHistory(&list, "3.0mm");
  EXPECT_EQ((std::vector<std::string>{"3.0", "2.5"}), list);
  hvset::AddToHistory(&list, "2.50");
  hvset::AddToHistory(&list, "mm");
  hvset::AddToHistory(&list, "-2");
  EXPECT_EQ((std::vector<std::string>{"3.0", "2.5"}), list);
  for (int i = 10; i < 25; ++i) hvset::AddToHistory(&list, std::to_string(i));
  EXPECT_EQ(10u, list.size());
  EXPECT_EQ("24", list.front());
  EXPECT_EQ("24,23,22,21,20,19,18,17,16,15,", hvset::FormatHistory(list));
  // Parsing also keeps at most ten entries, here out of twelve.
  EXPECT_EQ(10u, hvset::ParseHistory("1,2,3,4,5,6,7,8,9,10,11,12,").size());
  EXPECT_EQ("", hvset::FormatHistory({}));
}

// The file sits at HOMEDIR\SYSDATADIR\WebCheck.ini. The check defaults to 1, and a stored empty
// text also reads as 1 because ini_read returns 0 for it, as for a missing key. Saving writes the
// digit as text.
TEST_F(SettingsTest, CheckOnStartupAndAgreementFlag) {
  hvsim::Host().profile["SYSTEM/HOMEDIR"] = "C:\\HV";
  hvsim::Host().profile["SYSTEM/SYSDATADIR"] = "data";
  EXPECT_EQ("C:\\HV\\data\\WebCheck.ini", hvset::WebCheckFile());
  EXPECT_EQ(1, hvset::LoadCheckOnStartup());
  hvtest::IniFile()["C:\\HV\\data\\WebCheck.ini|MORVIK|CheckOnStartup"] = "";
  EXPECT_EQ(1, hvset::LoadCheckOnStartup());
  ASSERT_TRUE(hvset::SaveCheckOnStartup(0));
  EXPECT_EQ("0", hvtest::IniFile()["C:\\HV\\data\\WebCheck.ini|MORVIK|CheckOnStartup"]);
  EXPECT_EQ(0, hvset::LoadCheckOnStartup());
  // The welcome flag defaults to 0 and round-trips through save and load.
  EXPECT_EQ(0, hvset::LoadShowWelcome());
  ASSERT_TRUE(hvset::SaveShowWelcome(1));
  EXPECT_EQ(1, hvset::LoadShowWelcome());
}

}  // namespace
