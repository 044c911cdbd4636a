// Placement into the host: the element transformation, the placement
// matrix, the base line, the attributes, the snap points, the placed part
// with its group, and its pose read back. Expected values are worked out by
// hand from the geometry, not from the code.
#include <cmath>

#include "element_props.h"
#include "hv_fakecore.h"
#include "kr_port.h"
#include "placement.h"
#include "placement_panel.h"

namespace {

using hvhost::GetDouble;
using hvhost::HostElementRecord;
using hvtest::Core;
using hvtest::CoreElement;
using hvtest::PlacementTest;

// Entry for the first point case: a non-finite matrix value must give the same 1e10 result as a
// NaN coordinate or an overflowing product.
constexpr double kInf = INFINITY;

// Fills a six-entry matrix in the order the transform reads it, x' = a·x + b·y + e and y' = c·x +
// d·y + f, as the "line end" case shows: (10, 0) under {0, -1, 1, 0, 0, 0} becomes (0, 10).
void M(double out[6], double a, double b, double c, double d, double e, double f) {
  out[0] = a, out[1] = b, out[2] = c, out[3] = d, out[4] = e, out[5] = f;
}

// Points go through the full matrix, so "plain" maps (1, 1) to (2·1 + 1, 3·1 + 1) = (3, 4). A
// non-finite result is expected as 1e10 in both coordinates, whether it comes from an infinite
// entry, a NaN coordinate or 1e300·1e300 overflowing.
TEST(TransformHostElement, PointsDirectionsRadiiAndFlags) {
  struct Case {
    const char* what;
    double m[6];
    HostElementRecord in;
    int x_off, y_off;
    double x, y;
  } points[] = {
      {"plain", {2, 0, 0, 3, 1, 1}, hvsim::PointRecord(1, 1), hvhost::kFirstX, hvhost::kFirstY, 3, 4},
      {"infinite entry", {kInf, 0, 0, 1, 0, 0}, hvsim::PointRecord(1, 1), hvhost::kFirstX, hvhost::kFirstY, 1e10, 1e10},
      {"nan coordinate", {1, 0, 0, 1, 0, 0}, hvsim::PointRecord(NAN, 1), hvhost::kFirstX, hvhost::kFirstY, 1e10, 1e10},
      {"product overflows", {1e300, 0, 0, 1, 0, 0}, hvsim::PointRecord(1e300, 1), hvhost::kFirstX, hvhost::kFirstY,
       1e10, 1e10},
      {"line end", {0, -1, 1, 0, 0, 0}, hvsim::LineRecord(0, 0, 10, 0), hvhost::kLineEndX, hvhost::kLineEndY, 0, 10},
  };
  // Each case also checks that the record type is copied to the output unchanged.
  for (const Case& c : points) {
    HostElementRecord out;
    hvparts::TransformHostElement(&out, c.in, c.m);
    EXPECT_DOUBLE_EQ(c.x, GetDouble(out, c.x_off)) << c.what;
    EXPECT_DOUBLE_EQ(c.y, GetDouble(out, c.y_off)) << c.what;
    EXPECT_EQ(c.in.type, out.type) << c.what;
  }

  // A stored direction (cos, sin) uses only the four linear entries, so the (5, 5) offset of the
  // rotation case has no effect. It is then renormalised: (0, 1) under a scale of 3 becomes (0, 3)
  // and then (0, 1) again. A zero vector stays zero and a NaN cosine gives (1, 0).
  struct Dir {
    const char* what;
    double m[6];
    double c, s, rc, rs;
  } dirs[] = {
      {"rotation", {0, -1, 1, 0, 5, 5}, 1, 0, 0, 1},
      {"scaled back to unit", {3, 0, 0, 3, 0, 0}, 0, 1, 0, 1},
      {"zero length divided by 1", {1, 0, 0, 1, 0, 0}, 0, 0, 0, 0},
      {"nan gives (1, 0)", {1, 0, 0, 1, 0, 0}, NAN, 0, 1, 0},
  };
  for (const Dir& d : dirs) {
    // The arc's start direction is overwritten with the case values before transforming.
    HostElementRecord in = hvsim::ArcRecord(0, 0, 1, 0, 90);
    hvhost::SetDouble(&in, hvhost::kArcStartCos, d.c);
    hvhost::SetDouble(&in, hvhost::kArcStartSin, d.s);
    HostElementRecord out;
    hvparts::TransformHostElement(&out, in, d.m);
    EXPECT_NEAR(d.rc, GetDouble(out, hvhost::kArcStartCos), 1e-12) << d.what;
    EXPECT_NEAR(d.rs, GetDouble(out, hvhost::kArcStartSin), 1e-12) << d.what;
  }

  // The radius is multiplied by the square root of |m0·m3 − m1·m2|, so 5 under a scale of 2
  // becomes 10. The direction flag is kept only for a positive determinant; otherwise it becomes 1
  // minus itself.
  struct Radius {
    double m[6];
    double r;
    int16_t flag;
    double rr;
    int16_t rflag;
  } radii[] = {
      {{2, 0, 0, 2, 0, 0}, 5, 0, 10, 0},         // det 4: root 2, flag kept
      {{-2, 0, 0, 2, 0, 0}, 5, 0, 10, 1},        // det -4: |det|, flag 1 - 0
      {{-1, 0, 0, 1, 0, 0}, 5, 1, 5, 0},         // mirror turns 1 into 0
      {{1e-9, 0, 0, 1e-9, 0, 0}, 5, 0, 0, 0},    // det 1e-18 below 1e-17: 0
      {{1e60, 0, 0, 1e60, 0, 0}, 5, 0, 5e50, 0}, // det 1e120 above 1e100: 1e50
      {{0, 0, 0, 0, 0, 0}, 5, 1, 0, 0},          // det 0 is not above 0: flag flips
  };
  for (const Radius& c : radii) {
    HostElementRecord in = hvsim::CircleRecord(0, 0, c.r);
    hvhost::SetInt16(&in, hvhost::kCircleDirFlag, c.flag);
    HostElementRecord out;
    hvparts::TransformHostElement(&out, in, c.m);
    // The cases carry no name, so m[0] labels a failure.
    EXPECT_DOUBLE_EQ(c.rr, GetDouble(out, hvhost::kRadius)) << c.m[0];
    EXPECT_EQ(c.rflag, hvhost::GetInt16(out, hvhost::kCircleDirFlag)) << c.m[0];
  }
}

// The table pairs codes 1–3 with 7–9 and swaps 10 with 11, while 4–6 map to themselves. The
// rotation keeps every code because its determinant 0·0 − (−3)·3 = 9 is positive.
TEST(TransformHostElement, TextAlignmentMirrorsOnlyWhenTheDeterminantIsNotPositive) {
  const int16_t codes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  const int16_t mirrored[] = {7, 8, 9, 4, 5, 6, 1, 2, 3, 11, 10};
  for (size_t i = 0; i < std::size(codes); ++i) {
    // Value-initialised, so the direction sine starts at 0 and the writing direction is (1, 0).
    HostElementRecord in{};
    in.type = hvhost::kText;
    hvhost::SetDouble(&in, hvhost::kTextDirCos, 1);
    hvhost::SetDouble(&in, hvhost::kTextHeight, 2);
    hvhost::SetInt16(&in, hvhost::kTextAlign, codes[i]);
    double keep[6], mirror[6];
    M(keep, 0, -3, 3, 0, 0, 0);  // rotation by 90 and scale 3
    M(mirror, -1, 0, 0, 1, 0, 0);
    HostElementRecord out;
    hvparts::TransformHostElement(&out, in, keep);
    EXPECT_EQ(codes[i], hvhost::GetInt16(out, hvhost::kTextAlign));
    // The height 2 is multiplied by the root of the determinant 9, giving 6.
    EXPECT_DOUBLE_EQ(6, GetDouble(out, hvhost::kTextHeight));
    // The direction (1, 0) becomes (0, 3) and is renormalised to (0, 1).
    EXPECT_NEAR(1, GetDouble(out, hvhost::kTextDirSin), 1e-12);
    // A determinant of −1 is not positive, so every code goes through the mirror table.
    hvparts::TransformHostElement(&out, in, mirror);
    EXPECT_EQ(mirrored[i], hvhost::GetInt16(out, hvhost::kTextAlign)) << codes[i];
    // The writing direction (-1, 0) is reversed again: the text still reads left to right.
    EXPECT_DOUBLE_EQ(1, GetDouble(out, hvhost::kTextDirCos));
  }
}

// The expected entries show the order: rotation by angle when angle_on, then scale when scale_on,
// then the mirrors, then the layer scale. In the last case the layer scale halves {0, −2, 2, 0} to
// {0, −1, 1, 0}. With both switches off, the angle 30 and the scale 7 of the first case are
// ignored.
TEST_P(PlacementTest, MatrixOrderOfRotationScaleMirrorsAndLayerScale) {
  struct Case {
    const char* what;
    int16_t angle_on;
    double angle;
    int16_t scale_on;
    double scale;
    int16_t xm, ym;
    double layer_scale;
    double expect[4];
  } cases[] = {
      {"nothing on", 0, 30, 0, 7, 0, 0, 1, {1, 0, 0, 1}},
      {"rotation 90 then scale 2", 1, 90, 1, 2, 0, 0, 1, {0, -2, 2, 0}},
      {"x mirror", 0, 0, 0, 1, 1, 0, 1, {-1, 0, 0, 1}},
      {"y mirror", 0, 0, 0, 1, 0, 1, 1, {1, 0, 0, -1}},
      {"both mirrors are a half turn", 0, 0, 0, 1, 1, 1, 1, {-1, 0, 0, -1}},
      // rotate 90, then mirror x: (x, y) -> (-y, x) -> (y, x)
      {"rotation before the mirror", 1, 90, 0, 1, 1, 0, 1, {0, 1, 1, 0}},
      {"layer scale last", 1, 90, 1, 2, 0, 0, 0.5, {0, -1, 1, 0}},
  };
  for (const Case& c : cases) {
    ctx.angle_on = c.angle_on, ctx.angle = c.angle, ctx.scale_on = c.scale_on, ctx.scale = c.scale;
    ctx.x_mirror = c.xm, ctx.y_mirror = c.ym, ctx.layer_scale = c.layer_scale;
    hvparts::BuildPlacementMatrix(&ctx);
    // Rotation by 90 degrees leaves rounding in cos and sin, so the linear entries are compared
    // with a tolerance; the two offset entries must stay exactly 0.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(c.expect[i], ctx.matrix[i], 1e-12) << c.what << " " << i;
    EXPECT_EQ(0, ctx.matrix[4]);
    EXPECT_EQ(0, ctx.matrix[5]);
  }
  // Both a zero direction and one with a NaN component give the identity matrix.
  double m[6];
  hvparts::RotationFromDirection(0, 0, m);
  EXPECT_EQ((std::vector<double>{1, 0, 0, 1, 0, 0}), std::vector<double>(m, m + 6));
  hvparts::RotationFromDirection(NAN, 1, m);
  EXPECT_EQ((std::vector<double>{1, 0, 0, 1, 0, 0}), std::vector<double>(m, m + 6));
}

// Mirroring across both axes is a half turn with a positive determinant, so the flags stay 0; a
// single mirror flips them to 1. The centre (1, 0) goes to (−1, 0) under an x mirror, alone or
// with the y mirror, and stays put under a y mirror alone.
TEST_P(PlacementTest, MirrorsKeepOrFlipTheDirectionFlags) {
  // An arc of radius 2 about (1, 0) from 0 to 90 degrees, counter-clockwise.
  Core().elements = {{4, 1, 0, {1, 0, 2, 0, 90}}, {3, 1, 0, {0, 0, 1}}};
  struct Case {
    int16_t xm, ym;
    int16_t flag;
    double cx, cy;
  } cases[] = {{1, 1, 0, -1, 0}, {1, 0, 1, -1, 0}, {0, 1, 1, 1, 0}};
  for (const Case& c : cases) {
    // Every case starts from a fresh host with the parameterised call mode and layer scale 1,
    // since OfType(...).at(0) would otherwise find the previous case's arc.
    hvsim::ResetHost();
    hvsim::Host().call_mode = GetParam();
    hvsim::Host().layer_info.scale[0] = 1;
    ctx.x_mirror = c.xm, ctx.y_mirror = c.ym, ctx.mode = 1;
    // Three placed elements: the origin dot, the arc and the circle.
    ASSERT_EQ(3, hvparts::PlacePartElements(&ctx));
    const hvhost::Element arc = OfType(hvhost::kArc).at(0), circle = OfType(hvhost::kCircle).at(0);
    EXPECT_EQ(c.flag, hvhost::GetInt16(hvsim::Host().elements[arc].record, hvhost::kArcDirFlag));
    EXPECT_EQ(c.flag, hvhost::GetInt16(hvsim::Host().elements[circle].record, hvhost::kCircleDirFlag));
    EXPECT_NEAR(c.cx, D(arc, hvhost::kFirstX), 1e-12);
    EXPECT_NEAR(c.cy, D(arc, hvhost::kFirstY), 1e-12);
  }
}

// For a line, the place point P is projected onto the line through the pass point Q parallel to
// the base line, and that line's angle is returned. The first two lines lean by 0.00005 over 10,
// yet the expected feet (7, 2) and (1, 3) and the angles 90 and 0 hold within 1e-9, so nearly
// axis-parallel lines are treated as exactly parallel. For a circle or arc, P moves along its
// direction from the centre to Q's distance from the centre, and the angle is that direction minus
// 90. For example, P (−3, 1) about (1, 1) points at 180 degrees and Q lies 2 away, giving (−1, 1)
// and 90.
TEST_P(PlacementTest, ProjectOntoBaseLine) {
  struct Case {
    const char* what;
    HostElementRecord base;
    double px, py, qx, qy;
    double x, y, angle;
  } cases[] = {
      {"vertical line", hvsim::LineRecord(5, 0, 5.00005, 10), 1, 2, 7, 3, 7, 2, 90},
      {"horizontal line", hvsim::LineRecord(0, 1, 10, 1.00005), 1, 2, 7, 3, 1, 3, 0},
      // slope 1 through Q (0, 0): the foot of (2, 0) is (1, 1); 45 degrees
      {"rising line", hvsim::LineRecord(0, 0, 4, 4), 2, 0, 0, 0, 1, 1, 45},
      // slope -1 through Q (0, 0): the foot of (2, 0) is (1, -1); -45 + 180
      {"falling line", hvsim::LineRecord(0, 0, 4, -4), 2, 0, 0, 0, 1, -1, 135},
      // centre (0, 0), pass point at distance 5; P at 45 degrees (offsets 0.9, 0.9)
      {"circle, offsets below 1", hvsim::CircleRecord(0, 0, 3), 0.9, 0.9, 5, 0, 5 * std::sqrt(0.5),
       5 * std::sqrt(0.5), -45},
      {"arc straight up", hvsim::ArcRecord(0, 0, 3, 0, 90), 0, 4, 0, 2, 0, 2, 0},
      {"circle to the left", hvsim::CircleRecord(1, 1, 3), -3, 1, 1, 3, -1, 1, 90},
      {"a point is no base line", hvsim::PointRecord(0, 0), 3, 4, 0, 0, 3, 4, 0},
  };
  for (const Case& c : cases) {
    // Each case adds its own base element; the earlier ones stay in the host.
    ctx.base_line_element = hvsim::AddElement(c.base);
    ctx.place_x = c.px, ctx.place_y = c.py, ctx.pass_x = c.qx, ctx.pass_y = c.qy;
    EXPECT_NEAR(c.angle, hvparts::ProjectOntoBaseLine(&ctx), 1e-9) << c.what;
    EXPECT_NEAR(c.x, ctx.place_x, 1e-9) << c.what;
    EXPECT_NEAR(c.y, ctx.place_y, 1e-9) << c.what;
  }
}

// The second argument selects the line-type slot and the third the colour slot. With a slot colour
// of 0 the built-in table applies; index 16 lies outside it and gives 4.
TEST_P(PlacementTest, ResolveElementAttributesColoursAndLayers) {
  const int built_in[16] = {4, 1, 12, 9, 10, 11, 13, 8, 15, 1, 4, 5, 2, 3, 6, 7};
  hvset::PlacementSettings& s = hvparts::CurrentPlacementSettings();
  for (int k = 0; k < 16; ++k) s.color[k] = 0;
  for (int k = 0; k < 16; ++k) {
    hvparts::ResolveElementAttributes(&ctx, 0, k);
    EXPECT_EQ(built_in[k], ctx.color) << k;
  }
  hvparts::ResolveElementAttributes(&ctx, 0, 16);  // out of range
  EXPECT_EQ(4, ctx.color);
  s.color[3] = 14;
  hvparts::ResolveElementAttributes(&ctx, 0, 3);
  EXPECT_EQ(14, ctx.color);
  // The current colour only where its switch for the colour is set.
  hvsim::Host().current_attributes.color = 6;
  hvsim::Host().current_attributes.layer = 35;
  hvsim::Host().current_attributes.line_type = 9;
  // The host's current colour and layer (6 and 35) replace the slot values only while both this
  // switch and the slot's own switch are on.
  ctx.current_color = 1;
  s.current_color[3] = 1;
  hvparts::ResolveElementAttributes(&ctx, 0, 3);
  EXPECT_EQ(6, ctx.color);
  EXPECT_EQ(35, ctx.layer);
  s.line_type[2] = 4;
  s.current_line_type[2] = 1;
  // Slot 2's own switch is on but the context's is off, so the slot value 4 is used; turning the
  // context switch on gives the host's 9.
  hvparts::ResolveElementAttributes(&ctx, 2, 3);
  EXPECT_EQ(4, ctx.line_type);
  ctx.current_line_type = 1;
  hvparts::ResolveElementAttributes(&ctx, 2, 3);
  EXPECT_EQ(9, ctx.line_type);
  // The specified layer: block 2 layer 5 -> 37; past 1024 it carries 1024.
  ctx.layer_toggle = 1;
  // The fields are the layer choice, the layer number and the base-line choice.
  hvparts::CurrentLayerSettings() = {hvset::kLayerSpecified, 2 * 16 + 5, hvset::kBaseNormal};
  hvparts::ResolveElementAttributes(&ctx, 0, 1);
  EXPECT_EQ(37, ctx.layer);
  hvparts::CurrentLayerSettings().layer = 1024 + 70 * 16 + 3;
  hvparts::ResolveElementAttributes(&ctx, 0, 1);
  EXPECT_EQ(1024 + 70 * 16 + 3, ctx.layer);
  // Above 1024 the value splits as 1024 plus the block times 16 plus the layer in the low four
  // bits: block 70, layer 3.
  EXPECT_EQ(70, (ctx.layer - 1024) / 16);
  EXPECT_EQ(3, ctx.layer & 15);
}

TEST_P(PlacementTest, SnapMarksSkipTheOriginAndCollinearPoints) {
  InEntry([this] {
    ctx.mode = 1;
    const hvhost::Element a = hvsim::AddElement(hvsim::LineRecord(0, 0, 10, 0));
    const hvhost::Element b = hvsim::AddElement(hvsim::LineRecord(0, 0, 20, 0));
    const hvhost::Element c = hvsim::AddElement(hvsim::PointRecord(3, 4));
    // The snap state begins at 1, and each call returns the state after it.
    hvparts::SnapState snap = {1, 0, 0, 0, 0};
    // A line from the origin: its start is skipped, its end becomes JMARKPT1.
    snap.state = hvparts::WriteSnapMarks(&ctx, a, &snap, 0.0005, 0, 33);
    // (0.0005, 0) counts as the origin, so nothing is written and the state stays 1.
    EXPECT_EQ(1, snap.state);
    snap.state = hvparts::WriteSnapMarks(&ctx, a, &snap, 10, 0, 34);
    EXPECT_EQ(2, snap.state);
    const hvsim::Property* p = Prop(a, "JMARKPT1");
    ASSERT_TRUE(p);
    // 18 bytes: x as a little-endian double at offset 0 and the 16-bit code at offset 16, with 8
    // bytes between them.
    ASSERT_EQ(18u, p->data.size());
    EXPECT_EQ(10, kr_get_lef64(p->data.data()));
    EXPECT_EQ(34, kr_get_le16(p->data.data() + 16));
    // On the line through the origin and (10, 0), on either side: no JMARKPT2.
    for (double x : {20.0, 5.0, -4.0, 10.0}) {
      // A y offset of 0.0004 still counts as on the line. Points beyond either end, or on top of
      // the first mark, are skipped too.
      snap.state = hvparts::WriteSnapMarks(&ctx, b, &snap, x, 0.0004, 34);
      EXPECT_EQ(2, snap.state) << x;
    }
    EXPECT_FALSE(Prop(b, "JMARKPT2"));
    snap.state = hvparts::WriteSnapMarks(&ctx, c, &snap, 3, 4, 16);
    EXPECT_EQ(3, snap.state);
    EXPECT_TRUE(Prop(c, "JMARKPT2"));
    // Done, preview, state 0: unchanged.
    EXPECT_EQ(3, hvparts::WriteSnapMarks(&ctx, c, &snap, 7, 7, 16));
    // In preview mode (2) nothing is written, even from state 1.
    snap.state = 1;
    ctx.mode = 2;
    EXPECT_EQ(1, hvparts::WriteSnapMarks(&ctx, c, &snap, 7, 7, 16));
  });
}

// A part about its origin (2, 1): a line from the origin, a circle, an arc,
// a point and a chain line (line type 3).
void TestPart() {
  // Each entry lists the element type first (1 line, 3 circle, 4 arc, 2 point) and its coordinates
  // last; the chain line's third field is its line type 3.
  Core().org_x = 2, Core().org_y = 1;
  Core().elements = {
      {1, 1, 0, {2, 1, 12, 1}},  {3, 2, 0, {2, 6, 2}}, {4, 1, 0, {2, 1, 3, 0, 90}},
      {2, 1, 0, {4, 1}},          {1, 4, 3, {2, 1, 2, 11}},
  };
}

// Placed at (100, 50) and turned by 90: a part point is taken relative to the origin (2, 1),
// rotated, then shifted. So the line end (12, 1) becomes (10, 0), then (0, 10), then (100, 60).
TEST_P(PlacementTest, PlacedPartCarriesItsPropertiesAndGroup) {
  TestPart();
  InEntry([this] {
    ctx.mode = 1;
    ctx.place_x = 100, ctx.place_y = 50;
    ctx.angle_on = 1, ctx.angle = 90;
    ctx.mark_list = hvhost::MarkAssign();
    EXPECT_EQ(6, hvparts::PlacePartElements(&ctx));  // the dot and five elements
    // Builds the group from the marked elements and empties the mark list, as checked at the end.
    hvparts::FinishPartGroup(&ctx);
  });
  const auto points = OfType(hvhost::kPoint);
  ASSERT_EQ(2u, points.size());
  // The origin dot at the placement point, carrying the part origin.
  EXPECT_DOUBLE_EQ(100, D(points[0], hvhost::kFirstX));
  EXPECT_DOUBLE_EQ(50, D(points[0], hvhost::kFirstY));
  // The dot's BASEORIG holds the part origin as two doubles, x at offset 0 and y at offset 8.
  const hvsim::Property* base = Prop(points[0], "BASEORIG");
  ASSERT_TRUE(base);
  EXPECT_EQ(2, kr_get_lef64(base->data.data()));
  EXPECT_EQ(1, kr_get_lef64(base->data.data() + 8));
  // MORVIK2 marks the part's own elements, not the origin dot.
  EXPECT_FALSE(Prop(points[0], "MORVIK2"));
  // The line (0,0)-(10,0) of the part turned by 90 degrees: (100,50)-(100,60).
  const auto lines = OfType(hvhost::kLine);
  ASSERT_EQ(2u, lines.size());
  EXPECT_NEAR(100, D(lines[0], hvhost::kLineEndX), 1e-9);
  EXPECT_NEAR(60, D(lines[0], hvhost::kLineEndY), 1e-9);
  EXPECT_TRUE(Prop(lines[0], "MORVIK2"));
  // Snap points: the line's end (its start is the origin), then the circle's centre.
  const hvsim::Property* j1 = Prop(lines[0], "JMARKPT1");
  ASSERT_TRUE(j1);
  // The snap mark holds the part's own coordinate 12, not the placed 100.
  EXPECT_EQ(12, kr_get_lef64(j1->data.data()));
  EXPECT_EQ(34, kr_get_le16(j1->data.data() + 16));
  const hvhost::Element circle = OfType(hvhost::kCircle).at(0);
  const hvsim::Property* j2 = Prop(circle, "JMARKPT2");
  ASSERT_TRUE(j2);
  // The circle centre's snap code is 49, where the line end's is 34.
  EXPECT_EQ(49, kr_get_le16(j2->data.data() + 16));
  // The group with the part information in its order.
  const auto groups = OfType(hvhost::kGroup);
  ASSERT_EQ(1u, groups.size());
  const auto& g = hvsim::Host().elements[groups[0]];
  // Six members: the dot and the five part elements.
  EXPECT_EQ(6u, g.members.size());
  std::vector<std::string> names;
  for (const hvsim::Property& p : g.properties) names.push_back(p.name);
  EXPECT_EQ((std::vector<std::string>{"PARTSOPTIONDATA", "PARTSID", "PARTSINDEX", "HINNMEI2", "HINNMEI1",
                                      "MAKERNAME", "CLASSNAME", "MAKERINFOLINK"}),
            names);
  // Index 4 is HINNMEI1 in the order above; both values are read as NUL-terminated strings.
  EXPECT_EQ("bolts\thex", std::string(reinterpret_cast<const char*>(g.properties[4].data.data())));
  EXPECT_EQ("d=6\r\n", std::string(reinterpret_cast<const char*>(g.properties[0].data.data())));
  EXPECT_EQ(0, ctx.mark_list);
  // Exactly one core call is made for the whole placement.
  EXPECT_EQ((std::vector<std::string>{"download 1"}), Core().calls);
}

// place_status[3] = 0 drops elements of line type 3, and orig_dot_status = 1 drops the origin dot.
// So four of the five part elements are placed, and one line and one point remain.
TEST_P(PlacementTest, SettingsDropChainLinesAndTheOriginDot) {
  TestPart();
  hvparts::CurrentPlacementSettings().place_status[3] = 0;
  hvparts::CurrentPlacementSettings().orig_dot_status = 1;
  InEntry([this] {
    ctx.mode = 1;
    EXPECT_EQ(4, hvparts::PlacePartElements(&ctx));
  });
  EXPECT_EQ(1u, OfType(hvhost::kLine).size());
  EXPECT_EQ(1u, OfType(hvhost::kPoint).size());
  // Every property left is MORVIK2: no BASEORIG and no snap mark is written in this run.
  for (const auto& [h, e] : hvsim::Host().elements)
    for (const hvsim::Property& p : e.properties) EXPECT_EQ("MORVIK2", p.name) << h;
}

// Preview mode creates no element and makes no core call; it only logs rubber-band feedback.
TEST_P(PlacementTest, PreviewDrawsRubberBandOnly) {
  TestPart();
  ctx.mode = 2;
  ctx.place_x = 10;
  EXPECT_EQ(0, hvparts::PlacePartElements(&ctx));
  std::vector<std::string> feedback;
  for (const std::string& l : hvsim::Host().log)
    if (l.rfind("feedback", 0) == 0) feedback.push_back(l.substr(0, 15));
  EXPECT_EQ((std::vector<std::string>{"feedback 0 line", "feedback 2 circ", "feedback 3 arc ", "feedback 0 line"}),
            feedback);
  EXPECT_TRUE(hvsim::Host().elements.empty());
  EXPECT_TRUE(Core().calls.empty());
}

// Angles come back normalised to (−180, 180]. A y mirror reads back as mirror 2 with the same
// angle, and an x mirror alone as mirror 2 with 180 added (0 becomes 180). Both mirrors read back
// as a half turn without a mirror (60 becomes −120).
TEST_P(PlacementTest, PoseReadBackReproducesAngleAndMirror) {
  TestPart();
  struct Case {
    double angle;
    int16_t xm, ym;
    double expect_angle;
    int expect_mirror;
  } cases[] = {
      {30, 0, 0, 30, 0},    {-120, 0, 0, -120, 0}, {180, 0, 0, 180, 0}, {45, 0, 1, 45, 2},
      {-90, 0, 1, -90, 2},  {0, 1, 0, 180, 2},     {60, 1, 1, -120, 0},
  };
  for (const Case& c : cases) {
    hvsim::ResetHost();
    hvsim::Host().call_mode = GetParam();
    hvsim::Host().layer_info.scale[0] = 1;
    double angle = 0;
    // Starts at −1, so a call that leaves it unset fails the check.
    int mirror = -1;
    InEntry([&] {
      ctx.mode = 1;
      ctx.place_x = 7, ctx.place_y = -3;
      ctx.angle_on = 1, ctx.angle = c.angle, ctx.x_mirror = c.xm, ctx.y_mirror = c.ym;
      ctx.mark_list = hvhost::MarkAssign();
      hvparts::PlacePartElements(&ctx);
      hvparts::FinishPartGroup(&ctx);
      // Any member of the group can be picked; here it is the circle.
      ctx.picked_part = OfType(hvhost::kCircle).at(0);
      EXPECT_EQ(1, hvparts::ReadPlacedPartPose(&ctx, &angle, &mirror));
    });
    EXPECT_NEAR(c.expect_angle, angle, 1e-9) << c.angle << " " << c.xm << c.ym;
    EXPECT_EQ(c.expect_mirror, mirror) << c.angle << " " << c.xm << c.ym;
    EXPECT_GT(angle, -180);
    EXPECT_LE(angle, 180);
  }
  // Without an origin dot nothing is found.
  ctx.picked_part = hvsim::AddElement(hvsim::PointRecord(0, 0));
  double angle = 0;
  int mirror = 0;
  EXPECT_EQ(0, hvparts::ReadPlacedPartPose(&ctx, &angle, &mirror));
}

// Every PlacementTest runs once per host call mode, 0 and 1.
INSTANTIATE_TEST_SUITE_P(CallModes, PlacementTest, ::testing::Values(0, 1));

}  // namespace
