// CAD attribute settings: defaults, out-of-range results, storage.
#include <cstring>

#include "zw_fixture.h"

namespace {

using zwtest::ZwTest;

// Reads the layer name of `kind` into a 256-byte buffer and returns it as a string, so the test
// can compare whole names.
std::string layer_name(int kind) {
  char buf[256];
  KRAcadGetLayerName(kind, buf, sizeof buf);
  return buf;
}

// Reads the line type name of `kind` in the same way as layer_name.
std::string line_type(int kind) {
  char buf[256];
  KRAcadGetLineTypeName(kind, buf, sizeof buf);
  return buf;
}

// Each row calls its getter while the array is built, before any settings are loaded, so every
// result is a default or an out-of-range answer. Indices 0 and 15 give colour 7, while 16 and -1
// are outside the table and give colour 3.
TEST_F(ZwTest, DefaultsAndOutOfRangeResults) {
  struct Case {
    const char* what;
    int got;
    int want;
  } cases[] = {
      {"colour of index 12", KRAcadGetColor(12), 1},
      {"colour of index 0", KRAcadGetColor(0), 7},
      {"colour of index 15", KRAcadGetColor(15), 7},
      {"colour of index 16", KRAcadGetColor(16), 3},
      {"colour of index -1", KRAcadGetColor(-1), 3},
      {"colour flag of 16", KRAcadGetColorEnabled(16), 1},
      {"weight of thin solid", KRAcadGetLineWeight(5), 5},
      {"weight flag of thin solid", KRAcadGetLineWeightEnabled(5), 0},
      {"weight flag of chain", KRAcadGetLineWeightEnabled(3), 0},
      {"weight of kind 6", KRAcadGetLineWeight(6), 13},
      {"line type flag of chain", KRAcadGetLineTypeEnabled(3), 0},
      {"line type flag of kind 6", KRAcadGetLineTypeEnabled(6), 1},
      {"placement flag of kind 2", KRAcadGetLineTypePlacementEnabled(2), 1},
      {"layer flag of kind 6", KRAcadGetLayerEnabled(6), 1},
  };
  // The row's text names the failing getter in the test output.
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
  EXPECT_EQ(line_type(3), "CENTER");
  EXPECT_EQ(line_type(2), "DASHED2");
  EXPECT_EQ(line_type(6), "CONTINUOUS");
  EXPECT_EQ(layer_name(6), krzw::kCurrentLayerName);
  EXPECT_EQ(layer_name(0), krzw::kCurrentLayerName);
  // The buffer starts as "abc", so a call with size 0 can be seen to return 0.
  char buf[4] = "abc";
  // A null buffer gives 0 even when a size is passed.
  EXPECT_EQ(KRAcadGetLayerName(0, nullptr, 10), 0);
  EXPECT_EQ(KRAcadGetLineTypeName(0, buf, 0), 0);
  // With room for 4 bytes the getter copies 3 characters, adds the terminator and returns the 3 it
  // copied.
  EXPECT_EQ(KRAcadGetLineTypeName(0, buf, sizeof buf), 3);  // cut to the buffer
  EXPECT_STREQ(buf, "CON");
}

// Keys prefixed with "S" hold a colour's enabled flag, and "HT" keys hold a line type's placement
// flag. Unstored entries keep their defaults: colour 11 stays 4 and layer 1 stays the current
// layer name.
TEST_F(ZwTest, LoadTakesStoredValuesAndKeepsDefaultsOfMissingOnes) {
  PutInt("KESTRELACAD\\ACADCOLOR", "12", 250);
  PutInt("KESTRELACAD\\ACADCOLOR", "S12", 0);
  // Colour 0 must still read 7 after loading, which shows this stored 99 is skipped.
  PutInt("KESTRELACAD\\ACADCOLOR", "0", 99);  // index 0 is never read
  PutInt("KESTRELACAD\\ACADLINEWEIGHT", "5", 30);
  PutText("KESTRELACAD\\ACADLINETYPE", "3", "HIDDEN");
  PutInt("KESTRELACAD\\ACADLINETYPE", "HT1", 0);
  PutText("KESTRELACAD\\ACADLAYER", "2", "PARTS");
  KRAcadLoadSettings();
  EXPECT_EQ(KRAcadGetColor(12), 250);
  EXPECT_EQ(KRAcadGetColorEnabled(12), 0);
  EXPECT_EQ(KRAcadGetColor(0), 7);
  EXPECT_EQ(KRAcadGetColor(11), 4);
  EXPECT_EQ(KRAcadGetLineWeight(5), 30);
  EXPECT_EQ(line_type(3), "HIDDEN");
  EXPECT_EQ(KRAcadGetLineTypePlacementEnabled(1), 0);
  EXPECT_EQ(layer_name(2), "PARTS");
  EXPECT_EQ(layer_name(1), krzw::kCurrentLayerName);
}

// Colour 0 is set to 99 in memory, but Save writes neither "0" nor "S0", so the reload gives back
// the default 7. Colour 3 comes back as 42 from the store.
TEST_F(ZwTest, SaveWritesEverySectionAndNeverIndexZero) {
  krzw::CurrentAcadSettings().color[3] = 42;
  krzw::CurrentAcadSettings().color[0] = 99;
  KRAcadSaveSettings();
  // Line type 4 was never changed, so this shows that Save writes default entries too.
  EXPECT_EQ(GetText("KESTRELACAD\\ACADLINETYPE", "4"), "DIVIDE");
  EXPECT_EQ(GetText("KESTRELACAD\\ACADLAYER", "5"), krzw::kCurrentLayerName);
  EXPECT_EQ(GetText("KESTRELACAD\\ACADCOLOR", "0"), "<missing>");
  EXPECT_EQ(GetText("KESTRELACAD\\ACADCOLOR", "S0"), "<missing>");
  // Resetting to defaults before loading proves the 42 read next comes from the store and not from
  // memory.
  KRAcadSetDefaultSettings();
  KRAcadLoadSettings();
  EXPECT_EQ(KRAcadGetColor(3), 42);
  EXPECT_EQ(KRAcadGetColor(0), 7);
}

// With the layer library bound, the fake's keyword "PRO" prefixes the key path as "PRO\\…". After
// unbinding, the plain path is read.
TEST_F(ZwTest, KeywordOfTheBoundLayerSelectsTheKeyAndNoneWhileUnbound) {
  zwtest::Fake().keyword = "PRO";
  PutText("PRO\\KESTRELACAD\\ACADLAYER", "0", "WITHKEY");
  PutText("KESTRELACAD\\ACADLAYER", "0", "NOKEY");
  KRAcadLoadSettings();
  EXPECT_EQ(layer_name(0), "WITHKEY");
  krbind::Unbind(krbind::kLayer);
  KRAcadLoadSettings();
  EXPECT_EQ(layer_name(0), "NOKEY");
}

// Each field has its own clamp rule. For groupcmd and anglecmd, any nonzero value (5, -3) becomes
// 1. For CURCOLORS, 2 becomes 0.
TEST_F(ZwTest, PlacementOptionsLoadClamps) {
  struct Case {
    const char* name;
    int stored;
    // A member pointer lets one loop check a different field on each row.
    int32_t krzw::KRPlacementOptions::*field;
    int want;
  } cases[] = {
      {"groupcmd", 5, &krzw::KRPlacementOptions::group, 1},
      {"groupcmd", 0, &krzw::KRPlacementOptions::group, 0},
      {"CURCOLORS", 2, &krzw::KRPlacementOptions::cur_colors, 0},
      {"LAYERS", 1, &krzw::KRPlacementOptions::layers, 1},
      {"anglecmd", -3, &krzw::KRPlacementOptions::fixed_angle, 1},
      {"anglecmd", 0, &krzw::KRPlacementOptions::fixed_angle, 0},
      {"REFERPARTS", 1, &krzw::KRPlacementOptions::refer_parts, 1},
  };
  for (const Case& c : cases) {
    PutInt("KESTRELACAD\\INSERT", c.name, c.stored);
    // Values stored by earlier rows stay in the store, so each row checks only its own field.
    krzw::LoadPlacementOptions();
    EXPECT_EQ(krzw::PlacementOptions().*c.field, c.want) << c.name << "=" << c.stored;
  }
  struct Mirror {
    int stored;
    int want;
  } mirrors[] = {{7, 0}, {3, 3}, {-1, 0}, {1, 1}};
  for (const Mirror& m : mirrors) {
    PutInt("KESTRELACAD\\INSERT", "mirror", m.stored);
    krzw::LoadPlacementOptions();
    EXPECT_EQ(krzw::PlacementOptions().translate.mirror, m.want) << m.stored;
  }
  struct Angle {
    double stored;
    double want;
  } angles[] = {{400, 0}, {-10, 0}, {0, 0}, {360, 360}, {45.5, 45.5}};
  for (const Angle& a : angles) {
    PutDouble("KESTRELACAD\\INSERT", "angle", a.stored);
    krzw::LoadPlacementOptions();
    EXPECT_EQ(krzw::PlacementOptions().translate.angle, a.want) << a.stored;
  }
}

TEST_F(ZwTest, PlacementOptionsMissingValuesAndLayerName) {
  krzw::LoadPlacementOptions();
  // A reference to the live options, so each later load is seen through `o`.
  const krzw::KRPlacementOptions& o = krzw::PlacementOptions();
  // A missing integer reads as 0, which every row keeps.
  EXPECT_EQ(o.group, 0);
  EXPECT_EQ(o.fixed_angle, 0);
  // With nothing stored, the layer name falls back to "0", the colour index to 3 and the scale to
  // 1.0.
  EXPECT_STREQ(o.layer_name, "0");
  EXPECT_EQ(o.color_index, 3);
  EXPECT_EQ(o.translate.scale, 1.0);
  PutText("KESTRELACAD\\INSERT", "LAYERNAME", "PARTS-A");
  krzw::LoadPlacementOptions();
  EXPECT_STREQ(o.layer_name, "PARTS-A");
  // An empty stored layer name also falls back to "0".
  PutText("KESTRELACAD\\INSERT", "LAYERNAME", "");
  krzw::LoadPlacementOptions();
  EXPECT_STREQ(o.layer_name, "0");
}

// The angle is saved only while fixed_angle is set. With fixed_angle cleared, no "angle" key
// appears at all.
TEST_F(ZwTest, PlacementOptionsSaveWritesTheAngleOnlyWhenFixed) {
  krzw::KRPlacementOptions& o = krzw::PlacementOptions();
  o.fixed_angle = 0;
  o.translate.angle = 30;
  o.group = 1;
  krzw::SavePlacementOptions();
  EXPECT_EQ(GetText("KESTRELACAD\\INSERT", "angle"), "<missing>");
  o.fixed_angle = 1;
  krzw::SavePlacementOptions();
  // Reloading after the second save reads back the angle 30 and group 1. The layer name stays "0".
  krzw::LoadPlacementOptions();
  EXPECT_EQ(o.translate.angle, 30);
  EXPECT_EQ(o.group, 1);
  EXPECT_STREQ(o.layer_name, "0");
}

}  // namespace
