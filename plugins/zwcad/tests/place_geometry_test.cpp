// Placement of a part's geometry into the stand-in drawing.
#include <cmath>
#include <cstring>

#include "drawing_records.h"
#include "place_geometry.h"
#include "zw_fixture.h"

namespace {

using zwtest::FakeElement;
using zwtest::ZwTest;

// Mirror 1 negates x, 2 negates y and 3 negates both. A rotation of 90 maps (1,2) to (-2,1). With
// mirror 1, the rotation comes first and x is negated after, giving (2,1). In the last case (11,6)
// minus the origin (10,5) is (1,1), and scaling by 2 gives (2,2).
TEST(PlaceTransform, PointsGoThroughOriginRotationMirrorAndScale) {
  struct Case {
    double ox, oy, angle;
    int mirror;
    double scale, x, y, want_x, want_y;
  } cases[] = {
      {0, 0, 0, 1, 1, 1, 2, -1, 2},   // mirror x
      {0, 0, 90, 0, 1, 1, 2, -2, 1},  // rotation
      {0, 0, 90, 1, 1, 1, 2, 2, 1},   // rotated first, then mirrored
      {0, 0, 0, 2, 1, 1, 2, 1, -2},   // mirror y
      {0, 0, 0, 3, 1, 1, 2, -1, -2},  // both
      {10, 5, 0, 0, 2, 11, 6, 2, 2},  // origin moved to (0, 0), then scaled
  };
  for (const Case& c : cases) {
    matrix3x3 m;
    krzw::PlacementMatrix(c.ox, c.oy, c.angle, c.mirror, c.scale, &m);
    double x = c.x, y = c.y;
    transformPoint2(&x, &y, &m);
    EXPECT_NEAR(x, c.want_x, 1e-9) << c.angle << " " << c.mirror;
    EXPECT_NEAR(y, c.want_y, 1e-9) << c.angle << " " << c.mirror;
  }
}

// The major axis is the longer radius, laid along the axis angle, and the ratio is minor over
// major. The shift is 90 when ry is the longer radius: (10,20) gives major (0,20), ratio 0.5 and
// shift 90. A zero radius, or one of 1e-6, makes no ellipse, while 2e-6 against 5 gives the ratio
// 4e-7.
TEST(PlaceTransform, EllipseAxes) {
  struct Case {
    double rx, ry, axis;
    bool made;
    double major_x, major_y, ratio, shift;
  } cases[] = {
      {10, 20, 0, true, 0, 20, 0.5, 90},
      {20, 10, 0, true, 20, 0, 0.5, 0},
      {10, 10, 90, true, 0, 10, 1, 0},
      {10, 0, 0, false, 0, 0, 0, 0},
      {1e-6, 5, 0, false, 0, 0, 0, 0},
      {2e-6, 5, 0, true, 0, 5, 4e-7, 90},
  };
  for (const Case& c : cases) {
    double major[3] = {}, ratio = 0, shift = 0;
    EXPECT_EQ(krzw::EllipseAxes(c.rx, c.ry, c.axis, major, &ratio, &shift), c.made) << c.rx;
    if (!c.made) continue;
    EXPECT_NEAR(major[0], c.major_x, 1e-9) << c.rx << "," << c.ry;
    EXPECT_NEAR(major[1], c.major_y, 1e-9) << c.rx << "," << c.ry;
    EXPECT_NEAR(ratio, c.ratio, 1e-12);
    EXPECT_EQ(shift, c.shift);
  }
}

// Each placement test loads the default line types from the host's support folder, and sets the
// current colour to 2, weight 25, layer "0" and line type ByLayer. Its options place at (100, 50)
// with grouping on.
class Place : public ZwTest {
 protected:
  void SetUp() override {
    ZwTest::SetUp();
    zrxhost::SetSupportFolder(KR_TEST_SOURCE_DIR "/../../testing/zrxhost");
    LoadDefaultLineTypes();
    zrxhost::SetCurrentSettings(2, 25, u"0", u"ByLayer");
    // Works on a copy so that each test's edits go only into the options passed to
    // PlacePartGeometry.
    options_ = krzw::PlacementOptions();
    options_.translate.x = 100;
    options_.translate.y = 50;
    options_.group = 1;
    std::strcpy(options_.group_text, "M6x20");
  }
  static std::string Dump() { return zrxhost::DumpDrawing(); }
  static bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
  }
  krzw::KRPlacementOptions options_;
};

TEST_F(Place, EveryKindWithBasePointRecordGroupAndLinks) {
  // The part's own origin (1, 1) is moved onto the insertion point (100, 50). The line
  // (1,1)-(11,1) becomes (0,0)-(10,0) relative to it, and the x mirror turns that into
  // (100,50)-(90,50). The point (2,3) becomes (1,2), is mirrored to (-1,2) and lands at (99,52).
  zwtest::Fake().ox = 1;
  zwtest::Fake().oy = 1;
  zwtest::Fake().elements = {
      {1, 3, 0, {1, 1, 11, 1}},              // line
      {2, 5, 1, {2, 3}},                     // point
      {3, 12, 3, {1, 1, 4}},                 // circle
      {4, 1, 0, {1, 1, 5, 0, 90}},           // arc
      {5, 1, 0, {}},                         // text: not placed
      {11, 1, 5, {1, 1, 10, 20, 0}},         // ellipse
      {12, 1, 5, {1, 1, 20, 10, 0, 0, 90}},  // elliptic arc
  };
  options_.translate.mirror = 1;
  PlacePartGeometry(options_);
  const std::vector<ZcDbObjectId> ids = zrxhost::ModelSpaceIds();
  // Seven entities: the base point plus six elements, because the text element is not placed.
  ASSERT_EQ(ids.size(), 7u) << Dump();
  const std::string d = Dump();
  // Base point first: colour 5, the origin in its extended data.
  EXPECT_TRUE(Has(d, "POINT (100,50,0)\n    layer=0 color=5 linetype=ByLayer ltscale=0.5 weight=25"))
      << d;
  EXPECT_TRUE(Has(d, "xdata KESTREL_2: 1001=\"KESTREL_2\" 1010=(1,1,0)")) << d;
  // Mirrored in x about the insertion point, scale 1.
  EXPECT_TRUE(Has(d, "LINE (100,50,0)-(90,50,0)\n    layer=0 color=136 linetype=Continuous")) << d;
  EXPECT_TRUE(Has(d, "POINT (99,52,0)\n    layer=0 color=216 linetype=DASHED")) << d;
  EXPECT_TRUE(Has(d, "CIRCLE c=(100,50,0) r=4\n    layer=0 color=1 linetype=CENTER")) << d;
  // An arc from 0 to 90 degrees mirrored in x runs from 90 to 180.
  EXPECT_TRUE(Has(d, "ARC c=(100,50,0) r=5 a=1.570796..3.141593")) << d;
  // Mirrored: the axis angle 0 turns to 180, the major axis (ry) across it.
  EXPECT_TRUE(Has(d, "ELLIPSE c=(100,50,0) major=(0,-20,0) ratio=0.5 t=0..6.283185")) << d;
  // The quarter from 0 to 90 degrees of the x radius, mirrored, covers the
  // world angles 90 to 180: parameters -90 to 0 from the major axis at 180.
  EXPECT_TRUE(Has(d, "ELLIPSE c=(100,50,0) major=(-20,0,0) ratio=0.5 t=-1.570796..0")) << d;
  EXPECT_TRUE(Has(d, "weight=5")) << d;  // thin solid
  EXPECT_TRUE(Has(d, "groups:\n  KESTRELACAD_GROUP #")) << d;
  EXPECT_TRUE(Has(d, "description=\"M6x20\"")) << d;
  size_t links = 0;
  for (size_t at = d.find("link \""); at != std::string::npos; at = d.find("link \"", at + 1)) ++links;
  // Seven link texts, which matches the seven entities.
  EXPECT_EQ(links, 7u);
  char value[64];
  // Every entity, the base point included, carries a parts record that yields a PARTSN3= value.
  for (ZcDbObjectId id : ids) EXPECT_NE(GetPartsInfoValue(id, "PARTSN3=", value, sizeof value), 0);
  double origin[3];
  // ids[3] is the circle, so an element entity, not only the base point, carries the origin data.
  EXPECT_EQ(GetPartOriginXData(ids[3], origin), 1);
  // Every object opened during the placement has been closed again.
  EXPECT_EQ(zrxhost::OpenObjects(), 0);
}

TEST_F(Place, ScaleZeroPlacesAtScaleOne) {
  zwtest::Fake().elements = {{3, 1, 0, {2, 0, 3}}};
  // The circle at (2,0) lands at (102,50) with its radius of 3 unchanged, just as at scale 1.
  options_.translate.scale = 0;
  PlacePartGeometry(options_);
  EXPECT_TRUE(Has(Dump(), "CIRCLE c=(102,50,0) r=3\n")) << Dump();
}

TEST_F(Place, AttributeTable) {
  KRAcadSetDefaultSettings();
  krzw::AcadSettings& s = krzw::CurrentAcadSettings();
  // Disables entry 4 of the colour table, the second line's colour.
  s.color_enabled[4] = 0;
  zwtest::Fake().elements = {{1, 3, 0, {0, 0, 1, 0}}, {1, 4, 3, {0, 0, 2, 0}}};
  struct Case {
    // Each switch replaces one attribute of the first line (colour 3, kind 0) with the current
    // setting: colour 2, the ByLayer line type or weight 25. The second line keeps its mapped
    // colour 246, CENTER and weight 13 in every case, and the base point takes colour 2 only under
    // cur_colors.
    int cur_colors, line_types, line_weights;
    const char* first;   // the line of colour 3, kind 0
    const char* second;  // the line of colour 4, kind 3 (no S flags)
  } cases[] = {
      {0, 0, 0, "color=136 linetype=Continuous ltscale=0.5 weight=13",
       "color=246 linetype=CENTER ltscale=0.5 weight=13"},
      {1, 0, 0, "color=2 linetype=Continuous", "color=246 linetype=CENTER"},
      {0, 1, 0, "color=136 linetype=ByLayer", "color=246 linetype=CENTER"},
      {0, 0, 1, "color=136 linetype=Continuous ltscale=0.5 weight=25",
       "color=246 linetype=CENTER ltscale=0.5 weight=13"},
  };
  for (const Case& c : cases) {
    // Reset per case so that only this case's entities are in the dump.
    zrxhost::Reset();
    LoadDefaultLineTypes();
    zrxhost::SetCurrentSettings(2, 25, u"0", u"ByLayer");
    options_.cur_colors = c.cur_colors;
    options_.line_types = c.line_types;
    options_.line_weights = c.line_weights;
    PlacePartGeometry(options_);
    const std::string d = Dump();
    EXPECT_TRUE(Has(d, std::string("(101,50,0)\n    layer=0 ") + c.first)) << c.cur_colors << c.line_types << c.line_weights << "\n" << d;
    EXPECT_TRUE(Has(d, std::string("(102,50,0)\n    layer=0 ") + c.second)) << c.cur_colors << c.line_types << c.line_weights << "\n" << d;
    EXPECT_TRUE(Has(d, std::string("POINT (100,50,0)\n    layer=0 color=") + (c.cur_colors ? "2" : "5")))
        << d;
  }
}

TEST_F(Place, LayersByOptionsAndSettings) {
  zrxhost::AddLayer(u"WORK");
  zrxhost::SetCurrentSettings(2, 25, u"WORK", u"ByLayer");
  zwtest::Fake().elements = {{1, 3, 0, {0, 0, 1, 0}}, {1, 3, 1, {0, 0, 2, 0}}};
  // Layer switch off, settings at "現在の画層": everything on the current layer.
  PlacePartGeometry(options_);
  std::string d = Dump();
  EXPECT_FALSE(Has(d, "layer=0 ")) << d;
  // Layer switch on: kinds with the layer flag go to the options' layer, the
  // others to their own named layer (made when missing).
  zrxhost::Reset();
  // Kind 1 gets the named layer HIDDEN-LINES with its layer flag cleared. Kind 0 and the base
  // point go to the options' layer, PARTS.
  std::strcpy(krzw::CurrentAcadSettings().layer[1], "HIDDEN-LINES");
  krzw::CurrentAcadSettings().layer_enabled[1] = 0;
  options_.layers = 1;
  std::strcpy(options_.layer_name, "PARTS");
  PlacePartGeometry(options_);
  d = Dump();
  EXPECT_TRUE(Has(d, "(101,50,0)\n    layer=PARTS ")) << d;
  EXPECT_TRUE(Has(d, "(102,50,0)\n    layer=HIDDEN-LINES ")) << d;
  EXPECT_TRUE(Has(d, "POINT (100,50,0)\n    layer=PARTS ")) << d;
}

TEST_F(Place, KindsNotPlacedAreLeftOutButBasePointAndRecordStay) {
  // Kind 1 is not placed, so both lines are left out. The single remaining entity still carries
  // the record with the MAKERN= value.
  krzw::CurrentAcadSettings().line_type_placed[1] = 0;
  zwtest::Fake().elements = {{1, 3, 1, {0, 0, 1, 0}}, {1, 3, 1, {0, 0, 2, 0}}};
  PlacePartGeometry(options_);
  const std::vector<ZcDbObjectId> ids = zrxhost::ModelSpaceIds();
  ASSERT_EQ(ids.size(), 1u);
  char value[32];
  EXPECT_NE(GetPartsInfoValue(ids[0], "MAKERN=", value, sizeof value), 0);
}

TEST_F(Place, ReplacementErasesTheEarlierPartAlsoWithoutElements) {
  zwtest::Fake().elements = {{1, 3, 0, {0, 0, 1, 0}}};
  PlacePartGeometry(options_);
  // ids[0] is the base point and ids[1] is the line of the first part.
  const ZcDbObjectId first_line = zrxhost::ModelSpaceIds()[1];
  krzw::PlacementOptions().refer_parts = 1;
  krzw::PlacementOptions().refer_part = first_line;
  zwtest::Fake().elements = {{3, 3, 0, {0, 0, 2}}};
  // Picking the earlier part's line erases that whole part together with its record, places the
  // circle in its place and clears refer_part.
  PlacePartGeometry(options_);
  EXPECT_EQ(krzw::PlacementOptions().refer_part, 0);
  std::string d = Dump();
  EXPECT_FALSE(Has(d, "LINE")) << d;
  EXPECT_TRUE(Has(d, "CIRCLE")) << d;
  EXPECT_TRUE(Has(d, "XRECORD erased")) << d;
  // The erased group's name is taken again.
  EXPECT_TRUE(Has(d, "KESTRELACAD_GROUP #")) << d;

  krzw::PlacementOptions().refer_part = zrxhost::ModelSpaceIds()[1];
  // With no elements the earlier part is still erased, and no new base point is placed, so model
  // space ends up empty.
  zwtest::Fake().elements.clear();
  PlacePartGeometry(options_);
  EXPECT_TRUE(zrxhost::ModelSpaceIds().empty()) << Dump();
}

TEST_F(Place, NothingWithoutDatabaseOrWhileTheCoreIsUnbound) {
  zwtest::Fake().elements = {{1, 3, 0, {0, 0, 1, 0}}};
  // Without a database nothing is placed, yet refer_part is still cleared.
  krzw::PlacementOptions().refer_part = 77;
  zrxhost::HostOptions().has_database = false;
  PlacePartGeometry(options_);
  EXPECT_EQ(krzw::PlacementOptions().refer_part, 0);
  zrxhost::HostOptions().has_database = true;
  // With the base library unbound, no entity and no parts-info dictionary are made.
  krbind::Unbind(krbind::kBase);
  PlacePartGeometry(options_);
  EXPECT_TRUE(zrxhost::ModelSpaceIds().empty());
  EXPECT_FALSE(Has(Dump(), "KR_PARTSINFO_DICT"));
}

TEST_F(Place, DegenerateEllipseGivesNoEntityButAZeroCircleIsTried) {
  // An ellipse with a zero radius makes no entity, but the zero-radius circle is still created.
  zwtest::Fake().elements = {{11, 3, 0, {0, 0, 10, 0, 0}}, {3, 3, 0, {0, 0, 0}}};
  PlacePartGeometry(options_);
  const std::string d = Dump();
  EXPECT_FALSE(Has(d, "ELLIPSE")) << d;
  EXPECT_TRUE(Has(d, "CIRCLE c=(100,50,0) r=0")) << d;
}

}  // namespace
